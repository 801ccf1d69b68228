// Shift-JIS bytes inside, UTF-8 at the edges of the machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

// Lead bytes of a Shift-JIS double-byte character as the screen sees them.
inline bool is_sjis_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The longest prefix of s, at most max bytes, that does not end inside a double-byte pair.
size_t sjis_fit(std::string_view s, size_t max);

// Whole-text conversions (iconv CP932). Bytes that do not convert become '?' on the
// way to Shift-JIS and U+FFFD on the way to UTF-8, so no text is ever dropped whole.
std::string sjis_to_utf8(std::string_view sjis);
std::string utf8_to_sjis(std::string_view utf8);
// The exact Shift-JIS of a UTF-8 text; false when a character has none (or the UTF-8
// is broken), so that nothing is ever typed in place of what the user meant. bad_offset,
// when given, receives the offset of the first character that does not convert.
bool sjis_of_utf8(std::string_view utf8, std::string& sjis, size_t* bad_offset = nullptr);
// The exact UTF-8 of a Shift-JIS text: ASCII (control codes too), half-width katakana and
// the double-byte codes the table holds. False at the first byte that is none of them.
bool utf8_of_sjis(std::string_view sjis, std::string& utf8, size_t* bad_offset = nullptr);

// The Unicode character a screen cell shows: a single-byte code (ASCII, half-width
// katakana, the PC's single-width graphic codes) or a double-byte Shift-JIS code.
char32_t single_glyph(uint8_t code);
char32_t double_glyph(uint16_t code);

// Glyphs a terminal may draw at a width other than the cell model's (East Asian
// Ambiguous and friends): the writer places the cell after them absolutely.
bool glyph_surely_wide(char32_t c);
bool glyph_may_be_wide(char32_t c);

void append_utf8(std::string& out, char32_t c);
// Decodes one UTF-8 character at s[i]; returns its length, 1 for a byte that starts no
// well-formed character (c is then U+FFFD).
size_t decode_utf8(std::string_view s, size_t i, char32_t& c);

// DOS compares names without regard to the case of ASCII letters; other bytes as they are.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace pc
