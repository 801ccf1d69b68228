// The plan lists: the file names a folder listing gives, and the typed pattern matched
// against a folder of plans. A listed name is always 1 to 8 bytes that can be a file
// name, and names exactly the file it came from.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "common/kondatelist.h"
#include "common/namae.h"
#include "fuzz/harness.h"
#include "platform/sjis.h"

namespace {

// A folder of plans, made once: "<folder>/KONDATE/..." in DOS form.
const std::string& plan_folder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/vaxel-plans-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    const std::string kondate = std::string(tmpl) + "/KONDATE";
    if (mkdir(kondate.c_str(), 0700) != 0) std::abort();
    for (const char* name : {"AG950215.KDT", "ag950216.kdt", "HS261001.KDT", "LONGNAME1.KDT", "B.KDT", ".KDT", "X.BAI"}) {
      std::ofstream(kondate + "/" + name) << "0001\r\n";
    }
    return std::string(tmpl) + "/KONDATE\\";
  }();
  return folder;
}

void check(std::string_view file_name) {
  const auto name = plan_name_of(file_name, ".KDT");
  if (!name) return;
  if (name->empty() || name->size() > kPlanNameMax || !namae_ok(*name)) std::abort();
  if (!pc::equal_ignoring_ascii_case(*name + ".KDT", file_name)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    const std::string_view input = fuzz::bytes(data, size);
    const size_t line_end = input.find('\n');
    for (size_t start = 0; start <= input.size();) {
      const size_t end = std::min(input.find('\n', start), input.size());
      check(input.substr(start, end - start));
      start = end + 1;
    }
    std::string pattern = plan_folder();
    pattern += input.substr(0, std::min<size_t>(line_end, 64));
    pattern += ".KDT";
    for (const std::string& name : plan_names(pattern, ".KDT")) check(name + ".KDT");
  });
  return 0;
}
