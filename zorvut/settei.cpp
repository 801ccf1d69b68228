#include "settei.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/allergen.h"
#include "common/allergy.h"
#include "common/env.h"
#include "common/insatu.h"
#include "common/kondhyo.h"
#include "common/menu.h"
#include "common/seibunmap.h"
#include "common/message.h"
#include "common/textline.h"
#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/shell.h"
#include "platform/sjis.h"

namespace {

constexpr const char* kDefaultEditor = "SE3";
constexpr int kEditorField = 8;
constexpr size_t kEditorLine = 9;
constexpr int kNotFound = 127;  // the shell's status for a command it cannot find

// Field-input code of cursor up.
constexpr int kFieldUp = 5;

std::string editor_file() { return datapath("EDITOR.DAT"); }

bool write_lines(const std::string& path, const std::string& text) {
  pc::File f;
  if (f.open(path, "w") && f.puts(text) && f.close()) return true;
  report_unwritable(path);
  return false;
}

}  // namespace

// The name ends at a control code: a NUL would leave the command line without its editor.
FixedStr<10> read_editor_name(pc::File& f) {
  std::string line;
  read_text_line(f, line, kEditorLine);
  const size_t end = std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }) -
                     line.begin();
  line.resize(end);
  if (line.find_first_not_of(' ') == std::string::npos) return FixedStr<10>(kDefaultEditor);
  return FixedStr<10>(line);
}

void editornameload(FixedStr<10>& ed) {
  const std::string path = editor_file();
  pc::File f;
  if (f.open(path, "r")) {
    ed = read_editor_name(f);
    return;
  }
  pc::con_printf("%sがありません", path.c_str());
  pc::sleep_seconds(2);
  ed = kDefaultEditor;
}

// The window starts from "SE3" when there is no EDITOR.DAT, without a message.
FixedStr<kEditorField + 1> current_editor() {
  pc::File f;
  if (!f.open(editor_file(), "r")) return FixedStr<kEditorField + 1>(kDefaultEditor);
  return FixedStr<kEditorField + 1>(read_editor_name(f));
}

void editorsettei() {
  FixedStr<kEditorField + 1> name = current_editor();
  WINDOW w;
  WINopen(&w, 40, 5, 49, 7, kWinShadow, 39, 33, 33);
  WINtitle(&w, 0, 0, 36, "ｴﾃﾞｨﾀ名");
  WINdputf(&w, 1, 1, "%-8s", name.c_str());
  const int key = readstr(name.data(), kEditorField, 41, 6, 0);
  WINclose(&w);
  if (key == 27) return;
  std::string line(name);
  line = line.substr(0, line.find_first_of("\r\n"));
  write_lines(editor_file(), line + "\n");
}

void uchiwakesettei() {
  edit_data_file("内訳.dat");
  clear_screen();
}

void seibunsettei() {
  const std::string path = datapath("SEIBUN.MAP");
  if (!pc::file_exists(path)) {
    initsketa();
    std::vector<std::string> names;
    for (int k = 0; k < kEiyosoMax; ++k) names.emplace_back(kname[k]);
    pc::File f;
    const std::string text = seibun_map_text(seibun_map_of_names(names), names);
    if (!f.open(path, "wb") || !f.puts(text) || !f.close()) {
      say_message(path + "に書き込めません");
      return;
    }
  }
  edit_data_file("SEIBUN.MAP");
  clear_screen();
}

// A text table the kitchen does not have yet is written first with what the programs take
// without it, so that the editor shows its lines.
void edit_text_table(const char* name, const std::string& initial) {
  const std::string path = datapath(name);
  if (!pc::file_exists(path) && !replace_data_text(path, initial)) {
    say_message(path + "に書き込めません");
    return;
  }
  edit_data_file(name);
  clear_screen();
}

void kondhyosettei() { edit_text_table(kKondhyoFile, kondhyo_text(kondhyo_default())); }

void allergnmsettei() { edit_text_table(kAllergnmFile, allergen_names_text(allergen_default())); }

void allergensettei() {
  const AllergenNames names = allergen_default();
  edit_text_table(kAllergenFile, allergen_table_text({}, names, [](int) { return std::string(); }));
}

// The file is made without access for others, and opened only while they have none.
void allergysettei() {
  const std::string path = datapath(kAllergyFile);
  if (!pc::file_exists(path) && !pc::dos_create_private(path, diners_template())) {
    say_message(path + "に書き込めません");
    return;
  }
  if (pc::others_may_access(path)) {
    say_message(others_may_read_message());
    return;
  }
  edit_data_file(kAllergyFile);
  clear_screen();
}

// The editor is a program started with the file as its one argument, never a command
// line: a data directory shared by several users must not run one user's text as another's
// command. A name no program has is refused, and SE3 edits instead.
void edit_data_file(const char* name) {
  FixedStr<10> ed;
  editornameload(ed);
  if (!program_name_ok(ed)) {
    say_message(std::string(ed) + "は名前に使えません");
    ed = kDefaultEditor;
  }
  if (pc::run_program({pc::sjis_to_utf8(ed), pc::host_path(datapath(name))}) != kNotFound) return;
  say_message(std::string(ed) + "が見つかりません");
}

bool program_name_ok(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '+';
  });
}

void run_child(const std::string& line, const char* command) {
  if (pc::run_command(line) != kNotFound) return;
  say_message(std::string(command) + "が見つかりません");
}

// ESC in either field keeps both values as they were; Return writes both.
void insatukaisishinki() {
  int fgyo = 1, retu = 2;
  insatukaisi(fgyo, retu);
  WINDOW w;
  WINopen(&w, 37, 5, 51, 8, kWinShadow, 8, 39, 33);
  WINtitle(&w, 0, 0, 36, "印刷開始行/列");
  WINdputf(&w, 1, 1, "行:%3d", fgyo);
  WINdputf(&w, 1, 2, "列:%3d", retu);
  color(5);
  int field = 0;
  int key = 0;
  for (;;) {
    key = readint(field == 0 ? &fgyo : &retu, 3, 41, 6 + field, 0);
    if (key == 13 || key == 27) break;
    field = key == kFieldUp ? 0 : 1;
  }
  WINclose(&w);
  if (key == 27) return;
  char text[32];
  std::snprintf(text, sizeof text, "%d\n%d\n", fgyo, retu);
  write_lines(datapath("GYORETU.DAT"), text);
}
