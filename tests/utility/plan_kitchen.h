// A kitchen with saved menu plans for the utility program's lists and averages: a plan
// is its .CMR file in KONDATE\; printer jobs are read back from the print folder.
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/menu.h"
#include "common/toolkit.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "common/cmrname.h"

class PlanKitchen : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    folder("KONDATE");
    for (CmrName& name : cmrname) name.clear();
    cmrmax = -1;
  }

  static void cmr(const std::string& file, const std::vector<std::string>& lines) {
    put("KONDATE\\" + file, crlf(lines));
  }
  static void plans(const std::vector<std::string>& names) {
    for (const std::string& name : names) cmr(name + ".CMR", {"1"});
  }
  // The list as the last search left it, entries 0 ... cmrmax.
  static std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (int i = 0; i <= cmrmax; ++i) names.emplace_back(cmrname[i]);
    return names;
  }
  static void list(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) cmrname[i] = names[i];
    cmrmax = static_cast<int16_t>(names.size() - 1);
  }

  static std::vector<std::string> jobs() {
    std::vector<std::string> found;
    if (!std::filesystem::exists(pc::kPrintFolder)) return found;
    for (const auto& e : std::filesystem::directory_iterator(pc::kPrintFolder)) found.push_back(get_host(e.path()));
    return found;
  }
  static std::string expected(const std::string& name) {
    return get_host(std::string(VAXEL_SOURCE_DIR) + "/tests/utility/expected/" + name);
  }

  // The machine as the utility program leaves it before a command.
  static void start(pc::test::TestHost& host) {
    maketoday(host.clock);
    tinit();
  }

  // Line y from column x on, as the user sees it (the cells before x are blank).
  static std::string shown_at(int x, int y) {
    const std::string line = pc::test::screen_line(y);
    return line.size() > static_cast<size_t>(x) ? line.substr(static_cast<size_t>(x)) : std::string();
  }
};
