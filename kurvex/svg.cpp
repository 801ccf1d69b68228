#include "svg.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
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

// Shift-JIS text as UTF-8 character data.
std::string xml(std::string_view sjis) {
  std::string out;
  for (const char c : pc::sjis_to_utf8(sjis)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

// Appends an element whose attributes are numbers and fixed words.
void element(std::string& svg, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void element(std::string& svg, const char* fmt, ...) {
  char text[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  svg += text;
}

// A coordinate as "%.2f" writes it, without printf's set-up at each of the drawing's
// hundreds of numbers; the buffer holds any double's fixed digits.
void append_fixed(std::string& svg, double value) {
  char text[400];
  svg.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr);
}

void append_int(std::string& svg, int value) {
  char text[16];
  svg.append(text, std::to_chars(text, text + sizeof text, value).ptr);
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
  svg += xml(sjis);
  svg += "</text>\n";
}

const char* fill_of(double percent) {
  if (percent < 80) return "#2a9fd6";
  return percent <= 120 ? "#3a9d3a" : "#d64541";
}

void scale(std::string& svg, int bottom) {
  for (int p = 0; p <= 200; p += 50) {
    const double x = kBouX0 + p / kBouMaxPercent * kSvgBouWidth;
    element(svg, "<line x1=\"%.2f\" y1=\"58\" x2=\"%.2f\" y2=\"%d\" stroke=\"%s\" stroke-width=\"%d\"/>\n", x, x, bottom,
            p == 100 ? "#000000" : "#b0b0b0", p == 100 ? 2 : 1);
    char label[16];
    std::snprintf(label, sizeof label, "%d%%", p);
    text_at(svg, x, 52, "middle", label);
  }
}

void row(std::string& svg, int y, const Bou& b) {
  text_at(svg, 16, y, "start", b.name);
  text_at(svg, 250, y, "end", atai_text(b.keta, b.value));
  if (!b.has_kijun()) {
    text_at(svg, kBouX0 + 6, y, "start", "基準なし");
    return;
  }
  text_at(svg, 330, y, "end", atai_text(b.keta, b.kijun));
  char percent[16];
  std::snprintf(percent, sizeof percent, "%.0f%%", std::min(b.percent(), 9999.0));
  text_at(svg, 395, y, "end", percent);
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
  const int bottom = kFirstRowY + static_cast<int>(g.bou.size()) * kRowHeight;
  const int height = bottom + 40;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  element(svg,
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
          "font-family=\"IPAGothic, 'IPA Gothic', sans-serif\" font-size=\"14\">\n",
          kWidth, height, kWidth, height);
  const std::string title = xml(title_text(g));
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
  for (int n = 2; pc::file_exists(path) && n <= kMaxNamesPerSecond; ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%d.svg", n);
    path = stem;
    path += suffix;
  }
  pc::File f;
  const std::string svg = svg_text(g);
  return f.open_scratch(path, "wb") && f.write(svg.data(), svg.size()) == svg.size() && f.close();
}
