// The opens the kernel sees in one directory, through inotify: of the directory itself (a
// listing) and of each file in it, by name; with IN_ACCESS among the events, each read
// counts too. The events are queued as the calls are made, so reading them after the
// calls needs no waiting.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>

class OpenCounter {
 public:
  explicit OpenCounter(const std::string& dir, uint32_t events = IN_OPEN)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(fd_, dir.c_str(), events);
  }
  ~OpenCounter() { ::close(fd_); }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  // The opens since the last call, by name; "" counts the listings of the directory.
  std::map<std::string, int> take() {
    std::map<std::string, int> opens;
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->mask & (IN_OPEN | IN_ACCESS)) ++opens[e->len > 0 ? std::string(e->name) : std::string()];
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return opens;
  }

 private:
  int fd_;
};
