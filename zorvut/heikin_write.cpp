// The average reports' lines and the searched MAVG.DAT.
#include <algorithm>
#include <cstdio>

#include "common/env.h"
#include "common/insatu.h"
#include "common/kondatefile.h"
#include "heikin.h"
#include "platform/sjis.h"

// The searched report loads each plan into row 0, so monthly averages held there do not survive
// it.
float element[kShokuMax][kEiyosoMax];
float elementheikin[kEiyosoMax];

namespace {

constexpr size_t kMonthName = 10;
constexpr size_t kHeading = 5;
constexpr size_t kValueText = 256;  // a checked format is at most 99 wide with 99 decimals

std::string_view cut(std::string_view text, size_t bytes) { return text.substr(0, pc::sjis_fit(text, bytes)); }

// Only the mark 'N' hides a nutrient; a blank or any other mark shows it.
bool shown(int k) { return hihyoji[k] != 'N'; }

std::string value_text(const std::string& format, float v) {
  char text[kValueText];
  std::snprintf(text, sizeof text, format.c_str(), static_cast<double>(v));
  return text;
}

// With no plan listed the average is 0 instead of a division by zero.
float per_plan(float sum, int count) { return count > 0 ? sum / static_cast<float>(count) : 0.0f; }

}  // namespace

// The caller provides room for kEiyosoMax floats. They are cleared before the open because callers
// reuse one buffer: otherwise a plan without a file would repeat the values of the plan before it.
void cmrload(std::string_view name, float* values) {
  std::fill(values, values + kEiyosoMax, 0.0f);
  std::string path = datapath("KONDATE\\");
  path += name;
  path += ".CMR";
  pc::File f;
  if (f.open(path, "r")) read_cmr(f, values);
}

// Leaves sums, not averages; the caller divides them. A plan whose file cannot be opened adds
// zeros but still counts in cmrcount(), so it lowers the average.
void cmrdataload() {
  std::fill(std::begin(elementheikin), std::end(elementheikin), 0.0f);
  float values[kEiyosoMax];
  for (int i = 0; i < cmrcount(); ++i) {
    cmrload(cmrname[i], values);
    for (int k = 0; k < kEiyosoMax; ++k) elementheikin[k] += values[k];
  }
}

// The name cut or filled to exactly 10 bytes; every nutrient, whatever its hide mark.
std::string tukiheikin_gyo(int k) {
  std::string line(cut(kname[k], kMonthName));
  line.resize(kMonthName, ' ');
  line += ' ';
  const std::string format = keta_format(sketa[k], " ", " ");
  for (const auto& meal : element) line += value_text(format, meal[k]);
  // The last column is whatever elementheikin holds now, so the day values must be in it before
  // the line is built.
  line += value_text(format, elementheikin[k]);
  line += '\n';
  return line;
}

void tukiheikin_write(int retu, pc::File& wf) {
  for (int k = 0; k < kEiyosoMax; ++k) {
    kaisiretu(retu, wf);
    wf.puts(tukiheikin_gyo(k));
  }
}

std::string elgyo() {
  std::string line = "献立名   ";
  for (int k = 0; k < kEiyosoMax; ++k) {
    // Hidden nutrients are skipped by the same test as in cmrgyo, which keeps each heading over
    // its column.
    if (!shown(k)) continue;
    // Five bytes of name, the blank and the closing NUL make 7.
    char text[kHeading + 2];
    std::snprintf(text, sizeof text, "%5s ", std::string(cut(kname[k], kHeading)).c_str());
    line += text;
  }
  line += '\n';
  return line;
}

void elwrite(int retu, pc::File& wf) {
  kaisiretu(retu, wf);
  wf.puts(elgyo());
}

std::string cmrgyo(std::string_view label, const float* values) {
  std::string line(label);
  for (int k = 0; k < kEiyosoMax; ++k) {
    if (shown(k)) line += value_text(keta_format(sketa[k], "", " "), values[k]);
  }
  line += '\n';
  return line;
}

// One pass prints the rows and sums them, then the sums are divided in place: two plans with 10
// and 20 leave 15.
void cmrnamewrite(int retu, pc::File& wf) {
  std::fill(std::begin(elementheikin), std::end(elementheikin), 0.0f);
  const int count = cmrcount();
  for (int i = 0; i < count; ++i) {
    cmrload(cmrname[i], element[0]);
    for (int k = 0; k < kEiyosoMax; ++k) elementheikin[k] += element[0][k];
    std::string label(cmrname[i]);
    // A name of eight columns and this blank make nine, the width of the 献立名 heading and the [平均]
    // label.
    label += ' ';
    kaisiretu(retu, wf);
    wf.puts(cmrgyo(label, element[0]));
  }
  for (float& sum : elementheikin) sum = per_plan(sum, count);
  kaisiretu(retu, wf);
  wf.puts(cmrgyo("[平均]   ", elementheikin));
}

void cmrgraphwrite(pc::File& wf) {
  cmrdataload();
  // Hidden nutrients are written too, so a value's place in the line is its nutrient index.
  for (int k = 0; k < kEiyosoMax; ++k) {
    elementheikin[k] = per_plan(elementheikin[k], cmrcount());
    wf.printf(k + 1 < kEiyosoMax ? "%lf," : "%lf\n", static_cast<double>(elementheikin[k]));
  }
}
