#include "env.h"

#include "platform/dosfile.h"
#include "platform/machine.h"
#include "textline.h"

Env ev;

namespace {

constexpr size_t kPathLimit = 4096;  // the longest host path

}  // namespace

// The whole first line, up to the length of a host path, is the prefix: host paths are
// often longer than the 78 characters a DOS path had room for.
void Env::init_env() {
  pc::File f;
  if (!f.open("DATA.ENV", "r")) {
    pc::con_puts("data.envをｶﾚﾝﾄに作成してください\n");
    return;
  }
  read_fpath(f);
}

void Env::read_fpath(pc::File& f) {
  std::string line;
  if (read_text_line(f, line, kPathLimit)) fpath = line;
}

void initenv() { ev.init_env(); }

const std::string& loadfpath() { return ev.load_fpath(); }

std::string datapath(const char* name) { return loadfpath() + name; }

void arimasen(const std::string& path, int pause_seconds) {
  pc::con_printf("%sがありません", path.c_str());
  if (pause_seconds > 0) pc::sleep_seconds(pause_seconds);
  pc::end_program(0);
}

void report_unwritable(const std::string& path) {
  pc::con_printf("%sに書き込めません", path.c_str());
  pc::sleep_seconds(2);
}
