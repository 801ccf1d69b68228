/*
 * Paints one page of the chart on two layers: the text screen carries the title, figures, marks
 * and legend, the graphics plane the bars. draw_gamen clears both layers and rebuilds everything
 * from the Gurafu it is given, so the code here keeps no page or chart of its own between calls.
 * gamen_pages tells the caller which page numbers have bars to show, and bou_pixels turns a ratio
 * into a bar length. show_help lays a window over the chart and waits for a key; the caller draws
 * the page again afterwards.
 */
#include "gamen.h"

#include <algorithm>
#include <cmath>

#include "common/toolkit.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "platform/sjis.h"

namespace {

constexpr int kWhite = 7;
constexpr int kYellow = 6;
constexpr int kTitleColour = 32 + 5;  // reverse cyan
constexpr int kFirstBouY = 2;
constexpr int kLegendY = 22;
constexpr int kNotesY = 23;
constexpr int kKeysY = 24;
constexpr int kHundredX = kBouX + kBouCells / 2;
constexpr uint8_t kVerticalLine = 0x96;  // the PC's single-width graphic code
constexpr size_t kNameBytes = 14;
constexpr size_t kValueCells = 10;

// Colour codes of the three ranges: below 80 %, 80 to 120 %, above.
constexpr int kLowColour = 5;   // cyan
constexpr int kGoodColour = 4;  // green
constexpr int kHighColour = 2;  // red

// Both 80 and 120 count as good. The legend's texts and fill_of in the SVG state the same bounds,
// so the three change together.
int bou_colour(double percent) {
  if (percent < 80) return kLowColour;
  return percent <= 120 ? kGoodColour : kHighColour;
}

// 0-based cells, as the rest of this file counts them. The texts are made whole here, so
// they go to the screen as dispf would put them, without its formatting.
void put(int x, int y, int colour, const std::string& text) {
  color(colour);
  _locate(x + 1, y + 1);
  _putstr(text.c_str());
}

// The length comes from sjis_fit, not from bytes directly, because a cut inside a two-byte
// character would leave half of it on the screen.
std::string cut(const std::string& text, size_t bytes) { return text.substr(0, pc::sjis_fit(text, bytes)); }

// One byte is taken as one cell. The subtraction is unsigned, so it relies on cut returning at
// most cells bytes.
std::string right(const std::string& text, size_t cells) {
  const std::string shown = cut(text, cells);
  return std::string(cells - shown.size(), ' ') + shown;
}

// The figures are centred on their percentages: 50 % lies 9 cells into the bar area, at cell 51,
// and 100 % at cell 60, which "100" covers from 59 to 61.
void draw_scale() {
  put(0, 1, kWhite, "栄養素名");
  put(22, 1, kWhite, "値");
  put(30, 1, kWhite, "基準");
  put(35, 1, kWhite, "比率");
  put(kBouX, 1, kWhite, "0");
  put(kBouX + 8, 1, kWhite, "50");
  put(kHundredX - 1, 1, kWhite, "100");
  put(kBouX + 26, 1, kWhite, "150");
  put(kBouX + 34, 1, kWhite, "200%");
}

void draw_bou(int y, const Bou& b) {
  put(0, y, kWhite, cut(b.name, kNameBytes));
  put(14, y, kWhite, right(atai_text(b.keta, b.value), kValueCells));
  if (!b.has_kijun()) {
    put(kBouX, y, kYellow, "基準なし");
    return;
  }
  put(24, y, kWhite, right(atai_text(b.keta, b.kijun), kValueCells));
  // The cap holds the figure to four digits and the sign, cells 34 to 38, clear of the bar at 42.
  put(34, y, kWhite, hiritu_text(std::min(b.percent(), 9999.0), 4));
  const int width = bou_pixels(b.percent());
  if (width > 0) {
    const int x1 = kBouX * 8;
    // Cells are 8 by 16 pixels and the corners are inclusive, hence the - 1. At 100 % on row 2 the
    // bar is 144 pixels long: x 336 to 479, y 35 to 44.
    pc::screen().plane_fill(pc::PlaneRect{x1, y * 16 + 3, x1 + width - 1, y * 16 + 12,
                                          static_cast<uint8_t>(bou_colour(b.percent())), 0});
  }
  pc::screen().put_single(kHundredX, y, kVerticalLine, coloratr(kWhite) & 0xFF);
  // A bar of exactly 200 % fills the area and gets no mark; only a longer one, cut by bou_pixels,
  // does.
  if (b.percent() > kBouMaxPercent) put(kBouX + kBouCells, y, bou_colour(b.percent()), ">");
}

void draw_legend(const Gurafu& g, int page) {
  put(0, kLegendY, kLowColour, "■");
  put(2, kLegendY, kWhite, "80%未満");
  put(10, kLegendY, kGoodColour, "■");
  put(12, kLegendY, kWhite, "80～120%");
  put(21, kLegendY, kHighColour, "■");
  put(23, kLegendY, kWhite, "120%超");
  if (!g.kijun_found) {
    std::string missing = kijun_file(g.heikin);
    missing += "がありません:基準なし";
    put(31, kLegendY, kYellow, missing);
  }
  char pages[32];
  std::snprintf(pages, sizeof pages, "%d/%d頁", page + 1, gamen_pages(g));
  put(73, kLegendY, kWhite, pages);
}

}  // namespace

// Rounds up: 25 bars give 44 / 20 = 2 pages. No bars still give one page, so the page number has a
// valid value.
int gamen_pages(const Gurafu& g) {
  return std::max(1, (static_cast<int>(g.bou.size()) + kBouPerPage - 1) / kBouPerPage);
}

// 80 % gives 115.2, so 115 pixels; a ratio below about 0.35 % rounds to 0 and draw_bou then fills
// nothing.
int bou_pixels(double percent) {
  const double cut_at = std::clamp(percent, 0.0, kBouMaxPercent);
  return static_cast<int>(std::lround(cut_at / kBouMaxPercent * kBouPixels));
}

void draw_gamen(const Gurafu& g, int page, const std::string& notes) {
  cursor(0);
  color(kWhite);
  _tcls();
  pc::screen().plane_clear();
  // Cut first, then padded, so the reverse colour runs across all 80 columns whatever the title's
  // length.
  std::string title = cut(title_text(g), 80);
  title.resize(80, ' ');
  put(0, 0, kTitleColour, title);
  draw_scale();
  const size_t first = static_cast<size_t>(page) * kBouPerPage;
  for (size_t i = first; i < g.bou.size() && i < first + kBouPerPage; ++i) {
    draw_bou(kFirstBouY + static_cast<int>(i - first), g.bou[i]);
  }
  draw_legend(g, page);
  put(0, kNotesY, kWhite, cut(notes, 80));
  put(0, kKeysY, kWhite, "ESC,ﾘﾀｰﾝ:終了  ROLL UP/DOWN:頁送り  f･1:G印について");
}

void show_help() {
  WINDOW w;
  if (WINopen(&w, 8, 8, 73, 15, kWinShadow, 7, 5, 0) != 0) return;
  WINtitle(&w, 0, 0, 36, "G印について");
  WINcolor(&w, kWhite);
  WINdputf(&w, 2, 1, "%s", "MNAME.DATの5列目がGの栄養素をグラフにします(なければ全部)。");
  WINdputf(&w, 2, 2, "%s", "この列は本体の残存率の列でもあります。Gは残存率0と読まれ、");
  WINdputf(&w, 2, 3, "%s", "「*」の付いた料理ではその栄養素が失われます。");
  WINdputf(&w, 2, 4, "%s", "グラフに載せるためだけにGを付けないでください。");
  WINdputf(&w, 2, 6, "%s", "何かキーを押してください");
  pc::keyboard().read_raw();
  WINclose(&w);
}
