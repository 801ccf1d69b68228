// The working programs' printouts handed to vaxel-print, the real one built beside the
// tests, as a program of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/insatu.h"
#include "platform/background.h"
#include "platform/dosfile.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/testhost.h"

namespace {

namespace fs = std::filesystem;

// The screen as it stood each time the program waited for a key.
class KeyWaitScreens : public pc::test::TestHost {
 public:
  using TestHost::TestHost;
  pc::KeyEvent wait_key() override {
    screens.push_back(pc::test::screen_lines());
    return TestHost::wait_key();
  }
  std::vector<std::vector<std::string>> screens;
};

class PrintChild : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/print-child-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = fs::current_path();
    fs::current_path(dir_);
    hand_printouts_to_vaxel_print();
  }
  void TearDown() override {
    std::ofstream("go");
    EXPECT_TRUE(pc::wait_for_background(60));
    pc::ended_background();
    ::unsetenv("VAXEL_PRINT_HOLD");
    pc::set_printer_job_hook(nullptr);
    pc::set_key_wait_hook(nullptr);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // The job of one printout, named as the print folder holds it.
  static std::string print_a_job() {
    pc::File prn;
    EXPECT_TRUE(prn.open("PRN", "wb"));
    prn.puts("  =====HAND OFF=====\r\n");
    EXPECT_TRUE(prn.close());
    for (const auto& e : fs::directory_iterator(pc::kPrintFolder)) {
      if (e.path().extension() == ".prn") return e.path().string();
    }
    return {};
  }
  static std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_, old_;
};

// The renderer is held until the test lets it go: the key is served while there is no
// PDF, and the PDF comes whole afterwards.
TEST_F(PrintChild, AKeyAfterAPrintIsServedBeforeThePdfExists) {
  ::setenv("VAXEL_PRINT_HOLD", (dir_ / "go").c_str(), 1);
  pc::test::TestHost host(pc::test::Keys().text("a"));
  const fs::path job = print_a_job();
  ASSERT_FALSE(job.empty());
  const fs::path pdf = fs::path(job).replace_extension(".pdf");
  EXPECT_EQ(pc::keyboard().getch(), 'a');
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_EQ(pc::background_running(), 1u);
  std::ofstream("go");
  ASSERT_TRUE(pc::wait_for_background(60));
  EXPECT_TRUE(pc::ended_background().front().said.empty());
  const std::string bytes = bytes_of(pdf);
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(bytes.find("%%EOF", bytes.size() - 8), std::string::npos) << "the PDF is whole";
  EXPECT_EQ(std::distance(fs::directory_iterator(pc::kPrintFolder), fs::directory_iterator()), 2) << "no temporary";
  EXPECT_TRUE(host.programs.empty()) << "not run through the terminal";
}

// What the child said waits for the next key wait: one line in the box, cut to it, until
// a key, which the box takes; the screen under it comes back, nothing scrolls, and it is
// said once.
TEST_F(PrintChild, WhatTheChildSaidIsShownAtTheNextKeyWait) {
  KeyWaitScreens host(pc::test::Keys().text("xyz"));
  pc::con_puts("\033[1;1Htitle\033[13;1Hunder the box");
  std::ofstream("PRINTER.ENV") << "sh -c 'printf \"%0200d\\n\" 0 >&2; exit 4'\n";
  print_a_job();
  ASSERT_TRUE(pc::wait_for_background(60));
  const std::vector<std::string> before = pc::test::screen_lines();
  EXPECT_EQ(pc::keyboard().getch(), 'y');
  EXPECT_EQ(pc::keyboard().getch(), 'z');
  ASSERT_EQ(host.screens.size(), 3u);
  const std::vector<std::string>& boxed = host.screens[0];
  EXPECT_EQ(boxed[0], "title");
  const std::string said = pc::test::u8(u8"印刷コマンドが失敗しました(4): 000");
  ASSERT_NE(boxed[11].find(said), std::string::npos) << boxed[11];
  EXPECT_EQ(boxed[12].find(said), std::string::npos);
  EXPECT_TRUE(boxed[11].ends_with("0" + pc::test::u8(u8"│"))) << "cut to the box: " << boxed[11];
  EXPECT_EQ(host.screens[1], before);
  EXPECT_EQ(host.screens[2], before);
}

}  // namespace
