/*
 * Keeps the terminal host in being while the graph program runs.
 */
#include "kurvex/kurvex.h"
#include "platform/terminal.h"

int main() {
  pc::TerminalHost terminal;
  kurvex_main();
}
