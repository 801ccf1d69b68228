// The key-wait hook of the benchmarks: the launcher on a pseudo-terminal, a pipe at the
// same descriptor whether VAXEL_KEY_WAIT_FD names it or not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

constexpr int kHookFd = 9;
constexpr int kPatienceMs = 10000;  // a guard against a hang, not a measure
const std::string kMenu = "\xe7\xb5\x82\xe4\xba\x86";  // 終了, in UTF-8 on the terminal

class Launcher {
 public:
  explicit Launcher(bool named) {
    int hook[2];
    EXPECT_EQ(pipe(hook), 0);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      dup2(hook[1], kHookFd);
      setenv("TERM", "xterm-256color", 1);
      if (named) {
        setenv("VAXEL_KEY_WAIT_FD", std::to_string(kHookFd).c_str(), 1);
      } else {
        unsetenv("VAXEL_KEY_WAIT_FD");
      }
      execl(VAXEL_MZORV, VAXEL_MZORV, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(hook[1]);
    hook_ = hook[0];
  }
  ~Launcher() {
    close(master_);
    close(hook_);
  }

  // Reads the terminal until it shows the text, answering the width probe.
  bool shows(const std::string& text) {
    while (seen_.find(text) == std::string::npos) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, kPatienceMs) <= 0) return false;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return false;
      seen_.append(buf, static_cast<size_t>(n));
      if (seen_.find("\033[6n") != std::string::npos && !answered_) answered_ = write(master_, "\033[2;2R", 6) == 6;
    }
    return true;
  }
  void type(const std::string& key) {
    seen_.clear();
    ASSERT_EQ(write(master_, key.data(), key.size()), static_cast<ssize_t>(key.size()));
  }
  // The hook's bytes once one has come, or none within the patience.
  std::string told() {
    pollfd p{hook_, POLLIN, 0};
    if (poll(&p, 1, kPatienceMs) <= 0) return "";
    return read_hook();
  }
  // Everything the hook got, the program ended.
  std::string told_in_all() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    return read_hook();
  }

 private:
  std::string read_hook() {
    char buf[16];
    const ssize_t n = read(hook_, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int hook_ = -1;
  std::string seen_;
  bool answered_ = false;
};

TEST(KeyWaitHook, OneByteEachTimeTheProgramWaitsForAKey) {
  Launcher launcher(true);
  ASSERT_TRUE(launcher.shows(kMenu));
  ASSERT_EQ(launcher.told(), "k") << "the first menu's wait";
  launcher.type("\033[B");
  EXPECT_EQ(launcher.told(), "k") << "one byte for the key's sequence, after its screen";
  launcher.type("\033[B\033[A");
  EXPECT_EQ(launcher.told(), "k") << "two keys in one read: the second needs no wait";
  EXPECT_EQ(launcher.told_in_all(), "");
}

TEST(KeyWaitHook, NothingWhenTheVariableIsUnset) {
  Launcher launcher(false);
  ASSERT_TRUE(launcher.shows(kMenu));
  launcher.type("\033[B");
  ASSERT_TRUE(launcher.shows("\033["));
  EXPECT_EQ(launcher.told_in_all(), "");
}

}  // namespace
