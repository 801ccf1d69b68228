/*
 * Compares the conversions between Shift-JIS (CP932) and UTF-8 with iconv over whole code ranges,
 * then pins down where the exact converters report a failure. The Iconv wrapper turns each refusal
 * into an empty string, which the table tests skip and the exact reader's test expects to be
 * refused as well. Further tests send each readable double-byte code there and back, and check
 * byte offsets for chosen texts.
 */
#include "platform/sjis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/testhost.h"

namespace {

// What this machine's iconv says, the yardstick of the built-in tables.
class Iconv {
 public:
  // iconv_open returns (iconv_t)-1 when it doesn't know a conversion, so ok() has to be asked
  // before the first call.
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  std::string operator()(const std::string& in) {
    // Puts the descriptor back in its initial state, so that a refused code can't influence the
    // next one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t left_in = in.size();
    char* dst = out.data();
    size_t left_out = out.size();
    // Input left over counts as a refusal too. A zero byte converts to a string of length one, so
    // it is not mistaken for a refusal.
    if (iconv(cd_, &src, &left_in, &dst, &left_out) == static_cast<size_t>(-1) || left_in != 0) return {};
    out.resize(out.size() - left_out);
    return out;
  }

 private:
  iconv_t cd_;
};

TEST(Cp932Tables, EveryDoubleByteCodeReadsAsIconvReadsIt) {
  Iconv to_utf8("UTF-8", "CP932");
  ASSERT_TRUE(to_utf8.ok());
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    // The range also spans the single-byte half-width katakana, which can't start a pair.
    if (!pc::is_sjis_lead(static_cast<uint8_t>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string want = to_utf8(code);
      if (want.empty()) continue;
      ASSERT_EQ(pc::sjis_to_utf8(code), want) << std::hex << lead << " " << trail;
    }
  }
}

TEST(Cp932Tables, EveryCharacterIsWrittenAsIconvWritesIt) {
  Iconv to_cp932("CP932", "UTF-32LE");
  ASSERT_TRUE(to_cp932.ok());
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    // Surrogates are halves of UTF-16 pairs and no characters of their own.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    // The low byte comes first, and the upper two are zero because c stays within 0xFFFF: U+65E5
    // becomes E5 65 00 00.
    const std::string utf32{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), '\0', '\0'};
    std::string utf8;
    pc::append_utf8(utf8, c);
    std::string got;
    const bool known = pc::sjis_of_utf8(utf8, got);
    const std::string want = to_cp932(utf32);
    // Only characters iconv can write are compared. One that the built-in table alone knows passes
    // unnoticed.
    if (!want.empty()) {
      ASSERT_TRUE(known) << std::hex << static_cast<uint32_t>(c);
      ASSERT_EQ(got, want) << std::hex << static_cast<uint32_t>(c);
    }
  }
}

TEST(ExactSjis, ReadsExactlyTheCodesIconvReads) {
  Iconv to_utf8("UTF-8", "CP932");
  ASSERT_TRUE(to_utf8.ok());
  // Empty when the exact reader agrees with iconv on the code.
  auto disagreement = [&to_utf8](const std::string& code) -> std::string {
    const std::string want = to_utf8(code);
    std::string got;
    // No offset in a code of one or two bytes can be 99, so a refusal that sets no position shows
    // up.
    size_t bad = 99;
    // When iconv refuses the code, want is empty, so a character read here counts as a
    // disagreement too.
    if (pc::utf8_of_sjis(code, got, &bad)) return got == want ? "" : "read as another character";
    if (!want.empty()) return "refused";
    return bad == 0 ? "" : "refused at " + std::to_string(bad);
  };
  for (int b = 0; b <= 0xFF; ++b) {
    const char lead = static_cast<char>(b);
    if (!pc::is_sjis_lead(static_cast<uint8_t>(b))) {
      ASSERT_EQ(disagreement(std::string(1, lead)), "") << std::hex << b;
      continue;
    }
    // All 256 second bytes are tried, also those that can't end a pair. The lead must then be
    // refused at offset 0.
    for (int trail = 0; trail <= 0xFF; ++trail) {
      ASSERT_EQ(disagreement(std::string{lead, static_cast<char>(trail)}), "") << std::hex << b << " " << trail;
    }
  }
}

// CP932 gives some characters two codes (NEC and IBM rows); going back picks one,
// and that one reads as the same character.
TEST(ExactSjis, EveryCharacterReadGoesBackToACodeOfTheSameCharacter) {
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      std::string utf8;
      if (!pc::utf8_of_sjis(code, utf8)) continue;
      std::string back;
      ASSERT_TRUE(pc::sjis_of_utf8(utf8, back)) << std::hex << lead << " " << trail;
      std::string again;
      // The code that comes back may differ from the first one, so the characters are compared and
      // not the codes.
      ASSERT_TRUE(pc::utf8_of_sjis(back, again));
      ASSERT_EQ(again, utf8) << std::hex << lead << " " << trail;
    }
  }
  std::string nec, ibm;
  ASSERT_TRUE(pc::utf8_of_sjis("\xED\x40", nec));
  ASSERT_TRUE(pc::utf8_of_sjis("\xFA\x5C", ibm));
  EXPECT_EQ(nec, ibm);
}

TEST(ExactSjis, TheFirstByteThatIsNoCharacterIsNamed) {
  // bad is the offset of the byte where the unreadable character starts: for a lead before a line
  // end that is the lead, not the line end. The first text passes its length, 6, because it
  // contains a zero byte.
  const struct {
    const char* name;
    std::string sjis;
    size_t bad;  // npos: the whole text converts
    std::string utf8;  // of the whole text
  } cases[] = {
      {"ascii with control codes", std::string("a\0\x1a\x7f\r\n", 6), std::string::npos,
       std::string("a\0\x1a\x7f\r\n", 6)},
      {"half-width katakana", "\xB1\xDF", std::string::npos, pc::test::u8(u8"ｱﾟ")},
      {"a double-byte pair", "\x93\xfa\x96\x7b", std::string::npos, pc::test::u8(u8"日本")},
      {"0x80", "ab\x80", 2, ""},
      {"0xA0", "\xB1\xA0", 1, ""},
      {"0xFD", "\xFD\x40", 0, ""},
      {"a lead at the end", "\x93\xfa\x96", 2, ""},
      {"a lead before a line end", "\x93\n", 0, ""},
      {"a pair the table lacks", "a\x85\x40", 1, ""},
  };
  for (const auto& c : cases) {
    // The old content shows whether a successful call replaces the string or appends to it.
    std::string utf8 = "junk";
    size_t bad = std::string::npos;
    EXPECT_EQ(pc::utf8_of_sjis(c.sjis, utf8, &bad), c.bad == std::string::npos) << c.name;
    EXPECT_EQ(bad, c.bad) << c.name;
    if (c.bad == std::string::npos) {
      EXPECT_EQ(utf8, c.utf8) << c.name;
    }
  }
}

TEST(ExactSjis, TheFirstCharacterWithoutACodeIsNamed) {
  // Offsets count UTF-8 bytes, not characters: two kanji of three bytes each put the emoji at 6.
  // C0 8A would decode to a line feed but is longer than allowed, so it is refused at its first
  // byte.
  const struct {
    const char* name;
    std::string utf8;
    size_t bad;
  } cases[] = {
      {"e acute", pc::test::u8(u8"caf\u00e9"), 3},
      {"an emoji after kanji", pc::test::u8(u8"日本\U0001F600"), 6},
      {"broken UTF-8", "ab\xE3\x81", 2},
      {"an overlong line feed", "a\xC0\x8A", 1},
      {"a surrogate", "\xED\xA0\x80", 0},
      {"a lone continuation byte", pc::test::u8(u8"日\x80"), 3},
  };
  for (const auto& c : cases) {
    std::string sjis;
    size_t bad = std::string::npos;
    EXPECT_FALSE(pc::sjis_of_utf8(c.utf8, sjis, &bad)) << c.name;
    EXPECT_EQ(bad, c.bad) << c.name;
  }
}

}  // namespace
