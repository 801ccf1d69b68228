// The chart the graph program draws: one bar per nutrient, its value as a percentage of
// its standard, from the inputs the utility program prepares in the data directory.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/eiyoso.h"
#include "platform/dosfile.h"

// What the values are: the day values of a month (MAVG.DAT), the average of the days of
// the matched plans, or the average of the matched plans taken as single meals.
enum class Heikin { Tuki, Ichinichi, Ichishoku };

// A nutrient as MNAME.DAT names it: its name, its format text and the "G" of column 5.
struct EiyosoMei {
  std::string name;
  std::string keta;
  bool graph = false;
};
using EiyosoMeiTable = std::array<EiyosoMei, kEiyosoMax>;

struct Bou {
  std::string name;
  std::string keta;
  double value = 0;
  double kijun = 0;  // 0 when the nutrient has no usable standard
  bool has_kijun() const { return kijun > 0; }
  double percent() const { return has_kijun() ? value / kijun * 100 : 0; }
};

struct Gurafu {
  std::string sentaku;  // the selection line of GRAPHFLG.TMP
  Heikin heikin = Heikin::Tuki;
  int kazu = 0;  // days or plans averaged; 0 for a month
  bool kijun_found = true;
  std::vector<Bou> bou;
};

// A plan's .CMR values under its name.
struct PlanCmr {
  std::string name;
  std::array<float, kEiyosoMax> values{};
};

// The selection line: the first line of GRAPHFLG.TMP; false when the file holds none.
bool read_graphflg(pc::File& f, std::string& sentaku);
// Exactly four digits select a month; anything else is a plan pattern.
bool is_tuki(std::string_view sentaku);
// The 25 day values of a month's MAVG.DAT, one number a line; false for any other
// layout (the one line of a search, fewer lines, a line that is no number).
bool read_tuki_mavg(pc::File& f, double* values);
// Names, formats and marks; a short file leaves its missing nutrients unnamed.
void read_eiyoso_mei(pc::File& f, EiyosoMeiTable& table);

// The plans of one date summed and the dates averaged when some date has more than one
// plan; otherwise the plans averaged as meals. kazu is the number of days or plans.
Heikin heikin_of_plans(const std::vector<PlanCmr>& plans, double* values, int& kazu);

// The file of the standards the values are measured against.
const char* kijun_file(Heikin heikin);
// The bars of the nutrients marked "G", or of all 25 when none is marked.
std::vector<Bou> make_bou(const EiyosoMeiTable& names, const double* values, const float* kijun);

// Texts of the chart, in Shift-JIS: the title, a value in its nutrient's format without
// leading blanks (at most 63 bytes), and a ratio as "%*.0f%%" writes it (at most 15).
std::string title_text(const Gurafu& g);
std::string atai_text(std::string_view keta, double value);
std::string hiritu_text(double percent, int width);
