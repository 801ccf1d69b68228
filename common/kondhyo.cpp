#include "kondhyo.h"

#include "textline.h"

namespace {

bool blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// A control code (a tab, a stray NUL) stands as a blank: the page draws text only.
bool read_line(pc::File& f, std::string& line) {
  if (!read_text_line(f, line, kKondhyoLine)) return false;
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return true;
}

}  // namespace

Kondhyo kondhyo_default() { return {"", {"献立は都合により変更することがあります。"}}; }

Kondhyo read_kondhyo(pc::File& f) {
  Kondhyo k;
  std::string line;
  if (!read_line(f, k.name)) return k;
  while (k.notes.size() < kKondhyoNotes && read_line(f, line)) k.notes.push_back(line);
  while (!k.notes.empty() && blank(k.notes.back())) k.notes.pop_back();
  return k;
}

std::string kondhyo_text(const Kondhyo& k) {
  std::string text = k.name + "\r\n";
  for (const std::string& note : k.notes) text += note + "\r\n";
  return text;
}
