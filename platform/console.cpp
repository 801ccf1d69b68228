#include "console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "machine.h"
#include "sjis.h"

namespace pc {

namespace {

constexpr size_t kMaxParams = 32;

// ANSI colour parameters 30-37 and the PC's 16-23 as colour codes (blue 1, red 2, green 4).
constexpr uint8_t kAnsiColour[8] = {0, 2, 4, 6, 1, 3, 5, 7};
constexpr uint8_t kPcColour[8] = {0, 2, 1, 3, 4, 6, 5, 7};

std::vector<int> split_params(const std::string& text) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (value < 10000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      out.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  out.push_back(any ? value : 0);
  return out;
}

int param(const std::vector<int>& p, size_t i, int fallback) {
  return i < p.size() && p[i] > 0 ? p[i] : fallback;
}

}  // namespace

void Console::reset() { *this = Console(); }

void Console::move_to(int x, int y) {
  x_ = x < 0 ? 0 : x >= kColumns ? kColumns - 1 : x;
  y_ = y < 0 ? 0 : y >= kLines ? kLines - 1 : y;
  wrap_pending_ = false;
}

void Console::write(std::string_view bytes) {
  for (char c : bytes) put(c);
}

int Console::printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = vprintf(fmt, ap);
  va_end(ap);
  return n;
}

// More than a screenful at once is cut, on a character boundary: a format text from a
// data file may ask for a field millions of columns wide.
int Console::vprintf(const char* fmt, va_list ap) {
  constexpr size_t kMaxText = 4096;
  char buf[kMaxText + 2];  // one byte past the cut tells whether it splits a pair
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  if (n <= 0) return n;
  const std::string_view text(buf, std::min(static_cast<size_t>(n), sizeof buf - 1));
  write(text.substr(0, sjis_fit(text, kMaxText)));
  return n;
}

void Console::put(char c) {
  const auto b = static_cast<uint8_t>(c);
  switch (state_) {
    case State::Text: text_byte(b); break;
    case State::Escape: escape_byte(b); break;
    case State::Csi:
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::Text;
        csi_final(b);
      } else if (params_.size() < kMaxParams) {
        params_ += static_cast<char>(b);
      }
      break;
  }
}

void Console::newline() {
  x_ = 0;
  wrap_pending_ = false;
  if (y_ < kLines - 1) {
    ++y_;
    return;
  }
  screen().scroll_up(0, 0, kColumns - 1, kLines - 1, attr::kWhite);
  ++scrolls_;
}

void Console::carry_out_wrap() {
  if (wrap_pending_) newline();
}

namespace {

bool is_sjis_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

void Console::text_byte(uint8_t b) {
  if (lead_ != 0 && !is_sjis_trail(b)) lead_ = 0;  // a lone lead byte is dropped
  if (lead_ != 0) {
    const uint16_t code = static_cast<uint16_t>(lead_ << 8 | b);
    lead_ = 0;
    carry_out_wrap();
    if (x_ == kColumns - 1) newline();
    screen().put_double(x_, y_, code, attr_);
    x_ += 2;
    if (x_ >= kColumns) {
      x_ = kColumns - 1;
      wrap_pending_ = true;
    }
    return;
  }
  switch (b) {
    case 0x1B: state_ = State::Escape; return;
    case '\r': x_ = 0; wrap_pending_ = false; return;
    case '\n': newline(); return;
    case '\b':
      if (x_ > 0 && !wrap_pending_) --x_;
      wrap_pending_ = false;
      return;
    case '\t':
      do text_byte(' ');
      while (x_ % 8 != 0 && !wrap_pending_);
      return;
    case '\a': host().bell(); return;
    default: break;
  }
  if (b < 0x20) return;
  if (is_sjis_lead(b)) {
    lead_ = b;
    return;
  }
  carry_out_wrap();
  screen().put_single(x_, y_, b, attr_);
  if (x_ == kColumns - 1) {
    wrap_pending_ = true;
  } else {
    ++x_;
  }
}

void Console::escape_byte(uint8_t b) {
  state_ = State::Text;
  switch (b) {
    case '[':
      state_ = State::Csi;
      params_.clear();
      break;
    case '*':  // the PC's own clear-screen
      screen().clear(attr::kWhite);
      move_to(0, 0);
      break;
    default: break;
  }
}

void Console::csi_final(uint8_t f) {
  const bool private_gt = !params_.empty() && params_[0] == '>';
  const bool private_q = !params_.empty() && params_[0] == '?';
  const std::vector<int> p = split_params(private_gt || private_q ? params_.substr(1) : params_);
  switch (f) {
    case 'H':
    case 'f': move_to(param(p, 1, 1) - 1, param(p, 0, 1) - 1); break;
    case 'A': move_to(x_, y_ - param(p, 0, 1)); break;
    case 'B': move_to(x_, y_ + param(p, 0, 1)); break;
    case 'C': move_to(x_ + param(p, 0, 1), y_); break;
    case 'D': move_to(x_ - param(p, 0, 1), y_); break;
    case 'J': erase_display(p[0]); break;
    case 'K': erase_line(p[0]); break;
    case 'm': sgr(p); break;
    case 's':
      saved_x_ = x_;
      saved_y_ = y_;
      break;
    case 'u': move_to(saved_x_, saved_y_); break;
    case 'h':
    case 'l': set_mode(private_gt, private_q, p[0], f == 'h'); break;
    default: break;
  }
}

void Console::set_mode(bool private_gt, bool private_q, int mode, bool set) {
  if (private_gt && mode == 1) function_key_line_ = !set;
  if (private_gt && mode == 5) visible_ = !set;
  if (private_q && mode == 25) visible_ = set;
}

void Console::erase_display(int how) {
  if (how == 2) {
    screen().clear(attr::kWhite);
    move_to(0, 0);
    return;
  }
  const int from = how == 0 ? y_ * kColumns + x_ : 0;
  const int to = how == 0 ? kColumns * kLines - 1 : y_ * kColumns + x_;
  for (int i = from; i <= to; ++i) screen().put_single(i % kColumns, i / kColumns, ' ', attr::kWhite);
}

void Console::erase_line(int how) {
  const int from = how == 0 ? x_ : 0;
  const int to = how == 1 ? x_ : kColumns - 1;
  for (int x = from; x <= to; ++x) screen().put_single(x, y_, ' ', attr::kWhite);
}

// A colour parameter ends reverse, blink and underline unless the same sequence sets
// them: "\033[7;37m" is reverse white, a later "\033[37m" plain white.
void Console::sgr(const std::vector<int>& p) {
  int colour = attr::colour(attr_);
  uint8_t flags = attr_ & (attr::kBlink | attr::kReverse | attr::kUnderline);
  bool visible = (attr_ & attr::kVisible) != 0;
  uint8_t set_here = 0;
  for (int v : p) {
    if (v == 0) {
      colour = 7;
      flags = 0;
      visible = true;
      set_here = 0;
    } else if (v == 4 || v == 5 || v == 7) {
      const uint8_t flag = v == 4 ? attr::kUnderline : v == 5 ? attr::kBlink : attr::kReverse;
      flags |= flag;
      set_here |= flag;
    } else if (v == 8) {
      visible = false;
    } else if (v >= 16 && v <= 23) {
      colour = kPcColour[v - 16];
      flags &= set_here;
    } else if (v >= 30 && v <= 37) {
      colour = kAnsiColour[v - 30];
      flags &= set_here;
    } else if (v >= 40 && v <= 47) {  // the PC's reverse colours
      colour = kAnsiColour[v - 40];
      set_here |= attr::kReverse;
      flags = (flags & set_here) | attr::kReverse;
    }
  }
  attr_ = static_cast<uint8_t>(colour << attr::kColourShift | flags | (visible ? attr::kVisible : 0));
}

void Console::read_line(char* buf, int size) {
  struct Echoed {
    int x, y;
    long scrolls;
    int width;
  };
  std::string line;
  std::vector<Echoed> echoed;
  const bool was_visible = visible_;
  visible_ = true;  // the user sees where the typing goes, whatever the program set
  const size_t cap = size > 0 ? static_cast<size_t>(size - 1) : 0;
  auto rub_out = [&] {
    const Echoed e = echoed.back();
    echoed.pop_back();
    line.resize(line.size() - static_cast<size_t>(e.width));
    const int y = e.y - static_cast<int>(scrolls_ - e.scrolls);
    if (y < 0) return;
    for (int k = 0; k < e.width; ++k) screen().put_single(e.x + k, y, ' ', attr_);
    move_to(e.x, y);
  };
  for (;;) {
    const int c = keyboard().getch_text();
    if (c == '\r') break;
    if (c == '\b') {
      if (!echoed.empty()) rub_out();
      continue;
    }
    if (c == 27) {
      while (!echoed.empty()) rub_out();
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    std::string ch(1, static_cast<char>(c));
    if (is_sjis_lead(static_cast<uint8_t>(c))) ch += static_cast<char>(keyboard().getch_text());
    if (line.size() + ch.size() > cap) continue;
    carry_out_wrap();
    if (ch.size() == 2 && x_ == kColumns - 1) newline();
    echoed.push_back(Echoed{x_, y_, scrolls_, static_cast<int>(ch.size())});
    line += ch;
    write(ch);
  }
  write("\n");
  visible_ = was_visible;
  if (size > 0) {
    line.copy(buf, line.size());
    buf[line.size()] = '\0';
  }
}

}  // namespace pc
