#include "kondatehyo.h"

#include <string>
#include <vector>

#include "common/message.h"
#include "heikin.h"
#include "platform/background.h"
#include "platform/dosfile.h"
#include "platform/sjis.h"

namespace {

constexpr int kSaySeconds = 2;

// The plans are listed here as 検索平均 lists them, so that a pattern is refused before a
// child starts; the child lists them again from the same files (DATA.ENV of the same
// working directory) and says, at the next key, what kept it from the PDF.
void draw_in_child(const char* kind, bool allergy) {
  for (;;) {
    std::string pattern;
    const Kensaku listed = kensaku_prompt(pattern);
    if (listed == Kensaku::kLeave) return;
    if (listed == Kensaku::kAgain) continue;
    const std::string pdf = pc::next_printout_path({kind, pattern}, ".pdf");
    if (pdf.empty()) {
      say_message(std::string(pc::kPrintFolder) + "に書き込めません");
      continue;
    }
    std::vector<std::string> command = {"vaxel-kondatehyo", pc::sjis_to_utf8(pattern), "-o", pdf};
    if (allergy) command.insert(command.begin() + 1, "--allergy");
    if (!pc::start_background(command)) continue;
    say_in_box(std::string(kind) + "を書いています", kSaySeconds, pc::utf8_to_sjis(pdf));
  }
}

}  // namespace

void kondatehyo() { draw_in_child("献立表", false); }
void allergy_taiouhyo() { draw_in_child("アレルギー対応表", true); }
