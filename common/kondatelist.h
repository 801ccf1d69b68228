// The menu plans of a folder, as the plan lists show them: the base names of the plan
// files that a DOS pattern matches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kPlanNameMax = 8;

// The plan a file of this name holds: the name less its extension kakuchosi (in any
// letter case), when that is 1 to 8 bytes that can be a file name. Nothing otherwise, so
// a listed name always opens and deletes exactly that plan's files.
std::optional<std::string> plan_name_of(std::string_view file_name, std::string_view kakuchosi);

// The plans of the files that match pattern ("...KONDATE\*.KDT"), in the listing's order.
std::vector<std::string> plan_names(std::string_view pattern, std::string_view kakuchosi);
