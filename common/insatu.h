// The print origin (GYORETU.DAT: blank lines before a printout, blanks before every
// line) and the spooled printing of a text file to the printer stream.
#pragma once

#include "platform/dosfile.h"

// The origin, or 1 row and 2 columns when the file cannot be read.
void insatukaisi(int& fgyo, int& retu);
void insatukaisi(pc::File& f, int& fgyo, int& retu);
// fgyo lines of " \r\n"; retu blanks. Negative counts write nothing.
void kaisigyo(int fgyo, pc::File& wf);
void kaisiretu(int retu, pc::File& wf);

// Prints a text file line by line, each line followed by CR LF; a line longer than 199
// bytes comes out in pieces of 199 (198 where the 199th byte would split a character).
void lprint(const char* fname);
void lprint(pc::File& in, pc::File& printer);

// The printer stream: one printout, one job.
bool open_printer(pc::File& printer);

// Every printout of this program goes, once its job is whole, to vaxel-print started
// beside it (the PDF, then the print command), and is not waited for; what vaxel-print
// had to say comes up in the message box the next time the program waits for a key,
// until a key, which the box takes.
void hand_printouts_to_vaxel_print();
