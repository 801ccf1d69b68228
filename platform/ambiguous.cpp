#include "ambiguous.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace pc {

namespace {

// The probe's glyph stands on line 2: a report of line 1 could be a modified F3 key
// ("\033[1;2R") typed ahead.
constexpr int kProbeLine = 2;
constexpr char kProbe[] = "\033[2H\xe2\x94\x80\033[6n";  // ─, then CSI 6n
constexpr char kCleanup[] = "\r  \r";                      // blanks over either width of ─

// A cursor position report "\033[<line>;<column>R" at the start of s: its size, 0 when
// s does not start with a whole one.
size_t cursor_report(std::string_view s, int& line, int& column) {
  if (s.size() < 2 || s[0] != '\033' || s[1] != '[') return 0;
  int* number = &line;
  line = column = 0;
  for (size_t i = 2; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (*number < 1000) *number = *number * 10 + (c - '0');
    } else if (c == ';' && number == &line) {
      number = &column;
    } else {
      return c == 'R' && number == &column ? i + 1 : 0;
    }
  }
  return 0;
}

void write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

long milliseconds_now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

std::optional<AmbiguousWidth> ambiguous_width_setting(const char* value) {
  if (value == nullptr) return std::nullopt;
  if (std::strcmp(value, "narrow") == 0) return AmbiguousWidth::Narrow;
  if (std::strcmp(value, "wide") == 0) return AmbiguousWidth::Wide;
  return std::nullopt;
}

void ProbeAnswer::feed(std::string_view bytes) {
  bytes_ += bytes;
  if (answered()) return;
  for (size_t i = bytes_.find('\033'); i != std::string::npos; i = bytes_.find('\033', i + 1)) {
    int line = 0, column = 0;
    const size_t size = cursor_report(std::string_view(bytes_).substr(i), line, column);
    if (size == 0 || line != kProbeLine) continue;
    report_at_ = i;
    report_size_ = size;
    column_ = column;
    return;
  }
}

std::string ProbeAnswer::typed() const {
  std::string keys = bytes_;
  keys.erase(report_at_, report_size_);
  return keys;
}

// End of input or an error ends the wait early: the key loop finds them out again.
AmbiguousWidth probe_ambiguous_width(int in, int out, int timeout_ms, std::string& typed) {
  write_all(out, kProbe, sizeof kProbe - 1);
  ProbeAnswer answer;
  const long deadline = milliseconds_now() + timeout_ms;
  for (long left = timeout_ms; !answer.answered() && left > 0; left = deadline - milliseconds_now()) {
    pollfd fd{in, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[256];
    const ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    answer.feed(std::string_view(buf, static_cast<size_t>(n)));
  }
  write_all(out, kCleanup, sizeof kCleanup - 1);
  typed += answer.typed();
  return answer.width();
}

}  // namespace pc
