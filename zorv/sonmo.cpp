#include "sonmo.h"

#include <cstring>
#include <string>

#include "common/env.h"
#include "common/textline.h"
#include "platform/dosfile.h"

int16_t exsonmo[kEiyosoMax];

namespace {

constexpr size_t kLineLimit = 79;
constexpr int16_t kNoLoss = 100;

}  // namespace

// Nutrients without a line of their own keep everything (100), so a short file
// never repeats the last line's retention for them.
void exsonmoload() {
  const std::string path = datapath("MNAME.DAT");
  pc::File f;
  if (!f.open(path, "r")) arimasen(path, 2);
  exsonmoload(f);
}

void exsonmoload(pc::File& f) {
  std::string line;
  for (int i = 0; i < kEiyosoMax; ++i) {
    exsonmo[i] = read_text_line(f, line, kLineLimit)
                     ? static_cast<int16_t>(text_int(midd(line, 5, 10)))
                     : kNoLoss;
  }
}

void sonmoload(int* sonmo, int flag) {
  for (int i = 0; i < kEiyosoMax; ++i) sonmo[i] = flag != 0 ? exsonmo[i] : kNoLoss;
}

int astaflag(const char* str) { return std::strchr(str, '*') != nullptr ? 1 : 0; }
