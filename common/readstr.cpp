// The field-input key assignment and the text field editor.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "common/toolkit.h"
#include "platform/machine.h"

int16_t ___DiamondKey = 0;

namespace {

bool assignment_before_push = false;

}  // namespace

void ___pushskey() {
  assignment_before_push = pc::keyboard().field_assignment();
  pc::keyboard().set_field_assignment(true);
  ___DiamondKey = 1;
}

void ___popskey() {
  pc::keyboard().set_field_assignment(assignment_before_push);
  ___DiamondKey = 0;
}

FieldGuard::FieldGuard() : cursor_mode_(cursormode()), atr_(Act.atr), own_keys_(___DiamondKey == 0) {
  if (own_keys_) ___pushskey();
}

FieldGuard::~FieldGuard() {
  if (own_keys_) ___popskey();
  Act.atr = atr_;
  cursor(cursor_mode_);
}

namespace {

// Field-input codes of the editing keys.
namespace key {
constexpr int kRight = 4;
constexpr int kDelete = 7;
constexpr int kBackSpace = 8;
constexpr int kLeft = 19;
constexpr int kInsert = 22;
constexpr int kClear = 25;
}  // namespace key

constexpr int kOverwriteCursor = 2;
constexpr int kInsertCursor = 3;

bool is_control(int c) { return (c >= 0 && c < 0x20) || c == 0x7F; }
bool is_lead(int c) { return (c >= 0x80 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFF); }

// The longest run of whole characters of s within max bytes; a lead byte without its
// second byte is left out.
int whole_chars(std::string_view s, int max) {
  const int limit = std::min(static_cast<int>(s.size()), max);
  int at = 0;
  while (at < limit) {
    const int w = is_lead(static_cast<uint8_t>(s[static_cast<size_t>(at)])) ? 2 : 1;
    if (at + w > limit) break;
    at += w;
  }
  return at;
}

// The text of a field of len cells at a 0-based screen position. Bytes are cells: a
// double-byte character takes two. A text longer than the field is kept as it is until
// the user changes it; the change is made to what the field shows.
class TextField {
 public:
  TextField(char* buf, int len, int x, int y, uint8_t text_attr, uint8_t erase_attr)
      : buf_(buf), len_(len), x_(x), y_(y), text_attr_(text_attr), erase_attr_(erase_attr) {}

  int size() const { return whole_chars(buf_, len_); }

  int width_at(int i) const {
    return is_lead(static_cast<uint8_t>(buf_[i])) && i + 1 < size() ? 2 : 1;
  }

  // The start of the character before byte i.
  int start_before(int i) const {
    int start = 0;
    for (int at = 0; at < i; at += width_at(at)) start = at;
    return start;
  }

  // Byte i itself, or the start of the character it lies in.
  int char_start(int i) const {
    int at = 0;
    while (at < size() && at + width_at(at) <= i) at += width_at(at);
    return std::min(at, i);
  }

  void erase(int i) {
    cut();
    const int old = size();
    for (int w = width_at(i); w > 0; --w) strdelc(buf_, i);
    redraw(i, old);
  }

  void clear() {
    cut();
    buf_[0] = '\0';
    blank(0, len_);
  }

  // Puts a character of one or two bytes at h; false when it does not fit the field.
  bool put(int h, const uint8_t* ch, int w, bool insert) {
    if (h + w > len_) return false;
    cut();
    const int old = size();
    if (h < old && insert) {
      insert_at(h, ch, w);
    } else {
      overwrite_at(h, ch, w);
    }
    redraw(h, old);
    return true;
  }

 private:
  // The text beyond the field goes, from the buffer and from the cells that showed it.
  void cut() {
    const int kept = size();
    const int whole = static_cast<int>(std::strlen(buf_));
    if (whole == kept) return;
    blank(kept, whole - kept);
    buf_[kept] = '\0';
  }

  void insert_at(int h, const uint8_t* ch, int w) {
    std::string text(buf_);
    text.insert(static_cast<size_t>(h), reinterpret_cast<const char*>(ch), static_cast<size_t>(w));
    text.resize(static_cast<size_t>(whole_chars(text, len_)));
    std::memcpy(buf_, text.c_str(), text.size() + 1);
  }

  // A double-width character that the new one half covers loses its other byte.
  void overwrite_at(int h, const uint8_t* ch, int w) {
    const int old = size();
    const int end = h + w;
    const bool splits_next = end < old && char_start(end) != end;
    for (int k = 0; k < w; ++k) buf_[h + k] = static_cast<char>(ch[k]);
    if (splits_next) buf_[end] = ' ';
    if (end > old) buf_[end] = '\0';
  }

  void redraw(int from, int old_size) {
    const int n = size();
    for (int i = from; i < n;) {
      const int w = width_at(i);
      const auto b = static_cast<uint8_t>(buf_[i]);
      if (w == 2) {
        pc::screen().put_double(x_ + i, y_, static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(buf_[i + 1])), text_attr_);
      } else {
        pc::screen().put_single(x_ + i, y_, b, text_attr_);
      }
      i += w;
    }
    if (old_size > n) blank(n, old_size - n);
  }

  void blank(int from, int count) {
    for (int i = from; i < from + count; ++i) pc::screen().put_single(x_ + i, y_, ' ', erase_attr_);
  }

  char* buf_;
  int len_;
  int x_, y_;
  uint8_t text_attr_, erase_attr_;
};

uint8_t cell_attr(uint16_t atr) { return static_cast<uint8_t>(atr & 0xFF); }

}  // namespace

int __readstr(char* buf, int len, int x, int y, int* pos, int code, int erasecode, int /*flags*/) {
  if (buf == nullptr || len < 1) return 13;
  FieldGuard guard;
  cursor(kOverwriteCursor);
  TextField field(buf, len, x - 1, y - 1, cell_attr(guard.atr_for(code)), cell_attr(guard.atr_for(erasecode)));
  const int start = pos != nullptr ? std::max(*pos, 1) - 1 : 0;
  int h = field.char_start(std::min(start, field.size()));
  bool insert = false;
  for (;;) {
    _locate(x + h, y);
    int c = pc::keyboard().getch_text();
    Act.atr = guard.atr_for(code);
    switch (c) {
      case key::kRight:
        if (h < field.size()) h += field.width_at(h);
        break;
      case key::kLeft:
        if (h > 0) h = field.start_before(h);
        break;
      case key::kDelete:
        if (h < field.size()) field.erase(h);
        break;
      case key::kBackSpace:
        if (h > 0) {
          h = field.start_before(h);
          field.erase(h);
        }
        break;
      case key::kInsert:
        insert = !insert;
        cursor(insert ? kInsertCursor : kOverwriteCursor);
        break;
      case key::kClear:
        field.clear();
        h = 0;
        break;
      default: {
        if (is_control(c)) return c;
        uint8_t ch[2] = {static_cast<uint8_t>(c), 0};
        int w = 1;
        if (is_lead(c)) {
          c = pc::keyboard().getch_text();
          ch[1] = static_cast<uint8_t>(c);
          w = 2;
        }
        if (field.put(h, ch, w, insert)) h += w;
        break;
      }
    }
    if (h >= len) {
      if (pos != nullptr) *pos = h + 1;
      pc::keyboard().drop_rest_of_paste();  // what does not fit is not typed into the next field
      return c;
    }
  }
}

int readstr(char* buf, int len, int x, int y, int code) {
  int pos = 1;
  return __readstr(buf, len, x, y, &pos, code, 7, 0);
}
