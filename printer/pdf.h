// Pages of a printer job drawn into a PDF through cairo, in IPAGothic.
#pragma once

#include <string>
#include <vector>

#include "printer/job.h"

namespace printer {

// Writes the pages to `path`; false with `error` set when the font or the file fails.
bool write_pdf(const Job& job, const std::vector<Page>& pages, const std::string& path, std::string& error);

// parse_job, paginate and write_pdf in one; `skipped` tells what the job could not print.
bool render_job(std::string_view bytes, const std::string& path, Skipped& skipped, std::string& error);

// Frees the font caches of cairo and fontconfig, for a leak check at the end of a program;
// nothing may be drawn after it.
void release_fonts();

}  // namespace printer
