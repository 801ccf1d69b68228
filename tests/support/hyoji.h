// The messages of the settings commands as the tests read them: at column 40 of their
// line, or ending at the last column when longer than the right half of the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sjis.h"
#include "platform/testhost.h"

// Line y of a screen text (lines joined with "\n").
inline std::string line_of(const std::string& screen, int y) {
  size_t start = 0;
  for (int i = 0; i < y && start != std::string::npos; ++i) {
    start = screen.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return {};
  return screen.substr(start, screen.find('\n', start) - start);
}

// The message (UTF-8) stood on line y at a pause or at the end.
inline bool shown_text(const pc::test::TestHost& host, int y, const std::string& text) {
  const int width = static_cast<int>(pc::utf8_to_sjis(text).size());
  const std::string expected = std::string(width <= 40 ? 40 : 80 - width, ' ') + text;
  std::vector<std::string> screens = host.pause_screens;
  screens.push_back(pc::test::screen_text());
  for (const std::string& s : screens) {
    if (line_of(s, y) == expected) return true;
  }
  return false;
}

inline bool shown(const pc::test::TestHost& host, int y, std::u8string_view text) {
  return shown_text(host, y, pc::test::u8(text));
}
