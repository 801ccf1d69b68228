// Names the user gives menu plans and dish groups become file and directory names in
// the data directory: a name must never lead out of it.
#pragma once

#include <string_view>

// False for a name that holds "/", ":", a control code or a "\" that is no second byte
// of a double-byte character, and for "." and "..".
bool namae_ok(std::string_view name);
// "%sは名前に使えません" and a pause to read it.
void report_bad_namae(std::string_view name);
