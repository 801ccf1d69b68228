// The lines of a Shift-JIS text file on their way to the user's editor and back. Each
// line keeps its own bytes and line end, so that what the user did not change is
// written back as it was: CP932 gives some characters two codes, and converting an
// untouched line back could pick the other one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Where a text stops converting: the line, the column counted in characters (both from
// 1), and what stands there: the byte of a Shift-JIS file, or the character of an
// edited text (0 for bytes that are no UTF-8).
struct Ichi {
  size_t gyo = 0;
  size_t keta = 0;
  char32_t code = 0;
};

struct Gyou {
  std::string naiyou;  // the content, Shift-JIS
  std::string kaigyo;  // "\n", "\r\n", or "" for a last line that has none
  std::string utf8;    // the content in UTF-8
};

// The file as it was read.
struct Genpon {
  std::vector<Gyou> gyou;
  std::string eof;  // the Ctrl-Z bytes that end it
};

// Splits a file at LF and CR LF; false, with where, when it is not Shift-JIS.
bool genpon_yomu(std::string_view bytes, Genpon& g, Ichi& bad);

// The copy the editor works on: UTF-8, LF line ends, the last line without one when
// the file's had none.
std::string henshu_text(const Genpon& g);

// The lines of an edited text: a byte-order mark at its start dropped, split at LF (a
// last LF ends the last line).
std::vector<std::string_view> henshu_gyou(std::string_view utf8);

// For each edited line, the original line it is unchanged from, or kShinki: a longest
// common subsequence of the two, so that an inserted line leaves the later ones matched.
// Past kDpCells lines times lines, equal lines are matched in order instead.
constexpr size_t kShinki = static_cast<size_t>(-1);
constexpr size_t kDpCells = 4'000'000;
std::vector<size_t> onaji_gyou(const std::vector<std::string_view>& original,
                               const std::vector<std::string_view>& edited);

// The file's bytes after the edit: unchanged lines as they were, changed and new ones in
// Shift-JIS ending CR LF, the last line without a line end when the file's had none, the
// Ctrl-Z bytes put back. False, with where, at the first character Shift-JIS cannot hold.
bool kakimodosu(const Genpon& g, std::string_view edited_utf8, std::string& bytes, Ichi& bad);
