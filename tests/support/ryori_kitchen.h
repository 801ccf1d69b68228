// A kitchen with dish groups, dishes and menu plans, for the tests of the editor, the
// choice screens and the dish and plan commands: 30 foods "食品1" ... whose energy is
// their number, groups 主食, 主菜 and 汁物, two diner categories.
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/menu.h"
#include "common/toolkit.h"
#include "common/uchiwake.h"
#include "common/youbi.h"
#include "platform/machine.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "zorv/ryori.h"
#include "zorv/sonmo.h"

class RyoriKitchen : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    mname(25, 50);  // a "*" dish keeps half of every nutrient
    numbered_foods(30);
    put("内訳.dat", crlf({"小学生 1.0", "教職員 0.5"}));
    groups({"主食", "主菜", "汁物"});
  }

  // The machine as the main program leaves it before a command: a fresh table, the
  // groups loaded, the start date made.
  static void start(pc::test::TestHost& host) {
    maketoday(host.clock);
    tinit();
    exsonmoload();
    hyo = WorkTable{};
    for (int16_t& count : uchiwakesu) count = 0;
    kondatename.clear();
    Ryo().initgroup();
  }

  // 環境設定.DAT and a folder for each named group.
  static void groups(const std::vector<std::string>& names) {
    std::vector<std::string> lines = {std::to_string(names.size())};
    lines.insert(lines.end(), names.begin(), names.end());
    put("環境設定.DAT", crlf(lines));
    for (const std::string& name : names) {
      if (!name.empty()) folder(name);
    }
  }

  struct Row {
    int food;
    double grams;
  };
  // Dish number (1-based) of a group with its list entry and rows; the list holds the
  // entries given, one per line.
  static void dish(const std::string& group, int number, const std::vector<Row>& rows) {
    std::string ryo, bai;
    for (const Row& r : rows) {
      char line[32];
      std::snprintf(line, sizeof line, "%04d\r\n", r.food);
      ryo += line;
      std::snprintf(line, sizeof line, "%lf\r\n", r.grams / 100);
      bai += line;
    }
    put(group + "\\" + std::to_string(number) + ".RYO", ryo);
    put(group + "\\" + std::to_string(number) + ".BAI", bai);
  }
  static void dish_list(const std::string& group, const std::vector<std::string>& entries) {
    put(group + "\\料理一覧.DAT", crlf(entries));
  }

  // The four files of a plan in KONDATE\: rows (a food, or 0 and a header text).
  struct PlanRow {
    int food;
    double grams;
    std::string header = "";
  };
  static void plan(const std::string& name, const std::vector<PlanRow>& rows, const std::vector<int>& counts = {10, 20}) {
    folder("KONDATE");
    std::string kdt, bai, nin, cmr;
    for (const PlanRow& r : rows) {
      char line[64];
      std::snprintf(line, sizeof line, "%04d", r.food);
      kdt += line + r.header + "\r\n";
      std::snprintf(line, sizeof line, "%lf\r\n", r.food > 0 ? r.grams / 100 : 1.0);
      bai += line;
    }
    for (int j = 0; j < 6; ++j) nin += std::to_string(j < static_cast<int>(counts.size()) ? counts[j] : 0) + "\r\n";
    for (int j = 0; j < 25; ++j) cmr += "0.000000\r\n";
    put("KONDATE\\" + name + ".KDT", kdt);
    put("KONDATE\\" + name + ".BAI", bai);
    put("KONDATE\\" + name + ".NIN", nin);
    put("KONDATE\\" + name + ".CMR", cmr);
  }

  // The lines of a data file, without their CR LF.
  static std::vector<std::string> lines_of(const std::string& name) {
    std::vector<std::string> lines;
    const std::string text = get(name);
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find("\r\n", start);
      if (end == std::string::npos) {
        lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // The rows of a working table that the editor left: food numbers, grams.
  static std::vector<int> foods_in_table() {
    std::vector<int> numbers;
    for (int i = 0; i < hyo.shokuhinbangomax; ++i) numbers.push_back(hyo.shokuhinbango[i]);
    return numbers;
  }
};
