// The exact Shift-JIS reading on any bytes: a text it reads goes back to bytes that read
// as the same text; where it stops, the bytes before it read whole and the byte there
// starts no character.
#include <cstdlib>
#include <string>

#include "fuzz/harness.h"
#include "platform/sjis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view sjis = fuzz::bytes(data, size);
  std::string utf8;
  size_t bad = 0;
  if (!pc::utf8_of_sjis(sjis, utf8, &bad)) {
    std::string before;
    size_t again = 1;
    if (bad >= sjis.size() || !pc::utf8_of_sjis(sjis.substr(0, bad), before)) std::abort();
    if (pc::utf8_of_sjis(sjis.substr(bad), before, &again) || again != 0) std::abort();
    return 0;
  }
  if (pc::sjis_to_utf8(sjis) != utf8) std::abort();
  std::string back;
  std::string reread;
  if (!pc::sjis_of_utf8(utf8, back) || !pc::utf8_of_sjis(back, reread) || reread != utf8) std::abort();
  return 0;
}
