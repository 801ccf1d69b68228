// The order sheet of a shop on the screen: its lines, their unit prices typed and saved,
// the pages, and the printout on F3.
#include "chumonhyo.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "chumonsho.h"
#include "common/eiyoso.h"
#include "common/env.h"
#include "common/hozon.h"
#include "common/menu.h"
#include "common/shokuhin.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sjis.h"

ChumonGyo chumongyo[kChumonGyoMax];
int chumongyomax = 0;

namespace {

constexpr int kPriceMax = 9998;  // a typed unit price beyond it starts again
constexpr int kPriceColumn = 67;
constexpr int kLineWidth = 58;   // columns of the sheet's window
constexpr int kCursorCode = 39;
constexpr int kPlainCode = 7;

// The food's name as the sheet shows it: its first 20 bytes, without the line end.
FixedStr<kChumonName + 1> sheet_name(pc::File* names, int n) {
  FixedStr<43> name;
  if (names != nullptr) read_name_line(*names, name, n);
  std::string_view text = name;
  text = text.substr(0, text.find_first_of("\r\n"));
  return FixedStr<kChumonName + 1>(text);
}

float waste_rate(pc::File* table, int n) {
  if (table == nullptr) return 0;
  read_element_at(*table, n);
  return el.haiki;
}

Chu master_record(pc::File* master, int n) {
  if (master == nullptr) return Chu{};
  read_chu_at(*master, n);
  return ch;
}

pc::File* opened(pc::File& f, const char* name) { return f.open(datapath(name), "rb") ? &f : nullptr; }

ChumonGyo sheet_line(const Chumon& c, const ChumonSources& from) {
  ChumonGyo g;
  g.ahb = c.ahb;
  g.md = c.md;
  g.sban = c.sban;
  g.sbai = c.sbai;
  if (c.sban >= 1 && c.sban <= from.foods) {
    g.hhaiki = waste_rate(from.table, c.sban);
    g.shokuhinname = sheet_name(from.names, c.sban);
  }
  g.rec = master_record(from.master, c.sban);
  g.tanka = g.rec.tanka;
  g.chumonryo = static_cast<float>(chumon_suryo(c.sbai, c.oninz, c.ninz, g.hhaiki, g.rec));
  return g;
}

// The page of the shop's lines and its keys.
class Sheet {
 public:
  Sheet(int now, int n) : now_(now), n_(n) {}

  void run() {
    std::string title = "注文書[";
    title += misename[now_].c_str();
    title += "]";
    WINopen(&w_, 20, 1, 79, 25, kWinCurved, kPlainCode, 6);
    WINtitle(&w_, 0, 0, 36, title.c_str());
    WINtitle(&w_, 1, 0, 4, "ﾘﾀｰﾝ(ESC):保存(しない) ｽﾍﾟｰｽ:計,1行保存 F3:印刷");
    WINcolor(&w_, kPlainCode);
    draw();
    while (cursor_ >= 0) {
      const int line = cursor_ % kChumonTate + 3;
      color_(kPriceColumn, line, kPriceColumn + 3, line, kCursorCode);
      const uint16_t key = pc::keyboard().read_raw();
      color_(kPriceColumn, line, kPriceColumn + 3, line, kPlainCode);
      act(key);
    }
    WINclose(&w_);
  }

 private:
  void draw() { chumondisp(&w_, kPriceColumn, kChumonTate, sento_, n_); }

  void act(uint16_t key) {
    const int c = key & 0xFF;
    if (c != '-' && (c < '0' || c > '9')) buffer_ = 0;
    if (c != 0) {
      act_on_character(c);
      return;
    }
    switch (key >> 8) {
      case pc::scan::kUp: up(); break;
      case pc::scan::kDown: down(); break;
      case pc::scan::kF3:
        if (!chupdisp(now_, n_)) break;
        pc::name_next_printer_job({"注文書", std::to_string(now_)});
        klprint("print.tmp");
        break;
      default: break;
    }
  }

  void act_on_character(int c) {
    if (c >= '0' && c <= '9') {
      type_price(c - '0');
    } else if (c == '-') {
      buffer_ = 0;
      set_price(0);
    } else if (c == ' ') {
      save_line();
    } else if (c == 13) {
      if (save_changed()) cursor_ = -1;
    } else if (c == 27) {
      cursor_ = -1;
    }
  }

  // An empty buffer and one holding 0 give the same price.
  void type_price(int digit) {
    buffer_ = buffer_ * 10 + digit;
    if (buffer_ > kPriceMax) buffer_ = digit;
    set_price(buffer_);
  }

  // Only a line with a food has a price to save.
  ChumonGyo* food_line() {
    if (n_ == 0 || chumongyo[cursor_].sban < 1) return nullptr;
    return &chumongyo[cursor_];
  }

  void set_price(int price) {
    ChumonGyo* line = food_line();
    if (line == nullptr) return;
    ChumonGyo& g = *line;
    g.tanka = price;
    g.tanka_changed = true;
    chu_ichigyodisp(&w_, cursor_, kChumonTate);
  }

  void save_line() {
    const ChumonGyo* g = food_line();
    if (g == nullptr) return;
    {
      const Shirase box;
      chumon_tanka_save(g->tanka, g->sban);
    }
    draw();
  }

  // The typed prices in line order, so the later of two lines of a food is kept; the
  // lines not typed keep what CHUMON.DAT holds. False when one could not be saved.
  bool save_changed() {
    const Shirase box;
    for (int i = 0; i < n_; ++i) {
      const ChumonGyo& g = chumongyo[i];
      if (g.tanka_changed && !chumon_tanka_save(g.tanka, g.sban)) return false;
    }
    return true;
  }

  void up() {
    if (cursor_ == 0) return;
    --cursor_;
    if (cursor_ % kChumonTate == kChumonTate - 1 && sento_ >= kChumonTate) {
      sento_ -= kChumonTate;
      draw();
    }
  }

  void down() {
    if (cursor_ >= n_ - 1) return;
    ++cursor_;
    if (cursor_ % kChumonTate == 0 && sento_ + kChumonTate < n_) {
      sento_ += kChumonTate;
      draw();
    }
  }

  WINDOW w_;
  int now_;
  int n_;
  int sento_ = 0;
  int cursor_ = 0;
  int buffer_ = 0;  // the unit price being typed
};

// The sheet's file of shop index now: its lines into the table, or the message why not.
bool load_sheet(int now) {
  std::string path = datapath(std::to_string(now).c_str());
  path += ".CHU";
  const long size = filelen(path);
  const long n = size / static_cast<long>(kChumonSize);
  if (size % static_cast<long>(kChumonSize) != 0) {
    // Outside damage: the tail was never a line, and the next order lines replace it.
    const Shirase box;
    pc::con_printf("%sの最後の%ldﾊﾞｲﾄは1行に足りないので読みません", path.c_str(),
                   size % static_cast<long>(kChumonSize));
    pc::sleep_seconds(2);
  }
  if (n > kChumonGyoMax) {
    const Shirase box;
    pc::con_printf("注文書ﾃﾞｰﾀが%dをこえています(%ld)\n", kChumonGyoMax, n);
    pc::sleep_seconds(2);
    return false;
  }
  pc::File f;
  if (!f.open(path, "rb")) {
    const Shirase box;
    pc::con_puts("そのﾌｧｲﾙは未作成");
    pc::sleep_seconds(1);
    return false;
  }
  pc::File names, table, master;
  const ChumonSources from{opened(names, "FNAME40.DAT"), lastshokuhinbango(), opened(table, "FTABLE25.DAT"),
                           opened(master, "CHUMON.DAT")};
  chumongyomax = read_chumongyo(f, static_cast<int>(n), from);
  return true;
}

}  // namespace

Shirase::Shirase() {
  WINopen(&w_, 1, 11, 80, 13, kWinCurved, kPlainCode, 2);
  locate(1, 11, 0);
}

Shirase::~Shirase() { WINclose(&w_); }

long filelen(const std::string& fname) {
  pc::File f;
  if (!f.open(fname, "rb")) {
    const Shirase box;
    pc::con_printf("%sはありません", fname.c_str());
    pc::sleep_seconds(1);
    return 0;
  }
  if (!f.seek(0, SEEK_END)) return 0;
  return std::max(f.tell(), 0L);
}

int read_chumongyo(pc::File& f, int count, const ChumonSources& from) {
  const int n = std::clamp(count, 0, kChumonGyoMax);
  uint8_t bytes[kChumonSize];
  for (int i = 0; i < n; ++i) {
    if (!f.seek(static_cast<long>(i) * static_cast<long>(kChumonSize), SEEK_SET) ||
        f.read(bytes, sizeof bytes) != sizeof bytes) {
      return i;
    }
    chumongyo[i] = sheet_line(unpack_chumon(bytes), from);
  }
  return n;
}

const char* shokuji_text(int ahb) {
  switch (ahb) {
    case 'A':
    case 'a': return "朝";
    case 'H':
    case 'h': return "昼";
    case 'B':
    case 'b': return "夕";
    default: return "**";
  }
}

// A line without price costs nothing, whatever its quantity.
double chumon_kakaku(const ChumonGyo& g) {
  if (g.tanka == 0) return 0;
  return kirisute(g.chumonryo * static_cast<float>(g.tanka));
}

std::string chumonryo_text(const ChumonGyo& g) {
  const std::string text = chumon_suryo_text(g.chumonryo, g.rec, "%7.1lf");
  if (text.size() >= 7) return text;
  return std::string(7 - text.size(), ' ') + text;
}

// The column of the unit price (xl) is the caller's cursor cell.
double chumondisp(WINDOW* w, int /*xl*/, int tate, int sento, int chusize) {
  float total = 0;
  for (int i = 0; i < chusize; ++i) total += static_cast<float>(chumon_kakaku(chumongyo[i]));
  WINcls(w);
  WINdputf(w, 1, 1, "月日 食 食品名_______________________ 注文量  単価 価格");
  for (int j = sento; j < std::min(sento + tate, chusize); ++j) chu_ichigyodisp(w, j, tate);
  dispf(w->x1 + 45, w->y1, kPlainCode, "計%8.0lf円", static_cast<double>(total));
  return total;
}

void chu_ichigyodisp(WINDOW* w, int j, int tate) {
  const ChumonGyo& g = chumongyo[j];
  if (g.sban <= 0) return;
  char text[256];
  std::snprintf(text, sizeof text, "%04d %2s %-29s %s %4d %6.0lf", g.md, shokuji_text(g.ahb), g.shokuhinname.c_str(),
                chumonryo_text(g).c_str(), g.tanka, chumon_kakaku(g));
  const std::string_view line(text);
  WINdputf(w, 1, j % tate + 2, "%s", std::string(line.substr(0, pc::sjis_fit(line, kLineWidth))).c_str());
}

void kakuchumonshodisp(int now) {
  finish_saves();
  if (now < 0 || now >= kMiseMax || !load_sheet(now)) return;
  Sheet(now, chumongyomax).run();
}
