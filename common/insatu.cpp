#include "insatu.h"

#include <string>
#include <string_view>

#include "env.h"
#include "message.h"
#include "platform/background.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "textline.h"

namespace {

constexpr int kDefaultRow = 1;
constexpr int kDefaultColumn = 2;
constexpr size_t kOriginLine = 4;  // a number of up to 3 characters and its line end
constexpr size_t kPiece = 199;

// True when the last byte of s begins a double-byte character whose second byte is not
// in s.
bool ends_inside_pair(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const size_t width = pc::is_sjis_lead(static_cast<uint8_t>(s[i])) ? 2 : 1;
    if (i + width > s.size()) return true;
    i += width;
  }
  return false;
}

void print_line(pc::File& printer, std::string_view piece) {
  printer.puts(piece.substr(0, piece.find_first_of("\r\n")));
  printer.puts("\r\n");
}

void start_vaxel_print(const std::string& job) { pc::start_background({"vaxel-print", "--hand-off", job}); }

// A vaxel-print that did its work says nothing, however it ended.
void say_what_printouts_said() {
  for (const pc::Ended& e : pc::ended_background()) {
    if (e.status == -1) say_until_key(pc::utf8_to_sjis(e.program) + " を起動できません");
    else if (!e.said.empty()) say_until_key(pc::utf8_to_sjis(e.said));
  }
}

}  // namespace

void insatukaisi(int& fgyo, int& retu) {
  fgyo = kDefaultRow;
  retu = kDefaultColumn;
  pc::File f;
  if (f.open(datapath("GYORETU.DAT"), "r")) insatukaisi(f, fgyo, retu);
}

// A line that is not there keeps its default.
void insatukaisi(pc::File& f, int& fgyo, int& retu) {
  std::string line;
  if (read_text_line(f, line, kOriginLine)) fgyo = text_int(line);
  if (read_text_line(f, line, kOriginLine)) retu = text_int(line);
}

void kaisigyo(int fgyo, pc::File& wf) {
  for (int i = 0; i < fgyo; ++i) wf.puts(" \r\n");
}

void kaisiretu(int retu, pc::File& wf) {
  for (int i = 0; i < retu; ++i) wf.puts(" ");
}

bool open_printer(pc::File& printer) { return printer.open("PRN", "wb"); }

void hand_printouts_to_vaxel_print() {
  pc::set_printer_job_hook(start_vaxel_print);
  pc::set_key_wait_hook(say_what_printouts_said);
}

void lprint(const char* fname) {
  pc::File in;
  if (!in.open(fname, "r")) {
    pc::con_printf("%sがなくて印刷できません\n", fname);
    pc::sleep_seconds(2);
    return;
  }
  pc::File printer;
  if (open_printer(printer)) {
    lprint(in, printer);
    if (printer.close()) return;
  }
  say_message("PRNに書き込めません");
}

// A byte that would be cut from its pair waits for the next piece.
void lprint(pc::File& in, pc::File& printer) {
  char buf[kPiece + 1];
  size_t carried = 0;
  for (;;) {
    const size_t n = carried + in.get_piece(buf + carried, sizeof buf - carried);
    if (n == 0) return;
    std::string_view piece(buf, n);
    carried = 0;
    if (piece.back() != '\n' && n == kPiece && ends_inside_pair(piece)) {
      piece.remove_suffix(1);
      carried = 1;
    }
    print_line(printer, piece);
    if (carried > 0) buf[0] = buf[n - 1];
  }
}
