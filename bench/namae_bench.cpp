// Naming a whole official table's foods for the kitchen, as vaxel-import does once per
// import: 2,538 names built the way the table builds its own, with class words, cuts,
// parts of the food and states, many of them longer than 40 bytes.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <vector>

#include "seibunhyo/namae.h"

namespace {

std::vector<OfficialFood> table() {
  const std::string foods[] = {"うし", "ぶた", "にわとり", "こめ", "こむぎ", "だいず", "まあじ", "たいせいようさけ",
                               "うんしゅうみかん", "デニッシュペストリー"};
  const std::string classes[] = {"［和牛肉］", "［乳用肥育牛肉］", "［輸入牛肉］", "（液状乳類）", "［水稲めし］", "［パン類］"};
  const std::string parts[] = {"かたロース", "リブロース", "サーロイン", "果実飲料", "中華スタイル即席カップめん",
                               "塊根", "若茎", "あん入り"};
  const std::string kinds[] = {"脂身つき", "皮下脂肪なし", "赤肉", "皮つき", "皮なし", "養殖"};
  const std::string states[] = {"生", "ゆで", "焼き", "乾", "油いため", "電子レンジ調理"};
  std::vector<OfficialFood> table;
  for (const std::string& food : foods) {
    for (const std::string& klass : classes) {
      for (size_t part = 0; part < std::size(parts); ++part) {
        for (size_t kind = 0; kind < std::size(kinds); ++kind) {
          if (table.size() == 2538) return table;
          const std::string& state = states[(part + kind) % std::size(states)];
          const std::string name = "＜類＞　" + food + "　" + klass + "　" + parts[part] + "　" + kinds[kind] + "　" + state;
          table.push_back({std::to_string(table.size() + 1), name});
        }
      }
    }
  }
  return table;
}

void BM_KitchenNames(benchmark::State& state) {
  const std::vector<OfficialFood> foods = table();
  int numbered = 0;
  for (auto _ : state) {
    const std::vector<KitchenName> names = kitchen_names(foods, {});
    numbered = 0;
    for (const KitchenName& n : names) numbered += n.numbered;
    benchmark::DoNotOptimize(names.data());
  }
  state.counters["foods"] = static_cast<double>(foods.size());
  state.counters["numbered"] = numbered;
}
BENCHMARK(BM_KitchenNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
