// A full disk for the test process: no file can grow past the given size, so a write
// that crosses it stores only the bytes below it and fails, as when the disk fills up.
#pragma once

#include <sys/resource.h>

#include <csignal>

class DiskFull {
 public:
  explicit DiskFull(long largest_file) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    rlimit limit = saved_;
    limit.rlim_cur = static_cast<rlim_t>(largest_file);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
  }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  rlimit saved_{};
  void (*saved_handler_)(int) = SIG_DFL;
};
