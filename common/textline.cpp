#include "textline.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/sjis.h"

bool read_text_line(pc::File& f, std::string& line, size_t limit) {
  line.clear();
  char buf[256];
  bool any = false;
  while (f.gets(buf, sizeof buf) != nullptr) {
    any = true;
    const size_t n = std::strlen(buf);
    const bool ended = n > 0 && buf[n - 1] == '\n';
    line.append(buf, ended ? n - 1 : n);
    if (ended) break;
  }
  const size_t cr = line.find('\r');
  if (cr != std::string::npos) line.resize(cr);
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
