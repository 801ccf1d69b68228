/*
 * Turns the rows of the food table into foods with marked values. Rows arrive one at a time and
 * are handled by where the reader stands in the current sheet: until the row of identifiers is met
 * they are looked at as headings, after it as foods. That row fixes which column each wanted value
 * comes from, and a new sheet starts the search again, while the foods, the numbers already seen
 * and the notes run on over all sheets. A food is kept whole or not at all: one cell that cannot
 * be read puts it among the refused.
 */
#include "hyo.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/sjis.h"

namespace {

// Cell texts are UTF-8, so these are spelled as UTF-8 bytes and do not depend on how the compiler
// encodes literals.
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kDagger = "\xE2\x80\xA0";            // †
constexpr std::string_view kWideOpen = "\xEF\xBC\x88";          // （
constexpr std::string_view kWideClose = "\xEF\xBC\x89";         // ）
constexpr size_t kBangoDigits = 5;

std::string_view trimmed(std::string_view s) {
  // One pass takes off a run of ASCII blanks and at most one wide blank at each end, so passes
  // repeat until one cuts nothing; that clears runs where the two kinds are mixed.
  for (bool cut = true; cut;) {
    cut = false;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) {
      s.remove_prefix(1);
      cut = true;
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
      s.remove_suffix(1);
      cut = true;
    }
    if (s.starts_with(kIdeographicSpace)) {
      s.remove_prefix(kIdeographicSpace.size());
      cut = true;
    }
    if (s.ends_with(kIdeographicSpace)) {
      s.remove_suffix(kIdeographicSpace.size());
      cut = true;
    }
  }
  return s;
}

// The footnote marks * and † before or after a value go; true when there was one.
bool strip_footnote(std::string_view& s) {
  bool found = false;
  // Marks may be stacked and spaced: "12.7 *†" loses † in the first pass and * in the second, and
  // the trim then leaves "12.7".
  for (bool cut = true; cut;) {
    cut = false;
    for (const std::string_view mark : {std::string_view("*"), kDagger}) {
      if (s.ends_with(mark)) {
        s.remove_suffix(mark.size());
        cut = found = true;
      }
      if (s.starts_with(mark)) {
        s.remove_prefix(mark.size());
        cut = found = true;
      }
    }
    s = trimmed(s);
  }
  return found;
}

// (x) or （x） gives x.
bool strip_parentheses(std::string_view& s) {
  for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"(", ")"}, {kWideOpen, kWideClose}}) {
    // Both marks must be of the same width, and something must stand between them: "()" stays as
    // it is and then fails as a number.
    if (s.size() > open.size() + close.size() && s.starts_with(open) && s.ends_with(close)) {
      s = trimmed(s.substr(open.size(), s.size() - open.size() - close.size()));
      return true;
    }
  }
  return false;
}

// A decimal as the table and its files write one: a sign, digits with a point, an exponent.
bool decimal(std::string_view s, double& value) {
  // The shape is checked by hand before the conversion, so "inf" and "nan", which from_chars would
  // take, are turned away here.
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const size_t digits_start = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  bool any = i > digits_start;
  if (i < s.size() && s[i] == '.') {
    const size_t after = ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    any = any || i > after;
  }
  if (!any) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const size_t exponent = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == exponent) return false;
  }
  if (i != s.size()) return false;
  // from_chars accepts no plus sign, so either sign is skipped and a minus is put back after the
  // conversion. s[0] exists, as a digit has been found.
  const size_t unsigned_start = s[0] == '+' || s[0] == '-' ? 1 : 0;
  const auto [end, error] = std::from_chars(s.data() + unsigned_start, s.data() + s.size(), value);
  if (error == std::errc::invalid_argument) return false;
  // from_chars leaves value alone when the number is out of range; strtod tells the two cases
  // apart. "1e999" becomes infinite and is refused below, "1e-999" becomes 0 and is kept.
  if (error == std::errc::result_out_of_range) value = std::strtod(std::string(s.substr(unsigned_start)).c_str(), nullptr);
  if (s[0] == '-') value = -value;
  return end == s.data() + s.size() && std::isfinite(value);
}

constexpr int kPrintedDigits = 6;

// The digits of a decimal that count, from its first one that is not 0; an exponent ends them.
int significant_digits(std::string_view s) {
  int digits = 0;
  for (const char c : s) {
    if (c == 'e' || c == 'E') break;
    if (!std::isdigit(static_cast<unsigned char>(c)) || (digits == 0 && c == '0')) continue;
    ++digits;
  }
  return digits;
}

bool is_identifier(std::string_view s) {
  if (s.empty() || !(s[0] >= 'A' && s[0] <= 'Z')) return false;
  for (const char c : s) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  }
  return true;
}

bool five_digits(std::string_view s) {
  if (s.size() != kBangoDigits) return false;
  for (const char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A heading with its blanks taken out: "食　品　番　号" is 食品番号.
std::string without_blanks(std::string_view s) {
  std::string out;
  while (!s.empty()) {
    if (s.starts_with(kIdeographicSpace)) {
      s.remove_prefix(kIdeographicSpace.size());
    } else if (s.front() == ' ' || s.front() == '\n' || s.front() == '\r' || s.front() == '\t') {
      s.remove_prefix(1);
    } else {
      out += s.front();
      s.remove_prefix(1);
    }
  }
  return out;
}

// The row's cells stand by column, ascending.
const SheetCell* cell_at(const SheetRow& row, int column) {
  // A binary search, so a row whose cells are out of order would seem to lack cells that it has.
  const auto at = std::lower_bound(row.cells.begin(), row.cells.end(), column,
                                   [](const SheetCell& c, int wanted) { return c.column < wanted; });
  return at != row.cells.end() && at->column == column ? &*at : nullptr;
}

std::string text_at(const SheetRow& row, int column) {
  const SheetCell* c = cell_at(row, column);
  return c == nullptr ? std::string() : std::string(trimmed(c->text));
}

}  // namespace

namespace {

// An identifier's one copy: a table has a few dozen, its foods thousands of values.
const std::string* interned(std::string_view id) {
  // A set's elements stay where they are when others are added, and nothing is erased, so the
  // pointers that the foods hold stay good.
  static std::set<std::string, std::less<>> identifiers;
  const auto found = identifiers.find(id);
  return found != identifiers.end() ? &*found : &*identifiers.emplace(id).first;
}

template <typename Values>
auto lower_bound_of(Values& values, std::string_view id) {
  return std::lower_bound(values.begin(), values.end(), id,
                          [](const auto& v, std::string_view key) { return *v.first < key; });
}

}  // namespace

const TableValue* TableValues::find(std::string_view id) const {
  const auto at = lower_bound_of(values_, id);
  return at != values_.end() && *at->first == id ? &at->second : nullptr;
}

const TableValue& TableValues::at(std::string_view id) const {
  // One shared empty value, number 0 and not measured, stands in for an identifier that the food
  // does not have.
  static const TableValue kNone;
  const TableValue* v = find(id);
  return v != nullptr ? *v : kNone;
}

TableValue& TableValues::operator[](std::string_view id) {
  // Identifiers that come in ascending order, as take_food gives them, are simply appended; others
  // are put in their place so that find can search by halves. Adding may move the values, so a
  // reference from an earlier call must not be kept.
  if (values_.empty() || *values_.back().first < id) return values_.emplace_back(interned(id), TableValue{}).second;
  const auto at = lower_bound_of(values_, id);
  if (at != values_.end() && *at->first == id) return at->second;
  return values_.insert(at, {interned(id), TableValue{}})->second;
}

double printed_number(double stored) {
  char text[32];
  // The 6 must stay equal to kPrintedDigits, which decides when this rounding is used.
  std::snprintf(text, sizeof text, "%.6g", stored);
  return std::strtod(text, nullptr);
}

bool read_table_value(const SheetCell& cell, TableValue& value) {
  value = TableValue{};
  std::string_view s = trimmed(cell.text);
  // Footnotes go before the parentheses, so that "(12.7)*" still ends in its bracket when that is
  // looked for.
  value.footnote = strip_footnote(s);
  if (s.empty() || s == "-") {
    value.mark = Mark::NotMeasured;
    return true;
  }
  const bool in_parentheses = strip_parentheses(s);
  if (s == "Tr") {
    value.mark = Mark::Trace;
    return true;
  }
  double number = 0;
  if (!decimal(s, number)) return false;
  // "10.199999999999999" has 17 digits that count and becomes 10.2; "12.7" has 3 and is left as
  // read.
  if (significant_digits(s) > kPrintedDigits) number = printed_number(number);
  // A stored -12.7 that the format shows as (12.7) is an estimate of 12.7, not a negative value. A
  // text cell, or a number without that format, keeps its minus.
  const bool estimate_stored_negative = cell.number && number < 0 && cell.negative_in_parentheses;
  if (estimate_stored_negative) number = -number;
  value.number = number;
  if (number == 0) {
    // Sets plain 0 also where the cell gave -0.
    value.number = 0;
    value.mark = in_parentheses ? Mark::AssumedZero : Mark::Zero;
  } else {
    value.mark = in_parentheses || estimate_stored_negative ? Mark::Estimated : Mark::Measured;
  }
  return true;
}

TableReader::TableReader(std::set<std::string> wanted) : wanted_(std::move(wanted)) {}

bool TableReader::take(const SheetRow& row) {
  // The second test is for the first row of all: a sheet with an empty name would equal the
  // initial sheet_ and never be listed.
  if (row.sheet != sheet_ || sheets_.empty()) {
    sheet_ = row.sheet;
    sheets_.push_back(row.sheet);
    columns_ = Columns{};
    identifiers_found_ = false;
  }
  if (!identifiers_found_) {
    if (!take_identifiers(row)) take_heading(row);
    return true;
  }
  take_food(row);
  return true;
}

// 食品番号, 索引番号 and 食品名 stand above the identifiers in the columns they head.
void TableReader::take_heading(const SheetRow& row) {
  for (const SheetCell& c : row.cells) {
    const std::string heading = without_blanks(c.text);
    if (heading == "食品番号") columns_.bango = c.column;
    if (heading == "索引番号") columns_.sakuin = c.column;
    if (heading == "食品名") columns_.name = c.column;
  }
}

bool TableReader::take_identifiers(const SheetRow& row) {
  bool refuse_seen = false;
  std::map<int, std::string> found;
  for (const SheetCell& c : row.cells) {
    const std::string_view id = trimmed(c.text);
    if (!is_identifier(id)) continue;
    found[c.column] = std::string(id);
    refuse_seen = refuse_seen || id == "REFUSE";
  }
  // Other rows may hold capitals that look like identifiers; only one that has REFUSE is taken as
  // the identifier row.
  if (!refuse_seen) return false;
  columns_.identifier = found;
  for (const std::string& id : wanted_) {
    // found runs by column, so an identifier that stands twice is read from its leftmost column.
    // Column 0 marks one that this sheet lacks, and its values come out as not measured.
    const auto at = std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.second == id; });
    columns_.wanted.emplace_back(id, at != found.end() ? at->first : 0);
  }
  identifiers_found_ = true;
  if (identifiers_.empty()) {
    for (const auto& [column, id] : found) identifiers_.push_back(id);
  }
  return true;
}

void TableReader::take_food(const SheetRow& row) {
  const std::string bango = text_at(row, columns_.bango);
  // Titles, blank rows and notes below the table end here without a word in the report.
  if (!five_digits(bango)) return;
  if (seen_.contains(bango)) {
    refuse(row, columns_.bango, bango, "食品番号が二度あります");
    return;
  }
  TableFood food;
  food.bango = bango;
  food.sakuin = text_at(row, columns_.sakuin);
  food.sheet = row.sheet;
  food.row = row.row;
  const std::string name = text_at(row, columns_.name);
  if (!pc::sjis_of_utf8(name, food.name) || food.name.empty()) {
    refuse(row, columns_.name, bango, "食品名がShift-JISになりません");
    return;
  }
  // Counted apart and added only once the food is kept, so a refused food does not raise the
  // total.
  int unmeasured = 0;
  food.values.reserve(columns_.wanted.size());
  for (const auto& [id, column] : columns_.wanted) {
    const SheetCell* cell = column > 0 ? cell_at(row, column) : nullptr;
    TableValue v;
    if (cell != nullptr && !read_table_value(*cell, v)) {
      refuse(row, column, bango, "値になりません: " + pc::utf8_to_sjis(cell->text));
      return;
    }
    // A negative number can only have come from a cell, as a fresh value is 0, so cell is not null
    // here.
    if (v.number < 0) negatives_.push_back({row.sheet, row.row, column, bango, "負の値: " + pc::utf8_to_sjis(cell->text)});
    if (v.mark == Mark::NotMeasured) ++unmeasured;
    food.values[id] = v;  // a cell that is not there, or a sheet without the column: not measured
  }
  not_measured_ += unmeasured;
  // Noted only now: a food that was refused above does not block a later row with the same number.
  seen_.insert(bango);
  foods_.push_back(std::move(food));
}

void TableReader::refuse(const SheetRow& row, int column, const std::string& bango, const std::string& why) {
  refused_.push_back({row.sheet, row.row, column, bango, why});
}
