// The food table: FTABLE25.DAT (one Element per food), FNAME40.DAT (one 40-byte name
// line per food), BUNRUIHI.DAT (classification ratios), all addressed by food number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "eiyoso.h"
#include "fixedstr.h"
#include "platform/dosfile.h"

struct Element {
  float element[kEiyosoMax] = {};  // nutrients per 100 g
  float haiki = 0;                 // waste rate, percent
  int16_t gun = 0;                 // food group
};
constexpr size_t kElementSize = 106;
static_assert(sizeof(Element::element) + sizeof(Element::haiki) + sizeof(Element::gun) == kElementSize);

// The record of the older food table, FTABLE.DAT.
struct Element_org {
  float element[20] = {};
  float haiki = 0;
  int16_t gun = 0;
};
constexpr size_t kElementOrgSize = 86;
static_assert(sizeof(Element_org::element) + sizeof(Element_org::haiki) + sizeof(Element_org::gun) ==
              kElementOrgSize);

struct Bunruihi {
  float parc[kEiyosoMax] = {};
};
constexpr size_t kBunruihiSize = 100;
static_assert(sizeof(Bunruihi::parc) == kBunruihiSize);

constexpr long kNameLine = 42;  // 40 name bytes and CR LF
constexpr size_t kNameBytes = 40;
constexpr int kBunruihiRecords = 2500;
constexpr int kShokuhinMax = 32767;  // food numbers are 16-bit

// A record's bytes as the files hold them.
void pack_element(const Element& e, uint8_t* bytes);
Element unpack_element(const uint8_t* bytes);

// Whole records at the file's position; false when the file ends first.
bool read_element(pc::File& f, Element& e);
bool write_element(pc::File& f, const Element& e);
bool read_element_org(pc::File& f, Element_org& e);
bool read_bunruihi(pc::File& f, Bunruihi& b);
bool write_bunruihi(pc::File& f, const Bunruihi& b);

// Byte offsets of food n; never in 16 bits, where the larger food numbers overflow.
inline long element_offset(int n) { return static_cast<long>(n - 1) * static_cast<long>(kElementSize); }
inline long name_offset(int n) { return static_cast<long>(n - 1) * kNameLine; }
inline long bunruihi_offset(int n) { return static_cast<long>(n - 1) * static_cast<long>(kBunruihiSize); }

// A name as its 40-byte line: without its line end, cut on a character boundary and
// padded with blanks.
FixedStr<41> name40(const char* name);

extern Element el;

// The foods a name file of this size holds: a last line that has its 40 name bytes
// counts even without its line end; a shorter fragment does not. At most kShokuhinMax.
int shokuhin_count(long name_file_size);
// Appends the name line of the next food. A last line without its line end is
// completed first and a fragment is cut away, so name k stays line k and record k.
// False when it could not be written; the file is then as it was.
bool append_name_line(const char* name);

// A dish or plan row holds its food number as "%04d": a food above 9999 cannot stand
// in one. False, after "食品番号%dは料理･献立に使えません" and a pause, for such a food.
bool check_ryori_shokuhin(int n);

int lastshokuhinbango();
void snamekensaku(FixedStr<43>& name, int n);
// Line n of an open name file (40 name bytes and the line end), when it can be read.
void read_name_line(pc::File& f, FixedStr<43>& name, int n);
// The same from the bytes of the whole file: empty for a number it holds no line of.
FixedStr<43> name_line_in(std::string_view names, int n);
// Food n's values; a missing FTABLE25.DAT is said and ends the program.
void shokuhinelement(float* element, float& haiki, int& gun, int n);
// The same for the editors, where nothing may end the program: false when the table
// cannot be opened.
bool read_shokuhinelement(float* element, float& haiki, int& gun, int n);
// Record n of an open food table into el; zeros beyond the table.
void read_element_at(pc::File& f, int n);
// Record n of an open BUNRUIHI.DAT; zeros beyond the file.
Bunruihi read_bunruihi_at(pc::File& f, int n);

// A record of the older food table at the file's position; false when it could not be written.
bool write_element_org(pc::File& f, const Element_org& e);
