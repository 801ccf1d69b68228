// SEIBUN.MAP: which component identifier (成分識別子) of the official table each of the
// kitchen's 25 nutrients takes. One Shift-JIS line a nutrient, in the order of MNAME.DAT:
// the identifier, or "-" for none, then a blank and the nutrient's name for the reader.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "eiyoso.h"
#include "platform/dosfile.h"

// Empty where a nutrient takes no identifier.
using SeibunMap = std::array<std::string, kEiyosoMax>;

// The identifiers of an open SEIBUN.MAP; a missing line, "-" or a word that is no
// identifier is none.
SeibunMap read_seibun_map(pc::File& f);
// The file's bytes (lines ended by CR LF) for the identifiers and the nutrients' names.
std::string seibun_map_text(const SeibunMap& map, const std::vector<std::string>& names);

// The usual identifier of a nutrient's name (ｴﾈﾙｷﾞｰ（kcal） gives ENERC_KCAL, ﾀﾝﾊﾟｸ質 gives
// PROT-), in half-width or full-width katakana; a unit in parentheses must be the
// identifier's (kJ gives ENERC). Empty when the name has none.
std::string identifier_of_name(std::string_view sjis_name);
SeibunMap seibun_map_of_names(const std::vector<std::string>& names);
