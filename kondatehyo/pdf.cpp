#include "kondatehyo/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sjis.h"
#include "printer/pdf.h"

namespace kondatehyo {

namespace {

// A4 landscape in points.
constexpr double kPageWidth = 841.89;
constexpr double kPageHeight = 595.28;
constexpr double kMargin = 18;
constexpr double kPngDpi = 150;

constexpr double kTitleSize = 16;
constexpr double kKitchenSize = 11;
constexpr double kHeadSize = 8.5;
constexpr double kFigureHeadSize = 7;
constexpr double kBodySize = 8.5;
constexpr double kNoteSize = 8;
constexpr double kPad = 2.2;   // left and right of a cell
constexpr double kVPad = 1.1;  // above and below
constexpr double kTitleHeight = 22;
constexpr double kNumberWidth = 40;

enum Column { kHi, kYou, kKondate, kAkaCol, kKiCol, kMidoriCol, kAllergenCol, kFigure0, kColumns = kFigure0 + kFigures };
// The allergens' column has no width in a month whose foods hold none.
constexpr double kWidths[kColumns] = {20, 18, 174, 134, 130, 162, 0, 40, 40, 40, 40};
constexpr int kTexts = kFigure0 - kKondate;  // the columns of dishes, ingredients and allergens
constexpr int kAllergenText = kAllergenCol - kKondate;
constexpr double kAllergenWidth = 84;        // taken evenly from the other text columns
constexpr double kLeast = 80;                // a text column's width at least
constexpr double kShares[] = {24, 12, 6};    // what one step moves between text columns
constexpr double kPitches[] = {1.15, 1.1, 1.05, 1.0};  // line pitches tried, in font sizes

// The allergy table's columns: the day and its weekday as in the menu, then the diner and
// what they are served.
enum TaiouColumn { kTaiouName = kYou + 1, kTaiouCategory, kTaiouAllergens, kTaiouDishes, kTaiouServing };
const std::vector<double> kTaiouWidths = {28, 18, 100, 70, 100, 422, 60};
const char* const kTaiouHeadings[] = {"日", "曜", "対象者", "区分", "アレルゲン", "料理と食品", "対応"};

// The columns of the sheet being made and drawn: the text columns' widths shared out to its
// texts, and the pitch of its lines.
struct Columns {
  std::vector<double> width;
  double pitch = 1.0;
};
Columns columns{{std::begin(kWidths), std::end(kWidths)}};

struct Rgb {
  double r, g, b;
};
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {1, 1, 1};
constexpr Rgb kHeadGrey = {0.90, 0.90, 0.90};
constexpr Rgb kHeadTint[kIroMax] = {{0.96, 0.76, 0.76}, {0.99, 0.92, 0.58}, {0.76, 0.89, 0.72}};
constexpr Rgb kCellTint[kIroMax] = {{0.995, 0.955, 0.955}, {1.0, 0.985, 0.91}, {0.955, 0.98, 0.945}};
constexpr Rgb kSunday = {0.80, 0.10, 0.10};
constexpr Rgb kSaturday = {0.10, 0.25, 0.75};
constexpr Rgb kMeanShade = {0.95, 0.95, 0.95};

const char* const kIroHeadings[kIroMax] = {"赤\n（からだをつくる）", "黄\n（エネルギーになる）",
                                           "緑\n（からだの調子をととのえる）"};

double column_x(int c) {
  double x = kMargin;
  for (int i = 0; i < c; ++i) x += columns.width[i];
  return x;
}
double table_width() { return column_x(static_cast<int>(columns.width.size())) - kMargin; }
// The notes take the left of the footer; the credit and the page number its right.
double notes_width() { return table_width() * 0.62; }

std::string u8(std::string_view sjis) { return pc::sjis_to_utf8(sjis); }

// A text of one size shaped once: the page draws the same names day after day.
struct Piece {
  PangoLayout* layout = nullptr;
  double width = 0;
  double height = 0;
};

struct Font {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  std::string family;
  std::unordered_map<std::string, Piece> pieces;  // by size in tenths of a point and text
};
Font font;

std::string family_of(FcConfig* config) {
  FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
  FcChar8* name = nullptr;
  if (set == nullptr || set->nfont < 1 || FcPatternGetString(set->fonts[0], FC_FAMILY, 0, &name) != FcResultMatch)
    return {};
  return reinterpret_cast<const char*>(name);
}

std::string font_file() {
  const char* chosen = std::getenv("VAXEL_KONDATEHYO_FONT");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  std::string file = printer::font_file("IPAexGothic", kIpaexGothicFile);
  return file.empty() ? printer::font_file("IPAGothic", printer::kIpaGothicFile) : file;
}

const Piece& piece(const std::string& text, double size) {
  const int tenths = static_cast<int>(size * 10 + 0.5);
  std::string key = std::to_string(tenths);
  key += '\x01';
  key += text;
  auto found = font.pieces.find(key);
  if (found != font.pieces.end()) return found->second;
  PangoLayout* l = pango_layout_new(font.context);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, font.family.c_str());
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  int w = 0, h = 0;
  pango_layout_get_size(l, &w, &h);
  const Piece p{l, static_cast<double>(w) / PANGO_SCALE, static_cast<double>(h) / PANGO_SCALE};
  return font.pieces.emplace(std::move(key), p).first->second;
}

double line_height(double size) { return piece("0", size).height; }

size_t utf8_length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// A text wider than width in parts that fit, cut between characters.
std::vector<std::string> fitted(const std::string& text, double size, double width) {
  std::vector<std::string> parts(1);
  double used = 0;
  for (size_t i = 0; i < text.size();) {
    const std::string ch = text.substr(i, utf8_length(static_cast<unsigned char>(text[i])));
    i += ch.size();
    const double w = piece(ch, size).width;
    if (used + w > width && !parts.back().empty()) {
      parts.emplace_back();
      used = 0;
    }
    parts.back() += ch;
    used += w;
  }
  return parts;
}

// One line of a cell: its items, drawn with the cell's separator between them.
struct Line {
  std::vector<std::string> items;
  double width = 0;
};

struct Cell {
  std::vector<Line> lines;
  std::string sep;
  PangoAlignment align = PANGO_ALIGN_LEFT;
  const Rgb* ink = &kBlack;
  double size = kBodySize;
};

// Whole items a line, so that no name breaks where a line has room for it; an item wider
// than the line is cut between characters.
std::vector<Line> packed(const std::vector<std::string>& items, const std::string& sep, double size, double width) {
  std::vector<Line> lines;
  const double sep_width = piece(sep, size).width;
  for (const std::string& item : items) {
    const double w = piece(item, size).width;
    if (!lines.empty() && !lines.back().items.empty() && lines.back().width + sep_width + w <= width) {
      lines.back().items.push_back(item);
      lines.back().width += sep_width + w;
      continue;
    }
    if (w <= width) {
      lines.push_back({{item}, w});
      continue;
    }
    for (const std::string& part : fitted(item, size, width)) lines.push_back({{part}, piece(part, size).width});
  }
  return lines;
}

std::vector<std::string> in_utf8(const std::vector<std::string>& sjis) {
  std::vector<std::string> out;
  for (const std::string& s : sjis) out.push_back(u8(s));
  return out;
}

// The lines of a text (UTF-8) that breaks at its line ends.
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

struct Row {
  std::vector<Cell> cells = std::vector<Cell>(columns.width.size());
  double height = 0;
  bool total = false;  // its label runs over the columns before the figures
  bool same_day = false;  // its day is the row's above, said only at the top of a page
};

// A total row's label is spanned over the columns before the figures, which it leaves empty.
double cell_width(const Row& row, int c) {
  return row.total && c == kHi ? column_x(kFigure0) - kMargin : columns.width[c];
}

void set_text(Row& row, int c, const std::string& utf8, PangoAlignment align, double size = kBodySize) {
  Cell& cell = row.cells[c];
  cell.align = align;
  cell.size = size;
  cell.lines.clear();
  if (utf8.empty()) return;
  for (const std::string& line : text_lines(utf8)) {
    for (Line& l : packed({line}, "", size, cell_width(row, c) - 2 * kPad)) cell.lines.push_back(std::move(l));
  }
}

void set_items(Row& row, int c, const std::vector<std::string>& utf8, const std::string& sep) {
  Cell& cell = row.cells[c];
  cell.sep = sep;
  cell.lines = packed(utf8, sep, cell.size, cell_width(row, c) - 2 * kPad);
}

double line_pitch(double size) { return line_height(size) * columns.pitch; }

double text_height(const Cell& c) { return static_cast<double>(c.lines.size()) * line_pitch(c.size); }

void measure(Row& row, double size) {
  double h = line_pitch(size);
  for (const Cell& c : row.cells) h = std::max(h, text_height(c));
  row.height = h + 2 * kVPad;
}

std::string heading_of_figure(const std::string& sjis) {
  const std::string h = u8(sjis);
  const size_t open = h.find('(');
  if (open == std::string::npos || open == 0) return h;
  std::string lines = h.substr(0, open);
  lines += '\n';
  lines.append(h, open);
  return lines;
}

Row heading_row(const Hyo& hyo) {
  Row row;
  set_text(row, kHi, u8("日"), PANGO_ALIGN_CENTER, kHeadSize);
  set_text(row, kYou, u8("曜"), PANGO_ALIGN_CENTER, kHeadSize);
  set_text(row, kKondate, u8("献立名"), PANGO_ALIGN_CENTER, kHeadSize);
  for (int i = 0; i < kIroMax; ++i) set_text(row, kAkaCol + i, u8(kIroHeadings[i]), PANGO_ALIGN_CENTER, kHeadSize);
  if (columns.width[kAllergenCol] > 0) set_text(row, kAllergenCol, u8("アレルゲン"), PANGO_ALIGN_CENTER, kHeadSize);
  for (int i = 0; i < kFigures; ++i) {
    set_text(row, kFigure0 + i, heading_of_figure(hyo.figures[i].heading), PANGO_ALIGN_CENTER, kFigureHeadSize);
  }
  measure(row, kHeadSize);
  return row;
}

template <class Rows>
bool spans_months(const Rows& rows) {
  for (const auto& g : rows) {
    if (g.mm != rows.front().mm || g.yy != rows.front().yy) return true;
  }
  return false;
}

template <class Gyo>
std::string day_text(const Gyo& g, bool with_month) {
  if (g.dd == 0) return {};
  if (!with_month) return std::to_string(g.dd);
  std::string text = std::to_string(g.mm);
  text += '/';
  return text + std::to_string(g.dd);
}

// A plan's dishes and its ingredients of the three colours (UTF-8), and what parts them.
using Texts = std::array<std::vector<std::string>, kTexts>;

Texts texts_of(const Gyo& g) {
  Texts t;
  t[0] = in_utf8(g.ryori);
  if (!g.meal.empty()) t[0].insert(t[0].begin(), u8("【" + g.meal + "】"));
  for (int i = 0; i < kIroMax; ++i) t[1 + i] = in_utf8(g.zairyo[i]);
  t[kAllergenCol - kKondate] = in_utf8(g.allergens);
  return t;
}

const std::string& separator(int text) {
  static const std::string dishes = u8("　"), ingredients = u8("･");
  return text == 0 ? dishes : ingredients;
}

// The day and its weekday, in the weekday's colour.
template <class Gyo>
void set_day(Row& row, const Gyo& g, bool with_month) {
  set_text(row, kHi, day_text(g, with_month), PANGO_ALIGN_CENTER);
  set_text(row, kYou, u8(g.you), PANGO_ALIGN_CENTER);
  if (g.you == "日") row.cells[kYou].ink = &kSunday;
  if (g.you == "土") row.cells[kYou].ink = &kSaturday;
}

Row plan_row(const Gyo& g, const Texts& texts, bool with_month) {
  Row row;
  set_day(row, g, with_month);
  for (int i = 0; i < kTexts; ++i) set_items(row, kKondate + i, texts[i], separator(i));
  for (int i = 0; i < kFigures; ++i) set_text(row, kFigure0 + i, u8(g.texts[i]), PANGO_ALIGN_RIGHT);
  measure(row, kBodySize);
  return row;
}

// The lines of the month's texts in text columns of these widths, a row taking its longest.
size_t lines_of(const std::vector<Texts>& month, const std::array<double, kTexts>& widths) {
  size_t lines = 0;
  for (const Texts& t : month) {
    size_t longest = 1;
    for (int i = 0; i < kTexts; ++i) {
      longest = std::max(longest, packed(t[i], separator(i), kBodySize, widths[i] - 2 * kPad).size());
    }
    lines += longest;
  }
  return lines;
}

// The text columns' widths, a step moved from one to another while that saves lines, in
// smaller steps after larger ones; none below its least (kLeast, or its heading's line).
std::array<double, kTexts> shared_out(const std::vector<Texts>& month) {
  std::array<double, kTexts> widths, least;
  for (int i = 0; i < kTexts; ++i) {
    widths[i] = kWidths[kKondate + i];
    least[i] = kLeast;
  }
  if (std::any_of(month.begin(), month.end(), [](const Texts& t) { return !t[kAllergenText].empty(); })) {
    for (int i = 0; i < kAllergenText; ++i) widths[i] -= kAllergenWidth / kAllergenText;
    widths[kAllergenText] = kAllergenWidth;
  } else {
    least[kAllergenText] = 0;
  }
  for (int i = 0; i < kIroMax; ++i) {
    for (const std::string& line : text_lines(u8(kIroHeadings[i]))) {
      least[1 + i] = std::max(least[1 + i], piece(line, kHeadSize).width + 2 * kPad + 1);
    }
  }
  size_t best = lines_of(month, widths);
  for (const double share : kShares) {
    for (bool better = true; better;) {
      better = false;
      std::array<double, kTexts> chosen = widths;
      for (int to = 0; to < kTexts; ++to) {
        for (int from = 0; from < kTexts; ++from) {
          if (from == to || widths[from] - share < least[from]) continue;
          std::array<double, kTexts> trial = widths;
          trial[to] += share;
          trial[from] -= share;
          const size_t lines = lines_of(month, trial);
          if (lines >= best) continue;
          best = lines;
          chosen = trial;
          better = true;
        }
      }
      widths = chosen;
    }
  }
  return widths;
}

std::string mean_label(const Hyo& hyo) {
  std::string label = "平均（";
  label += std::to_string(hyo.rows.size());
  return label + "回）";
}

// The mean and beneath it the standard: a label over the columns before the figures, then
// the four figures.
Row total_row(const Hyo& hyo) {
  const bool kijun = !hyo.kijun[0].empty();
  Row row;
  row.total = true;
  set_text(row, kHi, u8(mean_label(hyo) + (kijun ? "\n基準（１食）" : "")), PANGO_ALIGN_RIGHT);
  for (int i = 0; i < kFigures; ++i) {
    std::string text = hyo.mean[i];
    if (kijun) text += '\n' + hyo.kijun[i];
    set_text(row, kFigure0 + i, u8(text), PANGO_ALIGN_RIGHT);
  }
  measure(row, kBodySize);
  return row;
}

struct Sheet {
  bool menu = true;  // the colours, the note on servings and the total row are the menu's
  std::string kitchen, title, credit;
  std::vector<std::string> notes;  // a line each, cut to the notes' width
  Row heading;
  std::vector<Row> rows;
  Row total;
  double footer_height = 0;
  std::vector<std::vector<size_t>> pages;  // the rows of each page; the total ends the last
};

void measure_all(Sheet& s) {
  measure(s.heading, kHeadSize);
  for (Row& r : s.rows) measure(r, kBodySize);
  if (s.menu) measure(s.total, kBodySize);
}

void paginate(Sheet& s) {
  const double top = kMargin + kTitleHeight + s.heading.height;
  const double bottom = kPageHeight - kMargin - s.footer_height;
  s.pages.assign(1, {});
  double y = top;
  for (size_t i = 0; i < s.rows.size(); ++i) {
    if (y + s.rows[i].height > bottom && !s.pages.back().empty()) {
      s.pages.emplace_back();
      y = top;
    }
    s.pages.back().push_back(i);
    y += s.rows[i].height;
  }
  if (y + s.total.height > bottom) s.pages.emplace_back();
}

// The pages at the widest line pitch that takes no more of them than the narrowest.
void fit_pitch(Sheet& s) {
  paginate(s);
  const size_t pages = s.pages.size();
  for (const double pitch : kPitches) {
    columns.pitch = pitch;
    measure_all(s);
    paginate(s);
    if (s.pages.size() <= pages) break;
  }
}

Sheet sheet_of(const Hyo& hyo) {
  Sheet s;
  s.kitchen = u8(hyo.kitchen);
  s.title = u8(hyo.title);
  for (const std::string& note : hyo.notes) {
    for (const Line& l : packed({u8(note)}, "", kNoteSize, notes_width())) s.notes.push_back(l.items.front());
  }
  if (hyo.credit) s.credit = u8(kCredit);
  s.footer_height = static_cast<double>(std::max<size_t>(s.notes.size(), 1)) * line_height(kNoteSize) + 4;
  std::vector<Texts> month;
  for (const Gyo& g : hyo.rows) month.push_back(texts_of(g));
  columns = Columns{{std::begin(kWidths), std::end(kWidths)}};
  const std::array<double, kTexts> widths = shared_out(month);
  std::copy(widths.begin(), widths.end(), columns.width.begin() + kKondate);
  s.heading = heading_row(hyo);
  const bool with_month = spans_months(hyo.rows);
  for (size_t i = 0; i < hyo.rows.size(); ++i) s.rows.push_back(plan_row(hyo.rows[i], month[i], with_month));
  s.total = total_row(hyo);
  fit_pitch(s);
  return s;
}

Row taiou_heading_row() {
  Row row;
  for (size_t c = 0; c < kTaiouWidths.size(); ++c) {
    set_text(row, static_cast<int>(c), u8(kTaiouHeadings[c]), PANGO_ALIGN_CENTER, kHeadSize);
  }
  measure(row, kHeadSize);
  return row;
}

// A diner's row; a plan's later ones say its day only at the top of a page.
Row taiou_row(const TaiouGyo& g, const Taiou& d, bool first, bool with_month) {
  Row row;
  set_day(row, g, with_month);
  row.same_day = !first;
  set_text(row, kTaiouName, u8(d.name), PANGO_ALIGN_LEFT);
  set_text(row, kTaiouCategory, u8(d.category), PANGO_ALIGN_LEFT);
  set_items(row, kTaiouAllergens, in_utf8(d.allergens), separator(1));
  std::vector<std::string> dishes = in_utf8(d.dishes);
  if (!g.meal.empty()) dishes.insert(dishes.begin(), u8("【" + g.meal + "】"));
  set_items(row, kTaiouDishes, dishes, separator(0));
  set_text(row, kTaiouServing, u8(d.serving), PANGO_ALIGN_CENTER);
  measure(row, kBodySize);
  return row;
}

Sheet sheet_of(const TaiouHyo& hyo) {
  Sheet s;
  s.menu = false;
  s.kitchen = u8(hyo.kitchen);
  s.title = u8(hyo.title);
  s.footer_height = line_height(kNoteSize) + 4;
  columns = Columns{kTaiouWidths};
  s.heading = taiou_heading_row();
  const bool with_month = spans_months(hyo.rows);
  for (const TaiouGyo& g : hyo.rows) {
    for (size_t i = 0; i < g.diners.size(); ++i) s.rows.push_back(taiou_row(g, g.diners[i], i == 0, with_month));
  }
  fit_pitch(s);
  return s;
}

void fill(cairo_t* cr, double x, double y, double w, double h, const Rgb& c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

void show(cairo_t* cr, const Piece& p, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, p.layout);
}

// A text of one line placed in the width from x by the alignment.
void show_in(cairo_t* cr, const std::string& text, double size, double x, double y, double width, PangoAlignment align) {
  const Piece& p = piece(text, size);
  const double free = width - p.width;
  cairo_set_source_rgb(cr, 0, 0, 0);
  show(cr, p, x + (align == PANGO_ALIGN_CENTER ? free / 2 : align == PANGO_ALIGN_RIGHT ? free : 0), y);
}

// A line is drawn as one text: fewer, longer runs of glyphs make the PDF quicker.
void draw_cell(cairo_t* cr, const Cell& cell, double x, double y, double w, double h) {
  const double pitch = line_pitch(cell.size);
  double ly = y + (h - text_height(cell)) / 2 + (pitch - line_height(cell.size)) / 2;
  cairo_set_source_rgb(cr, cell.ink->r, cell.ink->g, cell.ink->b);
  for (const Line& line : cell.lines) {
    std::string text = line.items.front();
    for (size_t i = 1; i < line.items.size(); ++i) {
      text += cell.sep;
      text += line.items[i];
    }
    const Piece& p = piece(text, cell.size);
    const double free = w - 2 * kPad - p.width;
    show(cr, p, x + kPad + (cell.align == PANGO_ALIGN_CENTER ? free / 2 : cell.align == PANGO_ALIGN_RIGHT ? free : 0), ly);
    ly += pitch;
  }
}

// Cells centred in their height; a total row's label runs over the columns before the
// figures. The text only: the page's fills and rules go in a few long paths, which a PDF
// viewer and cairo both handle far quicker than a rectangle and two rules a cell.
void draw_row(cairo_t* cr, const Row& row, double y, bool top_of_page = false) {
  for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
    if (row.total && c > kHi && c < kFigure0) continue;
    if (row.same_day && !top_of_page && c <= kYou) continue;
    draw_cell(cr, row.cells[c], column_x(c), y, cell_width(row, c), row.height);
  }
}

void fill_columns(cairo_t* cr, const Rgb* tints, double y, double h) {
  for (int i = 0; i < kIroMax; ++i) fill(cr, column_x(kAkaCol + i), y, columns.width[kAkaCol + i], h, tints[i]);
}

// The rules of a page whose table runs from top to bottom, its rows (the heading first)
// ending at the given heights; the total row, when there, ends it.
void draw_rules(cairo_t* cr, const Sheet& s, const std::vector<double>& row_ends, double total_top, double top,
                double bottom) {
  const double right = kMargin + table_width();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.5);
  for (int c = 1; c < static_cast<int>(columns.width.size()); ++c) {
    cairo_move_to(cr, column_x(c), top);
    cairo_line_to(cr, column_x(c), c < kFigure0 ? total_top : bottom);
  }
  for (double y : row_ends) {
    cairo_move_to(cr, kMargin, y);
    cairo_line_to(cr, right, y);
  }
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, kMargin, top + s.heading.height);
  cairo_line_to(cr, right, top + s.heading.height);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.2);
  cairo_rectangle(cr, kMargin, top, table_width(), bottom - top);
  cairo_stroke(cr);
}

void draw_page(cairo_t* cr, const Sheet& s, size_t n) {
  pango_cairo_update_context(cr, font.context);
  fill(cr, 0, 0, kPageWidth, kPageHeight, kWhite);
  const double right = kMargin + table_width();
  show_in(cr, s.title, kTitleSize, kMargin, kMargin, table_width(), PANGO_ALIGN_CENTER);
  if (!s.kitchen.empty()) show_in(cr, s.kitchen, kKitchenSize, kMargin, kMargin + 5, table_width(), PANGO_ALIGN_LEFT);
  if (s.menu)
    show_in(cr, u8(kPerServing), kNoteSize, kMargin, kMargin + kTitleHeight - 2 - line_height(kNoteSize), table_width(),
          PANGO_ALIGN_RIGHT);
  const double top = kMargin + kTitleHeight;
  const bool last = s.menu && n + 1 == s.pages.size();
  double rows_height = 0;
  for (size_t i : s.pages[n]) rows_height += s.rows[i].height;
  const double body = top + s.heading.height;
  const double total_top = body + rows_height;
  const double bottom = total_top + (last ? s.total.height : 0);
  fill(cr, kMargin, top, table_width(), s.heading.height, kHeadGrey);
  if (s.menu) {
    fill_columns(cr, kHeadTint, top, s.heading.height);
    fill_columns(cr, kCellTint, body, rows_height);
  }
  if (last) fill(cr, kMargin, total_top, table_width(), s.total.height, kMeanShade);
  std::vector<double> row_ends;
  draw_row(cr, s.heading, top);
  double y = body;
  for (size_t i : s.pages[n]) {
    draw_row(cr, s.rows[i], y, i == s.pages[n].front());
    y += s.rows[i].height;
    row_ends.push_back(y);
  }
  if (last) draw_row(cr, s.total, y);
  draw_rules(cr, s, row_ends, last ? total_top : bottom, top, bottom);
  double fy = kPageHeight - kMargin - s.footer_height + 4;
  for (const std::string& note : s.notes) {
    show_in(cr, note, kNoteSize, kMargin, fy, notes_width(), PANGO_ALIGN_LEFT);
    fy += line_height(kNoteSize);
  }
  const double last_line = kPageHeight - kMargin - line_height(kNoteSize);
  const std::string number = std::to_string(n + 1) + "/" + std::to_string(s.pages.size());
  show_in(cr, number, kNoteSize, right - kNumberWidth, last_line, kNumberWidth, PANGO_ALIGN_RIGHT);
  if (!s.credit.empty()) {
    const double x = kMargin + notes_width();
    show_in(cr, s.credit, kNoteSize, x, last_line, right - kNumberWidth - x, PANGO_ALIGN_RIGHT);
  }
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

bool write_png(const Sheet& s, size_t n, const std::string& path, std::string& error) {
  const double scale = kPngDpi / 72;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kPageWidth * scale + 0.5),
                                             static_cast<int>(kPageHeight * scale + 0.5)));
  Context cr(cairo_create(surface.get()));
  cairo_scale(cr.get(), scale, scale);
  draw_page(cr.get(), s, n);
  const std::string temp = path + ".part";
  if (cairo_surface_write_to_png(surface.get(), temp.c_str()) == CAIRO_STATUS_SUCCESS &&
      ::rename(temp.c_str(), path.c_str()) == 0)
    return true;
  ::unlink(temp.c_str());
  error = path + u8("に書き込めません");
  return false;
}

bool write_pdf_pages(const Sheet& s, const std::string& path, std::string& error) {
  const std::string temp = path + ".part";
  Surface surface(cairo_pdf_surface_create(temp.c_str(), kPageWidth, kPageHeight));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, (s.kitchen + " " + s.title).c_str());
  Context cr(cairo_create(surface.get()));
  for (size_t n = 0; n < s.pages.size(); ++n) {
    draw_page(cr.get(), s, n);
    cairo_show_page(cr.get());
  }
  cr.reset();
  cairo_surface_finish(surface.get());
  const bool ok = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
  surface.reset();
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  error = path + u8("に書き込めません");
  return false;
}

bool write_sheet(const Sheet& s, const std::string& path, bool png, std::string& error) {
  if (!write_pdf_pages(s, path, error)) return false;
  for (size_t n = 0; png && n < s.pages.size(); ++n) {
    if (!write_png(s, n, png_path(path, static_cast<int>(n) + 1), error)) return false;
  }
  return true;
}

}  // namespace

bool open_font(std::string& error) {
  if (font.map != nullptr) return true;
  const std::string file = font_file();
  if (file.empty() || ::access(file.c_str(), R_OK) != 0) {
    error = file.empty() ? u8("フォントIPAexゴシック(fonts-ipaexfont-gothic)がありません") : file + u8("がありません");
    return false;
  }
  FcConfig* config = FcConfigCreate();
  if (config == nullptr || !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())) ||
      (font.family = family_of(config)).empty()) {
    if (config != nullptr) FcConfigDestroy(config);
    error = file + u8("はフォントとして読めません");
    return false;
  }
  // Current for cairo's and pango's own look-ups too, which would otherwise read the
  // machine's whole font configuration first.
  FcConfigSetCurrent(config);
  font.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(font.map), config);
  FcConfigDestroy(config);
  font.context = pango_font_map_create_context(font.map);
  pango_cairo_context_set_resolution(font.context, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(font.context, options);
  cairo_font_options_destroy(options);
  return true;
}

int page_count(const Hyo& hyo) { return static_cast<int>(sheet_of(hyo).pages.size()); }

std::string png_path(const std::string& pdf_path, int n) {
  std::string stem = pdf_path;
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos && stem.find('/', dot) == std::string::npos) stem.resize(dot);
  if (n > 1) stem += '-' + std::to_string(n);
  return stem + ".png";
}

bool write_pdf(const Hyo& hyo, const std::string& path, bool png, std::string& error) {
  return write_sheet(sheet_of(hyo), path, png, error);
}

bool write_pdf(const TaiouHyo& hyo, const std::string& path, bool png, std::string& error) {
  return write_sheet(sheet_of(hyo), path, png, error);
}

void close_font() {
  for (auto& [key, p] : font.pieces) g_object_unref(p.layout);
  font.pieces.clear();
  if (font.context != nullptr) g_object_unref(font.context);
  if (font.map != nullptr) g_object_unref(font.map);
  font = Font();
}

}  // namespace kondatehyo
