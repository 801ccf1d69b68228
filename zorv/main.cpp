#include "common/message.h"
#include "platform/terminal.h"
#include "printer/hand_off.h"
#include "zorv/zorv.h"

int main() {
  pc::TerminalHost terminal;
  printer::install_hand_off(say_message);
  zorv_main();
}
