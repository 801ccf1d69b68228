// The nutrient name table of MNAME.DAT, the print formats built from it, the column
// extractor for blank-separated lines and the rounding routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fixedstr.h"
#include "platform/dosfile.h"

constexpr int kEiyosoMax = 25;  // nutrients per food
constexpr int kMeishoMax = 28;  // entries of a name table

// Column x (1-based) of a blank-separated line: column 1 runs to the first blank;
// columns 2 and later are counted blank by blank (two blanks make an empty column
// start with a blank) and keep at most lim characters. The column is a view into
// the line.
std::string_view midd(std::string_view xcomm, int x, int lim);

// The nutrient name table (entries 0-24 nutrients, 25 waste rate, 26 food group).
extern FixedStr<43> kname[kMeishoMax];
extern FixedStr<10> sketa[kMeishoMax];
extern FixedStr<3> junjo[kMeishoMax];
extern int16_t hihyoji[kMeishoMax];
void initsketa();
void initsketa(pc::File& f);

// A format text such as "6.1" is usable in a printf format only as digits with at
// most one point (two digits at most on each side); anything else prints with the
// default format.
bool format_digits_ok(std::string_view text);
// A nutrient's format text may carry printf's flags before its digits (" 6.1", "-5.0").
bool keta_ok(std::string_view keta);
// "%" + keta + "lf" between before and after, or "%lf" there for a bad format text.
std::string keta_format(std::string_view keta, std::string_view before = "", std::string_view after = "");

// The text snprintf gives a value with keta_format(keta), made without printf where the
// format text is a plain width and precision, as nutrient formats are: a page of values
// is written often. Flags and what is no finite number go through snprintf.
class KetaText {
 public:
  explicit KetaText(std::string_view keta);
  void append(std::string& out, double value) const;

 private:
  std::string format_;
  int width_ = 0;
  int precision_ = 6;
  bool plain_ = false;
};

double kiriage(int sb, float src);
// A value as a whole number, truncated toward zero; 0 for what is no finite number or
// lies beyond the range of int (a broken record or file never becomes a wild count).
int whole_or_zero(double v);
int shosubucal(const char* ket);
double xkuriage(const char* xs, float cr);
double kirisute(float src);
