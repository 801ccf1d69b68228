#include "shell.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
    if (!equal_ignoring_ascii_case(name, word) || !is_executable_file(dir + std::string(name))) continue;
    if (name == word) return std::string(name);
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
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string program_dir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return {};
  const std::string exe(buf, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

std::string resolve_own_command(std::string_view utf8_line, const std::string& dir) {
  const std::string line(utf8_line);
  size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !is_blank(line[end])) ++end;
  if (start == end) return line;
  const std::string_view word = std::string_view(line).substr(start, end - start);
  for (const char c : word) {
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
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    ::setenv("VAXEL_NESTED", "1", 1);
    ::execl("/bin/sh", "sh", "-c", utf8_line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child < 0 ? -1 : wait_for(child);
}

std::string shell_quote(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace pc
