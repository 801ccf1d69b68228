/*
 * Checks how a command line is resolved against a program directory, run through the shell and
 * quoted for it. The Shell fixture builds a fresh directory with executables, a plain file and a
 * subdirectory for the resolving test, while the other tests call the functions directly and start
 * real child processes. Results come back as exit statuses, as a file the child wrote or as the
 * first line of its error output.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A directory that stands for the one the programs are installed in.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/shell-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // mkdtemp has written the real name over the X's in tmpl. The trailing slash lets a file name
    // be appended directly.
    dir_ = std::string(tmpl) + "/";
    make_file("zorv", 0755);
    make_file("SE3", 0755);
    make_file("notes", 0644);
    fs::create_directory(dir_ + "kurvex");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void make_file(const std::string& name, mode_t mode) {
    std::ofstream(dir_ + name) << "#!/bin/sh\n";
    // A new file gets no execute bit from ofstream, and chmod, unlike file creation, is not cut
    // down by the umask.
    ASSERT_EQ(chmod((dir_ + name).c_str(), mode), 0);
  }
  std::string quoted(const std::string& name) const { return pc::shell_quote(dir_ + name); }

  std::string dir_;
};

TEST_F(Shell, OwnCommandsAreFoundInAnyLetterCase) {
  // A match yields the quoted full path in the spelling on disk, so se3 becomes SE3, and the rest
  // of the line, blanks and quotes included, stays as typed.
  const struct {
    std::string line;
    std::string resolved;
  } cases[] = {
      {"zorv", quoted("zorv")},
      {"ZORV", quoted("zorv")},
      {"Zorv", quoted("zorv")},
      {"SE3", quoted("SE3")},
      {"se3 'my file.txt' x", quoted("SE3") + " 'my file.txt' x"},
      {"  zorv", "  " + quoted("zorv")},
      {"ls zorv", "ls zorv"},      // only the first word
      {"zorvut", "zorvut"},        // not there
      {"notes", "notes"},          // not executable
      {"KURVEX", "KURVEX"},        // a directory
      {"./zorv", "./zorv"},        // a path is taken as written
      {"bin/zorv", "bin/zorv"},
      {"zorv>out", "zorv>out"},
      {"", ""},
      {"   ", "   "},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::resolve_own_command(c.line, dir_), c.resolved) << c.line;
  EXPECT_EQ(pc::resolve_own_command("zorv", "/nonexistent/"), "zorv");
}

TEST(RunShell, ReturnsTheExitStatus) {
  // 127 is the shell's status for a command it can't find. $$ is the shell's own process number,
  // so the last line ends the shell itself by a signal.
  const struct {
    const char* line;
    int status;
  } cases[] = {
      {"exit 0", 0},
      {"exit 3", 3},
      {"no-such-command-anywhere 2>/dev/null", 127},
      {"kill -TERM $$", 128 + SIGTERM},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::run_shell(c.line), c.status) << c.line;
}

TEST(RunShell, ChildSeesTheNestedMarkerAndTheCallerDoesNot) {
  // A value inherited from the environment of the test run would make the last check fail.
  unsetenv("VAXEL_NESTED");
  EXPECT_EQ(pc::run_shell("test \"$VAXEL_NESTED\" = 1"), 0);
  EXPECT_EQ(std::getenv("VAXEL_NESTED"), nullptr);
}

TEST(RunShell, InterruptsAreIgnoredWhileTheChildRunsAndTheHandlersComeBack) {
  struct sigaction before;
  ASSERT_EQ(sigaction(SIGINT, nullptr, &before), 0);
  {
    // Its scope has to close before the handler is read again below. The status 5 shows that the
    // shell ran on past both signals.
    const pc::InterruptsIgnored quiet;
    // Without the ignoring, the interrupt would end the test program.
    EXPECT_EQ(pc::run_shell("kill -INT $PPID; kill -QUIT $PPID; exit 5"), 5);
    // The child itself gets the default handling back.
    EXPECT_EQ(pc::run_shell("kill -INT $$"), 128 + SIGINT);
  }
  struct sigaction after;
  ASSERT_EQ(sigaction(SIGINT, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(ShellQuote, AnyTextComesBackThroughTheShellAsOneWord) {
  char tmpl[] = "/tmp/quote-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string out = std::string(tmpl) + "/out";
  for (const std::string text : {"plain", "it's", "'", "''", "a b\t$HOME `id` \\ \"q\" *", ""}) {
    // printf %s adds no line end, so the file holds exactly the word the shell passed on.
    ASSERT_EQ(pc::run_shell("printf %s " + pc::shell_quote(text) + " >" + out), 0) << text;
    std::ifstream in(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
  // A quote inside the text closes the quoted part, follows as \' and opens a new quoted part.
  EXPECT_EQ(pc::shell_quote("it's"), "'it'\\''s'");
  fs::remove_all(tmpl);
}

}  // namespace

namespace {

TEST(RunWithoutTerminal, GivesTheStatusAndTheFirstErrorLine) {
  const struct {
    const char* line;
    int status;
    const char* error;
  } cases[] = {
      {"exit 0", 0, ""},
      {"echo out; echo first >&2; echo second >&2; exit 3", 3, "first"},
      {"cat; echo read-nothing >&2", 0, "read-nothing"},  // its input is /dev/null, never the terminal
      {"no-such-command-anywhere", 127, "sh: 1: no-such-command-anywhere: not found"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(pc::run_without_terminal(c.line, 10, error), c.status) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
}

TEST(RunWithoutTerminal, AChildThatOutstaysItsTimeIsStopped) {
  std::string error;
  // -1 can't be confused with an exit status, and the line written before the stop is still handed
  // over.
  EXPECT_EQ(pc::run_without_terminal("echo waiting >&2; sleep 30", 1, error), -1);
  EXPECT_EQ(error, "waiting");
  // The end of the error output must not be taken for the end of the child, which is still
  // sleeping.
  EXPECT_EQ(pc::run_without_terminal("exec 2>&-; sleep 30", 1, error), -1);  // errors closed early
}

}  // namespace
