// The plans of the big kitchen's month by name, and the host paths of their files, for the
// benchmarks that read them as cat would.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/big_kitchen.h"

inline std::vector<std::string> big_kitchen_plan_names() {
  std::vector<std::string> names;
  for (int day = 1; day <= 31; ++day) {
    for (const char meal : {'A', 'H', 'B'}) {
      if (static_cast<int>(names.size()) == BigKitchen::kPlans) return names;
      char name[16];
      std::snprintf(name, sizeof name, "%cS2610%02d", meal, day);
      names.push_back(name);
    }
  }
  return names;
}

// In list order: every plan's files of each extension.
inline std::vector<std::string> big_kitchen_plan_files(const std::vector<std::string>& extensions) {
  std::vector<std::string> files;
  for (const std::string& name : big_kitchen_plan_names()) {
    for (const std::string& ext : extensions) files.push_back("data/KONDATE/" + name + ext);
  }
  return files;
}

// Reads each file to its end and drops the bytes, as cat would.
inline void read_through(const std::vector<std::string>& files) {
  char buf[65536];
  for (const std::string& path : files) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, buf, sizeof buf) > 0) {
    }
    ::close(fd);
  }
}
