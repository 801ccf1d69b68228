// vaxel-import as a user runs it: the ministry's 2020 workbook into a new kitchen and into
// one that exists, the report, the exit status, the lines on standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/shokuhin.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "seibunhyo/jikkou.h"
#include "seibunhyo/seibundat.h"
#include "tests/support/snapshot.h"

namespace {

namespace fs = std::filesystem;
using pc::test::u8;

const std::string kTable = std::string(VAXEL_SOURCE_DIR) + "/demo/20201225-mxt_kagsei-mext_01110_012.xlsx";

struct Outcome {
  int status = -1;
  std::string out, err;  // UTF-8
};

std::string read_host(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program in the test's folder, with its arguments quoted for the shell.
Outcome vaxel_import(const std::string& args) {
  const std::string command = std::string(VAXEL_IMPORT) + " " + args + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_host("out.txt"), read_host("err.txt")};
}

class VaxelImport : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vaxel-import-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path dir_, old_;
};

TEST_F(VaxelImport, AWrongCommandLineIsStatusTwoAndAnUnreadableFileOne) {
  EXPECT_EQ(vaxel_import("").status, 2);
  EXPECT_EQ(vaxel_import("--frobnicate x.xlsx").status, 2);
  EXPECT_EQ(vaxel_import("--new a --data b x.xlsx").status, 2);
  EXPECT_EQ(vaxel_import("--suggest --check x.xlsx").status, 2);
  std::ofstream("DATA.ENV") << "data\\\r\n";
  fs::create_directory("data");
  std::ofstream("broken.xlsx") << "PK\x03\x04 not a zip";
  const Outcome broken = vaxel_import("broken.xlsx");
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err.rfind("vaxel-import: broken.xlsx: ", 0), 0u) << broken.err;
  EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1);
  EXPECT_EQ(vaxel_import("missing.xlsx").status, 1);
  fs::remove("DATA.ENV");
  EXPECT_EQ(vaxel_import("'" + kTable + "'").status, 1) << "no DATA.ENV, no --data";
}

// The whole 2020 table into a new kitchen: every food, each name at most 40 bytes and its
// own, the figures the ministry prints, and the same table again changes no byte.
TEST_F(VaxelImport, TheWholeTableMakesANewKitchen) {
  const Outcome made = vaxel_import("--new kitchen '" + kTable + "'");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find(u8(u8"読んだ食品: 2478")), std::string::npos) << made.out;
  EXPECT_NE(made.out.find(u8(u8"日本食品標準成分表2020年版（八訂）から引用")), std::string::npos);
  const auto files = data_files("kitchen");
  const std::string& names = files.at("FNAME40.DAT");
  ASSERT_EQ(names.size(), 2478u * kNameLine);
  std::set<std::string> seen;
  for (size_t at = 0; at < names.size(); at += kNameLine) {
    std::string name = names.substr(at, kNameBytes);
    name.erase(name.find_last_not_of(' ') + 1);
    EXPECT_TRUE(seen.insert(name).second) << "twice: " << pc::sjis_to_utf8(name);
    EXPECT_EQ(names.substr(at + kNameBytes, 2), "\r\n");
  }
  EXPECT_EQ(files.at("FTABLE25.DAT").size(), 2478u * kElementSize);

  std::ofstream("DATA.ENV") << "kitchen\\\r\n";
  const auto before = data_files("kitchen");
  const Outcome again = vaxel_import("'" + kTable + "'");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find(u8(u8"変わらない食品: 2478")), std::string::npos) << again.out;
  EXPECT_EQ(data_files("kitchen"), before);
  const Outcome check = vaxel_import("--check '" + kTable + "'");
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("ENERC_KCAL"), std::string::npos) << "the mapping in use";
  EXPECT_EQ(data_files("kitchen"), before);
}

// Foods across the groups, with every kind of cell, read as the ministry prints them.
TEST(MinistryTable, GivesTheFiguresItPrints) {
  TableReader reader({"REFUSE", "ENERC_KCAL", "PROT-", "FAT-", "CHOCDF-", "NACL_EQ", "ID", "CARTBEQ"});
  std::string error;
  ASSERT_TRUE(read_table(kTable, reader, error)) << error;
  ASSERT_EQ(reader.foods().size(), 2478u);
  EXPECT_EQ(reader.sheets().size(), 18u);
  std::map<std::string, const TableFood*> by_bango;
  for (const TableFood& f : reader.foods()) by_bango[f.bango] = &f;
  const struct {
    const char* bango;
    double refuse, kcal, protein, fat, salt;
    Mark salt_mark;
  } figures[] = {
      {"01001", 0, 343, 12.7, 6.0, 0, Mark::Zero},      {"01026", 0, 248, 8.9, 4.1, 1.2, Mark::Measured},
      {"01088", 0, 156, 2.5, 0.3, 0, Mark::Zero},       {"02017", 10, 59, 1.8, 0.1, 0, Mark::Zero},
      {"04032", 0, 73, 7.0, 4.9, 0, Mark::Trace},       {"06212", 3, 35, 0.7, 0.2, 0.1, Mark::Measured},
      {"07148", 15, 53, 0.1, 0.2, 0, Mark::Zero},       {"10003", 55, 112, 19.7, 4.5, 0.3, Mark::Measured},
      {"11131", 0, 138, 21.5, 6.0, 0.1, Mark::Measured}, {"12004", 13, 142, 12.2, 10.2, 0.4, Mark::Measured},
      {"13003", 0, 61, 3.3, 3.8, 0.1, Mark::Measured},  {"14017", 0, 700, 0.6, 81.0, 1.9, Mark::Measured},
      {"17007", 0, 77, 7.7, 0, 14.5, Mark::Measured},
  };
  for (const auto& f : figures) {
    ASSERT_TRUE(by_bango.contains(f.bango)) << f.bango;
    const auto& v = by_bango[f.bango]->values;
    EXPECT_DOUBLE_EQ(v.at("REFUSE").number, f.refuse) << f.bango;
    EXPECT_DOUBLE_EQ(v.at("ENERC_KCAL").number, f.kcal) << f.bango;
    EXPECT_DOUBLE_EQ(v.at("PROT-").number, f.protein) << f.bango;
    EXPECT_DOUBLE_EQ(v.at("FAT-").number, f.fat) << f.bango;
    EXPECT_DOUBLE_EQ(v.at("NACL_EQ").number, f.salt) << f.bango;
    EXPECT_EQ(v.at("NACL_EQ").mark, f.salt_mark) << f.bango;
  }
  EXPECT_EQ(by_bango["01026"]->name, pc::utf8_to_sjis(u8(u8"こむぎ　［パン類］　角形食パン　食パン")));
  EXPECT_EQ(by_bango["01001"]->values.at("PROT-").mark, Mark::Measured);
  const TableValue& estimate = by_bango["15027"]->values.at("FAT-");  // stored as -3.2, shown (3.2)
  EXPECT_DOUBLE_EQ(estimate.number, 3.2);
  EXPECT_EQ(estimate.mark, Mark::Estimated);
  for (const char* footnote : {"06371", "13051", "17137"}) {  // the iodine that a footnote stands for
    const TableValue& iodine = by_bango[footnote]->values.at("ID");
    EXPECT_EQ(iodine.mark, Mark::NotMeasured) << footnote;
    EXPECT_TRUE(iodine.footnote) << footnote;
  }
  EXPECT_TRUE(reader.refused().empty());
}

}  // namespace
