/*
 * Runs the utility's menus. zorvut_main shows the main menu in a loop, and its first three choices
 * open submenus whose tables pair a label with the function to call. When a choice returns, the
 * heading is written and the menu filled again before the next question.
 */
#include "zorvut.h"

#include "common/env.h"
#include "common/menu.h"
#include "common/msdos.h"
#include "common/program.h"
#include "common/submenu.h"
#include "common/toolkit.h"
#include "chumonkanren.h"
#include "chumonsho.h"
#include "heikin.h"
#include "kijun.h"
#include "kondatehyo.h"
#include "settei.h"
#include "platform/machine.h"

namespace {

// The menu tables take functions without arguments, so these four fix the flag: 0 prints, 1 draws
// the graph.
void tukiheikin_print() { tukiheikin(0); }
void kensakuheikin_print() { kensakuheikin(0); }
void tukiheikin_graph() { tukiheikin(1); }
void kensakuheikin_graph() { kensakuheikin(1); }

void tukishukei() {
  // The 終了 entry has no function to call, here and in the other submenus.
  submenu("月集計", {{"月平均", tukiheikin_print},
                     {"検索平均", kensakuheikin_print},
                     {"月グラフ", tukiheikin_graph},
                     {"検索グラフ", kensakuheikin_graph},
                     {"献立グラフ", kondategraph},
                     {"献立表", kondatehyo},
                     {"ｱﾚﾙｷﾞｰ対応表", allergy_taiouhyo},
                     {"終了", nullptr}});
}

void chumonsho() {
  submenu("注文書", {{"注文書作成", chumonshosakusei},
                     {"注文関連登録", chumonkanren},
                     {"注文書形式", chumonshokeishiki},
                     {"終了", nullptr}});
}

void settei() {
  submenu("設定", {{"栄養素名関連", zorvsokanren},
                   {"１日栄養素基準", dayzorvsokijun},
                   {"１食栄養素基準", konzorvsokijun},
                   {"内訳名･換算率", uchiwakesettei},
                   {"ｴﾃﾞｨﾀ設定", editorsettei},
                   {"印刷開始行/列", insatukaisishinki},
                   {"成分表対応", seibunsettei},
                   {"献立表設定", kondhyosettei},
                   {"ｱﾚﾙｹﾞﾝ名", allergnmsettei},
                   {"食品ｱﾚﾙｹﾞﾝ", allergensettei},
                   {"ｱﾚﾙｷﾞｰ対象者", allergysettei},
                   {"終了", nullptr}});
}

// Slot 0 has no case of its own; slots 1 to 5 carry the numbers of the cases in zorvut_main. A new
// choice needs a slot, a case and a larger count in the Menu constructor.
void fill_main_menu(Menu& menu) {
  menu.initmenu(0, "集計注文関連");
  menu.initmenu(1, "月集計･ｸﾞﾗﾌ");
  menu.initmenu(2, "注文書");
  menu.initmenu(3, "設定");
  menu.initmenu(4, "MSDOS");
  menu.initmenu(5, "終了");
}

}  // namespace

// The graphics screen of the PC is the graphics plane behind the text: it always starts.
void zorvut_main() {
  const Program program(true);
  clear_screen();
  Menu menu(5, 1);
  for (;;) {
    locate(0, 0, 0);
    pc::con_printf("ZORV_Utility [%s] %s", today, program.emsm());
    fill_main_menu(menu);
    switch (menu.curmenu(1, 1)) {
      case 1: tukishukei(); break;
      case 2: chumonsho(); break;
      case 3: settei(); break;
      case 4: msdos(1, 1); break;
      // The loop has no exit of its own, so leaving rests on end(). Should it return, control
      // drops into default and the menu comes round again.
      case 5: program.end();
      default: break;
    }
  }
}
