/*
 * Reads and writes the table of diners and the allergens they avoid, and tells whether a diner's
 * category is being served. Lines are split by table_words and allergens become bits by their
 * position in the given AllergenNames, so reading and writing need the same list.
 */
#include "allergy.h"

#include <algorithm>

#include "env.h"
#include "textline.h"
#include "platform/sjis.h"

namespace {

// As their Shift-JIS bytes, so that the clang build of the fuzz targets, whose literals
// stay UTF-8, reads the words it writes: 除去, 代替, 弁当持参.
constexpr const char* kServings[] = {"\x8f\x9c\x8b\x8e", "\x91\xe3\x91\xd6", "\x95\xd9\x93\x96\x8e\x9d\x8e\x51"};

std::string kept(const std::string& word, size_t bytes) { return word.substr(0, pc::sjis_fit(word, bytes)); }

}  // namespace

// kServings has to keep the order of the enum, as read_diners casts the index found there back to
// a Serving.
const char* serving_name(Serving s) { return kServings[static_cast<int>(s)]; }

Diners read_diners(pc::File& f, const AllergenNames& names) {
  Diners diners;
  std::string line;
  for (int number = 1; read_text_line(f, line, kAllergenLine); ++number) {
    const std::vector<std::string> w = table_words(line);
    if (w.empty() || line.starts_with(";")) continue;
    const auto serving = std::find(std::begin(kServings), std::end(kServings), w.back());
    // The least is a name, a category, one allergen or - and the serving. Blanks part words, so
    // none of these can contain one.
    if (w.size() < 4 || serving == std::end(kServings)) {
      diners.bad_lines.push_back(number);
      continue;
    }
    Diner d{kept(w[0], kDinerName), kept(w[1], kAllergenName), 0,
            static_cast<Serving>(serving - std::begin(kServings))};
    bool known = true;
    // The allergens lie between the category and the last word: A-01, 小学生, 卵, 乳, 除去 are five
    // words, so k takes 2 and 3.
    for (size_t k = 2; k + 1 < w.size(); ++k) {
      if (w[k] == "-") continue;  // none
      const int p = names.position(kept(w[k], kAllergenName));
      // The diner stays in the list with the allergens that were known.
      if (p < 0) known = false;
      if (p >= 0) d.avoids |= allergen_bit(static_cast<size_t>(p));
    }
    if (!known) diners.bad_lines.push_back(number);
    diners.list.push_back(d);
  }
  return diners;
}

std::string diners_template() {
  return "; アレルギー対象者: 1行に1人、名前またはコード、内訳名、除くアレルゲン、対応(除去 代替 弁当持参)\r\n"
         "; 例: A-01\t小学生\t卵・乳\t除去\r\n"
         "; 個人の健康情報です。ほかの利用者が読めないようにしてください。\r\n";
}

std::string diners_text(const Diners& diners, const AllergenNames& names) {
  std::string text = diners_template();
  for (const Diner& d : diners.list) {
    // Without the - the line would have three words and be refused on reading.
    const std::string avoids = allergen_line(names, d.avoids);
    text += d.name + "\t" + d.category + "\t" + (avoids.empty() ? std::string("-") : avoids) + "\t" +
            serving_name(d.serving) + "\r\n";
  }
  return text;
}

std::string others_may_read_message() {
  return datapath(kAllergyFile) + "はほかの利用者も読めます。chmod o-rwx で直してください";
}

bool load_diners(const AllergenNames& names, Diners& diners, std::string& error) {
  diners = {};
  const std::string path = datapath(kAllergyFile);
  if (!pc::file_exists(path)) return true;
  // Checked before the file is opened; on refusal diners has already been emptied.
  if (pc::others_may_access(path)) {
    error = others_may_read_message();
    return false;
  }
  pc::File f;
  if (f.open(path, "r")) diners = read_diners(f, names);
  return true;
}

// The first category of that name decides. One not found among the first umax counts as eating:
// with umax 1, a diner of the second category gives true whatever its count.
bool diner_eats(const Diner& d, const std::vector<std::string>& categories, const int16_t* counts, int umax) {
  for (size_t k = 0; k < categories.size() && k < static_cast<size_t>(umax); ++k) {
    if (categories[k] == d.category) return counts[k] > 0;
  }
  return true;
}
