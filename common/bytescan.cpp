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
// are compared whole, and they are rare in text. Two groups of lanes share one test.
size_t find_bytes(std::string_view hay, std::string_view needle, size_t from) {
  const size_t m = needle.size();
  if (from > hay.size() || hay.size() - from < m) return std::string_view::npos;
  if (m == 0) return from;
  const size_t last_start = hay.size() - m;
  const Lanes first = splat(needle.front());
  const Lanes last = splat(needle.back());
  const char* h = hay.data();
  auto candidates_at = [&](size_t at) {
    return reinterpret_cast<Lanes>((load(h + at) == first) & (load(h + at + m - 1) == last));
  };
  auto match_in = [&](size_t at, Lanes candidates) {
    for (size_t k = 0; k < kLanes; ++k) {
      if (candidates[k] != 0 && std::memcmp(h + at + k, needle.data(), m) == 0) return at + k;
    }
    return std::string_view::npos;
  };
  size_t i = from;
  for (; i + 2 * kLanes <= last_start + 1; i += 2 * kLanes) {
    const Lanes low = candidates_at(i);
    const Lanes high = candidates_at(i + kLanes);
    if (!any(low | high)) continue;
    if (const size_t at = match_in(i, low); at != std::string_view::npos) return at;
    if (const size_t at = match_in(i + kLanes, high); at != std::string_view::npos) return at;
  }
  for (; i <= last_start; ++i) {
    if (std::memcmp(h + i, needle.data(), m) == 0) return i;
  }
  return std::string_view::npos;
}

size_t count_bytes(std::string_view text, char c) {
  // Four groups of lanes count up to 255 matches each before the counts are added up.
  constexpr size_t kStep = 4 * kLanes;
  constexpr size_t kRound = 255 * kStep;
  const Lanes wanted = splat(c);
  auto matches_at = [&](const char* at) { return reinterpret_cast<Lanes>(load(at) == wanted); };
  const char* p = text.data();
  const size_t n = text.size();
  size_t total = 0;
  size_t i = 0;
  while (n - i >= kStep) {
    Lanes counts0 = {}, counts1 = {}, counts2 = {}, counts3 = {};
    const size_t end = i + std::min(kRound, (n - i) / kStep * kStep);
    for (; i < end; i += kStep) {
      counts0 -= matches_at(p + i);
      counts1 -= matches_at(p + i + kLanes);
      counts2 -= matches_at(p + i + 2 * kLanes);
      counts3 -= matches_at(p + i + 3 * kLanes);
    }
    for (size_t k = 0; k < kLanes; ++k) total += counts0[k] + counts1[k] + counts2[k] + counts3[k];
  }
  for (; i < n; ++i) total += p[i] == c ? 1 : 0;
  return total;
}
