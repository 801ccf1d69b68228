#include "se3/se3.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/shell.h"
#include "platform/testhost.h"
#include "tests/support/diskfull.h"

namespace {

namespace fs = std::filesystem;
using pc::test::Keys;
using pc::test::screen_has;
using pc::test::TestHost;
using pc::test::u8;

// Run n of the fake editor logs its arguments, keeps its own name as who<n>, the copy
// it was given as seen<n> and what it saw of the locale as locale<n>, saves edit<n> over
// the copy (by a rename, as editors do) when the test wrote one, and exits with
// status<n> (0 without it). D is the test's directory.
constexpr const char* kFakeEditor = R"sh(
PATH=/usr/bin:/bin
for f; do :; done
echo "$*" >> "$D/runs.log"
n=$(grep -c '' "$D/runs.log")
echo "$0" > "$D/who$n"
cp "$f" "$D/seen$n"
echo "$LC_ALL|$LC_CTYPE|$LC_MESSAGES|$(locale charmap)" > "$D/locale$n"
if [ -f "$D/edit$n" ]; then cat "$D/edit$n" > "$f.new" && mv "$f.new" "$f"; fi
exit $(cat "$D/status$n" 2>/dev/null || echo 0)
)sh";

constexpr const char* kVariables[] = {"VISUAL", "EDITOR", "PATH",     "TMPDIR",
                                      "LANG",   "LC_ALL", "LC_CTYPE", "LC_MESSAGES"};

// A temporary working directory with a data folder, the fake editor in VISUAL, the
// work folders going to tmp/, and the environment given back afterwards.
class Se3 : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* v = std::getenv(name);
      saved_.push_back(v != nullptr ? std::optional<std::string>(v) : std::nullopt);
    }
    char tmpl[] = "/tmp/se3-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    pc::forget_listings();  // the listings kept are of the directory left
    fs::create_directory("data");
    fs::create_directory("tmp");
    setenv("TMPDIR", (dir_ + "/tmp").c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    for (const char* name : {"EDITOR", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"}) unsetenv(name);
    std::string script = "#!/bin/sh\nD=";
    script += pc::shell_quote(dir_);
    script += kFakeEditor;
    put("editor", script);
    fs::permissions("editor", fs::perms::owner_all);
    setenv("VISUAL", (dir_ + "/editor").c_str(), 1);
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    pc::forget_listings();  // the listings kept are of the directory left
    fs::remove_all(dir_);
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

  // Host names are UTF-8.
  static void put(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  static std::string get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool exists(const std::string& name) { return fs::exists(name); }
  // What run n of the editor will save.
  static void edit(int n, const std::string& utf8) { put("edit" + std::to_string(n), utf8); }
  static std::vector<std::string> runs() {
    std::vector<std::string> lines;
    std::ifstream in("runs.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The program on its arguments (UTF-8) and keys; its exit status. The work folder is
  // gone and every key was read.
  int se3(const std::vector<std::string>& args, const Keys& keys = Keys()) {
    TestHost host(keys);
    std::vector<std::string> words = {"se3"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    host.on_host_command = on_host_command_;
    const pc::test::RunResult r =
        pc::test::run([&] { pc::end_program(se3_main(static_cast<int>(words.size()), argv.data())); });
    EXPECT_FALSE(r.dry) << pc::test::screen_text();
    EXPECT_EQ(host.keys_left(), 0u);
    EXPECT_TRUE(fs::is_empty("tmp")) << "a work folder was left";
    return r.status;
  }
  int se3(const std::string& file, const Keys& keys = Keys()) { return se3(std::vector<std::string>{file}, keys); }

  std::function<int(const std::string&)> on_host_command_;
  std::string dir_;
  fs::path old_cwd_;
  std::vector<std::optional<std::string>> saved_;
};

const std::string kUchiwake = u8(u8"data/内訳.dat");

TEST_F(Se3, AChangedLineComesBackInShiftJisWhileUntouchedLinesKeepTheirBytes) {
  // ED 40 and FA 5C are both U+7E8A, 87 90 and 81 E0 both U+2252: written back from
  // UTF-8, the untouched lines would change.
  put(kUchiwake, "abc\r\n\xED\x40\r\nold\n\x87\x90\r\n");
  edit(1, u8(u8"abc\n挿入\n纊\nnew〜\n≒\n"));
  EXPECT_EQ(se3(u8(u8"DATA\\内訳.DAT")), 0);
  EXPECT_EQ(get(kUchiwake), "abc\r\n\x91\x7d\x93\xfc\r\n\xED\x40\r\nnew\x81\x60\r\n\x87\x90\r\n");
  EXPECT_EQ(get("seen1"), u8(u8"abc\n纊\nold\n≒\n"));
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_TRUE(runs()[0].starts_with(dir_ + "/tmp/se3-")) << runs()[0];
  EXPECT_TRUE(runs()[0].ends_with(u8(u8"/内訳.dat"))) << runs()[0];  // the file's own name
}

TEST_F(Se3, AnUnchangedFileIsNotWrittenAtAll) {
  const struct {
    const char* name;
    std::string bytes;
    std::string saved;  // what the editor saves; empty: it saves nothing
  } cases[] = {
      {"not saved", "a\r\n\xFA\x5C\r\n", ""},
      {"saved as it was", "a\r\n\xFA\x5C\r\n", u8(u8"a\n纊\n")},
      {"a final line end added", "a\r\nb", "a\nb\n"},
      {"a byte-order mark added", "a\n\x1a", u8(u8"\uFEFFa\n")},
  };
  for (const auto& c : cases) {
    fs::remove("runs.log");
    fs::remove("edit1");
    put("data/f.txt", c.bytes);
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "data/f.txt", old, 0), 0);
    if (!c.saved.empty()) edit(1, c.saved);
    EXPECT_EQ(se3("data/f.txt"), 0) << c.name;
    EXPECT_EQ(get("data/f.txt"), c.bytes) << c.name;
    struct stat st;
    ASSERT_EQ(stat("data/f.txt", &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000) << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator("data"), fs::directory_iterator()), 1) << c.name;
  }
}

TEST_F(Se3, LineEndsAndTheClosingCtrlZSurviveAnEdit) {
  put("data/f.txt", "a\r\nb\n\xED\x40\x1a");
  edit(1, u8(u8"\uFEFFa\nB\n纊x\n"));  // the editor adds a byte-order mark and a last line end
  EXPECT_EQ(se3("data/f.txt"), 0);
  EXPECT_EQ(get("seen1"), u8(u8"a\nb\n纊"));
  EXPECT_EQ(get("data/f.txt"), "a\r\nB\r\n\xFA\x5Cx\x1a");
}

TEST_F(Se3, ACharacterShiftJisCannotHoldKeepsTheFileAndTheTextIsKeptBeside) {
  const std::string kept = kUchiwake + ".utf8-edit.txt";
  put(kUchiwake, "one\r\ntwo\r\n");
  const std::string edited = u8(u8"one\ntwo café\n");
  edit(1, edited);
  EXPECT_EQ(se3(kUchiwake, Keys().text("2").text("x")), 1);
  EXPECT_EQ(get(kUchiwake), "one\r\ntwo\r\n");
  EXPECT_TRUE(screen_has(u8"2行 8桁目の文字 U+00E9 はシフトJISにありません")) << pc::test::screen_text();
  EXPECT_TRUE(screen_has(u8"data/内訳.datは書き換えていません"));
  EXPECT_TRUE(screen_has(u8"編集したテキストはdata/内訳.dat.utf8-edit.txtに残しました"));
  EXPECT_EQ(get(kept), edited);
  EXPECT_EQ(runs().size(), 1u);
}

TEST_F(Se3, YesReopensTheEditorAtTheLineThatCannotBeWritten) {
  const std::string file = "data/it's here.txt";  // the shell gets the copy's name as one word
  put(file, "one\r\ntwo\r\n");
  edit(1, u8(u8"one\ntwo\n\U0001F600\n"));
  edit(2, u8(u8"one\ntwo\nthree\n"));
  EXPECT_EQ(se3(file, Keys().text("1")), 0);
  EXPECT_EQ(get(file), "one\r\ntwo\r\nthree\r\n");
  const std::vector<std::string> r = runs();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(r[0].ends_with("/it's here.txt")) << r[0];
  EXPECT_EQ(r[1], "+3 " + r[0]);
  EXPECT_EQ(get("seen2"), get("edit1"));  // the same copy, as the user left it
  EXPECT_FALSE(exists(file + ".utf8-edit.txt"));
  EXPECT_EQ(pc::test::screen_text().find_first_not_of(" \n"), std::string::npos) << "the question is gone";
}

TEST_F(Se3, AFileThatIsNotShiftJisIsRefusedBeforeTheEditorRuns) {
  const std::string bytes = "ok\r\n\x93\xfa\x96\x7b\x80z\r\n";
  put("data/f.txt", bytes);
  EXPECT_EQ(se3("data/f.txt", Keys().text("x")), 1);
  EXPECT_TRUE(screen_has(u8"data/f.txtはシフトJISのテキストではありません"));
  EXPECT_TRUE(screen_has(u8"2行 3桁目のバイト 80 を読めません"));
  EXPECT_FALSE(exists("runs.log"));
  EXPECT_EQ(get("data/f.txt"), bytes);
}

TEST_F(Se3, AMissingFileIsCreatedOnlyWhenGivenText) {
  EXPECT_EQ(se3("data/new.txt"), 0);
  EXPECT_FALSE(exists("data/new.txt"));
  EXPECT_EQ(get("seen1"), "");
  edit(2, u8(u8"新しい\nfile"));
  EXPECT_EQ(se3("data/new.txt"), 0);
  EXPECT_EQ(get("data/new.txt"), "\x90\x56\x82\xb5\x82\xa2\r\nfile\r\n");
  EXPECT_EQ(se3("nowhere/new.txt", Keys().text("x")), 1);
  EXPECT_TRUE(screen_has(u8"nowhere/new.txtのフォルダがありません"));
  EXPECT_EQ(runs().size(), 2u);
}

TEST_F(Se3, TheEditorWorksUnderAUtf8CharacterType) {
  const struct {
    const char* lang;
    const char* lc_all;
    const char* seen;  // LC_ALL|LC_CTYPE|LC_MESSAGES|charmap
  } cases[] = {
      {"C.UTF-8", nullptr, "|||UTF-8"},  // already UTF-8: left alone
      {"C", nullptr, "|C.UTF-8||UTF-8"},
      {"C.UTF-8", "C", "|C.UTF-8|C|UTF-8"},  // LC_ALL would hide LC_CTYPE
  };
  put("data/f.txt", "a\r\n");
  int n = 0;
  for (const auto& c : cases) {
    setenv("LANG", c.lang, 1);
    if (c.lc_all != nullptr) setenv("LC_ALL", c.lc_all, 1);
    EXPECT_EQ(se3("data/f.txt"), 0) << c.seen;
    EXPECT_EQ(get("locale" + std::to_string(++n)), std::string(c.seen) + "\n");
    EXPECT_STREQ(std::getenv("LC_CTYPE"), nullptr) << "given back";
    EXPECT_STREQ(std::getenv("LC_ALL"), c.lc_all);
  }
}

TEST_F(Se3, TheEditorIsVisualThenEditorThenViOnThePathButNeverSe3) {
  fs::create_directory("bin");
  fs::copy_file("editor", "bin/vi");
  const std::string fake = dir_ + "/editor";
  const struct {
    const char* name;
    std::string visual;
    std::string editor;
    std::string who;  // the editor that ran
  } cases[] = {
      {"visual", fake, "nosuch", fake},
      {"se3 in visual", "/opt/vaxel/SE3 -w", fake + " -x", fake},
      {"blank visual, se3 in editor", "  ", "se3", dir_ + "/bin/vi"},
      {"neither", "", "", dir_ + "/bin/vi"},
  };
  put("data/f.txt", "a\r\n");
  setenv("PATH", (dir_ + "/bin").c_str(), 1);
  int n = 0;
  for (const auto& c : cases) {
    setenv("VISUAL", c.visual.c_str(), 1);
    setenv("EDITOR", c.editor.c_str(), 1);
    EXPECT_EQ(se3("data/f.txt"), 0) << c.name;
    EXPECT_EQ(get("who" + std::to_string(++n)), c.who + "\n") << c.name;
  }
  EXPECT_TRUE(runs()[1].starts_with("-x ")) << "arguments as the user wrote them: " << runs()[1];
  fs::remove("bin/vi");
  EXPECT_EQ(se3("data/f.txt", Keys().text("x")), 1);
  EXPECT_TRUE(screen_has(u8"エディタが見つかりません"));
  EXPECT_TRUE(screen_has(u8"環境変数 VISUAL に使うエディタを指定してください"));
  EXPECT_EQ(runs().size(), 4u);
}

TEST_F(Se3, AnEditorThatFailsLeavesTheFile) {
  const std::string bytes = "a\r\n\xED\x40\r\n";
  const struct {
    const char* name;
    std::string visual;
    const char* status;
    std::string saved;  // empty: the editor saves nothing
    std::u8string said;
    bool kept;
  } cases[] = {
      {"not found", "no-such-editor-x", nullptr, "", u8"no-such-editor-xが見つかりません", false},
      {"cq without a change", dir_ + "/editor", "1", "", u8"エディタが終了コード 1 で終わりました", false},
      {"cq after a change", dir_ + "/editor", "3", "changed\n", u8"エディタが終了コード 3 で終わりました", true},
  };
  for (const auto& c : cases) {
    for (const char* name : {"runs.log", "status1", "edit1", "data/f.txt.utf8-edit.txt"}) fs::remove(name);
    put("data/f.txt", bytes);
    setenv("VISUAL", c.visual.c_str(), 1);
    if (c.status != nullptr) put("status1", c.status);
    if (!c.saved.empty()) edit(1, c.saved);
    EXPECT_EQ(se3("data/f.txt", Keys().text("x")), 1) << c.name;
    EXPECT_TRUE(screen_has(c.said)) << c.name << "\n" << pc::test::screen_text();
    EXPECT_TRUE(screen_has(u8"data/f.txtは書き換えていません")) << c.name;
    EXPECT_EQ(get("data/f.txt"), bytes) << c.name;
    EXPECT_EQ(get("data/f.txt.utf8-edit.txt"), c.kept ? c.saved : "") << c.name;
  }
}

// The disk fills while the user edits: the file is as it was, the edit kept beside it
// where there is still room for it.
TEST_F(Se3, AWriteThatFailsIsSaidAndTheEditKeptBeside) {
  put("data/f.txt", "a\r\n");
  edit(1, "a\nb\n");  // 4 bytes of UTF-8, 6 of Shift-JIS with CR LF
  std::optional<DiskFull> full;
  on_host_command_ = [&full](const std::string& line) {
    const int status = pc::run_shell(line);
    full.emplace(5);
    return status;
  };
  const int status = se3("data/f.txt", Keys().text("x"));
  full.reset();
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(screen_has(u8"data/f.txtに書き込めません"));
  EXPECT_TRUE(screen_has(u8"編集したテキストはdata/f.txt.utf8-edit.txtに残しました"));
  EXPECT_EQ(get("data/f.txt"), "a\r\n");
  EXPECT_EQ(get("data/f.txt.utf8-edit.txt"), "a\nb\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("data"), fs::directory_iterator()), 2) << "no temporary left";
}

TEST_F(Se3, OneFileIsNamed) {
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
    EXPECT_EQ(se3(args, Keys().text("x")), 1);
    EXPECT_TRUE(screen_has(u8"使い方: SE3 ファイル名"));
  }
  EXPECT_FALSE(exists("runs.log"));
}

}  // namespace
