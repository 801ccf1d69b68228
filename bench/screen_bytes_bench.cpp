// Bytes the terminal gets for one key on the programs' real screens, against what the
// changed cells need by themselves, and for a full repaint of those screens; with the
// instructions the key costs, from the key handed to the program to the bytes ready for
// the next key wait, and those of the flush alone (where the CPU counts them).
// The plan cases open a plan of the demo kitchen from the main menu, and its dish list;
// the editor cases a plan of 59 rows, three pages.
//
// A changed run's own bytes: one absolute move, an SGR where the look changes, its
// glyphs, and for a wide glyph a terminal may draw narrow the blank and the move that
// keep the next column in place. A repaint's own bytes: each line erased in its
// colour, then its runs of non-blank cells written that way.
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/demo_kitchen.h"
#include "common/env.h"
#include "common/shokuhin.h"
#include "mzorv/mzorv.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/termwriter.h"
#include "platform/testhost.h"
#include "zorv/kensaku.h"
#include "zorv/shokuhin.h"
#include "zorv/zorv.h"

namespace {

using pc::Key;
using pc::test::Keys;

// A data directory of 60 foods and 25 nutrients in a temporary folder, made current
// (narrow literals are Shift-JIS already).
class Kitchen {
 public:
  Kitchen() {
    char tmpl[] = "/tmp/screen-bytes-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream("DATA.ENV", std::ios::binary) << "\r\n";
    std::ofstream mname("MNAME.DAT", std::ios::binary);
    for (int i = 1; i <= 25; ++i) mname << "栄養素" << i << " 6.1 " << i << " Y 100\r\n";
    mname << "廃棄率 5.1 26 Y 100\r\n食品群 5.0 27 Y 100\r\n";
    std::ofstream names("FNAME40.DAT", std::ios::binary);
    std::ofstream table("FTABLE25.DAT", std::ios::binary);
    for (int n = 1; n <= 60; ++n) {
      names << name40(("食品" + std::to_string(n)).c_str()).c_str() << "\r\n";
      Element e;
      for (int k = 0; k < kEiyosoMax; ++k) e.element[k] = static_cast<float>(n * 10 + k);
      uint8_t bytes[kElementSize];
      pack_element(e, bytes);
      table.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
  }
  ~Kitchen() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_, old_;
};

// The demo kitchen with its first plan made as long as a plan can be, 59 rows: the
// dishes of the next plan and its own first dish once more added.
class LongPlanKitchen {
 public:
  LongPlanKitchen() {
    char tmpl[] = "/tmp/screen-bytes-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::filesystem::copy(std::filesystem::path(VAXEL_SOURCE_DIR) / "demo", "demo", std::filesystem::copy_options::recursive);
    lengthen_first_plan("demo/plans.tsv");
    std::ofstream("DATA.ENV", std::ios::binary) << "data\\\r\n";
    const std::string command = std::string(VAXEL_MKDEMO) + " demo data";
    if (std::system(command.c_str()) != 0) std::abort();
    age_files("data");
    ev = Env();
    initenv();
  }
  ~LongPlanKitchen() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  static void lengthen_first_plan(const std::filesystem::path& plans) {
    std::ifstream in(plans, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    // A plan's line: its name, six head counts, then its dishes.
    auto dishes_of = [&lines](std::string_view plan) {
      for (const std::string& line : lines) {
        if (!line.starts_with(plan)) continue;
        size_t tab = 0;
        for (int k = 0; k < 7; ++k) tab = line.find('\t', tab + 1);
        return line.substr(tab);
      }
      std::abort();
    };
    const std::string own = dishes_of("HS261001");
    const std::string more = dishes_of("HS261002") + own.substr(0, own.find('\t', 1));
    std::ofstream out(plans, std::ios::binary);
    for (const std::string& line : lines) out << line << (line.starts_with("HS261001") ? more : "") << "\n";
  }

  std::filesystem::path dir_, old_;
};

// Instructions this process has run in user space, as the CPU counts them; 0 without a
// counter.
class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr a{};
    a.type = PERF_TYPE_HARDWARE;
    a.size = sizeof a;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
  }
  ~InstructionCounter() {
    if (fd_ >= 0) close(fd_);
  }
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;
  uint64_t read() const {
    uint64_t n = 0;
    if (fd_ < 0 || ::read(fd_, &n, sizeof n) != sizeof n) return 0;
    return n;
  }

 private:
  int fd_;
};

// The look of a cell, as far as the terminal sees it.
struct Look {
  uint8_t attr;
  int plane;
  bool operator==(const Look&) const = default;
};

Look look_at(const pc::Screen& s, int x, int y) { return {s.at(x, y).attr, s.plane_colour_at(x, y)}; }

size_t cup_bytes(int x, int y) { return 4 + std::to_string(y + 1).size() + std::to_string(x + 1).size(); }
constexpr size_t kSgrBytes = 8;  // "\033[3f;4bm"

size_t glyph_bytes(const pc::Screen& s, int x, int y, int& width) {
  const pc::Cell& c = s.at(x, y);
  std::string utf8;
  width = 1;
  if (c.half == pc::Half::Left && x + 1 < pc::kColumns) {
    const char32_t g = pc::double_glyph(c.code);
    pc::append_utf8(utf8, g);
    width = 2;
    if (!pc::glyph_surely_wide(g)) return utf8.size() + 1 + cup_bytes(x + 1, y) + cup_bytes(x, y);
    return utf8.size();
  }
  pc::append_utf8(utf8, pc::single_glyph(static_cast<uint8_t>(c.code)));
  return utf8.size();
}

bool same_cell(const pc::Screen& a, const pc::Screen& b, int x, int y) {
  return a.at(x, y) == b.at(x, y) && look_at(a, x, y) == look_at(b, x, y);
}

// The own bytes of the cells that changed from before to after; the look is sent
// where it differs from the look sent last, and once at the start.
size_t changed_cells_bytes(const pc::Screen& before, const pc::Screen& after) {
  size_t total = 0;
  bool pen_known = false;
  Look pen{};
  for (int y = 0; y < pc::kLines; ++y) {
    bool in_run = false;
    for (int x = 0; x < pc::kColumns;) {
      if (same_cell(before, after, x, y)) {
        in_run = false;
        ++x;
        continue;
      }
      if (!in_run) total += cup_bytes(x, y);
      const Look l = look_at(after, x, y);
      if (!pen_known || l != pen) total += kSgrBytes;
      in_run = true;
      pen_known = true;
      pen = l;
      int width = 1;
      total += glyph_bytes(after, x, y, width);
      x += width;
    }
  }
  return total;
}

bool blank(const pc::Screen& s, int x, int y, const Look& ground) {
  const pc::Cell& c = s.at(x, y);
  return c.half == pc::Half::Single && (c.code == ' ' || (c.attr & pc::attr::kVisible) == 0) &&
         look_at(s, x, y) == ground;
}

// Every line erased in the colour of its first cell, then what is not blank.
size_t repaint_bytes(const pc::Screen& s) {
  size_t total = 0;
  for (int y = 0; y < pc::kLines; ++y) {
    const Look ground = look_at(s, 0, y);
    total += cup_bytes(0, y) + kSgrBytes + 6;  // "\033[80X"
    bool in_run = false;
    Look pen = ground;
    for (int x = 0; x < pc::kColumns;) {
      if (blank(s, x, y, ground)) {
        in_run = false;
        ++x;
        continue;
      }
      if (!in_run) total += cup_bytes(x, y);
      const Look l = look_at(s, x, y);
      if (l != pen) total += kSgrBytes;
      in_run = true;
      pen = l;
      int width = 1;
      total += glyph_bytes(s, x, y, width);
      x += width;
    }
  }
  return total;
}

// What the writer sent at each key wait of a run, with the screen it showed, and the
// instructions since the key before was handed out and those of the flush.
struct Shot {
  std::string bytes;
  pc::Screen screen;
  uint64_t key_instructions = 0;
  uint64_t flush_instructions = 0;
};

using Shots = std::vector<Shot>;

template <class K>
Shots shots_of(const std::vector<pc::KeyEvent>& keys, const std::function<void()>& program) {
  K kitchen;
  pc::test::TestHost host(keys);
  initenv();
  pc::TermWriter writer;
  Shots shots;
  const InstructionCounter counter;
  uint64_t key_handed = counter.read();
  host.on_key_wait = [&] {
    const uint64_t waiting = counter.read();
    std::string bytes = writer.flush(pc::screen(), pc::console());
    const uint64_t flushed = counter.read();
    shots.push_back({std::move(bytes), pc::screen(), flushed - key_handed, flushed - waiting});
    key_handed = counter.read();
  };
  pc::test::run(program);
  return shots;
}

// What was sent against the own bytes, on the shots of a run of the program.
struct Bytes {
  size_t sent = 0;
  size_t own = 0;
  uint64_t key_instructions = 0;
  uint64_t flush_instructions = 0;
};

void measure(benchmark::State& state, const std::function<Shots()>& run, Bytes (*count)(const Shots&)) {
  Bytes b;
  for (auto _ : state) b = count(run());
  state.counters["bytes"] = static_cast<double>(b.sent);
  state.counters["own"] = static_cast<double>(b.own);
  state.counters["ratio"] = static_cast<double>(b.sent) / static_cast<double>(b.own);
  if (b.key_instructions == 0) return;
  state.counters["key_instr"] = static_cast<double>(b.key_instructions);
  state.counters["flush_instr"] = static_cast<double>(b.flush_instructions);
}

// The bytes of the last key against the changed cells' own bytes.
Bytes last_key(const Shots& shots) {
  const Shot& before = shots[shots.size() - 2];
  const Shot& after = shots.back();
  if (std::getenv("SHOW_BYTES") != nullptr) std::fprintf(stderr, "%s\n", after.bytes.c_str());
  return {after.bytes.size(), changed_cells_bytes(before.screen, after.screen), after.key_instructions,
          after.flush_instructions};
}

// A full repaint of the last screen, against erasing it and writing its text.
Bytes repaint(const Shots& shots) {
  pc::TermWriter fresh;
  pc::Screen last = shots.back().screen;
  pc::console().set_cursor_visible(false);
  return {fresh.flush(last, pc::console()).size(), repaint_bytes(last)};
}

void key_case(benchmark::State& state, const Keys& keys, const std::function<void()>& program) {
  measure(state, [&] { return shots_of<Kitchen>(keys, program); }, last_key);
}

void repaint_case(benchmark::State& state, const Keys& keys, const std::function<void()>& program) {
  measure(state, [&] { return shots_of<Kitchen>(keys, program); }, repaint);
}

void plan_key_case(benchmark::State& state, const Keys& keys) {
  measure(state, [&] { return shots_of<DemoKitchen>(keys, zorv_main); }, last_key);
}

void long_plan_key_case(benchmark::State& state, const Keys& keys) {
  measure(state, [&] { return shots_of<LongPlanKitchen>(keys, zorv_main); }, last_key);
}

const Keys kLauncherDown = Keys().key(Key::Down);
const Keys kValueDigit = Keys().text("1\r5");
const Keys kHighlightMove = Keys().utf8(u8"食品\r").key(Key::Down);
const Keys kPageFlip = Keys().utf8(u8"食品\r").key(Key::Down, 18);
const Keys kOpenPlan = Keys().text("3\r2\rHS261001");
const Keys kDishList = Keys().text("3\r2\rHS261001").key(Key::F1);
// The list of plans, HS261001 the seventh; Return opens it.
const Keys kOpenFromList = Keys().text("3\r2\r\r").key(Key::Right, 6).text("\r");
const Keys kEditorCursor = Keys(kOpenPlan).key(Key::Down);
const Keys kEditorDigit = Keys(kOpenPlan).text("5");
const Keys kEditorPageFlip = Keys(kOpenPlan).key(Key::Down, 22);
const Keys kEditorSpace = Keys(kOpenPlan).text(" ");

void search_panel() { sh.shokuhin_kensaku(35, 1); }

void BM_KeyLauncherDown(benchmark::State& s) { key_case(s, kLauncherDown, mzorv_main); }
void BM_KeyValueDigit(benchmark::State& s) { key_case(s, kValueDigit, shokuhintese); }
void BM_KeyHighlightMove(benchmark::State& s) { key_case(s, kHighlightMove, search_panel); }
void BM_KeyPageFlip(benchmark::State& s) { key_case(s, kPageFlip, search_panel); }
void BM_KeyOpenPlan(benchmark::State& s) { plan_key_case(s, kOpenPlan); }
void BM_KeyDishList(benchmark::State& s) { plan_key_case(s, kDishList); }
void BM_KeyOpenFromList(benchmark::State& s) { long_plan_key_case(s, kOpenFromList); }
void BM_KeyEditorCursor(benchmark::State& s) { long_plan_key_case(s, kEditorCursor); }
void BM_KeyEditorDigit(benchmark::State& s) { long_plan_key_case(s, kEditorDigit); }
void BM_KeyEditorPageFlip(benchmark::State& s) { long_plan_key_case(s, kEditorPageFlip); }
void BM_KeyEditorSpace(benchmark::State& s) { long_plan_key_case(s, kEditorSpace); }
void BM_RepaintLauncher(benchmark::State& s) { repaint_case(s, kLauncherDown, mzorv_main); }
void BM_RepaintValueTable(benchmark::State& s) { repaint_case(s, kValueDigit, shokuhintese); }
void BM_RepaintSearchList(benchmark::State& s) { repaint_case(s, kPageFlip, search_panel); }

BENCHMARK(BM_KeyLauncherDown);
BENCHMARK(BM_KeyValueDigit);
BENCHMARK(BM_KeyHighlightMove);
BENCHMARK(BM_KeyPageFlip);
BENCHMARK(BM_KeyOpenPlan);
BENCHMARK(BM_KeyDishList);
BENCHMARK(BM_KeyOpenFromList);
BENCHMARK(BM_KeyEditorCursor);
BENCHMARK(BM_KeyEditorDigit);
BENCHMARK(BM_KeyEditorPageFlip);
BENCHMARK(BM_KeyEditorSpace);
BENCHMARK(BM_RepaintLauncher);
BENCHMARK(BM_RepaintValueTable);
BENCHMARK(BM_RepaintSearchList);

}  // namespace

BENCHMARK_MAIN();
