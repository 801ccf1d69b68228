// Bytes and time of one terminal flush: a one-cell change, a changed block of
// Japanese text in frames, a full repaint; the last two also for a terminal that draws
// ambiguous characters wide, which gets the frames in DEC line drawing.
#include <benchmark/benchmark.h>

#include <string_view>

#include "platform/console.h"
#include "platform/screen.h"
#include "platform/sjis.h"
#include "platform/termwriter.h"

namespace {

constexpr int kBlockTop = 1;
constexpr int kBlockLines = 22;

void put_text(pc::Screen& s, int x, int y, std::string_view sjis, uint8_t a) {
  for (size_t i = 0; i < sjis.size() && x < pc::kColumns; ++i) {
    const auto b = static_cast<uint8_t>(sjis[i]);
    if (pc::is_sjis_lead(b) && i + 1 < sjis.size()) {
      s.put_double(x, y, static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(sjis[++i])), a);
      x += 2;
    } else {
      s.put_single(x++, y, b, a);
    }
  }
}

// A framed list screen: frame lines of graphic codes, rows of dish names and numbers,
// every other row in another colour. variant changes every text cell.
void fill_block(pc::Screen& s, int variant) {
  const uint8_t frame = 0xA1;  // cyan
  const uint8_t text = variant % 2 == 0 ? pc::attr::kWhite : 0xC1;
  for (int y = kBlockTop; y < kBlockTop + kBlockLines; ++y) {
    const bool edge = y == kBlockTop || y == kBlockTop + kBlockLines - 1;
    for (int x = 0; x < pc::kColumns; ++x) {
      const bool side = x == 0 || x == pc::kColumns - 1;
      s.put_single(x, y, edge ? 0x95 : side ? 0x96 : ' ', frame);
    }
    if (edge) continue;
    const uint8_t a = y % 2 == 0 ? text : static_cast<uint8_t>(text ^ pc::attr::kReverse);
    put_text(s, 2, y, variant % 2 == 0 ? "肉じゃが  ※①  鶏の照り焼き" : "ほうれん草のおひたし ▲ｶﾚｰ", a);
    put_text(s, 44, y, variant % 2 == 0 ? "123.4 kcal  56.7 g" : "987.6 kcal  12.3 g", a);
  }
}

struct Fixture {
  explicit Fixture(pc::AmbiguousWidth width = pc::AmbiguousWidth::Narrow) {
    writer.set_ambiguous_width(width);
    fill_block(screen, 0);
    writer.flush(screen, console);
  }
  pc::Screen screen;
  pc::Console console;
  pc::TermWriter writer;
};

void BM_OneCellChange(benchmark::State& state) {
  Fixture f;
  size_t bytes = 0;
  uint8_t c = 'A';
  for (auto _ : state) {
    c = c == 'A' ? 'B' : 'A';
    f.screen.put_single(40, 24, c, pc::attr::kWhite);
    bytes = f.writer.flush(f.screen, f.console).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneCellChange);

void changed_block(benchmark::State& state, pc::AmbiguousWidth width) {
  Fixture f(width);
  double bytes = 0;
  int variant = 0;
  for (auto _ : state) {
    fill_block(f.screen, ++variant);
    bytes += static_cast<double>(f.writer.flush(f.screen, f.console).size());
  }
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}

void full_repaint(benchmark::State& state, pc::AmbiguousWidth width) {
  Fixture f(width);
  size_t bytes = 0;
  for (auto _ : state) {
    f.writer.invalidate();
    bytes = f.writer.flush(f.screen, f.console).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ChangedBlock(benchmark::State& state) { changed_block(state, pc::AmbiguousWidth::Narrow); }
void BM_ChangedBlockLineDrawing(benchmark::State& state) { changed_block(state, pc::AmbiguousWidth::Wide); }
void BM_FullRepaint(benchmark::State& state) { full_repaint(state, pc::AmbiguousWidth::Narrow); }
void BM_FullRepaintLineDrawing(benchmark::State& state) { full_repaint(state, pc::AmbiguousWidth::Wide); }
BENCHMARK(BM_ChangedBlock);
BENCHMARK(BM_ChangedBlockLineDrawing);
BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_FullRepaintLineDrawing);

}  // namespace

BENCHMARK_MAIN();
