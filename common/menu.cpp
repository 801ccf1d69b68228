/*
 * Draws numbered menus on the console and reads the user's choice, with cursor, text and date
 * helpers beside them. A caller fills the rows with initmenu, then runs curmenu, which redraws
 * through menudisp as keys come in and keeps the chosen row in xi for its next call. maketoday
 * must run before todayis, which copies the shared text in today.
 */
#include "menu.h"

#include <charconv>
#include <cstdio>

#include "platform/machine.h"

char today[30];

Menu::Menu(int m, int xxi) : max(static_cast<int16_t>(m)), xi(static_cast<int16_t>(xxi)) {}

void Menu::initmenu(int x, const char* komoku) {
  if (x < 0 || x >= kRows) return;
  k[x] = komoku;
}

// The highlight follows the title's colour, so that the title shows highlighted too.
void Menu::menudisp(int highlighted, int x, int y) {
  for (int r = 0; r <= max && r < kRows; ++r) {
    locate(x, y + r, 0);
    if (r == 0) pc::con_puts("\033[0;32m");
    // Sent after the title's green, so the highlight wins on row 0.
    if (r == highlighted) pc::con_puts("\033[7;37m");
    if (r == 0) {
      pc::con_printf("[%s]\r\n", k[0].c_str());
    } else {
      pc::con_printf("%d %s\r\n", r, k[r].c_str());
    }
    pc::con_puts("\033[37m");
  }
}

namespace {

constexpr int kNoKey = -1;
constexpr int kDigitsMax = 3;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// Digits typed in a row make one number; a number beyond the items, or a fourth
// digit, starts the number again with the digit just typed.
int Menu::curmenu(int x, int y) {
  int digits = 0;
  int number = 0;
  int last = kNoKey;
  menudisp(xi, x, y);
  for (;;) {
    const int c = pc::keyboard().getch();
    if (c == '\r') break;
    // Enter has left the loop above, so last holds the key before it and tells below whether the
    // number or xi counts.
    last = c;
    if (is_digit(c)) {
      const int d = c - '0';
      number = digits == kDigitsMax ? d : number * 10 + d;
      digits = digits == kDigitsMax ? 1 : digits + 1;
      // With 15 items, 1 then 2 gives 12; a further 3 would make 123, so the number becomes 3.
      if (number > max) {
        number = d;
        digits = 1;
      }
      menudisp(number, x, y);
      continue;
    }
    if (c == 27) break;
    // Down wraps from the last item to 1, up from 1 to the last; neither stops on the title, row
    // 0.
    if (c == 10) xi = static_cast<int16_t>(xi >= max ? 1 : xi + 1);
    if (c == 11) xi = static_cast<int16_t>(xi < 2 ? max : xi - 1);
    menudisp(xi, x, y);
  }
  // A typed 0 is stored too, so the next call starts with the title highlighted; ESC leaves xi
  // alone.
  if (is_digit(last)) {
    xi = static_cast<int16_t>(number);
    return xi;
  }
  if (last == 27) return 0;
  return xi;
}

namespace {

void append_number(std::string& out, int v) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  out.append(digits, end);
}

}  // namespace

void append_locate(std::string& out, int x, int y, int sw) {
  out += "\033[";
  // The sequence wants the line first and counts from 1: x 4, y 11 gives "12;5".
  append_number(out, y + 1);
  out += ';';
  append_number(out, x + 1);
  out += 'H';
  out += sw == 0 ? "\033[>5h" : "\033[>5l";
}

void locate(int x, int y, int sw) {
  std::string bytes;
  append_locate(bytes, x, y, sw);
  pc::con_puts(bytes);
}

void clear_screen() { pc::con_puts("\033[2J"); }

void ncut(char* comm) {
  for (char* p = comm; *p != '\0'; ++p) {
    if (*p == '\r' || *p == '\n') {
      *p = '\0';
      return;
    }
  }
}

// The 24-character date-and-time text ("Tue Nov 14 22:13:20 2023") with the year
// moved behind the day.
void maketoday(std::time_t t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%s %s %02d %02d:%02d:%02d %04d", kDays[tm.tm_wday], kMonths[tm.tm_mon],
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, (tm.tm_year + 1900) % 10000);
  // The year at 20 to 23 overwrites the time from 11 on, and the end mark at 15 drops the rest.
  for (int i = 0; i < 4; ++i) stamp[11 + i] = stamp[20 + i];
  stamp[15] = '\0';
  copy_text(today, sizeof today, stamp);
}

// td needs room for 16 bytes: 15 characters and the end mark.
void todayis(char* td) { copy_text(td, 16, today); }
