// The settings commands that rewrite the data as a whole: the conversion of the older
// release's food table, food names and order data into the current files, and the
// reordering of the nutrients by column 3 of MNAME.DAT.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/chumon.h"
#include "common/fixedstr.h"
#include "common/shokuhin.h"
#include "platform/dosfile.h"

// FTABLE.DAT and FOODNAME.DAT into FTABLE25.DAT and FNAME40.DAT, then chumonhenkan.
void henkan();
// CHUMON.DAT of 2501 records from MISE.DAT, TANKA.DAT and TANI.DAT, unless it exists.
void chumonhenkan();
// Nutrient k to the position column 3 of MNAME.DAT gives its line k, in the food table,
// in MNAME.DAT itself and in the nutrient files (the plans' .CMR, KURVEX.DAT, XGRAPH.DAT).
void narabikae();

// Shared by the conversion and the reordering.

// What a step of these commands did.
enum class Step { Skipped, Done, Failed };
// chumonhenkan for the conversion command: Done when CHUMON.DAT was created.
Step chumonhenkan_step();
// A message of these commands: at column 40 of line y, with a line end after it.
void henkan_hyoji(int y, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// "%sに書き込めません" with the path, at column 40 of line y, over what the line held.
void henkan_unwritable(int y, const std::string& path);

// The readers of the older release's files.

// The next record of an open FTABLE.DAT as a record of the current table, nutrients
// 21-25 zero; false when no whole record is left.
bool read_ftable_org(pc::File& f, Element& e);
// The next line of an open FOODNAME.DAT as its 40-byte name: a line longer than the
// read limit stays one name. False at the end of the file.
bool read_foodname(pc::File& f, FixedStr<41>& name);

// The record of the next food from the next line of each old order file (a file that is
// not open has no lines): shop, unit price, and format, unit and units per kilogram.
Chu read_old_chu(pc::File& mise, pc::File& tanka, pc::File& tani);
// A TANI.DAT line into the format, the unit and the units per kilogram of c.
void tani_henkan(std::string_view line, Chu& c);

// The reordering.

constexpr int kMnameLines = 27;
// The target line (1-based) of each line of MNAME.DAT, from its column 3.
using Junjo = std::array<int, kMnameLines>;

// A text file as the reordering moves it: each line's bytes without its line end (the
// LF and the CRs before it), the line ends by position (a last line may have none), and
// what follows a Ctrl-Z, which ends a DOS text.
struct TextLines {
  std::vector<std::string> lines;
  std::vector<std::string> ends;
  std::string rest;
};
TextLines split_lines(std::string_view bytes);
// Line i moved to line junjo[i]; every line end and the rest stay where they are, but
// that an empty line moved last where the file has no last line end gets CR LF.
std::string narabikae_text(const TextLines& text, const Junjo& junjo);

// MNAME.DAT read for the reordering: 0 when it has 27 lines whose column 3 puts the 25
// nutrients in some order and lines 26 and 27 at 26 and 27, else the line at fault.
int read_junjo(pc::File& f, TextLines& text, Junjo& junjo);
// A nutrient file (25 lines, nutrient k on line k): its bytes and its lines; false for
// any other number of lines.
bool read_eiyoso_lines(pc::File& f, std::string& bytes, TextLines& text);
// A food record's 106 bytes with its nutrients moved; the waste rate and group stay.
void narabikae_record(const uint8_t* from, uint8_t* to, const Junjo& junjo);
