/*
 * Keeps a terminal host alive while the launcher's menu runs.
 */
#include "mzorv/mzorv.h"
#include "platform/terminal.h"

int main() {
  pc::TerminalHost terminal;
  mzorv_main();
}
