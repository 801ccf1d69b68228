// Dishes and menu plans: the dish groups of 環境設定.DAT, the dish list and the dish
// files of a group, the working table a dish or a plan is edited in, the plan files
// in KONDATE\, the totals and the printed sheet. Ryo holds nothing itself: every Ryo
// works on the one state below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/bairitu.h"
#include "common/chumon.h"
#include "common/eiyoso.h"
#include "common/fixedstr.h"
#include "common/message.h"
#include "common/toolkit.h"

constexpr int kGroupMax = 50;  // dish groups
constexpr int kRyoriMax = 50;  // dishes of a group
constexpr int kSlots = 60;     // rows of the working table, the TOTAL row included
constexpr int kRowsMax = kSlots - 1;

// The group table.
extern FixedStr<11> ryorigroupname[kGroupMax];
extern int16_t groupmax;
extern int16_t ryorigroupbango;  // the current group, from 0

// The dish list of the current group: entry k, "number,name", is dish k + 1.
extern FixedStr<40> ryoriname[kRyoriMax];
extern int16_t ryoribangomax;
extern int16_t ryoribango;  // the current dish, from 1

// The working table: rows 0 to shokuhinbangomax - 1, then the TOTAL row.
struct WorkTable {
  int16_t shokuhinbango[kSlots] = {};    // food number; 0 or less: a dish header row
  float shokuhinbairitu[kSlots] = {};    // grams per serving
  float element[kSlots][kEiyosoMax] = {};  // per 100 g, after the dish's losses
  float haiki[kSlots] = {};              // waste rate, percent
  int16_t gun[kSlots] = {};              // food group
  FixedStr<40> shokuhinname[kSlots];     // the food's name as last shown, or the header text
  bool unread[kSlots] = {};              // a food row whose values could not be read
  int16_t shokuhinbangomax = 0;
};
extern WorkTable hyo;
extern int sonmo[kEiyosoMax];  // the retention percentages of the rows being computed

// The plan being worked on: its name X?YYMMDD and the date read from it.
extern FixedStr<15> kondatename;
extern int yy, mm, dd;
extern FixedStr<3> you;
// Converted servings and head count of the plan.
extern float ninzu;
extern int16_t orgninzu;

// True when the values of every food row of the working table were read; the first
// row without them is said.
bool foods_read();

// The save the editor runs on Return: false when nothing was saved.
using SaveFromEditor = std::function<bool()>;

// What initshokuhin gives back.
constexpr int kRyoriLoaded = 1;
constexpr int kRyoriNoFile = -1;
constexpr int kRyoriRefused = -2;  // too many rows, or no .BAI: said, nothing loaded

// How the editor's page shows a food row: its number in 4 columns, its name right-aligned
// in name_width columns, its quantity with the format text quantity ("5.1").
struct FoodRowFormat {
  int name_width;
  const char* quantity;
};

// One file of the records of foods, as the editor's pages read it: a record when a page
// first needs it, with a seek and a read, and kept while the file's stamp stays. A file
// written in the last 2 seconds keeps nothing from one page to the next.
class PageFile {
 public:
  explicit PageFile(std::string path) : path_(std::move(path)) {}
  // Before a page: false when what was kept of the file is forgotten.
  bool refresh();
  // The file's size; -1 when it does not exist.
  long size() const { return size_; }
  // The file open for reading, once a page needs it and until it may have been written;
  // nullptr when it cannot be opened.
  pc::File* file();

 private:
  std::string path_;
  std::optional<pc::FileStamp> stamp_;
  long size_ = -1;
  pc::File f_;
  bool tried_ = false;
};

// The name file and the order master as the editor's pages and the sheet read them: of
// each food only the name line and the order record a page shows.
class PageFiles {
 public:
  PageFiles();
  // Before a page or a sheet.
  void refresh();
  // True when the table has food rows and the name file does not exist.
  bool names_missing() const { return names_missing_; }
  // Food n's name line, empty when the file holds none, and its order record, empty
  // without the file.
  const FixedStr<43>& name_line(int n);
  const Chu& order(int n);
  // Reads what is not kept of food rows first to end - 1 in the order of the files, so
  // that a block of a file is read once for all its rows.
  void read_rows(int first, int end);
  // Food row i's name, cut to 18 bytes, becomes its text; no file, no name.
  void take_name(int i);
  // Food row i's order record, into ch.
  const Chu& take_order(int i);

 private:
  PageFile names_file_;
  PageFile orders_file_;
  std::unordered_map<int, FixedStr<43>> names_;
  std::unordered_map<int, Chu> orders_;
  bool names_missing_ = false;
};

// One text of the editor's page: where it stands in the editor's window, in the
// window's colour or a colour of its own.
constexpr int kWindowColour = -1;
struct PageText {
  int x;
  int y;
  int colour;
  std::string text;
};

// The editor's page as it is written into the cleared window: the heading's texts, then
// the rows'; between them the name file's absence is said.
struct EditorPage {
  std::vector<PageText> texts;
  size_t heading = 0;  // how many texts the heading has
  bool names_missing = false;
};
void write_page(const EditorPage& page);
void write_page_text(const PageText& t);

class Ryo {
 public:
  // Dish groups. initgroup ends nothing itself: a missing file is said and given back.
  Loaded initgroup();
  Loaded initgroup(pc::File& f, const std::string& path);
  bool savegroup();
  void makedir(int x, int y);

  // Dishes of the current group.
  void ryoriload();
  Loaded ryoriload(pc::File& f, const std::string& path);
  bool ryori_shinki();
  int initshokuhin(int rkflag);
  int initshokuhin(int rkflag, pc::File& ryo, pc::File& bai);
  bool ryorisave(int ryorinameflag);
  // A plan reads the current dish: its header row "[group]entry" at the end of the
  // table, then its rows with the dish's losses. Gives back what initshokuhin gave.
  int add_ryori_rows();
  void elementclr(int ii);

  // Menu plans (KONDATE\).
  // A dish or plan is saved only when the values of every food row were read: a row
  // without them is said, and nothing is written.
  bool kondate_save();
  Loaded load_kondate();
  // The plan from its .KDT, .BAI and .NIN opened untranslated ("rb").
  Loaded load_kondate(pc::File& kdt, pc::File& bai, pc::File& nin);

  // The group list and name editor, the group and dish choices (-2 chosen, -1 left),
  // and the chosen-dish list of a plan's dish reading.
  void gdisp(int x, int y, int haba, int tate);
  int groupdisp(int x, int y);
  int initryori(int x, int y);
  int ryoridisp(int x, int y);
  void rdisp(int tate, int sento);
  void list_for_kondate();
  int listdel();

  // The editor of a dish (rkflag 0), a new plan (1) or a loaded plan (2): -2 when the
  // user asked to save and save (when given) saved, -1 when left without. A save that
  // does not happen says why inside the editor, and editing goes on. A TAB rename sets
  // ryorinameflag to 1.
  int ryori_tese(int& ryorinameflag, const SaveFromEditor& save = {});
  int kondate_tese(int& ryorinameflag, int teseflag, const SaveFromEditor& save = {});
  int ryori_kondate_edit(int& ryorinameflag, int xl, int rkflag, const SaveFromEditor& save = {});
  void shokuhin_ins(int ins, int new_s_bango);
  void shokuhin_del(int del);

  // Totals, the editor's rows and the printed sheet.
  void total();
  // The page from files refreshed; sdisp refreshes them and writes it. page_inputs gives
  // everything spage reads as bytes, the records of its rows included: the same bytes,
  // the same page.
  EditorPage spage(const FoodRowFormat& row, int sento, int tate, int xsento, int yoko, PageFiles& files);
  std::string page_inputs(const FoodRowFormat& row, int sento, int tate, int xsento, int yoko, PageFiles& files);
  void sdisp(const FoodRowFormat& row, int sento, int tate, int xsento, int yoko, PageFiles& files);
  void pdisp(const char* tketa, int rkflag);
};

// The window the editor draws its rows in.
extern WINDOW ryori_window;

// The dishes chosen in one dish reading, with their groups, and the window that shows
// them while the reading runs.
constexpr int kListMax = 20;
extern FixedStr<40> listryori[kListMax];
extern int16_t listgroupbango[kListMax];
extern int16_t listmax;
extern WINDOW listwindow;

// The text of a dish header row: "[group]entry", at most 39 bytes; a "*" the cut would
// drop stays as its last character, so the dish keeps its losses.
FixedStr<40> header_text(std::string_view group, std::string_view entry);
FixedStr<40> fit_header(std::string_view text);

// The group directory of group i ("" for an unnamed group, the data directory itself).
std::string group_dir(int i);

// Row i computed from food n with the retention percentages in sonmo: zeros for a
// number that is no food, and when the food table cannot be read.
void row_from_food(int i, int n);

// The food table read once for many rows: row_from_food without opening it each time.
class FoodTable {
 public:
  FoodTable();
  void row(int i, int n);

 private:
  std::unique_ptr<uint8_t[]> table_;
  size_t table_size_ = 0;
  bool open_ = false;
  int last_ = 0;  // the last food number
};
