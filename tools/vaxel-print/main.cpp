// vaxel-print JOB...: each printer job file becomes a PDF of the same name beside it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "printer/pdf.h"

namespace {

bool read_all(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string pdf_path(const std::string& job) {
  size_t slash = job.find_last_of('/');
  size_t dot = job.find_last_of('.');
  bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  std::string out = has_extension ? job.substr(0, dot) : job;
  out += ".pdf";
  return out;
}

bool print_one(const std::string& job) {
  std::string bytes;
  if (!read_all(job, bytes)) {
    std::fprintf(stderr, "vaxel-print: cannot read %s\n", job.c_str());
    return false;
  }
  std::string pdf = pdf_path(job);
  printer::Skipped skipped;
  std::string error;
  if (!printer::render_job(bytes, pdf, skipped, error)) {
    std::fprintf(stderr, "vaxel-print: %s: %s\n", job.c_str(), error.c_str());
    return false;
  }
  if (skipped.any()) std::fprintf(stderr, "vaxel-print: %s: skipped %s\n", job.c_str(), skipped.describe().c_str());
  std::printf("%s\n", pdf.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vaxel-print JOB...\n");
    return 2;
  }
  bool ok = true;
  for (int i = 1; i < argc; ++i) ok = print_one(argv[i]) && ok;
  printer::release_fonts();
  return ok ? 0 : 1;
}
