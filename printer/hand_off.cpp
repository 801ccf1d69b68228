#include "printer/hand_off.h"

#include <fstream>
#include <iterator>

#include "platform/dosfile.h"
#include "platform/machine.h"
#include "platform/shell.h"
#include "platform/sjis.h"
#include "printer/pdf.h"

namespace printer {

namespace {

constexpr int kCommandSeconds = 30;

std::string pdf_of(const std::string& job) {
  const size_t dot = job.rfind('.');
  std::string pdf = dot == std::string::npos ? job : job.substr(0, dot);
  pdf += ".pdf";
  return pdf;
}

// The bottom line, long enough to be read; never past its last column, where the
// console would wrap and scroll the screen.
void say_on_bottom_line(std::string_view text) {
  const std::string_view line = text.substr(0, pc::sjis_fit(text, pc::kColumns - 1));
  pc::con_printf("\033[25;1H%s", std::string(line).c_str());
  pc::sleep_seconds(2);
}

Say say_it = say_on_bottom_line;

void say(const std::string& text) { say_it(text); }

}  // namespace

void install_hand_off(Say say) {
  say_it = say != nullptr ? say : say_on_bottom_line;
  pc::set_printer_job_hook(hand_off);
}

std::string print_command() {
  std::ifstream in("PRINTER.ENV", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return print_command_of(bytes);
}

std::string print_command_of(std::string_view bytes) {
  const std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
  if (line.find_first_not_of(" \t") == std::string_view::npos) return {};
  return std::string(line);
}

void hand_off(const std::string& job) {
  std::ifstream in(job, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string pdf = pdf_of(job);
  Skipped skipped;
  std::string error;
  if (!render_job(bytes, pdf, skipped, error)) {
    say(job + " をPDFにできません: " + error);
    return;
  }
  const std::string command = print_command();
  if (command.empty()) return;
  std::string line = command;
  line += ' ';
  line += pc::shell_quote(pdf);
  std::string first_error;
  const int status = pc::run_without_terminal(line, kCommandSeconds, first_error);
  if (status == 0) return;
  std::string text = "印刷コマンドが失敗しました(";
  text += status < 0 ? std::string("時間切れ") : std::to_string(status);
  text += "): ";
  say(text + pc::utf8_to_sjis(first_error));
}

}  // namespace printer
