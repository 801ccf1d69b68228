#include "message.h"

#include "menu.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace {

// The frame stands on lines 11 to 14 and columns 4 to 77 (counted from 1); its two text
// lines are lines 11 and 12 counted from 0, from column 4 counted from 0.
constexpr int kLeft = 4;
constexpr int kTop = 11;
constexpr size_t kWidth = 72;

void say_line(int line, std::string_view text) {
  locate(kLeft, kTop + line, 0);
  pc::con_puts(text.substr(0, pc::sjis_fit(text.substr(0, text.find_first_of("\r\n")), kWidth)));
}

}  // namespace

MessageBox::MessageBox() {
  WINopen(&w_, kLeft, kTop, kLeft + kWidth + 1, kTop + 3, kWinCurved, 7, 2);
  locate(kLeft, kTop, 0);
}

MessageBox::~MessageBox() { WINclose(&w_); }

void say_in_box(std::string_view text, int seconds, std::string_view second) {
  const MessageBox box;
  say_line(0, text);
  if (!second.empty()) say_line(1, second);
  pc::sleep_seconds(seconds);
}

void say_until_key(std::string_view text) {
  const MessageBox box;
  say_line(0, text);
  pc::keyboard().getch();
}

void say_message(std::string_view text) { say_in_box(text, 2); }
