// A list of allergens named in Shift-JIS whatever the compiler makes of literals (clang
// keeps them UTF-8): えび, 小麦, 卵, 乳.
#pragma once

#include "common/allergen.h"

namespace fuzz {

inline AllergenNames sjis_allergen_names() {
  AllergenNames names;
  for (const char* name : {"\x82\xa6\x82\xd1", "\x8f\xac\x94\x9e", "\x97\x91", "\x93\xfb"}) {
    names.list.push_back({name, true});
  }
  return names;
}

}  // namespace fuzz
