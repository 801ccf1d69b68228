// How wide the terminal draws East Asian Ambiguous characters, the frame lines among
// them: as VAXEL_AMBIGUOUS says, or as the terminal answers a probe at start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

enum class AmbiguousWidth : uint8_t { Narrow, Wide };

// "narrow" or "wide"; anything else (or nothing) leaves it to the probe.
std::optional<AmbiguousWidth> ambiguous_width_setting(const char* value);

// What the terminal sent back while the probe waited: its cursor report, if one came,
// and the keys typed meanwhile, in order.
class ProbeAnswer {
 public:
  void feed(std::string_view bytes);
  bool answered() const { return column_.has_value(); }
  // Wide when the report puts the cursor two columns on; no report, or any other
  // column, counts as narrow.
  AmbiguousWidth width() const { return column_ == 3 ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow; }
  // The bytes that were not the report: keys for the key decoder.
  std::string typed() const;

 private:
  std::string bytes_;
  size_t report_at_ = 0, report_size_ = 0;
  std::optional<int> column_;
};

// The probe: one ambiguous glyph at the start of line 2 written to out, then a request
// for the cursor position (CSI 6n) whose answer is read from in for at most timeout_ms;
// the glyph is blanked again. The bytes typed meanwhile are appended to typed.
AmbiguousWidth probe_ambiguous_width(int in, int out, int timeout_ms, std::string& typed);

}  // namespace pc
