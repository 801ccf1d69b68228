// The order lines of the marked plans: each plan's servings, rows and foods, appended to
// the order-line file of each food's first shop. Quantities and prices are left to the
// sheet, which computes them from these lines each time it is shown.
#include <algorithm>

#include "chumonsakusei.h"
#include "common/bairitu.h"
#include "common/env.h"
#include "common/hozon.h"
#include "common/kondatefile.h"
#include "common/menu.h"
#include "common/textline.h"
#include "common/uchiwake.h"
#include "platform/commit.h"
#include "platform/machine.h"

namespace {

constexpr int kMessageX = 1;  // 0-based, below the window that says the work goes on
constexpr int kMessageY = 9;
constexpr int kLineBlanks = 77;
constexpr int kPlain = 7;
constexpr int kMarked = 37;
constexpr size_t kDateStart = 4;  // the plan name's MMDD

using PlanLines = std::array<std::vector<Chumon>, kMiseMax>;

void message_line() {
  locate(kMessageX, kMessageY, 0);
  pc::con_printf("%*s", kLineBlanks, "");
  locate(kMessageX, kMessageY, 0);
}

std::string plan_path(std::string_view name, const char* kakuchosi) {
  std::string path = datapath("KONDATE\\");
  path += name;
  path += kakuchosi;
  return path;
}

size_t rows_of(const Kondatechu& k) { return std::min(k.shokuhinbango.size(), k.shokuhinbairitu.size()); }

void say_failed(const pc::AppendRun& run) {
  message_line();
  if (run.failed_to_open()) {
    pc::con_printf("%sをopenできません\n", run.failed_name().c_str());
    pc::sleep_seconds(1);
  } else {
    report_unwritable(run.failed_name());
  }
}

// The plan's lines, shop by shop, appended as one set of the run: when one file takes no
// lines, every file is as it was before the plan and the run ends. A file that ends
// inside a line (outside damage) is first cut back to its whole lines.
bool append_plan(pc::AppendRun& run, const PlanLines& lines) {
  for (int s = 0; s < kMiseMax; ++s) {
    if (lines[s].empty()) continue;
    std::string bytes(lines[s].size() * kChumonSize, '\0');
    for (size_t n = 0; n < lines[s].size(); ++n) {
      pack_chumon(lines[s][n], reinterpret_cast<uint8_t*>(bytes.data()) + n * kChumonSize);
    }
    run.append(chu_path(s), bytes, kChumonSize);
  }
  return run.commit();
}

// The plans of a run cut back whole are to be made again.
void mark_again(const std::vector<int>& made) {
  for (const int i : made) {
    mark[i] = 1;
    cmrname_cell(i, kMarked);
  }
}

void say_not_made(std::string_view name) {
  message_line();
  pc::con_printf("%s以降は未作成です", std::string(name).c_str());
  pc::sleep_seconds(2);
}

}  // namespace

// Each count times its factor is added in double precision and the sum kept in single.
void read_chumon_ninzu(pc::File& f, const float* ukansan, Kondatechu& k) {
  int16_t counts[kUchiwakeMax];
  read_nin(f, counts);
  int heads = 0;
  float servings = 0;
  for (int j = 0; j < kUchiwakeMax; ++j) {
    heads += counts[j];
    servings = static_cast<float>(static_cast<double>(counts[j]) * ukansan[j] + servings);
  }
  k.ninz = servings;
  k.oninz = static_cast<int16_t>(heads);
}

bool read_chumon_bairitu(pc::File& f, const std::string& path, Kondatechu& k) {
  k.shokuhinbango.clear();
  k.shokuhinbairitu.clear();
  std::vector<float> grams(kChumonRowsMax);
  int max = 0;
  int start = 0;
  if (loadsbairitu(f, path.c_str(), grams.data(), max, start, kChumonRowsMax) != Loaded::Ok) return false;
  grams.resize(static_cast<size_t>(max));
  k.shokuhinbairitu = std::move(grams);
  k.shokuhinbango.assign(k.shokuhinbairitu.size(), 0);
  return true;
}

// A .KDT beyond 400 rows is said; the .BAI has no rows beyond them anyway.
void read_chumon_bango(pc::File& f, const std::string& path, Kondatechu& k) {
  std::vector<KdtRow> rows;
  read_kdt_rows(f, path, rows, kChumonRowsMax);
  const size_t n = std::min(rows.size(), k.shokuhinbango.size());
  for (size_t j = 0; j < n; ++j) k.shokuhinbango[j] = rows[j].number;
}

void chumon_merge(Kondatechu& k) {
  const size_t n = rows_of(k);
  for (size_t j = 0; j + 1 < n; ++j) {
    if (k.shokuhinbango[j] <= 0) continue;
    for (size_t l = j + 1; l < n; ++l) {
      if (k.shokuhinbango[l] != k.shokuhinbango[j]) continue;
      k.shokuhinbairitu[j] += k.shokuhinbairitu[l];
      k.shokuhinbango[l] = 0;
    }
  }
}

// What the readers say goes to the message line, never over the list's title.
Kondatechu kondatechuload(std::string_view name, const float* ukansan) {
  message_line();
  Kondatechu k;
  pc::File nin;
  if (nin.open(plan_path(name, ".NIN"), "r")) read_chumon_ninzu(nin, ukansan, k);
  const std::string bai_path = plan_path(name, ".BAI");
  pc::File bai;
  if (!bai.open(bai_path, "r")) {
    pc::con_printf("%sはありません.\n", bai_path.c_str());
    pc::sleep_seconds(2);
    return k;
  }
  if (!read_chumon_bairitu(bai, bai_path, k)) return k;
  const std::string kdt_path = plan_path(name, ".KDT");
  pc::File kdt;
  if (kdt.open(kdt_path, "r")) read_chumon_bango(kdt, kdt_path, k);
  chumon_merge(k);
  return k;
}

// ahb is the code of the name's first character, sign-extended; md the value of its MMDD.
std::array<std::vector<Chumon>, kMiseMax> chumon_lines(std::string_view name, const Kondatechu& k,
                                                       const ChumonTable& shops) {
  std::array<std::vector<Chumon>, kMiseMax> lines;
  if (name.empty()) return lines;
  Chumon chu;
  chu.ahb = static_cast<int16_t>(static_cast<signed char>(name[0]));
  chu.md = static_cast<int16_t>(text_int(name.substr(std::min(kDateStart, name.size()))));
  chu.ninz = k.ninz;
  chu.oninz = k.oninz;
  const size_t n = rows_of(k);
  for (size_t j = 0; j < n; ++j) {
    if (k.shokuhinbango[j] <= 0) continue;
    const int shop = shops.at(k.shokuhinbango[j]).misebango[0];
    if (shop < 1 || shop > kMiseMax) continue;
    chu.sban = static_cast<int16_t>(k.shokuhinbango[j]);
    chu.sbai = k.shokuhinbairitu[j];
    lines[static_cast<size_t>(shop - 1)].push_back(chu);
  }
  return lines;
}

// The plans are read first, so that the run's journal names all its files at once. They
// are appended as one run: killed half-way, it is cut back whole at the next start; when
// its files cannot be synced at its end, it is cut back whole at once.
bool chumonsho_out() {
  finish_saves();
  float ukansan[kUchiwakeMax];
  int umax = 0;
  ukansanload(ukansan, umax, true);
  ChumonTable shops;
  shops.load();
  std::vector<std::pair<int, PlanLines>> plans;
  for (int i = 0; i < cmrcount(); ++i) {
    if (mark[i] != 1) continue;
    const std::string_view name = cmrname[i];
    plans.emplace_back(i, chumon_lines(name, kondatechuload(name, ukansan), shops));
  }
  pc::AppendRun run(loadfpath());
  for (const auto& [i, lines] : plans) {
    for (int s = 0; s < kMiseMax; ++s) {
      if (!lines[s].empty()) run.may_append(chu_path(s), kChumonSize);
    }
  }
  std::vector<int> made;
  for (const auto& [i, lines] : plans) {
    if (!append_plan(run, lines)) {
      if (!run.end()) mark_again(made);
      say_failed(run);
      say_not_made(cmrname[i]);
      return false;
    }
    mark[i] = 0;
    cmrname_cell(i, kPlain);
    made.push_back(i);
  }
  if (run.end()) return true;
  mark_again(made);
  say_failed(run);
  return false;
}
