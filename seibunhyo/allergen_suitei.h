// The allergens an official food's group and name tell: what the importer writes to
// ALLERGEN.DAT as inferred lines for a person to check. A name does not say everything a
// food holds (a bread holds milk and egg), so an inferred line is a start, never the answer.
#pragma once

#include <string>

#include "common/allergen.h"

// The allergens of the list that the official food's group and name (Shift-JIS) tell.
AllergenSet inferred_allergens(const std::string& bango, const std::string& name, const AllergenNames& names);
