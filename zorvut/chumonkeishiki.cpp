// The lines per printed page of the order sheets (CHUGYO.DAT) and their setting screen.
#include <string>

#include "chumonhyo.h"
#include "chumonsho.h"
#include "common/env.h"
#include "common/textline.h"

namespace {

constexpr size_t kChugyoLine = 9;

std::string chugyo_path() { return datapath("CHUGYO.DAT"); }

bool save_chugyo(int gyo) {
  const std::string path = chugyo_path();
  pc::File f;
  if (f.open(path, "w") && f.printf("%d\n", gyo) >= 0 && f.close()) return true;
  report_unwritable(path);
  return false;
}

}  // namespace

int read_chugyo(pc::File& f) {
  std::string line;
  read_text_line(f, line, kChugyoLine);
  const int gyo = text_int(line);
  return gyo >= 1 ? gyo : kChugyoDefault;
}

int chumonshogyosu() {
  pc::File f;
  if (!f.open(chugyo_path(), "r")) return kChugyoDefault;
  return read_chugyo(f);
}

// A value below 1 is asked again; ESC keeps the file as it was.
void chumonshokeishiki() {
  const int current = chumonshogyosu();
  int gyo = current;
  WINDOW w;
  WINopen(&w, 40, 5, 51, 7, kWinShadow, 39, 33, 33);
  WINtitle(&w, 0, 0, 36, "注文書行数");
  int key = 0;
  do {
    gyo = current;
    WINdputf(&w, 1, 1, "%3d", gyo);
    key = readint(&gyo, 3, 41, 6, 0);
  } while (key != 27 && gyo < 1);
  WINclose(&w);
  if (key != 27) save_chugyo(gyo);
}
