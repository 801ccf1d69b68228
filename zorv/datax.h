// The input table of the food commands: up to 27 named numeric rows in two blocks of
// 20, filled from a record, edited with the cursor keys and written back.
#pragma once

#include <cstdint>

#include "common/eiyoso.h"
#include "common/fixedstr.h"
#include "platform/dosfile.h"

class Datax {
 public:
  Datax(int ci, float amax);

  void initkname(const char* fname);
  // The rows of an open name table; fname names it in the messages.
  void initkname(pc::File& f, const char* fname);
  void initatai();
  void initatai_append();
  void initatai_bunruihi();

  // Returns 13 (Enter) or 27 (ESC); TAB edits sname, the food's new name.
  int inputdisp(int x, int y, int namehaba, int margin, FixedStr<43>& sname, const char* fname);
  void disp(int x, int y, int namehaba, int margin, int tate, const char* fname);

  void save(const char* fname, long offset, const char* sname, int bango);
  void save_append(const char* fname, const char* sname, int bango);
  void save_bunruihi(long offset, const char* sname, int bango, pc::File& fp);

  // Column 3 of the last name table loaded: the target positions of the reordering.
  static FixedStr<3> junjo[kMeishoMax];

 private:
  // Rows of a food: the nutrients, then the waste rate, then the group.
  int haiki_row() const { return kmax - 2; }
  int gun_row() const { return kmax - 1; }
  void to_element() const;
  float stored_value(int row) const;
  static void show_name_field(const FixedStr<43>& sname);
  void show_value(int x, int y, int namehaba, int margin) const;
  void highlight_value(int x, int y, int namehaba, int margin) const;
  void take_row_value(std::string& edit) const;

  int16_t ci;
  float amax;
  int16_t kmax = 0;
  FixedStr<43> kname[kMeishoMax];
  float atai[kMeishoMax] = {};
  FixedStr<10> keta[kMeishoMax];
};

// Rewrites the name line of food bango in FNAME40.DAT; false when it cannot be written.
bool rewrite_name(const char* sname, int bango);
