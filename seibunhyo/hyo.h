// The official table as its rows give it: the row of component identifiers (成分識別子)
// finds the columns, and every row whose 食品番号 holds five digits is a food, with its
// values read by the ministry's cell rules.
#pragma once

#include <map>
#include <utility>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gyou.h"

// How the ministry marks a value.
enum class Mark : char {
  Measured = 'M',     // 12.7
  Estimated = 'E',    // (12.7)
  Zero = 'Z',         // 0
  AssumedZero = 'A',  // (0)
  Trace = 'T',        // Tr, (Tr)
  NotMeasured = 'N',  // -, blank, a lone * or †
};

struct TableValue {
  double number = 0;  // as the table prints it
  Mark mark = Mark::NotMeasured;
  bool footnote = false;  // a * or † beside it
};

// A cell by the rules; false for a cell the rules do not know.
bool read_table_value(const SheetCell& cell, TableValue& value);
// A stored number as the table prints it: rounded to 6 significant digits.
double printed_number(double stored);

// A food's values by component identifier, kept small: a whole table holds 2,538 foods.
class TableValues {
 public:
  const TableValue* find(std::string_view id) const;
  const TableValue& at(std::string_view id) const;  // a value that is there
  TableValue& operator[](std::string_view id);        // the value, added when it is not there
  void reserve(size_t n) { values_.reserve(n); }

 private:
  // By identifier, in order; each identifier is kept once for all the foods.
  std::vector<std::pair<const std::string*, TableValue>> values_;
};

struct TableFood {
  std::string bango;   // 食品番号, five digits
  std::string sakuin;  // 索引番号 ("0037-1")
  std::string name;    // the official name, Shift-JIS
  TableValues values;  // for the identifiers asked for
  std::string sheet;   // UTF-8
  int row = 0;
};

// A food or a cell the report names: where it stands and why.
struct TableNote {
  std::string sheet;
  int row = 0;
  int column = 0;  // 0: the row as a whole
  std::string bango;
  std::string text;  // Shift-JIS
};

// Takes a table's rows one by one (a RowSink) and keeps its foods.
class TableReader {
 public:
  // wanted: the identifiers whose values are kept and checked by the cell rules.
  explicit TableReader(std::set<std::string> wanted);

  bool take(const SheetRow& row);

  const std::vector<TableFood>& foods() const { return foods_; }
  // The identifiers of the first identifier row, in its order.
  const std::vector<std::string>& identifiers() const { return identifiers_; }
  std::vector<std::string> sheets() const { return sheets_; }
  // Foods left out, each with its reason; negative numbers kept as they stand.
  const std::vector<TableNote>& refused() const { return refused_; }
  const std::vector<TableNote>& negatives() const { return negatives_; }
  int not_measured() const { return not_measured_; }

 private:
  struct Columns {
    int bango = 2, sakuin = 3, name = 4;  // B, C, D unless the headings say otherwise
    std::map<int, std::string> identifier;  // column -> identifier
    std::vector<std::pair<std::string, int>> wanted;  // each wanted identifier, in order, and its column (0: none)
  };
  void take_heading(const SheetRow& row);
  bool take_identifiers(const SheetRow& row);
  void take_food(const SheetRow& row);
  void refuse(const SheetRow& row, int column, const std::string& bango, const std::string& why);

  std::set<std::string> wanted_;
  std::vector<TableFood> foods_;
  std::set<std::string> seen_;
  std::vector<std::string> identifiers_;
  std::vector<std::string> sheets_;
  std::vector<TableNote> refused_;
  std::vector<TableNote> negatives_;
  int not_measured_ = 0;
  std::string sheet_;
  Columns columns_;
  bool identifiers_found_ = false;
};
