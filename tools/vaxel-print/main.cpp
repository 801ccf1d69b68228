// vaxel-print JOB...: each printer job file becomes a PDF of the same name beside it.
// vaxel-print --hand-off JOB: what the working programs start for each printout they
// finish: the PDF, then the print command of PRINTER.ENV; what failed is one line on
// standard error (UTF-8), which the program that started it shows.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sjis.h"
#include "printer/hand_off.h"
#include "printer/pdf.h"

namespace {

// For tests only: while the file VAXEL_PRINT_HOLD names does not exist, the hand-off
// waits (a minute at most) before it renders, so a test sees the working program go on
// before the PDF is there.
void held_by_test() {
  const char* hold = std::getenv("VAXEL_PRINT_HOLD");
  if (hold == nullptr || *hold == '\0') return;
  constexpr int kChecks = 6000;
  for (int i = 0; i < kChecks && ::access(hold, F_OK) != 0; ++i) ::usleep(10 * 1000);
}

bool read_all(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool print_one(const std::string& job) {
  std::string bytes;
  if (!read_all(job, bytes)) {
    std::fprintf(stderr, "vaxel-print: cannot read %s\n", job.c_str());
    return false;
  }
  const std::string pdf = printer::pdf_of(job);
  printer::Skipped skipped;
  std::string error;
  if (!printer::render_job(bytes, pdf, skipped, error, printer::printout_title(job))) {
    std::fprintf(stderr, "vaxel-print: %s: %s\n", job.c_str(), error.c_str());
    return false;
  }
  if (skipped.any()) std::fprintf(stderr, "vaxel-print: %s: skipped %s\n", job.c_str(), skipped.describe().c_str());
  std::printf("%s\n", pdf.c_str());
  return true;
}

int hand_off(const std::string& job) {
  held_by_test();
  const std::string failed = printer::hand_off(job);
  if (failed.empty()) return 0;
  std::fprintf(stderr, "%s\n", pc::sjis_to_utf8(failed).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--hand-off") == 0) return hand_off(argv[2]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: vaxel-print JOB...\n");
    return 2;
  }
  bool ok = true;
  for (int i = 1; i < argc; ++i) ok = print_one(argv[i]) && ok;
  printer::release_fonts();
  return ok ? 0 : 1;
}
