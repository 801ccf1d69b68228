// The demo kitchen with a full October 2026: 92 plans of 59 rows each (AS, HS and BS of
// every day, the 31st without its dinner), made by big_kitchen_plans. Needs VAXEL_MKDEMO,
// VAXEL_SOURCE_DIR and VAXEL_BIG_KITCHEN_PLANS; links nothing of the programs, so benchmarks
// of either working program can share it.
#pragma once

#include <cstdlib>
#include <string>

#include "bench/demo_kitchen.h"

class BigKitchen : public DemoKitchen {
 public:
  static constexpr int kPlans = 92;
  static constexpr int kRows = 59;

  BigKitchen() {
    if (std::system((std::string(VAXEL_BIG_KITCHEN_PLANS) + " data").c_str()) != 0) std::abort();
    age_files("data");
  }
};
