// The data directory: DATA.ENV in the current directory names it as a path prefix that
// is put in front of every data file name.
#pragma once

#include <string>
#include <utility>

#include "platform/dosfile.h"

class Env {
 public:
  void init_env();
  // The prefix from the first line of an open DATA.ENV.
  void read_fpath(pc::File& f);
  const std::string& load_fpath() const { return fpath; }
  // For tools that build a data directory without a DATA.ENV.
  void set_fpath(std::string path) { fpath = std::move(path); }

 private:
  std::string fpath;
};

extern Env ev;

void initenv();
const std::string& loadfpath();
// The full name of a data file: the prefix followed by the file's own name.
std::string datapath(const char* name);

// "...がありません" with the full name, a pause to read it, and the end of the program:
// what happens when an essential data file is missing.
[[noreturn]] void arimasen(const std::string& path, int pause_seconds);

// "...に書き込めません" with the path, and a pause to read it.
void report_unwritable(const std::string& path);
