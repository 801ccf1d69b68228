// Fixed-capacity Shift-JIS byte strings: a text is cut at the capacity, never in the
// middle of a double-byte character, and is always NUL-terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/sjis.h"

// Copies src into the size-byte buffer dst (at most size - 1 bytes and the NUL).
inline void copy_text(char* dst, size_t size, std::string_view src) {
  if (size == 0) return;
  const size_t n = pc::sjis_fit(src, size - 1);
  if (n > 0) std::memcpy(dst, src.data(), n);  // an empty view may have no data at all
  dst[n] = '\0';
}

template <size_t N>
class FixedStr {
  static_assert(N > 0);

 public:
  static constexpr size_t kCapacity = N - 1;

  // Zero-filled, so that an array of them outside any function needs no code at start.
  constexpr FixedStr() : buf_{} {}
  FixedStr(std::string_view s) { assign(s); }  // NOLINT: converts like the C arrays it replaces
  FixedStr& operator=(std::string_view s) {
    assign(s);
    return *this;
  }

  void assign(std::string_view s) { copy_text(buf_, N, s); }
  void clear() { buf_[0] = '\0'; }
  const char* c_str() const { return buf_; }
  // The raw buffer of N bytes, for routines that edit in place.
  char* data() { return buf_; }
  size_t size() const { return std::strlen(buf_); }
  bool empty() const { return buf_[0] == '\0'; }
  operator std::string_view() const { return std::string_view(buf_); }  // NOLINT

 private:
  char buf_[N];
};
