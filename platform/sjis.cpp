/*
 * Converts text between Shift-JIS (CP932) and UTF-8, one Unicode character at a time, and finds
 * the character that a screen code shows. The whole-text converters come in two kinds:
 * sjis_to_utf8 and utf8_to_sjis put a substitute for what does not convert and go on, while
 * utf8_of_sjis and sjis_of_utf8 stop there and report the offset. Both kinds rest on the same two
 * table lookups, where 0 means that there is no counterpart. Nothing is kept between calls.
 */
#include "sjis.h"

#include <algorithm>
#include <array>

#include "cp932_table.h"

namespace pc {

namespace {

// The character of a double-byte code, or 0 when it holds none.
char32_t cp932_char(uint8_t lead, uint8_t trail) {
  // The two lead ranges are joined without a gap: 0x81-0x9F are rows 0-30 and 0xE0-0xFC rows
  // 31-59. Code 0xE040 is thus the first entry of row 31.
  const int row = lead >= 0x81 && lead <= 0x9F ? lead - 0x81 : lead >= 0xE0 && lead <= 0xFC ? lead - 0xE0 + 31 : -1;
  if (row < 0 || trail < 0x40 || trail > 0xFC) return 0;
  return kCp932ToUnicode[row * kCp932Trails + (trail - 0x40)];
}

// The code of a character from U+0080 up, or 0 when CP932 has none.
uint16_t cp932_code(char32_t c) {
  // The binary search needs the table in ascending order of unicode; an entry out of place may not
  // be found.
  const Cp932Pair* end = kUnicodeToCp932 + kUnicodeToCp932Size;
  const Cp932Pair* it =
      std::lower_bound(kUnicodeToCp932, end, c, [](const Cp932Pair& p, char32_t u) { return p.unicode < u; });
  return it != end && it->unicode == c ? it->code : 0;
}

// Unicode forms that other systems type for characters CP932 knows under another code.
char32_t cp932_variant(char32_t c) {
  // Applied only on the way to Shift-JIS, so U+2212 is looked up as U+FF0D. A character not listed
  // passes through unchanged.
  switch (c) {
    case 0x301C: return 0xFF5E;  // wave dash
    case 0x2016: return 0x2225;  // double vertical line
    case 0x2212: return 0xFF0D;  // minus sign
    case 0x00A2: return 0xFFE0;
    case 0x00A3: return 0xFFE1;
    case 0x00AC: return 0xFFE2;
    case 0x2014: return 0x2015;  // em dash
    default: return c;
  }
}

// The PC's single-width graphic codes 0x80-0x9F and 0xE0-0xFF.
constexpr std::array<char32_t, 32> kGraphicLow = {
    0x2581, 0x2582, 0x2583, 0x2584, 0x2585, 0x2586, 0x2587, 0x2588,  // 80-87 lower blocks
    0x258F, 0x258E, 0x258D, 0x258C, 0x258B, 0x258A, 0x2589, 0x253C,  // 88-8F left blocks, cross
    0x2534, 0x252C, 0x2524, 0x251C, 0x2594, 0x2500, 0x2502, 0x2595,  // 90-97
    0x250C, 0x2510, 0x2514, 0x2518, 0x256D, 0x256E, 0x2570, 0x256F,  // 98-9F corners
};
// All 32 codes have an entry, so single_glyph needs no upper bound here; those from 0xF1 on show a
// blank.
constexpr std::array<char32_t, 32> kGraphicHigh = {
    0x2550, 0x255E, 0x256A, 0x2561, 0x25E2, 0x25E3, 0x25E5, 0x25E4,  // E0-E7
    0x2660, 0x2665, 0x2666, 0x2663, 0x2022, 0x25CB, 0x2571, 0x2572,  // E8-EF
    0x2573, ' ', ' ', ' ', ' ', ' ', ' ', ' ',                       // F0-F7
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',                           // F8-FF
};

}  // namespace

size_t sjis_fit(std::string_view s, size_t max) {
  if (s.size() <= max) return s.size();
  size_t i = 0;
  while (i < s.size()) {
    // The scan has to start at the front, because a trail byte can look like a lead byte or ASCII.
    // For "A" and two double-byte characters, max 3 gives 3 but max 2 gives 1. A lead byte at the
    // very end counts as one byte.
    const size_t width = is_sjis_lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
    if (i + width > max) break;
    i += width;
  }
  return i;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+3042 becomes E3 81 82: the top 4 bits, then twice 6 bits.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // Unlike tolower, this does not depend on the locale.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

char32_t single_glyph(uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return code;
  // 0xB1, for example, gives U+FF71.
  if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + (code - 0xA1);
  if (code >= 0x80 && code <= 0x9F) return kGraphicLow[code - 0x80];
  if (code >= 0xE0) return kGraphicHigh[code - 0xE0];
  // What is left here are the control codes, 0x7F and 0xA0; all but the four arrows show a blank.
  switch (code) {
    case 0x1C: return 0x2192;
    case 0x1D: return 0x2190;
    case 0x1E: return 0x2191;
    case 0x1F: return 0x2193;
    default: return ' ';
  }
}

char32_t double_glyph(uint16_t code) {
  const char32_t c = cp932_char(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF));
  return c != 0 ? c : 0x3013;  // 〓, the PC's mark of a missing character
}

bool glyph_surely_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x2FFFD);
}

// A glyph that passes here but not in glyph_surely_wide, such as the line U+2500, is one whose
// width depends on the terminal.
bool glyph_may_be_wide(char32_t c) { return c >= 0x80 && !(c >= 0xFF61 && c <= 0xFF9F); }

std::string sjis_to_utf8(std::string_view sjis) {
  std::string out;
  // A double-byte character usually grows from two bytes to three. Half-width katakana grow from
  // one to three, so the string may still have to grow.
  out.reserve(sjis.size() * 3 / 2);
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<uint8_t>(sjis[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      continue;
    }
    if (b >= 0xA1 && b <= 0xDF) {
      append_utf8(out, 0xFF61 + (b - 0xA1));
      continue;
    }
    if (is_sjis_lead(b) && i + 1 < sjis.size()) {
      const char32_t c = double_glyph(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(sjis[i + 1])));
      // double_glyph also returns U+3013 for a missing character, so that result is believed only
      // for 0x81AC, the code of U+3013 itself.
      if (c != 0x3013 || (b == 0x81 && static_cast<uint8_t>(sjis[i + 1]) == 0xAC)) {
        append_utf8(out, c);
        ++i;
        continue;
      }
    }
    // Only the one byte is replaced. After a lead byte without a valid partner, the next byte is
    // read afresh, so an ASCII character there survives.
    append_utf8(out, 0xFFFD);
  }
  return out;
}

size_t decode_utf8(std::string_view s, size_t i, char32_t& c) {
  const auto b = static_cast<uint8_t>(s[i]);
  // The leading bits give the length; 0 marks a continuation byte or one that starts no sequence.
  // The caller must ensure i < s.size().
  const size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  // Set first, so that each early return below reports a bad byte, and its length of 1 lets the
  // caller resume at the next one.
  c = 0xFFFD;
  if (len == 0 || i + len > s.size()) return 1;
  char32_t v = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < len; ++k) {
    const auto t = static_cast<uint8_t>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 1;
    v = (v << 6) | (t & 0x3F);
  }
  // An overlong form could smuggle a line end or a quote past a byte-wise check.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 A7, for example, decodes to 0x27, a quote, but two bytes must give at least 0x80.
  // Surrogates are refused as well.
  if (v < kSmallest[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 1;
  c = v;
  return len;
}

namespace {

// Decodes one Shift-JIS character at s[i]; returns its length, 0 when the bytes there are none.
size_t decode_sjis(std::string_view s, size_t i, char32_t& c) {
  const auto b = static_cast<uint8_t>(s[i]);
  if (b < 0x80) {
    c = b;
    return 1;
  }
  if (b >= 0xA1 && b <= 0xDF) {
    c = 0xFF61 + (b - 0xA1);
    return 1;
  }
  // Bytes that lead no pair, such as 0x80 or 0xA0, also get this far; cp932_char finds no row for
  // them and the result is 0.
  if (i + 1 >= s.size()) return 0;
  c = cp932_char(b, static_cast<uint8_t>(s[i + 1]));
  return c != 0 ? 2 : 0;
}

// False when CP932 has no code for the character.
bool append_sjis(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return true;
  }
  const uint16_t code = cp932_code(cp932_variant(c));
  // out is still untouched here, so utf8_to_sjis can add its '?' in place of the character.
  if (code == 0) return false;
  // Half-width katakana have codes up to 0xFF and take one byte; for the others the lead byte goes
  // first.
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
  return true;
}

}  // namespace

std::string utf8_to_sjis(std::string_view utf8) {
  std::string out;
  // Enough for any input, as no character takes more bytes in Shift-JIS than in UTF-8 and a '?'
  // replaces at least one byte.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c;
    i += decode_utf8(utf8, i, c);
    // A U+FFFD that really stands in the text is treated like a broken byte. A well-formed
    // character without a code gives one '?', a malformed sequence one for each byte skipped.
    if (c == 0xFFFD || !append_sjis(out, c)) out += '?';
  }
  return out;
}

bool sjis_of_utf8(std::string_view utf8, std::string& sjis, size_t* bad_offset) {
  sjis.clear();
  for (size_t i = 0; i < utf8.size();) {
    char32_t c;
    const size_t len = decode_utf8(utf8, i, c);
    // On failure sjis keeps what was converted before this character; bad_offset counts bytes of
    // the UTF-8 input and is not written on success.
    if (c == 0xFFFD || !append_sjis(sjis, c)) {
      if (bad_offset != nullptr) *bad_offset = i;
      return false;
    }
    i += len;
  }
  return true;
}

bool utf8_of_sjis(std::string_view sjis, std::string& utf8, size_t* bad_offset) {
  utf8.clear();
  utf8.reserve(sjis.size() * 3 / 2);
  for (size_t i = 0; i < sjis.size();) {
    char32_t c;
    const size_t len = decode_sjis(sjis, i, c);
    // Stops where sjis_to_utf8 would put U+FFFD; utf8 then holds the part before the offset.
    if (len == 0) {
      if (bad_offset != nullptr) *bad_offset = i;
      return false;
    }
    append_utf8(utf8, c);
    i += len;
  }
  return true;
}

}  // namespace pc
