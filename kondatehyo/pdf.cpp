#include "kondatehyo/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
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
constexpr double kBodySize = 8.5;
constexpr double kNoteSize = 8;
constexpr double kPad = 2.2;   // left and right of a cell
constexpr double kVPad = 1.1;  // above and below
constexpr double kLineSpacing = 1.0;
constexpr double kFigureHeadSize = 7;
constexpr double kTitleHeight = 22;
constexpr double kNumberWidth = 40;

enum Column { kHi, kYou, kKondate, kAkaCol, kKiCol, kMidoriCol, kFigure0, kColumns = kFigure0 + kFigures };
constexpr double kWidths[kColumns] = {20, 18, 174, 134, 130, 162, 40, 40, 40, 40};

struct Rgb {
  double r, g, b;
};
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kHeadGrey = {0.90, 0.90, 0.90};
constexpr Rgb kHeadTint[kIroMax] = {{0.96, 0.76, 0.76}, {0.99, 0.92, 0.58}, {0.76, 0.89, 0.72}};
constexpr Rgb kCellTint[kIroMax] = {{0.995, 0.955, 0.955}, {1.0, 0.985, 0.91}, {0.955, 0.98, 0.945}};
constexpr Rgb kSunday = {0.80, 0.10, 0.10};
constexpr Rgb kSaturday = {0.10, 0.25, 0.75};
constexpr Rgb kMeanShade = {0.95, 0.95, 0.95};

const char* const kIroHeadings[kIroMax] = {"赤\n（からだをつくる）", "黄\n（エネルギーになる）", "緑\n（からだの調子をととのえる）"};

double column_x(int c) {
  double x = kMargin;
  for (int i = 0; i < c; ++i) x += kWidths[i];
  return x;
}
double table_width() { return column_x(kColumns) - kMargin; }
// The notes take the left of the footer; the credit and the page number its right.
double notes_width() { return table_width() * 0.62; }

std::string u8(std::string_view sjis) { return pc::sjis_to_utf8(sjis); }

struct Font {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  std::string family;
  std::unordered_map<std::string, double> widths;  // of items at the body size
  std::unordered_map<int, PangoLayout*> layouts;   // by size in tenths of a point
  std::unordered_map<int, double> line_heights;    // the same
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

PangoLayout* layout_of(double size) {
  const int key = static_cast<int>(size * 10 + 0.5);
  auto found = font.layouts.find(key);
  if (found != font.layouts.end()) return found->second;
  PangoLayout* l = pango_layout_new(font.context);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, font.family.c_str());
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  pango_layout_set_font_description(l, d);
  pango_font_description_free(d);
  pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_line_spacing(l, kLineSpacing);
  font.layouts.emplace(key, l);
  return l;
}

PangoLayout* set_text(const std::string& text, double size, double width, PangoAlignment align) {
  PangoLayout* l = layout_of(size);
  pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  pango_layout_set_width(l, width > 0 ? static_cast<int>(width * PANGO_SCALE) : -1);
  pango_layout_set_alignment(l, align);
  return l;
}

double text_width(const std::string& text, double size) {
  int w = 0, h = 0;
  pango_layout_get_size(set_text(text, size, -1, PANGO_ALIGN_LEFT), &w, &h);
  return static_cast<double>(w) / PANGO_SCALE;
}

double text_height(const std::string& text, double size, double width) {
  int w = 0, h = 0;
  pango_layout_get_size(set_text(text, size, width, PANGO_ALIGN_LEFT), &w, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

double line_height(double size) {
  const int key = static_cast<int>(size * 10 + 0.5);
  auto found = font.line_heights.find(key);
  if (found != font.line_heights.end()) return found->second;
  const double h = text_height("0", size, -1);
  font.line_heights.emplace(key, h);
  return h;
}

double item_width(const std::string& item) {
  auto found = font.widths.find(item);
  if (found != font.widths.end()) return found->second;
  const double w = text_width(item, kBodySize);
  font.widths.emplace(item, w);
  return w;
}

// Whole items a line, so that no name breaks where a line has room for it; an item wider
// than the cell stands alone and wraps inside it.
std::string packed(const std::vector<std::string>& items, const std::string& sep, double width) {
  std::string text;
  double used = 0;
  const double sep_width = item_width(sep);
  for (const std::string& sjis : items) {
    const std::string item = u8(sjis);
    const double w = item_width(item);
    if (used > 0 && used + sep_width + w <= width) {
      text += sep + item;
      used += sep_width + w;
      continue;
    }
    if (used > 0) text += '\n';
    text += item;
    used = w;
  }
  return text;
}

double inner(int c) { return kWidths[c] - 2 * kPad; }

struct Cell {
  std::string text;
  PangoAlignment align = PANGO_ALIGN_LEFT;
  const Rgb* ink = &kBlack;
  double size = 0;    // the row's when 0
  double height = 0;  // of its text, once measured
};

struct Row {
  std::array<Cell, kColumns> cells;
  double height = 0;
  bool total = false;  // its label runs over the columns before the figures
};

// A total row's label is spanned over the columns before the figures, which it leaves empty.
double cell_width(const Row& row, int c) { return row.total && c == kHi ? column_x(kFigure0) - kMargin : kWidths[c]; }

void measure(Row& row, double size) {
  double h = 0;
  for (int c = 0; c < kColumns; ++c) {
    Cell& cell = row.cells[c];
    if (cell.size == 0) cell.size = size;
    if (cell.text.empty()) continue;
    cell.height = text_height(cell.text, cell.size, cell_width(row, c) - 2 * kPad);
    h = std::max(h, cell.height);
  }
  row.height = std::max(h, line_height(size)) + 2 * kVPad;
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
  row.cells[kHi].text = u8("日");
  row.cells[kYou].text = u8("曜");
  row.cells[kKondate].text = u8("献立名");
  for (int i = 0; i < kIroMax; ++i) row.cells[kAkaCol + i].text = u8(kIroHeadings[i]);
  for (int i = 0; i < kFigures; ++i) {
    row.cells[kFigure0 + i].text = heading_of_figure(hyo.figures[i].heading);
    row.cells[kFigure0 + i].size = kFigureHeadSize;
  }
  for (Cell& c : row.cells) c.align = PANGO_ALIGN_CENTER;
  measure(row, kHeadSize);
  return row;
}

bool spans_months(const Hyo& hyo) {
  for (const Gyo& g : hyo.rows) {
    if (g.mm != hyo.rows.front().mm || g.yy != hyo.rows.front().yy) return true;
  }
  return false;
}

Row plan_row(const Gyo& g, bool with_month) {
  Row row;
  if (g.dd > 0) row.cells[kHi].text = with_month ? std::to_string(g.mm) + "/" + std::to_string(g.dd) : std::to_string(g.dd);
  row.cells[kYou].text = u8(g.you);
  row.cells[kHi].align = row.cells[kYou].align = PANGO_ALIGN_CENTER;
  if (g.you == "日") row.cells[kYou].ink = &kSunday;
  if (g.you == "土") row.cells[kYou].ink = &kSaturday;
  row.cells[kKondate].text = packed(g.ryori, u8("　"), inner(kKondate));
  for (int i = 0; i < kIroMax; ++i) row.cells[kAkaCol + i].text = packed(g.zairyo[i], u8("･"), inner(kAkaCol + i));
  for (int i = 0; i < kFigures; ++i) {
    row.cells[kFigure0 + i].text = u8(g.texts[i]);
    row.cells[kFigure0 + i].align = PANGO_ALIGN_RIGHT;
  }
  measure(row, kBodySize);
  return row;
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
  row.cells[kHi].text = u8(mean_label(hyo) + (kijun ? "\n基準（１食）" : ""));
  row.cells[kHi].align = PANGO_ALIGN_RIGHT;
  for (int i = 0; i < kFigures; ++i) {
    std::string text = hyo.mean[i];
    if (kijun) text += '\n' + hyo.kijun[i];
    row.cells[kFigure0 + i].text = u8(text);
    row.cells[kFigure0 + i].align = PANGO_ALIGN_RIGHT;
  }
  measure(row, kBodySize);
  return row;
}

struct Sheet {
  std::string kitchen, title;
  std::vector<std::string> footer;  // the notes
  std::string credit;
  Row heading;
  std::vector<Row> rows;
  std::vector<Row> totals;
  double footer_height = 0;
  std::vector<std::vector<size_t>> pages;  // the rows of each page; the totals end the last
};

void paginate(Sheet& s) {
  const double top = kMargin + kTitleHeight + s.heading.height;
  const double bottom = kPageHeight - kMargin - s.footer_height;
  double totals = 0;
  for (const Row& r : s.totals) totals += r.height;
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
  if (y + totals > bottom) s.pages.emplace_back();
}

Sheet sheet_of(const Hyo& hyo) {
  Sheet s;
  s.kitchen = u8(hyo.kitchen);
  s.title = u8(hyo.title);
  for (const std::string& n : hyo.notes) s.footer.push_back(u8(n));
  if (hyo.credit) s.credit = u8(kCredit);
  for (const std::string& line : s.footer) s.footer_height += text_height(line, kNoteSize, notes_width());
  s.footer_height = std::max(s.footer_height, line_height(kNoteSize)) + 4;
  s.heading = heading_row(hyo);
  const bool with_month = spans_months(hyo);
  for (const Gyo& g : hyo.rows) s.rows.push_back(plan_row(g, with_month));
  s.totals.push_back(total_row(hyo));
  paginate(s);
  return s;
}

void fill(cairo_t* cr, double x, double y, double w, double h, const Rgb& c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

void show(cairo_t* cr, const std::string& text, double size, double x, double y, double width, PangoAlignment align,
          const Rgb& ink = kBlack) {
  PangoLayout* l = set_text(text, size, width, align);
  cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, l);
}

// Cells centred in their height; a label of a total row runs over the columns before the
// figures.
void draw_row(cairo_t* cr, const Row& row, double y, bool heading) {
  const bool total = row.total;
  for (int c = 0; c < kColumns; ++c) {
    if (total && c > kHi && c < kFigure0) continue;
    const double x = column_x(c);
    const double w = cell_width(row, c);
    if (heading) fill(cr, x, y, w, row.height, c >= kAkaCol && c < kFigure0 ? kHeadTint[c - kAkaCol] : kHeadGrey);
    else if (total) fill(cr, x, y, w, row.height, kMeanShade);
    else if (c >= kAkaCol && c < kFigure0) fill(cr, x, y, w, row.height, kCellTint[c - kAkaCol]);
    const Cell& cell = row.cells[c];
    if (!cell.text.empty()) {
      show(cr, cell.text, cell.size, x + kPad, y + (row.height - cell.height) / 2, w - 2 * kPad, cell.align, *cell.ink);
    }
    line(cr, x, y, x, y + row.height, 0.5);
  }
  line(cr, kMargin, y + row.height, kMargin + table_width(), y + row.height, 0.5);
}

void draw_page(cairo_t* cr, const Sheet& s, size_t n) {
  pango_cairo_update_context(cr, font.context);
  for (auto& [size, l] : font.layouts) pango_layout_context_changed(l);
  fill(cr, 0, 0, kPageWidth, kPageHeight, {1, 1, 1});
  show(cr, s.title, kTitleSize, kMargin, kMargin, table_width(), PANGO_ALIGN_CENTER);
  if (!s.kitchen.empty()) show(cr, s.kitchen, kKitchenSize, kMargin, kMargin + 5, table_width() / 3, PANGO_ALIGN_LEFT);
  const std::string per_serving = u8(kPerServing);
  show(cr, per_serving, kNoteSize, kMargin + table_width() * 2 / 3, kMargin + kTitleHeight - 2 - line_height(kNoteSize),
       table_width() / 3, PANGO_ALIGN_RIGHT);
  const double top = kMargin + kTitleHeight;
  double y = top;
  draw_row(cr, s.heading, y, true);
  y += s.heading.height;
  for (size_t i : s.pages[n]) {
    draw_row(cr, s.rows[i], y, false);
    y += s.rows[i].height;
  }
  if (n + 1 == s.pages.size()) {
    for (const Row& r : s.totals) {
      draw_row(cr, r, y, false);
      y += r.height;
    }
  }
  const double right = kMargin + table_width();
  line(cr, right, top, right, y, 0.5);
  cairo_set_line_width(cr, 1.2);
  cairo_rectangle(cr, kMargin, top, table_width(), y - top);
  cairo_stroke(cr);
  line(cr, kMargin, top + s.heading.height, right, top + s.heading.height, 1.0);
  double fy = kPageHeight - kMargin - s.footer_height + 4;
  for (const std::string& f : s.footer) {
    show(cr, f, kNoteSize, kMargin, fy, notes_width(), PANGO_ALIGN_LEFT);
    fy += text_height(f, kNoteSize, notes_width());
  }
  const std::string number = std::to_string(n + 1) + "/" + std::to_string(s.pages.size());
  const double last_line = kPageHeight - kMargin - line_height(kNoteSize);
  show(cr, number, kNoteSize, right - kNumberWidth, last_line, kNumberWidth, PANGO_ALIGN_RIGHT);
  if (!s.credit.empty()) {
    const double x = kMargin + notes_width();
    show(cr, s.credit, kNoteSize, x, last_line, right - kNumberWidth - x, PANGO_ALIGN_RIGHT);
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
  const Sheet s = sheet_of(hyo);
  if (!write_pdf_pages(s, path, error)) return false;
  for (size_t n = 0; png && n < s.pages.size(); ++n) {
    if (!write_png(s, n, png_path(path, static_cast<int>(n) + 1), error)) return false;
  }
  return true;
}

void close_font() {
  for (auto& [size, l] : font.layouts) g_object_unref(l);
  font.layouts.clear();
  font.widths.clear();
  font.line_heights.clear();
  if (font.context != nullptr) g_object_unref(font.context);
  if (font.map != nullptr) g_object_unref(font.map);
  font = Font();
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace kondatehyo
