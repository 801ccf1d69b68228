// Where users find their printouts: every finished printer job becomes a PDF of the same
// name beside it, and goes to the print command that PRINTER.ENV names, if any. The
// working programs leave this to vaxel-print, which they start for each job.
#pragma once

#include <string>
#include <string_view>

namespace printer {

// The PDF beside a job: its name with ".pdf" in place of its extension.
std::string pdf_of(const std::string& job);

// The title in words (UTF-8) of a printout named print/YYYYMMDD-HHMMSS-NNN-<kind>-<subject>…
// .prn, e.g. "献立 HS261001 の献立表"; empty for a job whose name does not say what it is.
std::string printout_title(const std::string& job);

// The PDF of one job, written whole or not at all, then the print command with the PDF;
// what failed (Shift-JIS, one line), empty when all went well. The job stays whatever
// happens, and so does a PDF once made.
std::string hand_off(const std::string& job);

// The print command: the first line of PRINTER.ENV in the working directory, empty
// when there is none.
std::string print_command();
// The command a PRINTER.ENV of these bytes names: its first line, empty when blank.
std::string print_command_of(std::string_view bytes);

}  // namespace printer
