// The command loop ("MSDOS") of the three programs: typed lines run through the
// command interpreter until the user types EXIT.
#pragma once

// Clears the screen and shows the prompt at column x, line y (0-based) for each line.
void msdos(int x, int y);
