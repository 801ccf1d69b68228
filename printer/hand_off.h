// Where users find their printouts: every finished printer job becomes a PDF of the same
// name beside it, and goes to the print command that PRINTER.ENV names, if any.
#pragma once

#include <string>
#include <string_view>

namespace printer {

// What the hand-off has to say (Shift-JIS): a PDF that cannot be made, a print command
// that failed.
using Say = void (*)(std::string_view text);
// Makes every printer job of this program go through hand_off; say shows its messages,
// by default on the bottom line, cut to it.
void install_hand_off(Say say = nullptr);
// The PDF of one job, then the print command; what fails is said on the screen, and the
// job and the PDF stay whatever happens.
void hand_off(const std::string& job);

// The print command: the first line of PRINTER.ENV in the working directory, empty
// when there is none.
std::string print_command();
// The command a PRINTER.ENV of these bytes names: its first line, empty when blank.
std::string print_command_of(std::string_view bytes);

}  // namespace printer
