// What every fuzz target shares: a machine that runs the readers and nothing else (no
// keys, no pauses, the end of the program as an exception), the input as a file in
// memory, and for the readers that look up host paths a working directory that holds
// nothing.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/testhost.h"

namespace fuzz {

// The working directory is an empty one while it lives; libFuzzer's own paths are
// relative to the one it started in.
class InEmptyDirectory {
 public:
  InEmptyDirectory() {
    if (fchdir(directories().empty) != 0) std::abort();
  }
  ~InEmptyDirectory() {
    if (fchdir(directories().start) != 0) std::abort();
  }
  InEmptyDirectory(const InEmptyDirectory&) = delete;
  InEmptyDirectory& operator=(const InEmptyDirectory&) = delete;

 private:
  struct Directories {
    int start = -1;
    int empty = -1;
  };
  static const Directories& directories() {
    static const Directories d = [] {
      char tmpl[] = "/tmp/vaxel-fuzz-XXXXXX";
      Directories opened{open(".", O_RDONLY | O_DIRECTORY),
                         mkdtemp(tmpl) != nullptr ? open(tmpl, O_RDONLY | O_DIRECTORY) : -1};
      if (opened.start < 0 || opened.empty < 0) std::abort();
      return opened;
    }();
    return d;
  }
};

inline std::string_view bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The host behind the machine: booted once, as a fresh machine for every input would
// cost more than the readers themselves.
class Host : public pc::Host {
 public:
  Host() { pc::boot(*this); }
  pc::KeyEvent wait_key() override { throw pc::test::ScriptDry(); }
  bool key_waiting() override { return false; }
  void pause_seconds(int) override {}
  int run_command(std::string_view) override { return 0; }
  [[noreturn]] void end_program(int status) override { throw pc::test::ProgramEnded{status}; }
  std::time_t now() override { return 1700000000; }
  void bell() override {}
};

// Runs body; a reader may end the program on a broken file.
template <class F>
void run(F&& body) {
  static Host host;
  try {
    body();
  } catch (const pc::test::ProgramEnded&) {
  } catch (const pc::test::ScriptDry&) {
  }
}

// The input opened as a data file in memory, in the mode its reader uses.
inline pc::File memory_file(std::string_view input, const char* mode) {
  pc::File f;
  if (!f.open_memory(input, mode)) std::abort();
  return f;
}

// The files of a reader that takes several, cut from one input at its 0xFF bytes (no
// Shift-JIS text holds that byte); files the input lacks are empty.
inline std::vector<std::string_view> parts(std::string_view input, size_t count) {
  std::vector<std::string_view> files;
  for (size_t k = 0; k + 1 < count; ++k) {
    const size_t cut = input.find('\xff');
    files.push_back(input.substr(0, cut));
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  }
  files.push_back(input);
  return files;
}

// Whether text is well-formed UTF-8, as the readers promise their texts are.
inline bool is_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    const size_t length = pc::decode_utf8(text, i, c);
    if (length == 1 && static_cast<unsigned char>(text[i]) >= 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace fuzz
