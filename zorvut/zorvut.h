#pragma once

// The utility program: its start, title line, menus, command loop and end.
void zorvut_main();
