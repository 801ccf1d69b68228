// The launcher: starts the main program, the utility program or typed commands.
#pragma once

[[noreturn]] void mzorv_main();
