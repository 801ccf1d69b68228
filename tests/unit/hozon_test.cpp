// What a program finds at start of the saves that were cut off, and of a food table that
// an older reordering or conversion left only as its .OLD copy.
#include "common/hozon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/menu.h"
#include "common/toolkit.h"
#include "platform/testhost.h"
#include "tests/support/kitchen.h"
#include "tests/support/snapshot.h"

namespace {

using pc::test::u8;

class StartOfSaves : public Kitchen {
 protected:
  static bool paused_on(const pc::test::TestHost& host, std::u8string_view text) {
    for (const std::string& s : host.pause_screens) {
      if (s.find(u8(text)) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(StartOfSaves, ATableLeftOnlyAsItsOldCopyIsSaidWithWhatToDo) {
  const struct {
    const char* missing;
    const char8_t* said;
    const char8_t* to_do;
  } cases[] = {{"FTABLE25", u8"data\\FTABLE25.DATがありません", u8"FTABLE25.OLDをFTABLE25.DATに名前を変えて戻してください"},
               {"MNAME", u8"data\\MNAME.DATがありません", u8"MNAME.OLDをMNAME.DATに名前を変えて戻してください"}};
  for (const auto& c : cases) {
    put(std::string(c.missing) + ".OLD", "the old table");
    pc::test::TestHost host;
    tinit();
    finish_saves_at_start();
    EXPECT_TRUE(paused_on(host, c.said)) << c.missing;
    EXPECT_TRUE(paused_on(host, c.to_do)) << c.missing;
    std::filesystem::remove(pc::host_path(std::string("data\\") + c.missing + ".OLD"));
  }
  put("FTABLE25.DAT", "a table");
  put("FTABLE25.OLD", "its backup");
  pc::test::TestHost quiet;
  tinit();
  finish_saves_at_start();
  EXPECT_TRUE(quiet.pauses.empty()) << "a table beside its backup is no loss";
}

// A journal that is not one is left for the user to see, with the temporaries it may
// name; without one, the temporaries of a save cut off early go.
TEST_F(StartOfSaves, AJournalThatIsNotOneIsSaidAndKeepsItsTemporaries) {
  folder(".lock");
  put(".lock\\JOURNAL.DAT", "not a journal");
  put(".A.KDT.x1Y2z3", "half");
  pc::test::TestHost host;
  tinit();
  finish_saves_at_start();
  EXPECT_TRUE(paused_on(host, u8"data\\.lock\\JOURNAL.DATを読めません"));
  EXPECT_TRUE(exists(".A.KDT.x1Y2z3"));
  std::filesystem::remove(pc::host_path("data\\.lock\\JOURNAL.DAT"));
  pc::test::TestHost again;
  tinit();
  finish_saves_at_start();
  EXPECT_TRUE(again.pauses.empty());
  EXPECT_FALSE(exists(".A.KDT.x1Y2z3"));
}

}  // namespace
