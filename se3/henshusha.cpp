/*
 * Chooses the user's editor, builds its shell command line and runs it under a UTF-8 character
 * type. Environment variables are tried before a PATH search, and an empty string means that
 * neither gave an editor. Locale changes are made in this process for the child to inherit, and a
 * guard object undoes them. The path is quoted for the shell but the editor's text is not, so it
 * can carry arguments.
 */
#include "se3/henshusha.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/machine.h"
#include "platform/shell.h"
#include "platform/sjis.h"

namespace {

constexpr const char* kUtf8Ctype = "C.UTF-8";
// The categories LC_ALL stands for besides LC_CTYPE.
constexpr const char* kOtherCategories[] = {"LC_COLLATE",   "LC_MESSAGES",    "LC_MONETARY",      "LC_NUMERIC",
                                            "LC_TIME",      "LC_PAPER",       "LC_NAME",          "LC_ADDRESS",
                                            "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

// A variable set to an empty string counts as unset, as it does for setlocale.
const char* set_value(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view first_word(std::string_view command) {
  size_t start = 0;
  while (start < command.size() && is_blank(command[start])) ++start;
  size_t end = start;
  while (end < command.size() && !is_blank(command[end])) ++end;
  return command.substr(start, end - start);
}

bool is_executable_file(const std::string& path) {
  struct stat st;
  // Folders can carry the execute bit too, so the file type is checked as well.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  const std::string_view dirs = path;
  // With <= an empty entry after a last colon is still tried: "/bin:" looks in /bin and then, as
  // an empty entry means the current folder, in "./".
  for (size_t start = 0; start <= dirs.size();) {
    const size_t colon = std::min(dirs.find(':', start), dirs.size());
    std::string dir(dirs.substr(start, colon - start));
    if (dir.empty()) dir += '.';
    dir += '/';
    dir += name;
    if (is_executable_file(dir)) return true;
    start = colon + 1;
  }
  return false;
}

bool is_utf8_locale(const char* name) {
  const locale_t loc = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  // A locale that is not installed counts as not UTF-8, so the child gets the fallback character
  // type.
  if (loc == static_cast<locale_t>(nullptr)) return false;
  const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
  ::freelocale(loc);
  return utf8;
}

// The locale the child's character type comes from, as setlocale would find it.
const char* ctype_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (const char* v = set_value(name)) return v;
  }
  return "C";
}

// Environment variables changed for a child and put back after it.
class KankyoHenko {
 public:
  KankyoHenko() = default;
  KankyoHenko(const KankyoHenko&) = delete;
  KankyoHenko& operator=(const KankyoHenko&) = delete;
  ~KankyoHenko() {
    // Undone in reverse, so a variable changed twice ends with the value it had first.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had) {
        ::setenv(it->name, it->value.c_str(), 1);
      } else {
        ::unsetenv(it->name);
      }
    }
  }
  void set(const char* name, const char* value) {
    keep(name);
    ::setenv(name, value, 1);
  }
  void unset(const char* name) {
    keep(name);
    ::unsetenv(name);
  }

 private:
  struct Saved {
    // The pointer is kept, not a copy, so a name must outlive this object; string literals do.
    const char* name;
    // Tells a variable that was empty from one that was absent and must be unset again.
    bool had;
    std::string value;
  };
  void keep(const char* name) {
    const char* v = std::getenv(name);
    saved_.push_back({name, v != nullptr, v != nullptr ? v : ""});
  }
  std::vector<Saved> saved_;
};

// The editor reads and writes the copy's UTF-8 only under a UTF-8 character type. LC_ALL
// would hide LC_CTYPE: its value moves to the other categories, so only the character
// type changes.
void utf8_ctype(KankyoHenko& env) {
  if (is_utf8_locale(ctype_locale())) return;
  if (const char* all = set_value("LC_ALL")) {
    // Copied because changing the environment may invalidate the pointer from getenv.
    const std::string value = all;
    for (const char* category : kOtherCategories) env.set(category, value.c_str());
    env.unset("LC_ALL");
  }
  // Comes before LANG in the lookup, so LANG can stay. With LC_ALL=C, the other categories get C
  // and this one gets C.UTF-8.
  env.set("LC_CTYPE", kUtf8Ctype);
}

}  // namespace

bool names_se3(std::string_view command) {
  std::string_view word = first_word(command);
  // Drops the folder: "/opt/SE3 -x" leaves SE3, which matches.
  const size_t slash = word.rfind('/');
  if (slash != std::string_view::npos) word.remove_prefix(slash + 1);
  return pc::equal_ignoring_ascii_case(word, "se3");
}

std::string henshusha_erabu() {
  for (const char* name : {"VISUAL", "EDITOR"}) {
    const char* v = std::getenv(name);
    // The whole value is returned, so "vi -R" keeps its option; one made of blanks is passed over.
    if (v != nullptr && !first_word(v).empty() && !names_se3(v)) return v;
  }
  for (const char* name : {"nano", "vi"}) {
    if (on_path(name)) return name;
  }
  return {};
}

std::string henshu_command(const std::string& editor, const std::string& path, size_t line) {
  std::string command = editor;
  if (line > 0) {
    command += " +";
    command += std::to_string(line);
  }
  command += ' ';
  command += pc::shell_quote(path);
  return command;
}

int henshusha_kido(const std::string& command) {
  // Lives until the return, so the old environment comes back after the command has been run.
  KankyoHenko env;
  utf8_ctype(env);
  return pc::host().run_host_command(command);
}
