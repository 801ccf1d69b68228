// What the monthly menu reads of a plan: its .CMR whole or cut short, and the dish and
// ingredient names taken from the .KDT's header texts and the food names: a name never
// grows, and one taken from whole characters ends on a whole character.
#include <cstdlib>

#include "fuzz/harness.h"
#include "kondatehyo/hyo.h"
#include "platform/sjis.h"

namespace {

bool whole(std::string_view s) { return pc::sjis_fit(s, s.size()) == s.size(); }

void check_name(std::string_view from, const std::string& name) {
  if (name.size() > from.size() || (whole(from) && !whole(name))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    const std::string_view input = fuzz::bytes(data, size);
    pc::File f = fuzz::memory_file(input, "r");
    float sums[kEiyosoMax];
    kondatehyo::read_whole_cmr(f, sums);
    const std::string_view line = input.substr(0, input.find_first_of("\r\n"));
    check_name(line, kondatehyo::dish_name(line));
    check_name(line, kondatehyo::short_name(line));
  });
  return 0;
}
