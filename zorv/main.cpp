/*
 * Sets up terminal and printout handling, then runs the program.
 */
#include "common/insatu.h"
#include "platform/terminal.h"
#include "zorv/zorv.h"

int main() {
  // A named local, so it lives until zorv_main has returned.
  pc::TerminalHost terminal;
  hand_printouts_to_vaxel_print();
  zorv_main();
}
