#include "namae.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "common/shokuhin.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kNoWord = static_cast<size_t>(-1);
constexpr std::string_view kWideBlank = "　";
// What stands for the end of a name among the words that follow a run of words.
constexpr std::string_view kEnd = "\n";

// Words that stand first after different class words: they name what was made, and the
// class word before them names the food (（いわし類） 缶詰, （だいこん類） 漬物).
constexpr std::string_view kMadeOf[] = {"加工品", "缶詰", "漬物"};

bool is_sjis_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// A lead byte without a second byte that can follow it is a byte of its own.
size_t char_length(std::string_view s, size_t i) {
  const bool pair = pc::is_sjis_lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size() &&
                    is_sjis_trail(static_cast<uint8_t>(s[i + 1]));
  return pair ? 2 : 1;
}

size_t char_count(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += char_length(s, i)) ++n;
  return n;
}

std::string_view first_char(std::string_view s) { return s.substr(0, s.empty() ? 0 : char_length(s, 0)); }

std::string_view last_char(std::string_view s) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); i += char_length(s, i)) start = i;
  return s.substr(start);
}

// Whether s ends with tail on a character boundary (a trail byte is no end of a word).
bool ends_with_text(std::string_view s, std::string_view tail) {
  if (tail.size() > s.size()) return false;
  const size_t from = s.size() - tail.size();
  size_t i = 0;
  while (i < from) i += char_length(s, i);
  return i == from && s.substr(from) == tail;
}

// The longest prefix of at most max bytes on a character boundary, without trailing blanks.
std::string fitted(std::string_view s, size_t max) {
  std::string out(s.substr(0, pc::sjis_fit(s, max)));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool is_one_of(std::string_view text, const auto& list) {
  return std::find(std::begin(list), std::end(list), text) != std::end(list);
}

// A word of an official name as the kitchen name shows it.
struct Word {
  std::string text;      // brackets dropped, full-width letters and digits half-width
  bool heading = false;  // a class word: in brackets, or a heading such as 煮物類 or その他
};

// The half-width letter or digit of a full-width one (82 4F is ０, 82 60 Ａ, 82 81 ａ), or 0.
char half_width(std::string_view ch) {
  if (ch.size() != 2 || static_cast<uint8_t>(ch[0]) != 0x82) return 0;
  const auto b = static_cast<uint8_t>(ch[1]);
  if (b >= 0x4F && b <= 0x58) return static_cast<char>('0' + (b - 0x4F));
  if (b >= 0x60 && b <= 0x79) return static_cast<char>('A' + (b - 0x60));
  if (b >= 0x81 && b <= 0x9A) return static_cast<char>('a' + (b - 0x81));
  return 0;
}

// Full-width letters and digits as half-width ones: a byte saved on each (Ｃ１０ → C10).
std::string narrowed(std::string_view word) {
  std::string out;
  for (size_t i = 0; i < word.size();) {
    const std::string_view ch = word.substr(i, char_length(word, i));
    i += ch.size();
    if (const char c = half_width(ch); c != 0) {
      out += c;
    } else {
      out += ch;
    }
  }
  return out;
}

struct Brackets {
  std::string_view open;
  std::string_view close;
};
// The table closes a few ［ with 〕 (［ハム類〕).
constexpr Brackets kBrackets[] = {{"＜", "＞"}, {"（", "）"}, {"［", "］"}, {"［", "〕"}};

Word word_of(std::string_view raw) {
  const std::string_view first = first_char(raw);
  const std::string_view last = last_char(raw);
  for (const Brackets& b : kBrackets) {
    if (raw.size() > first.size() && first == b.open && last == b.close) {
      return {narrowed(raw.substr(first.size(), raw.size() - first.size() - last.size())), true};
    }
  }
  return {narrowed(raw), last == "類" || raw == "その他"};
}

// Blanks of either width and control codes separate the words; the table has a few
// half-width blanks among its full-width ones. A lead byte without its second byte is
// dropped, so that no name holds half a character.
std::vector<Word> words_of(std::string_view official) {
  std::vector<Word> words;
  size_t start = 0;
  auto end_word = [&](size_t at) {
    if (at == start) return;
    Word w = word_of(official.substr(start, at - start));
    if (!w.text.empty()) words.push_back(std::move(w));
  };
  for (size_t i = 0; i < official.size();) {
    const size_t n = char_length(official, i);
    const std::string_view ch = official.substr(i, n);
    const auto b = static_cast<uint8_t>(ch[0]);
    const bool blank = ch == kWideBlank || (n == 1 && (b <= ' ' || b == 0x7F || pc::is_sjis_lead(b)));
    if (blank) end_word(i);
    i += n;
    if (blank) start = i;
  }
  end_word(official.size());
  return words;
}

size_t first_plain(const std::vector<Word>& words) {
  for (size_t i = 0; i < words.size(); ++i) {
    if (!words[i].heading) return i;
  }
  return kNoWord;
}

bool names_what_was_made(const std::vector<Word>& words, size_t i) {
  return is_one_of(words[i].text, kMadeOf) && i > 0 && words[i - 1].heading;
}

struct Food {
  std::vector<Word> words;
  std::vector<bool> required;       // the food and the state
  std::vector<bool> kept;           // the words the name shows
  std::vector<std::string> texts;   // every word's text, sorted, for has()
  size_t food = kNoWord;            // the word that names the food
  size_t state = kNoWord;           // the last word out of brackets, after the food

  bool has(const std::string& text) const { return std::binary_search(texts.begin(), texts.end(), text); }
  bool plain_between() const {
    for (size_t i = food + 1; i < state; ++i) {
      if (!words[i].heading && !required[i]) return true;
    }
    return false;
  }
};

Food parsed(std::string_view official) {
  Food f;
  f.words = words_of(official);
  for (const Word& w : f.words) f.texts.push_back(w.text);
  std::sort(f.texts.begin(), f.texts.end());
  f.required.assign(f.words.size(), false);
  const size_t first = first_plain(f.words);
  if (first == kNoWord) {
    if (!f.words.empty()) f.food = 0;  // class words only: the first stands for the food
  } else {
    f.food = names_what_was_made(f.words, first) ? first - 1 : first;
    f.required[first] = true;
    size_t last = f.words.size() - 1;
    while (f.words[last].heading) --last;
    if (last > first) {
      f.state = last;
      f.required[last] = true;
    }
  }
  if (f.food != kNoWord) f.required[f.food] = true;
  f.kept = f.required;
  return f;
}

const std::string& food_key(const Food& f) {
  static const std::string none;
  return f.food == kNoWord ? none : f.words[f.food].text;
}

std::string joined(const std::vector<Word>& words, const std::vector<bool>& kept) {
  std::string name;
  for (size_t i = 0; i < words.size(); ++i) {
    if (!kept[i]) continue;
    if (!name.empty()) name += ' ';
    name += words[i].text;
  }
  return name;
}

std::string name_of(const Food& f) { return joined(f.words, f.kept); }

// The food, the words out of brackets after it, and the state: where a name branches.
std::vector<size_t> path_of(const Food& f) {
  std::vector<size_t> path;
  for (size_t i = 0; i < f.words.size(); ++i) {
    if (f.required[i] || (f.food != kNoWord && i > f.food && !f.words[i].heading)) path.push_back(i);
  }
  return path;
}

// Whether the foods whose paths begin alike go on in more than one way after it.
class Branches {
 public:
  explicit Branches(const std::vector<Food>& foods) {
    for (const Food& f : foods) {
      std::string prefix;
      for (const size_t i : path_of(f)) {
        note(prefix, f.words[i].text);
        prefix += f.words[i].text;
        prefix += kEnd;
      }
      note(prefix, kEnd);
    }
  }
  bool branch_after(const std::string& prefix) const {
    const auto it = next_.find(prefix);
    return it != next_.end() && it->second.more;
  }

 private:
  struct Next {
    std::string first;
    bool more = false;
  };
  void note(const std::string& prefix, std::string_view next) {
    const auto [it, added] = next_.try_emplace(prefix, Next{std::string(next)});
    if (!added && it->second.first != next) it->second.more = true;
  }
  std::unordered_map<std::string, Next> next_;
};

// A word out of brackets between the food and the state stays where the foods whose names
// begin with the same words do not all go on with it: every きんとき goes on with 根, and
// after きんとき 根 皮つき tells it from 皮なし.
void keep_words_that_branch(std::vector<Food>& foods) {
  const Branches branches(foods);
  for (Food& f : foods) {
    if (f.food == kNoWord) continue;
    const std::string& state = f.state == kNoWord ? food_key(f) : f.words[f.state].text;
    std::string prefix;
    for (const size_t i : path_of(f)) {
      const std::string& text = f.words[i].text;
      if (!f.kept[i] && text != food_key(f) && text != state && branches.branch_after(prefix)) f.kept[i] = true;
      prefix += text;
      prefix += kEnd;
    }
  }
}

std::string food_and_state(const Food& f) { return food_key(f) + std::string(kEnd) + f.words[f.state].text; }

// Where nothing but class words stands between the food and the state, the class word
// that the foods of the same food and state do not all have is what the food is:
// こめ 水稲めし 玄米, うし ひき肉 焼き.
void keep_class_words_alone_between(std::vector<Food>& foods) {
  std::unordered_map<std::string, std::vector<size_t>> alike;
  for (size_t k = 0; k < foods.size(); ++k) {
    if (foods[k].state != kNoWord) alike[food_and_state(foods[k])].push_back(k);
  }
  for (size_t k = 0; k < foods.size(); ++k) {
    Food& f = foods[k];
    if (f.state == kNoWord || f.plain_between()) continue;
    const std::vector<size_t>& same = alike[food_and_state(f)];
    for (size_t i = 0; i < f.words.size(); ++i) {
      if (f.kept[i] || !f.words[i].heading) continue;
      const auto lacks = [&](size_t other) { return other != k && !foods[other].has(f.words[i].text); };
      if (std::any_of(same.begin(), same.end(), lacks)) f.kept[i] = true;
    }
  }
}

// Names that are still alike each take the first word, from the left, that not all the
// foods of that name have; a name the kitchen has already takes its first word left out.
void add_words_until_unique(std::vector<Food>& foods, const std::set<std::string>& taken) {
  for (bool added = true; added;) {
    added = false;
    std::vector<std::string> names;
    std::unordered_map<std::string, std::vector<size_t>> by_name;
    for (size_t k = 0; k < foods.size(); ++k) {
      names.push_back(name_of(foods[k]));
      by_name[names.back()].push_back(k);
    }
    for (size_t k = 0; k < foods.size(); ++k) {
      const std::vector<size_t>& same = by_name[names[k]];
      if (same.size() < 2 && !taken.contains(names[k])) continue;
      Food& f = foods[k];
      for (size_t i = 0; i < f.words.size(); ++i) {
        if (f.kept[i]) continue;
        const auto lacks = [&](size_t other) { return other != k && !foods[other].has(f.words[i].text); };
        if (same.size() < 2 || std::any_of(same.begin(), same.end(), lacks)) {
          f.kept[i] = true;
          added = true;
          break;
        }
      }
    }
  }
}

// What a name longer than 40 bytes may lose, and what it must keep telling.
class Fitting {
 public:
  Fitting(const std::vector<Food>& foods, const std::set<std::string>& taken) : foods_(foods), taken_(taken) {
    for (size_t k = 0; k < foods.size(); ++k) {
      ++used_[name_of(foods[k])];
      siblings_[food_key(foods[k])].push_back(k);
      std::vector<std::string> texts = foods[k].texts;
      texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
      for (const std::string& t : texts) ++having_[food_key(foods[k]) + std::string(kEnd) + t];
    }
  }

  // The name within 40 bytes: words left out while it stays unique and describes no
  // other food, then the longest words shortened, then the end cut.
  std::string fit(Food& f, size_t k) {
    for (const size_t i : droppable(f)) {
      if (name_of(f).size() <= kNameBytes) break;
      try_leaving_out(f, k, i);
    }
    std::vector<Word> words = f.words;
    while (joined(words, f.kept).size() > kNameBytes) {
      if (!shorten_longest(f, words)) break;
    }
    return fitted(joined(words, f.kept), kNameBytes);
  }

 private:
  // The notes after the state first, from the right; then the words out of brackets that
  // a fifth or more of the foods of the same food have (果実飲料, フライ用冷凍食品), the
  // most common first. Class words between stay: they are what the food differs in.
  std::vector<size_t> droppable(const Food& f) const {
    std::vector<size_t> order;
    for (size_t i = f.words.size(); f.state != kNoWord && i-- > f.state + 1;) {
      if (f.kept[i] && f.words[i].heading) order.push_back(i);
    }
    const size_t siblings = siblings_.at(food_key(f)).size();
    std::vector<size_t> common;
    for (size_t i = 0; i < f.words.size(); ++i) {
      if (f.kept[i] && !f.required[i] && !f.words[i].heading && 5 * having(f, i) >= siblings) common.push_back(i);
    }
    std::stable_sort(common.begin(), common.end(), [&](size_t a, size_t b) { return having(f, a) > having(f, b); });
    order.insert(order.end(), common.begin(), common.end());
    return order;
  }

  size_t having(const Food& f, size_t i) const {
    return having_.at(food_key(f) + std::string(kEnd) + f.words[i].text);
  }

  void try_leaving_out(Food& f, size_t k, size_t i) {
    const std::string before = name_of(f);
    f.kept[i] = false;
    const std::string after = name_of(f);
    if (used_[after] > 0 || taken_.contains(after) || describes_another(f, k)) {
      f.kept[i] = true;
      return;
    }
    --used_[before];
    ++used_[after];
  }

  // Whether another food of the same food has every word the name shows: the name would
  // describe that food as well (うし 乳用肥育牛肉 かたロース 生 without 皮下脂肪なし).
  bool describes_another(const Food& f, size_t k) const {
    for (const size_t other : siblings_.at(food_key(f))) {
      if (other == k) continue;
      bool all = true;
      for (size_t i = 0; i < f.words.size() && all; ++i) all = !f.kept[i] || foods_[other].has(f.words[i].text);
      if (all) return true;
    }
    return false;
  }

  // One character off the longest word between the food and the state (the leftmost of
  // equals), to no less than two; false when none is longer.
  static bool shorten_longest(const Food& f, std::vector<Word>& words) {
    size_t longest = kNoWord;
    size_t longest_chars = 2;
    for (size_t i = 0; i < words.size(); ++i) {
      if (!f.kept[i] || f.required[i]) continue;
      const size_t chars = char_count(words[i].text);
      if (chars > longest_chars) {
        longest = i;
        longest_chars = chars;
      }
    }
    if (longest == kNoWord) return false;
    std::string& text = words[longest].text;
    text.resize(text.size() - last_char(text).size());
    return true;
  }

  const std::vector<Food>& foods_;
  const std::set<std::string>& taken_;
  std::unordered_map<std::string, int> used_;
  std::unordered_map<std::string, std::vector<size_t>> siblings_;
  std::unordered_map<std::string, size_t> having_;
};

// Names still alike, empty or taken end in a number: 1, 2, … in the foods' order, the
// first that gives a name nobody has.
void number_the_alike(std::vector<KitchenName>& names, const std::set<std::string>& taken) {
  std::unordered_map<std::string, int> count;
  std::unordered_set<std::string> in_use(taken.begin(), taken.end());
  for (const KitchenName& n : names) {
    ++count[n.name];
    in_use.insert(n.name);
  }
  for (KitchenName& n : names) {
    if (count[n.name] < 2 && !taken.contains(n.name) && !n.name.empty()) continue;
    std::string numbered;
    for (int number = 1; numbered.empty() || in_use.contains(numbered); ++number) {
      const std::string digits = std::to_string(number);
      const std::string kept = fitted(n.name, kNameBytes - digits.size() - 1);
      numbered = kept.empty() ? digits : kept + " " + digits;
    }
    in_use.insert(numbered);
    n.name = numbered;
    n.numbered = true;
  }
}

struct MenuWord {
  std::string_view food;
  std::string_view menu;
};
constexpr MenuWord kMeats[] = {{"うし", "牛肉"}, {"ぶた", "豚肉"}, {"にわとり", "鶏肉"}};
constexpr MenuWord kGrains[] = {{"こむぎ", "小麦"}, {"こめ", "米"}, {"だいず", "大豆"}};
// Class words of a meat under which stand products, not cuts.
constexpr std::string_view kMeatProducts[] = {"ハム類", "プレスハム類", "ベーコン類", "ソーセージ類", "加工品", "その他"};
// Words that stand where a grain's product would and name none (こむぎ ［玄穀］ 国産 普通).
constexpr std::string_view kNoProduct[] = {"全粒", "国産", "輸入"};

// The first word out of brackets after the food; a later word it ends with is the product
// itself (角形食パン 食パン).
std::string product_word(const std::vector<Word>& words, size_t food) {
  size_t product = kNoWord;
  for (size_t i = food + 1; i < words.size(); ++i) {
    if (words[i].heading) continue;
    if (product == kNoWord) {
      product = i;
      continue;
    }
    const std::string& text = words[i].text;
    if (!text.empty() && text.size() < words[product].text.size() && ends_with_text(words[product].text, text)) {
      return text;
    }
  }
  return product == kNoWord ? std::string() : words[product].text;
}

bool has_class_word(const std::vector<Word>& words, const auto& list) {
  return std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.heading && is_one_of(w.text, list); });
}

// Rice as it is served: a class word ending in めし is ごはん, one ending in かゆ or おもゆ
// is that without its 水稲 or 陸稲.
std::string served_rice(const std::vector<Word>& words) {
  for (const Word& w : words) {
    if (!w.heading) continue;
    if (ends_with_text(w.text, "めし")) return "ごはん";
    if (!ends_with_text(w.text, "かゆ") && !ends_with_text(w.text, "おもゆ")) continue;
    const std::string_view text = w.text;
    const bool paddy_or_upland = text.starts_with("水稲") || text.starts_with("陸稲");
    return std::string(paddy_or_upland ? text.substr(std::string_view("水稲").size()) : text);
  }
  return {};
}

std::string without_rui(std::string text) {
  if (ends_with_text(text, "類") && text.size() > std::string_view("類").size()) {
    text.resize(text.size() - std::string_view("類").size());
  }
  return text;
}

std::string menu_word(const std::vector<Word>& words, size_t food) {
  const std::string& text = words[food].text;
  if (names_what_was_made(words, food)) return without_rui(words[food - 1].text);
  for (const MenuWord& meat : kMeats) {
    if (text != meat.food) continue;
    return has_class_word(words, kMeatProducts) ? product_word(words, food) : std::string(meat.menu);
  }
  if (text == "こめ") {
    if (std::string rice = served_rice(words); !rice.empty()) return rice;
  }
  for (const MenuWord& grain : kGrains) {
    if (text != grain.food) continue;
    const std::string product = product_word(words, food);
    return product.empty() || is_one_of(product, kNoProduct) ? std::string(grain.menu) : product;
  }
  if (ends_with_text(text, "料理")) {
    const std::string dish = product_word(words, food);
    return dish.empty() ? text : dish;
  }
  return text;
}

}  // namespace

std::vector<KitchenName> kitchen_names(const std::vector<OfficialFood>& official, const std::set<std::string>& taken) {
  std::vector<Food> foods;
  foods.reserve(official.size());
  for (const OfficialFood& o : official) foods.push_back(parsed(o.name));
  keep_words_that_branch(foods);
  keep_class_words_alone_between(foods);
  add_words_until_unique(foods, taken);
  Fitting fitting(foods, taken);
  std::vector<KitchenName> names;
  names.reserve(foods.size());
  for (size_t k = 0; k < foods.size(); ++k) {
    const std::string name = name_of(foods[k]);
    names.push_back({name.size() > kNameBytes ? fitting.fit(foods[k], k) : name, short_name(official[k].name)});
  }
  number_the_alike(names, taken);
  return names;
}

std::string short_name(std::string_view official) {
  const std::vector<Word> words = words_of(official);
  if (words.empty()) return {};
  const size_t food = first_plain(words);
  return fitted(food == kNoWord ? words.front().text : menu_word(words, food), kNameBytes);
}

int sharing_first_bytes(const std::vector<KitchenName>& names, size_t n) {
  std::unordered_map<std::string, int> shown;
  for (const KitchenName& k : names) ++shown[fitted(k.name, n)];
  const auto shared = [&](const KitchenName& k) { return shown[fitted(k.name, n)] > 1; };
  return static_cast<int>(std::count_if(names.begin(), names.end(), shared));
}
