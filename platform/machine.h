// The one PC every program runs on: its screen, console, keyboard, the host behind
// them, and the small machine services (clock, pauses, break switch, EMS, program end).
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "host.h"
#include "keyboard.h"
#include "screen.h"

namespace pc {

Screen& screen();
Console& console();
Keyboard& keyboard();
Host& host();

// Installs the host behind the machine and gives it a fresh screen and console.
void boot(Host& h);

// The console stream, as the programs' standard output.
int con_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void con_puts(std::string_view s);

std::time_t now();
void sleep_seconds(int seconds);
int run_command(std::string_view sjis_line);
int run_program(const std::vector<std::string>& utf8_args);
[[noreturn]] void end_program(int status);

// The operating system's extended break checking; kept for the programs to save and
// restore. Ctrl-C never interrupts a program here (the terminal runs without ISIG).
bool break_checking();
void set_break_checking(bool on);

// Expanded memory for code swapping: this machine has none.
bool ems_request(int pages);

}  // namespace pc
