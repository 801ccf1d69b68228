#include "se3/se3.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "common/toolkit.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "se3/fairu.h"
#include "se3/gyou.h"
#include "se3/henshusha.h"

namespace {

constexpr int kTitleColor = 39;  // reverse white
constexpr int kTextColor = 7;
constexpr int kKeyColor = 5;
constexpr int kNotFound = 127;  // the shell's status for a command it did not find
constexpr const char* kNokoriSuffix = ".utf8-edit.txt";

struct Taisho {
  std::string hyoji;  // the name as given, for the screen (Shift-JIS)
  std::string path;   // the host path
};

// One edit: the file as it was, and the copy the editor works on.
struct Shigoto {
  Taisho taisho;
  std::string bytes;
  bool existed = false;
  Genpon genpon;
  std::string editor;
  std::string copy_path;
  std::string copy;
};

std::string bun(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string bun(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, fmt, again);
  va_end(again);
  return text;
}

void title() {
  _tcls();
  dispf(1, 1, kTitleColor, " SE3 ");
}

// The lines on a screen of their own; waits for a key.
void shiraseru(const std::vector<std::string>& lines) {
  title();
  int y = 3;
  for (const std::string& line : lines) dispf(3, y++, kTextColor, "%s", line.c_str());
  dispf(3, y + 1, kKeyColor, "何かキーを押してください");
  pc::keyboard().getch();
}

// A DOS name is mapped as the suite maps its data paths; a name Shift-JIS cannot hold
// can only be a host path.
Taisho taisho_of(const char* utf8_arg) {
  std::string sjis;
  if (pc::sjis_of_utf8(utf8_arg, sjis)) return {sjis, pc::host_path(sjis)};
  return {pc::utf8_to_sjis(utf8_arg), utf8_arg};
}

bool yomu(Shigoto& s) {
  const char* name = s.taisho.hyoji.c_str();
  const Yomi yomi = yomikomu(s.taisho.path, s.bytes);
  s.existed = yomi == Yomi::Ok;
  if (yomi == Yomi::Failed) {
    shiraseru({bun("%sを読めません", name)});
    return false;
  }
  if (yomi == Yomi::Missing && !folder_exists_for(s.taisho.path)) {
    shiraseru({bun("%sのフォルダがありません", name)});
    return false;
  }
  Ichi bad;
  if (genpon_yomu(s.bytes, s.genpon, bad)) return true;
  shiraseru({bun("%sはシフトJISのテキストではありません", name),
             bun("%zu行 %zu桁目のバイト %02X を読めません", bad.gyo, bad.keta, static_cast<unsigned>(bad.code))});
  return false;
}

std::string kakikaeteinai(const Shigoto& s) { return bun("%sは書き換えていません", s.taisho.hyoji.c_str()); }

// The edited text kept beside the file, and the lines that say so.
std::vector<std::string> nokosu(const Shigoto& s, const std::string& edited) {
  std::string hyoji = s.taisho.hyoji;
  hyoji += kNokoriSuffix;
  std::string path = s.taisho.path;
  path += kNokoriSuffix;
  if (!okikaeru(path, edited)) return {kakikaeteinai(s), bun("編集したテキストを%sに残せません", hyoji.c_str())};
  return {kakikaeteinai(s), bun("編集したテキストは%sに残しました", hyoji.c_str())};
}

int owaru(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  shiraseru(lines);
  return 1;
}

// A non-zero status is the editor's way of saying the edit is not to be taken.
int torikesu(const Shigoto& s, int status, const std::string& edited) {
  const std::string said = bun("エディタが終了コード %d で終わりました", status);
  if (edited == s.copy) return owaru({said}, {kakikaeteinai(s)});
  return owaru({said}, nokosu(s, edited));
}

int kakikomu(const Shigoto& s, const std::string& bytes, const std::string& edited) {
  if (bytes == s.bytes || (!s.existed && bytes.empty())) return 0;
  if (okikaeru(s.taisho.path, bytes)) return 0;
  return owaru({bun("%sに書き込めません", s.taisho.hyoji.c_str())}, nokosu(s, edited));
}

std::string kakenai(const Ichi& bad) {
  if (bad.code == 0) return bun("%zu行 %zu桁目に UTF-8 として読めないバイトがあります", bad.gyo, bad.keta);
  return bun("%zu行 %zu桁目の文字 U+%04X はシフトJISにありません", bad.gyo, bad.keta, static_cast<unsigned>(bad.code));
}

// The question leaves a blank screen behind, which is what stays after a good edit.
bool naosu_ka(const Ichi& bad) {
  title();
  dispf(3, 3, kTextColor, "%s", kakenai(bad).c_str());
  const bool yes = confirm1(3, 5, "エディタでその行を直しますか？") == 1;
  _tcls();
  return yes;
}

// The editor, again at the line that cannot be written, until the text can be or the
// user gives up.
int henshu(const Shigoto& s) {
  for (size_t line = 0;;) {
    const int status = henshusha_kido(henshu_command(s.editor, s.copy_path, line));
    if (status == kNotFound || status < 0) {
      return owaru({bun("%sが見つかりません", pc::utf8_to_sjis(s.editor).c_str())}, {kakikaeteinai(s)});
    }
    std::string edited;
    if (yomikomu(s.copy_path, edited) != Yomi::Ok) return owaru({"編集したテキストを読めません"}, {kakikaeteinai(s)});
    if (status != 0) return torikesu(s, status, edited);
    std::string bytes;
    Ichi bad;
    if (kakimodosu(s.genpon, edited, bytes, bad)) return kakikomu(s, bytes, edited);
    if (!naosu_ka(bad)) return owaru({kakenai(bad)}, nokosu(s, edited));
    line = bad.gyo;
  }
}

}  // namespace

int se3_main(int argc, char** argv) {
  tinit();
  if (argc != 2) return owaru({"使い方: SE3 ファイル名"}, {});
  Shigoto s;
  s.taisho = taisho_of(argv[1]);
  if (!yomu(s)) return 1;
  s.editor = henshusha_erabu();
  if (s.editor.empty()) {
    return owaru({"エディタが見つかりません", "環境変数 VISUAL に使うエディタを指定してください (例: VISUAL=vi)"}, {});
  }
  const Sagyoba sagyoba;
  s.copy_path = sagyoba.dir() + "/" + base_name(s.taisho.path);
  s.copy = henshu_text(s.genpon);
  if (sagyoba.dir().empty() || !atarashiku_kaku(s.copy_path, s.copy)) {
    return owaru({"作業用のコピーを作れません"}, {kakikaeteinai(s)});
  }
  return henshu(s);
}
