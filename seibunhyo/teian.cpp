/*
 * Ranks the official foods by how many adjacent character pairs their folded names share with a
 * given name. The constructor folds each table name once and keeps its sorted pairs; a query folds
 * its own name the same way, scores it against each candidate and sorts only the front of the
 * list. Both sides must go through the same folding, or equal names would stop matching.
 */
#include "teian.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/sjis.h"

namespace {

constexpr size_t kSuggestions = 3;

// The full-width katakana of U+FF66 (ｦ) to U+FF9D (ﾝ), in order.
constexpr std::u32string_view kHalfWidthKana =
    U"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
constexpr char32_t kVoiced = 0xFF9E;      // ﾞ
constexpr char32_t kSemiVoiced = 0xFF9F;  // ﾟ
constexpr std::u32string_view kDropped = U" \u3000()（）［］[]〔〕「」『』・,、.。/／";

bool takes_voicing(char32_t c) { return (c >= U'カ' && c <= U'ト') || (c >= U'ハ' && c <= U'ホ'); }
bool takes_semi_voicing(char32_t c) { return c >= U'ハ' && c <= U'ホ'; }

// A voicing mark after the katakana it voices: カ + ﾞ is ガ, ハ + ﾟ is パ, ウ + ﾞ is ヴ.
bool joined_voicing(std::u32string& out, char32_t mark) {
  if (out.empty()) return false;
  char32_t& last = out.back();
  if (mark == kVoiced && last == U'ウ') return last = U'ヴ', true;
  if (mark == kVoiced && takes_voicing(last)) return last += 1, true;
  if (mark == kSemiVoiced && takes_semi_voicing(last)) return last += 2, true;
  return false;
}

char32_t full_width_kana_and_ascii(char32_t c) {
  if (c >= 0xFF66 && c <= 0xFF9D) return kHalfWidthKana[c - 0xFF66];
  if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFF01 + U'!';
  return c;
}

// The two kana blocks lie 0x60 apart: ァ (U+30A1) becomes ぁ (U+3041). The long mark ー lies outside
// the range and stays.
char32_t hiragana(char32_t c) { return c >= U'ァ' && c <= U'ヶ' ? c - 0x60 : c; }  // ヴ, ヵ, ヶ have theirs

std::vector<uint64_t> pairs_of(const std::u32string& name) {
  std::vector<uint64_t> pairs;
  for (size_t i = 0; i + 1 < name.size(); ++i) pairs.push_back(uint64_t{name[i]} << 32 | name[i + 1]);
  // A name of one character has no pair, so it is paired with 0 and can still match another such
  // name; an empty name gives no pairs.
  if (name.size() == 1) pairs.push_back(uint64_t{name[0]} << 32);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Pairs two sorted lists share, a pair counted as often as both have it.
size_t shared(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  size_t count = 0;
  for (size_t i = 0, k = 0; i < a.size() && k < b.size();) {
    if (a[i] < b[k]) {
      ++i;
    } else if (b[k] < a[i]) {
      ++k;
    } else {
      ++count, ++i, ++k;
    }
  }
  return count;
}

}  // namespace

std::u32string folded_name(const std::string& sjis) {
  const std::string utf8 = pc::sjis_to_utf8(sjis);
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    i += pc::decode_utf8(utf8, i, c);
    // Must run before the hiragana step below, because the voicing tests look for katakana in out.
    if ((c == kVoiced || c == kSemiVoiced) && joined_voicing(out, c)) continue;
    c = full_width_kana_and_ascii(c);
    // Tested after the folding, so a full-width mark with an ASCII form is dropped as that form.
    if (kDropped.find(c) != std::u32string_view::npos) continue;
    out += c;
  }
  std::transform(out.begin(), out.end(), out.begin(), hiragana);
  return out;
}

Suggestions::Suggestions(const std::vector<TableFood>& foods) {
  candidates_.reserve(foods.size());
  // Keeps pointers into foods, so that vector must outlive this object and not reallocate.
  for (const TableFood& f : foods) candidates_.push_back({&f, pairs_of(folded_name(f.name))});
}

std::vector<const TableFood*> Suggestions::closest(const std::string& sjis_name) const {
  const std::vector<uint64_t> wanted = pairs_of(folded_name(sjis_name));
  std::vector<std::pair<double, const TableFood*>> scored;
  scored.reserve(candidates_.size());
  for (const Candidate& c : candidates_) {
    const size_t both = wanted.size() + c.pairs.size();
    // りんご (2 pairs) against りんごジュース (6) shares 2: 2 * 2 / 8 = 0.5. Two names without pairs score 0
    // rather than 0 / 0, a NaN that would upset the sort.
    scored.emplace_back(both == 0 ? 0.0 : 2.0 * static_cast<double>(shared(wanted, c.pairs)) / static_cast<double>(both),
                        c.food);
  }
  // There is no lowest score: foods that share nothing still fill the places.
  const size_t n = std::min(kSuggestions, scored.size());
  const auto better = [](const auto& a, const auto& b) {
    return a.first > b.first || (a.first == b.first && a.second->bango < b.second->bango);
  };
  std::partial_sort(scored.begin(), scored.begin() + static_cast<long>(n), scored.end(), better);
  std::vector<const TableFood*> best;
  for (size_t i = 0; i < n; ++i) best.push_back(scored[i].second);
  return best;
}
