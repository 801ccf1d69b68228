// The journal of a save that was cut off: whatever it holds, finishing it touches only
// files below the data directory, a rewrite's only through its own temporary, a move only
// within one folder.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "platform/commit.h"

namespace {

// No root, and no part of the name that leads up or stays.
bool below(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  for (size_t start = 0; start <= name.size();) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<pc::JournalStep> steps;
  if (!pc::read_journal(fuzz::bytes(data, size), steps)) return 0;
  for (const pc::JournalStep& s : steps) {
    if (!below(s.to)) std::abort();
    if (s.kind == pc::JournalStep::CutBack) {
      if (s.length < -1) std::abort();
      continue;
    }
    if (!below(s.from)) std::abort();
    const size_t folder = s.to.rfind('/') + 1;
    if (s.from.compare(0, folder, s.to, 0, folder) != 0 || s.from.find('/', folder) != std::string::npos) std::abort();
  }
  return 0;
}
