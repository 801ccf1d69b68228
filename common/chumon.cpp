/*
 * Reads and writes the order master records and shop names, and works out and prints the quantity
 * to order. The load and save functions for one food share the global ch: a load replaces it with
 * that food's record, and a save packs it whole and writes it back in place. Saves of a few fields
 * reload the record first, while chumondatasave builds on ch as it stands. ChumonTable keeps its
 * own copy of the file and leaves ch alone.
 */
#include "chumon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "eiyoso.h"
#include "env.h"
#include "platform/machine.h"
#include "record.h"
#include "textline.h"

Chu ch;
FixedStr<kMiseName + 1> misename[kMiseMax];

namespace {

constexpr size_t kMiseLine = 40;  // lines are read with 41 bytes
constexpr int kMaxDecimals = 9;

std::string chumon_path() { return datapath("CHUMON.DAT"); }

// Record n of CHUMON.DAT into ch, or an empty record.
void load_record(int n) {
  pc::File f;
  if (f.open(chumon_path(), "rb")) {
    read_chu_at(f, n);
  } else {
    ch = Chu{};
  }
}

// Every save that finds no file says so: a save said once a run would fail unseen after.
void tell_missing(const std::string& path) {
  pc::con_printf("%sがありません", path.c_str());
  pc::sleep_seconds(2);
}

// Writes ch as record n; CHUMON.DAT is never created here.
bool write_record(int n) {
  // Record 1 lies at offset 0, so a lower number would give a negative offset.
  if (n < 1) return false;
  const std::string path = chumon_path();
  if (!pc::file_exists(path)) {
    tell_missing(path);
    return false;
  }
  uint8_t bytes[kChuSize];
  pack_chu(ch, bytes);
  pc::File f;
  // Opening with "rb+" changes the 40 bytes in place and leaves the other records alone. A failure
  // that shows only at close also counts as a failed save.
  if (f.open(path, "rb+") && f.seek(chu_offset(n), SEEK_SET) && f.write(bytes, sizeof bytes) == sizeof bytes &&
      f.close()) {
    return true;
  }
  report_unwritable(path);
  return false;
}

// A text field takes a new text only when it changes, so its raw bytes stay otherwise.
void put_text(char (&field)[5], std::string_view text) {
  if (chu_text(field) != text) set_chu_text(field, text);
}

// Rounds up to d decimals; a quantity that is decimally exact stays as it is, though
// single precision holds it a hair above.
double round_up(float x, int d) {
  // The tolerance is a millionth of the scaled value, at most 0.001. With one decimal, 1.1f scales
  // to about 11.0000002, drops just below 11 and rounds up to 11, giving 1.1; 1.12 scales to 11.2
  // and gives 1.2.
  const double scale = std::pow(10.0, std::clamp(d, 0, kMaxDecimals));
  const double v = static_cast<double>(x) * scale;
  return std::ceil(v - std::min(1e-6 * v, 1e-3)) / scale;
}

bool usable_keta(const Chu& rec) {
  const std::string_view keta = chu_text(rec.keta);
  return !keta.empty() && chumon_keta_ok(keta);
}

}  // namespace

// The offsets are the file's layout, little-endian and without gaps: 30 bytes up to nohinkubun,
// then 10 of yobi. unpack_chu mirrors them, so the two must change together.
void pack_chu(const Chu& c, uint8_t* b) {
  for (int i = 0; i < kMiseBango; ++i) put_i16le(b + 2 * i, c.misebango[i]);
  put_i16le(b + 10, c.tanka);
  put_f32le(b + 12, c.tanikansan);
  std::memcpy(b + 16, c.keta, 5);
  std::memcpy(b + 21, c.tani, 5);
  put_i16le(b + 26, c.shohizeiflag);
  put_i16le(b + 28, c.nohinkubun);
  for (int i = 0; i < 5; ++i) put_i16le(b + 30 + 2 * i, c.yobi[i]);
}

Chu unpack_chu(const uint8_t* b) {
  Chu c;
  for (int i = 0; i < kMiseBango; ++i) c.misebango[i] = get_i16le(b + 2 * i);
  c.tanka = get_i16le(b + 10);
  c.tanikansan = get_f32le(b + 12);
  std::memcpy(c.keta, b + 16, 5);
  std::memcpy(c.tani, b + 21, 5);
  c.shohizeiflag = get_i16le(b + 26);
  c.nohinkubun = get_i16le(b + 28);
  for (int i = 0; i < 5; ++i) c.yobi[i] = get_i16le(b + 30 + 2 * i);
  return c;
}

// ninz lies at offset 6, where a compiler would normally pad the struct to align a float, so the
// fields are placed one by one instead of copying the struct.
void pack_chumon(const Chumon& c, uint8_t* b) {
  put_i16le(b, c.ahb);
  put_i16le(b + 2, c.md);
  put_i16le(b + 4, c.sban);
  put_f32le(b + 6, c.ninz);
  put_i16le(b + 10, c.oninz);
  put_f32le(b + 12, c.sbai);
}

Chumon unpack_chumon(const uint8_t* b) {
  Chumon c;
  c.ahb = get_i16le(b);
  c.md = get_i16le(b + 2);
  c.sban = get_i16le(b + 4);
  c.ninz = get_f32le(b + 6);
  c.oninz = get_i16le(b + 10);
  c.sbai = get_f32le(b + 12);
  return c;
}

// The result is a view into the field itself: it lasts no longer than the record and changes with
// it. A field without a NUL gives its first 4 bytes.
std::string_view chu_text(const char (&field)[5]) {
  const std::string_view raw(field, 5);
  const std::string_view text = raw.substr(0, std::min<size_t>(raw.find('\0'), 4));
  return text.substr(0, pc::sjis_fit(text, 4));
}

// The field is cleared before the copy, so text must not be a view of that same field. At most 4
// bytes are copied, which leaves the fifth as the closing NUL.
void set_chu_text(char (&field)[5], std::string_view text) {
  std::memset(field, 0, sizeof field);
  const size_t n = pc::sjis_fit(text, 4);
  std::memcpy(field, text.data(), n);
}

void read_chu_at(pc::File& f, int n) {
  uint8_t bytes[kChuSize];
  // A short read past the end also empties ch, so it never keeps the values of the food loaded
  // before.
  if (n < 1 || !f.seek(chu_offset(n), SEEK_SET) || f.read(bytes, sizeof bytes) != sizeof bytes) {
    ch = Chu{};
    return;
  }
  ch = unpack_chu(bytes);
}

void ChumonTable::load() {
  bytes_.clear();
  stamp_.reset();
  pc::File f;
  if (f.open(chumon_path(), "rb")) load(f);
}

// Record numbers count from the first byte read here, so the file should stand at its start.
// Dropping the stamp makes the next refresh read again.
void ChumonTable::load(pc::File& f) {
  bytes_.clear();
  stamp_.reset();
  char buf[65536];
  for (size_t n; (n = f.read(buf, sizeof buf)) > 0;) bytes_.append(buf, n);
}

// The stamp is taken before the bytes are read: a write meanwhile changes it.
bool ChumonTable::refresh() {
  const std::optional<pc::FileStamp> now = pc::settled_stamp(chumon_path());
  // Without a settled stamp nothing proves the file unchanged, so it is read again.
  if (now && now == stamp_) return false;
  const std::string before = std::move(bytes_);
  load();
  // This has to follow load(), which clears the stamp.
  stamp_ = now;
  // A file rewritten with the same bytes counts as unchanged.
  return bytes_ != before;
}

Chu ChumonTable::at(int n) const {
  // The record must fit whole: of 100 bytes, records 1 and 2 end at 80 and are given, while record
  // 3 would need 120 and comes back empty.
  if (n < 1 || static_cast<size_t>(chu_offset(n)) + kChuSize > bytes_.size()) return Chu{};
  return unpack_chu(reinterpret_cast<const uint8_t*>(bytes_.data()) + chu_offset(n));
}

void chumondataload(int* mbango, int& tan, float& tkansan, FixedStr<5>& sketa, FixedStr<5>& stani, int& sflag,
                    int& nkubun, int shokuhinbango) {
  load_record(shokuhinbango);
  for (int i = 0; i < kMiseBango; ++i) mbango[i] = ch.misebango[i];
  tan = ch.tanka;
  tkansan = ch.tanikansan;
  sketa = chu_text(ch.keta);
  stani = chu_text(ch.tani);
  sflag = ch.shohizeiflag;
  nkubun = ch.nohinkubun;
}

// Does not reload the record: yobi and the raw bytes of unchanged texts come from ch, so the same
// food must have been loaded last, as chumondataload does.
bool chumondatasave(const int* mbango, int tan, float tkansan, std::string_view sketa, std::string_view stani,
                    int sflag, int nkubun, int shokuhinbango) {
  for (int i = 0; i < kMiseBango; ++i) ch.misebango[i] = static_cast<int16_t>(mbango[i]);
  ch.tanka = static_cast<int16_t>(tan);
  ch.tanikansan = tkansan;
  put_text(ch.keta, sketa);
  put_text(ch.tani, stani);
  ch.shohizeiflag = static_cast<int16_t>(sflag);
  ch.nohinkubun = static_cast<int16_t>(nkubun);
  return write_record(shokuhinbango);
}

void chumon_mbango_load(int* mbango, int shokuhinbango) {
  load_record(shokuhinbango);
  for (int i = 0; i < kMiseBango; ++i) mbango[i] = ch.misebango[i];
}

void chumon_tani_load(float& tkansan, FixedStr<5>& sketa, FixedStr<5>& stani, int shokuhinbango) {
  load_record(shokuhinbango);
  tkansan = ch.tanikansan;
  sketa = chu_text(ch.keta);
  stani = chu_text(ch.tani);
}

void chumon_sflag_load(int& sflag, int shokuhinbango) {
  load_record(shokuhinbango);
  sflag = ch.shohizeiflag;
}

// Even this lookup replaces ch, so it must not come between a chumondataload and the
// chumondatasave of another food.
int ctanka(int shokuhinbango) {
  load_record(shokuhinbango);
  return ch.tanka;
}

// A 0 in the list keeps the shop stored at its position.
bool chumon_mbango_save(const int* mbango, int shokuhinbango) {
  load_record(shokuhinbango);
  for (int i = 0; i < kMiseBango; ++i) {
    // A list of 0, 7, 0, 0, 0 changes only the second shop; a shop cannot be taken off this way,
    // whereas chumondatasave stores zeros as given.
    if (mbango[i] != 0) ch.misebango[i] = static_cast<int16_t>(mbango[i]);
  }
  return write_record(shokuhinbango);
}

bool chumon_tanka_save(int tan, int shokuhinbango) {
  load_record(shokuhinbango);
  ch.tanka = static_cast<int16_t>(tan);
  return write_record(shokuhinbango);
}

bool chumon_tkansan_save(float tkansan, int shokuhinbango) {
  load_record(shokuhinbango);
  ch.tanikansan = tkansan;
  return write_record(shokuhinbango);
}

bool chumon_sketa_save(std::string_view sketa, std::string_view stani, int shokuhinbango) {
  load_record(shokuhinbango);
  // Unlike put_text, this rewrites the field even when the text is the same, so bytes behind its
  // NUL become zeros.
  set_chu_text(ch.keta, sketa);
  set_chu_text(ch.tani, stani);
  return write_record(shokuhinbango);
}

bool chumon_sflag_save(int sflag, int shokuhinbango) {
  load_record(shokuhinbango);
  ch.shohizeiflag = static_cast<int16_t>(sflag);
  return write_record(shokuhinbango);
}

bool chumon_nkubun_save(int nkubun, int shokuhinbango) {
  load_record(shokuhinbango);
  ch.nohinkubun = static_cast<int16_t>(nkubun);
  return write_record(shokuhinbango);
}

// Looks at the first 79 bytes only. "12,abc" gives "12" for xkome 1 and "abc" for other values.
std::string middc(std::string_view string, int xkome) {
  const std::string_view work = string.substr(0, std::min<size_t>(string.size(), 79));
  size_t comma = work.find(',');
  if (comma == std::string_view::npos) comma = 0;
  if (xkome == 1) return std::string(work.substr(0, comma));
  // For an empty text comma + 1 would lie past the end, where substr throws; min holds it at the
  // end.
  return std::string(work.substr(std::min(comma + 1, work.size())));
}

void read_misename(pc::File& f) {
  std::string line;
  for (int k = 0; k < kMiseMax && read_text_line(f, line, kMiseLine); ++k) {
    // A double-byte character that would begin in the 20th byte is dropped whole, and the padding
    // puts a blank there.
    std::string name(line.substr(0, pc::sjis_fit(line, kMiseName)));
    name.resize(kMiseName, ' ');
    misename[k] = name;
  }
}

void misenameload() {
  const std::string path = datapath("MISENAME.dat");
  pc::File f;
  if (!f.open(path, "r")) {
    pc::con_printf("%sがありません", path.c_str());
    pc::sleep_seconds(2);
    return;
  }
  read_misename(f);
}

void misenameload_quietly() {
  pc::File f;
  if (f.open(datapath("MISENAME.dat"), "r")) read_misename(f);
}

bool misenamesave() {
  const std::string path = datapath("MISENAME.dat");
  pc::File f;
  bool ok = f.open(path, "w");
  // Opening with "w" has emptied the file, so all 50 entries are written, blank ones too, and shop
  // k stays on line k.
  for (int k = 0; ok && k < kMiseMax; ++k) ok = f.printf("%s\n", misename[k].c_str()) >= 0;
  if (ok && f.close()) return true;
  report_unwritable(path);
  return false;
}

bool chumon_keta_ok(std::string_view keta) { return format_digits_ok(keta); }

// A unit of 2 bytes leaves a width of 5: "5.1" is kept, while "6.1" is replaced by "5.1". atoi
// stops at the point and so reads the width alone.
FixedStr<5> keta_for_tani(std::string_view keta, std::string_view tani) {
  constexpr int kQuantityColumns = 7;
  const FixedStr<5> kept(keta);
  const int width = kQuantityColumns - static_cast<int>(FixedStr<5>(tani).size());
  if (chumon_keta_ok(kept) && std::atoi(kept.c_str()) == width) return kept;
  std::string fallback = std::to_string(width);
  fallback += ".1";
  return FixedStr<5>(fallback);
}

// The nearest float below 117 is about 116.99999; adding a millionth of it, about 0.0001, lifts it
// past 117, while 116.9 stays 116.
int ninzu_whole(float ninzu) {
  const double c = ninzu;
  return whole_or_zero(c + std::min(1e-6 * c, 1e-3));
}

// Steps evaluated in extended precision with 100 and 1000 as single-precision
// constants, the raw quantity stored in single precision, as the sheets always did.
double chumon_suryo(float q, int R, float C, float h, const Chu& rec) {
  // From 100 percent waste on, the divisor below would be zero or negative.
  if (h >= 100) return 0;
  const int servings = rec.shohizeiflag == 1 ? R : ninzu_whole(C);
  const float k = rec.tanikansan == 0 ? 1.0f : rec.tanikansan;
  // With 50 g, 117 servings, 20 percent waste and a factor of 1, this is 5850 / 800 = 7.3125,
  // which one decimal rounds up to 7.4.
  const long double raw = static_cast<long double>(q) * (static_cast<long double>(servings) * k) /
                          ((1 - static_cast<long double>(h) / 100.0f) * 1000.0f);
  const int decimals = usable_keta(rec) ? shosubucal(std::string(chu_text(rec.keta)).c_str()) : 1;
  return round_up(static_cast<float>(raw), decimals);
}

std::string chumon_suryo_text(double suryo, const Chu& rec, const char* empty_format) {
  char text[256];
  if (!usable_keta(rec)) {
    // empty_format is used as the format itself with one double, so it must hold exactly one
    // floating-point conversion, such as %7.1f.
    std::snprintf(text, sizeof text, empty_format, suryo);
    return text;
  }
  std::string shown;
  KetaText(chu_text(rec.keta)).append(shown, suryo);
  shown += chu_text(rec.tani);  // the unit is text, never part of the format
  return shown;
}
