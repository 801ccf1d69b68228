/*
 * Checks a user's name byte by byte, keeping double-byte characters whole, and reports a refused
 * one on the console.
 */
#include "namae.h"

#include <cstdint>
#include <string>

#include "platform/machine.h"
#include "platform/sjis.h"

namespace {

bool is_sjis_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

bool namae_ok(std::string_view name) {
  if (name == "." || name == "..") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<uint8_t>(name[i]);
    // A lead byte without a valid second byte is tested alone, and the byte after it gets its own
    // turn, so a "/" there is still found.
    if (pc::is_sjis_lead(b) && i + 1 < name.size() && is_sjis_trail(static_cast<uint8_t>(name[i + 1]))) {
      ++i;  // a "\" here is the second byte of a character (表 is 95 5C)
      continue;
    }
    if (b < 0x20 || b == 0x7F || b == '/' || b == '\\' || b == ':') return false;
  }
  return true;
}

void report_bad_namae(std::string_view name) {
  pc::con_printf("%sは名前に使えません", std::string(name).c_str());
  pc::sleep_seconds(2);
}
