// Bytes from a real terminal (xterm, tmux, PuTTY, the Linux console) turned into
// PC key events: escape sequences into named keys, typed UTF-8 into Shift-JIS bytes,
// a bracketed paste into pasted bytes. A character that Shift-JIS cannot hold, or
// bytes that are not UTF-8, are refused: no key comes of them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "keyboard.h"

namespace pc {

class KeyDecoder {
 public:
  void feed(std::string_view bytes);

  bool has_key() const { return !keys_.empty(); }
  std::optional<KeyEvent> next();

  // An escape sequence has begun and not yet ended. A lone ESC is only told from
  // the start of a sequence by time: the caller calls timeout() after a short silence.
  bool escape_pending() const;
  // Silence after a pending escape: a lone ESC becomes the ESC key, a sequence cut
  // short is dropped. Silence inside a paste ends the paste.
  void timeout();

  // A bracketed paste has begun and its end has not come yet.
  bool paste_open() const { return in_paste_; }
  // True once after a character was refused: the caller rings the bell.
  bool take_refusal();

 private:
  enum class State : uint8_t { Ground, Escape, Csi, Ss3, LinuxFunction, Utf8 };

  void byte(uint8_t b);
  void ground(uint8_t b);
  void escape(uint8_t b);
  void sequence(uint8_t b);
  void linux_function(uint8_t b);
  void utf8(uint8_t b);
  void start_utf8(uint8_t lead);
  void finish_utf8();
  void finish_sequence(uint8_t final_byte);
  void abort_into(uint8_t b);

  void push(Key k) { keys_.push_back(named_key(k)); }
  void push_byte(uint8_t b) { keys_.push_back(in_paste_ ? pasted_byte(b) : byte_key(b)); }
  void end_paste();

  std::deque<KeyEvent> keys_;
  State state_ = State::Ground;
  std::string params_;     // parameter and intermediate bytes of a CSI or SS3 sequence
  bool overlong_ = false;  // more parameter bytes than any key sends: drop the sequence
  std::string utf8_;       // the bytes of a UTF-8 character so far
  size_t utf8_length_ = 0;
  bool in_paste_ = false;
  bool refused_ = false;
};

}  // namespace pc
