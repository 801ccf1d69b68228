// The monthly and searched average commands: their prompts, the averages per meal and
// the files they hand on.
#include "heikin.h"

#include <algorithm>

#include "common/env.h"
#include "common/insatu.h"
#include "common/menu.h"
#include "platform/machine.h"

namespace {

constexpr const char* kPrintTmp = "print.tmp";
constexpr char kMealLetters[kShokuMax + 1] = "AHB";
constexpr int kPromptX = 37;
constexpr int kPromptY = 2;
constexpr int kMessageX = 37;
constexpr int kMessageY = 14;
constexpr int kMonthSize = 10;    // 9 characters
constexpr int kPatternSize = 16;  // 15 characters
constexpr int kMonthClearX = 59;
constexpr int kPatternClearX = 67;
constexpr int kLeavingBlanks = 34;
constexpr int kDuplicateBlanks = 42;

struct Origin {
  int fgyo = 1;
  int retu = 2;
};

Origin print_origin() {
  Origin o;
  insatukaisi(o.fgyo, o.retu);
  return o;
}

// The typed line; the 9 cells at clear_x are blanked first.
std::string ask(int clear_x, const char* prompt, int size) {
  locate(clear_x, kPromptY, 0);
  pc::con_puts("         ");
  locate(kPromptX, kPromptY, 0);
  pc::con_puts(prompt);
  char text[kPatternSize] = "";
  pc::console().read_line(text, std::min(size, kPatternSize));
  return text;
}

void clear_prompt(int blanks) {
  locate(kPromptX, kPromptY, 0);
  pc::con_printf("%*s", blanks, "");
}

bool four_digits(std::string_view text) {
  return text.size() == 4 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// True when the file was written whole; otherwise said, and the file is as it was. The
// report's print.tmp is scratch, read back into the printer job at once.
template <class Body>
bool write_whole(const std::string& path, Body&& body, bool scratch = false) {
  pc::File f;
  if (scratch ? f.open_scratch(path) : f.open(path, "w")) {
    body(f);
    if (f.close()) return true;
  }
  locate(kMessageX, kMessageY, 0);
  report_unwritable(path);
  return false;
}

// The printout is named by its kind and subject.
template <class Body>
void print_report(const char* kind, std::string_view subject, Body&& body) {
  if (!write_whole(kPrintTmp, body, true)) return;
  pc::name_next_printer_job({kind, std::string(subject)});
  lprint(kPrintTmp);
}

// GRAPHFLG.TMP with the selection, then MAVG.DAT; the graph starts only on both.
template <class Body>
void start_graph(const std::string& selection, Body&& mavg) {
  std::string line = selection;
  line += '\n';
  if (!write_whole(datapath("GRAPHFLG.TMP"), [&](pc::File& f) { f.puts(line); })) return;
  if (!write_whole(datapath("MAVG.DAT"), mavg)) return;
  start_kurvex();
}

std::string month_pattern(char meal, std::string_view yymm) {
  std::string pattern(1, meal);
  pattern += '?';
  pattern += yymm;
  pattern += '*';
  return pattern;
}

// The meal's row of averages; the number of its plans, 0 when it has none listed. Its
// plans are taken from the month's listing.
int meal_average(int meal, std::string_view yymm) {
  std::fill(std::begin(element[meal]), std::end(element[meal]), 0.0f);
  if (cmrnameload_listed(month_pattern(kMealLetters[meal], yymm)) != 0) return 0;
  cmrdataload();
  const int count = cmrcount();
  for (int k = 0; k < kEiyosoMax; ++k) element[meal][k] = elementheikin[k] / static_cast<float>(count);
  return count;
}

void month_averages(std::string_view yymm, int* counts) {
  for (int meal = 0; meal < kShokuMax; ++meal) counts[meal] = meal_average(meal, yymm);
  for (int k = 0; k < kEiyosoMax; ++k) elementheikin[k] = element[0][k] + element[1][k] + element[2][k];
}

void month_report(pc::File& wf, const Origin& o, std::string_view yymm, const int* counts) {
  kaisigyo(o.fgyo, wf);
  kaisiretu(o.retu, wf);
  wf.printf("=========献立月平均（%c%c年%c%c月）=========\n", yymm[0], yymm[1], yymm[2], yymm[3]);
  kaisiretu(o.retu, wf);
  wf.puts("栄養素名    朝食　昼食　夕食　一日\n");
  initsketa();
  tukiheikin_write(o.retu, wf);
  kaisiretu(o.retu, wf);
  wf.printf("==食数==  %5d  %5d  %5d  %5d\n", counts[0], counts[1], counts[2], counts[0] + counts[1] + counts[2]);
}

void month_days(pc::File& wf) {
  for (const float v : elementheikin) wf.printf("%lf\n", static_cast<double>(v));
}

void searched_report(pc::File& wf, const Origin& o, const std::string& pattern) {
  kaisigyo(o.fgyo, wf);
  kaisiretu(o.retu, wf);
  wf.printf("=========献立平均（%sによる検索）=========\n", pattern.c_str());
  initsketa();
  elwrite(o.retu, wf);
  cmrnamewrite(o.retu, wf);
}

}  // namespace

// Only four digits are a month: anything else is asked again.
void tukiheikin(int flag) {
  const Origin o = print_origin();
  for (;;) {
    const std::string yymm = ask(kMonthClearX, "YYMM(ﾘﾀｰﾝのみ:終了)>", kMonthSize);
    if (yymm.empty()) {
      clear_prompt(kLeavingBlanks);
      return;
    }
    if (!four_digits(yymm) || cmrnameload(month_pattern('?', yymm)) != 0) continue;
    if (cmrnamesort() != 0) {
      clear_prompt(kDuplicateBlanks);
      return;
    }
    int counts[kShokuMax] = {};
    month_averages(yymm, counts);
    if (flag == 1) {
      start_graph(yymm, month_days);
    } else {
      print_report("月平均", yymm, [&](pc::File& wf) { month_report(wf, o, yymm, counts); });
    }
  }
}

Kensaku kensaku_prompt(std::string& pattern) {
  pattern = ask(kPatternClearX, "??YYMM*(ﾜｲﾙﾄﾞｶｰﾄﾞ)(ﾘﾀｰﾝのみ:終了)>", kPatternSize);
  if (pattern.empty()) {
    clear_prompt(kLeavingBlanks);
    return Kensaku::kLeave;
  }
  if (cmrnameload(pattern) != 0) return Kensaku::kAgain;
  if (cmrnamesort() != 0) {
    clear_prompt(kDuplicateBlanks);
    return Kensaku::kLeave;
  }
  return Kensaku::kListed;
}

void kensakuheikin(int flag) {
  const Origin o = print_origin();
  for (;;) {
    std::string pattern;
    const Kensaku listed = kensaku_prompt(pattern);
    if (listed == Kensaku::kLeave) return;
    if (listed == Kensaku::kAgain) continue;
    if (flag == 1) {
      start_graph(pattern, cmrgraphwrite);
    } else {
      print_report("検索平均", pattern, [&](pc::File& wf) { searched_report(wf, o, pattern); });
    }
  }
}
