/*
 * Checks that the workbook reader hands the rows of a workbook to a sink in order, with cell texts
 * as stored, and that it refuses broken files with a reason. The workbooks come from three
 * sources: the ministry's 2020 table, read once and shared by its tests; small books written with
 * libxlsxwriter into a temporary folder; and archives put together from XML parts in memory, for
 * forms and faults the library does not write. Most tests gather the rows through collect into a
 * Reading and compare them as lines of text made by shown.
 */
#include "seibunhyo/xlsx.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/testhost.h"
#include "tests/support/zip_parts.h"

namespace {

namespace fs = std::filesystem;
using pc::test::u8;

const std::string kTable2020 =
    std::string(VAXEL_SOURCE_DIR) + "/demo/20201225-mxt_kagsei-mext_01110_012.xlsx";

// The rows are those the sink received, so after a failure they may hold what came before the
// fault. Check ok before relying on them.
struct Reading {
  bool ok = false;
  std::string error;
  std::vector<SheetRow> rows;
};

// Takes either entry point of the reader as a function, so that files and bytes in memory are
// gathered alike. The sink copies each row, which lets it outlive the call, and returns true to
// ask for the next one.
Reading collect(const std::function<bool(const RowSink&, std::string&)>& read) {
  Reading r;
  r.ok = read(
      [&](const SheetRow& row) {
        r.rows.push_back(row);
        return true;
      },
      r.error);
  return r;
}

Reading read_bytes(const std::string& bytes) {
  return collect([&](const RowSink& sink, std::string& error) { return read_workbook_bytes(bytes, sink, error); });
}

Reading read_path(const std::string& path) {
  return collect([&](const RowSink& sink, std::string& error) { return read_workbook(path, sink, error); });
}

// Searches by column number, counted from 1 for A, and not by position, because cells that hold
// nothing are left out of the row. The pointer leads into the row and is null when the column has
// no cell.
const SheetCell* cell_at(const SheetRow& row, int column) {
  for (const SheetCell& c : row.cells) {
    if (c.column == column) return &c;
  }
  return nullptr;
}

// A missing cell and an empty text look the same here. Where the difference matters, the tests use
// cell_at.
std::string text_at(const SheetRow& row, int column) {
  const SheetCell* c = cell_at(row, column);
  return c != nullptr ? c->text : "";
}

// A row as one line: "B=01001 C#=1 …", # for a number, () for a number shown in
// parentheses when negative.
std::string shown(const SheetRow& row) {
  std::string s = row.sheet + "!" + std::to_string(row.row) + ":";
  // The column is written as its number, so a numeric -2 in column XFD of row 4 of sheet S gives
  // "S!4: 16384#=-2".
  for (const SheetCell& c : row.cells) {
    s +=
        " " + std::to_string(c.column) + (c.number ? "#" : "") + (c.negative_in_parentheses ? "()" : "") + "=" + c.text;
  }
  return s;
}

std::vector<std::string> shown(const std::vector<SheetRow>& rows) {
  std::vector<std::string> lines;
  for (const SheetRow& row : rows) lines.push_back(shown(row));
  return lines;
}

// The 2020 table, read once for all its tests.
const Reading& table_2020() {
  // The first caller reads the workbook and later ones get the same object, so pointers into it,
  // as food returns them, stay good for the rest of the run.
  static const Reading reading = read_path(kTable2020);
  return reading;
}

// Column 2 holds the food number. regex_match wants the whole cell to be five digits, so "01001"
// is a food while headings and identifiers are not.
bool is_food(const SheetRow& row) { return std::regex_match(text_at(row, 2), std::regex("[0-9]{5}")); }

// Gives the first row with this number, or null if the table has none, so callers assert the
// pointer before they use it.
const SheetRow* food(const std::string& number) {
  for (const SheetRow& row : table_2020().rows) {
    if (text_at(row, 2) == number) return &row;
  }
  return nullptr;
}

// The column of a component identifier in row 11 of the food's sheet.
int column_of(const SheetRow& food_row, const std::string& identifier) {
  // Only row 11 of the food's own sheet is searched. The result 0 for an unknown identifier is no
  // column of a sheet, so cell_at then gives null and the caller's assertion reports it.
  for (const SheetRow& row : table_2020().rows) {
    if (row.sheet != food_row.sheet || row.row != 11) continue;
    for (const SheetCell& c : row.cells) {
      if (c.text == identifier) return c.column;
    }
  }
  return 0;
}

TEST(Table2020, EighteenSheetsInTheWorkbooksOrder) {
  const Reading& table = table_2020();
  ASSERT_TRUE(table.ok) << table.error;
  std::vector<std::string> sheets;
  for (const SheetRow& row : table.rows) {
    // Adds a name only where it changes from one row to the next. A sheet whose rows came in two
    // separate stretches would be listed twice, so the test also shows that sheets are not mixed.
    if (sheets.empty() || sheets.back() != row.sheet) sheets.push_back(row.sheet);
  }
  const std::vector<std::string> want = {u8(u8"1 穀類"),
                                         u8(u8"２ いも及びでん粉類"),
                                         u8(u8"３ 砂糖及び甘味類"),
                                         u8(u8"４ 豆類"),
                                         u8(u8"5 種実類"),
                                         u8(u8"6 野菜類"),
                                         u8(u8"7 果実類"),
                                         u8(u8"8 きのこ類"),
                                         u8(u8"9 藻類"),
                                         u8(u8"10 魚介類"),
                                         u8(u8"11 肉類"),
                                         u8(u8"12 卵類"),
                                         u8(u8"13 乳類"),
                                         u8(u8"14 油脂類"),
                                         u8(u8"15 菓子類"),
                                         u8(u8"16 し好飲料類"),
                                         u8(u8"17 調味料及び香辛料類"),
                                         u8(u8"18　調理済み流通食品類")};
  EXPECT_EQ(sheets, want);
}

TEST(Table2020, EveryFoodOnceWithItsGroupFromColumnAsFormula) {
  int foods = 0;
  for (const SheetRow& row : table_2020().rows) {
    if (!is_food(row)) continue;
    ++foods;
    // Column A is a formula, and the reader has to give its stored result: "01" for food 01001, as
    // a text with its leading zero and not as the number 1.
    const SheetCell* group = cell_at(row, 1);
    ASSERT_NE(group, nullptr) << shown(row);
    EXPECT_EQ(group->text, text_at(row, 2).substr(0, 2)) << shown(row);  // =LEFT(B12,2), its cached value
    EXPECT_FALSE(group->number);
  }
  EXPECT_EQ(foods, 2478);
}

TEST(Table2020, EverySheetNamesItsComponentsInRow11) {
  // Equal rows fall together in the set, so a single element left at the end means that the
  // identifiers and their columns agree wherever row 11 was read.
  std::set<std::map<int, std::string>> identifier_rows;
  for (const SheetRow& row : table_2020().rows) {
    if (row.row != 11) continue;
    std::map<int, std::string> texts;
    for (const SheetCell& c : row.cells) texts[c.column] = c.text;
    identifier_rows.insert(texts);
  }
  ASSERT_EQ(identifier_rows.size(), 1u);  // the same in all 18 sheets
  // A copy, because operator[] on a map may insert and so cannot be used on the set's constant
  // element.
  std::map<int, std::string> identifiers = *identifier_rows.begin();
  EXPECT_EQ(identifiers.size(), 55u);
  EXPECT_EQ(identifiers[5], "REFUSE");
  EXPECT_EQ(identifiers[7], "ENERC_KCAL");
  EXPECT_EQ(identifiers[10], "PROT-");
  EXPECT_EQ(identifiers[49], "VITK ");  // its trailing blank as the workbook has it
  EXPECT_EQ(identifiers[61], "NACL_EQ");
}

TEST(Table2020, ValuesAndNamesAsStored) {
  const SheetRow* amaranth = food("01001");
  ASSERT_NE(amaranth, nullptr);
  EXPECT_EQ(text_at(*amaranth, 4), u8(u8"アマランサス　玄穀"));
  const SheetCell* kcal = cell_at(*amaranth, column_of(*amaranth, "ENERC_KCAL"));
  const SheetCell* protein = cell_at(*amaranth, column_of(*amaranth, "PROT-"));
  ASSERT_NE(kcal, nullptr);
  ASSERT_NE(protein, nullptr);
  EXPECT_EQ(kcal->text, "343");
  EXPECT_TRUE(kcal->number);
  EXPECT_EQ(protein->text, "12.7");
  // The parentheses are part of the text here, unlike the estimates stored as negative numbers,
  // which the next test covers.
  EXPECT_EQ(text_at(*amaranth, 9), "(11.3)");  // an estimate written as a text
  EXPECT_FALSE(cell_at(*amaranth, 9)->number);

  const SheetRow* bread = food("01026");  // its name carries a phonetic reading of 角
  ASSERT_NE(bread, nullptr);
  EXPECT_EQ(text_at(*bread, 4), u8(u8"こむぎ　［パン類］　角形食パン　食パン"));

  const SheetRow* millet = food("01002");  // I13: <v>10.199999999999999</v>
  ASSERT_NE(millet, nullptr);
  EXPECT_EQ(millet->row, 13);
  // The digits come as the file has them, neither rounded to 10.2 nor passed through a double and
  // printed again.
  EXPECT_EQ(text_at(*millet, 9), "10.199999999999999");
}

// Six foods store estimates as negative numbers; the format 0.0_);\(0.0\) and its kin
// show them in parentheses, all but one: 15076's CHOAVLDF- has the General format.
TEST(Table2020, EstimatesStoredAsNegativeNumbersInParentheses) {
  const SheetRow* dorayaki = food("15027");
  ASSERT_NE(dorayaki, nullptr);
  const SheetCell* protein = cell_at(*dorayaki, column_of(*dorayaki, "PROTCAA"));
  ASSERT_NE(protein, nullptr);
  EXPECT_EQ(protein->text, "-6.1");
  EXPECT_TRUE(protein->number);
  EXPECT_TRUE(protein->negative_in_parentheses);

  const SheetRow* danish = food("15076");
  ASSERT_NE(danish, nullptr);
  const SheetCell* carbohydrate = cell_at(*danish, column_of(*danish, "CHOAVLDF-"));
  ASSERT_NE(carbohydrate, nullptr);
  EXPECT_EQ(carbohydrate->text, "-30.5");
  EXPECT_FALSE(carbohydrate->negative_in_parentheses);

  int in_parentheses = 0;
  std::set<std::string> foods;
  std::set<std::string> negative_foods;
  for (const SheetRow& row : table_2020().rows) {
    for (const SheetCell& c : row.cells) {
      // Only numeric cells count: an estimate stored as the text "(11.3)" is not a negative
      // number.
      if (!c.number || c.text[0] != '-') continue;
      negative_foods.insert(text_at(row, 2));
      if (!c.negative_in_parentheses) continue;
      ++in_parentheses;
      foods.insert(text_at(row, 2));
    }
  }
  // Counts cells, whereas the two sets count foods. The five foods with parentheses and 15076,
  // whose negative value has none, make the six of negative_foods.
  EXPECT_EQ(in_parentheses, 44);
  EXPECT_EQ(foods, (std::set<std::string>{"15024", "15027", "15077", "15156", "18031"}));
  EXPECT_EQ(negative_foods.size(), 6u);
}

// A workbook that the test writes with libxlsxwriter, in a folder of its own.
class WrittenWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the X's, so this must be an array of its own and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/xlsx-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = (dir_ / "book.xlsx").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Inline strings, as libxlsxwriter writes them in its constant-memory mode.
  lxw_workbook* new_workbook(bool inline_strings = false) {
    // The first option is the constant-memory mode, in which the library writes rows out as it
    // goes, so a test that asks for it must fill the rows from top to bottom. The null leaves the
    // folder for temporary files to the library.
    lxw_workbook_options options = {inline_strings ? LXW_TRUE : LXW_FALSE, nullptr, LXW_FALSE};
    return workbook_new_opt(path_.c_str(), &options);
  }

  Reading close_and_read(lxw_workbook* workbook) {
    // Closing writes the file and frees the workbook, so neither it nor its sheets may be used
    // afterwards. EXPECT is used because ASSERT cannot return from a function that gives a value.
    EXPECT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    return read_path(path_);
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(WrittenWorkbook, OnlyTheWholeTableWhereTheWorkbookHasIt) {
  const std::string sheets[] = {u8(u8"1 穀類"), u8(u8"表全体"), u8(u8"2 いも")};
  // The same book twice, with and without 表全体. In the first round the group sheets on both sides
  // of it must be passed over, in the second both of them must be read.
  for (const bool whole_table : {true, false}) {
    lxw_workbook* workbook = new_workbook();
    for (const std::string& name : sheets) {
      if (!whole_table && name == sheets[1]) continue;
      lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
      // Row 11 and column 1 counted from 0 are row 12 and column 2 in the reader's count, hence
      // "!12: 2=" in the expected lines.
      worksheet_write_string(sheet, 11, 1, ("food of " + name).c_str(), nullptr);
    }
    const Reading r = close_and_read(workbook);
    ASSERT_TRUE(r.ok) << r.error;
    const std::vector<std::string> only_whole = {sheets[1] + "!12: 2=food of " + sheets[1]};
    const std::vector<std::string> both = {sheets[0] + "!12: 2=food of " + sheets[0],
                                           sheets[2] + "!12: 2=food of " + sheets[2]};
    EXPECT_EQ(shown(r.rows), whole_table ? only_whole : both);
  }
}

TEST_F(WrittenWorkbook, InlineStringsBooleansAndFormulaResults) {
  lxw_workbook* workbook = new_workbook(true);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "S");
  worksheet_write_string(sheet, 0, 0, u8(u8"アマランサス　玄穀").c_str(), nullptr);
  worksheet_write_string(sheet, 0, 1, " two  blanks ", nullptr);
  worksheet_write_number(sheet, 0, 2, 0.1, nullptr);
  worksheet_write_boolean(sheet, 0, 3, 1, nullptr);
  // A formula is stored with its result, and the reader gives the result: the text "01" without
  // the number mark, and 0.2 below with it.
  worksheet_write_formula_str(sheet, 0, 4, "=LEFT(F1,2)", nullptr, "01");
  worksheet_write_formula_num(sheet, 0, 5, "=C1*2", nullptr, 0.2);
  // An empty text must leave no cell in the row. In the same way the blank cell below, which has
  // only a format, must leave no row 3.
  worksheet_write_string(sheet, 0, 6, "", nullptr);
  worksheet_write_blank(sheet, 2, 0, workbook_add_format(workbook));
  // Index 16383 is column 16384, XFD, the last one a sheet can have.
  worksheet_write_number(sheet, 3, 16383, -2, nullptr);
  const Reading r = close_and_read(workbook);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(shown(r.rows), (std::vector<std::string>{
                               "S!1: 1=" + u8(u8"アマランサス　玄穀") + " 2= two  blanks  3#=0.1 4=TRUE 5=01 6#=0.2",
                               "S!4: 16384#=-2"}));
}

TEST_F(WrittenWorkbook, NegativeInParenthesesByTheNumberFormat) {
  const struct {
    const char* code;  // a custom format, or none for the built-in one
    uint8_t builtin;
    bool parentheses;
  } cases[] = {
      {"0.0_);\\(0.0\\)", 0, true},             // the table's own
      {"0.0", 0, false},                        // one section: a minus
      {"_(0.0_);-0.0_)", 0, false},             // "_)" is only a blank as wide as ")"
      {"#,##0;[Red](#,##0)", 0, true},          // bare parentheses after a colour
      {"0;\"(\"0\")\"", 0, true},               // quoted parentheses
      {"\"a;b\"0;(0)", 0, true},                // a quoted semicolon cuts no section
      {"0\\;(0);0", 0, false},                  // nor does an escaped one
      {"\"(neg)\"0.0;\"(neg)\"0.0", 0, false},  // parentheses, but not around the number
      {nullptr, 39, true},                      // #,##0.00;(#,##0.00)
      {nullptr, 3, false},                      // #,##0
  };
  lxw_workbook* workbook = new_workbook();
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "S");
  lxw_row_t row = 0;
  for (const auto& c : cases) {
    lxw_format* format = workbook_add_format(workbook);
    if (c.code != nullptr) format_set_num_format(format, c.code);
    // A built-in format has only an index in the file and no code beside it, so the reader must
    // know by itself which of them use parentheses.
    if (c.code == nullptr) format_set_num_format_index(format, c.builtin);
    worksheet_write_number(sheet, row++, 0, -1.5, format);
  }
  const Reading r = close_and_read(workbook);
  ASSERT_TRUE(r.ok) << r.error;
  // Cases and rows are paired by position below, so a dropped row has to stop the test here.
  ASSERT_EQ(r.rows.size(), std::size(cases));
  for (size_t i = 0; i < r.rows.size(); ++i) {
    ASSERT_EQ(r.rows[i].cells.size(), 1u);
    // The format changes only the flag. The text keeps its minus in all the cases.
    EXPECT_EQ(r.rows[i].cells[0].text, "-1.5");
    EXPECT_EQ(r.rows[i].cells[0].negative_in_parentheses, cases[i].parentheses)
        << (cases[i].code != nullptr ? cases[i].code : std::to_string(cases[i].builtin));
  }
}

// A workbook put together part by part, for what libxlsxwriter does not write.
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the namespace of the r: prefix in the workbook part and as the start of the
// relationship types, to which "/worksheet" or the like is added.
const char* const kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Numbers the relationships rId1, rId2 and so on in the order given. workbook_xml numbers its
// sheets the same way, so the sheets' targets must come first and in the order of the sheets.
std::string relationships(const std::vector<std::pair<std::string, std::string>>& typed_targets) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  int id = 0;
  for (const auto& [type, target] : typed_targets) {
    xml += "<Relationship Id=\"rId" + std::to_string(++id) + "\" Type=\"" + kRelationshipTypes + "/" + type +
           "\" Target=\"" + target + "\"/>";
  }
  return xml + "</Relationships>";
}

// The names go into the XML unescaped, so they must not hold quotes, '&' or '<'.
std::string workbook_xml(const std::vector<std::string>& sheet_names) {
  std::string xml = std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelationshipTypes + "\"><sheets>";
  int id = 0;
  for (const std::string& name : sheet_names) {
    ++id;
    xml +=
        "<sheet name=\"" + name + "\" sheetId=\"" + std::to_string(id) + "\" r:id=\"rId" + std::to_string(id) + "\"/>";
  }
  return xml + "</sheets></workbook>";
}

std::string sheet_xml(const std::string& rows) {
  return std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

std::string shared_strings_xml(const std::string& items) {
  return std::string("<sst xmlns=\"") + kMain + "\">" + items + "</sst>";
}

// One sheet "S" with the given rows, and shared strings when given.
std::vector<zip_parts::Part> one_sheet(const std::string& rows, const std::string& strings = "") {
  // The worksheet has to stay first to get rId1, the id workbook_xml gives to sheet "S". The
  // shared strings, where present, then become rId2. Targets are relative to the folder xl.
  std::vector<std::pair<std::string, std::string>> related = {{"worksheet", "worksheets/sheet1.xml"}};
  std::vector<zip_parts::Part> parts = {
      {"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + std::string(kRelationshipTypes) +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", workbook_xml({"S"})},
      {"xl/worksheets/sheet1.xml", sheet_xml(rows)}};
  if (!strings.empty()) {
    related.push_back({"sharedStrings", "sharedStrings.xml"});
    parts.push_back({"xl/sharedStrings.xml", shared_strings_xml(strings)});
  }
  // Written last, once it is settled whether the shared strings belong among the relationships.
  parts.push_back({"xl/_rels/workbook.xml.rels", relationships(related)});
  return parts;
}

// The part must be among the parts, since the found element is used without a check. The result is
// a reference into the vector: assign to it before packing, and do not add parts while holding it.
std::string& bytes_of(std::vector<zip_parts::Part>& parts, const std::string& name) {
  return std::find_if(parts.begin(), parts.end(), [&](const zip_parts::Part& p) { return p.name == name; })->bytes;
}

TEST(HandBuiltWorkbook, SharedStringsAreTheirTextRunsWithoutPhoneticReadings) {
  // Four strings, numbered from 0: one with a phonetic reading that must not appear in the text,
  // one in two runs that must be joined, one whose outer blanks and line break must stay, and an
  // empty one that must leave no cell D1.
  const std::string strings =
      "<si><t>" + u8(u8"こむぎ　［パン類］　角形食パン　食パン") + "</t><rPh sb=\"11\" eb=\"12\"><t>" + u8(u8"カタチ") +
      "</t></rPh><phoneticPr fontId=\"1\"/></si>"
      "<si><r><rPr><sz val=\"11\"/></rPr><t>20.3</t></r><r><rPr><vertAlign val=\"superscript\"/></rPr><t>"
      "\xE2\x80\xA0</t></r><phoneticPr fontId=\"1\"/></si>"
      "<si><t xml:space=\"preserve\"> 100\n g </t></si>"
      "<si><t/></si>";
  const Reading r = read_bytes(zip_parts::archive(one_sheet(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
      "<c r=\"D1\" t=\"s\"><v>3</v></c></row>",
      strings)));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(shown(r.rows), (std::vector<std::string>{"S!1: 1=" + u8(u8"こむぎ　［パン類］　角形食パン　食パン") +
                                                     " 2=20.3\xE2\x80\xA0 3= 100\n g "}));
}

TEST(HandBuiltWorkbook, CellTypesReferencesAndNames) {
  // Prefixed names, an absolute target, cells and rows without r, an inline string with a
  // phonetic run, an error, and cells that hold nothing.
  const std::string sheet =
      "<x:worksheet xmlns:x=\"" + std::string(kMain) +
      "\"><x:sheetData>"
      "<x:row r=\"3\"><x:c r=\"B3\" t=\"e\"><x:v>#N/A</x:v></x:c><x:c><x:v>7</x:v></x:c>"
      "<x:c t=\"inlineStr\"><x:is><x:r><x:t>ab</x:t></x:r><x:rPh sb=\"0\" eb=\"1\"><x:t>AB</x:t></x:rPh>"
      "<x:r><x:t>c</x:t></x:r></x:is></x:c><x:c r=\"F3\" s=\"0\"/></x:row>"
      "<x:row><x:c r=\"A4\" t=\"n\"><x:f>1+1</x:f><x:v>2</x:v></x:c><x:c r=\"C4\" t=\"b\"><x:v>0</x:v></x:c></x:row>"
      "<x:row r=\"9\"><x:c r=\"A9\" t=\"str\"><x:f>\"\"</x:f><x:v></x:v></x:c></x:row>"
      "<x:row r=\"10\"><x:c r=\"D10\" t=\"str\"><x:v>last</x:v></x:c></x:row>"
      "</x:sheetData></x:worksheet>";
  // The target starts with '/', so it counts from the root of the archive, and with ".." and "."
  // resolved it is xl/worksheets/data.xml. The archive has neither [Content_Types].xml nor
  // _rels/.rels, and is still read.
  const std::vector<zip_parts::Part> parts = {
      {"xl/workbook.xml", workbook_xml({"S"})},
      {"xl/_rels/workbook.xml.rels", relationships({{"worksheet", "/xl/sheets/../worksheets/./data.xml"}})},
      {"xl/worksheets/data.xml", sheet}};
  const Reading r = read_bytes(zip_parts::archive(parts));
  ASSERT_TRUE(r.ok) << r.error;
  // Cells without r follow their neighbour: after B3 come columns 3 and 4. The row without r
  // follows row 3 and becomes 4. F3 holds no value and A9 an empty result, so the first gives no
  // cell and the second no row.
  EXPECT_EQ(shown(r.rows), (std::vector<std::string>{"S!3: 2=#N/A 3#=7 4=abc", "S!4: 1#=2 3=FALSE", "S!10: 4=last"}));
}

TEST(HandBuiltWorkbook, TheSinkStopsTheReading) {
  // Row 3 breaks off in the middle of a tag. Reading on after the sink has returned false at row 2
  // would therefore end in an XML error.
  const std::vector<zip_parts::Part> parts = one_sheet(
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c></row><row r=\"3\"><c");
  std::vector<int> rows;
  std::string error;
  // A reading stopped by its sink counts as a success, so the result is true and not false.
  EXPECT_TRUE(read_workbook_bytes(
      zip_parts::archive(parts),
      [&](const SheetRow& row) {
        rows.push_back(row.row);
        return row.row < 2;
      },
      error))
      << error;
  EXPECT_EQ(rows, (std::vector<int>{1, 2}));
}

// A part that inflates far beyond its packed size: a comment of 65 MB.
std::string zip_bomb() {
  std::string sheet = std::string("<worksheet xmlns=\"") + kMain + "\"><!--";
  // 65 MB is just beyond the limit of 64 MB, and a run of blanks packs very small. The XML is well
  // formed and has no rows, so only the size can be the reason for refusing it.
  sheet.append(size_t{65} << 20, ' ');
  sheet += "--><sheetData/></worksheet>";
  std::vector<zip_parts::Part> parts = one_sheet("");
  bytes_of(parts, "xl/worksheets/sheet1.xml") = std::move(sheet);
  return zip_parts::archive(parts);
}

// The workbook part stored, one figure in it changed after its check sum was taken.
std::string damaged() {
  std::string bytes = zip_parts::archive(one_sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"), false);
  // The archive is stored unpacked so that this text can be found in its bytes. The digit is the
  // character at offset 9 of sheetId="1".
  const size_t figure = bytes.find("sheetId=\"1\"");
  // With a 3 in place of the 1 the XML is still well formed, so only the check sum gives the
  // change away. Were the text not found, the bytes would stay good and the test would fail on a
  // reading that succeeds.
  if (figure != std::string::npos) bytes[figure + 9] = '3';
  return bytes;
}

TEST(BrokenWorkbook, FalseWithTheReason) {
  // Removes a part but leaves what refers to it, so the reader follows a name that leads nowhere.
  auto without = [](const std::string& name) {
    std::vector<zip_parts::Part> parts = one_sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    std::erase_if(parts, [&](const zip_parts::Part& p) { return p.name == name; });
    return zip_parts::archive(parts);
  };
  auto with_sheet = [](const std::string& rows, const std::string& strings = "") {
    return zip_parts::archive(one_sheet(rows, strings));
  };
  // The target is taken from the folder xl: one ".." reaches the root of the archive, and the
  // second in "../../sheet1.xml" leaves it.
  auto with_target = [](const std::string& target) {
    std::vector<zip_parts::Part> parts = one_sheet("");
    bytes_of(parts, "xl/_rels/workbook.xml.rels") = relationships({{"worksheet", target}});
    return zip_parts::archive(parts);
  };
  // Expanded, &b; would be only 40 characters. The refusal must therefore come from the
  // declaration itself and not from the size of the text.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
      "<sst><si><t>&b;</t></si></sst>";
  // The "<si/>" is there only so that one_sheet adds the shared strings part, whose bytes are then
  // replaced.
  std::vector<zip_parts::Part> doctype = one_sheet("", "<si/>");
  bytes_of(doctype, "xl/sharedStrings.xml") = laughs;
  // The reason need only occur somewhere in the message. Several cases sit right at a limit: index
  // 1 with a single shared string, where only 0 exists; column XFE, next after XFD; and row
  // 1048577, next after the last.
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"no zip", "name,kcal\r\n", "not a workbook ("},
      {"nothing", "", "not a workbook"},
      {"no workbook part", without("xl/workbook.xml"), "not a workbook: no xl/workbook.xml"},
      {"no relationships", without("xl/_rels/workbook.xml.rels"), "no xl/_rels/workbook.xml.rels in the workbook"},
      {"no sheet part", without("xl/worksheets/sheet1.xml"), "no xl/worksheets/sheet1.xml in the workbook"},
      {"a sheet's XML broken", with_sheet("<row r=\"1\"><c r=\"A1\"><v>1</c></row>"),
       "xl/worksheets/sheet1.xml (sheet \"S\"): line 1: mismatched tag"},
      {"a string beyond the table",
       with_sheet("<row r=\"2\"><c r=\"B2\" t=\"s\"><v>1</v></c></row>", "<si><t>a</t></si>"),
       "xl/worksheets/sheet1.xml (sheet \"S\"): cell B2: shared string \"1\" beyond the 1 of the workbook"},
      {"a string index that is none", with_sheet("<row><c t=\"s\"><v>-1</v></c></row>", "<si/>"),
       "cell A1: shared string \"-1\""},
      {"a column beyond XFD", with_sheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"),
       "cell \"XFE1\", which no sheet has"},
      {"a column after XFD", with_sheet("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>"),
       "row 1: a cell after the last column"},
      {"a row beyond the last", with_sheet("<row r=\"1048577\"><c><v>1</v></c></row>"),
       "row \"1048577\", which no sheet has"},
      {"a row after the last", with_sheet("<row r=\"1048576\"/><row/>"), "a row after the last a sheet has"},
      {"rows out of order", with_sheet("<row r=\"5\"/><row r=\"4\"/>"), "row 4 after row 5"},
      {"cells out of order", with_sheet("<row r=\"1\"><c r=\"C1\"/><c r=\"B1\"><v>1</v></c></row>"),
       "cell B1 after cell C1"},
      {"a style the workbook lacks", with_sheet("<row r=\"1\"><c r=\"A1\" s=\"3\"><v>1</v></c></row>"),
       "cell A1: style \"3\", which the workbook's styles do not have"},
      {"a sheet without relationship",
       zip_parts::archive(
           {{"xl/workbook.xml", workbook_xml({"S"})}, {"xl/_rels/workbook.xml.rels", relationships({})}}),
       "sheet \"S\": no relationship rId1 in xl/_rels/workbook.xml.rels"},
      {"a target out of the workbook", with_target("../../sheet1.xml"),
       "sheet \"S\": its part lies out of the workbook"},
      {"entities", zip_parts::archive(doctype), "xl/sharedStrings.xml: a document type declaration"},
      {"a zip bomb", zip_bomb(), "xl/worksheets/sheet1.xml (sheet \"S\"): inflates beyond 64 MB"},
      {"a damaged part", damaged(), "xl/workbook.xml: "},
  };
  for (const auto& c : cases) {
    const Reading r = read_bytes(c.bytes);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
    // The message must stay on one line whatever the fault, as callers print it as a single line
    // on standard error.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.name << ": " << r.error;
  }
  const Reading missing = read_path("/nonexistent/book.xlsx");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, "not a workbook (No such file)");
}

}  // namespace
