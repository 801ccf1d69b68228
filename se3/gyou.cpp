/*
 * Splits a Shift-JIS file into lines that keep their original bytes, joins them as UTF-8 for
 * editing, and rebuilds the file from the edited text. The rebuild compares edited lines with the
 * original UTF-8 ones: a matched line gives its stored bytes, an unmatched one is converted.
 * Matching first takes equal lines off both ends, numbers the rest, then uses a table or an
 * in-order scan, depending on size. The views compared point into the Genpon and the edited text,
 * so both must stay unchanged meanwhile.
 */
#include "se3/gyou.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/sjis.h"

namespace {

constexpr char kCtrlZ = '\x1a';
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Characters of a valid Shift-JIS prefix.
size_t sjis_chars(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) i += pc::is_sjis_lead(static_cast<uint8_t>(s[i])) ? 2 : 1;
  return n;
}

// Characters of a valid UTF-8 prefix: every byte but the continuation bytes starts one.
size_t utf8_chars(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

Gyou next_line(std::string_view text, size_t& start) {
  Gyou line;
  const size_t lf = text.find('\n', start);
  if (lf == std::string_view::npos) {
    line.naiyou = text.substr(start);
    start = text.size();
    return line;
  }
  // The test against start prevents a read before the text when it opens with LF. A CR that no LF
  // follows stays in the content.
  const bool crlf = lf > start && text[lf - 1] == '\r';
  line.naiyou = text.substr(start, lf - start - (crlf ? 1 : 0));
  line.kaigyo = crlf ? "\r\n" : "\n";
  start = lf + 1;
  return line;
}

// The lines both sides differ in, after the common head and tail, as numbers that are
// equal where the lines are; an edited line no original one equals gets kNone.
struct Naka {
  static constexpr uint32_t kNone = UINT32_MAX;
  size_t a0 = 0;  // first original line
  size_t b0 = 0;  // first edited line
  std::vector<uint32_t> a;
  std::vector<uint32_t> b;
  uint32_t kinds = 0;
};

Naka number_lines(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b, size_t head,
                  size_t tail) {
  Naka n;
  n.a0 = n.b0 = head;
  std::unordered_map<std::string_view, uint32_t> number;
  for (size_t i = head; i < a.size() - tail; ++i) {
    const auto [it, added] = number.try_emplace(a[i], n.kinds);
    // Numbers run from 0 without gaps, so kinds can size the table in match_in_order: lines x, y,
    // x get 0, 1, 0.
    if (added) ++n.kinds;
    n.a.push_back(it->second);
  }
  for (size_t j = head; j < b.size() - tail; ++j) {
    const auto it = number.find(b[j]);
    n.b.push_back(it == number.end() ? Naka::kNone : it->second);
  }
  return n;
}

// Longest common subsequence. The lengths fit 16 bits: within kDpCells the shorter
// side has fewer than 2000 lines.
void match_lcs(const Naka& n, std::vector<size_t>& match) {
  const size_t rows = n.a.size();
  const size_t cols = n.b.size();
  const size_t width = cols + 1;
  std::vector<uint16_t> len((rows + 1) * width, 0);  // len[i][j]: of a[i..] and b[j..]
  // Filled from the last row and column backwards, since each cell needs the ones below and to the
  // right. The extra row and column of zeros stand for an empty rest.
  for (size_t i = rows; i-- > 0;) {
    for (size_t j = cols; j-- > 0;) {
      len[i * width + j] = n.a[i] == n.b[j] ? static_cast<uint16_t>(len[(i + 1) * width + j + 1] + 1)
                                            : std::max(len[(i + 1) * width + j], len[i * width + j + 1]);
    }
  }
  for (size_t i = 0, j = 0; i < rows && j < cols;) {
    if (n.a[i] == n.b[j]) {
      match[n.b0 + j++] = n.a0 + i++;
    } else if (len[(i + 1) * width + j] >= len[i * width + j + 1]) {
      ++i;
    } else {
      ++j;
    }
  }
}

// Each edited line takes the next original line equal to it, in order.
void match_in_order(const Naka& n, std::vector<size_t>& match) {
  std::vector<std::vector<uint32_t>> places(n.kinds);
  for (size_t i = 0; i < n.a.size(); ++i) places[n.a[i]].push_back(static_cast<uint32_t>(i));
  uint32_t next = 0;
  for (size_t j = 0; j < n.b.size(); ++j) {
    if (n.b[j] == Naka::kNone) continue;
    const std::vector<uint32_t>& p = places[n.b[j]];
    const auto it = std::lower_bound(p.begin(), p.end(), next);
    if (it == p.end()) continue;
    match[n.b0 + j] = n.a0 + *it;
    next = *it + 1;
  }
}

// The Shift-JIS of an edited line, or where it stops.
bool convert_line(std::string_view utf8, size_t index, std::string& sjis, Ichi& bad) {
  size_t at = 0;
  if (pc::sjis_of_utf8(utf8, sjis, &at)) return true;
  char32_t c;
  const size_t len = pc::decode_utf8(utf8, at, c);
  // A real U+FFFD takes three bytes in UTF-8, so length 1 tells an unreadable byte from that
  // character.
  bad = {index + 1, utf8_chars(utf8.substr(0, at)) + 1, len == 1 && c == 0xFFFD ? 0 : c};
  return false;
}

}  // namespace

bool genpon_yomu(std::string_view bytes, Genpon& g, Ichi& bad) {
  g = {};
  // Takes off just the run of Ctrl-Z at the end; one with other text after it stays in its line.
  const size_t end = bytes.find_last_not_of(kCtrlZ) + 1;  // npos + 1 is 0: all Ctrl-Z
  g.eof = bytes.substr(end);
  const std::string_view text = bytes.substr(0, end);
  for (size_t start = 0; start < text.size();) {
    Gyou line = next_line(text, start);
    size_t at = 0;
    if (!pc::utf8_of_sjis(line.naiyou, line.utf8, &at)) {
      const std::string_view naiyou = line.naiyou;
      bad = {g.gyou.size() + 1, sjis_chars(naiyou.substr(0, at)) + 1, static_cast<uint8_t>(naiyou[at])};
      return false;
    }
    g.gyou.push_back(std::move(line));
  }
  return true;
}

std::string henshu_text(const Genpon& g) {
  std::string text;
  for (const Gyou& line : g.gyou) {
    text += line.utf8;
    if (!line.kaigyo.empty()) text += '\n';
  }
  return text;
}

std::vector<std::string_view> henshu_gyou(std::string_view utf8) {
  if (utf8.substr(0, kBom.size()) == kBom) utf8.remove_prefix(kBom.size());
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < utf8.size();) {
    // Without an LF the line runs to the end, and start then passes the size and stops the loop. A
    // final LF adds no empty line, and an empty text gives no lines.
    const size_t lf = std::min(utf8.find('\n', start), utf8.size());
    lines.push_back(utf8.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

std::vector<size_t> onaji_gyou(const std::vector<std::string_view>& original,
                               const std::vector<std::string_view>& edited) {
  std::vector<size_t> match(edited.size(), kShinki);
  const size_t shorter = std::min(original.size(), edited.size());
  size_t head = 0;
  for (; head < shorter && original[head] == edited[head]; ++head) match[head] = head;
  size_t tail = 0;
  // The limit shorter - head stops a line from being matched twice: when x, x becomes a single x,
  // head takes it and tail stays 0.
  for (; tail < shorter - head && original[original.size() - 1 - tail] == edited[edited.size() - 1 - tail]; ++tail) {
    match[edited.size() - 1 - tail] = original.size() - 1 - tail;
  }
  const Naka n = number_lines(original, edited, head, tail);
  // A pure insertion or deletion leaves one side empty; inserted lines keep kShinki.
  if (n.a.empty() || n.b.empty()) return match;
  // The added ones count the table's border: 1999 by 1999 lines make exactly 4,000,000 cells and
  // still use the table.
  if ((n.a.size() + 1) * (n.b.size() + 1) <= kDpCells) {
    match_lcs(n, match);
  } else {
    match_in_order(n, match);
  }
  return match;
}

bool kakimodosu(const Genpon& g, std::string_view edited_utf8, std::string& bytes, Ichi& bad) {
  const std::vector<std::string_view> lines = henshu_gyou(edited_utf8);
  std::vector<std::string_view> original;
  original.reserve(g.gyou.size());
  for (const Gyou& line : g.gyou) original.push_back(line.utf8);
  const std::vector<size_t> match = onaji_gyou(original, lines);
  // A file with no lines is not open-ended, so text typed into a new file ends with CR LF.
  const bool open_end = !g.gyou.empty() && g.gyou.back().kaigyo.empty();
  bytes.clear();
  std::string sjis;
  for (size_t j = 0; j < lines.size(); ++j) {
    std::string_view kaigyo = "\r\n";
    if (match[j] != kShinki) {
      const Gyou& kept = g.gyou[match[j]];
      bytes += kept.naiyou;
      // A last line that had no end gets CR LF once something follows it: "a" edited to a and b
      // becomes a, CR LF, b, again with no end.
      if (!kept.kaigyo.empty()) kaigyo = kept.kaigyo;
    } else {
      // On failure bytes holds the lines before this one, so the caller must not write it.
      if (!convert_line(lines[j], j, sjis, bad)) return false;
      bytes += sjis;
    }
    if (j + 1 < lines.size() || !open_end) bytes += kaigyo;
  }
  bytes += g.eof;
  return true;
}
