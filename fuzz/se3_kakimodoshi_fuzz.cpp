// The way back from the editor: an original file and an edited text, cut at the first
// 0xFF (neither Shift-JIS nor UTF-8 holds that byte). The editor's copy left as it was
// gives the file byte for byte; any edit gives Shift-JIS with one line for each edited
// line (an empty last one may vanish where the file had no last line end) and the
// file's closing Ctrl-Z.
#include <cstdlib>
#include <string>

#include "fuzz/harness.h"
#include "se3/gyou.h"

namespace {

void check_copy_unchanged(const Genpon& g, std::string_view original) {
  std::string bytes;
  Ichi bad;
  if (!kakimodosu(g, henshu_text(g), bytes, bad) || bytes != original) std::abort();
  std::string marked = "\xEF\xBB\xBF";
  marked += henshu_text(g);
  if (!kakimodosu(g, marked, bytes, bad) || bytes != original) std::abort();
}

void check_edit(const Genpon& g, std::string_view edited) {
  std::string bytes;
  Ichi bad;
  const size_t lines = henshu_gyou(edited).size();
  if (!kakimodosu(g, edited, bytes, bad)) {
    if (bad.gyo == 0 || bad.gyo > lines || bad.keta == 0) std::abort();
    return;
  }
  Genpon again;
  if (!genpon_yomu(bytes, again, bad) || !bytes.ends_with(g.eof)) std::abort();
  if (again.gyou.size() > lines || again.gyou.size() + 1 < lines) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> files = fuzz::parts(fuzz::bytes(data, size), 2);
  Genpon g;
  Ichi bad;
  if (!genpon_yomu(files[0], g, bad)) {
    if (bad.gyo == 0 || bad.keta == 0) std::abort();
    return 0;
  }
  check_copy_unchanged(g, files[0]);
  check_edit(g, files[1]);
  return 0;
}
