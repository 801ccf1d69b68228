/*
 * Feeds terminal bytes to KeyDecoder and compares the key events that come out with a table of
 * cases. Each case is checked twice: once after all its bytes are in, and again after timeout()
 * stands for a silence on the line. Expect and Pasted let a row mix named keys, typed bytes and
 * pasted text, and keys() joins them into one event list. The refusal flag and the pending escape
 * are checked between the two stages.
 */
#include "platform/keydecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testhost.h"

namespace pc {
namespace {

// Expected events written as a mix of named keys and byte strings.
struct Expect {
  // Both constructors are left implicit so that a braced list such as {Key::Esc, "x"} converts
  // item by item.
  Expect(Key k) : events{named_key(k)} {}
  Expect(const char* bytes) {
    // The cast through uint8_t keeps Shift-JIS bytes above 0x7f from turning negative where char
    // is signed. A zero byte ends the string, so it cannot be an expected key.
    for (const char* p = bytes; *p != '\0'; ++p) events.push_back(byte_key(static_cast<uint8_t>(*p)));
  }
  std::vector<KeyEvent> events;
};

// Bytes of a pasted text.
struct Pasted {
  // Pasted bytes keep their raw values: "\r\n" stays two bytes here, while the same bytes typed
  // are expected as two Key::Return events.
  explicit Pasted(const char* bytes) {
    for (const char* p = bytes; *p != '\0'; ++p) events.push_back(pasted_byte(static_cast<uint8_t>(*p)));
  }
  operator Expect() const {
    // Expect has no default constructor, so PasteEnd is only a filler that the next line
    // overwrites. A row that expects the end of the paste must list Key::PasteEnd itself.
    Expect e(Key::PasteEnd);
    e.events = events;
    return e;
  }
  std::vector<KeyEvent> events;
};

// Flattens the parts in order, so {Key::Esc, "x"} becomes two events and "ab" alone also becomes
// two.
std::vector<KeyEvent> keys(std::initializer_list<Expect> parts) {
  std::vector<KeyEvent> out;
  for (const Expect& e : parts) out.insert(out.end(), e.events.begin(), e.events.end());
  return out;
}

std::string utf8(std::u8string_view text) { return test::u8(text); }

// The rows fill these fields by position, so a new field belongs at the end with a default, as
// refused has; otherwise the existing rows shift.
struct Case {
  const char* name;
  std::vector<std::string> feeds;     // what the terminal sends, in separate reads
  std::vector<KeyEvent> before;       // decoded before any silence
  bool pending;                       // an escape still waits for more bytes
  std::vector<KeyEvent> after;        // decoded once the silence times out
  bool refused = false;               // a character was refused: the bell rings
};

// Narrow literals are Shift-JIS, so "日本" below is what typed UTF-8 must become.
const std::vector<Case> kCases = {
    {"xterm cursor keys", {"\033[A\033[B\033[C\033[D"}, keys({Key::Up, Key::Down, Key::Right, Key::Left}), false, {}},
    {"tmux application cursor keys", {"\033OA\033OB\033OC\033OD"},
     keys({Key::Up, Key::Down, Key::Right, Key::Left}), false, {}},
    {"modifiers taken as the plain key", {"\033[1;5A\033[1;2D\033[3;5~"}, keys({Key::Up, Key::Left, Key::Del}), false,
     {}},
    {"Home forms, End has no key", {"\033[H\033OH\033[1~\033[7~\033[F\033[4~\033[8~"},
     keys({Key::Home, Key::Home, Key::Home, Key::Home}), false, {}},
    {"INS DEL and the roll keys", {"\033[2~\033[3~\033[5~\033[6~"},
     keys({Key::Ins, Key::Del, Key::RollDown, Key::RollUp}), false, {}},
    {"xterm F1-F4", {"\033OP\033OQ\033OR\033OS"}, keys({Key::F1, Key::F2, Key::F3, Key::F4}), false, {}},
    {"PuTTY F1-F5", {"\033[11~\033[12~\033[13~\033[14~\033[15~"},
     keys({Key::F1, Key::F2, Key::F3, Key::F4, Key::F5}), false, {}},
    {"F6-F10", {"\033[17~\033[18~\033[19~\033[20~\033[21~"}, keys({Key::F6, Key::F7, Key::F8, Key::F9, Key::F10}),
     false, {}},
    {"Linux console F1-F5", {"\033[[A\033[[B\033[[C\033[[D\033[[E"},
     keys({Key::F1, Key::F2, Key::F3, Key::F4, Key::F5}), false, {}},
    {"unknown sequences are dropped", {"\033[23~\033[Z\033[?1;2c\033Ox" "a"}, keys({"a"}), false, {}},
    {"a late cursor report is no key, Shift-F3 is F3", {"\033[2;3R\033[25;80R\033[1;2R"}, keys({Key::F3}), false,
     {}},
    {"control codes", {"\r\n\t\x7f\x08\x03\x01"},
     keys({Key::Return, Key::Return, Key::Tab, Key::Backspace, Key::Backspace, "\x03\x01"}), false, {}},
    {"printable ASCII", {"aZ 9~"}, keys({"aZ 9~"}), false, {}},
    {"lone ESC waits for silence", {"\033"}, {}, true, keys({Key::Esc})},
    {"ESC and a letter", {"\033x"}, keys({Key::Esc, "x"}), false, {}},
    {"two ESCs", {"\033\033"}, keys({Key::Esc}), true, keys({Key::Esc})},
    {"sequence cut short is dropped", {"\033[1;"}, {}, true, {}},
    {"sequence split across reads", {"\033", "[", "2", "~"}, keys({Key::Ins}), false, {}},
    {"control byte inside a sequence", {"\033[1\r"}, keys({Key::Return}), false, {}},
    {"overlong garbage is dropped", {"\033[" + std::string(10000, '1') + "A", "b"}, keys({"b"}), false, {}},
    {"Japanese typed in UTF-8", {utf8(u8"日本")}, keys({"日本"}), false, {}},
    {"half-width katakana is one byte", {utf8(u8"ｱｲ")}, keys({"\xb1\xb2"}), false, {}},
    {"UTF-8 split across reads", {"\xe6\x97", "\xa5"}, keys({"日"}), false, {}},
    {"character without a Shift-JIS code is refused", {utf8(u8"é😀x")}, keys({"x"}), false, {}, true},
    {"broken UTF-8 is refused and resynchronises", {"\xe6\x97" "a\x80\xff" "b"}, keys({"ab"}), false, {}, true},
    {"overlong UTF-8 form", {"\xe0\x80\x80"}, {}, false, {}, true},
    {"a paste", {"\033[200~ab\r\n\tc\x7f\033[201~d"}, keys({Pasted("ab\r\n\tc\x7f"), Key::PasteEnd, "d"}), false,
     {}},
    {"a paste in UTF-8 across reads", {"\033[20", "0~\xe6\x97", "\xa5\033[2", "01~"},
     keys({Pasted("日"), Key::PasteEnd}), false, {}},
    {"keys inside a paste do nothing", {"\033[200~\033[A\033OP\033[[A\033x\033[201~"},
     keys({Pasted("x"), Key::PasteEnd}), false, {}},
    {"a refused character inside a paste", {"\033[200~a" + utf8(u8"😀") + "b\033[201~"},
     keys({Pasted("ab"), Key::PasteEnd}), false, {}, true},
    {"silence ends a paste", {"\033[200~a"}, keys({Pasted("a")}), false, keys({Key::PasteEnd})},
    {"a lone ESC in a paste", {"\033[200~\033"}, {}, true, {}},
    {"an end without a start is nothing", {"\033[201~a"}, keys({"a"}), false, {}},
    {"timeout with nothing pending", {"x"}, keys({"x"}), false, {}},
};

TEST(KeyDecoder, TerminalSequences) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new decoder for each case keeps an unfinished sequence, an open paste or a refusal from
    // leaking into the next one.
    KeyDecoder decoder;
    // All the reads go in before any event is taken, so a split such as "\033", "[", "2", "~"
    // shows that the decoder carries a partial sequence from one feed to the next.
    for (const std::string& f : c.feeds) decoder.feed(f);
    std::vector<KeyEvent> got;
    while (const auto e = decoder.next()) got.push_back(*e);
    EXPECT_EQ(got, c.before);
    // Checked only after the events are drained. With two ESCs the first has already come out as
    // Key::Esc and the second is still pending. An open paste with no escape in it is not pending,
    // though the silence still ends it.
    EXPECT_EQ(decoder.escape_pending(), c.pending);
    // The refusal is a flag, not a count: é and 😀 are both refused in one case, yet the first call
    // returns true and the second already false, since taking it clears it.
    EXPECT_EQ(decoder.take_refusal(), c.refused);
    EXPECT_FALSE(decoder.take_refusal());
    // Silence settles what the bytes left open: a lone ESC becomes Key::Esc, the cut "\033[1;" is
    // dropped, and a paste still open after "a" gets its PasteEnd.
    decoder.timeout();
    // Without this the events from before the silence would be compared again as part of c.after.
    got.clear();
    while (const auto e = decoder.next()) got.push_back(*e);
    EXPECT_EQ(got, c.after);
    // Whatever was waiting, no escape may stay pending after the timeout, or later input would be
    // read as its continuation.
    EXPECT_FALSE(decoder.escape_pending());
  }
}

}  // namespace
}  // namespace pc
