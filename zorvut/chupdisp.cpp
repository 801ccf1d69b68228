// print.tmp of an order sheet: the shop and today's date, the column names, and a line
// for every line with a food, each value in its fixed columns so that the printout can
// cut them out again.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "chumonhyo.h"
#include "common/env.h"
#include "platform/machine.h"

namespace {

constexpr const char* kPrintTmp = "print.tmp";
constexpr size_t kSuryoColumns = 7;
constexpr double kKakakuMax = 999999;   // 6 columns
constexpr double kKakakuMin = -99999;
constexpr int kTankaMax = 9999;         // 4 columns
constexpr int kTankaMin = -999;

// Month or day: two digits of the MMDD value written with four digits.
int md_part(int md, bool month) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", md);
  const std::string_view text(digits);
  const std::string_view part = month ? text.substr(0, 2) : text.substr(text.size() - 2);
  return std::atoi(std::string(part).c_str());
}

std::string trimmed_name(const ChumonGyo& g) {
  const std::string_view name = g.shokuhinname;
  return std::string(name.substr(0, name.find_last_not_of(' ') + 1));
}

std::string line_message(int i, const char* what) {
  char text[160];
  std::snprintf(text, sizeof text, "%d行目(%s)の%sので印刷できません", i + 1, trimmed_name(chumongyo[i]).c_str(), what);
  return text;
}

bool kakaku_fits(double kakaku) { return std::isfinite(kakaku) && kakaku >= kKakakuMin && kakaku <= kKakakuMax; }

std::string title_line(int now) {
  const std::time_t t = pc::now();
  std::tm day{};
  localtime_r(&t, &day);
  char text[160];
  std::snprintf(text, sizeof text, "納入者 %-37s %4d年%2d月%2d日\n", misename[now].c_str(), day.tm_year + 1900,
                day.tm_mon + 1, day.tm_mday);
  return text;
}

}  // namespace

bool chupdisp_gyo(int i, std::string& line, std::string& why) {
  line.clear();
  const ChumonGyo& g = chumongyo[i];
  if (g.sban <= 0) return true;
  const std::string suryo = chumonryo_text(g);
  if (suryo.size() > kSuryoColumns) {
    why = line_message(i, "注文量が7文字をこえる");
    return false;
  }
  char text[160];
  const int head = std::snprintf(text, sizeof text, "%2d %2d %2s %-29s %s", md_part(g.md, true), md_part(g.md, false),
                                 shokuji_text(g.ahb), g.shokuhinname.c_str(), suryo.c_str());
  line.assign(text, static_cast<size_t>(head));
  if (g.tanka == 0) {
    line += "                 ";
    return true;
  }
  if (g.tanka > kTankaMax || g.tanka < kTankaMin) {
    why = line_message(i, "単価が4桁をこえる");
    return false;
  }
  const double kakaku = chumon_kakaku(g);
  if (!kakaku_fits(kakaku)) {
    why = line_message(i, "価格が6桁をこえる");
    return false;
  }
  std::snprintf(text, sizeof text, " %4d %6.0lf     ", g.tanka, kakaku);
  line += text;
  return true;
}

// Every line is made before the file is touched: a line that does not fit leaves
// print.tmp as it was.
bool chupdisp(int now, int chusize) {
  if (now < 0 || now >= kMiseMax) return false;
  std::string text = title_line(now);
  text += "月 日 食        食　品　名             注文量  単価  価格  印\n";
  std::string line, why;
  for (int i = 0; i < chusize; ++i) {
    if (!chupdisp_gyo(i, line, why)) {
      const Shirase box;
      pc::con_puts(why);
      pc::sleep_seconds(2);
      return false;
    }
    if (line.empty()) continue;
    text += line;
    text += '\n';
  }
  pc::File f;
  if (f.open(kPrintTmp, "w") && f.puts(text) && f.close()) return true;
  const Shirase box;
  report_unwritable(kPrintTmp);
  return false;
}
