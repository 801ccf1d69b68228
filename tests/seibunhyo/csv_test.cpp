/*
 * Feeds short byte strings to read_csv and flattens the rows it hands to its callback into one
 * text, so that a whole table is compared as a single string. The cases cover the choice of
 * separator, quoting, line ends and encoding, then the reasons given for refused text, and last
 * how the callback can stop the reading.
 */
#include "seibunhyo/csv.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testhost.h"

namespace {

using pc::test::u8;

// The rows as one text: "row:column=text" for each cell, rows cut by " | ".
std::string rows_of(const std::string& bytes, bool& ok, std::string& error) {
  std::string out;
  ok = read_csv(
      bytes, "csv",
      [&](const SheetRow& row) {
        if (!out.empty()) out += " | ";
        out += std::to_string(row.row) + ":";
        for (const SheetCell& c : row.cells) {
          out += " " + std::to_string(c.column) + "=" + c.text;
          // No expected text has a "!", so a cell flagged as a number or negative, or a wrong
          // sheet name, fails its case. "(12.7)" must arrive as plain text.
          if (c.number || c.negative_in_parentheses || row.sheet != "csv") out += "!";
        }
        return true;
      },
      error);
  return out;
}

// Row numbers count records, not physical lines: after a quoted field holding a line break, "next"
// is row 2. Rows without any filled field are not handed over but still count, which is why "e" is
// row 5. The separator is the one seen more often outside quotes: in "a,b,c"<tab>x<tab>y,z two
// tabs beat one comma.
TEST(Csv, FieldsAsSpreadsheetsWriteThem) {
  const struct {
    const char* name;
    std::string bytes;
    std::string rows;
  } cases[] = {
      {"commas, CR LF", "01001,343,12.7\r\n01002,(12.7),Tr\r\n", "1: 1=01001 2=343 3=12.7 | 2: 1=01002 2=(12.7) 3=Tr"},
      {"tabs, LF", "01001\t343\t1,5\n01002\tTr\n", "1: 1=01001 2=343 3=1,5 | 2: 1=01002 2=Tr"},
      {"the last line without its end", "a,b\nc", "1: 1=a 2=b | 2: 1=c"},
      {"empty fields and lines keep the places of the others", ",b,,d,\n\n\r\n,,\ne", "1: 2=b 4=d | 5: 1=e"},
      {"quoted separators and line ends", "\"a,b\",\"two\r\nlines\",\"x\ty\"\r\nnext",
       "1: 1=a,b 2=two\nlines 3=x\ty | 2: 1=next"},
      {"quotes in quotes", "\"say \"\"Tr\"\"\",\"\"\"\",\"\"\n", "1: 1=say \"Tr\" 2=\""},
      {"a quote inside a field is a quote", "12\"5,\"ab\"cd\n", "1: 1=12\"5 2=abcd"},
      {"blanks kept", " a , b \n", "1: 1= a  2= b "},
      {"tabs win the first non-empty line outside quotes", "\r\n\"a,b,c\"\tx\ty,z\n", "2: 1=a,b,c 2=x 3=y,z"},
      {"a comma where it ties", "a\tb,c\n", "1: 1=a\tb 2=c"},
      {"a lone CR ends a line", "a,b\rc\r", "1: 1=a 2=b | 2: 1=c"},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + u8(u8"食品番号,食品名\r\n01001,アマランサス　玄穀\r\n"),
       "1: 1=" + u8(u8"食品番号 2=食品名") + " | 2: 1=01001 2=" + u8(u8"アマランサス　玄穀")},
      {"UTF-8 without BOM", u8(u8"①,ｱ\n"), "1: 1=" + u8(u8"① 2=ｱ")},
      // Narrow literals are Shift-JIS: the text as a Shift-JIS save of the table holds it.
      {"Shift-JIS", "食品番号,\"食品名\"\r\n01001,アマランサス　玄穀\r\n",
       "1: 1=" + u8(u8"食品番号 2=食品名") + " | 2: 1=01001 2=" + u8(u8"アマランサス　玄穀")},
      {"Shift-JIS whose second bytes are backslashes", "表,ソ\tｱ\n", "1: 1=" + u8(u8"表 2=ソ\tｱ")},
      {"nothing", "", ""},
      {"a BOM alone", "\xEF\xBB\xBF", ""},
  };
  for (const auto& c : cases) {
    bool ok = false;
    std::string error;
    EXPECT_EQ(rows_of(c.bytes, ok, error), c.rows) << c.name;
    EXPECT_TRUE(ok) << c.name << ": " << error;
  }
}

// An unclosed quote is reported at the line where it opens. After a UTF-8 mark, Shift-JIS is no
// longer tried, so 82 A0 is refused there. 16384 commas make 16385 fields, one over the limit.
TEST(Csv, TextThatCannotBeReadIsSaid) {
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"a quote never closed", "a,b\r\nc,\"d,e\r\nf\r\n", "line 2: a quote that is never closed"},
      {"neither UTF-8 nor Shift-JIS", "a\nb\n\x81\x20\n", "line 3: a byte that is neither UTF-8 nor Shift-JIS"},
      {"broken UTF-8 after its BOM",
       "\xEF\xBB\xBF"
       "a\n\x82\xA0\n",
       "line 2: a byte that is neither UTF-8 nor Shift-JIS"},
      {"UTF-16",
       "\xFF\xFE"
       "a",
       "a UTF-16 text"},
      {"too many fields", std::string(16384, ','), "line 1: more than 16384 fields"},
  };
  for (const auto& c : cases) {
    // Starts as true, so the false expected below has to come from read_csv.
    bool ok = true;
    std::string error;
    rows_of(c.bytes, ok, error);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(Csv, TheSinkStopsTheReading) {
  int rows = 0;
  std::string error;
  // The second row makes ++rows < 2 false and ends the reading. That counts as success, and the
  // unclosed quote on the third line is never reported.
  EXPECT_TRUE(read_csv(
      "a\nb\nc,\"never closed\n", "csv", [&](const SheetRow&) { return ++rows < 2; }, error));
  EXPECT_EQ(rows, 2);
}

}  // namespace
