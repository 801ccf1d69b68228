/*
 * Turns the files matching a pattern into plan names, dropping those that plan_name_of refuses.
 */
#include "kondatelist.h"

#include "namae.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"

std::optional<std::string> plan_name_of(std::string_view file_name, std::string_view kakuchosi) {
  // Keeps the subtraction below from wrapping: with ".KDT", "A.KDT" gives base 1 and a bare ".KDT"
  // gives nothing.
  if (file_name.size() <= kakuchosi.size()) return std::nullopt;
  const size_t base = file_name.size() - kakuchosi.size();
  if (!pc::equal_ignoring_ascii_case(file_name.substr(base), kakuchosi)) return std::nullopt;
  const std::string_view name = file_name.substr(0, base);
  // The limit counts bytes, so four double-byte characters fill it.
  if (name.size() > kPlanNameMax || !namae_ok(name)) return std::nullopt;
  return std::string(name);
}

std::vector<std::string> plan_names(std::string_view pattern, std::string_view kakuchosi) {
  std::vector<std::string> names;
  for (const std::string& file : pc::dos_find(pattern)) {
    if (auto name = plan_name_of(file, kakuchosi)) names.push_back(std::move(*name));
  }
  return names;
}
