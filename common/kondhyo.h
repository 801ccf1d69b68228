// KONDHYO.DAT: what the monthly menu for families carries besides the plans. A Shift-JIS
// text table, lines ended by CR LF: the first line the kitchen's name, each further line a
// note printed under the table.
#pragma once

#include <string>
#include <vector>

#include "platform/dosfile.h"

constexpr const char* kKondhyoFile = "KONDHYO.DAT";
constexpr size_t kKondhyoLine = 200;  // bytes kept of a line
constexpr size_t kKondhyoNotes = 8;   // notes a page has room for

struct Kondhyo {
  std::string name;
  std::vector<std::string> notes;
};

// What a kitchen without the file gets: no name and the one usual note.
Kondhyo kondhyo_default();
// An open file's name and notes; blank lines after the last note are no notes, and notes
// beyond the page's room are left out.
Kondhyo read_kondhyo(pc::File& f);
// The file's bytes for a name and notes.
std::string kondhyo_text(const Kondhyo& k);
