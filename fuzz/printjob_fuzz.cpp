// A printer job's bytes laid out as rows and pages: every row's cells and runs lie inside
// the job's lists, the pages hold every row once, in order, and a page's runs joined are no
// more than its rows hold, none of them empty.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "printer/job.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const printer::Job job = printer::parse_job(input);
  size_t cells = 0, runs = 0;
  for (const printer::Row& r : job.rows) {
    if (r.cells_begin != cells || r.cells_end < r.cells_begin || r.runs_begin != runs || r.runs_end < r.runs_begin)
      std::abort();
    cells = r.cells_end;
    runs = r.runs_end;
  }
  if (cells != job.cells.size() || runs != job.runs.size()) std::abort();
  size_t next = 0;
  for (const printer::Page& p : printer::paginate(job)) {
    if (p.row_begin != next || p.row_end < p.row_begin || !(p.scale > 0)) std::abort();
    next = p.row_end;
    const size_t held =
        p.row_end > p.row_begin ? job.rows[p.row_end - 1].runs_end - job.rows[p.row_begin].runs_begin : 0;
    const std::vector<printer::DotRun> joined = printer::page_runs(job, p);
    if (joined.size() > held) std::abort();
    for (const printer::DotRun& d : joined) {
      if (!(d.w > 0) || !(d.h > 0)) std::abort();
    }
  }
  if (next != job.rows.size()) std::abort();
  (void)job.skipped.describe();
  return 0;
}
