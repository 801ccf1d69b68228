// The main program: start-up, the main menu with its submenus, the command loop and
// the orderly end.
#pragma once

[[noreturn]] void zorv_main();
