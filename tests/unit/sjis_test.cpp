#include "platform/sjis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// What this machine's iconv says, the yardstick of the built-in tables.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  std::string operator()(const std::string& in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t left_in = in.size();
    char* dst = out.data();
    size_t left_out = out.size();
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
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string utf32{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), '\0', '\0'};
    std::string utf8;
    pc::append_utf8(utf8, c);
    std::string got;
    const bool known = pc::sjis_of_utf8(utf8, got);
    const std::string want = to_cp932(utf32);
    if (!want.empty()) {
      ASSERT_TRUE(known) << std::hex << static_cast<uint32_t>(c);
      ASSERT_EQ(got, want) << std::hex << static_cast<uint32_t>(c);
    }
  }
}

}  // namespace
