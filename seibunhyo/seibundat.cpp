/*
 * Converts between tab-separated text and bindings that tie a kitchen food number to a 食品番号, with
 * names and marks. When reading, each line that is neither empty nor a # line is split, padded to
 * six fields and checked as a whole; a failing line is reported by its number and the rest still
 * load. Writing produces the same six columns, sorted by food number.
 */
#include "seibundat.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "common/shokuhin.h"
#include "common/textline.h"

namespace {

constexpr size_t kLineLimit = 1000;
constexpr size_t kOfficialNameMax = 400;
constexpr size_t kBangoDigits = 5;
constexpr const char* kHeading = "#食品\t食品番号\t書いた名前\t献立表の名前\t成分表の名前\t値の印";

// Empty fields are kept, so a column holds its position: "12\t01001\t\tX" gives four fields, the
// third empty.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// A line typed by hand: the food number and the 食品番号 with blanks between.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    // For the last word find gives npos, which min turns into the line's end.
    const size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

bool all_digits(const std::string& s) {
  // The cast matters because isdigit is undefined for negative values, which Shift-JIS bytes can
  // be in a signed char.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool marks_ok(const std::string& marks) {
  if (marks.empty()) return true;
  return marks.size() == kMarks && std::all_of(marks.begin(), marks.end(), [](char c) {
           return std::string_view("MEZATNmezatn-").find(c) != std::string_view::npos;
         });
}

bool binding_of(const std::string& line, Binding& b) {
  std::vector<std::string> fields = fields_of(line);
  // No tab at all means a hand-typed line: "12 01001" becomes two words, and the resize below
  // leaves names and marks empty.
  if (fields.size() == 1) fields = words_of(line);
  if (fields.size() < 2 || fields.size() > 6) return false;
  fields.resize(6);
  // At most five digits keeps stoi from overflowing; the 食品番号 stays text, so its leading zeros
  // survive.
  if (!all_digits(fields[0]) || fields[0].size() > 5 || fields[1].size() != kBangoDigits || !all_digits(fields[1])) {
    return false;
  }
  b.food = std::stoi(fields[0]);
  b.bango = fields[1];
  b.written_name = fields[2];
  b.short_name = fields[3];
  b.official_name = fields[4];
  b.marks = fields[5];
  return b.food >= 1 && b.food <= kShokuhinMax && b.written_name.size() <= kNameBytes &&
         b.short_name.size() <= kNameBytes && b.official_name.size() <= kOfficialNameMax && marks_ok(b.marks);
}

}  // namespace

Bindings read_seibun_dat(pc::File& f) {
  Bindings out;
  std::set<int> foods;
  std::string line;
  // Skipped lines count too, so bad_lines holds positions in the file, starting at 1.
  for (int n = 1; read_text_line(f, line, kLineLimit); ++n) {
    if (line.empty() || line[0] == '#') continue;
    Binding b;
    // The first valid line for a food wins; a later one is reported as bad.
    if (!binding_of(line, b) || foods.contains(b.food)) {
      out.bad_lines.push_back(n);
      continue;
    }
    foods.insert(b.food);
    out.foods.push_back(std::move(b));
  }
  return out;
}

std::string seibun_dat_text(std::vector<Binding> foods) {
  std::sort(foods.begin(), foods.end(), [](const Binding& a, const Binding& b) { return a.food < b.food; });
  std::string text = kHeading;
  text += "\r\n";
  for (const Binding& b : foods) {
    text += std::to_string(b.food) + '\t' + b.bango + '\t' + b.written_name + '\t' + b.short_name + '\t' +
            b.official_name + '\t' + b.marks + "\r\n";
  }
  return text;
}
