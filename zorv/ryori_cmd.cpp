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

}  // namespace

void ryorigroup() {
  const SubmenuArea area;
  Ryo r;
  r.initgroup();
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
    if (r.ryori_tese(ryorinameflag) == -2) r.ryorisave(1);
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
      if (r.ryori_tese(ryorinameflag) == -2) r.ryorisave(ryorinameflag);
    }
  }
  clear_screens();
}
