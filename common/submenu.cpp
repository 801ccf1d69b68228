/*
 * Shows a titled menu and runs the chosen command, redrawing after each, until the last item or 0
 * is chosen.
 */
#include "submenu.h"

#include "menu.h"

void submenu(const char* title, std::initializer_list<SubmenuItem> items) {
  const int count = static_cast<int>(items.size());
  Menu menu(count, 1);
  for (;;) {
    menu.initmenu(0, title);
    int row = 1;
    for (const SubmenuItem& item : items) menu.initmenu(row++, item.text);
    const int chosen = menu.curmenu(15, 1);
    // The last item leaves here, so its command is never called.
    if (chosen == 0 || chosen == count) {
      clear_screen();
      return;
    }
    if (chosen < 1 || chosen > count) continue;
    const SubmenuItem& item = items.begin()[chosen - 1];
    if (item.command != nullptr) item.command();
  }
}
