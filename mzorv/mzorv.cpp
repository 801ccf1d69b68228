/*
 * Shows the menu and runs the chosen command, round after round; the last entry says goodbye and
 * ends the program.
 */
#include "mzorv.h"

#include "common/menu.h"
#include "common/msdos.h"
#include "platform/machine.h"

namespace {

void fill_menu(Menu& menu) {
  menu.initmenu(0, "メインﾒﾆｭｰ");
  menu.initmenu(1, "食品･料理･献立関連");
  menu.initmenu(2, "集計･注文関連");
  menu.initmenu(3, "MSDOS");
  menu.initmenu(4, "終了");
}

}  // namespace

void mzorv_main() {
  clear_screen();
  Menu menu(4, 1);
  for (;;) {
    locate(0, 0, 0);
    pc::con_puts("栄養計算 <VAXEL>");
    fill_menu(menu);
    switch (menu.curmenu(1, 1)) {
      case 1: pc::run_command("zorv"); break;
      case 2: pc::run_command("zorvut"); break;
      case 3: msdos(1, 1); break;
      case 4:
        pc::con_puts("おつかれさま!\n");
        pc::end_program(0);
      default: break;
    }
    // What a command left on the screen goes before the title and menu are drawn again.
    clear_screen();
  }
}
