#include "platform/terminal.h"
#include "zorv/zorv.h"

int main() {
  pc::TerminalHost terminal;
  zorv_main();
}
