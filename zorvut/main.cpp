#include "common/message.h"
#include "platform/terminal.h"
#include "printer/hand_off.h"
#include "zorvut/zorvut.h"

int main() {
  pc::TerminalHost terminal;
  printer::install_hand_off(say_message);
  zorvut_main();
}
