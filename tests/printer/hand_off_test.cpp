/*
 * Runs hand_off on real files in a scratch directory and checks what it leaves on disk and what it
 * returns, where an empty string means success and anything else is the message for the user. A
 * job is first turned into a PDF beside it, then the command in PRINTER.ENV, if there is one, is
 * run on that PDF. Paths are relative, so the fixture changes the working directory of the whole
 * process and puts it back afterwards. The titles and the reading of PRINTER.ENV are also tested
 * on their own.
 */
#include "printer/hand_off.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testhost.h"

namespace {

namespace fs = std::filesystem;

// A working directory of its own, with one printout's job in print/.
class HandOff : public testing::Test {
 protected:
  // The old directory is noted before the change, and print/ must exist before the job is written,
  // since job_ is relative to the new directory.
  void SetUp() override {
    char tmpl[] = "/tmp/hand-off-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("print");
    // The stream is a temporary, so the job is flushed and closed at the end of this statement,
    // before a test reads it.
    std::ofstream(job_, std::ios::binary) << "  =====HAND OFF=====\r\n";
  }
  // Leaves the directory before deleting it, so that the process is not left in one that no longer
  // exists.
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Nothing but the job and its PDF: no temporary left behind.
  static std::vector<std::string> print_folder() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("print")) names.push_back(e.path().filename().string());
    // directory_iterator gives names in no set order, so they are sorted before being compared
    // with a list.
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

// cp finds its source only if the PDF's path is added to the command as an argument. The CR of the
// line end must go too, or the target would be a directory named "copied\r".
TEST_F(HandOff, ThePrintCommandReceivesThePdf) {
  fs::create_directory("copied");
  std::ofstream("PRINTER.ENV") << "cp -t copied\r\n";
  EXPECT_EQ(printer::hand_off(job_), "");
  EXPECT_TRUE(fs::exists(fs::path("copied") / "20261001-120000-001.pdf"));
}

// The message joins the exit status, 4, with what the command wrote to stderr, without its final
// newline. The PDF's path follows the quoted script and becomes $0 there, where it does no harm.
TEST_F(HandOff, AFailingPrintCommandIsSaidAndLosesNothing) {
  std::ofstream("PRINTER.ENV") << "sh -c 'echo no printer >&2; exit 4'\n";
  EXPECT_EQ(printer::hand_off(job_), "印刷コマンドが失敗しました(4): no printer");
  EXPECT_TRUE(fs::exists(job_));
  EXPECT_TRUE(fs::exists(pdf_));
}

// A PDF that cannot be made leaves nothing of itself, not even a temporary.
TEST_F(HandOff, APdfThatCannotBeMadeIsSaidAndLeavesNoPart) {
  // A position of 0 means that the message starts with this text; the reason after it is left
  // open.
  EXPECT_EQ(printer::hand_off("print/missing.prn").find("print/missing.prn をPDFにできません"), 0u);
  ::chmod("print", 0555);
  // The result is kept and checked later, because print/ is made writable again first; TearDown
  // could not empty it otherwise.
  const std::string said = printer::hand_off(job_);
  ::chmod("print", 0755);
  // Root may write to the folder whatever its mode, so the failure can be expected only of other
  // users.
  if (::geteuid() != 0) {
    EXPECT_EQ(said.find(job_ + " をPDFにできません: "), 0u) << said;
    EXPECT_EQ(print_folder(), (std::vector<std::string>{"20261001-120000-001.prn"}));
  }
}

// The PDF's title says in words what the job's name says; a job named otherwise gets none.
TEST(PrintoutTitle, SaysWhatTheJobsNameSays) {
  // The kind is the word after the running number, and what follows it is the argument, whose
  // hyphens turn into spaces: 主菜-3 becomes 主菜 3. A kind without an argument may still give a
  // title, as 月平均 does, but an unknown kind gives none. Leading directories make no difference.
  const struct {
    std::u8string_view job, title;
  } cases[] = {
      {u8"print/20261001-120000-001-献立-HS261001.prn", u8"献立 HS261001 の献立表"},
      {u8"print/20261001-120000-002-料理-主菜-3.prn", u8"料理 主菜 3 の料理表"},
      {u8"print/20261001-120000-003-一日献立-261010.prn", u8"261010 の一日献立表"},
      {u8"print/20261001-120000-004-月平均-2610.prn", u8"2610 の献立月平均"},
      {u8"20261001-120000-005-検索平均-__2610_.prn", u8"__2610_ の検索平均"},
      {u8"/x/print/20261001-120000-006-注文書-0.prn", u8"納入者 0 の注文書"},
      {u8"print/20261001-120000-007-月平均.prn", u8"献立月平均"},
      {u8"print/20261001-120000-008.prn", u8""},
      {u8"print/20261001-120000-009-謎-1.prn", u8""},
      {u8"chumon.prn", u8""},
  };
  for (const auto& c : cases) EXPECT_EQ(printer::printout_title(pc::test::u8(c.job)), pc::test::u8(c.title)) << pc::test::u8(c.job);
}

TEST_F(HandOff, TheTitleOfTheNamedPrintoutIsInItsPdf) {
  const std::string named = pc::test::u8(u8"print/20261001-120000-002-献立-HS261001.prn");
  fs::copy_file(job_, named);
  ASSERT_EQ(printer::hand_off(named), "");
  std::FILE* p = ::popen(("pdfinfo '" + printer::pdf_of(named) + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string info;
  char buf[512];
  // Reads until fread returns 0, so the output is complete before the pipe is closed. If pdfinfo
  // is not installed, popen still succeeds and info stays empty, which fails the check below.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) info.append(buf, n);
  ::pclose(p);
  EXPECT_NE(info.find(pc::test::u8(u8"献立 HS261001 の献立表")), std::string::npos) << info;
}

// Needs no job, so it uses a directory of its own instead of the fixture. A PRINTER.ENV left by an
// interrupted run is removed first, as the first check needs the file to be absent. Each later
// ofstream truncates the file, so the cases do not mix; a line of blanks counts as no command.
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
