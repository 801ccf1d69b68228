// A small data directory in a temporary folder for file and screen tests: the test
// runs in the folder, DATA.ENV names its subfolder "data\", and the helpers write and
// read the data files byte for byte.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/chumon.h"
#include "common/env.h"
#include "common/shokuhin.h"
#include "platform/dosfile.h"
#include "platform/testhost.h"

class Kitchen : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kitchen-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    pc::forget_listings();  // the listings kept are of the directory left
    std::filesystem::create_directory("data");
    put_host("DATA.ENV", "data\\\r\n");
    ev = Env();
    initenv();
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    pc::forget_listings();  // the listings kept are of the directory left
    std::filesystem::remove_all(dir_);
  }

  // What a test makes stands for what another program made before the command runs.
  static void put_host(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
    pc::forget_listings();
  }
  static std::string get_host(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names of the printer jobs (UTF-8), each after its YYYYMMDD-HHMMSS-, in order.
  static std::vector<std::string> printout_names() {
    std::vector<std::string> names;
    if (!std::filesystem::exists(pc::kPrintFolder)) return names;
    for (const auto& e : std::filesystem::directory_iterator(pc::kPrintFolder)) {
      names.push_back(e.path().filename().string().substr(16));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Files of the data directory; names and contents are Shift-JIS bytes.
  static void put(const std::string& name, const std::string& bytes) { put_host(pc::host_path("data\\" + name), bytes); }
  static std::string get(const std::string& name) { return get_host(pc::host_path("data\\" + name)); }
  static bool exists(const std::string& name) { return std::filesystem::exists(pc::host_path("data\\" + name)); }
  static void folder(const std::string& name) {
    std::filesystem::create_directories(pc::host_path("data\\" + name));
    pc::forget_listings();
  }
  // Lines joined, each ended by CR LF, as the programs write their text files.
  static std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
  }

  // MNAME.DAT with the given lines, or n nutrient lines (each keeping retention percent in
  // a "*" dish) plus the two last rows.
  static void mname(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    put("MNAME.DAT", text);
  }
  static void mname(int nutrients = 25, int retention = 100) {
    std::vector<std::string> lines;
    for (int i = 1; i <= nutrients; ++i) {
      lines.push_back("N" + std::to_string(i) + " 6.1 " + std::to_string(i) + " Y " + std::to_string(retention));
    }
    lines.push_back("廃棄率 5.1 26 Y 100");
    lines.push_back("食品群 5.0 27 Y 100");
    mname(lines);
  }

  struct Food {
    std::string name;
    Element e;
  };
  static std::string record_bytes(const Element& e) {
    uint8_t b[kElementSize];
    pack_element(e, b);
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
  }
  // FNAME40.DAT and FTABLE25.DAT for these foods, numbered from 1.
  static void foods(const std::vector<Food>& list) {
    std::string names, table;
    for (const Food& f : list) {
      names += std::string(name40(f.name.c_str()).c_str()) + "\r\n";
      table += record_bytes(f.e);
    }
    put("FNAME40.DAT", names);
    put("FTABLE25.DAT", table);
  }
  // n foods named "食品1" ... with element[0] = the food number.
  static void numbered_foods(int n) {
    std::vector<Food> list;
    for (int i = 1; i <= n; ++i) {
      Food f{"食品" + std::to_string(i), {}};
      f.e.element[0] = static_cast<float>(i);
      list.push_back(f);
    }
    foods(list);
  }
  static Element element_at(int n) {
    pc::File f;
    Element e;
    EXPECT_TRUE(f.open("data\\FTABLE25.DAT", "rb"));
    EXPECT_TRUE(f.seek(element_offset(n), SEEK_SET));
    EXPECT_TRUE(read_element(f, e));
    return e;
  }

  // CHUMON.DAT holding these records for foods 1, 2, ...; and the record of food n.
  static void chumon(const std::vector<Chu>& records) {
    std::string bytes;
    for (const Chu& c : records) {
      uint8_t b[kChuSize];
      pack_chu(c, b);
      bytes.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    put("CHUMON.DAT", bytes);
  }
  static Chu chumon_record(int n) {
    const std::string bytes = get("CHUMON.DAT");
    EXPECT_GE(bytes.size(), static_cast<size_t>(n) * kChuSize);
    if (bytes.size() < static_cast<size_t>(n) * kChuSize) return Chu{};
    return unpack_chu(reinterpret_cast<const uint8_t*>(bytes.data()) + static_cast<size_t>(n - 1) * kChuSize);
  }

  // True when the screen showed the text at one of the host's pauses.
  static bool paused_on(const pc::test::TestHost& host, std::u8string_view text) {
    const std::string want = pc::test::u8(text);
    for (const std::string& screen : host.pause_screens) {
      if (screen.find(want) != std::string::npos) return true;
    }
    return false;
  }

  std::filesystem::path dir_;
  std::filesystem::path old_cwd_;
};
