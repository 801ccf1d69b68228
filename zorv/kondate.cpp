// The four files of a menu plan in KONDATE\: rows (.KDT), grams per serving (.BAI),
// head counts (.NIN) and the nutrient sums of one serving (.CMR).
#include <string>
#include <vector>

#include "common/bairitu.h"
#include "common/env.h"
#include "common/hozon.h"
#include "common/kondatefile.h"
#include "common/namae.h"
#include "common/textline.h"
#include "common/uchiwake.h"
#include "platform/commit.h"
#include "platform/dosfile.h"
#include "platform/machine.h"
#include "ryori.h"
#include "sonmo.h"

FixedStr<15> kondatename;
int yy = 0, mm = 0, dd = 0;
FixedStr<3> you;
float ninzu = 0;
int16_t orgninzu = 0;

namespace {

constexpr size_t kPlanLine = 49;

std::string plan_file(const char* extension) {
  return datapath("KONDATE\\") + kondatename.c_str() + extension;
}

struct PlanRow {
  int number = 0;
  FixedStr<40> text;
};

// The rows of a .KDT: a food number in the first four characters, and after a 0 (or
// less) the text of a dish header.
Loaded read_kdt(TextFileLines& lines, const std::string& path, std::vector<PlanRow>& rows) {
  std::string line;
  while (lines.next(line, kPlanLine)) {
    if (rows.size() == kRowsMax) {
      report_too_long(path.c_str(), kRowsMax);
      return Loaded::TooLong;
    }
    PlanRow row;
    row.number = text_int(std::string_view(line).substr(0, 4));
    if (row.number <= 0) row.text = fit_header(std::string_view(line).substr(std::min<size_t>(4, line.size())));
    rows.push_back(row);
  }
  return Loaded::Ok;
}

// Untranslated: the lines are taken from the file's blocks as the text mode gives them.
bool open_or_say(pc::File& f, const std::string& path) {
  if (f.open(path, "rb")) return true;
  pc::con_printf("%sがありません", path.c_str());
  pc::sleep_seconds(2);
  return false;
}

}  // namespace

// The four files replace the plan's old ones together, or none of them does.
bool Ryo::kondate_save() {
  if (!namae_ok(kondatename)) {
    report_bad_namae(kondatename);
    return false;
  }
  if (!foods_read()) return false;
  const std::string folder = datapath("KONDATE");
  if (!pc::file_exists(folder)) pc::dos_mkdir(folder);
  pc::Commit files(loadfpath());
  pc::File* kdt = files.rewrite(plan_file(".KDT"), "w");
  pc::File* bai = files.rewrite(plan_file(".BAI"), "w");
  pc::File* nin = files.rewrite(plan_file(".NIN"), "w");
  pc::File* cmr = files.rewrite(plan_file(".CMR"), "w");
  if (kdt && bai && nin && cmr) {
    for (int i = 0; i < hyo.shokuhinbangomax; ++i) {
      if (hyo.shokuhinbango[i] > 0) {
        kdt->printf("%04d\n", hyo.shokuhinbango[i]);
        bai->printf("%lf\n", static_cast<double>(hyo.shokuhinbairitu[i] / 100));
      } else {
        const std::string_view text = hyo.shokuhinname[i];
        kdt->printf("0000%s\n", std::string(text.substr(0, text.find_first_of("\r\n"))).c_str());
        bai->printf("%lf\n", 1.0);
      }
    }
    for (const int16_t count : uchiwakesu) nin->printf("%d\n", count);
    for (const float sum : hyo.element[hyo.shokuhinbangomax]) cmr->printf("%lf\n", static_cast<double>(sum));
  }
  if (files.commit()) return true;
  report_unwritable(files.failed_name());
  return false;
}

// Nothing of the table changes until all three files are read: a plan never shows the
// rows of the plan opened before it.
Loaded Ryo::load_kondate() {
  finish_saves();
  pc::File kdt, bai, nin;
  if (!open_or_say(kdt, plan_file(".KDT")) || !open_or_say(bai, plan_file(".BAI")) ||
      !open_or_say(nin, plan_file(".NIN"))) {
    return Loaded::Missing;
  }
  return load_kondate(kdt, bai, nin);
}

Loaded Ryo::load_kondate(pc::File& kdt, pc::File& bai, pc::File& nin) {
  std::vector<PlanRow> rows;
  TextFileLines kdt_lines(kdt);
  if (read_kdt(kdt_lines, plan_file(".KDT"), rows) != Loaded::Ok) return Loaded::TooLong;
  float quantities[kSlots] = {};
  int count = 0;
  int start = 0;
  const std::string bai_path = plan_file(".BAI");
  TextFileLines bai_lines(bai);
  if (loadsbairitu(bai_lines, bai_path.c_str(), quantities, count, start, kRowsMax) != Loaded::Ok) {
    return Loaded::TooLong;
  }
  int16_t counts[kUchiwakeMax];
  TextFileLines nin_lines(nin);
  if (const int line = read_nin(nin_lines, counts); line > 0) {
    pc::con_printf("%sの%d行目は人数になりません(32767人まで)。0人とします", plan_file(".NIN").c_str(), line);
    pc::sleep_seconds(2);
  }

  int flag = 0;  // the loss flag of the dish the row belongs to
  FoodTable foods;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i);
    hyo.shokuhinbango[r] = static_cast<int16_t>(rows[i].number);
    hyo.shokuhinbairitu[r] = r < count ? quantities[r] : 0;
    hyo.shokuhinname[r] = rows[i].text;
    if (rows[i].number <= 0) {
      flag = astaflag(rows[i].text.c_str());
      elementclr(r);
      continue;
    }
    sonmoload(sonmo, flag);
    foods.row(r, rows[i].number);
  }
  hyo.shokuhinbangomax = static_cast<int16_t>(rows.size());
  for (int j = 0; j < kUchiwakeMax; ++j) uchiwakesu[j] = counts[j];
  return Loaded::Ok;
}
