/*
 * Brackets a program's run: the constructor sets the machine up, and end undoes the screen and
 * break settings before leaving.
 */
#include "program.h"

#include <ctime>

#include "env.h"
#include "hozon.h"
#include "menu.h"
#include "toolkit.h"
#include "platform/machine.h"

Program::Program(bool text25)
    : emsm_(pc::ems_request(16) ? "EMS_on" : "EMS_off"), save_cbrk_(pc::break_checking()) {
  // The initialiser list has already read the break setting, which the next line changes, so end
  // can restore it.
  const std::time_t t = pc::now();
  pc::set_break_checking(false);
  maketoday(t);
  tinit();
  if (text25) cscreen(0);
  pc::screen().plane_clear();  // the graphics plane behind the text
  initenv();
  finish_saves_at_start();
}

void Program::end(int status) const {
  pc::screen().plane_clear();
  tterm();
  pc::set_break_checking(save_cbrk_);
  pc::end_program(status);
}
