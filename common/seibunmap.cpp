/*
 * Links the kitchen's nutrients to component identifiers, by reading a map file, writing its text,
 * or guessing from the nutrients' names. For a guess, split_unit parts a name into label and unit,
 * plain brings both to one spelling, and identifier_of_name looks them up in kUsual. In the map
 * and the file alike a nutrient is known by its position alone, so each step keeps the order and
 * leaves an empty entry where there is no identifier.
 */
#include "seibunmap.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "textline.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kLineLimit = 79;

// One component of the lookup table. plain does not turn half-width katakana into full-width, so
// labels must list both spellings. Rows are tried from the top: where two share a label, the
// earlier one answers for a name without a unit.
struct Usual {
  std::initializer_list<const char*> labels;  // as MNAME.DAT may write the name before its unit
  const char* identifier;
  const char* unit;  // as the table gives it, lower case, µ as u
};

// The names a kitchen gives the table's components, with the unit each is in.
const Usual kUsual[] = {
    {{"ｴﾈﾙｷﾞｰ", "ｴﾈﾙｷﾞ", "エネルギー"}, "ENERC_KCAL", "kcal"},
    {{"ｴﾈﾙｷﾞｰ", "ｴﾈﾙｷﾞ", "エネルギー"}, "ENERC", "kj"},
    {{"ﾀﾝﾊﾟｸ質", "ﾀﾝﾊﾟｸ", "たんぱく質", "タンパク質", "たん白質", "蛋白質"}, "PROT-", "g"},
    {{"脂質"}, "FAT-", "g"},
    {{"炭水化物"}, "CHOCDF-", "g"},
    {{"利用可能炭水化物"}, "CHOAVL", "g"},
    {{"繊維総量", "食物繊維総量", "食物繊維", "繊維"}, "FIB-", "g"},
    {{"食塩相当量", "食塩"}, "NACL_EQ", "g"},
    {{"ﾅﾄﾘｳﾑ", "ナトリウム"}, "NA", "mg"},
    {{"ｶﾘｳﾑ", "カリウム"}, "K", "mg"},
    {{"ｶﾙｼｳﾑ", "カルシウム"}, "CA", "mg"},
    {{"ﾏｸﾞﾈｼｳﾑ", "マグネシウム"}, "MG", "mg"},
    {{"ﾘﾝ", "リン", "燐"}, "P", "mg"},
    {{"鉄", "鉄分"}, "FE", "mg"},
    {{"亜鉛"}, "ZN", "mg"},
    {{"銅"}, "CU", "mg"},
    {{"ﾏﾝｶﾞﾝ", "マンガン"}, "MN", "mg"},
    {{"ﾖｳ素", "ヨウ素"}, "ID", "ug"},
    {{"ｾﾚﾝ", "セレン"}, "SE", "ug"},
    {{"ｸﾛﾑ", "クロム"}, "CR", "ug"},
    {{"ﾓﾘﾌﾞﾃﾞﾝ", "モリブデン"}, "MO", "ug"},
    {{"ﾚﾁﾉｰﾙ", "レチノール"}, "RETOL", "ug"},
    {{"βｶﾛﾃﾝ当量", "β-ｶﾛﾃﾝ当量", "β－カロテン当量", "βカロテン当量", "ｶﾛﾃﾝ当量", "カロテン当量"}, "CARTBEQ", "ug"},
    {{"ﾋﾞﾀA", "ﾋﾞﾀﾐﾝA", "ビタミンA"}, "VITA_RAE", "ug"},
    {{"ﾋﾞﾀD", "ﾋﾞﾀﾐﾝD", "ビタミンD"}, "VITD", "ug"},
    {{"ﾋﾞﾀE", "ﾋﾞﾀﾐﾝE", "ビタミンE"}, "TOCPHA", "mg"},
    {{"ﾋﾞﾀK", "ﾋﾞﾀﾐﾝK", "ビタミンK"}, "VITK", "ug"},
    {{"ﾋﾞﾀB1", "ﾋﾞﾀﾐﾝB1", "ビタミンB1"}, "THIA", "mg"},
    {{"ﾋﾞﾀB2", "ﾋﾞﾀﾐﾝB2", "ビタミンB2"}, "RIBF", "mg"},
    {{"ﾅｲｱｼﾝ", "ナイアシン"}, "NIA", "mg"},
    {{"ﾅｲｱｼﾝ当量", "ナイアシン当量"}, "NE", "mg"},
    {{"ﾋﾞﾀB6", "ﾋﾞﾀﾐﾝB6", "ビタミンB6"}, "VITB6A", "mg"},
    {{"ﾋﾞﾀB12", "ﾋﾞﾀﾐﾝB12", "ビタミンB12"}, "VITB12", "ug"},
    {{"葉酸"}, "FOL", "ug"},
    {{"ﾊﾟﾝﾄﾃﾝ酸", "パントテン酸"}, "PANTAC", "mg"},
    {{"ﾋﾞｵﾁﾝ", "ビオチン"}, "BIOT", "ug"},
    {{"ﾋﾞﾀC", "ﾋﾞﾀﾐﾝC", "ビタミンC"}, "VITC", "mg"},
    {{"ｺﾚｽﾃﾛｰﾙ", "コレステロール"}, "CHOLE", "mg"},
    {{"水分"}, "WATER", "g"},
    {{"灰分"}, "ASH", "g"},
    {{"ｱﾙｺｰﾙ", "アルコール"}, "ALC", "g"},
    {{"有機酸"}, "OA", "g"},
};

// The characters of a Shift-JIS text, a lead byte with its trail byte or one byte.
std::vector<std::string_view> characters(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < s.size();) {
    // A lead byte at the very end of the text has no partner and counts as a single character, so
    // the reading stays within the text.
    const size_t w = pc::is_sjis_lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
    out.push_back(s.substr(i, w));
    i += w;
  }
  return out;
}

// Full-width letters, digits and the percent sign as ASCII, μ as u, all in lower case.
std::string plain(std::string_view sjis) {
  std::string out;
  for (const std::string_view c : characters(sjis)) {
    if (c.size() == 1) {
      // tolower is undefined for negative values, which bytes from 0x80 up would be where char is
      // signed.
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c[0])));
      continue;
    }
    // Both bytes as one number, so that each full-width range maps by its distance from the start:
    // 0x8250 is one past 0x824F and gives '1'.
    const int code = static_cast<uint8_t>(c[0]) << 8 | static_cast<uint8_t>(c[1]);
    if (code >= 0x824F && code <= 0x8258) out += static_cast<char>('0' + code - 0x824F);
    else if (code >= 0x8260 && code <= 0x8279) out += static_cast<char>('a' + code - 0x8260);
    else if (code >= 0x8281 && code <= 0x829A) out += static_cast<char>('a' + code - 0x8281);
    else if (code == 0x83CA) out += 'u';
    else if (code == 0x8193) out += '%';
    else if (code == 0x817C) out += '-';
    else out += c;
  }
  return out;
}

// The name before its unit, and the unit: "ｴﾈﾙｷﾞｰ（kcal）" is ｴﾈﾙｷﾞｰ and kcal.
void split_unit(std::string_view name, std::string& label, std::string& unit) {
  const std::vector<std::string_view> chars = characters(name);
  size_t i = 0;
  for (; i < chars.size() && chars[i] != "(" && chars[i] != "（"; ++i) label += chars[i];
  // Steps over the opening parenthesis. Without one, i is already at the end, the loop does not
  // run and the unit stays empty.
  for (++i; i < chars.size() && chars[i] != ")" && chars[i] != "）"; ++i) unit += chars[i];
  label = plain(label);
  unit = plain(unit);
  for (const std::string_view suffix : {"rae", "ne"}) {  // µgRAE, mgNE: the unit of an equivalent
    // "ugrae" becomes "ug" and "mgne" becomes "mg", as the table writes them; a unit that is
    // nothing but the suffix is kept.
    if (unit.size() > suffix.size() && unit.ends_with(suffix)) unit.resize(unit.size() - suffix.size());
  }
}

bool is_identifier(std::string_view s) {
  // The first character must be a capital letter, which rules out the "-" that stands for none,
  // while a later "-" as in "PROT-" is allowed.
  if (s.empty() || !(s[0] >= 'A' && s[0] <= 'Z')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

SeibunMap read_seibun_map(pc::File& f) {
  SeibunMap map;
  std::string line;
  // k moves on for a line without an identifier too, so the lines after it keep their nutrient.
  // The first line that can't be read ends the loop and leaves the rest empty.
  for (int k = 0; k < kEiyosoMax && read_text_line(f, line, kLineLimit); ++k) {
    const std::string_view word = midd(line, 1, 0);
    if (is_identifier(word)) map[k] = word;
  }
  return map;
}

std::string seibun_map_text(const SeibunMap& map, const std::vector<std::string>& names) {
  std::string text;
  for (int k = 0; k < kEiyosoMax; ++k) {
    text += map[k].empty() ? std::string("-") : map[k];
    text += ' ';
    // With fewer names than nutrients the line is still written, just without a name, so the text
    // has kEiyosoMax lines.
    if (static_cast<size_t>(k) < names.size()) text += names[k];
    text += "\r\n";
  }
  return text;
}

std::string identifier_of_name(std::string_view sjis_name) {
  std::string label, unit;
  split_unit(sjis_name, label, unit);
  for (const Usual& u : kUsual) {
    // The table's labels go through plain as well, so case and full-width letters or digits make
    // no difference on either side.
    const bool same = std::any_of(u.labels.begin(), u.labels.end(), [&](const char* l) { return plain(l) == label; });
    // The energy name alone stops at the first row, ENERC_KCAL; with "kJ" that row's unit differs
    // and the search goes on to ENERC. With "g" neither fits and the result is empty.
    if (same && (unit.empty() || unit == u.unit)) return u.identifier;
  }
  return {};
}

SeibunMap seibun_map_of_names(const std::vector<std::string>& names) {
  SeibunMap map;
  // Names beyond the map's size are ignored, and entries without a name stay empty.
  for (size_t k = 0; k < names.size() && k < map.size(); ++k) map[k] = identifier_of_name(names[k]);
  return map;
}
