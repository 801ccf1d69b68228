// CP932 (Shift-JIS with the NEC rows) as tables, made from iconv when the project is
// built.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// Double-byte codes: leads 0x81-0x9F and 0xE0-0xFC, trails 0x40-0xFC; 0 where the
// code holds no character.
constexpr int kCp932Leads = 60;
constexpr int kCp932Trails = 0xFC - 0x40 + 1;
extern const uint16_t kCp932ToUnicode[kCp932Leads * kCp932Trails];

// Every character from U+0080 up that CP932 holds, with its code (one byte or two),
// in ascending order of the character; where several codes give one character, the
// one iconv writes.
struct Cp932Pair {
  uint16_t unicode;
  uint16_t code;
};
extern const Cp932Pair kUnicodeToCp932[];
extern const size_t kUnicodeToCp932Size;

}  // namespace pc
