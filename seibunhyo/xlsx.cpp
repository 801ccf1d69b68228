#include "seibunhyo/xlsx.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr uint64_t kPartLimit = uint64_t{64} << 20;       // a part that inflates beyond this is a zip bomb
constexpr uint64_t kWorkbookLimit = uint64_t{256} << 20;  // all the parts read together
constexpr size_t kSheetLimit = 4096;
constexpr int kLastColumn = 16384;  // XFD
constexpr int kLastRow = 1048576;
constexpr int kChunk = 64 * 1024;
constexpr int kLargestChunk = 16 << 20;

constexpr std::u8string_view kWholeTable = u8"表全体";

std::string_view utf8_view(std::u8string_view s) { return {reinterpret_cast<const char*>(s.data()), s.size()}; }

// A name without its prefix ("x:row" is "row"), so every writer's prefixes and the strict
// schema's namespaces read alike. Matching the short names as written costs a fraction of
// what the namespace-aware parser's long "uri name" pairs would.
std::string_view local_name(const XML_Char* name) {
  const XML_Char* local = name;
  const XML_Char* end = name;
  for (; *end != '\0'; ++end) {
    if (*end == ':') local = end + 1;
  }
  return {local, static_cast<size_t>(end - local)};
}

// An attribute by its local name; namespace declarations (xmlns:r) are none.
const XML_Char* attribute(const XML_Char** attributes, std::string_view local) {
  for (size_t i = 0; attributes[i] != nullptr; i += 2) {
    const std::string_view name(attributes[i]);
    if (!name.starts_with("xmlns") && local_name(attributes[i]) == local) return attributes[i + 1];
  }
  return nullptr;
}

// A decimal count of at most max; false for anything else.
bool parse_count(std::string_view text, uint64_t max, uint64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > max) return false;
  }
  return true;
}

// A cell reference ("E12"): its column from 1. False for a reference that is none, or
// that lies beyond the last column or row a sheet can have.
bool parse_reference(std::string_view reference, int& column) {
  size_t i = 0;
  int64_t letters = 0;
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
    letters = letters * 26 + (reference[i] - 'A' + 1);
    if (letters > kLastColumn) return false;
  }
  uint64_t row = 0;
  if (letters == 0 || !parse_count(reference.substr(i), kLastRow, row) || row == 0) return false;
  column = static_cast<int>(letters);
  return true;
}

// The parts end to end: a reason put together without operator+, whose literal-first form
// GCC 12 at -O3 takes for an overlapping copy (its bug 105329).
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text += part;
  return text;
}

// A name or value from the file for a reason, which stays on one line.
std::string one_line(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  return line;
}

std::string quoted(std::string_view text) { return joined({"\"", one_line(text), "\""}); }

// What a part's reader makes of the XML as expat reads it. A reader stops the parser
// when it fails (failure() says why) or when it has read all it wants (done()).
class PartReader {
 public:
  virtual ~PartReader() = default;
  virtual void start(std::string_view name, const XML_Char** attributes) = 0;
  virtual void end(std::string_view name) = 0;
  virtual void text(std::string_view) {}

  void attach(XML_Parser parser) { parser_ = parser; }
  void heard() { ++events_; }
  uint64_t events() const { return events_; }
  bool stopped() const { return done_ || !failure_.empty(); }
  bool done() const { return done_; }
  const std::string& failure() const { return failure_; }

  void fail(std::string reason) {
    if (stopped()) return;
    failure_ = std::move(reason);
    XML_StopParser(parser_, XML_FALSE);
  }

 protected:
  // Bytes of the part parsed so far.
  uint64_t parsed() const {
    const XML_Index at = XML_GetCurrentByteIndex(parser_);
    return at > 0 ? static_cast<uint64_t>(at) : 0;
  }
  void finish() {
    done_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }

 private:
  XML_Parser parser_ = nullptr;
  uint64_t events_ = 0;
  bool done_ = false;
  std::string failure_;
};

// A stopped parser may still call a handler or two; they go nowhere.
void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* reader = static_cast<PartReader*>(data);
  reader->heard();
  if (!reader->stopped()) reader->start(local_name(name), attributes);
}

void XMLCALL on_end(void* data, const XML_Char* name) {
  auto* reader = static_cast<PartReader*>(data);
  reader->heard();
  if (!reader->stopped()) reader->end(local_name(name));
}

void XMLCALL on_text(void* data, const XML_Char* text, int length) {
  auto* reader = static_cast<PartReader*>(data);
  reader->heard();
  if (!reader->stopped()) reader->text({text, static_cast<size_t>(length)});
}

// No part of a workbook declares a document type; refusing one keeps entity expansion out.
void XMLCALL on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  static_cast<PartReader*>(data)->fail("a document type declaration, which no workbook part has");
}

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
struct FileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct ZipDiscard {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};

// The zip archive of a workbook, and how much its parts have inflated to so far.
class Package {
 public:
  explicit Package(zip_t* zip) : zip_(zip) {}

  bool has(const std::string& part) const { return zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE) >= 0; }

  // What a part inflates to, as the archive's directory says (0 when it does not), at
  // most what a part may inflate to, so that the sizes of all add up without overflow.
  uint64_t size_of(const std::string& part) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip_, part.c_str(), ZIP_FL_NOCASE, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return 0;
    return std::min<uint64_t>(stat.size, kPartLimit);
  }

  // Parses a part while it inflates. label names it in a reason (the part, and its sheet).
  bool parse(const std::string& part, const std::string& label, PartReader& reader, std::string& error) {
    const zip_int64_t index = zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE);
    if (index < 0) {
      error = joined({"no ", one_line(part), " in the workbook"});
      return false;
    }
    std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0));
    if (!file) {
      error = joined({label, ": ", zip_strerror(zip_)});
      return false;
    }
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) {
      error = joined({label, ": no memory for its parser"});
      return false;
    }
    reader.attach(parser.get());
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), on_start, on_end);
    XML_SetCharacterDataHandler(parser.get(), on_text);
    XML_SetStartDoctypeDeclHandler(parser.get(), on_doctype);
    return inflate_into(file.get(), parser.get(), label, reader, error);
  }

 private:
  bool inflate_into(zip_file_t* file, XML_Parser parser, const std::string& label, const PartReader& reader,
                    std::string& error) {
    uint64_t inflated = 0;
    int chunk = kChunk;
    for (;;) {
      void* buffer = XML_GetBuffer(parser, chunk);
      if (buffer == nullptr) {
        error = joined({label, ": no memory for its text"});
        return false;
      }
      const zip_int64_t got = zip_fread(file, buffer, static_cast<zip_uint64_t>(chunk));
      if (got < 0) {
        error = joined({label, ": ", zip_file_strerror(file)});
        return false;
      }
      inflated += static_cast<uint64_t>(got);
      workbook_inflated_ += static_cast<uint64_t>(got);
      if (inflated > kPartLimit) {
        error =
            joined({label, ": inflates beyond ", std::to_string(kPartLimit >> 20), " MB, more than any table needs"});
        return false;
      }
      if (workbook_inflated_ > kWorkbookLimit) {
        error = joined({label, ": the parts inflate beyond ", std::to_string(kWorkbookLimit >> 20), " MB together"});
        return false;
      }
      const bool last = got == 0;
      const uint64_t events = reader.events();
      if (XML_ParseBuffer(parser, static_cast<int>(got), last) != XML_STATUS_OK) {
        if (reader.done()) return true;
        error = joined({label, ": ", reader.failure().empty() ? xml_error(parser) : reader.failure()});
        return false;
      }
      if (last) return true;
      // The parser scans a token that spans chunks again from its start with each one;
      // while one is pending (a chunk told nothing), the chunks grow, so that a long
      // comment or attribute costs its length and not its square.
      chunk = reader.events() == events ? std::min(chunk * 2, kLargestChunk) : kChunk;
    }
  }

  static std::string xml_error(XML_Parser parser) {
    return joined(
        {"line ", std::to_string(XML_GetCurrentLineNumber(parser)), ": ", XML_ErrorString(XML_GetErrorCode(parser))});
  }

  zip_t* zip_;
  uint64_t workbook_inflated_ = 0;
};

// xl/_rels/workbook.xml.rels: what each relationship of the workbook leads to.
struct Relationship {
  std::string type;  // the last word of its type: worksheet, sharedStrings, styles
  std::string target;
  bool external = false;
};

class RelationshipsReader : public PartReader {
 public:
  std::unordered_map<std::string, Relationship> by_id;
  std::vector<std::string> ids;  // in the part's order

  void start(std::string_view name, const XML_Char** attributes) override {
    if (name != "Relationship") return;
    const XML_Char* id = attribute(attributes, "Id");
    const XML_Char* type = attribute(attributes, "Type");
    const XML_Char* target = attribute(attributes, "Target");
    if (id == nullptr || type == nullptr || target == nullptr) return;
    const XML_Char* mode = attribute(attributes, "TargetMode");
    const std::string_view kind(type);
    if (by_id.find(id) == by_id.end()) ids.emplace_back(id);
    by_id[id] = {std::string(kind.substr(kind.rfind('/') + 1)), target,
                 mode != nullptr && std::string_view(mode) == "External"};
  }
  void end(std::string_view) override {}
};

// xl/workbook.xml: the sheets' names and relationships, in order.
struct SheetEntry {
  std::string name;
  std::string relationship;
};

class WorkbookReader : public PartReader {
 public:
  std::vector<SheetEntry> sheets;

  void start(std::string_view name, const XML_Char** attributes) override {
    if (name == "sheets") in_sheets_ = true;
    if (name != "sheet" || !in_sheets_) return;
    const XML_Char* sheet_name = attribute(attributes, "name");
    const XML_Char* relationship = attribute(attributes, "id");
    if (sheet_name == nullptr || relationship == nullptr) return fail("a sheet without a name or relationship");
    if (sheets.size() == kSheetLimit) return fail(joined({"more than ", std::to_string(kSheetLimit), " sheets"}));
    sheets.push_back({sheet_name, relationship});
  }
  void end(std::string_view name) override {
    if (name == "sheets") in_sheets_ = false;
  }

 private:
  bool in_sheets_ = false;
};

// xl/sharedStrings.xml: the texts of the cells that refer to them, kept end to end.
class SharedStrings {
 public:
  size_t size() const { return ends_.size(); }
  std::string_view at(size_t i) const {
    const size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }
  void append(std::string_view s) { text_ += s; }
  void close_string() { ends_.push_back(static_cast<uint32_t>(text_.size())); }

 private:
  std::string text_;
  std::vector<uint32_t> ends_;  // a part holds less than 4 GB
};

// A string is its text runs (<t>, or <r><t>) only: the phonetic reading (<rPh>) and its
// settings (<phoneticPr>) stand beside the text, not in it.
class SharedStringsReader : public PartReader {
 public:
  explicit SharedStringsReader(SharedStrings& strings) : strings_(strings) {}

  void start(std::string_view name, const XML_Char**) override {
    if (name == "si") {
      in_string_ = true;
    } else if (name == "rPh") {
      ++phonetic_depth_;
    } else if (name == "t") {
      in_text_ = in_string_ && phonetic_depth_ == 0;
    }
  }
  void end(std::string_view name) override {
    if (name == "t") {
      in_text_ = false;
    } else if (name == "rPh") {
      --phonetic_depth_;
    } else if (name == "si" && in_string_) {
      strings_.close_string();
      in_string_ = false;
    }
  }
  void text(std::string_view s) override {
    if (in_text_) strings_.append(s);
  }

 private:
  SharedStrings& strings_;
  bool in_string_ = false;
  bool in_text_ = false;
  int phonetic_depth_ = 0;
};

// A character of a number format as it shows: a literal one (quoted, escaped, or a
// parenthesis) or a code such as a digit placeholder.
struct FormatCharacter {
  char c;
  bool literal;
};

// The characters of a format's negative section, its second; the sections are cut at
// semicolons that are neither escaped nor quoted. "_)" (a blank as wide as ")"), "*x"
// (x repeated to fill) and a [colour] or [condition] show no character of their own.
std::vector<FormatCharacter> negative_section(std::string_view code) {
  std::vector<FormatCharacter> shown;
  int section = 0;
  for (size_t i = 0; i < code.size() && section < 2; ++i) {
    FormatCharacter character{code[i], code[i] == '(' || code[i] == ')'};
    if (character.c == '"') {
      const size_t end = std::min(code.find('"', i + 1), code.size());
      for (size_t k = i + 1; section == 1 && k < end; ++k) shown.push_back({code[k], true});
      i = end;
      continue;
    }
    if (character.c == '_' || character.c == '*') {
      ++i;
      continue;
    }
    if (character.c == '[') {
      i = std::min(code.find(']', i), code.size());
      continue;
    }
    if (character.c == ';') {
      ++section;
      continue;
    }
    if (character.c == '\\') {
      if (++i == code.size()) break;
      character = {code[i], true};
    }
    if (section == 1) shown.push_back(character);
  }
  return shown;
}

// Whether a number format shows a negative number between parentheses: a literal "("
// before the first digit placeholder of its negative section and a literal ")" after
// the last.
bool negative_in_parentheses(std::string_view code) {
  const std::vector<FormatCharacter> section = negative_section(code);
  auto digit = [](const FormatCharacter& f) { return !f.literal && (f.c == '0' || f.c == '#' || f.c == '?'); };
  auto literal = [](char c) { return [c](const FormatCharacter& f) { return f.literal && f.c == c; }; };
  const auto first_digit = std::find_if(section.begin(), section.end(), digit);
  if (first_digit == section.end()) return false;
  const auto after_last_digit = std::find_if(section.rbegin(), section.rend(), digit).base();
  return std::any_of(section.begin(), first_digit, literal('(')) &&
         std::any_of(after_last_digit, section.end(), literal(')'));
}

// The built-in formats of every language (ECMA-376 18.8.30) that show a negative number
// between parentheses: #,##0 ;(#,##0) and its kin. The currency and accounting formats
// (5-8, 41-44) depend on the language; in Japanese they show a minus.
bool builtin_negative_in_parentheses(uint64_t id) { return id >= 37 && id <= 40; }

// xl/styles.xml: which cell formats (cellXfs, as a cell's s counts them) show negative
// numbers between parentheses.
class StylesReader : public PartReader {
 public:
  std::vector<bool> parentheses() const {
    std::vector<bool> by_style;
    by_style.reserve(style_formats_.size());
    for (const uint64_t id : style_formats_) {
      const auto custom = custom_.find(id);
      by_style.push_back(custom != custom_.end() ? custom->second : builtin_negative_in_parentheses(id));
    }
    return by_style;
  }

  void start(std::string_view name, const XML_Char** attributes) override {
    if (name == "numFmts") in_formats_ = true;
    if (name == "cellXfs") in_styles_ = true;
    if (name == "numFmt" && in_formats_) {
      const XML_Char* code = attribute(attributes, "formatCode");
      custom_[format_id(attributes)] = code != nullptr && negative_in_parentheses(code);
    }
    if (name == "xf" && in_styles_) style_formats_.push_back(format_id(attributes));
  }
  void end(std::string_view name) override {
    if (name == "numFmts") in_formats_ = false;
    if (name == "cellXfs") in_styles_ = false;
  }

 private:
  // A format id that is none reads as General's.
  static uint64_t format_id(const XML_Char** attributes) {
    const XML_Char* id = attribute(attributes, "numFmtId");
    uint64_t value = 0;
    return id != nullptr && parse_count(id, UINT32_MAX, value) ? value : 0;
  }

  bool in_formats_ = false;
  bool in_styles_ = false;
  std::unordered_map<uint64_t, bool> custom_;
  std::vector<uint64_t> style_formats_;
};

// One worksheet, a row at a time: a row goes to the sink at its </row>.
class SheetReader : public PartReader {
 public:
  // read_before: the bytes of the sheets read before this one; total: of all to be read.
  SheetReader(std::string name, const SharedStrings& strings, const std::vector<bool>& parentheses, const RowSink& sink,
              uint64_t read_before, uint64_t total)
      : strings_(strings), parentheses_(parentheses), sink_(sink), read_before_(read_before) {
    row_.sheet = std::move(name);
    row_.bytes_total = total;
  }

  void start(std::string_view name, const XML_Char** attributes) override {
    if (name == "sheetData") {
      in_data_ = true;
    } else if (name == "row" && in_data_ && !in_row_) {
      start_row(attributes);
    } else if (name == "c" && in_row_ && !in_cell_) {
      start_cell(attributes);
    } else if (name == "v" && in_cell_) {
      has_value_ = true;
      value_.clear();
      collecting_ = true;
    } else if (name == "is" && in_cell_) {
      has_value_ = true;
      in_inline_ = true;
      value_.clear();
    } else if (name == "rPh" && in_inline_) {
      ++phonetic_depth_;
    } else if (name == "t" && in_inline_) {
      collecting_ = phonetic_depth_ == 0;
    }
  }

  void end(std::string_view name) override {
    if (name == "v" || name == "t") {
      collecting_ = false;
    } else if (name == "rPh" && in_inline_) {
      --phonetic_depth_;
    } else if (name == "is") {
      in_inline_ = false;
    } else if (name == "c" && in_cell_) {
      end_cell();
    } else if (name == "row" && in_row_) {
      end_row();
    } else if (name == "sheetData") {
      in_data_ = false;
    }
  }

  void text(std::string_view s) override {
    if (collecting_) value_ += s;
  }

 private:
  enum class Kind { Number, Shared, Inline, Boolean, Text };

  void start_row(const XML_Char** attributes) {
    const XML_Char* r = attribute(attributes, "r");
    uint64_t number = static_cast<uint64_t>(row_.row) + 1;
    if (r != nullptr && !parse_count(r, kLastRow, number))
      return fail(joined({"row ", quoted(r), ", which no sheet has"}));
    if (number > kLastRow) return fail("a row after the last a sheet has");
    if (static_cast<int>(number) <= row_.row)
      return fail(joined({"row ", std::to_string(number), " after row ", std::to_string(row_.row)}));
    row_.row = static_cast<int>(number);
    row_.cells.clear();
    column_ = 0;
    in_row_ = true;
  }

  // A cell's reference, style and type, found in one pass: a sheet has a cell for each
  // value of the table.
  struct CellAttributes {
    const XML_Char* r = nullptr;
    const XML_Char* s = nullptr;
    const XML_Char* t = nullptr;
  };
  static CellAttributes cell_attributes(const XML_Char** attributes) {
    CellAttributes found;
    for (size_t i = 0; attributes[i] != nullptr; i += 2) {
      const XML_Char* name = attributes[i];
      if (name[0] == '\0' || name[1] != '\0') continue;
      if (name[0] == 'r') found.r = attributes[i + 1];
      if (name[0] == 's') found.s = attributes[i + 1];
      if (name[0] == 't') found.t = attributes[i + 1];
    }
    return found;
  }

  void start_cell(const XML_Char** attributes) {
    const int last = column_;
    const CellAttributes a = cell_attributes(attributes);
    const XML_Char* r = a.r;
    int column = last + 1;
    if (r != nullptr && !parse_reference(r, column)) return fail(joined({"cell ", quoted(r), ", which no sheet has"}));
    if (column > kLastColumn) return fail(joined({"row ", std::to_string(row_.row), ": a cell after the last column"}));
    if (column <= last) return fail(joined({"cell ", cell_name(column), " after cell ", cell_name(last)}));
    const XML_Char* s = a.s;
    uint64_t style = 0;
    if (s != nullptr && (!parse_count(s, UINT32_MAX, style) || (style > 0 && style >= parentheses_.size()))) {
      return fail(
          joined({"cell ", cell_name(column), ": style ", quoted(s), ", which the workbook's styles do not have"}));
    }
    column_ = column;
    style_ = style;
    kind_ = kind(a.t);
    has_value_ = false;
    value_.clear();
    in_cell_ = true;
  }

  static Kind kind(const XML_Char* t) {
    if (t == nullptr) return Kind::Number;
    const std::string_view type(t);
    if (type == "n") return Kind::Number;
    if (type == "s") return Kind::Shared;
    if (type == "inlineStr") return Kind::Inline;
    if (type == "b") return Kind::Boolean;
    return Kind::Text;  // str (a formula's text), e (an error), d (a date as written)
  }

  void end_cell() {
    in_cell_ = false;
    in_inline_ = false;
    collecting_ = false;
    phonetic_depth_ = 0;
    if (!has_value_) return;
    SheetCell cell;
    cell.column = column_;
    if (!cell_text(cell)) return;
    if (!cell.text.empty()) row_.cells.push_back(std::move(cell));
  }

  bool cell_text(SheetCell& cell) {
    switch (kind_) {
      case Kind::Shared:
        return shared_text(cell);
      case Kind::Boolean:
        cell.text = value_ == "1" ? "TRUE" : value_ == "0" ? "FALSE" : value_;
        return true;
      case Kind::Number:
        cell.text = value_;
        cell.number = true;
        cell.negative_in_parentheses = style_ < parentheses_.size() && parentheses_[style_];
        return true;
      case Kind::Inline:
      case Kind::Text:
        cell.text = value_;
        return true;
    }
    return true;
  }

  bool shared_text(SheetCell& cell) {
    uint64_t index = 0;
    if (!parse_count(value_, UINT32_MAX, index) || index >= strings_.size()) {
      fail(joined({"cell ", cell_name(cell.column), ": shared string ", quoted(value_), " beyond the ",
                   std::to_string(strings_.size()), " of the workbook"}));
      return false;
    }
    cell.text = strings_.at(index);
    return true;
  }

  void end_row() {
    in_row_ = false;
    if (row_.cells.empty()) return;
    row_.bytes_read = std::min(read_before_ + parsed(), row_.bytes_total);
    if (!sink_(row_)) finish();
  }

  std::string cell_name(int column) const {
    std::string letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
      letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row_.row);
  }

  const SharedStrings& strings_;
  const std::vector<bool>& parentheses_;
  const RowSink& sink_;
  const uint64_t read_before_;
  SheetRow row_;
  bool in_data_ = false;
  bool in_row_ = false;
  bool in_cell_ = false;
  bool in_inline_ = false;
  bool collecting_ = false;
  bool has_value_ = false;
  int phonetic_depth_ = 0;
  int column_ = 0;  // the last cell's, delivered or not
  uint64_t style_ = 0;
  Kind kind_ = Kind::Number;
  std::string value_;
};

// A relationship's target as the zip entry it names: relative to xl/, or from the
// package's root when it starts with "/".
std::optional<std::string> part_name(std::string_view target) {
  std::vector<std::string_view> segments;
  if (target.empty() || target[0] != '/') segments.push_back("xl");
  for (size_t start = 0; start <= target.size();) {
    const size_t slash = std::min(target.find('/', start), target.size());
    const std::string_view segment = target.substr(start, slash - start);
    start = slash + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment != "..") {
      segments.push_back(segment);
      continue;
    }
    if (segments.empty()) return std::nullopt;
    segments.pop_back();
  }
  if (segments.empty()) return std::nullopt;
  std::string name;
  for (const std::string_view segment : segments) {
    if (!name.empty()) name += '/';
    name += segment;
  }
  return name;
}

struct SheetPart {
  std::string name;
  std::string part;
};

constexpr const char* kWorkbookPart = "xl/workbook.xml";
constexpr const char* kRelationshipsPart = "xl/_rels/workbook.xml.rels";

// The part a relationship of the given kind leads to; none when the workbook has none.
bool related_part(const RelationshipsReader& relationships, std::string_view type, std::optional<std::string>& part,
                  std::string& error) {
  for (const std::string& id : relationships.ids) {
    const Relationship& relationship = relationships.by_id.find(id)->second;
    if (relationship.type != type || relationship.external) continue;
    part = part_name(relationship.target);
    if (!part) error = joined({kRelationshipsPart, ": ", one_line(id), " leads out of the workbook"});
    return part.has_value();
  }
  return true;
}

// The worksheets to read, in order: 表全体 alone where the workbook has it.
bool sheet_parts(const WorkbookReader& workbook, const RelationshipsReader& relationships,
                 std::vector<SheetPart>& parts, std::string& error) {
  for (const SheetEntry& sheet : workbook.sheets) {
    const auto found = relationships.by_id.find(sheet.relationship);
    if (found == relationships.by_id.end() || found->second.external) {
      error = joined({"sheet ", quoted(sheet.name), ": no relationship ", one_line(sheet.relationship), " in ",
                      kRelationshipsPart});
      return false;
    }
    if (found->second.type != "worksheet") continue;  // a chart or dialog sheet holds no cells
    const std::optional<std::string> part = part_name(found->second.target);
    if (!part) {
      error = joined({"sheet ", quoted(sheet.name), ": its part lies out of the workbook"});
      return false;
    }
    if (sheet.name == utf8_view(kWholeTable)) {
      parts = {{sheet.name, *part}};
      return true;
    }
    parts.push_back({sheet.name, *part});
  }
  if (parts.empty()) error = joined({kWorkbookPart, ": no worksheet"});
  return !parts.empty();
}

bool read_package(zip_t* zip, const RowSink& sink, std::string& error) {
  Package package(zip);
  if (!package.has(kWorkbookPart)) {
    error = joined({"not a workbook: no ", kWorkbookPart});
    return false;
  }
  RelationshipsReader relationships;
  WorkbookReader workbook;
  if (!package.parse(kRelationshipsPart, kRelationshipsPart, relationships, error) ||
      !package.parse(kWorkbookPart, kWorkbookPart, workbook, error)) {
    return false;
  }
  std::vector<SheetPart> sheets;
  if (!sheet_parts(workbook, relationships, sheets, error)) return false;
  std::optional<std::string> strings_part;
  std::optional<std::string> styles_part;
  if (!related_part(relationships, "sharedStrings", strings_part, error) ||
      !related_part(relationships, "styles", styles_part, error)) {
    return false;
  }
  SharedStrings strings;
  SharedStringsReader strings_reader(strings);
  if (strings_part && !package.parse(*strings_part, one_line(*strings_part), strings_reader, error)) return false;
  StylesReader styles;
  if (styles_part && !package.parse(*styles_part, one_line(*styles_part), styles, error)) return false;
  const std::vector<bool> parentheses = styles.parentheses();
  uint64_t total = 0;
  for (const SheetPart& sheet : sheets) total += package.size_of(sheet.part);
  uint64_t read_before = 0;
  for (const SheetPart& sheet : sheets) {
    SheetReader reader(sheet.name, strings, parentheses, sink, read_before, total);
    const std::string label = joined({one_line(sheet.part), " (sheet ", quoted(sheet.name), ")"});
    if (!package.parse(sheet.part, label, reader, error)) return false;
    if (reader.done()) return true;
    read_before += package.size_of(sheet.part);
  }
  return true;
}

std::string zip_reason(int code) {
  zip_error_t zip_error;
  zip_error_init_with_code(&zip_error, code);
  std::string reason = zip_error_strerror(&zip_error);
  zip_error_fini(&zip_error);
  return reason;
}

}  // namespace

bool read_workbook(const std::string& path, const RowSink& sink, std::string& error) {
  int code = 0;
  std::unique_ptr<zip_t, ZipDiscard> zip(zip_open(path.c_str(), ZIP_RDONLY, &code));
  if (!zip) {
    error = joined({"not a workbook (", zip_reason(code), ")"});
    return false;
  }
  return read_package(zip.get(), sink, error);
}

bool read_workbook_bytes(std::string_view bytes, const RowSink& sink, std::string& error) {
  zip_error_t zip_error;
  zip_error_init(&zip_error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zip_error);
  std::unique_ptr<zip_t, ZipDiscard> zip(source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &zip_error)
                                                           : nullptr);
  if (!zip) {
    if (source != nullptr) zip_source_free(source);
    error = joined({"not a workbook (", zip_error_strerror(&zip_error), ")"});
    zip_error_fini(&zip_error);
    return false;
  }
  zip_error_fini(&zip_error);
  return read_package(zip.get(), sink, error);
}
