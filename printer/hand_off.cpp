/*
 * Turns a finished job file into a PDF and passes that to the print command. hand_off reads the
 * job, renders it under the name from pdf_of and the title from printout_title, then runs the
 * command from print_command with the quoted PDF path. A failure to read, render or print returns
 * its own message, and a missing command counts as success. Job names arrive as UTF-8, while the
 * messages and the kind table are Shift-JIS.
 */
#include "printer/hand_off.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/shell.h"
#include "platform/sjis.h"
#include "printer/pdf.h"

namespace printer {

namespace {

constexpr int kCommandSeconds = 30;
constexpr size_t kNumberedStem = 19;  // YYYYMMDD-HHMMSS-NNN

// How a title names the printout of each kind: the words before the subject and after it.
struct KindWords {
  std::string_view kind, before, after;
};
constexpr KindWords kKindWords[] = {
    {"料理", "料理 ", "料理表"},        {"献立", "献立 ", "献立表"},       {"一日献立", "", "一日献立表"},
    {"月平均", "", "献立月平均"},      {"検索平均", "", "検索平均"},      {"注文書", "納入者 ", "注文書"},
};

// The parts after the job number: the kind, then the subject's (Shift-JIS).
std::vector<std::string> name_parts(const std::string& job) {
  const size_t slash = job.find_last_of('/');
  std::string name = pc::utf8_to_sjis(job.substr(slash == std::string::npos ? 0 : slash + 1));
  // The name can be cut at '.' and '-' after the conversion because no Shift-JIS trail byte is
  // below 0x40.
  name = name.substr(0, name.rfind('.'));
  std::vector<std::string> parts;
  // With 献立-A1-B2 after the number the parts are 献立, A1 and B2; with nothing after it there are no
  // parts and so no title.
  if (name.size() <= kNumberedStem || name[kNumberedStem] != '-') return parts;
  size_t at = kNumberedStem + 1;
  for (size_t dash; (dash = name.find('-', at)) != std::string::npos; at = dash + 1) parts.push_back(name.substr(at, dash - at));
  parts.push_back(name.substr(at));
  return parts;
}

}  // namespace

std::string pdf_of(const std::string& job) {
  const size_t slash = job.find_last_of('/');
  const size_t dot = job.find_last_of('.');
  // After a slash, a dot counts only past the first character of the name: a.b/c gives a.b/c.pdf,
  // and d/.x gives d/.x.pdf.
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? job.substr(0, dot) : job) + ".pdf";
}

std::string printout_title(const std::string& job) {
  const std::vector<std::string> parts = name_parts(job);
  if (parts.empty()) return {};
  for (const KindWords& k : kKindWords) {
    if (k.kind != parts[0]) continue;
    std::string subject;
    // Further parts join with blanks: 献立, A1 and B2 end up as 献立 A1 B2 の献立表.
    for (size_t i = 1; i < parts.size(); ++i) subject += (i > 1 ? " " : "") + parts[i];
    if (subject.empty()) return pc::sjis_to_utf8(k.after);
    return pc::sjis_to_utf8(std::string(k.before) + subject + " の" + std::string(k.after));
  }
  return {};
}

std::string print_command() {
  // Without the file the stream yields no bytes, which reads as no command.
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
  if (!render_job(bytes, pdf, skipped, error, printout_title(job))) return cannot + error;
  const std::string command = print_command();
  if (command.empty()) return {};
  const std::string line = command + ' ' + pc::shell_quote(pdf);
  std::string first_error;
  const int status = pc::run_without_terminal(line, kCommandSeconds, first_error);
  if (status == 0) return {};
  std::string text = "印刷コマンドが失敗しました(";
  // A negative status is worded as a timeout, any other is shown as its number.
  text += status < 0 ? std::string("時間切れ") : std::to_string(status);
  text += "): ";
  return text + pc::utf8_to_sjis(first_error);
}

}  // namespace printer
