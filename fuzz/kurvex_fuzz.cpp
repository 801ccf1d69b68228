// The graph program's inputs, cut from one input at its 0xFF bytes: GRAPHFLG.TMP,
// MAVG.DAT, a standards file, MNAME.DAT and three .CMR files; then the chart made of them,
// drawn page by page and written as SVG. A .CMR's sums are atof's of its lines, a bar
// never runs past its area and the SVG stays well-formed text (no byte below a blank but
// the line end).
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/kondatefile.h"
#include "common/textline.h"
#include "fuzz/harness.h"
#include "kurvex/gamen.h"
#include "kurvex/gurafu.h"
#include "kurvex/svg.h"
#include "platform/screen.h"

namespace {

constexpr size_t kPlans = 3;

void check_svg(const std::string& svg) {
  for (const char c : svg) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') std::abort();
  }
}

// As the program reads a plan's sums, in binary mode; bit for bit those of atof on each
// line of the file read as text.
void read_checked_cmr(std::string_view bytes, float* sums) {
  pc::File f = fuzz::memory_file(bytes, "rb");
  read_cmr(f, sums);
  pc::File text = fuzz::memory_file(bytes, "r");
  std::string line;
  for (int j = 0; j < kEiyosoMax; ++j) {
    const float atof_sum = read_text_line(text, line, 79) ? file_float(std::atof(line.c_str())) : 0.0f;
    if (std::memcmp(&atof_sum, &sums[j], sizeof atof_sum) != 0) std::abort();
  }
}

void check_plane() {
  for (const pc::PlaneRect& r : pc::screen().plane()) {
    if (r.x1 < kBouX * 8 || r.x2 >= (kBouX + kBouCells) * 8 || r.x2 < r.x1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::run([&] {
    const std::vector<std::string_view> files = fuzz::parts(fuzz::bytes(data, size), 4 + kPlans);
    Gurafu g;
    pc::File flag = fuzz::memory_file(files[0], "r");
    read_graphflg(flag, g.sentaku);
    double values[kEiyosoMax] = {};
    pc::File mavg = fuzz::memory_file(files[1], "r");
    const bool month = read_tuki_mavg(mavg, values);
    std::vector<PlanCmr> plans(kPlans);
    for (size_t i = 0; i < kPlans; ++i) {
      plans[i].name = g.sentaku.substr(0, 8);
      plans[i].name += static_cast<char>('A' + i);
      read_checked_cmr(files[4 + i], plans[i].values.data());
    }
    g.heikin = month && is_tuki(g.sentaku) ? Heikin::Tuki : heikin_of_plans(plans, values, g.kazu);
    float kijun[kEiyosoMax];
    pc::File standards = fuzz::memory_file(files[2], "r");
    read_kijun(standards, kijun);
    EiyosoMeiTable names;
    pc::File mname = fuzz::memory_file(files[3], "r");
    read_eiyoso_mei(mname, names);
    g.bou = make_bou(names, values, kijun);
    for (int page = 0; page < gamen_pages(g); ++page) {
      draw_gamen(g, page, g.sentaku);
      check_plane();
    }
    check_svg(svg_text(g));
    svg_stem(g.sentaku, 1700000000);
  });
  return 0;
}
