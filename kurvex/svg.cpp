/*
 * Builds the whole chart as one SVG string and saves it under a fresh name in the print folder.
 * svg_text fixes the height from the number of bars, then appends the headings, the scale and one
 * row per nutrient; unlike the screen it has no pages. Shift-JIS text goes through append_xml,
 * which converts and escapes it, while numbers are appended directly. write_svg builds the name
 * from the selection and the clock and hands the path back to the caller, whether or not the
 * writing succeeds.
 */
#include "svg.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "gamen.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace {

constexpr int kWidth = 800;
constexpr int kRowHeight = 24;
constexpr int kFirstRowY = 84;
constexpr double kBouX0 = 410;
constexpr int kMaxNamesPerSecond = 99;

// Shift-JIS text as UTF-8 character data; a text of ASCII only, as numbers are, is its
// own UTF-8.
void append_xml(std::string& svg, std::string_view sjis) {
  const bool ascii = std::all_of(sjis.begin(), sjis.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const std::string converted = ascii ? std::string() : pc::sjis_to_utf8(sjis);
  // converted is a named string because the loop reads it through a view, which needs it alive to
  // the end.
  for (const char c : ascii ? sjis : std::string_view(converted)) {
    switch (c) {
      case '&': svg += "&amp;"; break;
      case '<': svg += "&lt;"; break;
      case '>': svg += "&gt;"; break;
      case '"': svg += "&quot;"; break;
      default:
        // Control characters other than tab are dropped, as XML 1.0 forbids most of them. The cast
        // matters: where char is signed, the bytes of a UTF-8 sequence would be negative and be
        // dropped as well.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') svg += c;
    }
  }
}

void append_int(std::string& svg, int value) {
  char text[16];
  svg.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A coordinate as "%.2f" writes it, without printf's set-up at each of the drawing's
// hundreds of numbers: a whole one as its digits and ".00", the others through to_chars,
// whose buffer holds any double's fixed digits.
void append_fixed(std::string& svg, double value) {
  // Negative zero is kept out because printf writes it as "-0.00", and the INT_MAX bound keeps the
  // cast below defined. NaN fails the comparison and takes the general path.
  if (!std::signbit(value) && value <= INT_MAX && value == std::floor(value)) {
    append_int(svg, static_cast<int>(value));
    svg += ".00";
    return;
  }
  char text[400];
  svg.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr);
}

// anchor: start, middle or end.
void text_at(std::string& svg, double x, int y, const char* anchor, std::string_view sjis) {
  svg += "<text x=\"";
  append_fixed(svg, x);
  svg += "\" y=\"";
  append_int(svg, y);
  svg += "\" text-anchor=\"";
  svg += anchor;
  svg += "\">";
  append_xml(svg, sjis);
  svg += "</text>\n";
}

// The same bounds as bou_colour on the screen: 80 and 120 are both green.
const char* fill_of(double percent) {
  if (percent < 80) return "#2a9fd6";
  return percent <= 120 ? "#3a9d3a" : "#d64541";
}

// SVG paints in document order, so the lines must be written before the rows for the bars to cover
// them. The 50 % line stands a quarter of the bar width right of kBouX0.
void scale(std::string& svg, int bottom) {
  for (int p = 0; p <= 200; p += 50) {
    const double x = kBouX0 + p / kBouMaxPercent * kSvgBouWidth;
    svg += "<line x1=\"";
    append_fixed(svg, x);
    svg += "\" y1=\"58\" x2=\"";
    append_fixed(svg, x);
    svg += "\" y2=\"";
    append_int(svg, bottom);
    svg += p == 100 ? "\" stroke=\"#000000\" stroke-width=\"2\"/>\n" : "\" stroke=\"#b0b0b0\" stroke-width=\"1\"/>\n";
    text_at(svg, x, 52, "middle", std::to_string(p) + "%");
  }
}

// y is the baseline of the row's texts. The bar reaches from 13 above it to 3 below: for the first
// row, at 100, from 87 to 103, which leaves 8 units free before the next bar.
void row(std::string& svg, int y, const Bou& b) {
  text_at(svg, 16, y, "start", b.name);
  text_at(svg, 250, y, "end", atai_text(b.keta, b.value));
  if (!b.has_kijun()) {
    text_at(svg, kBouX0 + 6, y, "start", "基準なし");
    return;
  }
  text_at(svg, 330, y, "end", atai_text(b.keta, b.kijun));
  // Width 0 leaves out the padding, since the "end" anchor already aligns the figure on the right.
  text_at(svg, 395, y, "end", hiritu_text(std::min(b.percent(), 9999.0), 0));
  // The length stops at the 200 % line while the figure beside it shows the ratio up to 9999.
  const double width = std::clamp(b.percent(), 0.0, kBouMaxPercent) / kBouMaxPercent * kSvgBouWidth;
  svg += "<rect class=\"bou\" x=\"";
  append_fixed(svg, kBouX0);
  svg += "\" y=\"";
  append_int(svg, y - 13);
  svg += "\" width=\"";
  append_fixed(svg, width);
  svg += "\" height=\"16\" fill=\"";
  svg += fill_of(b.percent());
  svg += "\"/>\n";
}

}  // namespace

std::string svg_text(const Gurafu& g) {
  // 25 bars give a bottom of 84 + 600 = 684 and a height of 724; the 40 units below the rows hold
  // the note on a missing file of standards.
  const int bottom = kFirstRowY + static_cast<int>(g.bou.size()) * kRowHeight;
  const int height = bottom + 40;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  append_int(svg, kWidth);
  svg += "\" height=\"";
  append_int(svg, height);
  svg += "\" viewBox=\"0 0 ";
  append_int(svg, kWidth);
  svg += ' ';
  append_int(svg, height);
  svg += "\" font-family=\"IPAGothic, 'IPA Gothic', sans-serif\" font-size=\"14\">\n";
  // Escaped once here and used twice, as the document's title and as the heading, so it must not
  // go through text_at, which would escape it again.
  std::string title;
  append_xml(title, title_text(g));
  svg += "<title>";
  svg += title;
  svg += "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n<text x=\"16\" y=\"28\" font-size=\"18\">";
  svg += title;
  svg += "</text>\n";
  text_at(svg, 16, 72, "start", "栄養素名");
  text_at(svg, 250, 72, "end", "値");
  text_at(svg, 330, 72, "end", "基準");
  text_at(svg, 395, 72, "end", "比率");
  scale(svg, bottom);
  for (size_t i = 0; i < g.bou.size(); ++i) row(svg, kFirstRowY + 16 + static_cast<int>(i) * kRowHeight, g.bou[i]);
  if (!g.kijun_found) {
    std::string missing = kijun_file(g.heikin);
    missing += "がありません:基準なし";
    text_at(svg, 16, height - 12, "start", missing);
  }
  svg += "</svg>\n";
  return svg;
}

// The selection may be a plan pattern, so file_name_part turns it into a part of a file name
// first. The time is local and goes down to the second; two drawings in one second share a stem,
// which write_svg sorts out.
std::string svg_stem(std::string_view sentaku, std::time_t t) {
  std::string stem = "graph-" + pc::file_name_part(sentaku);
  std::tm local{};
  ::localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
  return stem + stamp;
}

bool write_svg(const Gurafu& g, std::string& path) {
  const std::string folder = pc::kPrintFolder;
  if (!pc::file_exists(folder)) pc::dos_mkdir(folder);
  std::string stem = folder;
  stem += '\\';
  stem += svg_stem(g.sentaku, pc::now());
  path = stem;
  path += ".svg";
  // The plain name is tried first, then "-2" up to "-99", so that a second drawing in the same
  // second gets its own file.
  for (int n = 2; pc::file_exists(path) && n <= kMaxNamesPerSecond; ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%d.svg", n);
    path = stem;
    path += suffix;
  }
  pc::File f;
  const std::string svg = svg_text(g);
  // The order counts: nothing is written unless the file opened, and a short write fails. close is
  // part of the test because buffered data may reach the disk only then.
  return f.open_scratch(path, "wb") && f.write(svg.data(), svg.size()) == svg.size() && f.close();
}
