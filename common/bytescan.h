// Byte scans that look at sixteen bytes at a time, for the search that reads a whole
// name file on every Return.
#pragma once

#include <cstddef>
#include <string_view>

// The first position at or after from where needle occurs in hay, or npos. An empty
// needle occurs at from itself.
size_t find_bytes(std::string_view hay, std::string_view needle, size_t from = 0);

// How many bytes of text equal c.
size_t count_bytes(std::string_view text, char c);
