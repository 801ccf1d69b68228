/*
 * Guesses which allergens an official food holds from its number and name. The first two digits
 * give the food group; groups 12 and 13 settle egg and milk by themselves. Then, whatever the
 * group, the name is cut into words and each word is tried against a table of rules that also look
 * at the group. Hits are gathered as bits in one set, so a second hit for the same allergen
 * changes nothing. Words are compared byte by byte, so the literals here must be compiled as
 * Shift-JIS, as the names are.
 */
#include "allergen_suitei.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/sjis.h"

namespace {

// Where a rule's word must stand in a word of the name: くるまえび passes Suffix for えび but would fail
// Whole.
enum class Match { Whole, Suffix, Prefix };

struct WordRule {
  const char* word;
  Match match;
  std::initializer_list<int> groups;  // the official food groups where the word names it
  const char* allergen;
};

// Each word only where it names the allergen: いか is a squid among the fish, not the end of
// すいか; もも is the fruit, not a thigh cut; そば is the noodle of 01, not the one of 沖縄そば.
const WordRule kRules[] = {
    {"こむぎ", Match::Whole, {1}, "小麦"},
    {"小麦", Match::Prefix, {1, 15}, "小麦"},
    {"そば", Match::Whole, {1}, "そば"},
    {"えび", Match::Suffix, {10}, "えび"},
    {"かに", Match::Suffix, {10}, "かに"},
    {"がに", Match::Suffix, {10}, "かに"},
    {"くるみ", Match::Whole, {5}, "くるみ"},
    {"らっかせい", Match::Whole, {5, 6}, "落花生"},
    {"だいず", Match::Whole, {4}, "大豆"},
    {"だいずもやし", Match::Whole, {6}, "大豆"},
    {"ごま", Match::Whole, {5}, "ごま"},
    {"うし", Match::Whole, {11}, "牛肉"},
    {"ぶた", Match::Whole, {11}, "豚肉"},
    {"にわとり", Match::Whole, {11}, "鶏肉"},
    {"さけ", Match::Whole, {10}, "さけ"},
    {"しろさけ", Match::Whole, {10}, "さけ"},
    {"さば", Match::Whole, {10}, "さば"},
    {"いか", Match::Whole, {10}, "いか"},
    {"イクラ", Match::Whole, {10}, "いくら"},
    {"あわび", Match::Whole, {10}, "あわび"},
    {"オレンジ", Match::Whole, {7}, "オレンジ"},
    {"キウイフルーツ", Match::Whole, {7}, "キウイフルーツ"},
    {"バナナ", Match::Whole, {7}, "バナナ"},
    {"もも", Match::Whole, {7}, "もも"},
    {"りんご", Match::Whole, {7}, "りんご"},
    {"ながいも", Match::Whole, {2}, "やまいも"},
    {"いちょういも", Match::Whole, {2}, "やまいも"},
    {"やまといも", Match::Whole, {2}, "やまいも"},
    {"じねんじょ", Match::Whole, {2}, "やまいも"},
    {"ゼラチン", Match::Whole, {}, "ゼラチン"},
    {"アーモンド", Match::Whole, {5}, "アーモンド"},
    {"カシューナッツ", Match::Whole, {5}, "カシューナッツ"},
    {"マカダミアナッツ", Match::Whole, {5}, "マカダミアナッツ"},
    {"ピスタチオ", Match::Whole, {5}, "ピスタチオ"},
    {"バター", Match::Whole, {14}, "乳"},
    {"マヨネーズ", Match::Whole, {17}, "卵"},
};

struct Bracket {
  std::string_view open, close;
};
const Bracket kBrackets[] = {{"［", "］"}, {"＜", "＞"}, {"（", "）"}};
constexpr std::string_view kKindOpen = "（";
constexpr std::string_view kBlank = "　";
constexpr std::string_view kDot = "・";
constexpr std::string_view kKinds = "類";

// Stepping by whole characters keeps a trail byte from being read as the start of a bracket or
// blank. A lead byte at the very end counts as one byte.
size_t char_size(std::string_view s, size_t at) {
  return pc::is_sjis_lead(static_cast<uint8_t>(s[at])) && at + 1 < s.size() ? 2 : 1;
}

// The words of an official name. What ［…］ and ＜…＞ hold are classes the food belongs
// to and are set aside. A kind in （…） ("（さば類）" before "まさば", "（バター類）" before
// "無発酵バター") is taken as the words it names, without 類: it says what the food is.
std::vector<std::string> name_words(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  auto end_word = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (size_t at = 0; at < name.size();) {
    const std::string_view rest = name.substr(at);
    const Bracket* b = nullptr;
    for (const Bracket& k : kBrackets) b = rest.starts_with(k.open) ? &k : b;
    if (b != nullptr) {
      end_word();
      const size_t close = rest.find(b->close, b->open.size());
      // A bracket that is never closed holds the rest of the name.
      const size_t inner_end = close == std::string_view::npos ? rest.size() : close;
      if (b->open == kKindOpen) {
        std::string_view inner = rest.substr(b->open.size(), inner_end - b->open.size());
        // "さば類・あじ類" gives さば and あじ. The last part ends at inner.size(), which puts from beyond it
        // and ends the loop; an empty part gives no word.
        for (size_t from = 0; from <= inner.size();) {
          size_t dot = inner.find(kDot, from);
          if (dot == std::string_view::npos) dot = inner.size();
          std::string_view kind = inner.substr(from, dot - from);
          if (kind.ends_with(kKinds)) kind.remove_suffix(kKinds.size());
          if (!kind.empty()) words.emplace_back(kind);
          from = dot + kDot.size();
        }
      }
      at += close == std::string_view::npos ? rest.size() : close + b->close.size();
      continue;
    }
    if (rest.starts_with(kBlank) || rest[0] == ' ') {
      end_word();
      at += rest[0] == ' ' ? 1 : kBlank.size();
      continue;
    }
    const size_t n = char_size(name, at);
    word.append(name.substr(at, n));
    at += n;
  }
  end_word();
  return words;
}

bool matches(const WordRule& rule, const std::string& word) {
  switch (rule.match) {
    case Match::Whole: return word == rule.word;
    // えび is 4 bytes, so in くるまえび (10 bytes) it starts at byte 6, on a character. An odd distance
    // means that the match begins inside a two-byte character or that a one-byte character stands
    // before it; both are refused.
    case Match::Suffix: return word.ends_with(rule.word) && (word.size() - std::string_view(rule.word).size()) % 2 == 0;
    case Match::Prefix: return word.starts_with(rule.word);
  }
  return false;
}

bool in_groups(const WordRule& rule, int group) {
  // A rule without groups holds in every group, as the one for ゼラチン does.
  if (rule.groups.size() == 0) return true;
  for (const int g : rule.groups) {
    if (g == group) return true;
  }
  return false;
}

AllergenSet named(const AllergenNames& names, const char* allergen) {
  const int p = names.position(allergen);
  // An allergen that the list does not have adds no bit.
  return p < 0 ? 0 : allergen_bit(static_cast<size_t>(p));
}

}  // namespace

AllergenSet inferred_allergens(const std::string& bango, const std::string& name, const AllergenNames& names) {
  if (bango.size() < 2) return 0;
  // "10" gives 1 * 10 + 0 = 10. The two bytes are not checked here, so the caller must pass a
  // number that starts with digits.
  const int group = (bango[0] - '0') * 10 + (bango[1] - '0');
  AllergenSet set = 0;
  if (group == 12) set |= named(names, "卵");
  if (group == 13) set |= named(names, "乳");
  for (const std::string& word : name_words(name)) {
    for (const WordRule& rule : kRules) {
      if (in_groups(rule, group) && matches(rule, word)) set |= named(names, rule.allergen);
    }
  }
  return set;
}
