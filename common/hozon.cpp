/*
 * Finishes interrupted saves through the journal under the data prefix, so the prefix must be set
 * first; only the start-up call reports a failure.
 */
#include "hozon.h"

#include <string>

#include "env.h"
#include "message.h"
#include "platform/commit.h"

namespace {

constexpr int kPause = 3;

std::string journal_name() { return datapath(".lock\\JOURNAL.DAT"); }

// Any other state passes without a box.
void say_journal(pc::Journal state) {
  if (state == pc::Journal::Unfinished) {
    say_in_box("途中で止まった保存を完了できません", kPause, journal_name());
  } else if (state == pc::Journal::Unreadable) {
    say_in_box(journal_name() + "を読めません", kPause, "途中で止まった保存の記録ではありません");
  }
}

// A reordering or a conversion of an older release could leave only the .OLD copy.
void say_lost_table(const char* name, const char* backup) {
  // Silent too when both files are missing, as there is no copy to rename back.
  if (pc::file_exists(datapath(name)) || !pc::file_exists(datapath(backup))) return;
  const std::string missing = datapath(name) + "がありません";
  const std::string what_to_do = std::string(backup) + "を" + name + "に名前を変えて戻してください";
  say_in_box(missing, kPause, what_to_do);
}

}  // namespace

void finish_saves_at_start() {
  // The journal goes first, so the table checks see the files as it leaves them.
  say_journal(pc::finish_journal_and_sweep(loadfpath()));
  say_lost_table("FTABLE25.DAT", "FTABLE25.OLD");
  say_lost_table("MNAME.DAT", "MNAME.OLD");
}

void finish_saves() { pc::finish_journal(loadfpath()); }
