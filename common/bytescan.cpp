#include "bytescan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Sixteen bytes compared at once; the compiler maps this onto the machine's vector unit.
constexpr size_t kLanes = 16;
using Lanes = uint8_t __attribute__((vector_size(kLanes)));

Lanes load(const char* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

Lanes splat(char c) {
  Lanes v;
  for (size_t i = 0; i < kLanes; ++i) v[i] = static_cast<uint8_t>(c);
  return v;
}

bool any(Lanes v) {
  uint64_t half[2];
  std::memcpy(half, &v, sizeof half);
  return (half[0] | half[1]) != 0;
}

}  // namespace

// A candidate is a position whose first and last needle bytes both match; only those
// are compared whole, and they are rare in text.
size_t find_bytes(std::string_view hay, std::string_view needle, size_t from) {
  const size_t m = needle.size();
  if (from > hay.size() || hay.size() - from < m) return std::string_view::npos;
  if (m == 0) return from;
  const size_t last_start = hay.size() - m;
  const Lanes first = splat(needle.front());
  const Lanes last = splat(needle.back());
  const char* h = hay.data();
  size_t i = from;
  for (; i + kLanes <= last_start + 1; i += kLanes) {
    const Lanes candidates = (load(h + i) == first) & (load(h + i + m - 1) == last);
    if (!any(candidates)) continue;
    for (size_t k = 0; k < kLanes; ++k) {
      if (candidates[k] != 0 && std::memcmp(h + i + k, needle.data(), m) == 0) return i + k;
    }
  }
  for (; i <= last_start; ++i) {
    if (std::memcmp(h + i, needle.data(), m) == 0) return i;
  }
  return std::string_view::npos;
}

size_t count_bytes(std::string_view text, char c) {
  // A lane counts up to 255 matches before the counts are added up.
  constexpr size_t kRound = 255 * kLanes;
  const Lanes wanted = splat(c);
  const char* p = text.data();
  const size_t n = text.size();
  size_t total = 0;
  size_t i = 0;
  while (n - i >= kLanes) {
    Lanes counts = {};
    const size_t end = i + std::min(kRound, (n - i) / kLanes * kLanes);
    for (; i < end; i += kLanes) counts -= reinterpret_cast<Lanes>(load(p + i) == wanted);
    for (size_t k = 0; k < kLanes; ++k) total += counts[k];
  }
  for (; i < n; ++i) total += p[i] == c ? 1 : 0;
  return total;
}
