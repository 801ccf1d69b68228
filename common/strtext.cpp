// Byte-level text edits for the field editors.
#include <cstring>
#include <string>

#include "common/fixedstr.h"
#include "common/toolkit.h"

namespace {

int text_length(const char* s) { return static_cast<int>(std::strlen(s)); }

}  // namespace

void strinsc(char* s, size_t size, int c, int i) {
  if (s == nullptr) return;
  const int n = text_length(s);
  // Room is needed for the new byte and the terminator: with size 8, a text of 6 bytes still
  // grows, one of 7 is left as it is.
  if (i < 0 || i > n || static_cast<size_t>(n) + 2 > size) return;
  std::memmove(s + i + 1, s + i, static_cast<size_t>(n - i) + 1);
  s[i] = static_cast<char>(c);
}

void strninsc(char* s, int c, int i, int n) {
  if (s == nullptr || n < 1) return;
  if (text_length(s) > n) s[n] = '\0';
  const int length = text_length(s);
  if (i < 0 || i > length) return;
  // A full text loses its last byte: inserting X at 1 into "abcd" with n = 4 keeps 3 bytes and
  // gives "aXbc".
  const int kept = length < n ? length : n - 1;  // the bytes that stay behind the new one
  std::memmove(s + i + 1, s + i, static_cast<size_t>(kept - i > 0 ? kept - i : 0));
  s[i] = static_cast<char>(c);
  s[kept + 1] = '\0';
}

void strinsstr(char* dst, size_t size, const char* src) {
  if (dst == nullptr || src == nullptr || size == 0) return;
  // Joined in a separate string first, since dst is both source and target.
  const std::string joined = std::string(src) + dst;
  copy_text(dst, size, joined);
}

void strdelc(char* s, int i) {
  if (s == nullptr) return;
  const int n = text_length(s);
  if (i < 0 || i >= n) return;
  // The n - i bytes moved include the terminator.
  std::memmove(s + i, s + i + 1, static_cast<size_t>(n - i));
}
