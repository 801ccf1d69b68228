// The numbered vertical menu every program navigates by, and the small console
// helpers that come with it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "fixedstr.h"

class Menu {
 public:
  Menu(int m, int xxi);

  // Row 0 is the title, rows 1 to max the items.
  void initmenu(int x, const char* komoku);
  void menudisp(int highlighted, int x, int y);
  // Shows the menu with its title at column x, line y and returns the item chosen,
  // or 0 when the user left with ESC (or typed the number 0).
  int curmenu(int x, int y);

 private:
  static constexpr int kRows = 20;

  int16_t max;
  FixedStr<30> k[kRows];
  int16_t xi;
};

// Moves the console cursor to column x, line y (0-based); sw = 0 hides the cursor.
void locate(int x, int y, int sw);
// The bytes locate writes, added to out: a screen built in one text moves the same way.
void append_locate(std::string& out, int x, int y, int sw);
// Clears the console screen and puts the cursor at the top left.
void clear_screen();
// Ends the text at its first CR or LF.
void ncut(char* comm);

// The start-up date, "Www Mmm dd yyyy", made once by maketoday.
extern char today[30];
void maketoday(std::time_t t);
void todayis(char* td);
