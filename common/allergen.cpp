/*
 * Parses and writes the two allergen tables and turns sets of allergens into words for display.
 * table_words splits each line, the name list gives each allergen a position, and the food table
 * is then read against that list into bit sets. The names therefore have to be loaded first, and a
 * set has a meaning only together with the list it was read with. On writing, positions become
 * names again, and words the readers could not use are lost.
 */
#include "allergen.h"

#include <algorithm>

#include "env.h"
#include "shokuhin.h"
#include "textline.h"
#include "platform/commit.h"
#include "platform/sjis.h"

namespace {

// The marks and separators as their Shift-JIS bytes, so that the clang build of the fuzz
// targets, whose literals stay UTF-8, reads the words it writes.
constexpr const char* kMandatory = "\x8b\x60\x96\xb1";    // 義務
constexpr const char* kRecommended = "\x90\x84\x8f\xa7";  // 推奨
constexpr const char* kInferred = "\x90\x84\x92\xe8";     // 推定
constexpr const char* kChecked = "\x8a\x6d\x94\x46";      // 確認
constexpr std::string_view kDot = "\x81\x45";             // ・
constexpr std::string_view kWideBlank = "\x81\x40";       // 全角の空白
constexpr const char* kUnused = "-";  // a position no allergen takes any more

constexpr const char* kNamesHeader =
    "; アレルゲン名: 1行に1つ、名前と 義務(特定原材料) または 推奨(特定原材料に準ずるもの)\r\n"
    "; 食品アレルゲンは行の順で覚えています。新しいものは最後に足し、行の順は変えないでください。\r\n"
    "; 使わなくなったものは名前を - にします。\r\n";
constexpr const char* kTableHeader =
    "; 食品アレルゲン: 食品番号、推定(取込が食品名から推定) または 確認(人が設定)、アレルゲン名、; 食品名\r\n"
    "; 推定の行は確かめて 確認 に直してください。名前にないアレルゲンを含む食品があります。\r\n";

// The order is the position: えび gets bit 0, 小麦 bit 3, and the recommended ones go on from 9 with
// アーモンド.
constexpr const char* kDefaultMandatory[] = {"えび", "かに", "くるみ", "小麦", "そば", "卵", "乳", "落花生",
                                             "カシューナッツ"};
constexpr const char* kDefaultRecommended[] = {
    "アーモンド", "あわび", "いか",   "いくら", "オレンジ",       "キウイフルーツ", "牛肉",
    "ごま",       "さけ",   "さば",   "大豆",   "鶏肉",           "バナナ",         "豚肉",
    "マカダミアナッツ", "もも", "やまいも", "りんご", "ゼラチン", "ピスタチオ"};

// True for a byte that can end a two-byte Shift-JIS character. The range starts above ';' (0x3B)
// and the control codes, so none of those can be a character's second half.
bool trail(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// The length of the separator a text begins with: a blank, a tab, a wide blank or "・";
// a control code or half a character parts words too.
size_t separator(std::string_view s) {
  // s must not be empty. The byte is unsigned so that lead bytes, 0x81 and up, do not pass for
  // control codes.
  const auto c = static_cast<uint8_t>(s[0]);
  if (c <= ' ') return 1;
  if (s.starts_with(kWideBlank) || s.starts_with(kDot)) return 2;
  // Only the lone lead byte is skipped; the byte after it, a tab for example, is then looked at in
  // its own right.
  if (pc::is_sjis_lead(c) && (s.size() == 1 || !trail(s[1]))) return 1;
  return 0;
}

bool comment_or_blank(const std::vector<std::string>& w, const std::string& line) {
  return w.empty() || line.starts_with(";");
}

// Both readers shorten names through here, so a name too long for the list still matches when a
// food's line spells it out in full.
std::string kept_name(const std::string& word) { return word.substr(0, pc::sjis_fit(word, kAllergenName)); }

// The text of a food number: digits alone, within the food table's range.
int food_number(const std::string& word) {
  // At most five digits keep stoi within int. The result 0 means no food number, whether the word
  // is malformed, out of range or itself 0.
  if (word.empty() || word.size() > 5 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  const int n = std::stoi(word);
  return n <= kShokuhinMax ? n : 0;
}

// A food's name as a comment stays on its line.
std::string comment_text(std::string name) {
  // A CR or LF in the name would end the comment and start a new table line.
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return name;
}

}  // namespace

// Gathers whole characters into word until a separator closes it; separators in a row add no empty
// words. 12, a tab, 卵・乳 and a comment give the three words 12, 卵 and 乳.
std::vector<std::string> table_words(std::string_view line) {
  std::vector<std::string> out;
  std::string word;
  for (size_t at = 0; at < line.size() && line[at] != ';';) {
    if (const size_t sep = separator(line.substr(at)); sep > 0) {
      if (!word.empty()) out.push_back(std::move(word));
      // A moved-from string has no guaranteed content, so it is emptied before the next word.
      word.clear();
      at += sep;
      continue;
    }
    // Both bytes are there to take: separator has already cut off a lead byte that lacks its
    // trail.
    const size_t n = pc::is_sjis_lead(static_cast<uint8_t>(line[at])) ? 2 : 1;
    word.append(line.substr(at, n));
    at += n;
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

int AllergenNames::position(std::string_view name) const {
  // Unused positions have empty names. Refusing the empty name keeps them from being found, and
  // lets several - lines stand in one list without counting as duplicates.
  if (name.empty()) return -1;
  for (size_t k = 0; k < list.size(); ++k) {
    if (list[k].name == name) return static_cast<int>(k);
  }
  return -1;
}

AllergenNames allergen_default() {
  AllergenNames names;
  for (const char* n : kDefaultMandatory) names.list.push_back({n, true});
  for (const char* n : kDefaultRecommended) names.list.push_back({n, false});
  return names;
}

AllergenNames read_allergen_names(pc::File& f) {
  AllergenNames names;
  std::string line;
  for (int number = 1; read_text_line(f, line, kAllergenLine); ++number) {
    const std::vector<std::string> w = table_words(line);
    if (comment_or_blank(w, line)) continue;
    if (names.list.size() == kAllergenMax) {
      // Reading goes on after the list is full so that each surplus line is reported.
      names.bad_lines.push_back(number);
      continue;
    }
    Allergen a{w[0] == kUnused ? std::string() : kept_name(w[0]), w.size() > 1 && w[1] == kMandatory};
    // A name without a mark is accepted and counts as recommended.
    const bool mark_ok = w.size() == 1 || (w.size() == 2 && (w[1] == kMandatory || w[1] == kRecommended));
    if (!mark_ok || names.position(a.name) >= 0) {
      names.bad_lines.push_back(number);
      // The emptied entry is still added below to hold its place: in えび, かに, えび, そば the second えび
      // is blanked and そば keeps position 3.
      a = {};
    }
    names.list.push_back(a);
  }
  return names;
}

std::string allergen_names_text(const AllergenNames& names) {
  std::string text = kNamesHeader;
  for (const Allergen& a : names.list) {
    // Leaving out an empty entry would move the names after it up by one; written as - it reads
    // back as empty.
    text += (a.name.empty() ? std::string(kUnused) : a.name) + "\t" + (a.mandatory ? kMandatory : kRecommended) + "\r\n";
  }
  return text;
}

std::vector<std::string> allergen_words(const AllergenNames& names, AllergenSet set) {
  std::vector<std::string> out;
  for (const bool mandatory : {true, false}) {
    for (size_t k = 0; k < names.list.size(); ++k) {
      // Bits past the end of the list or at an unused position give no word.
      if ((set & allergen_bit(k)) != 0 && names.list[k].mandatory == mandatory && !names.list[k].name.empty()) {
        out.push_back(names.list[k].name);
      }
    }
  }
  return out;
}

std::string allergen_line(const AllergenNames& names, AllergenSet set) {
  std::string line;
  for (const std::string& w : allergen_words(names, set)) {
    if (!line.empty()) line += kDot;
    line += w;
  }
  return line;
}

AllergenSet AllergenTable::of(int food) const {
  const auto at = foods.find(food);
  // A food without a line and one whose line says it holds none both give 0; only foods tells them
  // apart.
  return at == foods.end() ? 0 : at->second.set;
}

AllergenTable read_allergen_table(pc::File& f, const AllergenNames& names) {
  AllergenTable table;
  std::string line;
  for (int number = 1; read_text_line(f, line, kAllergenLine); ++number) {
    const std::vector<std::string> w = table_words(line);
    if (comment_or_blank(w, line)) continue;
    const int food = food_number(w[0]);
    // The first line for a food wins; a later one is reported and dropped whole.
    if (food == 0 || table.foods.contains(food)) {
      table.bad_lines.push_back(number);
      continue;
    }
    FoodAllergens entry;
    size_t first = 1;
    // Without a mark the allergens begin at word 1 and the line counts as a person's; with one
    // they begin at word 2.
    if (w.size() > 1 && (w[1] == kInferred || w[1] == kChecked)) {
      entry.inferred = w[1] == kInferred;
      first = 2;
    }
    bool known = true;
    for (size_t k = first; k < w.size(); ++k) {
      const int p = names.position(kept_name(w[k]));
      // An unknown name makes the line bad, but the known ones beside it still count.
      if (p < 0) known = false;
      if (p >= 0) entry.set |= allergen_bit(static_cast<size_t>(p));
    }
    if (!known) table.bad_lines.push_back(number);
    table.foods[food] = entry;
  }
  return table;
}

std::string allergen_table_text(const AllergenTable& table, const AllergenNames& names,
                                const std::function<std::string(int)>& food_name) {
  std::string text = kTableHeader;
  for (const auto& [food, entry] : table.foods) {
    const std::vector<std::string> w = allergen_words(names, entry.set);
    if (entry.inferred && w.empty()) continue;
    std::string line = std::to_string(food) + "\t" + (entry.inferred ? kInferred : kChecked) + "\t";
    for (size_t k = 0; k < w.size(); ++k) line += (k > 0 ? std::string(kDot) : std::string()) + w[k];
    const std::string name = food_name(food);
    if (!name.empty()) line += "\t; " + comment_text(name);
    text += line + "\r\n";
  }
  return text;
}

AllergenSet allergens_of(const AllergenTable& table, const std::vector<int>& foods) {
  AllergenSet set = 0;
  for (const int food : foods) set |= food > 0 ? table.of(food) : 0;
  return set;
}

std::vector<std::string> allergen_label_lines(const AllergenNames& names, AllergenSet set, size_t width) {
  const std::vector<std::string> w = allergen_words(names, set);
  if (w.empty()) return {};
  const std::string label = "アレルゲン:";
  std::vector<std::string> lines{label};
  bool first_on_line = true;
  for (size_t k = 0; k < w.size(); ++k) {
    // The dot goes with the name before it and counts toward the width, so a wrapped line never
    // begins with one.
    const std::string item = w[k] + (k + 1 < w.size() ? std::string(kDot) : std::string());
    // With width 20 and 小麦, 卵, 乳: the label takes 11 bytes and 小麦・ makes 17; 卵・ would make 21, so
    // it moves to a new line after 11 blanks. A name too long for any line is placed anyway, since
    // first_on_line stops a second wrap.
    if (!first_on_line && lines.back().size() + item.size() > width) {
      lines.emplace_back(label.size(), ' ');
      first_on_line = true;
    }
    lines.back() += item;
    first_on_line = false;
  }
  return lines;
}

AllergenNames load_allergen_names() {
  pc::File f;
  // A list that opens is taken as it stands; the default names are not merged into it.
  if (!f.open(datapath(kAllergnmFile), "r")) return allergen_default();
  return read_allergen_names(f);
}

AllergenTable load_allergen_table(const AllergenNames& names) {
  pc::File f;
  if (!f.open(datapath(kAllergenFile), "r")) return {};
  return read_allergen_table(f, names);
}

bool replace_data_text(const std::string& path, const std::string& text) {
  pc::Commit set(loadfpath());
  pc::File* out = set.rewrite(path, "wb");
  // Each step runs only if the one before succeeded, so commit is not reached after a failed open
  // or write.
  return out != nullptr && out->puts(text) && set.commit();
}
