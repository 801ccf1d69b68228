// The order data of the older release, one line per food in MISE.DAT (the shop),
// TANKA.DAT (the unit price) and TANI.DAT (a print picture with the unit, a comma, the
// units per kilogram), into CHUMON.DAT: the one place where that file is created.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/env.h"
#include "common/textline.h"
#include "henkan.h"
#include "platform/machine.h"

namespace {

constexpr size_t kLineLimit = 79;  // the old files' lines are read with 79 bytes

bool is_digit(std::string_view text, size_t i) {
  return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0;
}

size_t skip_digits(std::string_view text, size_t i) {
  while (is_digit(text, i)) ++i;
  return i;
}

// The decimal number a text begins with, as the old atof read it: blanks, a sign, digits
// with a point, an exponent; 0 when it holds none (never a hexadecimal, "inf" or "nan").
float decimal_value(std::string_view text) {
  const size_t start = std::min(text.find_first_not_of(" \t"), text.size());
  size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const bool whole = is_digit(text, i);
  i = skip_digits(text, i);
  if (i < text.size() && text[i] == '.') {
    if (!whole && !is_digit(text, i + 1)) return 0;
    i = skip_digits(text, i + 1);
  } else if (!whole) {
    return 0;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (is_digit(text, e)) i = skip_digits(text, e);
  }
  return std::strtof(std::string(text.substr(start, i - start)).c_str(), nullptr);
}

// A file that cannot be opened counts as a file without lines.
pc::File open_old(const char* name) {
  pc::File f;
  f.open(datapath(name), "r");
  return f;
}

}  // namespace

// "#" is a digit and "." the point of the quantity's format; every other character of
// the picture is the unit. Both are cut to their 4 bytes on a character boundary; the
// rule that the width and the unit fill 7 columns is left to the order screens.
void tani_henkan(std::string_view line, Chu& c) {
  const std::string picture = middc(line, 1);
  c.tanikansan = decimal_value(middc(line, 2));
  int width = 0;
  int decimals = 0;
  bool point = false;
  std::string unit;
  for (const char ch : picture) {
    if (ch != '#' && ch != '.') {
      unit += ch;
      continue;
    }
    ++width;
    if (ch == '#' && point) ++decimals;
    if (ch == '.') point = true;
  }
  char keta[32] = "";
  if (!picture.empty()) std::snprintf(keta, sizeof keta, "%d.%d", width, decimals);
  set_chu_text(c.keta, keta);
  set_chu_text(c.tani, unit);
}

Chu read_old_chu(pc::File& mise, pc::File& tanka, pc::File& tani) {
  Chu c;
  std::string line;
  if (read_text_line(mise, line, kLineLimit)) c.misebango[0] = static_cast<int16_t>(text_int(line));
  if (read_text_line(tanka, line, kLineLimit)) c.tanka = static_cast<int16_t>(text_int(line));
  if (read_text_line(tani, line, kLineLimit)) tani_henkan(line, c);
  return c;
}

Step chumonhenkan_step() {
  const std::string path = datapath("CHUMON.DAT");
  if (pc::file_exists(path)) {
    henkan_hyoji(2, "CHUMON.DATがすでにあります");
    pc::sleep_seconds(1);
    return Step::Skipped;
  }
  pc::File mise = open_old("MISE.DAT");
  pc::File tanka = open_old("TANKA.DAT");
  pc::File tani = open_old("TANI.DAT");
  pc::File out;
  bool ok = out.open(path, "wb");
  for (int i = 0; ok && i < kChumonRecords; ++i) {
    uint8_t bytes[kChuSize];
    pack_chu(read_old_chu(mise, tanka, tani), bytes);
    ok = out.write(bytes, sizeof bytes) == sizeof bytes;
  }
  if (!ok || !out.close()) {
    henkan_unwritable(2, path);
    return Step::Failed;
  }
  henkan_hyoji(2, "変換しました");
  pc::sleep_seconds(1);
  return Step::Done;
}

void chumonhenkan() { chumonhenkan_step(); }
