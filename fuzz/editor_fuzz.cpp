// EDITOR.DAT: the name of the editor the text tables are opened with.
#include <cstdlib>

#include "fuzz/harness.h"
#include "zorvut/settei.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    const FixedStr<10> name = read_editor_name(f);
    if (name.empty()) std::abort();  // never a command line without its editor
  });
  return 0;
}
