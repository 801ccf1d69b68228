// KONDHYO.DAT, the kitchen's name and the notes of its monthly menu: whatever the file
// holds, no line runs past its room and none carries a control code, the notes stay within
// the page's, and the file written of them reads back the same.
#include <cstdlib>

#include "common/kondhyo.h"
#include "fuzz/harness.h"

namespace {

bool fits(const std::string& line) {
  if (line.size() > kKondhyoLine) return false;
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    pc::File f = fuzz::memory_file(fuzz::bytes(data, size), "r");
    const Kondhyo k = read_kondhyo(f);
    if (!fits(k.name) || k.notes.size() > kKondhyoNotes) std::abort();
    for (const std::string& note : k.notes) {
      if (!fits(note)) std::abort();
    }
    const std::string text = kondhyo_text(k);
    pc::File again = fuzz::memory_file(text, "r");
    const Kondhyo back = read_kondhyo(again);
    if (back.name != k.name || back.notes != k.notes) std::abort();
  });
  return 0;
}
