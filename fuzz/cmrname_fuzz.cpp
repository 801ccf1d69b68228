// The utility program's plan lists: the input's first line as a typed pattern listed from
// a folder of plans, its further lines as listed names, sorted and tested for plans of
// one meal and date. A listed name is 1 to 8 bytes that can be a file name; sorting keeps
// the names; names that begin with a capital letter come out in order, and then every
// two plans of one meal and date are neighbours, so they are said.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/env.h"
#include "common/namae.h"
#include "fuzz/harness.h"
#include "common/cmrname.h"

namespace {

// A data directory with plans, made once.
const std::string& data_folder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/vaxel-cmrname-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    const std::string kondate = std::string(tmpl) + "/KONDATE";
    if (mkdir(kondate.c_str(), 0700) != 0) std::abort();
    for (const char* name :
         {"AG950215.CMR", "ag950216.cmr", "HS261001.CMR", "HG95021599.CMR", "B.CMR", ".CMR", "X.BAI"}) {
      std::ofstream(kondate + "/" + name) << "1\r\n";
    }
    return std::string(tmpl) + "/";
  }();
  return folder;
}

std::vector<std::string_view> lines_of(std::string_view input) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= input.size();) {
    const size_t end = std::min(input.find('\n', start), input.size());
    lines.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void check_listed() {
  if (cmrmax < 0 || cmrmax >= kCmrNameMax) std::abort();
  for (int i = 0; i <= cmrmax; ++i) {
    const std::string_view name = cmrname[i];
    if (name.empty() || name.size() > kPlanNameMax || !namae_ok(name)) std::abort();
  }
}

std::vector<std::string> names_listed() {
  std::vector<std::string> names;
  for (int i = 0; i < cmrcount(); ++i) names.emplace_back(std::string_view(cmrname[i]));
  return names;
}

// sort_function is an order when every name begins with A or a later byte.
bool ordered_names(const std::vector<std::string>& names) {
  return std::all_of(names.begin(), names.end(),
                     [](const std::string& n) { return !n.empty() && static_cast<unsigned char>(n[0]) >= 'A'; });
}

bool any_pair(const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      const std::string& a = names[i];
      const std::string& b = names[j];
      if (a.substr(0, 1) == b.substr(0, 1) &&
          a.substr(std::min<size_t>(2, a.size()), 6) == b.substr(std::min<size_t>(2, b.size()), 6)) {
        return true;
      }
    }
  }
  return false;
}

void check_sort(const std::vector<std::string_view>& lines) {
  const size_t count = std::min<size_t>(lines.size(), kCmrNameMax);
  for (size_t i = 0; i < count; ++i) cmrname[i] = lines[i];
  cmrmax = static_cast<int16_t>(static_cast<int>(count) - 1);
  std::vector<std::string> before = names_listed();
  const int said = cmrnamesort();
  std::vector<std::string> after = names_listed();
  const bool ordered = ordered_names(after);
  for (size_t i = 0; ordered && i + 1 < after.size(); ++i) {
    if (sort_function(after[i], after[i + 1]) > 0) std::abort();
  }
  if (said == 1 && !any_pair(after)) std::abort();
  if (ordered && said == 0 && any_pair(after)) std::abort();
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  if (before != after) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    ev.set_fpath(data_folder());
    const std::vector<std::string_view> lines = lines_of(fuzz::bytes(data, size));
    if (cmrnameload(lines[0].substr(0, 64)) == 0) check_listed();
    check_sort(std::vector<std::string_view>(lines.begin() + 1, lines.end()));
  });
  return 0;
}
