/*
 * Runs the settings commands on scripted keys in a fresh kitchen and checks the data files,
 * programs and messages they leave. One group edits values on the screen, where Return saves and
 * Esc discards. A second group opens a text file in the editor named in EDITOR.DAT, with SE3
 * standing in for a missing, blank or refused name; several of these commands first write the file
 * when it is not there. The graph command stores a selection and starts KURVEX. Tests that need
 * nutrient names, an editor or old values must write those files before run().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/allergy.h"
#include "common/menu.h"
#include "common/toolkit.h"
#include "platform/machine.h"
#include "platform/shell.h"
#include "platform/sjis.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "zorvut/kijun.h"
#include "zorvut/settei.h"

namespace {

using pc::Key;
using pc::test::Keys;
using pc::test::screen_cells;
using pc::test::screen_has;
using pc::test::TestHost;
using pc::test::u8;

// Nothing but the kitchen is prepared here, without EDITOR.DAT or nutrient names, since several
// tests are about their absence.
class Settings : public Kitchen {
 protected:
  void SetUp() override {
    Kitchen::SetUp();
    // With a fixed zone the date made from the host's clock does not depend on where the tests
    // run; tzset() makes the new value take effect.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // The command on the keys; true when it returned before they ran out.
  static bool run(TestHost& host, void (*command)()) {
    // The date and the starting state must be in place before the command runs.
    maketoday(host.clock);
    tinit();
    const pc::test::RunResult r = pc::test::run(command);
    EXPECT_FALSE(r.ended);
    // dry means the keys ran out while the command was still waiting, so false is the expected
    // result where a test wants to look at an open screen.
    return !r.dry;
  }
  static std::string standards(float first) {
    std::string text;
    for (int j = 0; j < 25; ++j) {
      char line[32];
      // Prints through float and with six decimals, as the saved file has them: standards(2.5f)
      // begins with 2.500000, 1.000000, 2.000000.
      std::snprintf(line, sizeof line, "%lf\r\n", static_cast<double>(j == 0 ? first : static_cast<float>(j)));
      text += line;
    }
    return text;
  }
};

TEST_F(Settings, TheEditorNameIsKeptWithReturnOnly) {
  TestHost esc(Keys().text("vi\033"));
  EXPECT_TRUE(run(esc, editorsettei));
  EXPECT_FALSE(exists("EDITOR.DAT"));
  // Return with nothing typed accepts the name offered, which without EDITOR.DAT is SE3. The
  // earlier vi was dropped by Esc and must not show up.
  TestHost enter(Keys().text("\r"));
  EXPECT_TRUE(run(enter, editorsettei));
  EXPECT_EQ(get("EDITOR.DAT"), "SE3\r\n");
  // nanoedit has eight letters, so the field is full and the name saved without a Return in the
  // script.
  TestHost full(Keys().text("\x19nanoedit"));  // eight cells end the field
  EXPECT_TRUE(run(full, editorsettei));
  EXPECT_EQ(get("EDITOR.DAT"), "nanoedit\r\n");
  TestHost kept(Keys().text("xy\033"));
  EXPECT_TRUE(run(kept, editorsettei));
  EXPECT_EQ(get("EDITOR.DAT"), "nanoedit\r\n");
}

// The editor runs as a program with the file's mapped path as its one argument; a name no
// program has never reaches a command interpreter, and SE3 edits instead.
TEST_F(Settings, TheTextTablesOpenInTheEditorAsItsArgument) {
  // Blank names and names that a NUL ends are replaced by SE3 without a message, hence the null in
  // refused; names with other unfit characters are also named in a message. The NUL case gives its
  // length, 5, because a plain literal would end at its first byte.
  const struct {
    const char* name;
    void (*command)();
    std::string editor_file;
    std::vector<std::string> program;  // UTF-8
    const char8_t* refused;
  } cases[] = {
      {"breakdown", uchiwakesettei, "vi\r\n", {"vi", u8(u8"data/内訳.dat")}, nullptr},
      {"nutrient names", zorvsokanren, "vi\r\n", {"vi", "data/MNAME.DAT"}, nullptr},
      {"a blank name", uchiwakesettei, "  \r\n", {"SE3", u8(u8"data/内訳.dat")}, nullptr},
      {"a name that a NUL ends", uchiwakesettei, std::string("\0vi\r\n", 5), {"SE3", u8(u8"data/内訳.dat")}, nullptr},
      {"a dotted name", uchiwakesettei, "vim.tiny\r\n", {"vim.tiny", u8(u8"data/内訳.dat")}, nullptr},
      {"a command line", uchiwakesettei, "vi;rm\r\n", {"SE3", u8(u8"data/内訳.dat")}, u8"vi;rmは名前に使えません"},
      {"a blank inside", uchiwakesettei, "vi x\r\n", {"SE3", u8(u8"data/内訳.dat")}, u8"vi xは名前に使えません"},
      {"a variable", zorvsokanren, "$EDITOR\r\n", {"SE3", "data/MNAME.DAT"}, u8"$EDITORは名前に使えません"},
      {"a quote", uchiwakesettei, "'vi'\r\n", {"SE3", u8(u8"data/内訳.dat")}, u8"'vi'は名前に使えません"},
      {"a path", uchiwakesettei, "/bin/vi\r\n", {"SE3", u8(u8"data/内訳.dat")}, u8"/bin/viは名前に使えません"},
  };
  for (const auto& c : cases) {
    put("EDITOR.DAT", c.editor_file);
    TestHost host;
    EXPECT_TRUE(run(host, c.command)) << c.name;
    // The whole list is compared: exactly one program, with the path as a single separate
    // argument.
    EXPECT_EQ(host.programs, std::vector<std::vector<std::string>>{c.program}) << c.name;
    EXPECT_TRUE(host.commands.empty() && host.host_commands.empty()) << c.name << ": no command interpreter";
    if (c.refused != nullptr) {
      EXPECT_TRUE(paused_on(host, c.refused)) << c.name;
    }
    EXPECT_EQ(pc::test::screen_text().find_first_not_of(" \n"), std::string::npos) << c.name;  // cleared
  }
}

// 成分表対応 opens SEIBUN.MAP; a kitchen without one gets it first from its nutrients'
// names, and one the user edited is opened as it is.
TEST_F(Settings, TheTableMapOpensInTheEditorWrittenFromTheNamesFirst) {
  put("EDITOR.DAT", "vi\r\n");
  // The first name is recognised and gets the key ENERC_KCAL; the second is not and gets a dash,
  // leaving the choice to the user.
  mname({"ｴﾈﾙｷﾞｰ（kcal） 5.0 01 Y 100", "糖質（g） 5.1 02 Y 100"});
  TestHost host;
  EXPECT_TRUE(run(host, seibunsettei));
  EXPECT_EQ(host.programs, (std::vector<std::vector<std::string>>{{"vi", "data/SEIBUN.MAP"}}));
  const std::string map = get("SEIBUN.MAP");
  // The inner find gives the end of the first line and the outer one the end of the second; adding
  // 2 takes in its CR LF, so exactly two lines are compared.
  EXPECT_EQ(map.substr(0, map.find("\r\n", map.find("\r\n") + 2) + 2),
            "ENERC_KCAL ｴﾈﾙｷﾞｰ（kcal）\r\n- 糖質（g）\r\n");
  put("SEIBUN.MAP", "PROT- edited\r\n");
  TestHost again;
  EXPECT_TRUE(run(again, seibunsettei));
  EXPECT_EQ(get("SEIBUN.MAP"), "PROT- edited\r\n");
}

// 献立表設定 opens KONDHYO.DAT; a kitchen without one gets the monthly menu's defaults first
// (no name, the usual note), and one the user wrote is opened as it is.
TEST_F(Settings, TheMenuSettingsOpenInTheEditorWrittenWithTheDefaultsFirst) {
  put("EDITOR.DAT", "vi\r\n");
  TestHost host;
  EXPECT_TRUE(run(host, kondhyosettei));
  EXPECT_EQ(host.programs, (std::vector<std::vector<std::string>>{{"vi", "data/KONDHYO.DAT"}}));
  // The first line, the name, is empty but present, so that the note stays on the second.
  EXPECT_EQ(get("KONDHYO.DAT"), "\r\n献立は都合により変更することがあります。\r\n");
  put("KONDHYO.DAT", "みどり学園\r\n");
  TestHost again;
  EXPECT_TRUE(run(again, kondhyosettei));
  // The user's file has one line only; it must not be filled up with the default note.
  EXPECT_EQ(get("KONDHYO.DAT"), "みどり学園\r\n");
}

// ｱﾚﾙｹﾞﾝ名 and 食品ｱﾚﾙｹﾞﾝ open their tables; a kitchen without them gets the labelling
// standard's list and a table of comments alone, and what the user wrote is opened as it is.
TEST_F(Settings, TheAllergenTablesOpenInTheEditorWrittenFirstWhenMissing) {
  const struct {
    const char* name;
    void (*command)();
    const char* first_line;  // of the file written
    const char* kept;
  } cases[] = {
      {"ALLERGNM.DAT", allergnmsettei, "えび\t義務", "卵 義務\r\n"},
      {"ALLERGEN.DAT", allergensettei, nullptr, "26 推定 小麦\r\n"},
  };
  put("EDITOR.DAT", "vi\r\n");
  for (const auto& c : cases) {
    TestHost host;
    EXPECT_TRUE(run(host, c.command)) << c.name;
    EXPECT_EQ(host.programs, (std::vector<std::vector<std::string>>{{"vi", std::string("data/") + c.name}}));
    const std::string text = get(c.name);
    std::string first;
    // Looks for the first line that is not a comment. ALLERGEN.DAT has none, so first stays empty
    // there. Each step jumps behind a CR LF, so the text has to end with one, as checked below.
    for (size_t at = 0; at < text.size(); at = text.find("\r\n", at) + 2) {
      if (text[at] != ';') {
        first = text.substr(at, text.find("\r\n", at) - at);
        break;
      }
    }
    EXPECT_EQ(first, c.first_line == nullptr ? "" : c.first_line) << c.name;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << c.name;
    // The second run finds a file of the user's and must leave it byte for byte, even though it
    // lacks the comments of the default.
    put(c.name, c.kept);
    TestHost again;
    EXPECT_TRUE(run(again, c.command)) << c.name;
    EXPECT_EQ(get(c.name), c.kept) << c.name;
  }
}

// ｱﾚﾙｷﾞｰ対象者: ALLERGY.DAT is made without any access for others, the group's following
// the data directory, and is opened in the editor only while others have none.
TEST_F(Settings, TheDinersFileIsMadePrivateAndRefusedWhileOthersMayReadIt) {
  namespace fs = std::filesystem;
  put("EDITOR.DAT", "vi\r\n");
  const fs::path file = pc::host_path("data\\ALLERGY.DAT");
  for (const bool group_writes : {false, true}) {
    // The rights are chosen when the file is made, so it has to be missing at the start of each
    // round.
    fs::remove(file);
    // Group write on the data directory is what decides: with it the new file is rw for owner and
    // group (660), without it for the owner alone (600).
    fs::permissions(file.parent_path(), fs::perms::group_write,
                    group_writes ? fs::perm_options::add : fs::perm_options::remove);
    TestHost host;
    EXPECT_TRUE(run(host, allergysettei));
    EXPECT_EQ(host.programs, (std::vector<std::vector<std::string>>{{"vi", "data/ALLERGY.DAT"}}));
    const fs::perms perms = fs::status(file).permissions();
    const fs::perms group = fs::perms::group_read | fs::perms::group_write;
    EXPECT_EQ(perms & fs::perms::others_all, fs::perms::none);
    EXPECT_EQ(perms & fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(perms & fs::perms::group_all, group_writes ? group : fs::perms::none) << group_writes;
    // The new file starts with a comment line.
    EXPECT_EQ(get("ALLERGY.DAT").substr(0, 1), ";");
  }
  // Read access for others is enough for a refusal, even though they still cannot write.
  fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
  TestHost host;
  EXPECT_TRUE(run(host, allergysettei));
  EXPECT_TRUE(host.programs.empty()) << "not opened";
  EXPECT_TRUE(paused_on(host, u8"data\\ALLERGY.DATはほかの利用者も読めます。chmod o-rwx で直してください"));
  Diners diners;
  std::string error;
  // Loading refuses on the same condition and with the same words as the settings command, so the
  // file cannot be used while others may read it; taking the right away is enough to load it
  // again.
  EXPECT_FALSE(load_diners(allergen_default(), diners, error));
  EXPECT_EQ(pc::sjis_to_utf8(error), u8(u8"data\\ALLERGY.DATはほかの利用者も読めます。chmod o-rwx で直してください"));
  fs::permissions(file, fs::perms::others_read, fs::perm_options::remove);
  EXPECT_TRUE(load_diners(allergen_default(), diners, error));
}

TEST_F(Settings, WithoutEditorDatTheEditorIsSe3AfterAMessage) {
  TestHost host;
  EXPECT_TRUE(run(host, uchiwakesettei));
  EXPECT_TRUE(paused_on(host, u8"data\\EDITOR.DATがありません"));
  // One pause of 2 for the message, and then the editor still opens.
  EXPECT_EQ(host.pauses, std::vector<int>{2});
  EXPECT_EQ(host.programs, (std::vector<std::vector<std::string>>{{"SE3", u8(u8"data/内訳.dat")}}));
}

TEST_F(Settings, AnEditorThatIsNotOnThePathIsSaid) {
  put("EDITOR.DAT", "nosuch\r\n");
  TestHost host;
  // Passes the arguments on to pc::run_argv, so that the message comes from a real search for the
  // program; nosuch must not exist on the machine.
  host.on_program = [](const std::vector<std::string>& args) { return pc::run_argv(args, pc::program_dir()); };
  EXPECT_TRUE(run(host, zorvsokanren));
  EXPECT_TRUE(paused_on(host, u8"nosuchが見つかりません"));
}

TEST_F(Settings, ThePrintOriginIsWrittenWholeOrNotAtAll) {
  const struct {
    const char* name;
    Keys keys;
    const char* file;  // GYORETU.DAT afterwards; null: absent
  } cases[] = {
      {"esc in the second field", Keys().text("5\t7\033"), nullptr},
      {"esc in the first", Keys().text("5\033"), nullptr},
      {"return keeps the other value", Keys().text("0\r"), "0\r\n2\r\n"},
      {"a full field goes on to the column", Keys().text("123").text("9\r"), "123\r\n9\r\n"},
      {"up goes back to the row", Keys().text("3\t").text("4").key(Key::Up).text("7\r"), "7\r\n4\r\n"},
      {"negative values", Keys().text("-1\t-5\r"), "-1\r\n-5\r\n"},
  };
  for (const auto& c : cases) {
    // Each case starts without the file, so the fields show their defaults; the 2 in the third
    // case is the default column, kept because only the row was typed.
    std::filesystem::remove(pc::host_path("data\\GYORETU.DAT"));
    // In the case with Up, the 7 replaces the 3 typed earlier instead of following it, while the 4
    // in the column stays: 7 and 4 are saved.
    TestHost host(c.keys);
    EXPECT_TRUE(run(host, insatukaisishinki)) << c.name;
    if (c.file == nullptr) {
      EXPECT_FALSE(exists("GYORETU.DAT")) << c.name;
    } else {
      EXPECT_EQ(get("GYORETU.DAT"), c.file) << c.name;
    }
  }
}

// A folder where the file should be: the save cannot put the file in place.
TEST_F(Settings, ASaveThatFailsIsSaid) {
  // The standards command gives up without nutrient names and would then not reach the save that
  // has to fail.
  mname(25, 100);
  const struct {
    const char* file;
    void (*command)();
    Keys keys;
  } cases[] = {
      {"EDITOR.DAT", editorsettei, Keys().text("\r")},
      {"KURVEX.DAT", dayzorvsokijun, Keys().text("\r")},
      {"GYORETU.DAT", insatukaisishinki, Keys().text("\r")},
  };
  for (const auto& c : cases) {
    // A folder with something in it cannot be replaced by a file of that name; the folder kept
    // inside must still be there afterwards.
    folder(std::string(c.file) + "\\kept");
    TestHost host(c.keys);
    EXPECT_TRUE(run(host, c.command)) << c.file;
    EXPECT_TRUE(paused_on(host, u8"に書き込めません")) << c.file;
    EXPECT_TRUE(std::filesystem::is_directory(pc::host_path(std::string("data\\") + c.file + "\\kept"))) << c.file;
  }
}

TEST_F(Settings, TheStandardsAreSavedWithReturnOnly) {
  mname(25, 100);
  const std::string before = standards(2.5f);
  put("KURVEX.DAT", before);
  // Both typed values are dropped, also the 99 whose field had already been left with Down.
  TestHost esc(Keys().text("99").key(Key::Down).text("88\033"));
  EXPECT_TRUE(run(esc, dayzorvsokijun));
  EXPECT_EQ(get("KURVEX.DAT"), before);
  // Return without typing writes the values back, and reading and printing them must not alter a
  // byte.
  TestHost enter(Keys().text("\r"));
  EXPECT_TRUE(run(enter, dayzorvsokijun));
  EXPECT_EQ(get("KURVEX.DAT"), before);  // 25 lines "%lf\n", unchanged
  // Up on the first item and down on the last stay there.
  TestHost edges(Keys().key(Key::Up).text("1").key(Key::Down, 30).text("9\r"));
  // Up leaves the cursor on item 1, which takes the 1; thirty Downs are more than the 25 items, so
  // the 9 goes to the last.
  EXPECT_TRUE(run(edges, konzorvsokijun));
  const std::string saved = get("XGRAPH.DAT");
  // Ten bytes are one saved line: eight for 1.000000 and two for CR LF.
  EXPECT_EQ(saved.substr(0, 10), "1.000000\r\n");
  EXPECT_EQ(saved.substr(saved.size() - 10), "9.000000\r\n");
}

TEST_F(Settings, TheStandardsScreenShowsNamesMarksAndValues) {
  mname({"ｴﾈﾙｷﾞｰ 5.0 01 Y G", "ﾀﾝﾊﾟｸ質 5.1 02 Y 100"});  // a short table
  put("XGRAPH.DAT", "850\r\n30.5\r\n");  // the last value repeats
  TestHost host;
  // There are no keys, so the command is still waiting and its screen is there to be read.
  EXPECT_FALSE(run(host, konzorvsokijun));
  EXPECT_TRUE(screen_has(u8"１食栄養素基準"));
  // "%-15s %s:%7.2lf": the name, the mark, the value.
  EXPECT_EQ(screen_cells(1, 1, 28), u8(u8"ｴﾈﾙｷﾞｰ") + std::string(9, ' ') + u8(u8" 表示: 850.00"));
  // The last field of the name line decides on the mark: G shows 表示, 100 leaves four blanks. The
  // name is filled up to 15 cells, so the row makes 15 + 1 + 4 + 1 + 7 = 28.
  EXPECT_EQ(screen_cells(1, 2, 28), u8(u8"ﾀﾝﾊﾟｸ質") + std::string(8, ' ') + "     :  30.50");
  EXPECT_EQ(screen_cells(1, 3, 28), std::string(15, ' ') + "     :  30.50");
  EXPECT_EQ(screen_cells(41, 2, 28), std::string(15, ' ') + "     :  30.50");  // nutrient 25
}

TEST_F(Settings, WithoutNutrientNamesTheStandardsAreNotShownNorSaved) {
  TestHost host(Keys().text("\r"));
  EXPECT_TRUE(run(host, dayzorvsokijun));
  // Names are required before anything is shown, so the Return in the script must not save a file
  // of defaults.
  EXPECT_TRUE(paused_on(host, u8"data\\MNAME.DATがありません"));
  EXPECT_FALSE(exists("KURVEX.DAT"));
}

TEST_F(Settings, ThePlanGraphHandsItsSelectionToTheGraphProgram) {
  put("MAVG.DAT", "1.0\r\n");
  TestHost host(Keys().text("??950215\r"));
  EXPECT_TRUE(run(host, kondategraph));
  EXPECT_EQ(get("GRAPHFLG.TMP"), "??950215\r\n");
  // This command hands over the selection alone; averages from an earlier graph stay untouched.
  EXPECT_EQ(get("MAVG.DAT"), "1.0\r\n");
  EXPECT_EQ(host.commands, std::vector<std::string>{"KURVEX"});
  // A path and a bare month do not pass as a selection. The refusal comes before GRAPHFLG.TMP is
  // written, so the earlier selection is still there.
  for (const char* refused : {"..\\X\r", "9502\r", "a/b\r"}) {
    TestHost no(Keys().text(refused));
    EXPECT_TRUE(run(no, kondategraph)) << refused;
    EXPECT_TRUE(no.commands.empty()) << refused;
    EXPECT_EQ(get("GRAPHFLG.TMP"), "??950215\r\n") << refused;
  }
}

}  // namespace
