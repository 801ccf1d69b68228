#include "console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "machine.h"
#include "sjis.h"

namespace pc {

namespace {

// ANSI colour parameters 30-37 and the PC's 16-23 as colour codes (blue 1, red 2, green 4).
constexpr uint8_t kAnsiColour[8] = {0, 2, 4, 6, 1, 3, 5, 7};
constexpr uint8_t kPcColour[8] = {0, 2, 1, 3, 4, 6, 5, 7};

// The numbers of a sequence, split at ';': an empty one is 0, bytes other than digits
// are skipped, and a number stops growing past 10,000. Every ';' adds one, so a
// sequence of n bytes has at most n + 1.
template <size_t N>
class Params {
 public:
  explicit Params(std::string_view text) {
    int value = 0;
    for (char c : text) {
      if (c >= '0' && c <= '9') {
        if (value < 10000) value = value * 10 + (c - '0');
      } else if (c == ';') {
        values_[count_++] = value;
        value = 0;
      }
    }
    values_[count_++] = value;
  }
  std::span<const int> all() const { return {values_.data(), count_}; }
  int operator[](size_t i) const { return values_[i]; }
  // The i-th number, or 1 where it is missing or 0.
  int or_one(size_t i) const { return i < count_ && values_[i] > 0 ? values_[i] : 1; }

 private:
  std::array<int, N + 1> values_;
  size_t count_ = 0;
};

// A byte the console puts in a cell by itself, without looking at the bytes around it.
bool is_plain(uint8_t b) { return b >= 0x20 && !is_sjis_lead(b); }

}  // namespace

void Console::reset() { *this = Console(); }

void Console::move_to(int x, int y) {
  x_ = x < 0 ? 0 : x >= kColumns ? kColumns - 1 : x;
  y_ = y < 0 ? 0 : y >= kLines ? kLines - 1 : y;
  wrap_pending_ = false;
}

void Console::write(std::string_view bytes) {
  Screen& s = screen();
  for (size_t i = 0; i < bytes.size();) {
    if (state_ == State::Text && lead_ == 0 && is_plain(static_cast<uint8_t>(bytes[i]))) {
      i += put_plain(s, bytes.substr(i));
      continue;
    }
    step(s, static_cast<uint8_t>(bytes[i++]));
  }
}

// The plain bytes at the start of bytes, into the cells a line at a time; returns how
// many there were.
size_t Console::put_plain(Screen& s, std::string_view bytes) {
  const auto end = std::find_if_not(bytes.begin(), bytes.end(), [](char c) { return is_plain(static_cast<uint8_t>(c)); });
  std::string_view plain(bytes.begin(), end);
  while (!plain.empty()) {
    carry_out_wrap(s);
    const size_t n = std::min(plain.size(), static_cast<size_t>(kColumns - x_));
    s.put_singles(x_, y_, plain.substr(0, n), attr_);
    plain.remove_prefix(n);
    x_ += static_cast<int>(n);
    if (x_ == kColumns) {
      x_ = kColumns - 1;
      wrap_pending_ = true;
    }
  }
  return static_cast<size_t>(end - bytes.begin());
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

void Console::put(char c) { step(screen(), static_cast<uint8_t>(c)); }

void Console::step(Screen& s, uint8_t b) {
  switch (state_) {
    case State::Text: text_byte(s, b); break;
    case State::Escape: escape_byte(s, b); break;
    case State::Csi:
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::Text;
        csi_final(s, b);
      } else if (sequence_size_ < kMaxSequence) {
        sequence_[sequence_size_++] = static_cast<char>(b);
      }
      break;
  }
}

void Console::newline(Screen& s) {
  x_ = 0;
  wrap_pending_ = false;
  if (y_ < kLines - 1) {
    ++y_;
    return;
  }
  s.scroll_up(0, 0, kColumns - 1, kLines - 1, attr::kWhite);
  ++scrolls_;
}

void Console::carry_out_wrap(Screen& s) {
  if (wrap_pending_) newline(s);
}

namespace {

bool is_sjis_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

void Console::text_byte(Screen& s, uint8_t b) {
  if (lead_ != 0 && !is_sjis_trail(b)) lead_ = 0;  // a lone lead byte is dropped
  if (lead_ != 0) {
    const uint16_t code = static_cast<uint16_t>(lead_ << 8 | b);
    lead_ = 0;
    carry_out_wrap(s);
    if (x_ == kColumns - 1) newline(s);
    s.put_double(x_, y_, code, attr_);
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
    case '\n': newline(s); return;
    case '\b':
      if (x_ > 0 && !wrap_pending_) --x_;
      wrap_pending_ = false;
      return;
    case '\t':
      do text_byte(s, ' ');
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
  carry_out_wrap(s);
  s.put_single(x_, y_, b, attr_);
  if (x_ == kColumns - 1) {
    wrap_pending_ = true;
  } else {
    ++x_;
  }
}

void Console::escape_byte(Screen& s, uint8_t b) {
  state_ = State::Text;
  switch (b) {
    case '[':
      state_ = State::Csi;
      sequence_size_ = 0;
      break;
    case '*':  // the PC's own clear-screen
      s.clear(attr::kWhite);
      move_to(0, 0);
      break;
    default: break;
  }
}

void Console::csi_final(Screen& s, uint8_t f) {
  std::string_view sequence(sequence_.data(), sequence_size_);
  const bool private_gt = sequence.starts_with('>');
  const bool private_q = sequence.starts_with('?');
  if (private_gt || private_q) sequence.remove_prefix(1);
  const Params<kMaxSequence> p(sequence);
  switch (f) {
    case 'H':
    case 'f': move_to(p.or_one(1) - 1, p.or_one(0) - 1); break;
    case 'A': move_to(x_, y_ - p.or_one(0)); break;
    case 'B': move_to(x_, y_ + p.or_one(0)); break;
    case 'C': move_to(x_ + p.or_one(0), y_); break;
    case 'D': move_to(x_ - p.or_one(0), y_); break;
    case 'J': erase_display(s, p[0]); break;
    case 'K': erase_line(s, p[0]); break;
    case 'm': sgr(p.all()); break;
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

void Console::erase_display(Screen& s, int how) {
  if (how == 2) {
    s.clear(attr::kWhite);
    move_to(0, 0);
    return;
  }
  const int from = how == 0 ? y_ * kColumns + x_ : 0;
  const int to = how == 0 ? kColumns * kLines - 1 : y_ * kColumns + x_;
  for (int i = from; i <= to; ++i) s.put_single(i % kColumns, i / kColumns, ' ', attr::kWhite);
}

void Console::erase_line(Screen& s, int how) {
  const int from = how == 0 ? x_ : 0;
  const int to = how == 1 ? x_ : kColumns - 1;
  for (int x = from; x <= to; ++x) s.put_single(x, y_, ' ', attr::kWhite);
}

// A colour parameter ends reverse, blink and underline unless the same sequence sets
// them: "\033[7;37m" is reverse white, a later "\033[37m" plain white.
void Console::sgr(std::span<const int> p) {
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
    carry_out_wrap(screen());
    if (ch.size() == 2 && x_ == kColumns - 1) newline(screen());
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
