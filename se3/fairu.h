// Host files read and written whole, and the private folder the editor's copy lives in.
#pragma once

#include <string>
#include <string_view>

enum class Yomi { Ok, Missing, Failed };
Yomi yomikomu(const std::string& path, std::string& bytes);

// A folder that exists for a file there to be created in.
bool folder_exists_for(const std::string& path);

// A new file only this user may read (the editor's copy).
bool atarashiku_kaku(const std::string& path, std::string_view bytes);

// Writes the bytes to a temporary file beside path and renames it over path, so a
// failure leaves the old file as it was. The old file's permission bits stay (a new
// file's come from the umask); a file the user may not write is not replaced.
bool okikaeru(const std::string& path, std::string_view bytes);

// The last component of a path.
std::string base_name(const std::string& path);

// A private folder (mode 0700) under TMPDIR or /tmp, removed with everything in it when
// it goes, or when the program ends before that.
class Sagyoba {
 public:
  Sagyoba();
  ~Sagyoba();
  Sagyoba(const Sagyoba&) = delete;
  Sagyoba& operator=(const Sagyoba&) = delete;
  // Empty when the folder could not be made.
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};
