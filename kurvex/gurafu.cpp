/*
 * Turns the text inputs and the plans' values into the bars of the chart and into the texts both
 * drawings print. The selection line decides the path: four digits lead to the ready day values of
 * a month, anything else to an average that heikin_of_plans works out from the plans. Its result
 * also picks the file of standards, since a single meal is measured against other figures than a
 * day. make_bou then joins names, values and standards by their common index, so the three arrays
 * must keep the same nutrient order.
 */
#include "gurafu.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "common/textline.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kLineLimit = 79;
constexpr size_t kSentakuShown = 20;
constexpr size_t kDateStart = 2;
constexpr size_t kDateLength = 6;
// What the texts were cut to when they were made in buffers of 64 and 16 bytes.
constexpr size_t kAtaiBytes = 63;
constexpr size_t kHirituBytes = 15;

// The whole line is one finite number, blanks around it allowed.
bool number_line(const std::string& line, double& value) {
  // strtod skips leading blanks itself; the loop below lets only spaces and tabs follow, so "12 "
  // passes and "12a" does not. value is overwritten even when the result is false.
  const char* start = line.c_str();
  char* end = nullptr;
  value = std::strtod(start, &end);
  if (end == start || !std::isfinite(value)) return false;
  for (; *end != '\0'; ++end) {
    if (*end != ' ' && *end != '\t') return false;
  }
  return true;
}

// Bytes 2 to 7 of the plan's name. The min keeps substr from throwing on a name shorter than two
// bytes, which gets an empty date. The result points into the name and must not outlive it.
std::string_view date_of(std::string_view name) {
  return name.substr(std::min(kDateStart, name.size()), kDateLength);
}

}  // namespace

bool read_graphflg(pc::File& f, std::string& sentaku) { return read_text_line(f, sentaku, kLineLimit); }

bool is_tuki(std::string_view sentaku) {
  return sentaku.size() == 4 && sentaku.find_first_not_of("0123456789") == std::string_view::npos;
}

// Values read before a bad line stay in the array, so the caller must not use it after false.
bool read_tuki_mavg(pc::File& f, double* values) {
  std::string line;
  for (int k = 0; k < kEiyosoMax; ++k) {
    if (!read_text_line(f, line, kLineLimit) || !number_line(line, values[k])) return false;
  }
  return true;
}

void read_eiyoso_mei(pc::File& f, EiyosoMeiTable& table) {
  std::string line;
  for (EiyosoMei& mei : table) {
    // Without the clear, a short file could pass one nutrient's line on to the next.
    if (!read_text_line(f, line, kLineLimit)) line.clear();
    mei.name = midd(line, 1, 0);
    mei.keta = midd(line, 2, 9);
    mei.graph = midd(line, 5, 10).substr(0, 1) == "G";
  }
}

// The map's keys are views into the names in plans, and a new day starts with all its sums at
// zero. Three plans on two dates are summed into two days and divided by 2; two plans on two dates
// count as two meals.
Heikin heikin_of_plans(const std::vector<PlanCmr>& plans, double* values, int& kazu) {
  std::map<std::string_view, std::array<double, kEiyosoMax>> days;
  for (const PlanCmr& plan : plans) {
    auto& day = days.try_emplace(date_of(plan.name)).first->second;
    for (int k = 0; k < kEiyosoMax; ++k) day[k] += plan.values[k];
  }
  // Fewer dates than plans means that some date repeats. With no plans the test is false, kazu is
  // 0 and the values become 0 instead of a division by zero.
  const bool by_day = days.size() < plans.size();
  kazu = static_cast<int>(by_day ? days.size() : plans.size());
  for (int k = 0; k < kEiyosoMax; ++k) {
    double sum = 0;
    for (const auto& [date, day] : days) sum += day[k];
    values[k] = kazu > 0 ? sum / kazu : 0;
  }
  return by_day ? Heikin::Ichinichi : Heikin::Ichishoku;
}

const char* kijun_file(Heikin heikin) { return heikin == Heikin::Ichishoku ? "XGRAPH.DAT" : "KURVEX.DAT"; }

std::vector<Bou> make_bou(const EiyosoMeiTable& names, const double* values, const float* kijun) {
  bool any_marked = false;
  for (const EiyosoMei& mei : names) any_marked = any_marked || mei.graph;
  std::vector<Bou> bars;
  for (int k = 0; k < kEiyosoMax; ++k) {
    if (any_marked && !names[k].graph) continue;
    // Zero, negative and non-finite standards all become 0, which Bou reads as no standard, so
    // percent never divides by them.
    const double standard = std::isfinite(kijun[k]) && kijun[k] > 0 ? kijun[k] : 0;
    bars.push_back(Bou{names[k].name, names[k].keta, values[k], standard});
  }
  return bars;
}

std::string title_text(const Gurafu& g) {
  const std::string sentaku = g.sentaku.substr(0, pc::sjis_fit(g.sentaku, kSentakuShown));
  char kind[48];
  switch (g.heikin) {
    case Heikin::Tuki:
      // Needs at least two bytes in sentaku, which is_tuki's four digits guarantee: "0407" gives
      // 04 and 07.
      std::snprintf(kind, sizeof kind, "%.2s年%.2s月の一日平均", sentaku.c_str(), sentaku.c_str() + 2);
      break;
    case Heikin::Ichinichi: std::snprintf(kind, sizeof kind, "%d日の一日平均", g.kazu); break;
    case Heikin::Ichishoku: std::snprintf(kind, sizeof kind, "%d献立の一食平均", g.kazu); break;
  }
  std::string title = "栄養素グラフ  ";
  title += sentaku;
  title += "  ";
  title += kind;
  title += g.heikin == Heikin::Ichishoku ? "  基準:１食栄養素基準" : "  基準:１日栄養素基準";
  return title;
}

std::string atai_text(std::string_view keta, double value) {
  std::string text;
  KetaText(keta).append(text, value);
  text.resize(std::min(text.size(), kAtaiBytes));
  // For a text of blanks only the search finds nothing, and the min then makes erase remove it
  // all.
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

std::string hiritu_text(double percent, int width) {
  char digits[400];
  if (!std::isfinite(percent)) {
    std::snprintf(digits, sizeof digits, "%*.0f", width, percent);
    return std::string(digits) + '%';
  }
  const char* end = std::to_chars(digits, digits + sizeof digits, percent, std::chars_format::fixed, 0).ptr;
  const size_t length = static_cast<size_t>(end - digits);
  // Pads on the left like printf: 85.3 at width 4 becomes two blanks, "85" and the sign. The min
  // stops the unsigned subtraction from wrapping when the digits are wider than width, as they are
  // at width 0.
  std::string text(static_cast<size_t>(width) - std::min(length, static_cast<size_t>(width)), ' ');
  text.append(digits, length);
  text += '%';
  text.resize(std::min(text.size(), kHirituBytes));
  return text;
}
