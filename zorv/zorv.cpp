/*
 * Starts the program and runs its main menu for good. Each pass prints the header, refills the
 * menu and hands the chosen entry to a submenu or to msdos; when that returns, the loop draws
 * everything again. The loop has no exit of its own: leaving goes through program.end().
 */
#include "zorv.h"

#include "commands.h"
#include "henkan.h"
#include "ichinichi.h"
#include "common/env.h"
#include "common/menu.h"
#include "common/msdos.h"
#include "common/program.h"
#include "common/submenu.h"
#include "common/toolkit.h"
#include "platform/machine.h"
#include "shokuhin.h"
#include "sonmo.h"

namespace {

void shokuhin() {
  submenu("食品登録", {{"栄養素新規", shokuhinshinki},
                       {"栄養素訂正", shokuhintese},
                       {"分類比登録訂正", shokuhinbunruihi},
                       {"終了", nullptr}});
}

void ryori() {
  submenu("料理登録", {{"料理ｸﾞﾙｰﾌﾟ登録", ryorigroup},
                       {"料理新規登録", ryorishinki},
                       {"料理訂正", ryoritese},
                       {"終了", nullptr}});
}

void kondate() {
  submenu("献立作成", {{"献立新規作成", kondateshinki},
                       {"献立訂正", kondatetese},
                       {"献立削除", kondatesakujo},
                       {"一日献立", dkondate},
                       {"終了", nullptr}});
}

void settei_m() { submenu("設定", {{"ﾃﾞｰﾀ変換", henkan}, {"栄養素並び替え", narabikae}, {"終了", nullptr}}); }

// Item 0 is the title; items 1 to 6 must match the case numbers in zorv_main, so a moved entry
// changes both places.
void fill_main_menu(Menu& menu) {
  menu.initmenu(0, "mainﾒﾆｭｰ");
  menu.initmenu(1, "食品登録");
  menu.initmenu(2, "料理登録");
  menu.initmenu(3, "献立作成");
  menu.initmenu(4, "設定他");
  menu.initmenu(5, "MSDOS");
  menu.initmenu(6, "終了");
}

}  // namespace

void zorv_main() {
  const Program program(false);
  // Fills the retention table that sonmoload copies from, before a command can ask for it.
  exsonmoload();
  clear_screen();
  Menu menu(6, 1);
  for (;;) {
    locate(0, 0, 0);
    pc::con_printf("ZORV VAXEL Q&J [%s] %s", today, program.emsm());
    fill_main_menu(menu);
    switch (menu.curmenu(1, 1)) {
      case 1: shokuhin(); break;
      case 2: ryori(); break;
      case 3: kondate(); break;
      case 4: settei_m(); break;
      case 5: msdos(0, 0); break;
      case 6: program.end();
      default: break;
    }
  }
}
