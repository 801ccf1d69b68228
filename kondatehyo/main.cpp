// vaxel-kondatehyo [--allergy] PATTERN [--data DIR] [-o FILE] [--png]: the monthly menu for
// families of the plans PATTERN lists (HS2610*, ??2610*), or with --allergy their allergy
// table for the diners of ALLERGY.DAT, as a PDF: FILE, else print/ under the printouts'
// name with the kind 献立表 or アレルギー対応表. --data names the data directory, else DATA.ENV
// does. The PDF's path on standard output; what failed, one line on standard error
// (UTF-8), and no file. Status 0 when written, 1 when not, 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "common/env.h"
#include "kondatehyo/hyo.h"
#include "kondatehyo/pdf.h"
#include "platform/batchhost.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/sjis.h"

namespace {

constexpr const char* kUsage = "usage: vaxel-kondatehyo [--allergy] PATTERN [--data DIR] [-o FILE] [--png]\n";

struct Command {
  std::string pattern;  // Shift-JIS
  std::string data;     // UTF-8
  std::string output;   // UTF-8
  bool png = false;
  bool allergy = false;
};

bool parse(int argc, char** argv, Command& c) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--png" || a == "--allergy") {
      (a == "--png" ? c.png : c.allergy) = true;
    } else if ((a == "--data" || a == "-o") && i + 1 < argc) {
      (a == "--data" ? c.data : c.output) = argv[++i];
    } else if (a.starts_with("-") || !c.pattern.empty()) {
      return false;
    } else {
      c.pattern = pc::utf8_to_sjis(a);
    }
  }
  return !c.pattern.empty();
}

int fail(const std::string& utf8) {
  std::fprintf(stderr, "%s\n", utf8.c_str());
  return 1;
}

// A data directory named on the command line ends with its separator, as DATA.ENV's does.
void set_data(const std::string& dir) {
  std::string prefix = pc::utf8_to_sjis(dir);
  if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix += '\\';
  ev.set_fpath(prefix);
}

// The table made and drawn: the PDF's path on standard output, or what failed.
template <class Table>
int write(const Command& c, const char* kind, bool (*make)(std::string_view, Table&, std::string&)) {
  Table table;
  std::string error;
  if (!make(c.pattern, table, error)) return fail(pc::sjis_to_utf8(error));
  const std::string output = c.output.empty() ? pc::next_printout_path({kind, c.pattern}, ".pdf") : c.output;
  if (output.empty()) return fail(pc::sjis_to_utf8(std::string(pc::kPrintFolder) + "に書き込めません"));
  if (!kondatehyo::write_pdf(table, output, c.png, error)) return fail(error);
  std::printf("%s\n", output.c_str());
  return 0;
}

}  // namespace

// For a build with LeakSanitizer: pango keeps a reference to the character set fontconfig
// made of the font (FcFreeTypeQueryAll), which its font map never gives back, whatever the
// program frees; the stack seen ends in fontconfig, which has no frame pointers.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Nothing of it on standard error, whose first line the program that started this one shows.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  Command c;
  if (!parse(argc, argv, c)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  pc::BatchHost host;
  pc::boot(host);
  if (c.data.empty()) {
    if (!pc::file_exists("DATA.ENV")) return fail(pc::sjis_to_utf8("DATA.ENVがありません(--data DIRで名前を)"));
    initenv();
  } else {
    set_data(c.data);
  }
  std::string error;
  if (!kondatehyo::open_font(error)) return fail(error);
  const int status = c.allergy ? write<kondatehyo::TaiouHyo>(c, "アレルギー対応表", kondatehyo::make_taiou_hyo)
                               : write<kondatehyo::Hyo>(c, "献立表", kondatehyo::make_hyo);
  kondatehyo::close_font();
  return status;
}
