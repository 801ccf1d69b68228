#include "commit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>

#include "sjis.h"

namespace pc {

namespace {

constexpr const char* kJournalFolder = ".lock";
constexpr const char* kJournalName = "JOURNAL.DAT";
constexpr std::string_view kHeader = "VAXEL JOURNAL 1";
constexpr std::string_view kEnd = "END";
constexpr size_t kJournalMax = 16 << 20;
constexpr size_t kTemporarySuffix = 6;  // the XXXXXX of mkstemp

CommitStepHook step_hook = nullptr;

void step_done(const char* step) {
  if (step_hook != nullptr) step_hook(step);
}

// ---- signals held

int held_depth = 0;
sigset_t mask_before;

sigset_t held_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

// ---- host files

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

long host_size(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long>(st.st_size);
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool read_all(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[4096];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || bytes.size() > kJournalMax) ok = false;
    if (n <= 0 || !ok) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

// The file back at its length before the appends; one that was not there goes. A name
// that is a link is left alone: what a journal names is cut, never what a link leads to.
bool cut_back(const std::string& path, long length) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  if (length < 0) return ::unlink(path.c_str()) == 0;
  if (st.st_size <= length) return true;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::ftruncate(fd, length) == 0;
  return ::close(fd) == 0 && ok;
}

enum class Appended { Done, NotOpened, NotWritten };

// The whole records of a file (of length whole, -1 when it was not there) and the bytes
// after them; a file of size bytes that holds only whole records is not cut first.
Appended append_to(const std::string& path, long whole, long size, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return Appended::NotOpened;
  bool ok = whole < 0 || whole == size || ::ftruncate(fd, whole) == 0;
  ok = ok && write_all(fd, bytes);
  ok = ::close(fd) == 0 && ok;
  return ok ? Appended::Done : Appended::NotWritten;
}

// ---- names in the journal: relative to the data directory, Shift-JIS, '\' between folders

bool is_temporary_name(std::string_view entry) {
  if (entry.size() < kTemporarySuffix + 3 || entry[0] != '.') return false;
  const std::string_view suffix = entry.substr(entry.size() - kTemporarySuffix);
  if (entry[entry.size() - kTemporarySuffix - 1] != '.') return false;
  return std::all_of(suffix.begin(), suffix.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// A name below the data directory: no root, no way up, no empty or control-coded part.
bool is_inside(std::string_view utf8) {
  if (utf8.empty() || utf8.front() == '/') return false;
  size_t start = 0;
  while (start <= utf8.size()) {
    const size_t end = std::min(utf8.find('/', start), utf8.size());
    const std::string_view part = utf8.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return std::none_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string journal_name(std::string_view utf8) {
  std::string dos(utf8);
  std::replace(dos.begin(), dos.end(), '/', '\\');
  return utf8_to_sjis(dos);
}

std::string host_name(std::string_view sjis) {
  std::string utf8 = sjis_to_utf8(sjis);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return utf8;
}

// A step the journal may hold: the temporary of a rewrite beside its file and named after
// it, a move within one folder.
bool step_allowed(const JournalStep& s) {
  if (!is_inside(s.to)) return false;
  if (s.kind == JournalStep::CutBack) return s.length >= -1;
  if (!is_inside(s.from) || folder_of(s.from) != folder_of(s.to)) return false;
  if (s.kind == JournalStep::Move) return true;
  const std::string temp = name_of(s.from);
  std::string stem(1, '.');
  stem += name_of(s.to);
  stem += '.';
  return is_temporary_name(temp) && temp.size() == stem.size() + kTemporarySuffix && temp.starts_with(stem);
}

std::vector<std::string_view> journal_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
  }
  return lines;
}

bool parse_length(std::string_view text, long& length) {
  if (text == "-1") {
    length = -1;
    return true;
  }
  if (text.empty() || text.size() > 15) return false;
  length = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    length = length * 10 + (c - '0');
  }
  return true;
}

const char* kind_word(JournalStep::Kind kind) {
  switch (kind) {
    case JournalStep::Replace: return "REPLACE";
    case JournalStep::Move: return "MOVE";
    case JournalStep::CutBack: return "CUTBACK";
  }
  return "";
}

std::string journal_text(const std::vector<JournalStep>& steps) {
  std::string text(kHeader);
  text += "\r\n";
  for (const JournalStep& s : steps) {
    text += kind_word(s.kind);
    text += "\r\n";
    text += s.kind == JournalStep::CutBack ? std::to_string(s.length) : journal_name(s.from);
    text += "\r\n";
    text += journal_name(s.to);
    text += "\r\n";
  }
  text += kEnd;
  text += "\r\n";
  return text;
}

std::string journal_host_path(const std::string& dir) {
  return dir + kJournalFolder + "/" + kJournalName;
}

// Written whole through a temporary and a rename, so a journal is never read half made.
bool write_journal(const std::string& dir, const std::vector<JournalStep>& steps) {
  const std::string folder = dir + kJournalFolder;
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return false;
  std::string temp = folder + "/." + kJournalName + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = write_all(fd, journal_text(steps)) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), journal_host_path(dir).c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// Finishing a step twice does what finishing it once did.
bool finish_step(const std::string& dir, const JournalStep& s) {
  const std::string to = dir + s.to;
  switch (s.kind) {
    case JournalStep::Replace: {
      const std::string from = dir + s.from;
      return !exists(from) || ::rename(from.c_str(), to.c_str()) == 0;
    }
    case JournalStep::Move: {
      const std::string from = dir + s.from;
      if (!exists(from) || exists(to)) return true;
      return ::rename(from.c_str(), to.c_str()) == 0;
    }
    case JournalStep::CutBack: return cut_back(to, s.length);
  }
  return false;
}

constexpr size_t kListingBlock = 32768;  // a folder of a few hundred plans in one read

// What an entry is, from its listing; a file system that does not say is asked. Links
// are never followed.
unsigned char entry_type(int folder, const dirent64& e) {
  if (e.d_type != DT_UNKNOWN) return e.d_type;
  struct stat st;
  if (::fstatat(folder, e.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
  return S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
}

// Removes the temporaries of an open folder, read straight from its descriptor; the names
// of its folders (without "." and "..") are added to folders when that is given. Only a
// name that starts with a dot is looked at further.
void remove_temporaries_in(int folder, std::vector<std::string>* folders) {
  alignas(dirent64) char block[kListingBlock];
  ssize_t n;
  while ((n = ::getdents64(folder, block, sizeof block)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const auto& e = *reinterpret_cast<const dirent64*>(block + at);
      at += e.d_reclen;
      const bool dotted = e.d_name[0] == '.';
      if (!dotted && folders == nullptr) continue;
      const std::string_view name = e.d_name;
      if (name == "." || name == "..") continue;
      const bool temporary = dotted && is_temporary_name(name);
      if (!temporary && folders == nullptr) continue;
      const unsigned char type = entry_type(folder, e);
      if (temporary && type == DT_REG) ::unlinkat(folder, e.d_name, 0);
      if (folders != nullptr && type == DT_DIR) folders->emplace_back(name);
    }
  }
}

// The data directory ("" or ending in '/') and the folders in it, each opened by its name
// in the one above and listed once; a folder's link is not followed.
void sweep_temporaries(const std::string& dir) {
  if (!dir.empty() && dir.back() != '/') return;
  const int top = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) return;
  std::vector<std::string> folders;
  remove_temporaries_in(top, &folders);
  for (const std::string& name : folders) {
    const int folder = ::openat(top, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) continue;
    remove_temporaries_in(folder, nullptr);
    ::close(folder);
  }
  ::close(top);
  forget_listings();
}

// A host path of a set as the journal names it: relative to the data directory.
bool relative_to(const std::string& dir, std::string& path) {
  if (!path.starts_with(dir)) return false;
  path.erase(0, dir.size());
  return is_inside(path) && host_name(journal_name(path)) == path;
}

std::string journal_dos_name_of(const std::string& dos_dir) { return dos_dir + kJournalFolder + "\\" + kJournalName; }

Journal finish_journal_at(const std::string& dir) {
  const std::string path = journal_host_path(dir);
  if (!exists(path)) return Journal::None;
  std::string bytes;
  std::vector<JournalStep> steps;
  if (!read_all(path, bytes) || !read_journal(bytes, steps)) return Journal::Unreadable;
  const SignalsHeld held;
  bool ok = true;
  for (const JournalStep& s : steps) ok = finish_step(dir, s) && ok;
  ok = ok && ::unlink(path.c_str()) == 0;
  forget_listings();
  if (!ok) return Journal::Unfinished;
  return Journal::Finished;
}

}  // namespace

SignalsHeld::SignalsHeld() {
  if (held_depth++ > 0) return;
  const sigset_t set = held_signals();
  ::sigprocmask(SIG_BLOCK, &set, &mask_before);
}

SignalsHeld::~SignalsHeld() {
  if (--held_depth > 0) return;
  ::sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

struct Commit::Step {
  std::string dos_name;  // of the file the step puts in place, moves to or appends to
  JournalStep step;      // host paths until the journal is written
  File* file = nullptr;  // the rewrite whose temporary becomes step.from
  std::string bytes;     // appended
  long record_size = 1;
  long size = -1;        // of the file before the appends
};

Commit::Commit(std::string_view dos_dir) : dir_(host_path(dos_dir)), dos_dir_(dos_dir) { held_.emplace(); }

void Commit::fail(const std::string& dos_name, bool at_open) {
  if (failed_name_.empty()) {
    failed_name_ = dos_name;
    failed_to_open_ = at_open;
  }
  failed_ = true;
}

Commit::~Commit() { abandon(); }

File* Commit::rewrite(std::string_view dos_name, const char* mode) {
  auto f = std::make_unique<File>();
  const bool rewrite = mode != nullptr && mode[0] == 'w';
  if (!rewrite || !f->open(dos_name, mode)) {
    fail(std::string(dos_name), true);
    return nullptr;
  }
  Step s;
  s.dos_name = dos_name;
  s.step.kind = JournalStep::Replace;
  s.file = f.get();
  steps_.push_back(std::move(s));
  files_.push_back(std::move(f));
  return files_.back().get();
}

void Commit::move(std::string_view dos_from, std::string_view dos_to) {
  Step s;
  s.dos_name = dos_to;
  s.step = {JournalStep::Move, host_path(dos_from), host_path(dos_to)};
  steps_.push_back(std::move(s));
}

void Commit::append(std::string_view dos_name, std::string_view bytes, long record_size) {
  Step s;
  s.dos_name = dos_name;
  s.step = {JournalStep::CutBack, {}, host_path(dos_name)};
  s.bytes = bytes;
  s.record_size = std::max(record_size, 1L);
  steps_.push_back(std::move(s));
}

bool Commit::commit() {
  const bool done = commit_set();
  forget_listings();
  held_.reset();
  return done;
}

bool Commit::commit_set() {
  if (steps_.empty() && !failed_) return true;
  const auto appended = [](const Step& s) { return s.step.kind == JournalStep::CutBack; };
  const bool appends = std::any_of(steps_.begin(), steps_.end(), appended);
  const bool rewrites = !std::all_of(steps_.begin(), steps_.end(), appended);
  // A save cut off earlier is finished first; one that cannot be keeps this one back.
  if (!failed_ && ((appends && rewrites) || finish_journal_at(dir_) == Journal::Unfinished)) fail(journal_dos_name());
  if (failed_) {
    abandon();
    return false;
  }
  return appends ? commit_appends() : commit_rewrites();
}

bool Commit::relative(std::string& path) const { return relative_to(dir_, path); }

bool Commit::journal_step(const Step& s, JournalStep& named) const {
  named = s.step;
  return relative(named.to) && (named.kind == JournalStep::CutBack || relative(named.from));
}

bool Commit::commit_rewrites() {
  for (Step& s : steps_) {
    if (s.file == nullptr) continue;
    if (!s.file->close_held(s.step.from, s.step.to)) fail(s.dos_name);
    s.file = nullptr;
    step_done("temporary");
  }
  files_.clear();
  std::vector<JournalStep> journal(steps_.size());
  for (size_t k = 0; k < steps_.size() && !failed_; ++k) {
    if (!journal_step(steps_[k], journal[k])) fail(steps_[k].dos_name);
  }
  if (!failed_ && !write_journal(dir_, journal)) fail(journal_dos_name());
  if (failed_) {
    for (const Step& s : steps_) {
      if (s.step.kind == JournalStep::Replace && !s.step.from.empty()) ::unlink(s.step.from.c_str());
    }
    steps_.clear();
    return false;
  }
  step_done("journal");
  for (size_t k = 0; k < journal.size(); ++k) {
    if (!finish_step(dir_, journal[k])) fail(steps_[k].dos_name);
    step_done("rename");
  }
  steps_.clear();
  if (!failed_ && ::unlink(journal_host_path(dir_).c_str()) != 0) fail(journal_dos_name());
  return !failed_;
}

bool Commit::commit_appends() {
  std::vector<JournalStep> journal(steps_.size());
  for (size_t k = 0; k < steps_.size() && !failed_; ++k) {
    Step& s = steps_[k];
    s.size = host_size(s.step.to);
    s.step.length = s.size < 0 ? -1 : s.size - s.size % s.record_size;
    if (!journal_step(s, journal[k])) fail(s.dos_name);
  }
  if (!failed_ && !write_journal(dir_, journal)) fail(journal_dos_name());
  if (failed_) {
    steps_.clear();
    return false;
  }
  step_done("journal");
  size_t done = 0;
  for (; done < steps_.size() && !failed_; ++done) {
    const Step& s = steps_[done];
    const Appended appended = append_to(s.step.to, s.step.length, s.size, s.bytes);
    if (appended != Appended::Done) fail(s.dos_name, appended == Appended::NotOpened);
    step_done("append");
  }
  bool as_before = true;
  for (size_t k = 0; failed_ && k < done; ++k) as_before = cut_back(steps_[k].step.to, steps_[k].step.length) && as_before;
  steps_.clear();
  if (as_before) ::unlink(journal_host_path(dir_).c_str());
  return !failed_;
}

std::string Commit::journal_dos_name() const { return journal_dos_name_of(dos_dir_); }

// Each temporary is closed and removed; the files stay as they were.
void Commit::abandon() {
  for (Step& s : steps_) {
    if (s.file == nullptr) continue;
    std::string temp, target;
    if (s.file->close_held(temp, target)) ::unlink(temp.c_str());
  }
  files_.clear();
  steps_.clear();
  forget_listings();
}

// ---- a run of sets of appends

struct AppendRun::RunFile {
  std::string dos_name;
  JournalStep step;      // host path and whole length before the run, -1 when not there
  long size = -1;        // before the run
  long length = -1;      // after the sets committed, -1 while it is not there
  int fd = -1;           // from its first set on
  bool in_journal = false;
};

AppendRun::AppendRun(std::string_view dos_dir) : dir_(host_path(dos_dir)), dos_dir_(dos_dir) { held_.emplace(); }

AppendRun::~AppendRun() { end(); }

void AppendRun::fail(const std::string& dos_name, bool at_open) {
  if (!failed_name_.empty()) return;
  failed_name_ = dos_name;
  failed_to_open_ = at_open;
}

AppendRun::RunFile& AppendRun::file_of(std::string_view dos_name, long record_size) {
  for (RunFile& f : files_) {
    if (f.dos_name == dos_name) return f;
  }
  RunFile f;
  f.dos_name = dos_name;
  f.step = {JournalStep::CutBack, {}, host_path(dos_name)};
  f.size = host_size(f.step.to);
  f.step.length = f.size < 0 ? -1 : f.size - f.size % std::max(record_size, 1L);
  f.length = f.step.length;
  files_.push_back(std::move(f));
  return files_.back();
}

void AppendRun::may_append(std::string_view dos_name, long record_size) { file_of(dos_name, record_size); }

void AppendRun::append(std::string_view dos_name, std::string_view bytes, long record_size) {
  RunFile& f = file_of(dos_name, record_size);
  set_.emplace_back(static_cast<size_t>(&f - files_.data()), bytes);
}

// Before a byte is appended to a file, the journal names it. A save cut off earlier is
// finished first; one that cannot be keeps the run back.
bool AppendRun::name_all_in_journal() {
  const auto named = [](const RunFile& f) { return f.in_journal; };
  if (std::all_of(files_.begin(), files_.end(), named)) return true;
  if (!journal_written_ && finish_journal_at(dir_) == Journal::Unfinished) {
    fail(journal_dos_name_of(dos_dir_));
    return false;
  }
  std::vector<JournalStep> journal(files_.size());
  for (size_t k = 0; k < files_.size(); ++k) {
    journal[k] = files_[k].step;
    if (!relative_to(dir_, journal[k].to)) {
      fail(files_[k].dos_name);
      return false;
    }
  }
  if (!write_journal(dir_, journal)) {
    fail(journal_dos_name_of(dos_dir_));
    return false;
  }
  journal_written_ = true;
  for (RunFile& f : files_) f.in_journal = true;
  step_done("journal");
  return true;
}

// The file is opened at its first set, and its partial record cut off then.
bool AppendRun::append_to(RunFile& f, std::string_view bytes) {
  if (f.fd < 0) {
    f.fd = ::open(f.step.to.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (f.fd < 0) {
      fail(f.dos_name, true);
      return false;
    }
    if (f.step.length >= 0 && f.step.length != f.size && ::ftruncate(f.fd, f.step.length) != 0) {
      fail(f.dos_name);
      return false;
    }
  }
  if (write_all(f.fd, bytes)) return true;
  fail(f.dos_name);
  return false;
}

// The files of a set that fails go back to their lengths before it.
bool AppendRun::append_set() {
  size_t done = 0;
  bool ok = true;
  for (; done < set_.size() && ok; ++done) {
    ok = append_to(files_[set_[done].first], set_[done].second);
    step_done("append");
  }
  for (size_t k = 0; !ok && k < done; ++k) {
    RunFile& f = files_[set_[k].first];
    as_before_ = cut_back(f.step.to, f.length) && as_before_;
  }
  return ok;
}

bool AppendRun::commit() {
  bool done = !ended_ && name_all_in_journal() && append_set();
  for (size_t k = 0; done && k < set_.size(); ++k) {
    RunFile& f = files_[set_[k].first];
    f.length = std::max(f.length, 0L) + static_cast<long>(set_[k].second.size());
  }
  set_.clear();
  forget_listings();
  if (!done && !ended_) finish();
  return done;
}

// Writing starts on every file before the first is waited for, so that the syncs share
// the file system's commits.
bool AppendRun::sync_all() {
  for (const RunFile& f : files_) {
    if (f.fd >= 0) ::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  for (const RunFile& f : files_) {
    if (f.fd < 0 || ::fdatasync(f.fd) == 0) continue;
    fail(f.dos_name);
    return false;
  }
  return true;
}

void AppendRun::close_all() {
  for (RunFile& f : files_) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
  }
}

// The journal goes only after every file it names is synced: a run whose journal is gone
// stands whole. A run that cannot be synced is cut back whole as the journal says.
bool AppendRun::finish() {
  ended_ = true;
  if (!journal_written_) {
    close_all();
    return true;
  }
  const bool synced = sync_all();
  close_all();
  step_done("sync");
  if (!synced) {
    finish_journal_at(dir_);
    return false;
  }
  if (as_before_) ::unlink(journal_host_path(dir_).c_str());
  return true;
}

bool AppendRun::end() {
  if (!ended_) synced_ = finish();
  forget_listings();
  held_.reset();
  return synced_;
}

bool read_journal(std::string_view bytes, std::vector<JournalStep>& steps) {
  steps.clear();
  const std::vector<std::string_view> lines = journal_lines(bytes);
  if (lines.size() < 2 || lines.front() != kHeader || lines.back() != kEnd) return false;
  for (size_t i = 1; i + 1 < lines.size(); i += 3) {
    if (i + 3 >= lines.size()) return false;
    JournalStep s;
    const std::string_view kind = lines[i];
    if (kind == "REPLACE") {
      s.kind = JournalStep::Replace;
    } else if (kind == "MOVE") {
      s.kind = JournalStep::Move;
    } else if (kind == "CUTBACK") {
      s.kind = JournalStep::CutBack;
      if (!parse_length(lines[i + 1], s.length)) return false;
    } else {
      return false;
    }
    if (s.kind != JournalStep::CutBack) s.from = host_name(lines[i + 1]);
    s.to = host_name(lines[i + 2]);
    if (!step_allowed(s)) return false;
    steps.push_back(std::move(s));
  }
  return true;
}

std::string journal_path(std::string_view dos_dir) { return journal_host_path(host_path(dos_dir)); }

Journal finish_journal(std::string_view dos_dir) { return finish_journal_at(host_path(dos_dir)); }

Journal finish_journal_and_sweep(std::string_view dos_dir) {
  const std::string dir = host_path(dos_dir);
  const Journal state = finish_journal_at(dir);
  if (state == Journal::None || state == Journal::Finished) sweep_temporaries(dir);
  return state;
}

void remove_temporaries(std::string_view dos_dir) { sweep_temporaries(host_path(dos_dir)); }

void set_commit_step_hook(CommitStepHook hook) { step_hook = hook; }

}  // namespace pc
