#include "printer/hand_off.h"

#include <fstream>
#include <iterator>

#include "platform/shell.h"
#include "platform/sjis.h"
#include "printer/pdf.h"

namespace printer {

namespace {

constexpr int kCommandSeconds = 30;

}  // namespace

std::string pdf_of(const std::string& job) {
  const size_t slash = job.find_last_of('/');
  const size_t dot = job.find_last_of('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? job.substr(0, dot) : job) + ".pdf";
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

std::string hand_off(const std::string& job) {
  const std::string cannot = pc::utf8_to_sjis(job) + " をPDFにできません: ";
  std::ifstream in(job, std::ios::binary);
  if (!in) return cannot + "cannot read";
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string pdf = pdf_of(job);
  Skipped skipped;
  std::string error;
  if (!render_job(bytes, pdf, skipped, error)) return cannot + error;
  const std::string command = print_command();
  if (command.empty()) return {};
  const std::string line = command + ' ' + pc::shell_quote(pdf);
  std::string first_error;
  const int status = pc::run_without_terminal(line, kCommandSeconds, first_error);
  if (status == 0) return {};
  std::string text = "印刷コマンドが失敗しました(";
  text += status < 0 ? std::string("時間切れ") : std::to_string(status);
  text += "): ";
  return text + pc::utf8_to_sjis(first_error);
}

}  // namespace printer
