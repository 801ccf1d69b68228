/*
 * Starts programs and waits for them: through /bin/sh, straight from an argument list, or away
 * from the terminal with a time limit. A command word can first be matched against the executables
 * of one directory, which then win over PATH. Each runner forks, gives the child default SIGINT
 * and SIGQUIT handling, execs, and has the child leave with 127 when the exec fails; the parent
 * turns the wait status into one int. InterruptsIgnored has to live around run_shell and run_argv,
 * from before the fork until the wait is over, because they do not ignore the signals in the
 * parent themselves.
 */
#include "shell.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <csignal>
#include <cstdlib>
#include <memory>

#include "sjis.h"

namespace pc {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_command_word_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '-';
}

// A directory can pass the X_OK test too, hence the check for a regular file; stat follows links,
// so a link to a program counts.
bool is_executable_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// The executable in dir named like word in any letter case: the exact name first,
// otherwise the smallest, so the choice does not depend on the directory order.
std::string own_program(const std::string& dir, std::string_view word) {
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
  if (!d) return {};
  std::string found;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name = e->d_name;
    // dir must end in '/', as the name is appended to it directly.
    if (!equal_ignoring_ascii_case(name, word) || !is_executable_file(dir + std::string(name))) continue;
    if (name == word) return std::string(name);
    // With "Edit" and "EDIT" in dir and the word "edit", "EDIT" wins, since 'D' sorts before 'd'.
    // found keeps a copy because the entry's name may not outlive the next readdir.
    if (found.empty() || name < found) found = name;
  }
  return found;
}

int wait_for(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // The shell's own convention: a child killed by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string own_program_path(const std::string& dir, std::string_view word) {
  const std::string name = own_program(dir, word);
  return name.empty() ? std::string() : dir + name;
}

std::string program_dir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
  // counts as a failure.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return {};
  const std::string exe(buf, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

// With "edit" in /opt/x/, the line "  EDIT a.txt" becomes "  '/opt/x/edit' a.txt": the blanks and
// arguments around the word stay as typed.
std::string resolve_own_command(std::string_view utf8_line, const std::string& dir) {
  const std::string line(utf8_line);
  size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !is_blank(line[end])) ++end;
  if (start == end) return line;
  const std::string_view word = std::string_view(line).substr(start, end - start);
  for (const char c : word) {
    // A quote, slash, '$' or other such character in the word leaves its meaning to the shell.
    if (!is_command_word_char(c)) return line;
  }
  const std::string name = own_program(dir, word);
  if (name.empty()) return line;
  return line.substr(0, start) + shell_quote(dir + name) + line.substr(end);
}

InterruptsIgnored::InterruptsIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &saved_int_);
  ::sigaction(SIGQUIT, &ignore, &saved_quit_);
}

InterruptsIgnored::~InterruptsIgnored() {
  ::sigaction(SIGINT, &saved_int_, nullptr);
  ::sigaction(SIGQUIT, &saved_quit_, nullptr);
}

int run_shell(const std::string& utf8_line) {
  const pid_t child = ::fork();
  if (child == 0) {
    // An ignored signal stays ignored across exec, so without these two resets Ctrl-C could not
    // stop a child started under InterruptsIgnored.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    ::setenv("VAXEL_NESTED", "1", 1);
    ::execl("/bin/sh", "sh", "-c", utf8_line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child < 0 ? -1 : wait_for(child);
}

int run_argv(const std::vector<std::string>& utf8_args, const std::string& dir) {
  if (utf8_args.empty() || utf8_args[0].empty()) return 127;
  const std::string own = own_program_path(dir, utf8_args[0]);
  const std::string program = own.empty() ? utf8_args[0] : own;
  std::vector<char*> argv;
  // The pointers lead into utf8_args, which outlives the exec. The first argument stays as typed
  // even when a file from dir is run.
  for (const std::string& a : utf8_args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    ::setenv("VAXEL_NESTED", "1", 1);
    ::execvp(program.c_str(), argv.data());
    ::_exit(127);
  }
  return child < 0 ? -1 : wait_for(child);
}

namespace {

// Setting the system's clock does not move this one, so deadlines hold.
double monotonic_seconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The child's standard files: /dev/null in and out, the pipe for its errors.
[[noreturn]] void exec_without_terminal(const std::string& utf8_line, int error_fd) {
  ::setpgid(0, 0);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGQUIT, SIG_DFL);
  const int null_fd = ::open("/dev/null", O_RDWR);
  if (null_fd >= 0) {
    ::dup2(null_fd, 0);
    ::dup2(null_fd, 1);
  }
  ::dup2(error_fd, 2);
  ::execl("/bin/sh", "sh", "-c", utf8_line.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

// Reads the child's errors until it closes them or the time is up; false on time-out.
bool read_errors(int fd, double deadline, std::string& errors) {
  constexpr size_t kKept = 4096;
  for (;;) {
    const double left = deadline - monotonic_seconds();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    // The added millisecond rounds up: with 0.4 ms left, poll would otherwise get 0 and the loop
    // would spin.
    const int ready = ::poll(&p, 1, static_cast<int>(left * 1000) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    // Reading goes on after enough is kept, so that a talkative child never blocks on a full pipe.
    // The last piece is added whole: 4095 bytes can grow to 4607.
    if (errors.size() < kKept) errors.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

int run_without_terminal(const std::string& utf8_line, int timeout_seconds, std::string& error_line) {
  error_line.clear();
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    exec_without_terminal(utf8_line, fds[1]);
  }
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    return -1;
  }
  const double deadline = monotonic_seconds() + timeout_seconds;
  std::string errors;
  // The end of the pipe can show only because the parent has closed its own copy of the write end.
  const bool closed = read_errors(fds[0], deadline, errors);
  ::close(fds[0]);
  // Without a line end the whole text is taken; after a time-out, whatever had arrived by then.
  error_line = errors.substr(0, errors.find('\n'));
  int status = 0;
  // Closing its errors does not mean the child has ended, so its exit is polled every 10 ms within
  // the same deadline. After a time-out in read_errors the loop is skipped.
  while (closed && monotonic_seconds() < deadline) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 && errno != EINTR) return -1;
    ::usleep(10000);
  }
  ::kill(-child, SIGKILL);
  ::kill(child, SIGKILL);
  // The kill by plain pid covers a child that has not yet made its own group; this wait then reaps
  // it, so no zombie stays behind.
  wait_for(child);
  return -1;
}

std::string shell_quote(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'. An
      // empty text still gives a word, ''.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace pc
