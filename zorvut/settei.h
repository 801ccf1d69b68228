// The settings the utility program keeps: the external editor (EDITOR.DAT) that the text
// tables are edited with, and the print origin (GYORETU.DAT).
#pragma once

#include <string>
#include <string_view>

#include "common/fixedstr.h"
#include "platform/dosfile.h"

// The editor named in EDITOR.DAT; "%sがありません" and a pause, then "SE3", without it.
void editornameload(FixedStr<10>& ed);
// Line 1 of an open EDITOR.DAT: the name, or "SE3" for an empty or blank one.
FixedStr<10> read_editor_name(pc::File& f);
void editorsettei();
void uchiwakesettei();
// 成分表対応: SEIBUN.MAP in the editor, written first from the nutrients' names when the
// kitchen has none.
void seibunsettei();
// 献立表設定: KONDHYO.DAT in the editor, the kitchen's name and the notes of its monthly menu.
void kondhyosettei();
// ｱﾚﾙｹﾞﾝ名: ALLERGNM.DAT, the allergens and whether labelling is mandatory.
void allergnmsettei();
// 食品ｱﾚﾙｹﾞﾝ: ALLERGEN.DAT, the allergens each food holds.
void allergensettei();
// ｱﾚﾙｷﾞｰ対象者: ALLERGY.DAT, the diners who must avoid allergens; personal data.
void allergysettei();
// A text table of the data directory in the editor, written first as initial when missing.
void edit_text_table(const char* name, const std::string& initial);
void insatukaisishinki();

// Runs the editor on a file of the data directory, the file's mapped path its argument.
void edit_data_file(const char* name);
// A name a program on the path can have: letters, digits and . _ - +.
bool program_name_ok(std::string_view name);
// Runs a command line; a command the shell cannot find is said for 2 seconds.
void run_child(const std::string& line, const char* command);
