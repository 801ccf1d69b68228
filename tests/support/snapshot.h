// Every file under the data directory with its bytes, to show that an operation left
// them all as they were (or which it changed).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

inline std::map<std::string, std::string> data_files(const std::string& dir = "data") {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[std::filesystem::relative(e.path(), dir).string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The data directory made to hold exactly these files again.
inline void restore_data_files(const std::map<std::string, std::string>& files, const std::string& dir = "data") {
  std::filesystem::remove_all(dir);
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
}
