// The demo kitchen, as mkdemo builds it, in a temporary folder made current for the
// benchmark's lifetime, with DATA.ENV naming its data folder and the data directory read.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/env.h"

// The files of a data folder made an hour old, as a kitchen's are: what a program keeps of a
// file just written it reads again at every look, as a later write might leave its times.
inline void age_files(const std::filesystem::path& dir) {
  const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) std::filesystem::last_write_time(e.path(), an_hour_ago);
  }
}

class DemoKitchen {
 public:
  DemoKitchen() {
    char tmpl[] = "/tmp/vaxel-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream("DATA.ENV", std::ios::binary) << "data\\\r\n";
    const std::string command = std::string(VAXEL_MKDEMO) + " " + VAXEL_SOURCE_DIR + "/demo data";
    if (std::system(command.c_str()) != 0) std::abort();
    age_files("data");
    ev = Env();
    initenv();
  }
  ~DemoKitchen() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  DemoKitchen(const DemoKitchen&) = delete;
  DemoKitchen& operator=(const DemoKitchen&) = delete;

 private:
  std::filesystem::path dir_, old_;
};
