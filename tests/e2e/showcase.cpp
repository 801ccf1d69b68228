// A screen for the terminal tests: a framed window with a shadow and a title, and
// lines whose ambiguous-width glyphs must not shift the cells after them.
#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/terminal.h"

int main() {
  pc::TerminalHost terminal;
  tinit();
  dispf(1, 1, 7, "※①ABC|");
  dispf(1, 2, 5, "▲△―…X|");
  WINDOW w;
  WINopen(&w, 10, 4, 40, 9, kWinShadow, 7, 7, 33);
  WINtitle(&w, 0, 0, 36, " 確  認 ");
  WINdput(&w, 2, 2, "献立①の※印");
  WINDOW curved;
  WINopen(&curved, 45, 4, 60, 7, kWinCurved, 6, 6);
  dispf(1, 12, 7, "press a key");
  pc::keyboard().getch();
  WINclose(&curved);
  WINclose(&w);
  pc::con_puts("\033[2J");
  tterm();
  pc::end_program(0);
}
