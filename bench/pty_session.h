// Whole programs timed as a user meets them: started on a new 80 x 25 pseudo-terminal in
// the current folder, keys typed one at a time, and the time until the program, its
// screen written, waits for the next key. The programs tell that wait on the descriptor
// VAXEL_KEY_WAIT_FD names (platform/terminal.cpp); a program without the hook is timed
// until the terminal shows a text. The width probe is answered as a terminal that draws
// ambiguous glyphs narrow.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"

namespace pty {

// <chrono> cannot be compiled with the Shift-JIS literal set: its unit names hold a µ.
inline double now_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A program built beside the benchmark.
inline std::string bin(const char* name) { return pc::program_dir() + name; }

// Keys as an xterm sends them.
inline constexpr std::string_view kDown = "\033[B";
inline constexpr std::string_view kUp = "\033[A";
inline constexpr std::string_view kEsc = "\033";
inline constexpr std::string_view kF1 = "\033OP";

// Keys typed one after another, each when the program waits for it.
class Keys {
 public:
  // Each byte of text a key of its own.
  Keys& text(std::string_view text) {
    for (char c : text) list_.emplace_back(1, c);
    return *this;
  }
  Keys& key(std::string_view bytes, int times = 1) {
    for (int i = 0; i < times; ++i) list_.emplace_back(bytes);
    return *this;
  }
  Keys& then(const Keys& more) {
    list_.insert(list_.end(), more.list_.begin(), more.list_.end());
    return *this;
  }
  const std::vector<std::string>& list() const { return list_; }

 private:
  std::vector<std::string> list_;
};

class Session {
 public:
  // Starts argv[0], a path, with the rest as its arguments.
  explicit Session(const std::vector<std::string>& argv) {
    int hook[2];
    if (pipe2(hook, O_CLOEXEC) != 0) fail("no pipe");
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    start_ = now_seconds();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) fail("no pseudo-terminal");
    if (pid_ == 0) exec(argv, hook[1]);
    close(hook[1]);
    hook_ = hook[0];
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    name_ = argv[0];
  }
  ~Session() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
    close(hook_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Seconds from the start to the first wait for a key.
  const std::string& screen() const { return screen_; }
  double started() { return wait_for_key_wait() - start_; }
  // Seconds from the start until the terminal has shown text.
  double shown(std::string_view text) {
    const double deadline = now_seconds() + kPatience;
    while (screen_.find(text) == std::string::npos) {
      if (now_seconds() > deadline) fail("the terminal never showed what was waited for");
      if (read_output(100) == Output::End) fail("the program ended");
    }
    return now_seconds() - start_;
  }
  // Types one key; the seconds until the program waits for the next one.
  double key(std::string_view bytes) {
    drain(0);
    screen_.clear();
    written_ = 0;
    const double typed = now_seconds();
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("cannot type");
    return wait_for_key_wait() - typed;
  }
  // Types one key; the seconds until fd has something to read (a watch on a folder, say).
  // The program's wait for the next key is waited for too.
  double key_until(std::string_view bytes, int fd) {
    drain(0);
    screen_.clear();
    written_ = 0;
    const double typed = now_seconds();
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("cannot type");
    double seen = 0;
    wait_for_key_wait(fd, &seen);
    if (seen == 0) fail("the program waited for a key before what was waited for");
    return seen - typed;
  }
  void type(const Keys& keys) {
    for (const std::string& k : keys.list()) key(k);
  }
  // The bytes the terminal got for the last key.
  size_t written() const { return written_; }
  // The program's peak resident set so far, in MB.
  double peak_mb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
  }

 private:
  static constexpr double kPatience = 30;  // seconds a key or a start may take

  [[noreturn]] static void exec(const std::vector<std::string>& argv, int hook) {
    fcntl(hook, F_SETFD, 0);
    setenv("TERM", "xterm-256color", 1);
    setenv("VAXEL_KEY_WAIT_FD", std::to_string(hook).c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }

  [[noreturn]] void fail(const char* what) const {
    std::fprintf(stderr, "%s: %s; the terminal's last bytes:\n%s\n", name_.c_str(), what,
                 screen_.substr(screen_.size() > 600 ? screen_.size() - 600 : 0).c_str());
    std::exit(1);
  }

  // The time the program said it waits for a key; what it wrote is read meanwhile, and
  // the rest of its output after. The first time also has something to read, if given,
  // goes to also_at.
  double wait_for_key_wait(int also = -1, double* also_at = nullptr) {
    const double deadline = now_seconds() + kPatience;
    for (;;) {
      pollfd fds[3] = {{master_, POLLIN, 0}, {hook_, POLLIN, 0}, {also, POLLIN, 0}};
      if (poll(fds, also >= 0 && *also_at == 0 ? 3 : 2, 100) < 0) continue;
      if (fds[2].revents != 0 && *also_at == 0) *also_at = now_seconds();
      if (fds[0].revents != 0 && read_output(0) == Output::End) fail("the program ended");
      if (fds[1].revents != 0) {
        const double at = now_seconds();
        char told;
        if (read(hook_, &told, 1) != 1) fail("the program ended");
        drain(1);
        return at;
      }
      if (now_seconds() > deadline) fail("the program never waited for a key");
    }
  }

  // Whatever comes within ms of the last byte, and the hook's bytes of the same wait.
  void drain(int ms) {
    while (read_output(ms) == Output::Some) {
    }
    char told[16];
    while (poll_one(hook_, 0) && read(hook_, told, sizeof told) > 0) {
    }
  }

  static bool poll_one(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0 && (p.revents & POLLIN) != 0;
  }

  enum class Output { None, Some, End };
  // What came within ms; End when the program has gone.
  Output read_output(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return Output::None;
    char buf[65536];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return Output::End;
    const size_t from = screen_.size() >= 3 ? screen_.size() - 3 : 0;
    screen_.append(buf, static_cast<size_t>(n));
    written_ += static_cast<size_t>(n);
    if (screen_.find("\033[6n", from) != std::string::npos) answer_probe();
    return Output::Some;
  }

  void answer_probe() {
    const std::string_view narrow = "\033[2;2R";
    if (write(master_, narrow.data(), narrow.size()) != static_cast<ssize_t>(narrow.size())) fail("cannot answer");
  }

  std::string name_;
  pid_t pid_ = -1;
  int master_ = -1;
  int hook_ = -1;
  double start_ = 0;
  std::string screen_;  // what the terminal got since the start or the last key
  size_t written_ = 0;
};

// Seconds for cat to read the files, from its start to its end.
inline double cat_seconds(const std::vector<std::string>& files) {
  std::vector<char*> args{const_cast<char*>("cat")};
  for (const std::string& f : files) args.push_back(const_cast<char*>(f.c_str()));
  args.push_back(nullptr);
  const double start = now_seconds();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execvp("cat", args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double end = now_seconds();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "cat could not read the files\n");
    std::exit(1);
  }
  return end - start;
}

}  // namespace pty
