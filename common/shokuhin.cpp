/*
 * Converts food records between structs and fixed-size byte buffers, and finds them in their files
 * by food number, counted from 1. The functions that read or write one record work at the file's
 * current position, so the lookups by number seek first and then call them. The size of the name
 * file decides how many foods exist. Element values looked up by number pass through the shared
 * el, so each such lookup replaces what el held before.
 */
#include "shokuhin.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "env.h"
#include "platform/machine.h"
#include "record.h"

Element el;

namespace {

// N comes from the array type itself, so the full buffer is always asked for; a short read gives
// false.
template <size_t N>
bool read_exactly(pc::File& f, uint8_t (&buf)[N]) {
  return f.read(buf, N) == N;
}

}  // namespace

// Fields go to fixed offsets one by one, because the struct in memory may carry padding that the
// 106-byte record lacks: 25 floats fill bytes 0 to 99, haiki 100 to 103, gun 104 and 105.
void pack_element(const Element& e, uint8_t* b) {
  for (int i = 0; i < kEiyosoMax; ++i) put_f32le(b + 4 * i, e.element[i]);
  put_f32le(b + 100, e.haiki);
  put_i16le(b + 104, e.gun);
}

Element unpack_element(const uint8_t* b) {
  Element e;
  for (int i = 0; i < kEiyosoMax; ++i) e.element[i] = get_f32le(b + 4 * i);
  e.haiki = get_f32le(b + 100);
  e.gun = get_i16le(b + 104);
  return e;
}

bool read_element(pc::File& f, Element& e) {
  uint8_t b[kElementSize];
  if (!read_exactly(f, b)) return false;
  // Assigned only once all bytes have arrived, so a failed read leaves e as it was.
  e = unpack_element(b);
  return true;
}

bool write_element(pc::File& f, const Element& e) {
  uint8_t b[kElementSize];
  pack_element(e, b);
  return f.write(b, sizeof b) == sizeof b;
}

bool read_element_org(pc::File& f, Element_org& e) {
  uint8_t b[kElementOrgSize];
  if (!read_exactly(f, b)) return false;
  for (int i = 0; i < 20; ++i) e.element[i] = get_f32le(b + 4 * i);
  e.haiki = get_f32le(b + 80);
  e.gun = get_i16le(b + 84);
  return true;
}

bool read_bunruihi(pc::File& f, Bunruihi& r) {
  uint8_t b[kBunruihiSize];
  if (!read_exactly(f, b)) return false;
  for (int i = 0; i < kEiyosoMax; ++i) r.parc[i] = get_f32le(b + 4 * i);
  return true;
}

bool write_bunruihi(pc::File& f, const Bunruihi& r) {
  uint8_t b[kBunruihiSize];
  for (int i = 0; i < kEiyosoMax; ++i) put_f32le(b + 4 * i, r.parc[i]);
  return f.write(b, sizeof b) == sizeof b;
}

FixedStr<41> name40(const char* name) {
  const std::string_view text(name, std::strcspn(name, "\r\n"));
  // The cut can stop at 39 bytes when a double-byte character would straddle the limit; the
  // padding below still brings the line to 40.
  std::string line(text.substr(0, pc::sjis_fit(text, kNameBytes)));
  line.resize(kNameBytes, ' ');
  return FixedStr<41>(line);
}

int shokuhin_count(long name_file_size) {
  if (name_file_size <= 0) return 0;
  // Adding 2 counts a last line that lacks only its CR LF: 82 bytes give 84 / 42 = 2 foods, 81
  // bytes give 1.
  return static_cast<int>(std::min<long>((name_file_size + 2) / kNameLine, kShokuhinMax));
}

bool append_name_line(const char* name) {
  const std::string path = datapath("FNAME40.DAT");
  const long size = pc::file_size(path);
  pc::File f;
  if (!(size < 0 ? f.open(path, "wb") : f.open(path, "rb+"))) return false;
  // After two foods this is 84. A size of 82 or 83 gets its CR LF written at 82; a size of 100 has
  // its 16-byte fragment cut off.
  const long start = (std::max(size, 0L) + 2) / kNameLine * kNameLine;  // where the new line begins
  if (size > start && !f.truncate(start)) return false;
  if (size >= 0 && size < start && (!f.seek(start - 2, SEEK_SET) || !f.puts("\r\n"))) return false;
  const std::string line = std::string(name40(name).c_str()) + "\r\n";
  return f.seek(start, SEEK_SET) && f.puts(line) && f.close();
}

bool check_ryori_shokuhin(int n) {
  if (n <= 9999) return true;
  pc::con_printf("食品番号%dは料理･献立に使えません", n);
  pc::sleep_seconds(2);
  return false;
}

int lastshokuhinbango() { return shokuhin_count(pc::file_size(datapath("FNAME40.DAT"))); }

void snamekensaku(FixedStr<43>& name, int n) {
  if (n < 1 || n > lastshokuhinbango()) return;
  const std::string path = datapath("FNAME40.DAT");
  pc::File f;
  if (!f.open(path, "rb")) arimasen(path, 2);
  read_name_line(f, name, n);
}

// At most 42 bytes, up to and including the first LF, as fgets reads a line.
void read_name_line(pc::File& f, FixedStr<43>& name, int n) {
  char line[kNameLine];
  if (n < 1 || !f.seek(name_offset(n), SEEK_SET)) return;
  const std::string_view read(line, f.read(line, sizeof line));
  if (read.empty()) return;
  // Without an LF the minimum is size - 1, so all bytes read are kept.
  name = read.substr(0, std::min(read.find('\n'), read.size() - 1) + 1);
}

FixedStr<43> name_line_in(std::string_view names, int n) {
  // A start inside names also guarantees that line is not empty, which size() - 1 below relies on.
  if (n < 1 || static_cast<size_t>(name_offset(n)) >= names.size()) return {};
  const std::string_view line = names.substr(static_cast<size_t>(name_offset(n)), kNameLine);
  return FixedStr<43>(line.substr(0, std::min(line.find('\n'), line.size() - 1) + 1));
}

// A record beyond the end of the table reads as zeros, never as the food read before.
void read_element_at(pc::File& f, int n) {
  // A failed read leaves el alone, so the zeros have to be assigned here.
  if (n < 1 || !f.seek(element_offset(n), SEEK_SET) || !read_element(f, el)) el = Element{};
}

Bunruihi read_bunruihi_at(pc::File& f, int n) {
  Bunruihi b;
  if (n < 1 || !f.seek(bunruihi_offset(n), SEEK_SET) || !read_bunruihi(f, b)) b = Bunruihi{};
  return b;
}

void shokuhinelement(float* element, float& haiki, int& gun, int n) {
  if (read_shokuhinelement(element, haiki, gun, n)) return;
  pc::con_puts("ftable.datがありません\n");
  pc::end_program(0);
}

bool read_shokuhinelement(float* element, float& haiki, int& gun, int n) {
  pc::File f;
  if (!f.open(datapath("FTABLE25.DAT"), "rb")) return false;
  read_element_at(f, n);
  for (int i = 0; i < kEiyosoMax; ++i) element[i] = el.element[i];
  haiki = el.haiki;
  gun = el.gun;
  return true;
}

bool write_element_org(pc::File& f, const Element_org& e) {
  uint8_t b[kElementOrgSize];
  for (int i = 0; i < 20; ++i) put_f32le(b + 4 * i, e.element[i]);
  put_f32le(b + 80, e.haiki);
  put_i16le(b + 84, e.gun);
  return f.write(b, sizeof b) == sizeof b;
}
