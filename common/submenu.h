// A submenu beside a program's main menu, at column 15 of line 1.
#pragma once

#include <initializer_list>

struct SubmenuItem {
  const char* text;
  void (*command)();  // null while the command is still to come
};

// Runs the chosen items until the last one (終了) or ESC goes back.
void submenu(const char* title, std::initializer_list<SubmenuItem> items);
