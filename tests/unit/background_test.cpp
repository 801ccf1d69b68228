/*
 * Runs real shell scripts in the background and checks what is told about them: how many still
 * run, and for each ending the program, its status and the first line it wrote to standard error.
 * Each test works in a temporary directory of its own, where scripts and test signal each other
 * through files. Endings are collected after a wait, since a program still running is not among
 * them.
 */
#include "platform/background.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class Background : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/background-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  // Waits for programs still running before their directory goes, and takes the remaining endings
  // so that they do not turn up in the next test. The old directory is restored before the
  // temporary one is removed.
  void TearDown() override {
    EXPECT_TRUE(pc::wait_for_background(60));
    pc::ended_background();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static bool sh(const std::string& script) { return pc::start_background({"sh", "-c", script}); }
  // The status of a process of ours, run in a child of the test, that started programs.
  template <class F>
  static int in_a_process(F body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      body();
      // Reached only when body returns instead of ending the process; 99 then matches neither
      // ending the tests expect. _Exit also keeps the child from running exit handlers or the
      // remaining tests.
      std::_Exit(99);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  static bool wait_for_file(const std::string& name) {
    // 6000 tries of 10 ms give up after about a minute.
    for (int i = 0; i < 6000 && !fs::exists(name); ++i) ::usleep(10 * 1000);
    return fs::exists(name);
  }
  fs::path dir_, old_;
};

// Started and not waited for: it still runs, held until the test lets it go.
TEST_F(Background, AProgramRunsOnWhileTheCallerGoesOn) {
  ASSERT_TRUE(sh("while [ ! -e go ]; do sleep 0.01; done; echo done >&2"));
  // These two checks do not race with the script, which cannot leave its loop before go exists.
  EXPECT_EQ(pc::background_running(), 1u);
  EXPECT_TRUE(pc::ended_background().empty());
  std::ofstream("go");
  ASSERT_TRUE(pc::wait_for_background(60));
  const std::vector<pc::Ended> ended = pc::ended_background();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].program, "sh");
  EXPECT_EQ(ended[0].status, 0);
  EXPECT_EQ(ended[0].said, "done");
  EXPECT_TRUE(pc::ended_background().empty()) << "each ending is told once";
}

TEST_F(Background, HowEachEndedAndTheFirstLineItSaid) {
  // status is the exit code, 128 plus the signal number for a killed program (143 for SIGTERM), or
  // -1 for one that could not be started, which is still listed as an ending. Standard output is
  // not part of what was said, and the line end, CR included, is cut off. The fifth field of
  // /proc/PID/stat is the process group, equal to the pid when the program leads its own.
  const struct {
    std::vector<std::string> args;
    bool started;
    int status;
    const char* said;
  } cases[] = {
      {{"sh", "-c", "printf 'first\\r\\nsecond\\n' >&2; exit 3"}, true, 3, "first"},
      {{"sh", "-c", "echo out; read line; echo \"[$line]\" >&2"}, true, 0, "[]"},  // no terminal: input is empty
      {{"sh", "-c", "kill -TERM $$"}, true, 128 + SIGTERM, ""},
      {{"sh", "-c", "set -- $(cat /proc/$$/stat); [ \"$5\" = $$ ] && echo own group >&2"}, true, 0, "own group"},
      {{"no-such-program-anywhere"}, false, -1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::start_background(c.args), c.started) << c.args.back();
    ASSERT_TRUE(pc::wait_for_background(60));
    const std::vector<pc::Ended> ended = pc::ended_background();
    ASSERT_EQ(ended.size(), 1u) << c.args.back();
    EXPECT_EQ(ended[0].status, c.status) << c.args.back();
    EXPECT_EQ(ended[0].said, c.said) << c.args.back();
  }
}

// A program that ends lets the ones it started finish; one that a hang-up ends does not
// wait for them.
TEST_F(Background, AnEndingProgramWaitsForItsOwnButAHangUpDoesNot) {
  const int exited = in_a_process([] {
    sh("while [ ! -e go ]; do sleep 0.01; done; echo late > ended.txt");
    std::ofstream("go");
    std::exit(0);
  });
  EXPECT_TRUE(WIFEXITED(exited) && WEXITSTATUS(exited) == 0);
  // Looked at without waiting: the file has to be there by the time the process is gone.
  EXPECT_TRUE(fs::exists("ended.txt")) << "ended before the program it started";

  const int hung_up = in_a_process([] {
    // The rename makes pid.txt appear with its content complete, and exec lets sleep keep the pid
    // that was written.
    sh("echo $$ > pid.tmp; mv pid.tmp pid.txt; exec sleep 60");
    if (!wait_for_file("pid.txt")) return;
    ::raise(SIGHUP);
  });
  EXPECT_TRUE(WIFSIGNALED(hung_up) && WTERMSIG(hung_up) == SIGHUP);
  ASSERT_TRUE(wait_for_file("pid.txt"));
  pid_t left = 0;
  std::ifstream("pid.txt") >> left;
  // A failed read leaves 0, and kill with pid 0 would hit the test's own process group.
  ASSERT_GT(left, 0);
  EXPECT_EQ(::kill(left, SIGKILL), 0) << "the program it started was still running";
}

}  // namespace
