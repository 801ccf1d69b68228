// Orders: the order master record of every food (CHUMON.DAT, addressed by food number),
// the shop names (MISENAME.dat), the order lines of the sheets (0.CHU ... 49.CHU), and
// the rule that turns a food's grams per serving into the quantity to order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fixedstr.h"
#include "platform/dosfile.h"

constexpr int kMiseMax = 50;        // shops, numbered 1 to 50
constexpr int kMiseBango = 5;       // shops of one food
constexpr size_t kMiseName = 20;    // bytes of a shop name
constexpr int kChumonRecords = 2501;

// The order master record of a food, 40 bytes. The texts keep their five raw bytes, so a
// record is written back exactly as it was read but for what a save changes.
struct Chu {
  int16_t misebango[kMiseBango] = {};  // shop numbers, 0 = none; entry 0 receives the orders
  int16_t tanka = 0;                   // yen per order unit
  float tanikansan = 0;                // order units per 1000 g purchased; 0 counts as 1
  char keta[5] = {};                   // quantity format such as 5.1, at most 4 bytes
  char tani[5] = {};                   // unit text printed after the quantity
  int16_t shohizeiflag = 0;            // 1: ordered for the head count, else the servings
  int16_t nohinkubun = 0;              // delivery category
  int16_t yobi[5] = {};                // reserved
};
constexpr size_t kChuSize = 40;

// An order line of a sheet, 16 bytes.
struct Chumon {
  int16_t ahb = 0;     // meal letter of the plan
  int16_t md = 0;      // month and day of the plan, MMDD
  int16_t sban = 0;    // food number
  float ninz = 0;      // converted servings
  int16_t oninz = 0;   // head count
  float sbai = 0;      // grams per serving
};
constexpr size_t kChumonSize = 16;

void pack_chu(const Chu& c, uint8_t* bytes);
Chu unpack_chu(const uint8_t* bytes);
void pack_chumon(const Chumon& c, uint8_t* bytes);
Chumon unpack_chumon(const uint8_t* bytes);

// The texts of a record: up to their NUL, at most 4 bytes; and set from a text (cut on a
// character boundary, the rest of the field zeros).
std::string_view chu_text(const char (&field)[5]);
void set_chu_text(char (&field)[5], std::string_view text);

inline long chu_offset(int n) { return static_cast<long>(n - 1) * static_cast<long>(kChuSize); }

extern Chu ch;

// Record n into ch from an open CHUMON.DAT; an empty record when it is not there.
void read_chu_at(pc::File& f, int n);

// CHUMON.DAT read whole at once, for work that looks up the records of many foods.
class ChumonTable {
 public:
  // A missing file gives a table of no records.
  void load();
  // The records of an open file ("rb"), from where it stands.
  void load(pc::File& f);
  // load() for a table kept across key waits: again only when CHUMON.DAT may have been
  // written since the last refresh. True when the records changed.
  bool refresh();
  // Record n as read_chu_at gives it: an empty record when the file holds no whole one.
  Chu at(int n) const;

 private:
  std::string bytes_;
  std::optional<pc::FileStamp> stamp_;  // of the file refresh read
};

void chumondataload(int* mbango, int& tan, float& tkansan, FixedStr<5>& sketa, FixedStr<5>& stani, int& sflag,
                    int& nkubun, int shokuhinbango);
// The saves return false after telling why: "%sに書き込めません", or once a run
// "%sがありません" when CHUMON.DAT does not exist (a save never creates it).
bool chumondatasave(const int* mbango, int tan, float tkansan, std::string_view sketa, std::string_view stani,
                    int sflag, int nkubun, int shokuhinbango);
void chumon_mbango_load(int* mbango, int shokuhinbango);
void chumon_tani_load(float& tkansan, FixedStr<5>& sketa, FixedStr<5>& stani, int shokuhinbango);
void chumon_sflag_load(int& sflag, int shokuhinbango);
int ctanka(int shokuhinbango);
bool chumon_mbango_save(const int* mbango, int shokuhinbango);
bool chumon_tanka_save(int tan, int shokuhinbango);
bool chumon_tkansan_save(float tkansan, int shokuhinbango);
bool chumon_sketa_save(std::string_view sketa, std::string_view stani, int shokuhinbango);
bool chumon_sflag_save(int sflag, int shokuhinbango);
bool chumon_nkubun_save(int nkubun, int shokuhinbango);

// The part of a text before its first comma (xkome 1), or after it.
std::string middc(std::string_view string, int xkome);

// The shop names, shop k in entry k - 1, each padded to 20 bytes when read.
extern FixedStr<kMiseName + 1> misename[kMiseMax];
// The lines of an open MISENAME.dat into misename; entries without a line keep theirs.
void read_misename(pc::File& f);
// The utility program's load: "%sがありません" and a pause when the file is missing. Its
// order-sheet list refreshes the marks of the shops' order-line files itself (umuload).
void misenameload();
// The main program's load at the start of the editor: silent when the file is missing.
void misenameload_quietly();
bool misenamesave();

// An order format text is used only as at most two digits, an optional point and at
// most two digits: its width enters the 7 columns of the order screens.
bool chumon_keta_ok(std::string_view keta);
// The format kept with a unit: keta itself when it is a usable format whose width and
// the unit's bytes (at most 4) fill 7 columns, else that width and one decimal.
FixedStr<5> keta_for_tani(std::string_view keta, std::string_view tani);

// Whole servings of a converted count that is whole in decimal, though single
// precision holds it a hair below (180 x 0.65 is 117); 0 for what is no number.
int ninzu_whole(float ninzu);

// The quantity to order of a food: q grams per serving, R the head count, C the
// converted servings, h the waste rate in percent, rec its order master record.
double chumon_suryo(float q, int R, float C, float h, const Chu& rec);
// The quantity as printed: with the record's format and its unit text after it, or with
// empty_format (and no unit) when the record has no usable format.
std::string chumon_suryo_text(double suryo, const Chu& rec, const char* empty_format);
