#include "dosfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <utility>

#include "machine.h"
#include "sjis.h"

namespace pc {

namespace {

constexpr int kCtrlZ = 0x1A;
constexpr size_t kTextBlock = 4096;
constexpr int kMaxJobsPerSecond = 999;

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool is_regular(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// Whether an entry listed in dir ("" or ending in '/') is an ordinary file: as its listing
// says, where that says it; a link or an entry listed without its type is asked after,
// following links.
bool is_listed_file(const std::string& dir, const std::string& name, unsigned char type) {
  if (type == DT_REG) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  return is_regular(dir + name);
}

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

DirHandle open_dir(const std::string& dir) { return DirHandle(::opendir(dir.empty() ? "." : dir.c_str())); }

// A directory's entries: their names and, name by name, what each is as the listing
// gave it (a d_type, DT_UNKNOWN where the file system does not say).
struct Listing {
  std::vector<std::string> names;
  std::vector<unsigned char> types;
};

// The directories listed for letter-case look-ups, by the path resolve_case gives them:
// one listing a directory a command. Forgotten whenever they may be stale; never
// destroyed, as files closed at exit forget them too.
std::map<std::string, Listing>& listings() {
  static auto* kept = new std::map<std::string, Listing>;
  return *kept;
}

// The entries of dir, listed once until forgotten; nullptr when it cannot be listed.
const Listing* listing(const std::string& dir) {
  if (const auto it = listings().find(dir); it != listings().end()) return &it->second;
  DirHandle d = open_dir(dir);
  if (!d) return nullptr;
  Listing entries;
  while (const dirent* e = ::readdir(d.get())) {
    entries.names.emplace_back(e->d_name);
    entries.types.push_back(e->d_type);
  }
  return &listings().emplace(dir, std::move(entries)).first->second;
}

// The entry of dir equal to name without regard to ASCII case; the smallest such
// name when several are, so the choice does not depend on the directory order.
std::string entry_ignoring_case(const std::string& dir, std::string_view name) {
  std::string found;
  const Listing* entries = listing(dir);
  if (entries == nullptr) return found;
  for (const std::string& entry : entries->names) {
    if (!equal_ignoring_ascii_case(entry, name)) continue;
    if (found.empty() || entry < found) found = entry;
  }
  return found;
}

// Walks a relative or absolute host path component by component; the first
// component that matches nothing ends the walk and the rest stays as written.
std::string resolve_case(const std::string& path) {
  std::string resolved;
  size_t start = 0;
  if (path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view component = std::string_view(path).substr(start, end - start);
    const std::string candidate = resolved + std::string(component);
    if (component.empty() || exists(candidate)) {
      resolved = candidate;
    } else {
      const std::string match = entry_ignoring_case(resolved, component);
      if (match.empty()) return resolved + path.substr(start);
      resolved += match;
    }
    if (end == path.size()) break;
    resolved += '/';
    start = end + 1;
  }
  return resolved;
}

std::string parent_dir(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions a new file gets; an existing target keeps its own.
mode_t new_file_mode(const std::string& target) {
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

constexpr size_t kTemporarySuffix = 6;  // the XXXXXX of mkstemp

bool is_temporary_of(std::string_view entry, std::string_view stem) {
  if (entry.size() != stem.size() + kTemporarySuffix || entry.substr(0, stem.size()) != stem) return false;
  const std::string_view suffix = entry.substr(stem.size());
  return std::all_of(suffix.begin(), suffix.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// A rewrite that was killed leaves its temporary ".NAME.XXXXXX" behind; the next
// rewrite of the same file clears it away.
void remove_stale_temporaries(const std::string& dir, const std::string& stem) {
  std::vector<std::string> stale;
  if (DirHandle d = open_dir(dir)) {
    while (const dirent* e = ::readdir(d.get())) {
      if (is_temporary_of(e->d_name, stem)) stale.emplace_back(e->d_name);
    }
  }
  for (const std::string& name : stale) ::unlink((dir + "/" + name).c_str());
  if (!stale.empty()) forget_listings();
}

// A device or a pipe is written as it is: replacing it by a renamed file would take it
// away from everything else that uses it.
bool is_special_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// A temporary file beside target, opened for writing ("w+b" when reading is wanted).
std::FILE* open_temporary(const std::string& target, bool plus, std::string& temp_path) {
  std::string stem = ".";
  stem += base_name(target);
  stem += '.';
  remove_stale_temporaries(parent_dir(target), stem);
  std::string name = parent_dir(target) + "/" + stem + "XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return nullptr;
  forget_listings();
  std::FILE* fp = nullptr;
  if (::fchmod(fd, new_file_mode(target)) == 0) fp = ::fdopen(fd, plus ? "w+b" : "wb");
  if (!fp) {
    ::close(fd);
    ::unlink(name.c_str());
    return nullptr;
  }
  temp_path = name;
  return fp;
}

// The length of an open file as the system holds it (the stream's buffer not counted).
long open_file_size(std::FILE* fp) {
  struct stat st;
  if (::fstat(::fileno(fp), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

bool is_printer_device(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  return equal_ignoring_ascii_case(name, "PRN");
}

// print/YYYYMMDD-HHMMSS from the machine's clock; the job number follows on close.
std::string printer_job_stem() {
  const std::time_t t = now();
  std::tm local{};
  ::localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(kPrintFolder) + "/" + stamp;
}

PrinterJobHook printer_job_hook = nullptr;
std::string next_job_label;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The job numbers already given in stem's second: every name of the print folder that
// starts with YYYYMMDD-HHMMSS-NNN and goes on with "-" or "." (its job, its PDF, the
// PDF's temporary).
std::vector<bool> taken_job_numbers(const std::string& stem) {
  std::vector<bool> taken(kMaxJobsPerSecond + 1, false);
  const std::string prefix = base_name(stem) + "-";
  DirHandle d = open_dir(parent_dir(stem));
  if (!d) return taken;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name = e->d_name;
    if (name.size() < prefix.size() + 4 || name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view number = name.substr(prefix.size(), 3);
    const char after = name[prefix.size() + 3];
    if (!std::all_of(number.begin(), number.end(), is_digit) || (after != '-' && after != '.')) continue;
    taken[static_cast<size_t>((number[0] - '0') * 100 + (number[1] - '0') * 10 + (number[2] - '0'))] = true;
  }
  return taken;
}

// Moves the finished job to the first free number of its second, and hands it on.
bool publish_printer_job(const std::string& temp, const std::string& stem, const std::string& label) {
  const std::vector<bool> taken = taken_job_numbers(stem);
  for (int n = 1; n <= kMaxJobsPerSecond; ++n) {
    if (taken[static_cast<size_t>(n)]) continue;
    char number[8];
    std::snprintf(number, sizeof number, "-%03d", n);
    const std::string name = stem + number + sjis_to_utf8(label) + ".prn";
    if (exists(name)) continue;
    if (::rename(temp.c_str(), name.c_str()) != 0) return false;
    if (printer_job_hook != nullptr) printer_job_hook(name);
    return true;
  }
  return false;
}

bool is_name_byte(uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0xA1 && b <= 0xDF);
}

struct Mode {
  char kind = 0;  // 'r', 'w' or 'a'
  bool plus = false;
  bool binary = false;
};

bool parse_mode(const char* text, Mode& mode) {
  if (!text || (text[0] != 'r' && text[0] != 'w' && text[0] != 'a')) return false;
  mode.kind = text[0];
  for (const char* p = text + 1; *p; ++p) {
    if (*p == '+') {
      mode.plus = true;
    } else if (*p == 'b') {
      mode.binary = true;
    } else {
      return false;
    }
  }
  return true;
}

const char* binary_fopen_mode(const Mode& mode) {
  switch (mode.kind) {
    case 'r': return mode.plus ? "r+b" : "rb";
    case 'a': return mode.plus ? "a+b" : "ab";
    default: return mode.plus ? "w+b" : "wb";
  }
}

// Splits a Shift-JIS text into characters: a lead byte with its trail byte, or one byte.
std::vector<std::string_view> sjis_characters(std::string_view s) {
  std::vector<std::string_view> chars;
  size_t i = 0;
  while (i < s.size()) {
    const size_t width = is_sjis_lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
    chars.push_back(s.substr(i, width));
    i += width;
  }
  return chars;
}

// Position after the last '\' or '/' that is a character of its own (not a trail byte).
size_t directory_length(std::string_view sjis) {
  size_t length = 0;
  size_t offset = 0;
  for (const std::string_view c : sjis_characters(sjis)) {
    offset += c.size();
    if (c == "\\" || c == "/") length = offset;
  }
  return length;
}

// The length of the Shift-JIS character that starts at byte i: two for a lead byte with its trail.
size_t sjis_width_at(std::string_view s, size_t i) {
  return is_sjis_lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// '?' stands for any character; any other is the same bytes without regard to ASCII case
// (trail bytes included, as a byte-wise comparison takes them).
bool same_character(std::string_view pattern_char, std::string_view name_char) {
  if (pattern_char[0] == '?') return true;
  if (pattern_char.size() != name_char.size()) return false;
  for (size_t k = 0; k < name_char.size(); ++k) {
    if (ascii_lower(pattern_char[k]) != ascii_lower(name_char[k])) return false;
  }
  return true;
}

// The width of the character at byte i; in a text of ASCII bytes only, one.
template <bool kAscii>
size_t width_at(std::string_view s, size_t i) {
  if constexpr (kAscii) {
    return 1;
  } else {
    return sjis_width_at(s, i);
  }
}

template <bool kAscii>
size_t character_count(std::string_view s, size_t i) {
  size_t count = 0;
  for (; i < s.size(); i += width_at<kAscii>(s, i)) ++count;
  return count;
}

// Whether the characters of name from ni on match those of pattern from pi on one for one,
// to the ends of both.
template <bool kAscii>
bool match_one_for_one(std::string_view pattern, size_t pi, std::string_view name, size_t ni) {
  while (pi < pattern.size() && ni < name.size()) {
    const size_t pattern_width = width_at<kAscii>(pattern, pi);
    const size_t name_width = width_at<kAscii>(name, ni);
    if (!same_character(pattern.substr(pi, pattern_width), name.substr(ni, name_width))) return false;
    pi += pattern_width;
    ni += name_width;
  }
  return pi == pattern.size() && ni == name.size();
}

// After the pattern's last '*' (its rest from pi) only the name's last characters, as many
// as the rest has, can match it: the '*' takes those before them.
template <bool kAscii>
bool match_after_last_star(std::string_view pattern, size_t pi, std::string_view name, size_t ni) {
  const size_t rest = character_count<kAscii>(pattern, pi);
  for (size_t left = character_count<kAscii>(name, ni); left > rest; --left) ni += width_at<kAscii>(name, ni);
  return match_one_for_one<kAscii>(pattern, pi, name, ni);
}

// DOS wildcards over Shift-JIS characters; '*' backtracks only to its latest
// position, so no pattern takes more than pattern × name steps. Offsets are of bytes,
// each at the start of a character. kAscii when both texts are ASCII only.
template <bool kAscii>
bool match_wildcards(std::string_view pattern, std::string_view name) {
  size_t pi = 0, ni = 0;
  size_t star = std::string::npos, star_ni = 0;
  while (ni < name.size()) {
    const size_t pattern_width = pi < pattern.size() ? width_at<kAscii>(pattern, pi) : 0;
    const size_t name_width = width_at<kAscii>(name, ni);
    if (pattern_width == 1 && pattern[pi] == '*') {
      if (pattern.find('*', pi + 1) == std::string_view::npos) {
        return match_after_last_star<kAscii>(pattern, pi + 1, name, ni);
      }
      star = pi++;
      star_ni = ni;
    } else if (pattern_width > 0 && same_character(pattern.substr(pi, pattern_width), name.substr(ni, name_width))) {
      pi += pattern_width;
      ni += name_width;
    } else if (star != std::string::npos) {
      pi = star + 1;
      star_ni += width_at<kAscii>(name, star_ni);
      ni = star_ni;
    } else {
      return false;
    }
  }
  while (pi < pattern.size() && pattern[pi] == '*') ++pi;
  return pi == pattern.size();
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  return is_ascii(pattern) && is_ascii(name) ? match_wildcards<true>(pattern, name) : match_wildcards<false>(pattern, name);
}

std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string current_dir() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string(".");
}

// The directory a path from a drive root stands in: the start directory, less its
// last components where they equal the path's first directories (C:\ZORV\DATA\ from
// copy/ZORV is rooted at copy). Nothing further up is searched.
std::string drive_root(std::string_view rooted) {
  const std::string start = current_dir();
  const std::vector<std::string> here = split_path(start);
  std::vector<std::string> dirs = split_path(rooted);
  if (!rooted.empty() && rooted.back() != '/' && !dirs.empty()) dirs.pop_back();  // the file's own name
  for (size_t k = std::min(here.size(), dirs.size()); k > 0; --k) {
    bool same = true;
    for (size_t i = 0; i < k && same; ++i) same = equal_ignoring_ascii_case(here[here.size() - k + i], dirs[i]);
    if (!same) continue;
    std::string root;
    for (size_t i = 0; i + k < here.size(); ++i) root += "/" + here[i];
    return root.empty() ? "/" : root;
  }
  return start;
}

bool is_drive_letter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// The host path of a DOS name as written, before any letter-case look-up. A drive letter
// names the disk the programs started on; "\" at the start is its root.
std::string written_path(std::string_view dos_name) {
  const bool drive = is_drive_letter(dos_name);
  const std::string_view rest = drive ? dos_name.substr(2) : dos_name;
  const bool from_root = !rest.empty() && (rest[0] == '\\' || (drive && rest[0] == '/'));
  std::string path = is_ascii(rest) ? std::string(rest) : sjis_to_utf8(rest);  // ASCII is both
  std::replace(path.begin(), path.end(), '\\', '/');
  if (from_root) {
    const std::string root = drive_root(path);
    path = (root == "/" ? "" : root) + path;
  }
  return path;
}

// A file read is opened by its name as written when that is there, which is then its host
// path, without looking at the name first.
FILE* open_for_reading(std::string_view dos_name, const char* mode) {
  const std::string written = written_path(dos_name);
  if (written.empty()) return nullptr;
  if (FILE* fp = std::fopen(written.c_str(), mode)) return fp;
  if (errno != ENOENT && errno != ENOTDIR) return nullptr;
  return std::fopen(host_path(dos_name).c_str(), mode);
}

}  // namespace

std::string host_path(std::string_view dos_name) {
  std::string path = written_path(dos_name);
  if (path.empty() || exists(path)) return path;
  return resolve_case(path);
}

File::File(File&& other) noexcept { *this = std::move(other); }

File& File::operator=(File&& other) noexcept {
  if (this == &other) return *this;
  close();
  fp_ = std::exchange(other.fp_, nullptr);
  text_in_ = std::move(other.text_in_);
  text_ = other.text_;
  restore_size_ = other.restore_size_;
  eof_ = other.eof_;
  error_ = other.error_;
  target_ = std::move(other.target_);
  temp_ = std::move(other.temp_);
  printer_job_ = other.printer_job_;
  job_label_ = std::move(other.job_label_);
  scratch_ = other.scratch_;
  if (other.saving_) saving_.emplace();
  other.saving_.reset();
  other.target_.clear();
  other.temp_.clear();
  other.printer_job_ = false;
  other.scratch_ = false;
  return *this;
}

File::~File() { close(); }

bool File::open(std::string_view dos_name, const char* mode_text) {
  close();
  Mode mode;
  if (!parse_mode(mode_text, mode)) return false;
  text_ = !mode.binary;
  eof_ = false;
  error_ = false;
  if (is_printer_device(dos_name)) {
    if (mode.kind == 'r') return false;
    if (::mkdir(kPrintFolder, 0777) != 0 && errno != EEXIST) return false;
    target_ = printer_job_stem();
    job_label_ = std::exchange(next_job_label, {});
    fp_ = open_temporary(std::string(kPrintFolder) + "/job", mode.plus, temp_);
    printer_job_ = fp_ != nullptr;
  } else if (mode.kind == 'w' && !is_special_file(host_path(dos_name))) {
    target_ = host_path(dos_name);
    fp_ = open_temporary(target_, mode.plus, temp_);
  } else if (mode.kind == 'r') {
    fp_ = open_for_reading(dos_name, binary_fopen_mode(mode));
    if (fp_ && mode.plus) restore_size_ = open_file_size(fp_);
  } else {
    fp_ = std::fopen(host_path(dos_name).c_str(), binary_fopen_mode(mode));
    if (fp_) forget_listings();
    if (fp_ && (mode.kind == 'a' || mode.plus)) restore_size_ = open_file_size(fp_);
  }
  if (!fp_) {
    target_.clear();
    temp_.clear();
  }
  if (fp_ && text_ && mode.kind == 'r' && !mode.plus) {
    text_in_ = std::make_unique<TextIn>();
    std::setvbuf(fp_, nullptr, _IONBF, 0);  // read a block at a time into the text buffer
  }
  return fp_ != nullptr;
}

bool File::open_scratch(std::string_view dos_name, const char* mode) {
  if (mode == nullptr || mode[0] != 'w' || !open(dos_name, mode)) return false;
  scratch_ = true;
  return true;
}

bool File::open_memory(std::string_view bytes, const char* mode_text) {
  close();
  Mode mode;
  if (!parse_mode(mode_text, mode) || mode.kind != 'r' || mode.plus) return false;
  text_ = !mode.binary;
  eof_ = false;
  error_ = false;
  // fmemopen refuses a buffer of no bytes; an empty file is an empty text anyway.
  static const char kNothing[1] = {};
  fp_ = ::fmemopen(const_cast<char*>(bytes.empty() ? kNothing : bytes.data()), bytes.size(), "rb");
  if (!fp_) return false;
  if (bytes.empty()) std::fgetc(fp_);  // at the end from the start
  if (text_) text_in_ = std::make_unique<TextIn>();
  return true;
}

// The bytes still in the stream's buffer are dropped, so closing cannot write them after
// the file has been cut back.
void File::cut_back() {
  if (restore_size_ < 0) return;
  __fpurge(fp_);
  if (open_file_size(fp_) > restore_size_) {
    if (::ftruncate(::fileno(fp_), restore_size_) != 0) error_ = true;
  }
}

bool File::close() {
  if (!fp_) return false;
  bool ok = !error_ && std::fflush(fp_) == 0 && !std::ferror(fp_);
  if (ok && !temp_.empty() && !printer_job_ && !scratch_) ok = ::fsync(::fileno(fp_)) == 0;
  if (!ok) cut_back();
  ok = std::fclose(fp_) == 0 && ok;
  fp_ = nullptr;
  if (!temp_.empty()) {
    if (ok) ok = printer_job_ ? publish_printer_job(temp_, target_, job_label_) : ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) ::unlink(temp_.c_str());
    forget_listings();
  }
  target_.clear();
  temp_.clear();
  printer_job_ = false;
  job_label_.clear();
  scratch_ = false;
  restore_size_ = -1;
  text_in_.reset();
  saving_.reset();
  return ok;
}

bool File::close_held(std::string& temp, std::string& target) {
  if (!fp_ || temp_.empty() || printer_job_) return false;
  bool ok = !error_ && std::fflush(fp_) == 0 && !std::ferror(fp_) && ::fsync(::fileno(fp_)) == 0;
  ok = std::fclose(fp_) == 0 && ok;
  fp_ = nullptr;
  if (ok) {
    temp = temp_;
    target = target_;
  } else {
    ::unlink(temp_.c_str());
    forget_listings();
  }
  target_.clear();
  temp_.clear();
  saving_.reset();
  return ok;
}

bool File::flush() {
  if (!fp_) return false;
  if (std::fflush(fp_) != 0 || std::ferror(fp_)) error_ = true;
  saving_.reset();
  return !error_;
}

bool File::truncate(long size) {
  if (!fp_ || !flush() || size < 0 || size > open_file_size(fp_)) return false;
  if (::ftruncate(::fileno(fp_), size) != 0) return false;
  if (restore_size_ > size) restore_size_ = size;
  return true;
}

// The next byte of the text buffer, read ahead a block at a time; EOF at the end.
int File::peek_text() {
  TextIn& in = *text_in_;
  if (in.at == in.end) {
    // The end was met: asking again would only read it again.
    if (eof_ || in.ended) {
      eof_ = true;
      return EOF;
    }
    if (!in.bytes) in.bytes = std::make_unique_for_overwrite<char[]>(kTextBlock);
    in.at = 0;
    in.end = std::fread(in.bytes.get(), 1, kTextBlock, fp_);
    in.ended = std::feof(fp_) != 0;
    if (in.end == 0) {
      eof_ = in.ended;
      error_ = error_ || std::ferror(fp_) != 0;
      return EOF;
    }
  }
  return static_cast<unsigned char>(in.bytes[in.at]);
}

// Copies the buffered bytes before the next CR, LF or Ctrl-Z, at most room of them.
size_t File::copy_plain_text(char* dst, size_t room) {
  if (peek_text() == EOF) return 0;
  TextIn& in = *text_in_;
  const char* from = in.bytes.get() + in.at;
  size_t n = std::min(room, in.end - in.at);
  for (const char stop : {'\n', '\r', static_cast<char>(kCtrlZ)}) {
    if (const void* at = std::memchr(from, stop, n)) n = static_cast<size_t>(static_cast<const char*>(at) - from);
  }
  std::memcpy(dst, from, n);
  in.at += n;
  return n;
}

int File::getc() {
  if (!fp_) return EOF;
  if (text_in_) {
    const int c = peek_text();
    if (c == EOF) return EOF;
    if (c == kCtrlZ) {
      eof_ = true;  // left unread, so every later read stops at it too
      return EOF;
    }
    ++text_in_->at;
    if (c == '\r' && peek_text() == '\n') {
      ++text_in_->at;
      return '\n';
    }
    return c;
  }
  int c = std::getc(fp_);
  if (c == EOF) {
    eof_ = std::feof(fp_) != 0;
    error_ = error_ || std::ferror(fp_) != 0;
    return EOF;
  }
  if (!text_) return c;
  if (c == kCtrlZ) {
    // Left unread, so every later read stops at it too.
    std::ungetc(c, fp_);
    eof_ = true;
    return EOF;
  }
  if (c == '\r') {
    const int next = std::getc(fp_);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, fp_);
  }
  return c;
}

size_t File::get_piece(char* buf, size_t size) {
  if (!fp_ || !buf || size < 2) return 0;
  size_t length = 0;
  while (length < size - 1) {
    if (text_in_) length += copy_plain_text(buf + length, size - 1 - length);
    if (length == size - 1) break;
    const int c = getc();
    if (c == EOF) break;
    buf[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[length] = '\0';
  return length;
}

char* File::gets(char* buf, int size) {
  if (size < 2) return nullptr;
  return get_piece(buf, static_cast<size_t>(size)) > 0 ? buf : nullptr;
}

size_t File::read(void* buf, size_t size) {
  if (!fp_) return 0;
  if (!text_) {
    const size_t n = std::fread(buf, 1, size, fp_);
    if (n < size) {
      eof_ = std::feof(fp_) != 0;
      error_ = error_ || std::ferror(fp_) != 0;
    }
    return n;
  }
  auto* out = static_cast<unsigned char*>(buf);
  size_t n = 0;
  while (n < size) {
    const int c = getc();
    if (c == EOF) break;
    out[n++] = static_cast<unsigned char>(c);
  }
  return n;
}

size_t File::write(const void* buf, size_t size) {
  if (!fp_) return 0;
  if (!printer_job_ && !saving_) saving_.emplace();
  const auto* in = static_cast<const char*>(buf);
  size_t done = 0;
  while (done < size) {
    const char* newline = text_ ? static_cast<const char*>(std::memchr(in + done, '\n', size - done)) : nullptr;
    const size_t run = newline ? static_cast<size_t>(newline - (in + done)) : size - done;
    if (std::fwrite(in + done, 1, run, fp_) != run) break;
    done += run;
    if (!newline) break;
    if (std::fwrite("\r\n", 1, 2, fp_) != 2) break;
    ++done;
  }
  if (done < size) error_ = true;
  return done;
}

bool File::puts(std::string_view s) { return write(s.data(), s.size()) == s.size(); }

int File::printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  char small[512];
  const int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  std::string text;
  if (n >= 0 && static_cast<size_t>(n) >= sizeof small) {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), fmt, again);
    text.resize(static_cast<size_t>(n));
  } else if (n >= 0) {
    text.assign(small, static_cast<size_t>(n));
  }
  va_end(again);
  if (n < 0) return -1;
  return puts(text) ? n : -1;
}

bool File::seek(long offset, int whence) {
  if (!fp_) return false;
  if (text_in_) {
    if (whence == SEEK_CUR) {
      offset += tell();
      whence = SEEK_SET;
    }
    text_in_->at = text_in_->end = 0;
    text_in_->ended = false;
  }
  if (std::fseek(fp_, offset, whence) != 0) return false;
  eof_ = false;
  return true;
}

long File::tell() {
  if (!fp_) return -1;
  const long at = std::ftell(fp_);
  if (!text_in_ || at < 0) return at;
  return at - static_cast<long>(text_in_->end - text_in_->at);
}

long file_size(std::string_view dos_name) {
  struct stat st;
  if (::stat(host_path(dos_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long>(st.st_size);
}

// A name that is there as written takes one look, not host_path's and one more.
bool file_exists(std::string_view dos_name) {
  const std::string written = written_path(dos_name);
  if (written.empty()) return false;
  return exists(written) || exists(resolve_case(written));
}

std::optional<FileStamp> settled_stamp(std::string_view dos_name) {
  constexpr int64_t kSettledNs = 2'000'000'000;
  struct stat st;
  timespec clock{};
  if (::stat(host_path(dos_name).c_str(), &st) != 0 || ::clock_gettime(CLOCK_REALTIME, &clock) != 0) return {};
  const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  if (ns(clock) - ns(st.st_mtim) < kSettledNs) return {};
  return FileStamp{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

bool dos_rename(std::string_view from, std::string_view to) {
  const std::string target = host_path(to);
  if (exists(target)) return false;
  const bool renamed = ::rename(host_path(from).c_str(), target.c_str()) == 0;
  forget_listings();
  return renamed;
}

bool dos_create_private(std::string_view dos_name, std::string_view bytes) {
  const std::string path = host_path(dos_name);
  struct stat dir;
  const mode_t group = ::stat(parent_dir(path).c_str(), &dir) == 0 && (dir.st_mode & S_IWGRP) != 0 ? 060 : 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600 | group);
  if (fd < 0) return false;
  forget_listings();
  bool whole = ::fchmod(fd, 0600 | group) == 0;  // as asked, whatever the umask took away
  for (size_t at = 0; whole && at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    whole = n > 0;
    at += whole ? static_cast<size_t>(n) : 0;
  }
  whole = ::fsync(fd) == 0 && whole;
  whole = ::close(fd) == 0 && whole;
  if (!whole) ::unlink(path.c_str());
  return whole;
}

bool others_may_access(std::string_view dos_name) {
  struct stat st;
  return ::stat(host_path(dos_name).c_str(), &st) == 0 && (st.st_mode & S_IRWXO) != 0;
}

bool dos_remove(std::string_view dos_name) {
  const bool removed = ::unlink(host_path(dos_name).c_str()) == 0;
  forget_listings();
  return removed;
}

bool dos_mkdir(std::string_view dos_name) {
  const bool made = ::mkdir(host_path(dos_name).c_str(), 0777) == 0;
  forget_listings();
  return made;
}

void forget_listings() { listings().clear(); }

void name_next_printer_job(const std::vector<std::string>& parts) {
  next_job_label.clear();
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    next_job_label += '-';
    next_job_label += file_name_part(part);
  }
}

std::string next_printout_path(const std::vector<std::string>& parts, std::string_view extension) {
  if (::mkdir(kPrintFolder, 0777) != 0 && errno != EEXIST) return {};
  std::string label;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    label += '-';
    label += file_name_part(part);
  }
  const std::string stem = printer_job_stem();
  const std::vector<bool> taken = taken_job_numbers(stem);
  for (int n = 1; n <= kMaxJobsPerSecond; ++n) {
    if (taken[static_cast<size_t>(n)]) continue;
    char number[8];
    std::snprintf(number, sizeof number, "-%03d", n);
    return stem + number + sjis_to_utf8(label) + std::string(extension);
  }
  return {};
}

std::string file_name_part(std::string_view sjis) {
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(sjis[i]);
    std::string utf8;
    if (is_sjis_lead(b) && i + 1 < sjis.size() && utf8_of_sjis(sjis.substr(i, 2), utf8)) {
      out += sjis.substr(i, 2);
      ++i;
      continue;
    }
    out += is_name_byte(b) ? static_cast<char>(b) : '_';
  }
  return out;
}

void set_printer_job_hook(PrinterJobHook hook) { printer_job_hook = hook; }

bool dos_match(std::string_view name_pattern, std::string_view name) { return wildcard_match(name_pattern, name); }

std::vector<std::string> dos_find(std::string_view dos_pattern) {
  const size_t dir_length = directory_length(dos_pattern);
  const std::string dir = dir_length > 0 ? host_path(dos_pattern.substr(0, dir_length)) : std::string();
  const std::string_view name_pattern = dos_pattern.substr(dir_length);
  std::vector<std::string> names;
  const Listing* entries = listing(dir);
  if (entries == nullptr) return names;
  const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  const bool ascii_pattern = is_ascii(name_pattern);
  std::string converted;
  for (size_t i = 0; i < entries->names.size(); ++i) {
    const std::string& host_name = entries->names[i];
    // An ASCII name is its own Shift-JIS name; any other must give its host name back.
    const bool ascii = is_ascii(host_name);
    if (!ascii) {
      converted = utf8_to_sjis(host_name);
      if (sjis_to_utf8(converted) != host_name) continue;
    }
    const std::string_view sjis_name = ascii ? std::string_view(host_name) : std::string_view(converted);
    const bool matches = ascii && ascii_pattern ? match_wildcards<true>(name_pattern, sjis_name)
                                                : match_wildcards<false>(name_pattern, sjis_name);
    if (!matches) continue;
    if (!is_listed_file(prefix, host_name, entries->types[i])) continue;
    names.emplace_back(sjis_name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pc
