#include "datax.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/env.h"
#include "common/menu.h"
#include "common/shokuhin.h"
#include "common/textline.h"
#include "common/toolkit.h"
#include "kensaku.h"
#include "platform/machine.h"
#include "shokuhin.h"

FixedStr<3> Datax::junjo[kMeishoMax];

namespace {

constexpr size_t kLineLimit = 79;
constexpr size_t kEditMax = 24;
constexpr int kBlock = 20;  // rows of one block
constexpr int kValueCells = 10;
constexpr int kNameCells = 39;

// The whole part of a value, for values of any size a record may hold.
long long whole_part(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<long long>(std::clamp(static_cast<double>(v), -1e15, 1e15));
}

// The food table opened for writing one record; created empty when it is missing.
bool open_for_record(pc::File& f, const char* fname) {
  if (f.open(fname, "rb+")) return true;
  if (pc::file_exists(fname)) return false;
  pc::File create;
  return create.open(fname, "ab") && create.close() && f.open(fname, "rb+");
}

// Takes back a record that was written for a food that does not come to exist: the
// table is as it was before, or missing again.
void withdraw_record(pc::File& f, const char* fname, long table_size) {
  if (table_size >= 0) f.truncate(table_size);
  f.close();
  if (table_size < 0) pc::dos_remove(fname);
}

}  // namespace

Datax::Datax(int start, float limit) : ci(static_cast<int16_t>(start)), amax(limit) {}

void Datax::initkname(const char* fname) {
  pc::File f;
  if (!f.open(fname, "r")) {
    pc::con_printf("%sのﾌｧｲﾙがありません", fname);
    pc::sleep_seconds(1);
    pc::end_program(0);
  }
  initkname(f, fname);
}

void Datax::initkname(pc::File& f, const char* fname) {
  std::string line;
  int lines = 0;
  for (; read_text_line(f, line, kLineLimit); ++lines) {
    if (lines >= kMeishoMax) continue;
    kname[lines] = midd(line, 1, 0);
    keta[lines] = midd(line, 2, 9);
    junjo[lines] = midd(line, 3, 2);
    atai[lines] = 0;
  }
  if (lines >= kMeishoMax) {
    pc::con_printf("%sの栄養素数は%dより少なくしてください", fname, kEiyosoMax);
    pc::sleep_seconds(1);
    pc::end_program(0);
  }
  kmax = static_cast<int16_t>(lines);
}

void Datax::initatai() {
  for (int i = 0; i < kmax; ++i) {
    if (i == gun_row()) {
      atai[i] = el.gun;
    } else if (i == haiki_row()) {
      atai[i] = el.haiki;
    } else {
      atai[i] = el.element[i];
    }
  }
}

void Datax::initatai_append() {
  for (float& v : atai) v = 0;
}

void Datax::initatai_bunruihi() {
  for (int i = 0; i < kmax; ++i) atai[i] = i < kEiyosoMax ? pa.parc[i] : 0;
}

void Datax::disp(int x, int y, int namehaba, int margin, int tate, const char* fname) {
  char name_format[16];
  std::snprintf(name_format, sizeof name_format, "%%-%ds", namehaba);
  for (int i = 0; i < kmax; ++i) {
    const bool left = i < tate;
    const int line = left ? y + i : y + i - tate;
    const int name_x = left ? x : x + namehaba + margin;
    locate(name_x, line, 0);
    pc::con_printf(name_format, kname[i].c_str());
    locate(name_x + namehaba, line, 0);
    pc::con_printf(keta_format(keta[i]).c_str(), static_cast<double>(stored_value(i)));
  }
  locate(0, 24, 0);
  pc::con_puts("\033[0;32m");
  if (std::strstr(fname, "FTABLE25.DAT") != nullptr) {
    pc::con_puts("[栄養素入力] -:訂正 ESC:保存せず ﾘﾀｰﾝ:保存して終了 TAB:食品名入力");
  } else {
    pc::con_puts("[構成別分類比] -:訂正 ESC:保存せず ﾘﾀｰﾝ:保存して終了 TAB:食品名入力");
  }
  pc::con_puts("\033[37m");
}

void Datax::show_value(int x, int y, int namehaba, int margin) const {
  const bool left = ci < kBlock;
  locate(left ? x + namehaba : x + 2 * namehaba + margin, left ? y + ci : y + ci - kBlock, 0);
  pc::con_printf(keta_format(keta[ci], "", "    ").c_str(), static_cast<double>(stored_value(ci)));
}

// The group is stored as a whole number within the record's 16 bits, and shown so.
float Datax::stored_value(int row) const {
  if (row != gun_row()) return atai[row];
  return static_cast<float>(std::clamp<long long>(whole_part(atai[row]), INT16_MIN, INT16_MAX));
}

void Datax::highlight_value(int x, int y, int namehaba, int margin) const {
  const bool left = ci < kBlock;
  curdisp(left ? x + namehaba : x + 2 * namehaba + margin, left ? y + ci : y + ci - kBlock, kValueCells, 1);
}

// After a cursor move typing continues the row's whole number: its fraction is dropped.
void Datax::take_row_value(std::string& edit) const { edit = std::to_string(whole_part(atai[ci])); }

// The name field shows what will be saved: the name typed so far, over the old name.
void Datax::show_name_field(const FixedStr<43>& sname) {
  locate(5, 0, 0);
  pc::con_printf("%-*s", kNameCells, sname.c_str());
}

int Datax::inputdisp(int x, int y, int namehaba, int margin, FixedStr<43>& sname, const char* fname) {
  ci = 0;
  std::string edit;
  highlight_value(x, y, namehaba, margin);
  disp(x, y, namehaba, margin, kBlock, fname);
  for (;;) {
    const int c = pc::keyboard().getch();
    if (c == 13 || c == 27) {
      clear_screen();
      return c;
    }
    if (c == 9) {
      curdisp(5, 0, 30, 1);
      show_name_field(sname);
      readstr(sname.data(), kNameCells, 6, 1, 0);
      highlight_value(x, y, namehaba, margin);
      continue;
    }
    if (kmax == 0) continue;
    if ((c >= '0' && c <= '9') || c == '.') {
      if (edit.size() < kEditMax) edit += static_cast<char>(c);
      if (std::atof(edit.c_str()) > amax) edit = std::string(1, static_cast<char>(c));
      atai[ci] = static_cast<float>(std::atof(edit.c_str()));
      show_value(x, y, namehaba, margin);
      continue;
    }
    if (c == '-') {
      edit.clear();
      atai[ci] = 0;
      show_value(x, y, namehaba, margin);
      continue;
    }
    if (c != 10 && c != 11 && c != 12 && c != 8) continue;
    if (c == 10) ci = static_cast<int16_t>(ci + 1 < kmax ? ci + 1 : 0);
    if (c == 11) ci = static_cast<int16_t>(ci > 0 ? ci - 1 : kmax - 1);
    if (c == 12 && ci <= kBlock && ci + kBlock < kmax) ci = static_cast<int16_t>(ci + kBlock);
    if (c == 8 && ci >= kBlock) ci = static_cast<int16_t>(ci - kBlock);
    take_row_value(edit);
    highlight_value(x, y, namehaba, margin);
  }
}

void Datax::to_element() const {
  for (int i = 0; i < kmax; ++i) {
    if (i == gun_row()) {
      el.gun = static_cast<int16_t>(stored_value(i));
    } else if (i == haiki_row()) {
      el.haiki = atai[i];
    } else {
      el.element[i] = atai[i];
    }
  }
}

void Datax::save(const char* fname, long offset, const char* sname, int bango) {
  to_element();
  pc::File f;
  if (!f.open(fname, "rb+") || !f.seek(offset, SEEK_SET) || !write_element(f, el) || !f.close()) {
    report_unwritable(fname);
    return;
  }
  if (*sname != '\0' && !rewrite_name(sname, bango)) report_unwritable(datapath("FNAME40.DAT").c_str());
}

// The record is stored before the name line is appended, so a food exists exactly when
// both are written.
void Datax::save_append(const char* fname, const char* sname, int bango) {
  el = Element{};  // rows the name table does not show are zeros, never the food read last
  to_element();
  const long table_size = pc::file_size(fname);
  pc::File f;
  if (!open_for_record(f, fname)) {
    report_unwritable(fname);
    return;
  }
  if (!f.seek(element_offset(bango), SEEK_SET) || !write_element(f, el) || !f.flush()) {
    withdraw_record(f, fname, table_size);
    report_unwritable(fname);
    return;
  }
  char name[43];
  if (*sname != '\0') {
    copy_text(name, sizeof name, sname);
  } else {
    csname(name, sizeof name);
  }
  if (!append_name_line(name)) {
    withdraw_record(f, fname, table_size);
    report_unwritable(datapath("FNAME40.DAT").c_str());
    return;
  }
  if (!f.close()) report_unwritable(fname);
}

// The record is handed to the system before the name is rewritten: a program killed in
// between keeps the values, never a name without them.
void Datax::save_bunruihi(long offset, const char* sname, int bango, pc::File& fp) {
  for (int i = 0; i < kmax && i < kEiyosoMax; ++i) pa.parc[i] = atai[i];
  if (!fp.seek(offset, SEEK_SET) || !write_bunruihi(fp, pa) || !fp.flush()) {
    fp.close();
    report_unwritable(datapath("BUNRUIHI.DAT").c_str());
    return;
  }
  if (*sname != '\0' && !rewrite_name(sname, bango)) report_unwritable(datapath("FNAME40.DAT").c_str());
}

bool rewrite_name(const char* sname, int bango) {
  pc::File f;
  return f.open(datapath("FNAME40.DAT"), "r+") && f.seek(name_offset(bango), SEEK_SET) &&
         f.printf("%s\n", name40(sname).c_str()) >= 0 && f.close();
}
