/*
 * Creates the terminal before se3_main runs, then ends with its result.
 */
#include "platform/machine.h"
#include "platform/terminal.h"
#include "se3/se3.h"

int main(int argc, char** argv) {
  pc::TerminalHost terminal;
  pc::end_program(se3_main(argc, argv));
}
