/*
 * Sets up the terminal and printout handover, then runs the menu.
 */
#include "common/insatu.h"
#include "platform/terminal.h"
#include "zorvut/zorvut.h"

int main() {
  pc::TerminalHost terminal;
  hand_printouts_to_vaxel_print();
  zorvut_main();
}
