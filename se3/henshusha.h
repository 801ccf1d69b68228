// The user's own editor: which one, and running it on the copy with the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// True when the command's first word names SE3 (any directory, any letter case).
bool names_se3(std::string_view command);

// The editor command as the user wrote it: VISUAL, then EDITOR (each passed over when
// empty or when it names SE3, which would start this program again), then the first of
// nano and vi on PATH. Empty when there is none.
std::string henshusha_erabu();

// The command line that opens the file in the editor, at the line when line > 0.
std::string henshu_command(const std::string& editor, const std::string& path, size_t line);

// Runs the line through the shell with the terminal handed over, its character type a
// UTF-8 one, and gives the exit status (127: the shell did not find the command).
int henshusha_kido(const std::string& command);
