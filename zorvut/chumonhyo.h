// The order sheet of a shop: its lines from the order-line file with quantities and
// prices, the unit prices typed over them, print.tmp, the ruled printout, and the lines
// per printed page (CHUGYO.DAT).
#pragma once

#include <cstdint>
#include <string>

#include "common/chumon.h"
#include "common/fixedstr.h"
#include "common/toolkit.h"
#include "platform/dosfile.h"

constexpr int kChumonGyoMax = 400;  // lines of one sheet
constexpr int kChumonTate = 22;     // lines of a page on the screen
constexpr size_t kChumonName = 20;  // bytes of a food name on the sheet
constexpr int kChugyoDefault = 30;  // printed lines per page without a usable CHUGYO.DAT

// A line of the sheet: its order line, the food's name, waste rate and order master
// record, the unit price as shown and the quantity to order.
struct ChumonGyo {
  int16_t ahb = 0;
  int16_t md = 0;
  int16_t sban = 0;
  float sbai = 0;
  float hhaiki = 0;
  FixedStr<kChumonName + 1> shokuhinname;
  Chu rec;
  int tanka = 0;
  float chumonryo = 0;
  bool tanka_changed = false;  // typed on this screen: Return saves it
};

extern ChumonGyo chumongyo[kChumonGyoMax];
extern int chumongyomax;  // lines in the table

// A message in a box of its own while it is read; the box gives back what it covered.
class Shirase {
 public:
  Shirase();
  ~Shirase();
  Shirase(const Shirase&) = delete;
  Shirase& operator=(const Shirase&) = delete;

 private:
  WINDOW w_;
};

// The length of a file; "%sはありません" with its name and 0 when it cannot be opened.
long filelen(const std::string& fname);
// The open files a sheet's lines take their foods' names (FNAME40.DAT, foods lines),
// waste rates (FTABLE25.DAT) and order master records (CHUMON.DAT) from; null for a
// file that cannot be opened.
struct ChumonSources {
  pc::File* names = nullptr;
  int foods = 0;
  pc::File* table = nullptr;
  pc::File* master = nullptr;
};
// The first count order lines of an open order-line file into the table; the number of
// lines read. A food number outside 1 ... foods gives a blank name and no waste.
int read_chumongyo(pc::File& f, int count, const ChumonSources& from);

// "朝", "昼", "夕" or "**".
const char* shokuji_text(int ahb);
// floor(quantity x unit price), the product in single precision.
double chumon_kakaku(const ChumonGyo& g);
// The quantity with its unit, right-aligned in the 7 columns of the sheet (wider when
// it does not fit).
std::string chumonryo_text(const ChumonGyo& g);

// The page of tate lines from line sento, the header and the total of all chusize lines
// (in the title line); returns the total.
double chumondisp(WINDOW* w, int xl, int tate, int sento, int chusize);
// Line j in row j mod tate + 2 of the window; nothing for a line without a food.
void chu_ichigyodisp(WINDOW* w, int j, int tate);

// print.tmp for shop index now. False, after saying why, when a line does not fit its
// columns or the file cannot be written whole; print.tmp is then as it was.
bool chupdisp(int now, int chusize);
// The data line of print.tmp for line i, without its line end; empty when the line
// has no food. False when a value is wider than its column (why tells which).
bool chupdisp_gyo(int i, std::string& line, std::string& why);

// Prints a file written by chupdisp as the ruled order sheet.
void klprint(const char* fname);
// The same from an open file to an open printer: gyo lines a page, the print origin
// fgyo rows and retu columns.
void klprint(pc::File& in, pc::File& prn, int gyo, int fgyo, int retu);
// The printer's mode, line spacing and tab stops at the columns.
void set(int retu, pc::File& prn);
// A rule across the table: pos 0 top, 1 middle, 2 bottom.
void frame(int retu, int pos, pc::File& prn);
// A cell's left edge; an empty cell.
void ff00(pc::File& prn);
void kucell(pc::File& prn);
// A subtotal or total row; blank when spflg is 1 (a line had no price).
void gokeihyoji(int retu, const char* hyoji, long gokei, int spflg, pc::File& prn);

// The lines per printed page: CHUGYO.DAT, or 30 without it or for a value below 1.
int chumonshogyosu();
// The same from an open CHUGYO.DAT.
int read_chugyo(pc::File& f);
