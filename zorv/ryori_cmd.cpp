// The dish commands: the group names, a new dish, a dish corrected.
#include "commands.h"
#include "common/menu.h"
#include "platform/machine.h"
#include "ryori.h"

namespace {

bool new_dish(Ryo& r) {
  const MessageBox box;
  return r.ryori_shinki();
}

void clear_screens() {
  pc::screen().plane_clear();
  clear_screen();
}

// What stops the save is said inside the editor.
bool save_dish(Ryo& r, int ryorinameflag) {
  const MessageBox box;
  return r.ryorisave(ryorinameflag);
}

}  // namespace

// A group list longer than the table is said and left as it is: the editor would show
// none of it and write that back.
void ryorigroup() {
  const SubmenuArea area;
  Ryo r;
  if (r.initgroup() == Loaded::TooLong) return;
  if (r.groupdisp(40, 1) == -2) {
    if (r.savegroup()) r.makedir(40, 1);
  } else {
    clear_screen();
  }
}

// A group that holds 50 dishes takes no new one: its limit is said and the choice
// comes back.
void ryorishinki() {
  const SubmenuArea area;
  Ryo r;
  r.initgroup();
  while (r.initryori(40, 1) == -2) {
    if (!new_dish(r)) continue;
    int ryorinameflag = 0;
    r.ryori_tese(ryorinameflag, [&] { return save_dish(r, 1); });
  }
  clear_screens();
}

void ryoritese() {
  const SubmenuArea area;
  Ryo r;
  r.initgroup();
  while (r.initryori(40, 1) == -2) {
    while (r.ryoridisp(43, 3) == -2) {
      int ryorinameflag = 0;
      r.ryori_tese(ryorinameflag, [&] { return save_dish(r, ryorinameflag); });
    }
  }
  clear_screens();
}
