// 栄養素並び替え: nutrient k moves to the line that column 3 of line k of MNAME.DAT
// names, in every food record, in MNAME.DAT itself and in every file that holds one
// value per nutrient (the plans' .CMR, KURVEX.DAT, XGRAPH.DAT). Everything is read and
// checked first; then the new files, and the old food table and MNAME.DAT as .OLD, take
// their places together or not at all.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/eiyoso.h"
#include "common/env.h"
#include "common/textline.h"
#include "henkan.h"
#include "platform/commit.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kMnameLimit = 79;  // MNAME.DAT lines are read with 79 bytes
constexpr size_t kValueBytes = 4;
constexpr char kCtrlZ = '\x1a';

bool read_bytes(pc::File& f, std::string& bytes) {
  char buf[4096];
  for (size_t n; (n = f.read(buf, sizeof buf)) > 0;) bytes.append(buf, n);
  return !f.error();
}

// Column 3 of a line as the name table reads it: within the line's first 79 bytes.
int position(std::string_view line) {
  line = line.substr(0, line.find('\r'));
  return text_int(midd(line.substr(0, pc::sjis_fit(line, kMnameLimit)), 3, 2));
}

// A nutrient file, as it is and as it becomes.
struct EiyosoFile {
  std::string name;  // in the data directory
  std::string old_bytes;
  std::string new_bytes;
};

bool olds_absent() {
  if (pc::file_exists(datapath("FTABLE25.OLD"))) {
    henkan_hyoji(2, "ftable25.oldがあります");
    pc::sleep_seconds(1);
    return false;
  }
  if (pc::file_exists(datapath("MNAME.OLD"))) {
    henkan_hyoji(2, "MNAME.OLDがあります");
    pc::sleep_seconds(1);
    return false;
  }
  return true;
}

void say_missing(const std::string& path) {
  henkan_hyoji(3, "%sがありません", path.c_str());
  pc::sleep_seconds(1);
}

bool present(const char* name) {
  const std::string path = datapath(name);
  if (pc::file_exists(path)) return true;
  say_missing(path);
  return false;
}

bool load_junjo(Junjo& junjo, TextLines& mname) {
  const std::string path = datapath("MNAME.DAT");
  pc::File f;
  if (!f.open(path, "rb")) {
    say_missing(path);
    return false;
  }
  const int fault = read_junjo(f, mname, junjo);
  if (fault == 0) return true;
  henkan_hyoji(3, "MNAME.DATの%d行目が正しくありません", fault);
  pc::sleep_seconds(1);
  return false;
}

std::vector<std::string> eiyoso_names() {
  std::vector<std::string> names;
  for (const std::string& plan : pc::dos_find(datapath("KONDATE\\*.CMR"))) {
    std::string name = "KONDATE\\";
    name += plan;
    names.push_back(name);
  }
  for (const char* standard : {"KURVEX.DAT", "XGRAPH.DAT"}) {
    if (pc::file_exists(datapath(standard))) names.emplace_back(standard);
  }
  return names;
}

// The nutrient files to reorder; one that does not hold 25 lines is named and left.
std::vector<EiyosoFile> eiyoso_files(const Junjo& junjo) {
  std::vector<EiyosoFile> files;
  for (const std::string& name : eiyoso_names()) {
    pc::File f;
    std::string bytes;
    TextLines text;
    if (!f.open(datapath(name.c_str()), "rb") || !read_eiyoso_lines(f, bytes, text)) {
      henkan_hyoji(3, "%sは25行ではありません", name.c_str());
      pc::sleep_seconds(1);
      continue;
    }
    files.push_back({name, bytes, narabikae_text(text, junjo)});
  }
  return files;
}

bool copy_records(pc::File& in, pc::File& out, const Junjo& junjo) {
  uint8_t from[kElementSize];
  uint8_t to[kElementSize];
  for (size_t n; (n = in.read(from, sizeof from)) > 0;) {
    const bool whole = n == sizeof from;
    if (whole) narabikae_record(from, to, junjo);
    if (out.write(whole ? to : from, n) != n) return false;  // a broken last record stays as it is
  }
  return !in.error();
}

// The table as it is becomes FTABLE25.OLD, the reordered one FTABLE25.DAT.
bool ftable_narabikae(pc::Commit& set, const Junjo& junjo) {
  const std::string path = datapath("FTABLE25.DAT");
  pc::File in;
  if (!in.open(path, "rb")) {
    say_missing(path);
    return false;
  }
  set.move(path, datapath("FTABLE25.OLD"));
  pc::File* f = set.rewrite(path, "wb");
  if (f != nullptr && copy_records(in, *f, junjo)) return true;
  henkan_unwritable(3, path);
  return false;
}

bool mname_narabikae(pc::Commit& set, const TextLines& mname, const Junjo& junjo) {
  const std::string path = datapath("MNAME.DAT");
  set.move(path, datapath("MNAME.OLD"));
  pc::File* f = set.rewrite(path, "wb");
  if (f != nullptr && f->puts(narabikae_text(mname, junjo))) return true;
  henkan_unwritable(3, path);
  return false;
}

bool eiyoso_narabikae(pc::Commit& set, const std::vector<EiyosoFile>& files) {
  for (const EiyosoFile& file : files) {
    const std::string path = datapath(file.name.c_str());
    pc::File* f = set.rewrite(path, "wb");
    if (f != nullptr && f->puts(file.new_bytes)) continue;
    henkan_unwritable(3, path);
    return false;
  }
  return true;
}

// The number of nutrient files reordered besides, or -1 when nothing was changed. The
// food table, MNAME.DAT, their .OLD copies and the nutrient files change as one set.
int narabikae_all() {
  Junjo junjo;
  TextLines mname;
  if (!olds_absent() || !present("FTABLE25.DAT") || !load_junjo(junjo, mname)) return -1;
  const std::vector<EiyosoFile> files = eiyoso_files(junjo);
  pc::Commit set(loadfpath());
  if (!ftable_narabikae(set, junjo) || !mname_narabikae(set, mname, junjo) || !eiyoso_narabikae(set, files)) {
    return -1;
  }
  if (!set.commit()) {
    henkan_unwritable(3, set.failed_name());
    return -1;
  }
  for (const char* renamed : {"現在のFTABLE25.DATをFTABLE25.OLDにRENAME", "現在のMNAME.DATをMNAME.OLDにRENAME"}) {
    henkan_hyoji(2, "%s", renamed);
    pc::sleep_seconds(1);
  }
  return static_cast<int>(files.size());
}

}  // namespace

TextLines split_lines(std::string_view bytes) {
  TextLines text;
  const size_t text_end = std::min(bytes.find(kCtrlZ), bytes.size());
  text.rest = bytes.substr(text_end);
  for (std::string_view rest = bytes.substr(0, text_end); !rest.empty();) {
    const size_t lf = rest.find('\n');
    const std::string_view piece = rest.substr(0, lf == std::string_view::npos ? lf : lf + 1);
    const size_t end = piece.find_last_not_of("\r\n") + 1;  // the CRs before the LF end the line too
    text.lines.emplace_back(piece.substr(0, end));
    text.ends.emplace_back(piece.substr(end));
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
  }
  return text;
}

std::string narabikae_text(const TextLines& text, const Junjo& junjo) {
  std::vector<const std::string*> moved(text.lines.size());
  for (size_t i = 0; i < text.lines.size(); ++i) moved[junjo[i] - 1] = &text.lines[i];
  std::string bytes;
  for (size_t k = 0; k < moved.size(); ++k) {
    bytes += *moved[k];
    // An empty line cannot stand last without its line end: it would be no line at all.
    bytes += text.ends[k].empty() && moved[k]->empty() ? "\r\n" : text.ends[k];
  }
  bytes += text.rest;
  return bytes;
}

int read_junjo(pc::File& f, TextLines& text, Junjo& junjo) {
  std::string bytes;
  if (!read_bytes(f, bytes)) return 1;
  text = split_lines(bytes);
  bool taken[kEiyosoMax + 1] = {};
  const size_t lines = std::min(text.lines.size(), static_cast<size_t>(kMnameLines));
  for (size_t i = 0; i < lines; ++i) {
    const int p = position(text.lines[i]);
    const bool fits = i < kEiyosoMax ? p >= 1 && p <= kEiyosoMax && !taken[p] : p == static_cast<int>(i) + 1;
    if (!fits) return static_cast<int>(i) + 1;
    if (i < kEiyosoMax) taken[p] = true;
    junjo[i] = p;
  }
  return text.lines.size() == kMnameLines ? 0 : static_cast<int>(lines) + 1;
}

bool read_eiyoso_lines(pc::File& f, std::string& bytes, TextLines& text) {
  bytes.clear();
  if (!read_bytes(f, bytes)) return false;
  text = split_lines(bytes);
  return text.lines.size() == kEiyosoMax;
}

void narabikae_record(const uint8_t* from, uint8_t* to, const Junjo& junjo) {
  for (int i = 0; i < kEiyosoMax; ++i) {
    std::memcpy(to + kValueBytes * (junjo[i] - 1), from + kValueBytes * i, kValueBytes);
  }
  const size_t rest = kEiyosoMax * kValueBytes;
  std::memcpy(to + rest, from + rest, kElementSize - rest);
}

void narabikae() {
  henkan_hyoji(1, "MNAME.DATにより栄養素並び替え");
  henkan_hyoji(4, "しばらくお待ち下さい");
  const int files = narabikae_all();
  if (files < 0) {
    henkan_hyoji(4, "%s", "");
    return;
  }
  henkan_hyoji(4, "並び替え終了しました    ");
  if (files > 0) henkan_hyoji(5, "%d個のﾌｧｲﾙも並び替えました", files);
}
