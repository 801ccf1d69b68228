// Saves cut off by a kill or a crash: the programs finish them before they read the files.
#pragma once

// At start: a save that was cut off is finished (or undone) and the temporaries of one
// cut off before its journal are removed; what cannot be done is said. So is a food
// table or MNAME.DAT that is missing while its .OLD copy is there, with what to do.
void finish_saves_at_start();

// Before a set of files is read: a save cut off since the start is finished first.
void finish_saves();
