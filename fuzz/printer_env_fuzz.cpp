// PRINTER.ENV: the print command every PDF is handed to.
#include <cstdlib>

#include "fuzz/harness.h"
#include "printer/hand_off.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string command = printer::print_command_of(fuzz::bytes(data, size));
  if (command.find_first_of("\r\n") != std::string::npos) std::abort();  // one line, never two commands
  return 0;
}
