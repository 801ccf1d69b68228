/*
 * Reads and writes whole host files with POSIX calls and keeps a temporary folder while its object
 * lives. Results come back as return values, with no message to the user. Replacing a file goes
 * through a temporary one in the same folder, while the first copy is created directly. The
 * folder's path sits both in its object and in a file-level string, so the destructor or an exit
 * handler can delete the tree.
 */
#include "se3/fairu.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A signal may interrupt the call before a byte moves; that is a retry, not a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool read_all(int fd, std::string& bytes) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buf, static_cast<size_t>(n));
  }
}

// Keeps the slash; with no slash, npos + 1 is 0 and the result is empty, meaning the current
// folder.
std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

mode_t new_file_mode() {
  // The mask can be read only by setting it, so it is put back at once; 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Where a rewrite goes: the file a symbolic link names, so the link stays a link.
std::string real_target(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string target = real;
  std::free(real);
  return target;
}

int remove_entry(const char* path, const struct stat*, int, FTW*) { return ::remove(path); }

void remove_tree(const std::string& dir) {
  // FTW_DEPTH gives a folder's contents before the folder, which must be empty to be removed;
  // FTW_PHYS removes links without following them.
  if (!dir.empty()) ::nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// The folder that is alive, for an end of the program that skips the destructor.
std::string live_sagyoba;

void remove_live_sagyoba() { remove_tree(live_sagyoba); }

}  // namespace

Yomi yomikomu(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Yomi::Missing : Yomi::Failed;
  struct stat st;
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read_all(fd, bytes);
  ::close(fd);
  return ok ? Yomi::Ok : Yomi::Failed;
}

bool folder_exists_for(const std::string& path) {
  const std::string folder = folder_of(path);
  struct stat st;
  return folder.empty() || (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

bool atarashiku_kaku(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = write_all(fd, bytes);
  // Closes even after a failed write, and counts an error that close reports late.
  return ::close(fd) == 0 && written;
}

bool okikaeru(const std::string& path, std::string_view bytes) {
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  // A rename needs write permission on the folder, not on the file, so a read-only file has to be
  // refused here.
  if (exists && ::access(path.c_str(), W_OK) != 0) return false;
  const std::string target = exists ? real_target(path) : path;
  // Beside the target, because rename cannot cross file systems.
  std::string temp = folder_of(target) + ".se3-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp creates the file as 0600, so the mode is set before the rename makes it visible under
  // the real name.
  const bool written = write_all(fd, bytes) && ::fchmod(fd, exists ? st.st_mode & 07777 : new_file_mode()) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && ::rename(temp.c_str(), target.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

Sagyoba::Sagyoba() {
  [[maybe_unused]] static const bool removed_at_exit = std::atexit(remove_live_sagyoba) == 0;
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  tmpl += "/se3-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) return;
  dir_ = tmpl;
  live_sagyoba = dir_;
}

Sagyoba::~Sagyoba() {
  remove_tree(dir_);
  // Leaves the exit handler nothing to remove a second time.
  live_sagyoba.clear();
}
