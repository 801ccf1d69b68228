// The official table's rows read by the ministry's rules: the columns found by their
// component identifiers, the food rows by their 食品番号, each cell a value and a mark.
#include "seibunhyo/hyo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sjis.h"
#include "platform/testhost.h"

namespace {

using pc::test::u8;

// One cell as a sheet stores it, its text and two format flags, with the reading expected of it.
// The flags matter because the same text can mean two things: -12.7 is an estimate of 12.7 when
// the format shows negatives in parentheses, while -3.5 without that format stays -3.5 and
// measured.
struct CellCase {
  const char8_t* text;
  bool number;        // stored as a number
  bool parentheses;   // its format shows negatives in parentheses
  bool read;
  double value;
  Mark mark;
  bool footnote;
};

TEST(CellRules, GiveTheValueAndItsMark) {
  // Parentheses turn a value into an estimate and a zero into an assumed zero, but (Tr) stays a
  // plain trace. A footnote sign may stand before or after the value and sets only the flag, so
  // (1.5)* is still an estimate of 1.5. Text that is no whole number is refused, as is 1e999,
  // which overflows; 1e-999 underflows and reads as a zero.
  const CellCase cases[] = {
      {u8"12.7", false, false, true, 12.7, Mark::Measured, false},
      {u8"12.7", true, false, true, 12.7, Mark::Measured, false},
      {u8"10.199999999999999", true, false, true, 10.2, Mark::Measured, false},
      {u8"7.0000000000000007E-2", true, false, true, 0.07, Mark::Measured, false},
      {u8"(12.7)", false, false, true, 12.7, Mark::Estimated, false},
      {u8"（12.7）", false, false, true, 12.7, Mark::Estimated, false},
      {u8"-12.7", true, true, true, 12.7, Mark::Estimated, false},  // an estimate stored negative
      {u8"0", false, false, true, 0, Mark::Zero, false},
      {u8"0", true, false, true, 0, Mark::Zero, false},
      {u8"(0)", false, false, true, 0, Mark::AssumedZero, false},
      {u8"（0）", false, false, true, 0, Mark::AssumedZero, false},
      {u8"Tr", false, false, true, 0, Mark::Trace, false},
      {u8"(Tr)", false, false, true, 0, Mark::Trace, false},
      {u8"-", false, false, true, 0, Mark::NotMeasured, false},
      {u8"", false, false, true, 0, Mark::NotMeasured, false},
      {u8"*", false, false, true, 0, Mark::NotMeasured, true},
      {u8"†", false, false, true, 0, Mark::NotMeasured, true},
      {u8"20.3†", false, false, true, 20.3, Mark::Measured, true},
      {u8"*4.1", false, false, true, 4.1, Mark::Measured, true},
      {u8"(1.5)*", false, false, true, 1.5, Mark::Estimated, true},
      {u8" 5.0 ", false, false, true, 5.0, Mark::Measured, false},
      {u8"-3.5", true, false, true, -3.5, Mark::Measured, false},  // kept as it is, and named
      {u8"abc", false, false, false, 0, Mark::NotMeasured, false},
      {u8"1.2.3", false, false, false, 0, Mark::NotMeasured, false},
      {u8"(", false, false, false, 0, Mark::NotMeasured, false},
      {u8"nan", true, false, false, 0, Mark::NotMeasured, false},
      {u8"1e999", true, false, false, 0, Mark::NotMeasured, false},
      {u8"1e-999", true, false, true, 0, Mark::Zero, false},
      {u8"+2.5", false, false, true, 2.5, Mark::Measured, false},
      {u8".5", false, false, true, 0.5, Mark::Measured, false},
      {u8"5.", false, false, true, 5, Mark::Measured, false},
      {u8"+", false, false, false, 0, Mark::NotMeasured, false},
      {u8"1e", false, false, false, 0, Mark::NotMeasured, false},
  };
  for (const CellCase& c : cases) {
    // A fresh value for each case, so that nothing read from the cell before can satisfy the
    // checks.
    TableValue v;
    const SheetCell cell{5, u8(c.text), c.number, c.parentheses};
    ASSERT_EQ(read_table_value(cell, v), c.read) << u8(c.text);
    // After a refusal the value is not looked at, so the last three columns of the refused cases
    // are only fillers.
    if (!c.read) continue;
    // The comparison allows four units in the last place, so the stored 10.199999999999999 counts
    // as 10.2 whether or not the reader rounds it.
    EXPECT_DOUBLE_EQ(v.number, c.value) << u8(c.text);
    EXPECT_EQ(v.mark, c.mark) << u8(c.text);
    EXPECT_EQ(v.footnote, c.footnote) << u8(c.text);
  }
}

// Builds a sparse row: a column that is not listed has no cell at all. Both format flags are
// false, so an estimate or assumed zero must carry its parentheses in the text.
SheetRow row_of(std::u8string_view sheet, int r, const std::vector<std::pair<int, std::u8string>>& cells) {
  SheetRow row{u8(sheet), r, {}};
  for (const auto& [column, text] : cells) row.cells.push_back({column, u8(text), false, false});
  return row;
}

// Headings and identifiers as the ministry's sheets hold them: the columns follow the
// identifiers, wherever they stand; the rows before them, and the rows that are no food,
// are passed over.
TEST(TableRows, AreFoodsFoundByTheirIdentifiersAndNumbers) {
  TableReader reader({"REFUSE", "ENERC_KCAL", "PROT-", "VITK"});
  // Row 11 of each sheet sets the columns for the rows below it: energy is column 6 on the first
  // sheet and 7 on the second, so columns carried over would miss the 146. Column 7 of the first
  // sheet has no identifier, and its garbage must not cause a refusal. 01002 is lost to the xyz in
  // column 6, and the second 01001 to the first.
  const std::vector<SheetRow> rows = {
      row_of(u8"1 穀類", 1, {{2, u8"食　品　番　号"}, {3, u8"索　引　番　号"}}),
      row_of(u8"1 穀類", 2, {{4, u8"食　品　名"}}),
      row_of(u8"1 穀類", 11, {{4, u8"成分識別子"}, {5, u8"REFUSE"}, {6, u8"ENERC_KCAL"}, {8, u8"PROT-"}, {9, u8"VITK "}}),
      row_of(u8"1 穀類", 12, {{1, u8"01"}, {2, u8"01001"}, {3, u8"1"}, {4, u8"アマランサス　玄穀"}, {5, u8"0"},
                             {6, u8"343"}, {7, u8"garbage in a column of no identifier"}, {8, u8"12.7"}, {9, u8"(0)"}}),
      row_of(u8"1 穀類", 13, {{2, u8"穀類の小計"}, {6, u8"1"}}),
      row_of(u8"1 穀類", 14, {{2, u8"01002"}, {4, u8"あわ　精白粒"}, {5, u8"0"}, {6, u8"xyz"}}),
      row_of(u8"2 いも", 11, {{5, u8"REFUSE"}, {7, u8"ENERC_KCAL"}}),
      row_of(u8"2 いも", 12, {{2, u8"02001"}, {4, u8"アメリカほどいも　塊根　生"}, {5, u8"20"}, {7, u8"146"}}),
      row_of(u8"2 いも", 13, {{2, u8"01001"}, {4, u8"二度目"}}),
  };
  for (const SheetRow& r : rows) reader.take(r);
  // Asserted because the lines below index both foods; a missing one would otherwise be read past
  // the end.
  ASSERT_EQ(reader.foods().size(), 2u);
  const TableFood& a = reader.foods()[0];
  EXPECT_EQ(a.bango, "01001");
  EXPECT_EQ(a.sakuin, "1");
  // Names leave the reader in Shift_JIS, though the sheet's cells are UTF-8.
  EXPECT_EQ(a.name, pc::utf8_to_sjis(u8(u8"アマランサス　玄穀")));
  EXPECT_DOUBLE_EQ(a.values.at("ENERC_KCAL").number, 343);
  EXPECT_DOUBLE_EQ(a.values.at("PROT-").number, 12.7);
  // The sheet writes this identifier with a trailing blank, yet the value is filed without it;
  // at() would throw if the blank had been kept.
  EXPECT_EQ(a.values.at("VITK").mark, Mark::AssumedZero);
  EXPECT_EQ(a.values.at("REFUSE").mark, Mark::Zero);
  const TableFood& b = reader.foods()[1];
  EXPECT_EQ(b.bango, "02001");
  EXPECT_DOUBLE_EQ(b.values.at("ENERC_KCAL").number, 146);
  EXPECT_EQ(b.values.at("PROT-").mark, Mark::NotMeasured);  // the sheet has no such column
  ASSERT_EQ(reader.refused().size(), 2u);
  EXPECT_EQ(reader.refused()[0].bango, "01002");
  // A refusal names the column of the cell that could not be read, here the energy column of the
  // first sheet.
  EXPECT_EQ(reader.refused()[0].column, 6);
  EXPECT_EQ(reader.refused()[1].bango, "01001");  // a food twice
  EXPECT_EQ(reader.identifiers(), (std::vector<std::string>{"REFUSE", "ENERC_KCAL", "PROT-", "VITK"}));
  EXPECT_EQ(reader.sheets(), (std::vector<std::string>{u8(u8"1 穀類"), u8(u8"2 いも")}));
}

}  // namespace
