// A new kitchen on the official table: the files zorv and zorvut start on, then every
// food of the table.
#include <filesystem>

#include "common/env.h"
#include "platform/commit.h"
#include "platform/sjis.h"
#include "torikomi.h"

namespace {

// MNAME.DAT of the demo kitchen: its 25 nutrients with their formats, marks and the share a
// cooked dish keeps, then the waste rate and the food group.
const char* const kMname[] = {
    "ｴﾈﾙｷﾞｰ（kcal） 5.0 01 Y 100", "ﾀﾝﾊﾟｸ質（g） 5.1 02 Y 100",     "脂質（g） 5.1 03 Y 100",
    "炭水化物（g） 5.1 04 Y 100",    "繊維総量（g） 5.1 05 Y 100",    "食塩相当量（g） 5.1 06 Y 100",
    "ﾅﾄﾘｳﾑ（mg） 5.0 07 N 100",     "ｶﾘｳﾑ（mg） 5.0 08 Y 100",       "ｶﾙｼｳﾑ（mg） 5.0 09 Y 100",
    "ﾏｸﾞﾈｼｳﾑ（mg） 5.0 10 Y 100",   "リン（mg） 5.0 11 N 100",       "鉄分（mg） 5.1 12 Y 100",
    "亜鉛（mg） 5.1 13 Y 100",      "ﾋﾞﾀA（μgRAE） 5.0 14 Y 85",     "ﾋﾞﾀD（μg） 5.1 15 N 90",
    "ﾋﾞﾀE（mg） 5.1 16 N 90",       "ﾋﾞﾀK（μg） 5.0 17 N 95",        "ﾋﾞﾀB1（mg） 5.2 18 Y 75",
    "ﾋﾞﾀB2（mg） 5.2 19 Y 80",      "ﾅｲｱｼﾝ当量（mg） 5.1 20 N 80",   "ﾋﾞﾀB6（mg） 5.2 21 N 75",
    "葉酸（μg） 5.0 22 N 70",       "ﾋﾞﾀC（mg） 5.0 23 Y 60",        "ｺﾚｽﾃﾛｰﾙ（mg） 5.0 24 N 100",
    "水分（g） 5.1 25 N 100",       "廃棄率（％） 5.1 26 Y 100",     "食品群（1-18） 5.0 27 Y 100",
};

// The six basic food groups, as the classification ratios name them.
const char* const kBunrname[] = {
    "1群(魚･肉･卵･大豆) 5.1 01", "2群(牛乳･海藻･小魚) 5.1 02", "3群(緑黄色野菜) 5.1 03",
    "4群(他の野菜･果物) 5.1 04", "5群(穀類･いも･砂糖) 5.1 05", "6群(油脂) 5.1 06",
};

constexpr int kShops = 50;

template <size_t N>
std::string lines(const char* const (&of)[N]) {
  std::string text;
  for (const char* l : of) text += std::string(l) + "\r\n";
  return text;
}

bool empty_or_missing(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) return true;
  return std::filesystem::is_directory(dir, ec) && std::filesystem::is_empty(dir, ec);
}

// The files of a kitchen that holds nothing yet.
bool write_base(ImportReport& report) {
  pc::Commit set(loadfpath());
  std::string shops;
  for (int k = 0; k < kShops; ++k) shops += "\r\n";
  const std::pair<const char*, std::string> files[] = {
      {"MNAME.DAT", lines(kMname)},          {"BUNRNAME.DAT", lines(kBunrname)},
      {"内訳.dat", lines({"給食 1.00"})},    {"環境設定.DAT", lines({"0"})},
      {"EDITOR.DAT", lines({"SE3"})},        {"MISENAME.dat", shops},
      {"CHUMON.DAT", std::string()},         {"BUNRUIHI.DAT", std::string()},
  };
  for (const auto& [name, bytes] : files) {
    pc::File* f = set.rewrite(datapath(name), "wb");
    if (f != nullptr) f->puts(bytes);
  }
  if (set.commit()) return true;
  report.error = set.failed_name() + "に書き込めません";
  return false;
}

}  // namespace

SeibunMap new_kitchen_map() {
  std::vector<std::string> names;
  for (const char* line : kMname) names.emplace_back(midd(line, 1, 0));
  names.resize(kEiyosoMax);
  return seibun_map_of_names(names);
}

bool new_kitchen(const std::string& dir, const std::vector<TableFood>& foods, ImportReport& report) {
  const std::filesystem::path path(dir);
  const bool existed = std::filesystem::exists(path);
  if (!empty_or_missing(path)) {
    report.error = pc::utf8_to_sjis(dir) + "は空ではありません";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path / "KONDATE", ec);
  if (ec) {
    report.error = pc::utf8_to_sjis(dir) + "を作れません";
    return false;
  }
  ev.set_fpath(pc::utf8_to_sjis(dir) + "\\");
  if (write_base(report) && import_foods(foods, ImportOptions{}, report)) return true;
  std::filesystem::remove_all(path, ec);  // it held nothing before
  if (existed) std::filesystem::create_directory(path, ec);
  return false;
}
