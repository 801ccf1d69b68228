#include "printer/hand_off.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/testhost.h"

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
  }
  void TearDown() override {
    pc::set_printer_job_hook(nullptr);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static std::string print_a_job() {
    printer::install_hand_off();
    pc::File prn;
    EXPECT_TRUE(prn.open("PRN", "wb"));
    prn.puts("  =====HAND OFF=====\r\n");
    EXPECT_TRUE(prn.close());
    for (const auto& e : fs::directory_iterator(pc::kPrintFolder)) {
      if (e.path().extension() == ".prn") return e.path().string();
    }
    return {};
  }
  static bool paused_on(const pc::test::TestHost& host, const std::string& text) {
    for (const std::string& s : host.pause_screens) {
      if (s.find(text) != std::string::npos) return true;
    }
    return false;
  }
  fs::path dir_, old_;
};

TEST_F(HandOff, EveryJobGetsItsPdfBesideIt) {
  pc::test::TestHost host;
  const std::string job = print_a_job();
  ASSERT_FALSE(job.empty());
  const fs::path pdf = fs::path(job).replace_extension(".pdf");
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_GT(fs::file_size(pdf), 0u);
  EXPECT_TRUE(host.pauses.empty());
}

TEST_F(HandOff, ThePrintCommandReceivesThePdf) {
  pc::test::TestHost host;
  fs::create_directory("copied");
  std::ofstream("PRINTER.ENV") << "cp -t copied\r\n";
  const std::string job = print_a_job();
  const fs::path pdf = fs::path(job).replace_extension(".pdf");
  EXPECT_TRUE(fs::exists(fs::path("copied") / pdf.filename()));
  EXPECT_TRUE(host.pauses.empty());
}

// A message longer than the screen is cut to its bottom line: nothing wraps, nothing
// scrolls up.
TEST_F(HandOff, ALongMessageStaysOnTheBottomLine) {
  pc::test::TestHost host;
  pc::con_puts("\033[1;1Htitle");
  std::ofstream("PRINTER.ENV") << "sh -c 'printf \"%0200d\\n\" 0 >&2; exit 4'\n";
  print_a_job();
  ASSERT_EQ(host.pause_screens.size(), 1u);
  EXPECT_EQ(pc::test::screen_line(0), "title");
  EXPECT_EQ(pc::test::screen_line(24).find(pc::test::u8(u8"印刷コマンドが失敗しました(4): 00")), 0u);
  EXPECT_EQ(pc::screen().at(pc::kColumns - 1, 24).code, ' ') << "the last column stays free";
  EXPECT_EQ(pc::test::screen_line(23), "");
}

TEST_F(HandOff, AFailingPrintCommandIsSaidAndLosesNothing) {
  pc::test::TestHost host;
  std::ofstream("PRINTER.ENV") << "sh -c 'echo no printer >&2; exit 4'\n";
  const std::string job = print_a_job();
  EXPECT_TRUE(fs::exists(job));
  EXPECT_TRUE(fs::exists(fs::path(job).replace_extension(".pdf")));
  EXPECT_TRUE(paused_on(host, pc::test::u8(u8"印刷コマンドが失敗しました(4): no printer")));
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
