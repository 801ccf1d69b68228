// The demo kitchen's readable sources (UTF-8, tab-separated) and how the tool stops
// when one of them, or a file it writes, is not right.
#pragma once

#include <map>
#include <string>
#include <vector>

using Row = std::vector<std::string>;

// The data lines of a source, as Shift-JIS fields; lines starting with '#' are comments.
std::vector<Row> read_tsv(const std::string& path);

void need_columns(const Row& row, size_t n, const char* source);

// Shows the screen and tells why on standard error (in UTF-8), and ends the tool with
// status 1.
[[noreturn]] void fail(const std::string& sjis_message);

// Food numbers by name, as foods.tsv lists them.
using FoodNumbers = std::map<std::string, int>;
int food_number(const FoodNumbers& foods, const std::string& name, const char* source);

// The files the demo adds to the food tables; each leaves a file that exists alone.
void write_shops(const std::string& source);
void write_orders(const std::string& source, const FoodNumbers& foods);
// The dish groups and their dishes, and the menu plans made of those dishes.
void write_dishes(const std::string& source, const FoodNumbers& foods);
void write_plans(const std::string& source);
// The older release's food and order files from demo/old (mkdemo --old).
void write_old(const std::string& source);
