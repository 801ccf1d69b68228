/*
 * Registers a new food or edits the data of one picked in the search panel. The three commands at
 * the end each save the screen corner, run Sho methods on the global sh and restore the corner on
 * leaving. The food number in sh is shared state: the save calls read it through sh.s_bango(), so
 * it must be set before an input table opens. Typed values are saved only when the table ends with
 * Return (13).
 */
#include "shokuhin.h"

#include <memory>
#include <string>

#include "common/env.h"
#include "common/menu.h"
#include "common/toolkit.h"
#include "datax.h"
#include "platform/dosfile.h"
#include "platform/machine.h"

Sho sh;
Bunruihi pa;

namespace {

constexpr float kAmax = 999999.0f;

// The commands draw over the left of the screen; the main menu there comes back.
class SavedCorner {
 public:
  SavedCorner() : cells_(new uint8_t[textsize(1, 1, 15, 15)]) { textget(1, 1, 15, 15, cells_.get()); }
  ~SavedCorner() {
    // Clearing comes before textput; the other way round it would wipe the cells just put back.
    clear_screen();
    pc::screen().plane_clear();
    textput(1, 1, 15, 15, cells_.get());
  }
  SavedCorner(const SavedCorner&) = delete;
  SavedCorner& operator=(const SavedCorner&) = delete;

 private:
  std::unique_ptr<uint8_t[]> cells_;
};

void show_food_line(int n, const char* name) {
  char shown[43];
  copy_text(shown, sizeof shown, name);
  ncut(shown);
  clear_screen();
  pc::con_printf("%4d %s\n", n, shown);
}

void shokuhinnyuryoku(const char* fname, long offset) {
  Datax table(0, kAmax);
  table.initkname(datapath("MNAME.DAT").c_str());
  table.initatai();
  FixedStr<43> name;
  if (table.inputdisp(1, 1, 20, 20, name, fname) == 13) table.save(fname, offset, name.c_str(), sh.s_bango());
}

void shokuhinnyuryoku_append(const char* fname) {
  Datax table(0, kAmax);
  table.initkname(datapath("MNAME.DAT").c_str());
  table.initatai_append();
  FixedStr<43> name;
  if (table.inputdisp(1, 1, 20, 20, name, fname) == 13) table.save_append(fname, name.c_str(), sh.s_bango());
}

void shokuhinnyuryoku_bunruihi(const char* fname, long offset, pc::File& fp) {
  Datax table(0, kAmax);
  table.initkname(datapath("BUNRNAME.DAT").c_str());
  table.initatai_bunruihi();
  FixedStr<43> name;
  if (table.inputdisp(1, 1, 20, 20, name, fname) == 13) table.save_bunruihi(offset, name.c_str(), sh.s_bango(), fp);
}

// Fills the file with kBunruihiRecords zero records, because the correction reads a record at its
// food's offset. A failed write or close gives false.
bool create_bunruihi(const std::string& path) {
  pc::File f;
  if (!f.open(path, "wb")) return false;
  const Bunruihi zeros;
  for (int i = 0; i < kBunruihiRecords; ++i) {
    if (!write_bunruihi(f, zeros)) return false;
  }
  return f.close();
}

}  // namespace

void csname(char* dst, size_t size) { sh.c_sname(dst, size); }

// A food number is 16-bit: beyond the last one nothing is registered.
void Sho::shokuhin_shinki() {
  const int count = lastshokuhinbango();
  locate(40, 0, 0);
  if (count >= kShokuhinMax) {
    pc::con_printf("食品は%d件までです", kShokuhinMax);
    pc::sleep_seconds(2);
    return;
  }
  const int n = count + 1;
  // Set before the append, which passes sh.s_bango() to save_append. With 120 foods on file the
  // new one gets 121.
  shokuhinbango = static_cast<int16_t>(n);
  pc::con_printf("%d番に登録する食品名入力>", n);
  shokuhinname.clear();
  readstr(shokuhinname.data(), 39, 40, 2, 0);
  show_food_line(n, shokuhinname.c_str());
  shokuhinnyuryoku_append(datapath("FTABLE25.DAT").c_str());
}

void Sho::shokuhin_tese() {
  show_food_line(shokuhinbango, shokuhinname.c_str());
  float element[kEiyosoMax];
  float haiki;
  int gun;
  shokuhinelement(element, haiki, gun, shokuhinbango);
  shokuhinnyuryoku(datapath("FTABLE25.DAT").c_str(), element_offset(shokuhinbango));
}

void Sho::shokuhinbunruihi_tese() {
  show_food_line(shokuhinbango, shokuhinname.c_str());
  const std::string path = datapath("BUNRUIHI.DAT");
  pc::File f;
  // The file is created only when it is missing; "rb+" then opens it for update without truncating
  // the other foods' records.
  if ((!pc::file_exists(path) && !create_bunruihi(path)) || !f.open(path, "rb+")) {
    report_unwritable(path.c_str());
    return;
  }
  pa = read_bunruihi_at(f, shokuhinbango);
  shokuhinnyuryoku_bunruihi(path.c_str(), bunruihi_offset(shokuhinbango), f);
  // The save gets f by reference, so it may come back closed. A failing close is reported because
  // buffered data may not have reached the file.
  if (f.is_open() && !f.close()) report_unwritable(path.c_str());
}

void shokuhinshinki() {
  SavedCorner corner;
  sh.shokuhin_shinki();
}

void shokuhintese() {
  SavedCorner corner;
  sh.shokuhin_kensaku(35, 1);
  // After ESC the command ends here, and corner's destructor still restores the screen.
  if (sh.shokuhinbango != 0) sh.shokuhin_tese();
}

void shokuhinbunruihi() {
  SavedCorner corner;
  sh.shokuhin_kensaku(35, 1);
  if (sh.shokuhinbango != 0) sh.shokuhinbunruihi_tese();
}
