// Saves that change several files of the data directory at once, made all or nothing
// even when the program is killed half-way, through a journal in the directory's
// ".lock\" folder.
//
// A set of rewrites writes every file to a temporary beside it. Only when all of them are
// whole does the journal name them; then the temporaries are renamed over their files and
// the journal is removed. A journal found later is finished: its renames are repeated (a
// temporary that is gone was renamed already), so the set becomes the new one.
//
// A set of appends records every file's length in the journal before the first byte is
// appended, and removes the journal when all are written. A journal found later cuts every
// file back to its length (a file that was not there is removed): the set is as it was.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dosfile.h"

namespace pc {

// One step of a journal: what finishing it does to a file of the set, names relative to
// the data directory.
struct JournalStep {
  enum Kind { Replace, Move, CutBack };
  Kind kind = Replace;
  std::string from;  // Replace: the temporary; Move: the old name
  std::string to;    // the file the step puts in place, moves to, or cuts back
  long length = -1;  // CutBack: the length before the appends, -1 when the file was not there
};

class Commit {
 public:
  // dos_dir is the data directory prefix, as the data file names begin with it; every
  // file of the set lies below it.
  explicit Commit(std::string_view dos_dir);
  ~Commit();  // what was not committed is thrown away, and nothing changes
  Commit(const Commit&) = delete;
  Commit& operator=(const Commit&) = delete;

  // The next file of a set of rewrites, opened with "w" or "wb"; nullptr when it cannot be.
  File* rewrite(std::string_view dos_name, const char* mode);
  // A file of the set that takes a new name, when that name is free (a backup copy).
  void move(std::string_view dos_from, std::string_view dos_to);
  // Bytes appended to a file by a set of appends. A file that ends inside a record of
  // record_size bytes is first cut back to its whole records.
  void append(std::string_view dos_name, std::string_view bytes, long record_size = 1);
  // False when a file could not be opened or written; every file is then as it was.
  // Either way the signals held meanwhile are delivered when it returns.
  bool commit();
  // The DOS name of the file that could not be written, or of the journal; and whether
  // that file could not even be opened.
  const std::string& failed_name() const { return failed_name_; }
  bool failed_to_open() const { return failed_to_open_; }

 private:
  struct Step;
  bool relative(std::string& path) const;
  bool journal_step(const Step& s, JournalStep& named) const;
  void fail(const std::string& dos_name, bool at_open = false);
  std::string journal_dos_name() const;
  void abandon();
  bool commit_set();
  bool commit_rewrites();
  bool commit_appends();

  std::optional<SignalsHeld> held_;  // from the first file of the set until it is committed
  std::string dir_;  // host path of the data directory prefix
  std::vector<std::unique_ptr<File>> files_;
  std::vector<Step> steps_;
  std::string dos_dir_;
  std::string failed_name_;
  bool failed_to_open_ = false;
  bool failed_ = false;
};

// Sets of appends made one after another under one journal for the whole run. The journal
// names every file of the run with its length before the run; it is written before the
// first set, and again only for a set that brings a file it does not name yet. The files
// stay open from set to set. A set that cannot be written is cut back to the lengths
// before it, and the run ends there with the sets before it standing. Only when the run
// ends are its files synced, and only then does the journal go: a run cut off (killed, or
// the power lost) is cut back whole at the next start. No other save runs meanwhile.
class AppendRun {
 public:
  explicit AppendRun(std::string_view dos_dir);
  ~AppendRun();  // ends the run as end() does
  AppendRun(const AppendRun&) = delete;
  AppendRun& operator=(const AppendRun&) = delete;

  // A file a set of the run will append to, named in the journal from the first set on:
  // with every file said before the first set, the journal is written once.
  void may_append(std::string_view dos_name, long record_size = 1);
  // Bytes the next set appends to a file. A file that ends inside a record of
  // record_size bytes is first cut back to its whole records.
  void append(std::string_view dos_name, std::string_view bytes, long record_size = 1);
  // False when a file of the set could not be opened or written: every file is then as
  // it was before the set, and the run has ended with the sets before it standing.
  bool commit();
  // The sets committed made to stand: their files synced, then the journal removed.
  // False when a file cannot be synced: the whole run is then cut back. The signals held
  // since the run began are delivered when it returns.
  bool end();
  const std::string& failed_name() const { return failed_name_; }
  bool failed_to_open() const { return failed_to_open_; }

 private:
  struct RunFile;
  RunFile& file_of(std::string_view dos_name, long record_size);
  bool name_all_in_journal();
  bool append_set();
  bool append_to(RunFile& f, std::string_view bytes);
  bool sync_all();
  void close_all();
  bool finish();
  void fail(const std::string& dos_name, bool at_open = false);

  std::optional<SignalsHeld> held_;  // from the start of the run until its end
  std::string dir_;                  // host path of the data directory prefix
  std::string dos_dir_;
  std::vector<RunFile> files_;
  std::vector<std::pair<size_t, std::string>> set_;  // a file of files_ and its bytes
  bool journal_written_ = false;
  bool as_before_ = true;  // false when a set that failed could not be cut back
  bool ended_ = false;
  bool synced_ = true;
  std::string failed_name_;
  bool failed_to_open_ = false;
};

enum class Journal {
  None,        // no save was cut off
  Finished,    // a save that was cut off is now whole, or undone
  Unfinished,  // its journal stays: a file could not be renamed or cut back
  Unreadable,  // the journal is not one this system wrote; it is left as it is
};

// Finishes the save a journal in the data directory names; one look at the journal's
// name when there is none. Before a set of files is read.
Journal finish_journal(std::string_view dos_dir);
// The temporaries of rewrites that were cut off before their journal was written, in the
// data directory and the folders in it. At start, after finish_journal.
void remove_temporaries(std::string_view dos_dir);
// At start: finish_journal, then remove_temporaries unless a journal stays, with the data
// directory looked up once for both.
Journal finish_journal_and_sweep(std::string_view dos_dir);

// The host path of the journal, for messages.
std::string journal_path(std::string_view dos_dir);

// The steps of a journal's bytes; false when they are not a journal this system wrote,
// or name a file outside the data directory.
bool read_journal(std::string_view bytes, std::vector<JournalStep>& steps);

// Called after each step of a commit ("temporary", "journal", "rename", "append", and a
// run's "sync" before its journal goes), for the tests that stop a save at each of them;
// none by default.
using CommitStepHook = void (*)(const char* step);
void set_commit_step_hook(CommitStepHook hook);

}  // namespace pc
