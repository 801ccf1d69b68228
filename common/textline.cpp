#include "textline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/sjis.h"

// Only limit + 1 bytes of a line are kept: one byte past the limit tells whether the
// last byte within it begins a double-byte character.
bool read_text_line(pc::File& f, std::string& line, size_t limit) {
  line.clear();
  const size_t keep = limit + 1;
  char buf[256];
  bool any = false;
  for (size_t n; (n = f.get_piece(buf, sizeof buf)) > 0;) {
    any = true;
    const bool ended = buf[n - 1] == '\n';
    const size_t text = ended ? n - 1 : n;
    if (line.size() < keep) line.append(buf, std::min(text, keep - line.size()));
    if (ended) break;
  }
  const size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  if (line.size() > limit) line.resize(pc::sjis_fit(line, limit));
  return any;
}

int text_int(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float file_float(double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return 0.0f;
  return static_cast<float>(value);
}
