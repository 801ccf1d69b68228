#include "cmrname.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/hozon.h"
#include "common/menu.h"
#include "common/namae.h"
#include "platform/machine.h"

std::array<CmrName, kCmrNameMax> cmrname;
int16_t cmrmax = -1;

namespace {

constexpr size_t kDateStart = 2;
constexpr size_t kDateLength = 6;
constexpr int kMessageX = 37;
constexpr int kNoMatchY = 14;
constexpr int kDuplicateY = 15;

std::string_view date_of(std::string_view name) { return name.substr(std::min(kDateStart, name.size()), kDateLength); }

bool same_meal_and_date(std::string_view a, std::string_view b) {
  return a.substr(0, 1) == b.substr(0, 1) && date_of(a) == date_of(b);
}

int sign(int v) { return (v > 0) - (v < 0); }

std::vector<std::string> listed;  // by the last cmrnameload, in the listing's order

std::string cmr_name(std::string_view name) {
  std::string file(name);
  file += ".CMR";
  return file;
}

bool refused(std::string_view yymmdd) {
  finish_saves();
  if (namae_ok(yymmdd)) return false;
  locate(kMessageX, kNoMatchY, 0);
  report_bad_namae(yymmdd);
  return true;
}

int take(std::string_view yymmdd, const std::vector<std::string>& names) {
  if (names.empty()) {
    // Blanks to the end of the line wipe what a longer message of an earlier search left.
    char text[128];
    std::snprintf(text, sizeof text, "%sで検索しても該当ﾌｧｲﾙありません", std::string(yymmdd).c_str());
    locate(kMessageX, kNoMatchY, 0);
    pc::con_printf("%-*s", pc::kColumns - 1 - kMessageX, text);
    return 1;
  }
  const size_t kept = std::min(names.size(), cmrname.size());
  for (size_t i = 0; i < kept; ++i) cmrname[i] = names[i];
  cmrmax = static_cast<int16_t>(kept - 1);
  if (names.size() == kept) return 0;
  pc::con_printf("検索結果が%dを越えました.", kCmrNameMax);
  pc::sleep_seconds(1);
  return 1;
}

}  // namespace

int cmrcount() { return std::clamp(cmrmax + 1, 0, kCmrNameMax); }

int cmrnameload(std::string_view yymmdd) {
  if (refused(yymmdd)) return 1;
  listed = plan_names(datapath("KONDATE\\") + cmr_name(yymmdd), ".CMR");
  return take(yymmdd, listed);
}

int cmrnameload_listed(std::string_view yymmdd) {
  if (refused(yymmdd)) return 1;
  std::vector<std::string> names;
  const std::string pattern = cmr_name(yymmdd);
  for (const std::string& name : listed) {
    if (pc::dos_match(pattern, cmr_name(name))) names.push_back(name);
  }
  return take(yymmdd, names);
}

int cmrnamesort() {
  csort();
  int found = 0;
  for (int i = 0; i + 1 < cmrcount(); ++i) {
    if (!same_meal_and_date(cmrname[i], cmrname[i + 1])) continue;
    locate(kMessageX, kDuplicateY, 0);
    pc::con_printf("%sと%sのどちらか削除必要", cmrname[i].c_str(), cmrname[i + 1].c_str());
    found = 1;
  }
  return found;
}

// Every entry against every entry, swapped when the first comes before the second: the
// order depends on these steps, as sort_function is not transitive for every name. The
// steps swap a name's date, as a number that orders as its text does, and its place in
// a copy of the table, which takes the result once: of a month's thousands of steps only
// those of one date compare the names.
void csort() {
  const std::vector<std::string> names(cmrname.begin(), cmrname.begin() + cmrcount());
  struct Entry {
    uint64_t date;  // the bytes big-endian, a shorter date's missing ones as 0
    size_t name;
  };
  std::vector<Entry> entries;
  for (size_t i = 0; i < names.size(); ++i) {
    uint64_t date = 0;
    const std::string_view text = date_of(names[i]);
    for (size_t k = 0; k < kDateLength; ++k) date = date << 8 | (k < text.size() ? static_cast<uint8_t>(text[k]) : 0);
    entries.push_back(Entry{date, i});
  }
  for (Entry& a : entries) {
    for (Entry& b : entries) {
      // Different numbers order as the dates do; equal ones leave sort_function to say.
      const bool before = a.date != b.date ? a.date < b.date : sort_function(names[a.name], names[b.name]) < 0;
      if (before) std::swap(a, b);
    }
  }
  for (size_t i = 0; i < entries.size(); ++i) cmrname[i] = names[entries[i].name];
}

int sort_function(std::string_view a, std::string_view b) {
  const int by_date = sign(date_of(a).compare(date_of(b)));
  if (by_date != 0) return by_date;
  const int by_name = sign(a.compare(b));
  return a.starts_with('A') || b.starts_with('A') ? by_name : -by_name;
}
