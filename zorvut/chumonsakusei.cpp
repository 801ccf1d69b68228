// The order-sheet data list: the shops with the marks of their order-line files, a shop
// renamed, a shop's sheet opened, and the plans chosen and marked for their order lines.
#include "chumonsakusei.h"

#include <algorithm>

#include "chumonsho.h"
#include "common/env.h"
#include "common/menu.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

FixedStr<3> umu[kMiseMax];
std::array<int16_t, kCmrNameMax> mark;

namespace {

constexpr int kMiseTate = 23;
constexpr int kMiseHaba = 25;
constexpr int kPlanTate = 13;
constexpr int kPlanHaba = 9;
constexpr int kPlanColumns = 8;
constexpr int kPlanTop = 12;      // screen line of the plan list's first row
constexpr int kMessageX = 1;      // 0-based, on the last row of the shop list
constexpr int kMessageY = 23;
constexpr int kLineBlanks = 77;

constexpr int kReturn = 13;
constexpr int kEsc = 27;
constexpr int kTab = 9;

constexpr int kPlain = 7;
constexpr int kCursorCode = 39;
constexpr int kMarkedCode = 37;

struct RawKey {
  int ch;    // character code, 0 for the keys told by their scan code
  int scan;
};

RawKey read_key() {
  const uint16_t k = pc::keyboard().read_raw();
  return {k & 0xFF, k >> 8};
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

void message_line() {
  locate(kMessageX, kMessageY, 0);
  pc::con_printf("%*s", kLineBlanks, "");
  locate(kMessageX, kMessageY, 0);
}

void shop_cell(int now, int code) {
  const int x = kMiseHaba * (now / kMiseTate) + 2;
  const int y = now % kMiseTate + 2;
  color_(x, y, x + kMiseHaba - 1, y, code);
}

void show_shop_number(int now) { dispf(2, 1, 6, " 店番号:%2d ", now + 1); }

// A missing MISENAME.dat is said on the message line; the list redraws over it.
void load_names(WINDOW* w) {
  message_line();
  misenameload();
  misenamedisp(w, kMiseTate, kMiseHaba);
}

// A name that cannot be saved goes back to the one in the file.
void rename_shop(WINDOW* w, int now) {
  const FixedStr<kMiseName + 1> kept = misename[now];
  misenametese(now, kMiseTate);
  message_line();
  if (!misenamesave()) misename[now] = kept;
  misenamedisp(w, kMiseTate, kMiseHaba);
}

// Digits go on in one buffer until one makes it exceed 50; it then starts over.
int typed_shop(int c, int& typed) {
  typed = typed * 10 + (c - '0');
  if (typed > kMiseMax) typed = c - '0';
  return typed == 0 ? 0 : typed - 1;
}

int moved_shop(int scan, int now) {
  if (scan == pc::scan::kUp) return std::max(now - 1, 0);
  if (scan == pc::scan::kDown) return std::min(now + 1, kMiseMax - 1);
  if (scan == pc::scan::kLeft && now >= kMiseTate) return now - kMiseTate;
  if (scan == pc::scan::kRight && now < kMiseMax - kMiseTate) return now + kMiseTate;
  return now;
}

// The shop under the cursor after the key, -1 to leave.
int shop_key(WINDOW* w, RawKey k, int now, int& typed) {
  if (is_digit(k.ch)) return typed_shop(k.ch, typed);
  switch (k.ch) {
    case '-': typed = 0; return 0;
    case kTab: rename_shop(w, now); return now;
    case kReturn: kakuchumonshodisp(now); return now;
    case kEsc: return -1;
    case 0: break;
    default: return now;
  }
  if (k.scan != pc::scan::kF1) return moved_shop(k.scan, now);
  kdtload();
  load_names(w);
  return now;
}

void shop_list(WINDOW* w) {
  int now = 0;
  int typed = 0;
  dispf(2, 1, 6, "店番号:%2d", now + 1);
  while (now >= 0) {
    shop_cell(now, kCursorCode);
    const RawKey k = read_key();
    shop_cell(now, kPlain);
    now = shop_key(w, k, now, typed);
    if (now >= 0) show_shop_number(now);
  }
}

// ---- the plan choice

int plan_key(RawKey k, int& i) {
  if (k.ch == ' ') mark[i] = mark[i] == 1 ? 0 : 1;
  if (k.ch == kReturn) return -2;
  if (k.ch == kEsc) return -1;
  if (k.ch != 0) return 0;
  if (k.scan == pc::scan::kUp) i = std::max(i - 1, 0);
  if (k.scan == pc::scan::kDown) i = std::min(i + 1, kCmrNameMax - 1);
  if (k.scan == pc::scan::kLeft && i >= kPlanTate) i -= kPlanTate;
  if (k.scan == pc::scan::kRight && i / kPlanTate < kPlanColumns && i < kCmrNameMax - kPlanTate) i += kPlanTate;
  return 0;
}

// The typed year and month, or day; the key that ended the field.
int ask_yymmdd(std::string& text) {
  WINDOW box;
  WINopen(&box, 37, 2, 56, 4, kWinShadow, 5, 6, 33);
  WINtitle(&box, 0, 0, 36, "YYMM(DD)[ESC:終了]");
  char buf[7] = "";
  const int key = readstr(buf, 6, 38, 3, 0);
  WINclose(&box);
  text = buf;
  return key;
}

// Six characters are one day; anything shorter a month or any prefix.
std::string pattern_of(const std::string& text) {
  std::string pattern = "??";
  pattern += text;
  if (text.size() != 6) pattern += '*';
  return pattern;
}

void make_lines() {
  WINDOW w;
  WINopen(&w, 20, 8, 56, 9, kWinNoFrame, kCursorCode);
  WINcls(&w);
  WINdput(&w, 2, 1, "処理中です。しばらくおまちください");
  chumonsho_out();
  WINclose(&w);
}

}  // namespace

std::string chu_path(int i) {
  std::string name = std::to_string(i);
  name += ".CHU";
  return datapath(name.c_str());
}

void chumonshosakusei() {
  WINDOW w;
  WINopen(&w, 1, 1, 79, 25, kWinCurved, kPlain, 6);
  const int cursor_before = cursormode();
  cursor(0);
  WINtitle(&w, 0, 0, 36, "注文書ﾃﾞｰﾀ一覧");
  WINtitle(&w, 1, 0, 4, "TAB:店名 F1:献立ﾌｧｲﾙ選択 ﾘﾀｰﾝ:注文書表示 -:訂正 ESC:終了");
  load_names(&w);
  const int answer = confirm2(40, 22, "新規作成しますか");
  if (answer == 1) {
    misefiledel();
    misenamedisp(&w, kMiseTate, kMiseHaba);
  }
  if (answer != 0) shop_list(&w);
  cursor(cursor_before);
  WINclose(&w);
}

// A missing file is no error; one that is there after its removal is said.
bool misefiledel() {
  bool all = true;
  for (int i = 0; i < kMiseMax; ++i) {
    const std::string path = chu_path(i);
    if (!pc::file_exists(path) || pc::dos_remove(path)) continue;
    message_line();
    pc::con_printf("%sを削除できません", path.c_str());
    pc::sleep_seconds(2);
    all = false;
  }
  return all;
}

void umuload() {
  for (int i = 0; i < kMiseMax; ++i) {
    pc::File f;
    umu[i] = f.open(chu_path(i), "rb") ? "有" : "　";
  }
}

void misenamedisp(WINDOW* w, int tate, int xhaba) {
  umuload();
  if (tate <= 0) return;
  WINcls(w);
  for (int i = 0; i < kMiseMax; ++i) {
    WINdputf(w, xhaba * (i / tate) + 1, i % tate + 1, "%2d%2s%-20s", i + 1, umu[i].c_str(), misename[i].c_str());
  }
}

void misenametese(int now, int tate) {
  if (now < 0 || now >= kMiseMax) return;
  const int y = tate > 0 && now % tate > 12 ? 5 : 20;
  WINDOW w;
  WINopen(&w, 35, y, 56, y + 2, kWinShadow, 5, 6, 33);
  WINtitle(&w, 0, 0, 36, "店名入力");
  WINdputf(&w, 1, 1, "%s", misename[now].c_str());
  readstr(misename[now].data(), static_cast<int>(kMiseName), 36, y + 1, 0);
  WINclose(&w);
}

// Duplicate plans of one meal and date are said; their lines are still made, and the
// list closes after them.
void kdtload() {
  WINDOW w;
  WINopen(&w, 1, 11, 80, 25, kWinCurved, kPlain, 4);
  WINtitle(&w, 0, 0, 36, "献立一覧");
  WINtitle(&w, 1, 0, 4, "ｽﾍﾟｰｽ:ﾏｰｸ ﾘﾀｰﾝ(ESC):注文書作成(しない)");
  for (;;) {
    cmrclr_mark();
    std::string text;
    const int key = ask_yymmdd(text);
    WINcls(&w);
    if (key == kEsc) break;
    if (cmrnameload(pattern_of(text)) != 0) continue;
    const bool last = cmrnamesort() != 0;
    if (cndisp(&w) == -1) continue;
    make_lines();
    if (last) break;
  }
  WINclose(&w);
}

void cmrnamedisp(WINDOW* w, int tate, int xhaba) {
  if (tate <= 0) return;
  for (int i = 0; i < kCmrNameMax; ++i) {
    if (cmrname[i].empty()) continue;
    WINdputf(w, xhaba * (i / tate) + 1, i % tate + 1, "%8s ", cmrname[i].c_str());
  }
}

// The cursor may stand on, and mark, a cell without a plan: that mark orders nothing.
int cndisp(WINDOW* w) {
  cmrnamedisp(w, kPlanTate, kPlanHaba);
  int i = 0;
  for (;;) {
    cmrname_cell(i, mark[i] == 1 ? kMarkedCode : kCursorCode);
    const RawKey k = read_key();
    cmrname_cell(i, mark[i] == 1 ? kMarkedCode : kPlain);
    const int result = plan_key(k, i);
    if (result != 0) return result;
  }
}

void cmrclr_mark() {
  mark.fill(0);
  for (CmrName& name : cmrname) name.clear();
  cmrmax = -1;
}

void cmrname_cell(int i, int code) {
  const int x = kPlanHaba * (i / kPlanTate) + 2;
  const int y = i % kPlanTate + kPlanTop;
  color_(x, y, x + kPlanHaba - 1, y, code);
}
