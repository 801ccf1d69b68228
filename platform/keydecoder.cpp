#include "keydecoder.h"

#include <utility>

#include "sjis.h"

namespace pc {

namespace {

constexpr uint8_t kEsc = 0x1B;
// No key sends more parameter bytes than this ("\033[21;5~" has four).
constexpr size_t kMaxParams = 16;

// The number before the first ';', or 0 when there is none.
int first_param(std::string_view params) {
  int value = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    if (value < 1000) value = value * 10 + (c - '0');
  }
  return value;
}

// VT220 "\033[n~" keys.
std::optional<Key> tilde_key(int n) {
  switch (n) {
    case 1:
    case 7: return Key::Home;
    case 2: return Key::Ins;
    case 3: return Key::Del;
    case 5: return Key::RollDown;
    case 6: return Key::RollUp;
    default: break;
  }
  if (n >= 11 && n <= 15) return static_cast<Key>(static_cast<int>(Key::F1) + (n - 11));
  if (n >= 17 && n <= 21) return static_cast<Key>(static_cast<int>(Key::F6) + (n - 17));
  return std::nullopt;  // End, F11, F12 and the rest: no PC key
}

// The final byte of a CSI or SS3 sequence; modifier parameters ("1;5A") are ignored.
std::optional<Key> final_key(uint8_t final_byte, std::string_view params) {
  switch (final_byte) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    case '~': return tilde_key(first_param(params));
    default: return std::nullopt;
  }
}

bool is_private_marker(char c) { return c >= '<' && c <= '?'; }

// A cursor position report (an answer to the width probe at start that came too late)
// is no key; F3 with modifiers looks like one of line 1 ("\033[1;2R").
bool is_cursor_report(uint8_t final_byte, std::string_view params) { return final_byte == 'R' && first_param(params) > 1; }

size_t utf8_length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Rejects overlong forms, surrogates and code points past U+10FFFF.
bool valid_utf8(std::string_view s) {
  const auto lead = static_cast<uint8_t>(s[0]);
  char32_t c = s.size() == 2 ? (lead & 0x1F) : s.size() == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (size_t i = 1; i < s.size(); ++i) c = (c << 6) | (static_cast<uint8_t>(s[i]) & 0x3F);
  if (s.size() == 3) return c >= 0x800 && !(c >= 0xD800 && c <= 0xDFFF);
  if (s.size() == 4) return c >= 0x10000 && c <= 0x10FFFF;
  return true;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  for (char c : bytes) byte(static_cast<uint8_t>(c));
}

std::optional<KeyEvent> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const KeyEvent e = keys_.front();
  keys_.pop_front();
  return e;
}

bool KeyDecoder::escape_pending() const { return state_ != State::Ground && state_ != State::Utf8; }

void KeyDecoder::timeout() {
  if (state_ == State::Escape && !in_paste_) push(Key::Esc);
  if (escape_pending()) {
    state_ = State::Ground;
    return;
  }
  if (in_paste_) end_paste();
}

bool KeyDecoder::take_refusal() { return std::exchange(refused_, false); }

void KeyDecoder::end_paste() {
  in_paste_ = false;
  push(Key::PasteEnd);
}

void KeyDecoder::byte(uint8_t b) {
  switch (state_) {
    case State::Ground: ground(b); break;
    case State::Escape: escape(b); break;
    case State::Csi:
    case State::Ss3: sequence(b); break;
    case State::LinuxFunction: linux_function(b); break;
    case State::Utf8: utf8(b); break;
  }
}

// Inside a paste every byte but ESC is pasted text, control codes too: the keyboard
// decides what becomes of them.
void KeyDecoder::ground(uint8_t b) {
  if (in_paste_ && b != kEsc && b < 0x80) {
    push_byte(b);
    return;
  }
  switch (b) {
    case kEsc: state_ = State::Escape; return;
    case 0x0D:
    case 0x0A: push(Key::Return); return;
    case 0x09: push(Key::Tab); return;
    case 0x7F:
    case 0x08: push(Key::Backspace); return;
    default: break;
  }
  if (b < 0x80) {
    push_byte(b);  // printable ASCII, and control codes as themselves (Ctrl-C is 3)
    return;
  }
  start_utf8(b);
}

void KeyDecoder::escape(uint8_t b) {
  params_.clear();
  overlong_ = false;
  if (b == '[') {
    state_ = State::Csi;
    return;
  }
  if (b == 'O') {
    state_ = State::Ss3;
    return;
  }
  if (!in_paste_) push(Key::Esc);
  state_ = State::Ground;
  ground(b);  // a second ESC starts a new escape
}

void KeyDecoder::sequence(uint8_t b) {
  if (b == '[' && state_ == State::Csi && params_.empty()) {
    state_ = State::LinuxFunction;
    return;
  }
  if (b >= 0x20 && b <= 0x3F) {
    if (params_.size() < kMaxParams) {
      params_ += static_cast<char>(b);
    } else {
      overlong_ = true;
    }
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    finish_sequence(b);
    return;
  }
  abort_into(b);
}

// "\033[200~" and "\033[201~" bracket a paste; inside it no other sequence is a key.
void KeyDecoder::finish_sequence(uint8_t final_byte) {
  const bool csi = state_ == State::Csi;
  const bool bracket = csi && final_byte == '~' && !overlong_;
  state_ = State::Ground;
  if (bracket && params_ == "200") {
    in_paste_ = true;
    return;
  }
  if (bracket && params_ == "201" && in_paste_) {
    end_paste();
    return;
  }
  if (in_paste_ || overlong_ || (!params_.empty() && is_private_marker(params_[0]))) return;
  if (csi && is_cursor_report(final_byte, params_)) return;
  if (const auto k = final_key(final_byte, params_)) push(*k);
}

void KeyDecoder::linux_function(uint8_t b) {
  if (b >= 'A' && b <= 'E') {
    state_ = State::Ground;
    if (!in_paste_) push(static_cast<Key>(static_cast<int>(Key::F1) + (b - 'A')));
    return;
  }
  if (b >= 0x20 && b <= 0x7E) {
    state_ = State::Ground;
    return;
  }
  abort_into(b);
}

// A byte that cannot be part of the sequence ends it unfinished and counts by itself.
void KeyDecoder::abort_into(uint8_t b) {
  state_ = State::Ground;
  ground(b);
}

void KeyDecoder::start_utf8(uint8_t lead) {
  utf8_length_ = utf8_length(lead);
  if (utf8_length_ == 0) {
    refused_ = true;
    return;
  }
  utf8_.assign(1, static_cast<char>(lead));
  state_ = State::Utf8;
}

void KeyDecoder::utf8(uint8_t b) {
  if ((b & 0xC0) != 0x80) {
    refused_ = true;
    abort_into(b);
    return;
  }
  utf8_ += static_cast<char>(b);
  if (utf8_.size() == utf8_length_) finish_utf8();
}

void KeyDecoder::finish_utf8() {
  state_ = State::Ground;
  std::string sjis;
  if (!valid_utf8(utf8_) || !sjis_of_utf8(utf8_, sjis)) {
    refused_ = true;
    return;
  }
  for (char c : sjis) push_byte(static_cast<uint8_t>(c));
}

}  // namespace pc
