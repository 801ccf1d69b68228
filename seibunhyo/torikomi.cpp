#include "torikomi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "common/chumon.h"
#include "common/env.h"
#include "common/shokuhin.h"
#include "common/textline.h"
#include "allergen_suitei.h"
#include "common/allergen.h"
#include "namae.h"
#include "platform/commit.h"
#include "seibundat.h"

namespace {

constexpr int kDishLimit = 9999;  // the biggest food number a dish or plan row holds
constexpr int kGroups = 6;        // the basic food groups of the classification ratios
constexpr float kGreenYellow = 600;  // β-carotene equivalents (µg) of a 緑黄色野菜

// A data file as it is, and as the import leaves it.
struct DataFile {
  std::string name;  // in the data directory
  bool there = false;
  std::string bytes;
  std::string after;
  bool changed() const { return after != bytes || (!there && !after.empty()); }
};

bool read_whole(const std::string& path, std::string& bytes) {
  pc::File f;
  if (!f.open(path, "rb")) return false;
  char buf[65536];
  for (size_t n; (n = f.read(buf, sizeof buf)) > 0;) bytes.append(buf, n);
  return !f.error();
}

DataFile data_file(const char* name) {
  DataFile f;
  f.name = name;
  f.there = read_whole(datapath(name), f.bytes);
  if (!f.there) f.bytes.clear();
  f.after = f.bytes;
  return f;
}

std::string trimmed_name(std::string_view line) {
  const size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end + 1));
}

// The kitchen's food files in memory, changed food by food.
class Kitchen {
 public:
  Kitchen() : names_(data_file("FNAME40.DAT")), table_(data_file("FTABLE25.DAT")),
              chumon_(data_file("CHUMON.DAT")), bunruihi_(data_file("BUNRUIHI.DAT")) {
    count_ = shokuhin_count(static_cast<long>(names_.bytes.size()));
    names_.after = names_.bytes.substr(0, std::min(names_.bytes.size(), static_cast<size_t>(count_) * kNameLine));
    if (names_.after.size() % kNameLine != 0) names_.after += "\r\n";  // a last line without its end
  }

  int count() const { return count_; }

  std::string name(int n) const {
    const size_t at = static_cast<size_t>(name_offset(n));
    return trimmed_name(std::string_view(names_.after).substr(at, kNameBytes));
  }

  void set_name(int n, const std::string& name) {
    names_.after.replace(static_cast<size_t>(name_offset(n)), kNameBytes, name40(name.c_str()).c_str());
  }

  std::string record(int n) const {
    const size_t at = static_cast<size_t>(element_offset(n));
    return at < table_.after.size() ? table_.after.substr(at, kElementSize) : std::string();
  }

  std::string ratios(int n) const {
    const size_t at = static_cast<size_t>(bunruihi_offset(n));
    return at < bunruihi_.after.size() ? bunruihi_.after.substr(at, kBunruihiSize) : std::string();
  }

  void set_record(int n, const Element& e) {
    uint8_t bytes[kElementSize];
    pack_element(e, bytes);
    put(table_.after, static_cast<size_t>(element_offset(n)), bytes, kElementSize);
  }

  // A new food: its name, record, empty order record and the ratios of its group.
  int append(const std::string& name, const Element& e) {
    ++count_;
    std::string line = name40(name.c_str()).c_str();
    names_.after += line + "\r\n";
    set_record(count_, e);
    if (chumon_.there) grow(chumon_.after, static_cast<size_t>(count_) * kChuSize);
    return count_;
  }

  // Ratios only for a food that has none: what the kitchen set is never overwritten.
  void set_ratios_if_none(int n, int group) {
    if (group < 1) return;
    const size_t at = static_cast<size_t>(bunruihi_offset(n));
    std::string& b = bunruihi_.after;
    if (b.size() >= at + kBunruihiSize &&
        std::any_of(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + kBunruihiSize),
                    [](char c) { return c != 0; })) {
      return;
    }
    Bunruihi ratios;
    ratios.parc[group - 1] = 100;
    uint8_t bytes[kBunruihiSize];
    for (int k = 0; k < kEiyosoMax; ++k) std::memcpy(bytes + 4 * k, &ratios.parc[k], 4);
    put(b, at, bytes, kBunruihiSize);
  }

  std::vector<DataFile*> files() { return {&names_, &table_, &chumon_, &bunruihi_}; }

 private:
  static void grow(std::string& bytes, size_t size) {
    if (bytes.size() < size) bytes.resize(size, '\0');
  }
  static void put(std::string& bytes, size_t at, const uint8_t* what, size_t size) {
    grow(bytes, at + size);
    bytes.replace(at, size, reinterpret_cast<const char*>(what), size);
  }

  DataFile names_, table_, chumon_, bunruihi_;
  int count_ = 0;
};

char mark_char(const TableValue& v) {
  const char c = static_cast<char>(v.mark);
  return v.footnote ? static_cast<char>(c - 'A' + 'a') : c;
}

int food_group(const std::string& bango) { return (bango[0] - '0') * 10 + (bango[1] - '0'); }

// The record of a food and the marks of its values, as the kitchen's nutrients take them.
Element element_of(const TableFood& food, const SeibunMap& map, std::string& marks) {
  Element e;
  marks.clear();
  for (int k = 0; k < kEiyosoMax; ++k) {
    const TableValue* v = map[k].empty() ? nullptr : food.values.find(map[k]);
    if (v == nullptr) {
      marks += '-';
      continue;
    }
    e.element[k] = static_cast<float>(v->number);
    marks += mark_char(*v);
  }
  const TableValue* refuse = food.values.find("REFUSE");
  if (refuse != nullptr) e.haiki = static_cast<float>(refuse->number);
  marks += refuse != nullptr ? mark_char(*refuse) : '-';
  e.gun = static_cast<int16_t>(food_group(food.bango));
  return e;
}

// The basic food group (1群 … 6群) of a food, 0 for none.
int basic_group(const TableFood& food) {
  const int g = food_group(food.bango);
  if (g >= 1 && g <= 3) return 5;
  if (g == 4 || g == 10 || g == 11 || g == 12) return 1;
  if (g == 9 || g == 13) return 2;
  if (g == 6) {
    const TableValue* beta = food.values.find("CARTBEQ");
    return beta != nullptr && beta->number >= kGreenYellow ? 3 : 4;
  }
  if (g == 7 || g == 8) return 4;
  if (g == 5 || g == 14) return 6;
  return 0;
}

// BUNRNAME.DAT names the six basic food groups, 1群 to 6群, in order.
bool six_basic_groups() {
  pc::File f;
  if (!f.open(datapath("BUNRNAME.DAT"), "r")) return false;
  std::string line;
  int k = 0;
  for (; read_text_line(f, line, 79); ++k) {
    const std::string start = std::to_string(k + 1) + "群";
    if (k >= kGroups || line.compare(0, start.size(), start) != 0) return false;
  }
  return k == kGroups;
}

std::vector<std::string> nutrient_names() {
  initsketa();
  std::vector<std::string> names;
  for (int k = 0; k < kEiyosoMax; ++k) names.emplace_back(kname[k]);
  return names;
}

bool bindings_of_kitchen(Bindings& b, ImportReport& report, int foods) {
  pc::File f;
  if (f.open(datapath("SEIBUN.DAT"), "r")) b = read_seibun_dat(f);
  if (!b.bad_lines.empty()) {
    report.error = datapath("SEIBUN.DAT") + "の" + std::to_string(b.bad_lines.front()) + "行目が正しくありません";
    return false;
  }
  for (const Binding& binding : b.foods) {
    if (binding.food <= foods) continue;
    report.error = datapath("SEIBUN.DAT") + "の食品" + std::to_string(binding.food) + "がありません";
    return false;
  }
  return true;
}

bool commit_files(const std::vector<DataFile*>& files, ImportReport& report) {
  pc::Commit set(loadfpath());
  for (const DataFile* f : files) {
    if (!f->changed()) continue;
    report.changed_files.push_back(f->name);
    pc::File* out = set.rewrite(datapath(f->name.c_str()), "wb");
    if (out == nullptr || !out->puts(f->after)) break;
  }
  if (set.commit()) return true;
  report.error = set.failed_name() + "に書き込めません";
  return false;
}

// By 食品番号: the kitchen's foods bound to it, in SEIBUN.DAT's order. Two foods of the
// kitchen may stand for one of the table.
using Bound = std::map<std::string, std::vector<Binding>>;

// The one bound food of a 食品番号 whose name the import keeps up to date: the first, when
// it still has the name the import wrote.
bool named_by_import(const Binding& b, const std::vector<Binding>& all, const Kitchen& kitchen) {
  return &b == &all.front() && !b.written_name.empty() && kitchen.name(b.food) == b.written_name;
}

// Names for the table's foods: unique among them and apart from every name the kitchen
// keeps, that is all but those the import will write again.
std::vector<KitchenName> names_for(const std::vector<const TableFood*>& foods, const Kitchen& kitchen,
                                   const Bound& bound) {
  std::set<int> renamed;
  for (const auto& [bango, all] : bound) {
    for (const Binding& b : all) {
      if (named_by_import(b, all, kitchen)) renamed.insert(b.food);
    }
  }
  std::set<std::string> taken;
  for (int n = 1; n <= kitchen.count(); ++n) {
    if (!renamed.contains(n)) taken.insert(kitchen.name(n));
  }
  std::vector<OfficialFood> official;
  for (const TableFood* f : foods) official.push_back({f->bango, f->name});
  return kitchen_names(official, taken);
}

bool same_binding(const Binding& a, const Binding& b) {
  return a.written_name == b.written_name && a.short_name == b.short_name && a.official_name == b.official_name &&
         a.marks == b.marks;
}

// How many of the kitchen's foods share the first 18 bytes of their names with another's:
// what the editor and the sheets show of a name.
int sharing_shown_names(const Kitchen& kitchen) {
  std::vector<KitchenName> names;
  for (int n = 1; n <= kitchen.count(); ++n) names.push_back({kitchen.name(n), {}, false});
  return sharing_first_bytes(names, 18);
}

// One import: the kitchen in memory, the bindings it ends with, what it counted.
struct Run {
  Kitchen kitchen;
  SeibunMap map;
  bool ratios = false;
  std::vector<Binding> result;
  ImportReport& report;
};

void describe(Binding& b, const TableFood& food, const KitchenName& name, const std::string& marks) {
  b.short_name = name.short_name;
  b.official_name = food.name;
  b.marks = marks;
}

// A food of the table no food of the kitchen stands for: a new food at the end.
void add_food(Run& run, const TableFood& food, const KitchenName& name) {
  std::string marks;
  Binding b;
  b.food = run.kitchen.append(name.name, element_of(food, run.map, marks));
  b.bango = food.bango;
  b.written_name = name.name;
  describe(b, food, name, marks);
  if (run.ratios) run.kitchen.set_ratios_if_none(b.food, basic_group(food));
  run.report.numbered += name.numbered ? 1 : 0;
  if (b.food > kDishLimit) run.report.above_9999.push_back(b.food);
  ++run.report.added;
  run.result.push_back(b);
}

// The kitchen's foods bound to a food of the table take its values in place; a name
// changes only where it is still the one the import wrote.
void update_foods(Run& run, const TableFood& food, const KitchenName& name, const std::vector<Binding>& all) {
  std::string marks;
  const Element e = element_of(food, run.map, marks);
  for (const Binding& before : all) {
    Kitchen& k = run.kitchen;
    const std::string was = k.name(before.food) + k.record(before.food) + k.ratios(before.food);
    Binding b = before;
    const bool rename = named_by_import(before, all, k);
    k.set_record(b.food, e);
    if (rename) {
      k.set_name(b.food, name.name);
      b.written_name = name.name;
    }
    if (run.ratios) k.set_ratios_if_none(b.food, basic_group(food));
    describe(b, food, name, marks);
    const bool same = was == k.name(b.food) + k.record(b.food) + k.ratios(b.food) && same_binding(before, b);
    (same ? run.report.unchanged : run.report.updated) += 1;
    run.result.push_back(b);
  }
}

// ALLERGEN.DAT with the allergens inferred for the table's foods; a line a person set is
// never replaced. A file with a line it cannot read is left for the person to mend first.
bool infer_allergens(const Run& run, const std::set<std::string>& in_table, DataFile& file, ImportReport& report) {
  const AllergenNames names = load_allergen_names();
  pc::File f;
  AllergenTable table;
  if (f.open_memory(file.bytes, "r")) table = read_allergen_table(f, names);
  if (!table.bad_lines.empty()) {
    report.error = datapath(kAllergenFile) + "の" + std::to_string(table.bad_lines.front()) + "行目が正しくありません";
    return false;
  }
  for (const Binding& b : run.result) {
    if (!in_table.contains(b.bango)) continue;
    const auto at = table.foods.find(b.food);
    if (at != table.foods.end() && !at->second.inferred) continue;
    const AllergenSet set = inferred_allergens(b.bango, b.official_name, names);
    if (set == 0) {
      table.foods.erase(b.food);
      continue;
    }
    table.foods[b.food] = {set, true};
  }
  for (const auto& [food, entry] : table.foods) report.allergen_lines += entry.inferred ? 1 : 0;
  const std::string text = allergen_table_text(table, names, [&](int food) {
    return food <= run.kitchen.count() ? run.kitchen.name(food) : std::string();
  });
  if (file.there || report.allergen_lines > 0) file.after = text;
  return true;
}

}  // namespace

SeibunMap kitchen_map(bool& from_file) {
  pc::File f;
  from_file = f.open(datapath("SEIBUN.MAP"), "r");
  if (from_file) return read_seibun_map(f);
  return seibun_map_of_names(nutrient_names());
}

std::set<std::string> wanted_identifiers(const SeibunMap& map) {
  std::set<std::string> wanted = {"REFUSE", "CARTBEQ"};
  for (const std::string& id : map) {
    if (!id.empty()) wanted.insert(id);
  }
  return wanted;
}

bool import_foods(const std::vector<TableFood>& table_foods, const ImportOptions& options, ImportReport& report) {
  std::vector<const TableFood*> foods;
  for (const TableFood& f : table_foods) foods.push_back(&f);
  std::sort(foods.begin(), foods.end(), [](const TableFood* a, const TableFood* b) { return a->bango < b->bango; });
  bool map_from_file = false;
  Run run{Kitchen{}, kitchen_map(map_from_file), six_basic_groups(), {}, report};
  const std::vector<std::string> nutrients = nutrient_names();
  for (int k = 0; k < kEiyosoMax; ++k) {
    if (run.map[k].empty()) report.unmapped.push_back(nutrients[static_cast<size_t>(k)]);
  }
  Bindings bindings;
  if (!bindings_of_kitchen(bindings, report, run.kitchen.count())) return false;
  Bound bound;
  for (const Binding& b : bindings.foods) bound[b.bango].push_back(b);
  int new_foods = 0;
  for (const TableFood* f : foods) new_foods += bound.contains(f->bango) || options.update_only ? 0 : 1;
  if (run.kitchen.count() + new_foods > kShokuhinMax) {
    report.error = "食品が" + std::to_string(kShokuhinMax) + "を超えます(" + std::to_string(run.kitchen.count()) + "+" +
                   std::to_string(new_foods) + ")";
    return false;
  }

  const std::vector<KitchenName> names = names_for(foods, run.kitchen, bound);
  std::set<std::string> in_file;
  for (size_t i = 0; i < foods.size(); ++i) {
    in_file.insert(foods[i]->bango);
    const auto b = bound.find(foods[i]->bango);
    if (b != bound.end()) {
      update_foods(run, *foods[i], names[i], b->second);
    } else if (!options.update_only) {
      add_food(run, *foods[i], names[i]);
    }
  }
  for (const auto& [bango, all] : bound) {
    if (in_file.contains(bango)) continue;
    for (const Binding& b : all) {
      report.missing.push_back(std::to_string(b.food) + " " + bango);
      run.result.push_back(b);
    }
  }

  DataFile seibun = data_file("SEIBUN.DAT");
  seibun.after = seibun_dat_text(run.result);
  DataFile map_file = data_file("SEIBUN.MAP");
  if (!map_from_file) map_file.after = seibun_map_text(run.map, nutrients);
  std::vector<DataFile*> files = run.kitchen.files();
  files.push_back(&seibun);
  files.push_back(&map_file);
  DataFile allergens = data_file(kAllergenFile);
  if (!infer_allergens(run, in_file, allergens, report)) return false;
  files.push_back(&allergens);
  report.sharing18 = sharing_shown_names(run.kitchen);
  return options.check || commit_files(files, report);
}
