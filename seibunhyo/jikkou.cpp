/*
 * Runs the import command from start to exit status. It settles the data directory, takes from the
 * kitchen's map the identifiers worth keeping, reads the table through a reader that keeps only
 * those, and reports what was read. Then it either suggests official foods for the kitchen's
 * unbound ones or imports, or only checks, the foods. A new kitchen has no data yet, so it skips
 * the directory and uses a map of its own. Messages are held in Shift-JIS and become UTF-8 only as
 * they are printed.
 */
#include "jikkou.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "common/env.h"
#include "common/shokuhin.h"
#include "csv.h"
#include "platform/batchhost.h"
#include "platform/commit.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"
#include "seibundat.h"
#include "teian.h"
#include "torikomi.h"
#include "xlsx.h"

namespace {

constexpr const char* kWholeTable = "\xE8\xA1\xA8\xE5\x85\xA8\xE4\xBD\x93";  // 表全体, as the workbook names it
constexpr size_t kFoods2020 = 2478;

void say(const std::string& sjis) { std::printf("%s\n", pc::sjis_to_utf8(sjis).c_str()); }

void error_line(const std::string& file, const std::string& sjis) {
  std::fprintf(stderr, "vaxel-import: %s: %s\n", file.c_str(), pc::sjis_to_utf8(sjis).c_str());
}

// A column as a spreadsheet names it: A, Z, AA.
std::string column_letters(int column) {
  std::string letters;
  // There is no digit for zero in this numbering, hence the c - 1: 26 gives Z and stops, 27 gives
  // A, then (27 - 1) / 26 = 1 gives another A. Column 0 would give no letters.
  for (int c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters;
}

std::string where(const TableNote& n) {
  std::string text = pc::utf8_to_sjis(n.sheet) + " " + std::to_string(n.row) + "行";
  if (n.column > 0) text += " " + column_letters(n.column) + "列";
  return text;
}

// Progress on a terminal only: a bar of the bytes read, redrawn when its percentage moves.
class Progress {
 public:
  Progress() : shown_(::isatty(STDERR_FILENO) == 1) {}
  ~Progress() {
    // Wipes the bar so that the next message starts on a clean line; percent_ is still -1 when no
    // bar was drawn.
    if (shown_ && percent_ >= 0) std::fputs("\r\033[K", stderr);
  }
  void row(const SheetRow& r) {
    // An unknown total is 0 and must not reach the division below. The smaller of the two counts
    // is taken there, so the bar cannot pass 100% and the count of dashes cannot fall below 0.
    if (!shown_ || r.bytes_total == 0) return;
    const int percent = static_cast<int>(std::min(r.bytes_read, r.bytes_total) * 100 / r.bytes_total);
    if (percent == percent_) return;
    percent_ = percent;
    // 50% fills 50 * 30 / 100 = 15 of the 30 places.
    const int filled = percent * kBarWidth / 100;
    std::fprintf(stderr, "\r\033[K%s [%s%s] %3d%%", pc::sjis_to_utf8("成分表を読んでいます").c_str(),
                 std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kBarWidth - filled), '-').c_str(), percent);
    std::fflush(stderr);
  }

 private:
  static constexpr int kBarWidth = 30;
  bool shown_;
  int percent_ = -1;
};

// A workbook is a ZIP archive, and these four bytes open its first entry.
bool is_workbook(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

// One sign is enough: the sheet of the whole table, more foods than the 2020 edition has, or an
// index number with a branch such as "0037-1". The last two also work for a CSV, whose sheet name
// is only its file name.
bool is_2023(const TableReader& reader) {
  const std::vector<std::string> sheets = reader.sheets();
  if (std::find(sheets.begin(), sheets.end(), kWholeTable) != sheets.end()) return true;
  if (reader.foods().size() > kFoods2020) return true;
  return std::any_of(reader.foods().begin(), reader.foods().end(),
                     [](const TableFood& f) { return f.sakuin.find('-') != std::string::npos; });
}

std::string credit(bool edition_2023) {
  return edition_2023 ? "日本食品標準成分表（八訂）増補2023年から引用" : "日本食品標準成分表2020年版（八訂）から引用";
}

void report_table(const std::string& file, const TableReader& reader) {
  say("成分表: " + pc::utf8_to_sjis(file) + (is_2023(reader) ? " (増補2023年)" : " (2020年版（八訂）)"));
  std::string sheets;
  for (const std::string& s : reader.sheets()) sheets += (sheets.empty() ? "" : ", ") + pc::utf8_to_sjis(s);
  say("読んだシート: " + sheets);
  say("読んだ食品: " + std::to_string(reader.foods().size()));
  say("除いた食品: " + std::to_string(reader.refused().size()));
  for (const TableNote& n : reader.refused()) {
    say("  " + n.bango + " " + where(n) + ": " + n.text);
    // Refused foods go to stderr as well, so they are still seen when the report is sent to a
    // file.
    error_line(file, where(n) + ": " + n.bango + " " + n.text);
  }
  say("測定されていない値: " + std::to_string(reader.not_measured()));
  say("負の値(そのまま): " + std::to_string(reader.negatives().size()));
  for (const TableNote& n : reader.negatives()) say("  " + n.bango + " " + where(n) + ": " + n.text);
}

void report_import(const ImportReport& r, bool check) {
  say(std::string(check ? "追加する食品: " : "追加した食品: ") + std::to_string(r.added));
  say(std::string(check ? "更新する食品: " : "更新した食品: ") + std::to_string(r.updated));
  say("変わらない食品: " + std::to_string(r.unchanged));
  say("ファイルにない対応食品: " + std::to_string(r.missing.size()));
  for (const std::string& m : r.missing) say("  " + m);
  say("識別子のない栄養素: " + std::to_string(r.unmapped.size()));
  for (const std::string& n : r.unmapped) say("  " + n);
  say("番号を付けた名前: " + std::to_string(r.numbered));
  say("先頭18バイトが同じ名前: " + std::to_string(r.sharing18));
  std::string above;
  for (const int n : r.above_9999) above += " " + std::to_string(n);
  say("9999を超える食品番号(料理･献立に使えません): " + std::to_string(r.above_9999.size()) + above);
  say("推定した食品アレルゲンの行(確かめてください): " + std::to_string(r.allergen_lines));
  // A check writes nothing, so it has no list of changed files to show.
  if (!check) {
    std::string files;
    for (const std::string& f : r.changed_files) files += " " + f;
    say("書き換えたファイル:" + (files.empty() ? std::string(" なし") : files));
  }
}

void report_map(const SeibunMap& map) {
  initsketa();
  say("成分表対応:");
  for (int k = 0; k < kEiyosoMax; ++k) say("  " + std::string(kname[k]) + " " + (map[k].empty() ? "-" : map[k]));
}

// The data directory: --data names it, else the first line of DATA.ENV.
bool find_data(const ImportCommand& c, std::string& error) {
  // A directory that was named wins, and DATA.ENV is then not opened at all.
  if (!c.data.empty()) {
    std::string dir = pc::utf8_to_sjis(c.data);
    if (dir.back() != '/' && dir.back() != '\\') dir += '\\';
    ev.set_fpath(dir);
    return true;
  }
  pc::File f;
  if (!f.open("DATA.ENV", "r")) {
    error = "DATA.ENVがありません(--data DIRで名前を)";
    return false;
  }
  ev.read_fpath(f);
  return true;
}

int suggest(const TableReader& reader) {
  pc::File f;
  std::set<int> bound;
  // Without SEIBUN.DAT no food counts as bound, and each one gets suggestions.
  if (f.open(datapath("SEIBUN.DAT"), "r")) {
    for (const Binding& b : read_seibun_dat(f).foods) bound.insert(b.food);
  }
  pc::File names;
  // Without the name file the count is 0: nothing is suggested, and the exit status is still 0.
  const int count = names.open(datapath("FNAME40.DAT"), "rb") ? lastshokuhinbango() : 0;
  const Suggestions suggestions(reader.foods());
  for (int n = 1; n <= count; ++n) {
    if (bound.contains(n)) continue;
    FixedStr<43> name;
    read_name_line(names, name, n);
    std::string line(name);
    // A name of blanks alone gives npos, and npos + 1 is 0, so the line becomes empty.
    line = line.substr(0, line.find_last_not_of(" \r\n") + 1);
    say("#" + std::to_string(n) + " " + line);
    for (const TableFood* t : suggestions.closest(line)) {
      say("#" + std::to_string(n) + "\t" + t->bango + "\t\t\t" + t->name);
    }
  }
  return 0;
}

int import_or_check(const ImportCommand& c, const TableReader& reader) {
  ImportReport report;
  const ImportOptions options{c.check, c.update_only};
  // A new kitchen is made by its own function, which takes no options. Both ways fill the same
  // report and leave the reason in report.error when they fail.
  const bool done = c.new_dir.empty() ? import_foods(reader.foods(), options, report)
                                      : new_kitchen(c.new_dir, reader.foods(), report);
  if (!done) {
    error_line(c.file, report.error);
    return 1;
  }
  report_import(report, c.check);
  if (c.check) {
    bool from_file = false;
    report_map(kitchen_map(from_file));
  }
  say(credit(is_2023(reader)));
  return 0;
}

}  // namespace

bool read_table(const std::string& file, TableReader& reader, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "読めません";
    return false;
  }
  char signature[4] = {};
  in.read(signature, sizeof signature);
  // A file shorter than four bytes gives a shorter view, which matches no workbook and is read as
  // CSV.
  const std::string_view start(signature, static_cast<size_t>(in.gcount()));
  // Lives only as long as this function, so the bar is gone before the caller prints a report or
  // an error.
  Progress progress;
  const RowSink sink = [&](const SheetRow& row) {
    progress.row(row);
    return reader.take(row);
  };
  // A workbook is read from its file, so that only the parts being read are in memory.
  if (is_workbook(start)) return read_workbook(file, sink, error);
  // Reading a file of fewer than four bytes sets the fail state, and seekg does nothing until that
  // is cleared.
  in.clear();
  in.seekg(0);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Without a slash rfind gives npos, npos + 1 is 0, and the whole name is taken.
  const std::string name = file.substr(file.rfind('/') + 1);
  return read_csv(bytes, name, sink, error);
}

int run_import(const ImportCommand& c) {
  pc::BatchHost host;
  pc::boot(host);
  std::string error;
  if (c.new_dir.empty() && !find_data(c, error)) {
    error_line(c.file, error);
    return 1;
  }
  // Comes after find_data, which settles the directory, and before kitchen_map, the first to read
  // the kitchen's own files.
  if (c.new_dir.empty()) pc::finish_journal(loadfpath());
  bool from_file = false;
  const SeibunMap map = c.new_dir.empty() ? kitchen_map(from_file) : SeibunMap{};
  TableReader reader(c.new_dir.empty() ? wanted_identifiers(map) : wanted_identifiers(new_kitchen_map()));
  if (!read_table(c.file, reader, error)) {
    error_line(c.file, error);
    return 1;
  }
  report_table(c.file, reader);
  // Tested after the report, so that the list of refused foods can show why none was left.
  if (reader.foods().empty()) {
    error_line(c.file, "食品がありません");
    return 1;
  }
  return c.suggest ? suggest(reader) : import_or_check(c, reader);
}
