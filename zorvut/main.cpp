#include "platform/terminal.h"
#include "zorvut/zorvut.h"

int main() {
  pc::TerminalHost terminal;
  zorvut_main();
}
