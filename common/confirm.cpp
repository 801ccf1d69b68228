// The modal yes/no and yes/no/cancel boxes.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace {

int frame_code = 34;    // reverse red
int window_code = 39;   // reverse white
int title_code = 36;    // reverse green
int message_code = 39;  // reverse white
constexpr int kShadowCode = 33;  // reverse blue
constexpr int kChoiceCode = 37;  // the digits of the choices
constexpr int kHidden = 0;
constexpr int kBoxFlags = kWinNoLines | kWinShadow;

struct Choice {
  const char* digit;
  const char* label;
  int answer;
};

constexpr Choice kYes{"１", "は  い", 1};
constexpr Choice kNo{"２", "いいえ", 2};
constexpr Choice kCancel{"０", "取消し", 0};

void show_choice(const Choice& c) {
  color(kChoiceCode);
  _putstr(c.digit);
  color(window_code);
  _putstr(c.label);
}

// frame: the columns the box needs beside its message; empty_width: the box's width
// for the message of its own. The box fits 80 columns, so a longer message is cut.
int ask(int x, int y, const char* msg, int frame, int empty_width, bool with_cancel) {
  const std::string_view given = msg != nullptr ? msg : "";
  const std::string text(given.substr(0, pc::sjis_fit(given, static_cast<size_t>(pc::kColumns - frame))));
  const int width = text.empty() ? empty_width : static_cast<int>(text.size()) + frame;
  x = std::max(std::min(x, pc::kColumns - width), 1);
  if (y + 4 > ___Ymax) y = ___Ymax - 4;
  y = std::max(y, 1);

  const int mode = cursormode();
  const uint16_t atr = Act.atr;
  cursor(kHidden);
  WINDOW box;
  int answer = with_cancel ? kCancel.answer : kNo.answer;
  if (WINopen(&box, x, y, x + width - 1, y + 2, kBoxFlags, window_code, frame_code, kShadowCode) == 0) {
    WINtitle(&box, 0, 0, title_code, " 確  認 ");
    dispf(x + 1, y + 1, message_code, " %s ", text.empty() ? "よろしいですか？" : text.c_str());
    show_choice(kYes);
    show_choice(kNo);
    if (with_cancel) show_choice(kCancel);
    for (;;) {
      const int c = pc::keyboard().getch();
      if (c == '1' || c == '2' || (with_cancel && c == '0')) {
        answer = c - '0';
        break;
      }
    }
    WINclose(&box);
  }
  Act.atr = atr;
  cursor(mode);
  return answer;
}

}  // namespace

int confirm1(int x, int y, const char* msg) { return ask(x, y, msg, 21, 37, false); }

int confirm2(int x, int y, const char* msg) { return ask(x, y, msg, 30, 45, true); }

void conf_color_set(int frame, int window, int title, int message) {
  frame_code = frame;
  window_code = window;
  title_code = title;
  message_code = message;
}
