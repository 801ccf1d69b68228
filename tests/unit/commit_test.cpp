#include "platform/commit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/testhost.h"
#include "tests/support/diskfull.h"
#include "tests/support/kill.h"
#include "tests/support/snapshot.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Host names are UTF-8; the DOS names the programs use are Shift-JIS.
const std::string kGroup = pc::test::u8(u8"主菜");

// A data directory "data\" in a fresh temporary folder, with a dish group 主菜 in it.
class Commit : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/commit-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    pc::forget_listings();  // the listings kept are of the directory left
    fs::create_directories("data/" + kGroup);
  }
  void TearDown() override {
    pc::set_commit_step_hook(nullptr);
    fs::current_path(old_cwd_);
    pc::forget_listings();  // the listings kept are of the directory left
    fs::remove_all(dir_);
  }

  static void put(const std::string& host_name, const std::string& bytes) {
    std::ofstream("data/" + host_name, std::ios::binary) << bytes;
  }

  fs::path dir_;
  fs::path old_cwd_;
};

constexpr const char* kData = "data\\";

// A plan's files, a dish of the group and a backup, changed as one set.
void save_set() {
  pc::Commit set(kData);
  set.rewrite("data\\A.KDT", "w")->puts("new kdt\n");
  set.rewrite("data\\A.BAI", "w")->puts("new bai\n");
  set.move("data\\T.DAT", "data\\T.OLD");
  set.rewrite("data\\T.DAT", "wb")->puts("new table");
  set.rewrite("data\\\x8e\xe5\x8d\xd8\\1.RYO", "w")->puts("new dish\n");  // 主菜\1.RYO
  set.commit();
}

Files old_set() {
  return {{"A.KDT", "old kdt\r\n"}, {"A.BAI", "old bai\r\n"}, {"T.DAT", "old table"}, {kGroup + "/1.RYO", "old dish\r\n"}};
}

Files new_set() {
  return {{"A.KDT", "new kdt\r\n"},
          {"A.BAI", "new bai\r\n"},
          {"T.DAT", "new table"},
          {"T.OLD", "old table"},
          {kGroup + "/1.RYO", "new dish\r\n"}};
}

TEST_F(Commit, RewritesReplaceTheirFilesTogetherOrNotAtAll) {
  put("A.KDT", "old a");
  put("A.BAI", "old b");
  {
    pc::Commit set(kData);
    set.rewrite("data\\A.KDT", "w")->puts("new a\n");
    set.rewrite("data\\A.BAI", "w")->puts("new b\n");
    EXPECT_EQ(data_files()["A.KDT"], "old a");  // nothing is in place before the commit
    EXPECT_TRUE(set.commit());
  }
  const Files written = {{"A.BAI", "new b\r\n"}, {"A.KDT", "new a\r\n"}};
  EXPECT_EQ(data_files(), written);
  {
    DiskFull disk(100);
    pc::Commit set(kData);
    set.rewrite("data\\A.KDT", "w")->puts("short\n");
    set.rewrite("data\\A.BAI", "w")->puts(std::string(200, 'x'));  // does not fit
    EXPECT_FALSE(set.commit());
  }
  {
    pc::Commit set(kData);
    set.rewrite("data\\A.KDT", "w")->puts("left\n");
    EXPECT_EQ(set.rewrite("data\\NODIR\\A.NIN", "w"), nullptr);
    EXPECT_FALSE(set.commit());
  }
  {
    pc::Commit set(kData);
    set.rewrite("data\\A.KDT", "w")->puts("never committed\n");
  }
  EXPECT_EQ(data_files(), written) << "no temporary and no journal is left";
}

// Killed before its journal stands, a save leaves the old set; from the journal on, the
// next start finishes it.
TEST_F(Commit, AKilledRewriteLeavesTheOldSetOrTheNewOne) {
  const int steps = kill_test::steps_of([] {
    for (const auto& [name, bytes] : old_set()) put(name, bytes);
    save_set();
  });
  ASSERT_EQ(steps, 4 + 1 + 5);  // the temporaries, the journal, the renames and the move
  for (int k = 1; k <= steps; ++k) {
    fs::remove_all("data");
    fs::create_directories("data/" + kGroup);
    for (const auto& [name, bytes] : old_set()) put(name, bytes);
    ASSERT_EQ(kill_test::run_killed_at(k, save_set), kill_test::kKilled) << k;
    kill_test::next_start(kData);
    EXPECT_EQ(data_files(), k <= 4 ? old_set() : new_set()) << "killed at step " << k;
  }
}

void append_set() {
  pc::Commit set(kData);
  set.append("data\\0.CHU", "0123456789ABCDEF", 16);
  set.append("data\\3.CHU", "fedcba9876543210", 16);
  set.commit();
}

// A file that ends inside a line was cut there by outside damage: the tail goes first.
TEST_F(Commit, AKilledAppendLeavesEveryFileAsItWas) {
  const Files before = {{"0.CHU", std::string(32, 'a') + "tor"}};
  const Files whole = {{"0.CHU", std::string(32, 'a')}};
  const int steps = kill_test::steps_of([&] {
    for (const auto& [name, bytes] : before) put(name, bytes);
    append_set();
  });
  ASSERT_EQ(steps, 1 + 2);
  for (int k = 1; k <= steps; ++k) {
    fs::remove_all("data");
    fs::create_directories("data");
    for (const auto& [name, bytes] : before) put(name, bytes);
    ASSERT_EQ(kill_test::run_killed_at(k, append_set), kill_test::kKilled) << k;
    kill_test::next_start(kData);
    EXPECT_EQ(data_files(), whole) << "killed at step " << k;
  }
  append_set();
  const Files appended = {{"0.CHU", std::string(32, 'a') + "0123456789ABCDEF"}, {"3.CHU", "fedcba9876543210"}};
  EXPECT_EQ(data_files(), appended);
}

TEST_F(Commit, AppendsThatCannotBeWrittenAreCutBack) {
  put("0.CHU", std::string(16, 'a'));
  put("1.CHU", std::string(48, 'b'));
  {
    DiskFull disk(56);
    pc::Commit set(kData);
    set.append("data\\0.CHU", std::string(32, 'x'), 16);
    set.append("data\\1.CHU", std::string(16, 'y'), 16);  // goes past the limit
    set.append("data\\2.CHU", std::string(16, 'z'), 16);
    EXPECT_FALSE(set.commit());
  }
  const Files before = {{"0.CHU", std::string(16, 'a')}, {"1.CHU", std::string(48, 'b')}};
  EXPECT_EQ(data_files(), before);
}

// Three sets under one journal: the second brings a file the journal does not name yet,
// the third none.
void append_run() {
  pc::AppendRun run(kData);
  run.append("data\\0.CHU", "0123456789ABCDEF", 16);
  run.commit();
  run.append("data\\0.CHU", "ghijklmnopqrstuv", 16);
  run.append("data\\3.CHU", "fedcba9876543210", 16);
  run.commit();
  run.append("data\\3.CHU", "GHIJKLMNOPQRSTUV", 16);
  run.commit();
  run.end();
}

// Killed anywhere before its journal goes, the run is cut back whole; the journal goes
// only after the files are synced.
TEST_F(Commit, AKilledRunLeavesEveryFileAsBeforeTheRun) {
  const Files before = {{"0.CHU", std::string(32, 'a') + "tor"}};
  const Files whole = {{"0.CHU", std::string(32, 'a')}};
  const int steps = kill_test::steps_of([&] {
    for (const auto& [name, bytes] : before) put(name, bytes);
    append_run();
  });
  ASSERT_EQ(steps, 2 + 4 + 1);  // a journal for each set with a new file, the appends, the sync
  for (int k = 1; k <= steps; ++k) {
    fs::remove_all("data");
    fs::create_directories("data");
    for (const auto& [name, bytes] : before) put(name, bytes);
    ASSERT_EQ(kill_test::run_killed_at(k, append_run), kill_test::kKilled) << k;
    kill_test::next_start(kData);
    EXPECT_EQ(data_files(), whole) << "killed at step " << k;
  }
  fs::remove_all("data");
  fs::create_directories("data");
  for (const auto& [name, bytes] : before) put(name, bytes);
  append_run();
  const Files appended = {{"0.CHU", std::string(32, 'a') + "0123456789ABCDEFghijklmnopqrstuv"},
                          {"3.CHU", "fedcba9876543210GHIJKLMNOPQRSTUV"}};
  EXPECT_EQ(data_files(), appended);
}

// A set that cannot be written is cut back, the sets before it stand, and the run ends.
TEST_F(Commit, ARunEndsAtTheSetThatCannotBeWritten) {
  const struct {
    const char* name;
    bool disk_full;  // else 2.CHU is a folder
    bool opened;
  } cases[] = {{"disk full", true, false}, {"cannot open", false, true}};
  for (const auto& c : cases) {
    fs::remove_all("data");
    fs::create_directories("data");
    put("1.CHU", std::string(16, 'b'));
    if (c.disk_full) {
      put("2.CHU", std::string(64, 'c'));
    } else {
      fs::create_directories("data/2.CHU");
    }
    std::optional<DiskFull> full;
    if (c.disk_full) full.emplace(100);
    pc::AppendRun run(kData);
    run.append("data\\0.CHU", std::string(16, 'x'), 16);
    EXPECT_TRUE(run.commit()) << c.name;
    run.append("data\\0.CHU", std::string(16, 'y'), 16);
    run.append("data\\1.CHU", std::string(16, 'y'), 16);
    run.append("data\\2.CHU", std::string(48, 'y'), 16);  // past the limit
    EXPECT_FALSE(run.commit()) << c.name;
    EXPECT_EQ(run.failed_name(), "data\\2.CHU") << c.name;
    EXPECT_EQ(run.failed_to_open(), c.opened) << c.name;
    run.append("data\\0.CHU", std::string(16, 'z'), 16);
    EXPECT_FALSE(run.commit()) << c.name << ": the run has ended";
    EXPECT_TRUE(run.end()) << c.name;
    full.reset();
    Files after = {{"0.CHU", std::string(16, 'x')}, {"1.CHU", std::string(16, 'b')}};
    if (c.disk_full) after["2.CHU"] = std::string(64, 'c');
    EXPECT_EQ(data_files(), after) << c.name << ": no journal is left";
  }
}

// The signals that end a program wait from set to set until the run is whole.
TEST_F(Commit, AnEndingSignalWaitsForTheRunToEnd) {
  const pid_t child = fork();
  if (child == 0) {
    pc::set_commit_step_hook([](const char* step) {
      if (std::string_view(step) == "journal") std::raise(SIGTERM);
    });
    append_run();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  const Files appended = {{"0.CHU", "0123456789ABCDEFghijklmnopqrstuv"}, {"3.CHU", "fedcba9876543210GHIJKLMNOPQRSTUV"}};
  EXPECT_EQ(data_files(), appended) << "every set, and the journal gone, before the signal";
}

// The signals that end a program wait until the set is whole.
TEST_F(Commit, AnEndingSignalWaitsForTheSaveToBeDone) {
  for (const auto& [name, bytes] : old_set()) put(name, bytes);
  const pid_t child = fork();
  if (child == 0) {
    pc::set_commit_step_hook([](const char* step) {
      if (std::string_view(step) == "journal") std::raise(SIGTERM);
    });
    save_set();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(data_files(), new_set()) << "done, and its journal gone, before the signal";
}

// A journal comes only from a commit: one that names files outside the data directory,
// or temporaries that are not its files', is no journal.
TEST(Journal, IsReadOnlyAsThisSystemWritesIt) {
  const std::string head = "VAXEL JOURNAL 1\r\n";
  struct Case {
    std::string bytes;
    bool read;
  };
  const Case cases[] = {
      {head + "REPLACE\r\n.A.KDT.x1Y2z3\r\nA.KDT\r\nMOVE\r\nT.DAT\r\nT.OLD\r\nCUTBACK\r\n-1\r\n0.CHU\r\nEND\r\n", true},
      {head + "REPLACE\r\nKONDATE\\.A.KDT.x1Y2z3\r\nKONDATE\\A.KDT\r\nEND\r\n", true},
      {head + "END\r\n", true},
      {head + "REPLACE\r\n.A.KDT.x1Y2z3\r\nA.KDT\r\n", false},  // no end
      {"VAXEL JOURNAL 2\r\nEND\r\n", false},
      {head + "REPLACE\r\n.A.KDT.x1Y2z3\r\n..\\A.KDT\r\nEND\r\n", false},
      {head + "MOVE\r\n\\etc\\passwd\r\n\\etc\\x\r\nEND\r\n", false},
      {head + "REPLACE\r\nB.DAT\r\nA.KDT\r\nEND\r\n", false},                          // not a temporary
      {head + "REPLACE\r\n.B.KDT.x1Y2z3\r\nA.KDT\r\nEND\r\n", false},                  // of another file
      {head + "REPLACE\r\nX\\.A.KDT.x1Y2z3\r\nA.KDT\r\nEND\r\n", false},               // not beside it
      {head + "MOVE\r\nA.DAT\r\nX\\A.DAT\r\nEND\r\n", false},                           // out of its folder
      {head + "CUTBACK\r\n-2\r\n0.CHU\r\nEND\r\n", false},
      {head + "CUTBACK\r\n12x\r\n0.CHU\r\nEND\r\n", false},
      {head + "CUTBACK\r\n99999999999999999999\r\n0.CHU\r\nEND\r\n", false},
      {head + "RENAME\r\nA\r\nB\r\nEND\r\n", false},
      {head + "CUTBACK\r\n16\r\nA\x01.CHU\r\nEND\r\n", false},
  };
  for (const Case& c : cases) {
    std::vector<pc::JournalStep> steps;
    EXPECT_EQ(pc::read_journal(c.bytes, steps), c.read) << c.bytes;
  }
  std::vector<pc::JournalStep> steps;
  ASSERT_TRUE(pc::read_journal(cases[1].bytes, steps));
  EXPECT_EQ(steps[0].from, "KONDATE/.A.KDT.x1Y2z3");
  EXPECT_EQ(steps[0].to, "KONDATE/A.KDT");
}

TEST_F(Commit, AJournalThatIsNotOneIsLeftAndSaid) {
  fs::create_directories("data/.lock");
  std::ofstream("data/.lock/JOURNAL.DAT", std::ios::binary) << "MOVE\r\nA\r\nB\r\n";
  put("A", "a");
  EXPECT_EQ(pc::finish_journal(kData), pc::Journal::Unreadable);
  EXPECT_EQ(pc::finish_journal("elsewhere\\"), pc::Journal::None);
  EXPECT_TRUE(fs::exists("data/A"));
  pc::Commit set(kData);
  set.rewrite("data\\B", "wb")->puts("b");
  EXPECT_TRUE(set.commit()) << "a new save takes its place";
  EXPECT_FALSE(fs::exists("data/.lock/JOURNAL.DAT"));
}

// Temporaries without a journal are what a save killed early left; anything else stays.
TEST_F(Commit, TemporariesWithoutAJournalAreRemovedAtStart) {
  for (const std::string& name : std::vector<std::string>{".A.KDT.x1Y2z3", kGroup + "/.1.RYO.Ab12Cd", ".lock/.JOURNAL.DAT.q1w2e3"}) {
    fs::create_directories(fs::path("data/" + name).parent_path());
    put(name, "half");
  }
  for (const std::string& name : std::vector<std::string>{"A.KDT", ".A.KDT.kept", kGroup + "/1.RYO"}) put(name, "kept");
  // Named like temporaries, but a folder and a link are no temporary, in a folder too.
  for (const std::string& folder : {std::string(), kGroup + "/"}) {
    fs::create_directories("data/" + folder + ".D.KDT.a1b2c3");
    put(folder + ".D.KDT.a1b2c3/X", "kept");
    fs::create_symlink("A.KDT", "data/" + folder + ".L.KDT.a1b2c3");
  }
  // A link to a folder elsewhere is not a folder of the data directory.
  fs::create_directory("outside");
  std::ofstream("outside/.B.KDT.a1b2c3") << "not ours";
  fs::create_directory_symlink("../outside", "data/LINKED");
  kill_test::next_start(kData);
  const Files kept = {{".A.KDT.kept", "kept"}, {"A.KDT", "kept"}, {kGroup + "/1.RYO", "kept"},
                      {".D.KDT.a1b2c3/X", "kept"}, {kGroup + "/.D.KDT.a1b2c3/X", "kept"}};
  EXPECT_EQ(data_files(), kept);
  EXPECT_TRUE(fs::is_symlink("data/.L.KDT.a1b2c3"));
  EXPECT_TRUE(fs::is_symlink("data/" + kGroup + "/.L.KDT.a1b2c3"));
  EXPECT_TRUE(fs::exists("outside/.B.KDT.a1b2c3"));
}

// The data directory named by a link is swept as the folder it leads to.
TEST_F(Commit, TemporariesGoThroughALinkedDataDirectory) {
  put(".A.KDT.x1Y2z3", "half");
  put(kGroup + "/.1.RYO.Ab12Cd", "half");
  put("A.KDT", "kept");
  fs::create_directory_symlink("data", "linked");
  EXPECT_EQ(pc::finish_journal_and_sweep("linked\\"), pc::Journal::None);
  EXPECT_EQ(data_files(), (Files{{"A.KDT", "kept"}}));
}

}  // namespace
