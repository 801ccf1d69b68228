#include "printer/hand_off.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A working directory of its own, with one printout's job in print/.
class HandOff : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/hand-off-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("print");
    std::ofstream(job_, std::ios::binary) << "  =====HAND OFF=====\r\n";
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Nothing but the job and its PDF: no temporary left behind.
  static std::vector<std::string> print_folder() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("print")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  const std::string job_ = "print/20261001-120000-001.prn";
  const std::string pdf_ = "print/20261001-120000-001.pdf";
  fs::path dir_, old_;
};

TEST_F(HandOff, EveryJobGetsItsPdfBesideIt) {
  EXPECT_EQ(printer::hand_off(job_), "");
  ASSERT_TRUE(fs::exists(pdf_));
  EXPECT_GT(fs::file_size(pdf_), 0u);
  EXPECT_EQ(print_folder(), (std::vector<std::string>{"20261001-120000-001.pdf", "20261001-120000-001.prn"}));
}

TEST_F(HandOff, ThePrintCommandReceivesThePdf) {
  fs::create_directory("copied");
  std::ofstream("PRINTER.ENV") << "cp -t copied\r\n";
  EXPECT_EQ(printer::hand_off(job_), "");
  EXPECT_TRUE(fs::exists(fs::path("copied") / "20261001-120000-001.pdf"));
}

TEST_F(HandOff, AFailingPrintCommandIsSaidAndLosesNothing) {
  std::ofstream("PRINTER.ENV") << "sh -c 'echo no printer >&2; exit 4'\n";
  EXPECT_EQ(printer::hand_off(job_), "印刷コマンドが失敗しました(4): no printer");
  EXPECT_TRUE(fs::exists(job_));
  EXPECT_TRUE(fs::exists(pdf_));
}

// A PDF that cannot be made leaves nothing of itself, not even a temporary.
TEST_F(HandOff, APdfThatCannotBeMadeIsSaidAndLeavesNoPart) {
  EXPECT_EQ(printer::hand_off("print/missing.prn").find("print/missing.prn をPDFにできません"), 0u);
  ::chmod("print", 0555);
  const std::string said = printer::hand_off(job_);
  ::chmod("print", 0755);
  if (::geteuid() != 0) {
    EXPECT_EQ(said.find(job_ + " をPDFにできません: "), 0u) << said;
    EXPECT_EQ(print_folder(), (std::vector<std::string>{"20261001-120000-001.prn"}));
  }
}

TEST(PrintCommand, IsTheFirstLineOfPrinterEnv) {
  const fs::path dir = fs::temp_directory_path() / "print-command-test";
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  fs::remove("PRINTER.ENV");
  EXPECT_EQ(printer::print_command(), "");
  std::ofstream("PRINTER.ENV") << "lp -d kitchen\r\nsecond\r\n";
  EXPECT_EQ(printer::print_command(), "lp -d kitchen");
  std::ofstream("PRINTER.ENV") << "   \r\n";
  EXPECT_EQ(printer::print_command(), "");
  fs::current_path(old);
  fs::remove_all(dir);
}

}  // namespace
