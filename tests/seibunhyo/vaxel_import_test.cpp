// vaxel-import as a user runs it: the ministry's 2020 workbook into a new kitchen and into
// one that exists, the report, the exit status, the lines on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/shokuhin.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "seibunhyo/jikkou.h"
#include "seibunhyo/seibundat.h"
#include "tests/support/snapshot.h"

namespace {

namespace fs = std::filesystem;
using pc::test::u8;

// The fixture moves to a temporary folder, so a relative VAXEL_SOURCE_DIR would no longer lead to
// the workbook from there.
const std::string kTable = std::string(VAXEL_SOURCE_DIR) + "/demo/20201225-mxt_kagsei-mext_01110_012.xlsx";

// The status stays -1 unless the command exited normally, and -1 equals none of the statuses the
// tests expect.
struct Outcome {
  int status = -1;
  std::string out, err;  // UTF-8
};

// Binary mode leaves CR LF as it is. A file that cannot be opened reads as an empty string, so a
// test sees missing output rather than an error.
std::string read_host(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program in the test's folder, with its arguments quoted for the shell.
Outcome vaxel_import(const std::string& args) {
  // The shell truncates out.txt and err.txt on each run, so an Outcome holds the output of one run
  // only. The arguments go in as they stand, which is why callers put the table's path in single
  // quotes.
  const std::string command = std::string(VAXEL_IMPORT) + " " + args + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_host("out.txt"), read_host("err.txt")};
}

class VaxelImport : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vaxel-import-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_ = fs::current_path();
    // The tests, and the program they start, use relative names such as kitchen and DATA.ENV,
    // which therefore land in this test's own folder.
    fs::current_path(dir_);
    pc::forget_listings();  // the listings kept are of the directory left
  }
  void TearDown() override {
    // Go back before removing the folder, or the process would be left in a working directory that
    // no longer exists.
    fs::current_path(old_);
    pc::forget_listings();  // the listings kept are of the directory left
    fs::remove_all(dir_);
  }
  fs::path dir_, old_;
};

// No x.xlsx exists, yet the first four runs expect 2 and not 1: the command line has to be judged
// before the file is opened.
TEST_F(VaxelImport, AWrongCommandLineIsStatusTwoAndAnUnreadableFileOne) {
  EXPECT_EQ(vaxel_import("").status, 2);
  EXPECT_EQ(vaxel_import("--frobnicate x.xlsx").status, 2);
  EXPECT_EQ(vaxel_import("--new a --data b x.xlsx").status, 2);
  EXPECT_EQ(vaxel_import("--suggest --check x.xlsx").status, 2);
  // DATA.ENV names the folder data, so the program has a kitchen to import into, and the status 1
  // below comes from the workbook and not from a missing kitchen.
  std::ofstream("DATA.ENV") << "data\\\r\n";
  fs::create_directory("data");
  // The bytes begin with the signature of a zip entry but hold no archive after it, so a look at
  // the first four bytes alone would take the file for a workbook.
  std::ofstream("broken.xlsx") << "PK\x03\x04 not a zip";
  const Outcome broken = vaxel_import("broken.xlsx");
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err.rfind("vaxel-import: broken.xlsx: ", 0), 0u) << broken.err;
  EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1);
  EXPECT_EQ(vaxel_import("missing.xlsx").status, 1);
  // From here nothing names a kitchen. The table itself is good, so the status 1 can only come
  // from that.
  fs::remove("DATA.ENV");
  EXPECT_EQ(vaxel_import("'" + kTable + "'").status, 1) << "no DATA.ENV, no --data";
}

// The whole 2020 table into a new kitchen: every food, each name at most 40 bytes and its
// own, the figures the ministry prints, and the same table again changes no byte.
TEST_F(VaxelImport, TheWholeTableMakesANewKitchen) {
  const Outcome made = vaxel_import("--new kitchen '" + kTable + "'");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find(u8(u8"読んだ食品: 2478")), std::string::npos) << made.out;
  EXPECT_NE(made.out.find(u8(u8"日本食品標準成分表2020年版（八訂）から引用")), std::string::npos);
  const auto files = data_files("kitchen");
  const std::string& names = files.at("FNAME40.DAT");
  // Names lie in records of fixed length, so the size gives the number of foods, and steps of
  // kNameLine always land on the start of a name.
  ASSERT_EQ(names.size(), 2478u * kNameLine);
  std::set<std::string> seen;
  for (size_t at = 0; at < names.size(); at += kNameLine) {
    std::string name = names.substr(at, kNameBytes);
    // Cuts the blanks that pad the name. For a name of blanks only, find_last_not_of gives npos,
    // npos + 1 wraps to 0 and the whole string goes, so two such names would count as a duplicate.
    name.erase(name.find_last_not_of(' ') + 1);
    EXPECT_TRUE(seen.insert(name).second) << "twice: " << pc::sjis_to_utf8(name);
    EXPECT_EQ(names.substr(at + kNameBytes, 2), "\r\n");
  }
  EXPECT_EQ(files.at("FTABLE25.DAT").size(), 2478u * kElementSize);

  // With DATA.ENV naming the kitchen, the next runs need neither --new nor --data and go into the
  // one just made.
  std::ofstream("DATA.ENV") << "kitchen\\\r\n";
  const auto before = data_files("kitchen");
  const Outcome again = vaxel_import("'" + kTable + "'");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find(u8(u8"変わらない食品: 2478")), std::string::npos) << again.out;
  // Compares the contents of the data files, not only the counts on the report.
  EXPECT_EQ(data_files("kitchen"), before);
  const Outcome check = vaxel_import("--check '" + kTable + "'");
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("ENERC_KCAL"), std::string::npos) << "the mapping in use";
  EXPECT_EQ(data_files("kitchen"), before);
}

// A food the kitchen typed itself gets the closest official names as lines for SEIBUN.DAT;
// one of them, pasted without its '#', binds the food at the next import.
TEST_F(VaxelImport, SuggestionsArePastedIntoTheBindings) {
  ASSERT_EQ(vaxel_import("--new kitchen '" + kTable + "'").status, 0);
  // A name in half-width katakana that no official food has in this form, in Shift_JIS and padded
  // to the length of the name field, since it is written straight into the file.
  const std::string own = name40(pc::utf8_to_sjis(u8(u8"ｱﾏﾗﾝｻｽ玄穀")).c_str()).c_str();
  std::ofstream("kitchen/FNAME40.DAT", std::ios::app | std::ios::binary) << own << "\r\n";
  // Both files must grow by one record, because a food's name and its figures are matched by
  // position. The zeros stand for a food without figures.
  std::ofstream("kitchen/FTABLE25.DAT", std::ios::app | std::ios::binary) << std::string(kElementSize, '\0');
  const Outcome suggested = vaxel_import("--suggest --data kitchen '" + kTable + "'");
  ASSERT_EQ(suggested.status, 0) << suggested.err;
  std::vector<std::string> lines;
  // Collects the lines from each "#2479" up to the line end. The search goes on one character
  // after the last hit, so it does not find the same one again.
  for (size_t at = suggested.out.find("#2479"); at != std::string::npos; at = suggested.out.find("#2479", at + 1)) {
    lines.push_back(suggested.out.substr(at, suggested.out.find('\n', at) - at));
  }
  ASSERT_EQ(lines.size(), 4u) << suggested.out;  // the food, then three candidates
  EXPECT_EQ(lines[0], "#2479 " + pc::sjis_to_utf8(own.substr(0, own.find_last_not_of(' ') + 1)));
  // The fields are parted by tabs: the kitchen's number 2479, the table's number 01001, two empty
  // fields and the official name.
  EXPECT_EQ(lines[1], u8(u8"#2479\t01001\t\t\tアマランサス　玄穀"));

  // substr(1) drops the '#', which turns the suggestion into a binding. The report is UTF-8 but
  // the file is Shift_JIS, hence the conversion.
  std::ofstream("kitchen/SEIBUN.DAT", std::ios::app | std::ios::binary) << pc::utf8_to_sjis(lines[1].substr(1)) << "\r\n";
  const Outcome bound = vaxel_import("--data kitchen '" + kTable + "'");
  ASSERT_EQ(bound.status, 0) << bound.err;
  EXPECT_NE(bound.out.find(u8(u8"更新した食品: 1")), std::string::npos) << bound.out;
  float kcal = 0;
  // Food 2479 is record 2478 counted from 0, and its energy is the first float of the record.
  // memcpy reads it without asking for alignment.
  std::memcpy(&kcal, data_files("kitchen").at("FTABLE25.DAT").data() + 2478 * kElementSize, 4);
  EXPECT_EQ(kcal, 343);
  EXPECT_EQ(data_files("kitchen").at("FNAME40.DAT").substr(2478 * kNameLine, kNameBytes), own) << "its own name kept";
}

// What the program writes to a terminal on standard error, standard output going to a file.
std::string stderr_on_terminal(const std::vector<std::string>& args) {
  int master = -1;
  // forkpty gives the child a new terminal as its standard input, output and error. The child then
  // turns only standard output to a file, so what arrives at master is standard error.
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(VAXEL_IMPORT)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit ends the child at once, without running the exit
    // handlers or flushing the buffers it inherited from the test program.
    _exit(127);
  }
  std::string seen;
  char buf[4096];
  // Once the child has closed the terminal, read gives an error on Linux rather than 0, and either
  // ends the loop. Reading has to come before waitpid, since a child that fills the terminal's
  // buffer would wait for a reader.
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) seen.append(buf, static_cast<size_t>(n));
  close(master);
  waitpid(child, nullptr, 0);
  return seen;
}

TEST_F(VaxelImport, AProgressBarOnATerminalOnly) {
  // These arguments go to execv without a shell, so the path takes no quotes here.
  const std::string shown = stderr_on_terminal({"--new", "kitchen", kTable});
  EXPECT_NE(shown.find(u8(u8"成分表を読んでいます [------------------------------]   0%")), std::string::npos);
  const size_t last = shown.rfind(u8(u8"成分表を読んでいます"));
  ASSERT_NE(last, std::string::npos);
  const size_t percent = shown.find('%', last);
  ASSERT_NE(percent, std::string::npos);
  // The figure takes three places before the '%', as in "  0%", and stoi skips the leading blanks.
  EXPECT_GE(std::stoi(shown.substr(percent - 3, 3)), 95) << "the sheets' tails hold no rows";
  // A carriage return and the escape sequence that erases to the end of the line.
  EXPECT_TRUE(shown.ends_with("\r\033[K")) << "the bar is cleared";
  const Outcome quiet = vaxel_import("--new quiet '" + kTable + "'");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

// A table in the 2023 supplement's layout: the food group sheets and 表全体 with the whole
// table, a suffixed 索引番号 among them; written with libxlsxwriter, and the same as a CSV.
struct Later {
  const char* bango;
  const char* sakuin;
  const char8_t* name;
  double kcal;
};
const Later kLater[] = {{"01001", "1", u8"アマランサス　玄穀", 343}, {"01208", "0037-1", u8"こむぎ　［パン類］　ナン", 257}};

// The group sheet holds other energies than the whole table: only 表全体's may be read.
void write_2023_workbook(const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  for (const char* name : {"1 穀類", "表全体"}) {
    // The plain literal is taken as Shift_JIS and converted, as libxlsxwriter wants UTF-8. The u8
    // literals below are UTF-8 already.
    lxw_worksheet* sheet = workbook_add_worksheet(book, pc::sjis_to_utf8(name).c_str());
    worksheet_write_string(sheet, 0, 1, u8(u8"食　品　番　号").c_str(), nullptr);
    worksheet_write_string(sheet, 0, 2, u8(u8"索　引　番　号").c_str(), nullptr);
    worksheet_write_string(sheet, 1, 3, u8(u8"食　品　名").c_str(), nullptr);
    worksheet_write_string(sheet, 10, 4, "REFUSE", nullptr);
    worksheet_write_string(sheet, 10, 5, "ENERC_KCAL", nullptr);
    const bool whole = std::string(name) != "1 穀類";
    for (size_t i = 0; i < std::size(kLater); ++i) {
      // libxlsxwriter counts rows and columns from 0: index 10 is row 11 with the identifiers, and
      // the foods start at index 11, row 12.
      const auto row = static_cast<lxw_row_t>(11 + i);
      worksheet_write_string(sheet, row, 1, kLater[i].bango, nullptr);
      worksheet_write_string(sheet, row, 2, kLater[i].sakuin, nullptr);
      worksheet_write_string(sheet, row, 3, u8(kLater[i].name).c_str(), nullptr);
      worksheet_write_number(sheet, row, 4, 0, nullptr);
      // The 1 in the group sheet cannot be mistaken for 343 or 257, so a value taken from the
      // wrong sheet shows at once.
      worksheet_write_number(sheet, row, 5, whole ? kLater[i].kcal : 1, nullptr);
    }
  }
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

TEST_F(VaxelImport, TheLaterEditionIsReadFromItsWholeTableOnlyAndAsCsv) {
  write_2023_workbook("2023.xlsx");
  const Outcome made = vaxel_import("--new kitchen 2023.xlsx");
  ASSERT_EQ(made.status, 0) << made.err << made.out;
  EXPECT_NE(made.out.find(u8(u8"読んだ食品: 2")), std::string::npos) << made.out;
  EXPECT_NE(made.out.find(u8(u8"日本食品標準成分表（八訂）増補2023年から引用")), std::string::npos) << made.out;
  const auto files = data_files("kitchen");
  EXPECT_EQ(files.at("FNAME40.DAT").size(), 2u * kNameLine);
  float kcal = 0;
  // The second record, one kElementSize in, is 01208 with 257 kcal.
  std::memcpy(&kcal, files.at("FTABLE25.DAT").data() + kElementSize, 4);
  EXPECT_EQ(kcal, 257) << "the whole table's value, not the group sheet's";

  std::string csv = u8(u8"\xEF\xBB\xBF,食品番号,索引番号\r\n,,,食品名\r\n");
  for (int r = 0; r < 8; ++r) csv += "\r\n";
  csv += ",,,,REFUSE,ENERC_KCAL\r\n";
  for (const Later& l : kLater) {
    // The name is quoted, and to_string writes the energy as 343.000000, which must still give the
    // same bytes as the workbook's number.
    csv += std::string(",") + l.bango + "," + l.sakuin + ",\"" + u8(l.name) + "\",0," + std::to_string(l.kcal) + "\r\n";
  }
  std::ofstream("2023.csv", std::ios::binary) << csv;
  const Outcome from_csv = vaxel_import("--new csv 2023.csv");
  ASSERT_EQ(from_csv.status, 0) << from_csv.err << from_csv.out;
  const auto csv_files = data_files("csv");
  EXPECT_EQ(csv_files.at("FNAME40.DAT"), files.at("FNAME40.DAT"));
  EXPECT_EQ(csv_files.at("FTABLE25.DAT"), files.at("FTABLE25.DAT"));
  EXPECT_NE(from_csv.out.find(u8(u8"増補2023年から引用")), std::string::npos) << "the suffixed 索引番号 tells it";
}

// A cell the rules do not know refuses its food, said on the report and on standard error
// with the sheet, row and column; the other foods go in.
TEST_F(VaxelImport, AFoodWithAnUnknownCellIsRefusedAndTheRestImported) {
  std::string csv = u8(u8",食品番号,索引番号,食品名,REFUSE,ENERC_KCAL\r\n");
  csv += u8(u8",01001,1,アマランサス　玄穀,0,343\r\n");
  csv += u8(u8",01002,2,あわ　精白粒,0,約346\r\n");
  csv += u8(u8",01004,4,えんばく　オートミール,0,-350\r\n");
  std::ofstream("table.csv", std::ios::binary) << csv;
  const Outcome made = vaxel_import("--new kitchen table.csv");
  ASSERT_EQ(made.status, 0) << made.err;
  // The whole of standard error is compared: the negative value of 01004 belongs on the report
  // only, and that food is kept.
  EXPECT_EQ(made.err, u8(u8"vaxel-import: table.csv: table.csv 3行 F列: 01002 値になりません: 約346\n"));
  EXPECT_NE(made.out.find(u8(u8"除いた食品: 1\n  01002 table.csv 3行 F列: 値になりません: 約346\n")), std::string::npos)
      << made.out;
  EXPECT_NE(made.out.find(u8(u8"負の値(そのまま): 1\n  01004 table.csv 4行 F列: 負の値: -350\n")), std::string::npos)
      << made.out;
  EXPECT_EQ(data_files("kitchen").at("FNAME40.DAT").size(), 2u * kNameLine);
}

// Foods across the groups, with every kind of cell, read as the ministry prints them.
TEST(MinistryTable, GivesTheFiguresItPrints) {
  TableReader reader({"REFUSE", "ENERC_KCAL", "PROT-", "FAT-", "CHOCDF-", "NACL_EQ", "ID", "CARTBEQ"});
  std::string error;
  ASSERT_TRUE(read_table(kTable, reader, error)) << error;
  ASSERT_EQ(reader.foods().size(), 2478u);
  EXPECT_EQ(reader.sheets().size(), 18u);
  std::map<std::string, const TableFood*> by_bango;
  // The map keeps pointers, so the reader's foods must stay where they are until the last check.
  for (const TableFood& f : reader.foods()) by_bango[f.bango] = &f;
  // The number alone does not tell a trace from a zero: 04032 and 01001 both have salt 0, and only
  // the mark parts Trace from Zero.
  const struct {
    const char* bango;
    double refuse, kcal, protein, fat, salt;
    Mark salt_mark;
  } figures[] = {
      {"01001", 0, 343, 12.7, 6.0, 0, Mark::Zero},      {"01026", 0, 248, 8.9, 4.1, 1.2, Mark::Measured},
      {"01088", 0, 156, 2.5, 0.3, 0, Mark::Zero},       {"02017", 10, 59, 1.8, 0.1, 0, Mark::Zero},
      {"04032", 0, 73, 7.0, 4.9, 0, Mark::Trace},       {"06212", 3, 35, 0.7, 0.2, 0.1, Mark::Measured},
      {"07148", 15, 53, 0.1, 0.2, 0, Mark::Zero},       {"10003", 55, 112, 19.7, 4.5, 0.3, Mark::Measured},
      {"11131", 0, 138, 21.5, 6.0, 0.1, Mark::Measured}, {"12004", 13, 142, 12.2, 10.2, 0.4, Mark::Measured},
      {"13003", 0, 61, 3.3, 3.8, 0.1, Mark::Measured},  {"14017", 0, 700, 0.6, 81.0, 1.9, Mark::Measured},
      {"17007", 0, 77, 7.7, 0, 14.5, Mark::Measured},
  };
  for (const auto& f : figures) {
    // Checked first, because operator[] would put a null pointer in the map for a food that is
    // missing, and the next line would follow it.
    ASSERT_TRUE(by_bango.contains(f.bango)) << f.bango;
    const auto& v = by_bango[f.bango]->values;
    EXPECT_DOUBLE_EQ(v.at("REFUSE").number, f.refuse) << f.bango;
    EXPECT_DOUBLE_EQ(v.at("ENERC_KCAL").number, f.kcal) << f.bango;
    EXPECT_DOUBLE_EQ(v.at("PROT-").number, f.protein) << f.bango;
    EXPECT_DOUBLE_EQ(v.at("FAT-").number, f.fat) << f.bango;
    EXPECT_DOUBLE_EQ(v.at("NACL_EQ").number, f.salt) << f.bango;
    EXPECT_EQ(v.at("NACL_EQ").mark, f.salt_mark) << f.bango;
  }
  EXPECT_EQ(by_bango["01026"]->name, pc::utf8_to_sjis(u8(u8"こむぎ　［パン類］　角形食パン　食パン")));
  EXPECT_EQ(by_bango["01001"]->values.at("PROT-").mark, Mark::Measured);
  const TableValue& estimate = by_bango["15027"]->values.at("FAT-");  // stored as -3.2, shown (3.2)
  EXPECT_DOUBLE_EQ(estimate.number, 3.2);
  EXPECT_EQ(estimate.mark, Mark::Estimated);
  for (const char* footnote : {"06371", "13051", "17137"}) {  // the iodine that a footnote stands for
    const TableValue& iodine = by_bango[footnote]->values.at("ID");
    EXPECT_EQ(iodine.mark, Mark::NotMeasured) << footnote;
    EXPECT_TRUE(iodine.footnote) << footnote;
  }
  EXPECT_TRUE(reader.refused().empty());
}

}  // namespace
