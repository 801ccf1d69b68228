#include "seibunhyo/csv.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "platform/sjis.h"

namespace {

constexpr int kLastColumn = 16384;
constexpr int kLastRow = 1048576;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The parts end to end: a reason put together without operator+, whose literal-first form
// GCC 12 at -O3 takes for an overlapping copy (its bug 105329).
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text += part;
  return text;
}

int line_of(std::string_view text, size_t offset) {
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n')) + 1;
}

// The offset of the first byte that starts no well-formed UTF-8 character; npos when none.
size_t first_non_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<uint8_t>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    const size_t length = pc::decode_utf8(text, i, c);
    if (length == 1) return i;
    i += length;
  }
  return std::string_view::npos;
}

// The text as UTF-8: as it is (less its BOM), or converted from Shift-JIS.
bool as_utf8(std::string_view bytes, std::string& converted, std::string_view& text, std::string& error) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    error = "a UTF-16 text (Unicode text): save the table as CSV, UTF-8 or Shift-JIS";
    return false;
  }
  const bool bom = bytes.starts_with(kBom);
  text = bom ? bytes.substr(kBom.size()) : bytes;
  const size_t bad = first_non_utf8(text);
  if (bad == std::string_view::npos) return true;
  size_t sjis_bad = 0;
  if (!bom && pc::utf8_of_sjis(text, converted, &sjis_bad)) {
    text = converted;
    return true;
  }
  // Without a BOM the text may be either: it breaks where neither reads on.
  const size_t at = bom ? bad : std::max(bad, sjis_bad);
  error = joined({"line ", std::to_string(line_of(text, at)), ": a byte that is neither UTF-8 nor Shift-JIS"});
  return false;
}

bool line_end(char c) { return c == '\n' || c == '\r'; }

// The separator the first non-empty line holds more of outside quotes: a tab or a comma.
char separator_of(std::string_view text) {
  size_t i = text.find_first_not_of("\r\n");
  int commas = 0;
  int tabs = 0;
  bool quoted = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (line_end(c)) break;
    commas += c == ',';
    tabs += c == '\t';
  }
  return tabs > commas ? '\t' : ',';
}

class CsvReader {
 public:
  CsvReader(std::string_view text, char separator, const std::string& sheet, const RowSink& sink)
      : text_(text), separator_(separator), sink_(sink) {
    row_.sheet = sheet;
    row_.bytes_total = text.size();
  }

  bool read(std::string& error) {
    while (pos_ < text_.size()) {
      if (row_.row == kLastRow) {
        error = joined({"more than ", std::to_string(kLastRow), " lines, more than a sheet holds"});
        return false;
      }
      ++row_.row;
      row_.cells.clear();
      if (!read_record(error)) return false;
      row_.bytes_read = pos_;
      if (!row_.cells.empty() && !sink_(row_)) return true;
    }
    return true;
  }

 private:
  // One record: its fields up to the line end outside quotes.
  bool read_record(std::string& error) {
    for (int column = 1;; ++column) {
      if (column > kLastColumn) {
        error = joined(
            {"line ", std::to_string(line_of(text_, pos_)), ": more than ", std::to_string(kLastColumn), " fields"});
        return false;
      }
      field_.clear();
      if (pos_ < text_.size() && text_[pos_] == '"' && !read_quoted(error)) return false;
      read_plain();
      if (!field_.empty()) row_.cells.push_back({column, field_, false, false});
      if (pos_ == text_.size()) return true;
      if (text_[pos_] != separator_) break;
      ++pos_;
    }
    pos_ += text_.compare(pos_, 2, "\r\n") == 0 ? 2 : 1;
    return true;
  }

  // A quoted part: "" is a quote, a line end stays in the field (CR LF as "\n").
  bool read_quoted(std::string& error) {
    const size_t opened = pos_++;
    for (;;) {
      const size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) {
        error = joined({"line ", std::to_string(line_of(text_, opened)), ": a quote that is never closed"});
        return false;
      }
      append_field(text_.substr(pos_, quote - pos_));
      pos_ = quote + 1;
      if (pos_ == text_.size() || text_[pos_] != '"') return true;
      field_ += '"';
      ++pos_;
    }
  }

  void append_field(std::string_view part) {
    for (size_t crlf; (crlf = part.find("\r\n")) != std::string_view::npos; part.remove_prefix(crlf + 2)) {
      field_.append(part.substr(0, crlf));
      field_ += '\n';
    }
    field_.append(part);
  }

  // The rest of a field up to its separator or line end; after a closing quote a
  // spreadsheet keeps what follows in the field, and so does this.
  void read_plain() {
    const size_t begin = pos_;
    while (pos_ < text_.size() && text_[pos_] != separator_ && !line_end(text_[pos_])) ++pos_;
    field_.append(text_.substr(begin, pos_ - begin));
  }

  std::string_view text_;
  char separator_;
  const RowSink& sink_;
  size_t pos_ = 0;
  SheetRow row_;
  std::string field_;
};

}  // namespace

bool read_csv(std::string_view bytes, const std::string& sheet, const RowSink& sink, std::string& error) {
  std::string converted;
  std::string_view text;
  if (!as_utf8(bytes, converted, text, error)) return false;
  CsvReader reader(text, separator_of(text), sheet, sink);
  return reader.read(error);
}
