// The dish and menu-plan commands of the main program's 料理登録 and 献立作成 menus.
#pragma once

#include <vector>

#include "common/toolkit.h"

void ryorigroup();
void ryorishinki();
void ryoritese();
void kondateshinki();
void kondatetese();
void kondatesakujo();

// The plan choice in the subfolder dirname for files of the extension kakuchosi: -2 when
// a plan was chosen (kondatename and its date are set), -1 when left. With fmark 1 the
// list marks several plans for the delete command.
int dirfnameselect(const char* dirname, const char* kakuchosi, int fmark);
int filedisp(int fmark);

// The cells where the submenu stands, kept while a command runs.
class SubmenuArea {
 public:
  SubmenuArea() : buf_(textsize(1, 1, 15, 15)) { textget(1, 1, 15, 15, buf_.data()); }
  ~SubmenuArea() { textput(1, 1, 15, 15, buf_.data()); }
  SubmenuArea(const SubmenuArea&) = delete;
  SubmenuArea& operator=(const SubmenuArea&) = delete;

 private:
  std::vector<uint8_t> buf_;
};
