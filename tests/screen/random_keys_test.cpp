// Long runs of random keys through the dish and plan commands: the program never ends,
// nothing is written outside the data directory (and the printer folder), and every
// file the commands save reads back whole.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/menu.h"
#include "common/toolkit.h"
#include "common/uchiwake.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "zorv/commands.h"
#include "zorv/ryori.h"
#include "zorv/sonmo.h"

namespace {

namespace fs = std::filesystem;
using pc::Key;
using pc::test::Keys;
using pc::test::TestHost;

// One key or one piece of Shift-JIS text, with how often it comes.
struct Stroke {
  // Relative to the sum of the weights, which is 89: Return with 10 comes about once in nine
  // strokes.
  int weight;
  Key key;
  const char* text;  // for Key::Byte
};

// ESC and Return come often enough that every field, list and editor is left again.
constexpr Stroke kAlphabet[] = {
    {2, Key::Byte, "0"},   {3, Key::Byte, "1"},   {3, Key::Byte, "2"},  {2, Key::Byte, "3"},
    {2, Key::Byte, "4"},   {2, Key::Byte, "5"},   {1, Key::Byte, "6"},  {1, Key::Byte, "7"},
    {1, Key::Byte, "8"},   {2, Key::Byte, "9"},   {3, Key::Byte, "."},  {2, Key::Byte, "-"},
    {10, Key::Return, ""}, {8, Key::Esc, ""},     {3, Key::Byte, " "},  {4, Key::Tab, ""},
    {3, Key::Up, ""},      {3, Key::Down, ""},    {2, Key::Left, ""},   {2, Key::Right, ""},
    {4, Key::Ins, ""},     {3, Key::Del, ""},     {1, Key::Backspace, ""},
    {3, Key::F1, ""},      {3, Key::F2, ""},      {2, Key::F3, ""},     {1, Key::F4, ""},
    {2, Key::Byte, "A"},   {1, Key::Byte, "H"},   {1, Key::Byte, "B"},  {1, Key::Byte, "x"},
    {2, Key::Byte, "食品"}, {1, Key::Byte, "表"},  {1, Key::Byte, "ｱ"},
    {2, Key::Byte, "*"},   {1, Key::Byte, "?"},   {1, Key::Byte, "\\"},
};

// The same seed gives the same keys again, so a failure can be replayed. That holds for one
// standard library only: the standard fixes what mt19937 yields, but not how discrete_distribution
// uses it.
Keys random_keys(unsigned seed, int strokes) {
  // Kept in the order of kAlphabet, since the number drawn below is used as an index into that
  // table.
  std::vector<int> weights;
  for (const Stroke& s : kAlphabet) weights.push_back(s.weight);
  std::mt19937 gen(seed);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  Keys keys;
  for (int i = 0; i < strokes; ++i) {
    const Stroke& s = kAlphabet[pick(gen)];
    if (s.key == Key::Byte) {
      keys.text(s.text);
    } else {
      keys.key(s.key);
    }
  }
  return keys;
}

struct Command {
  const char* name;
  void (*run)();
};

// The order of a round: groups, then dishes, then plans, so the later commands work on whatever
// files the earlier ones left.
constexpr Command kCommands[] = {
    {"ryorigroup", ryorigroup},       {"ryorishinki", ryorishinki}, {"ryoritese", ryoritese},
    {"kondateshinki", kondateshinki}, {"kondatetese", kondatetese}, {"kondatesakujo", kondatesakujo},
};

using Problems = std::vector<std::string>;

// Binary mode keeps CR LF as it stands in the file. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text file as the programs write it, each ended by CR LF; none when the
// file does not end with a whole line.
std::optional<std::vector<std::string>> crlf_lines(const fs::path& p) {
  const std::string bytes = read_bytes(p);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find("\r\n", at);
    // "1\r\n2" fails here: after the line "1" the search goes on from offset 3 and finds no CR LF.
    // An empty file never enters the loop and gives an empty list, not nullopt.
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The extension is passed with its dot, as path::extension() returns it.
bool has_extension(const fs::path& p, std::string_view ext) {
  return pc::equal_ignoring_ascii_case(p.extension().string(), ext);
}

std::string line_count(const fs::path& p) {
  const auto lines = crlf_lines(p);
  return lines ? std::to_string(lines->size()) + " lines" : "a broken last line";
}

// Every file and folder of the working directory but the data directory and the printer
// jobs, with its contents.
std::map<std::string, std::string> outside_data() {
  std::map<std::string, std::string> found;
  // The iterator is written out because disable_recursion_pending() must be called on it, and a
  // range-for hands out only the entries.
  for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator(); ++it) {
    // Normalizing turns "./data" into "data", which the comparison below needs.
    const std::string name = it->path().lexically_normal().string();
    // Only at the top level: a folder called "data" deeper down is recorded like any other.
    if (it.depth() == 0 && (name == "data" || name == pc::kPrintFolder)) {
      it.disable_recursion_pending();
      continue;
    }
    found[name] = it->is_regular_file() ? read_bytes(name) : "(folder)";
  }
  return found;
}

// A rewrite's temporary ".NAME.XXXXXX".
bool is_temporary(const std::string& name) {
  const size_t dot = name.rfind('.');
  // Nine bytes is the shortest form: a dot, one character of the name, a dot and six more.
  // ".A.abc123" has its last dot at 2, and 9 - 2 - 1 = 6.
  if (name.size() < 9 || name[0] != '.' || dot == 0 || name.size() - dot - 1 != 6) return false;
  for (size_t i = dot + 1; i < name.size(); ++i) {
    // The cast is needed because isalnum is undefined for negative values, which bytes above 0x7F
    // can be as plain char.
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

void check_outside(const std::map<std::string, std::string>& before, Problems& problems) {
  const auto now = outside_data();
  for (const auto& [name, bytes] : now) {
    const auto was = before.find(name);
    if (was == before.end()) problems.push_back(name + " was written outside the data directory");
    else if (was->second != bytes) problems.push_back(name + " was changed");
  }
  // A second pass over the old names, since the loop above walks only what exists now and cannot
  // notice a removal.
  for (const auto& [name, bytes] : before) {
    if (!now.contains(name)) problems.push_back(name + " was removed");
  }
}

void check_no_temporaries(Problems& problems) {
  // Goes through the data directory too, which outside_data leaves out and where the saved files
  // are.
  for (const auto& e : fs::recursive_directory_iterator(".")) {
    if (e.is_regular_file() && is_temporary(e.path().filename().string())) {
      problems.push_back(e.path().string() + " is a temporary left behind");
    }
  }
}

// Only the kitchen's own files stand in the data directory itself: a dish of an unnamed
// group would land there.
void check_data_itself(const std::set<std::string>& kitchen_files, Problems& problems) {
  // Not recursive, so files in the group folders and in KONDATE are not judged here. Only
  // additions are reported, not a kitchen file that has gone.
  for (const auto& e : fs::directory_iterator("data")) {
    if (e.is_regular_file() && !kitchen_files.contains(e.path().filename().string())) {
      problems.push_back(e.path().string() + " was written into the data directory itself");
    }
  }
}

// The count, then as many names; and the program reads it without complaint (this
// loads the group table, which every dish and plan command loads afresh anyway).
void check_group_list(Problems& problems) {
  const fs::path path = pc::host_path("data\\環境設定.DAT");
  const auto lines = crlf_lines(path);
  if (!lines || lines->empty()) {
    problems.push_back("the group list ends in a broken line or is empty");
    return;
  }
  const int count = std::atoi(lines->front().c_str());
  // Comparing the text as well rejects a count such as "02" or "2x", which atoi would take as 2.
  // The kitchen's own list has three lines, "2" and two names, and 3 - 1 = 2 agrees.
  if (std::to_string(count) != lines->front() || count != static_cast<int>(lines->size()) - 1) {
    problems.push_back("the group list counts " + lines->front() + " groups and names " +
                       std::to_string(lines->size() - 1));
  }
  // The conditions are evaluated from left to right, so groupmax is compared only after the list
  // was opened and loaded.
  pc::File f;
  if (!f.open("data\\環境設定.DAT", "r") || Ryo().initgroup(f, "data\\環境設定.DAT") != Loaded::Ok ||
      groupmax != count) {
    problems.push_back("the group list does not read back as " + lines->front() + " groups");
  }
}

// Entries "number,name" of at most 39 bytes, as the list is read.
void check_dish_lists(Problems& problems) {
  for (const auto& e : fs::recursive_directory_iterator("data")) {
    // Each group's folder has a list of its own, hence the recursive walk.
    if (!e.is_regular_file() || e.path().filename() != pc::test::u8(u8"料理一覧.DAT")) continue;
    const auto lines = crlf_lines(e.path());
    if (!lines) {
      problems.push_back(e.path().string() + " ends in a broken line");
      continue;
    }
    for (const std::string& line : *lines) {
      if (line.size() > 39) {
        problems.push_back(e.path().string() + " has an entry of " + std::to_string(line.size()) + " bytes");
      }
    }
  }
}

// A dish's food numbers and quantities, row for row.
void check_dishes(Problems& problems) {
  for (const auto& e : fs::recursive_directory_iterator("data")) {
    if (!e.is_regular_file() || !has_extension(e.path(), ".RYO")) continue;
    fs::path bai = e.path();
    bai.replace_extension(".BAI");
    if (!fs::exists(bai)) {
      problems.push_back(e.path().string() + " has no .BAI");
      continue;
    }
    const auto rows = crlf_lines(e.path());
    const auto quantities = crlf_lines(bai);
    // Both optionals are tested before their sizes are read. A broken file still gets its message,
    // because line_count puts the broken line into words.
    if (!rows || !quantities || rows->size() != quantities->size()) {
      problems.push_back(e.path().string() + " has " + line_count(e.path()) + ", its .BAI " + line_count(bai));
    }
  }
}

// The four files of each plan: rows and quantities alike, six head counts, 25 sums.
void check_plans(Problems& problems) {
  const fs::path folder = pc::host_path("data\\KONDATE");
  // directory_iterator would throw on a missing folder, and without the folder there are no plans
  // to check.
  if (!fs::exists(folder)) return;
  std::set<std::string> plans;
  for (const auto& e : fs::directory_iterator(folder)) {
    for (const char* ext : {".KDT", ".BAI", ".NIN", ".CMR"}) {
      // Any one of the four files is enough to name a plan, so a lone .BAI is found and reported
      // below as incomplete. The set folds the four files of a whole plan into one name.
      if (e.is_regular_file() && has_extension(e.path(), ext)) plans.insert(e.path().stem().string());
    }
  }
  for (const std::string& plan : plans) {
    const fs::path stem = folder / plan;
    // The extension is appended, not set with replace_extension, which would cut a plan name that
    // has a dot in it: "A.B" would become "A.KDT". The random keys do type dots.
    const fs::path kdt = stem.string() + ".KDT", bai = stem.string() + ".BAI";
    const fs::path nin = stem.string() + ".NIN", cmr = stem.string() + ".CMR";
    if (!fs::exists(kdt) || !fs::exists(bai) || !fs::exists(nin) || !fs::exists(cmr)) {
      problems.push_back("plan " + plan + " lacks some of its four files");
      continue;
    }
    const auto rows = crlf_lines(kdt);
    const auto quantities = crlf_lines(bai);
    if (!rows || !quantities || rows->size() != quantities->size()) {
      problems.push_back("plan " + plan + ".KDT has " + line_count(kdt) + ", its .BAI " + line_count(bai));
    }
    const auto counts = crlf_lines(nin);
    // The file has a line for each of the kUchiwakeMax places, even though this kitchen names only
    // three categories.
    if (!counts || counts->size() != kUchiwakeMax) problems.push_back("plan " + plan + ".NIN has " + line_count(nin));
    const auto sums = crlf_lines(cmr);
    if (!sums || sums->size() != kEiyosoMax) problems.push_back("plan " + plan + ".CMR has " + line_count(cmr));
  }
}

class RandomKeys : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    // The local date must not depend on the machine the test runs on; tzset makes the new TZ take
    // effect.
    setenv("TZ", "UTC", 1);
    tzset();
    mname();
    numbered_foods(30);
    put("内訳.dat", crlf({"小学生 1.0", "中学生 1.2", "教職員 1.5"}));
    put("環境設定.DAT", crlf({"2", "主菜", "副菜"}));
    folder("主菜");
    put("主菜\\料理一覧.DAT", crlf({"1,親子丼", "2,焼魚*"}));
    put("主菜\\1.RYO", crlf({"0001", "0002", "0003"}));
    put("主菜\\1.BAI", crlf({"0.800000", "0.500000", "0.100000"}));
    put("主菜\\2.RYO", crlf({"0012"}));
    put("主菜\\2.BAI", crlf({"1.000000"}));
    folder("副菜");
    put("副菜\\料理一覧.DAT", crlf({"1,お浸し"}));
    put("副菜\\1.RYO", crlf({"0020", "0021"}));
    put("副菜\\1.BAI", crlf({"0.700000", "0.050000"}));
    folder("KONDATE");
    plan("HA950215", {"0000[主菜]1,親子丼", "0001", "0002", "0003"}, {"10", "5", "2"});
    plan("AG950216", {"0000[副菜]1,お浸し", "0020", "0021", "0000[主菜]2,焼魚*", "0012"}, {"30", "0", "3"});
    plan("BX950301", {"0005"}, {"1", "1", "1"});
    // Taken after the last put, because check_data_itself reports any file in the data directory
    // that is not in this set.
    for (const auto& e : fs::directory_iterator("data")) {
      if (e.is_regular_file()) kitchen_files_.insert(e.path().filename().string());
    }
  }

  static void plan(const std::string& name, const std::vector<std::string>& rows, std::vector<std::string> counts) {
    std::vector<std::string> quantities;
    // One quantity per row, as check_plans demands. Rows starting with "0000" head a dish and get
    // 1.000000; the foods get 0.600000. HA950215 thus has one 1.000000 and three 0.600000.
    for (const std::string& row : rows) quantities.push_back(row.starts_with("0000") ? "1.000000" : "0.600000");
    // Pads the counts with zeros to the full number of lines, which is why they are taken by
    // value.
    counts.resize(kUchiwakeMax, "0");
    put("KONDATE\\" + name + ".KDT", crlf(rows));
    put("KONDATE\\" + name + ".BAI", crlf(quantities));
    put("KONDATE\\" + name + ".NIN", crlf(counts));
    put("KONDATE\\" + name + ".CMR", crlf(std::vector<std::string>(kEiyosoMax, "0.000000")));
  }

  // The checks run one after another whatever the earlier ones found, so a failure lists all the
  // kinds of damage together.
  Problems check_files() const {
    Problems problems;
    check_outside(outside_before_, problems);
    check_no_temporaries(problems);
    check_data_itself(kitchen_files_, problems);
    check_group_list(problems);
    check_dish_lists(problems);
    check_dishes(problems);
    check_plans(problems);
    return problems;
  }

  // The six commands in turn, again and again, until the keys are used up; the files
  // are looked at after each command.
  void run_until_dry(unsigned seed, int strokes) {
    const Keys keys = random_keys(seed, strokes);
    // One host serves the whole run, so each command goes on with the keys the one before it left.
    TestHost host(keys);
    maketoday(host.clock);
    tinit();
    pc::screen().plane_clear();
    exsonmoload();
    // Taken after the start-up calls above, so nothing they may write is blamed on a command.
    outside_before_ = outside_data();
    // Counted in key events, not strokes, because one stroke such as "食品" is more than one event.
    // With 1600 events and 1200 left, a command starts "from key 400".
    const size_t total = keys.events().size();
    for (;;) {
      const size_t left_before_round = host.keys_left();
      for (const Command& c : kCommands) {
        const size_t at = total - host.keys_left();
        const pc::test::RunResult r = pc::test::run(c.run);
        const std::string where = "seed " + std::to_string(seed) + ", " + c.name + " from key " + std::to_string(at) +
                                  " to key " + std::to_string(total - host.keys_left());
        // Stops the run at once: a command must return or run out of keys, not end the program.
        ASSERT_FALSE(r.ended) << where << ": the program ended with status " << r.status;
        const Problems problems = check_files();
        for (const std::string& p : problems) ADD_FAILURE() << where << ": " << p;
        // Problems stop the run, as later commands would report the same damage again. Running dry
        // is the normal finish and is tested after the files, so a command cut off in the middle
        // has its files checked too.
        if (!problems.empty() || r.dry) return;
      }
      // Without this, a round in which no command reads a key would repeat forever.
      ASSERT_LT(host.keys_left(), left_before_round) << "seed " << seed << ": no command took a key";
    }
  }

  // Bare file names without a folder, filled at the end of SetUp.
  std::set<std::string> kitchen_files_;
  std::map<std::string, std::string> outside_before_;
};

constexpr int kStrokes = 1500;

// One test per seed: each starts from a fresh kitchen, and a failing seed can be run by itself.
TEST_F(RandomKeys, Seed1) { run_until_dry(1, kStrokes); }
TEST_F(RandomKeys, Seed2) { run_until_dry(2, kStrokes); }
TEST_F(RandomKeys, Seed3) { run_until_dry(3, kStrokes); }
TEST_F(RandomKeys, Seed4) { run_until_dry(4, kStrokes); }
TEST_F(RandomKeys, Seed5) { run_until_dry(5, kStrokes); }

}  // namespace
