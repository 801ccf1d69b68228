#include "msdos.h"

#include <strings.h>

#include "menu.h"
#include "platform/machine.h"

namespace {

// A command line is read up to the screen width and run whole.
constexpr int kCommandSize = 81;

}  // namespace

void msdos(int x, int y) {
  for (;;) {
    clear_screen();
    locate(x, y, 0);
    pc::con_puts("ｺﾏﾝﾄﾞを入力してください(EXITで終了)>");
    char comm[kCommandSize];
    pc::console().read_line(comm, sizeof comm);
    if (strcasecmp(comm, "EXIT") == 0) return;
    pc::run_command(comm);
  }
}
