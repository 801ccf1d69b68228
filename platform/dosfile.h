// DOS files on the host file system: DOS names (Shift-JIS, '\' separators, any
// letter case) mapped to UTF-8 host paths, text mode with CR LF, whole-file rewrites
// through a temporary file, wildcard search in ascending name order, and the printer
// device "PRN" as one job file per open...close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// Hang-ups, terminations and interrupts wait while one lives, so a save that has begun
// is finished before the program ends; they are delivered when the last one goes.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// The host path of a DOS name: Shift-JIS -> UTF-8, '\' -> '/', and each component
// that does not exist as written looked up without regard to ASCII letter case. A
// drive letter ("A:") stands for the start directory's disk: a path from its root
// ("A:\DATA\", "\DATA\") is rooted at the start directory, less its last components
// where they equal the path's first ones; host paths ("/srv/...") stay as they are.
std::string host_path(std::string_view dos_name);
// The look-ups list each directory once and keep the listing until this is called: at
// every key wait, after a child program, and whenever this process creates, renames or
// removes a name, so that no listing is used across user actions or after a change. The
// programs never change their working directory; whatever does must call it too.
void forget_listings();

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // Modes as fopen's: "r", "w", "a", "r+", "w+", "a+", each optionally with "b".
  // Without "b" the file is in text mode: "\n" is written as CR LF, CR LF is read
  // as "\n" and Ctrl-Z ends the text. "w" and "wb" write to a temporary file beside
  // the target that replaces it on close. The name "PRN" opens a printer job.
  bool open(std::string_view dos_name, const char* mode);
  // The bytes as a file of their own, for reading ("r" or "rb"); they must outlive it.
  bool open_memory(std::string_view bytes, const char* mode);
  // A file rewritten whole ("w" or "wb") that is worth nothing after a crash, such as
  // print.tmp read back at once or a drawing made anew at each run: it replaces the old one
  // on close as any rewrite, without waiting for the disk to hold it. A printer job is
  // closed so too.
  bool open_scratch(std::string_view dos_name, const char* mode = "w");
  bool is_open() const { return fp_ != nullptr; }
  // Returns false when anything written could not be stored. The target is then left
  // as it was: a rewrite keeps the old file, an append or an update that made the
  // file longer is cut back to the length it had when it was opened.
  bool close();
  // Hands what was written to the system, so a program killed later keeps it.
  bool flush();
  // Cuts the file to size bytes (never longer than it is).
  bool truncate(long size);

  // As fgets: at most size - 1 bytes, up to and including "\n"; nullptr at the end.
  char* gets(char* buf, int size);
  // The same, giving the number of bytes stored (0 at the end), so that a NUL byte
  // inside a line cannot hide its line end.
  size_t get_piece(char* buf, size_t size);
  int getc();  // EOF at the end
  bool puts(std::string_view s);
  int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  size_t read(void* buf, size_t size);
  size_t write(const void* buf, size_t size);
  bool seek(long offset, int whence);  // SEEK_SET, SEEK_CUR, SEEK_END
  long tell();
  bool eof() const { return eof_; }
  bool error() const { return error_; }

 private:
  friend class Commit;
  // For a rewrite: closes the temporary without putting it in place yet. False (the
  // temporary removed) when anything written could not be stored.
  bool close_held(std::string& temp, std::string& target);
  void cut_back();
  int peek_text();
  size_t copy_plain_text(char* dst, size_t room);

  // A file read in text mode and never written: its bytes come through a buffer of
  // its own, scanned a run at a time rather than a byte at a time.
  struct TextIn {
    std::unique_ptr<char[]> bytes;
    size_t at = 0;
    size_t end = 0;
    bool ended = false;  // the last block met the end of the file
  };

  std::FILE* fp_ = nullptr;
  std::unique_ptr<TextIn> text_in_;
  bool text_ = false;
  long restore_size_ = -1;  // an append or update: the length a failed write goes back to
  bool eof_ = false;
  bool error_ = false;
  std::string target_;  // for "w": the file the temporary replaces on close
  std::string temp_;
  bool printer_job_ = false;
  std::string job_label_;  // "-<part>-<part>" of a printer job named before it was opened
  bool scratch_ = false;
  // From the first byte written until it is flushed or closed: a save under way.
  std::optional<SignalsHeld> saving_;
};

// Size in bytes of a file, or -1 when it does not exist.
long file_size(std::string_view dos_name);
bool file_exists(std::string_view dos_name);

// Which file a name is, its length and its times: while a file keeps its stamp it has not
// been written. Taken only of a file left alone for 2 seconds (a FAT disk's step), as a
// write right after a later one might leave its times as they were.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
// None for a missing file and one written in the last 2 seconds.
std::optional<FileStamp> settled_stamp(std::string_view dos_name);
bool dos_rename(std::string_view from, std::string_view to);
bool dos_remove(std::string_view dos_name);
// A new file of personal data, none of it for others: the owner reads and writes it, the
// group as its directory lets the group write there. False when the file is there already
// or cannot be written whole (then it is not left behind).
bool dos_create_private(std::string_view dos_name, std::string_view bytes);
// Whether users other than the owner and the group may read, write or run the file.
bool others_may_access(std::string_view dos_name);
bool dos_mkdir(std::string_view dos_name);

// Ordinary files matching a DOS wildcard pattern ("?" and "*", any letter case) in
// the pattern's directory; names without the directory, Shift-JIS, in ascending order.
// The directory is listed as for the look-ups, once a command.
std::vector<std::string> dos_find(std::string_view dos_pattern);
// Whether a name (without its directory) matches a pattern as dos_find matches it.
bool dos_match(std::string_view name_pattern, std::string_view name);

// Folder of the working directory that receives the printer jobs.
constexpr const char* kPrintFolder = "print";

// Names the next printer job after what it is: print/YYYYMMDD-HHMMSS-NNN-<part>-<part>…
// .prn, each part (Shift-JIS) as file_name_part leaves it, empty parts left out. The next
// open of PRN takes the name; a job opened without one is print/YYYYMMDD-HHMMSS-NNN.prn.
void name_next_printer_job(const std::vector<std::string>& parts);

// A printout that a program beside this one draws (a PDF): the host path (UTF-8) of
// print/YYYYMMDD-HHMMSS-NNN-<part>-<part>… + extension under the first number of the
// second that no job or printout has; the print folder is made when it is missing, and ""
// returned when it cannot be.
std::string next_printout_path(const std::vector<std::string>& parts, std::string_view extension);

// A text (Shift-JIS) fit to stand in a file name: ASCII letters and digits, half-width
// katakana and double-byte characters stay, every other byte becomes "_".
std::string file_name_part(std::string_view sjis);

// Called with the path of every finished printer job once it stands in the print folder
// (the programs turn it into pages there); none by default.
using PrinterJobHook = void (*)(const std::string& job);
void set_printer_job_hook(PrinterJobHook hook);

}  // namespace pc
