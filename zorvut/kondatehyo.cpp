#include "kondatehyo.h"

#include <string>

#include "common/message.h"
#include "heikin.h"
#include "platform/background.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"

namespace {

constexpr int kSaySeconds = 2;

}  // namespace

// The plans are listed here as 検索平均 lists them, so that a pattern is refused before a
// child starts; the child lists them again from the same files (DATA.ENV of the same
// working directory) and says, at the next key, what kept it from the PDF.
void kondatehyo() {
  for (;;) {
    std::string pattern;
    const Kensaku listed = kensaku_prompt(pattern);
    if (listed == Kensaku::kLeave) return;
    if (listed == Kensaku::kAgain) continue;
    const std::string pdf = pc::next_printout_path({"献立表", pattern}, ".pdf");
    if (pdf.empty()) {
      say_message(std::string(pc::kPrintFolder) + "に書き込めません");
      continue;
    }
    if (!pc::start_background({"vaxel-kondatehyo", pc::sjis_to_utf8(pattern), "-o", pdf})) continue;
    say_in_box("献立表を書いています", kSaySeconds, pc::utf8_to_sjis(pdf));
  }
}
