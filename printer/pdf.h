// Pages of a printer job drawn into a PDF through cairo, in IPAGothic.
#pragma once

#include <string>
#include <vector>

#include "printer/job.h"

namespace printer {

// Where Debian's fonts-ipafont-gothic puts IPA Gothic.
inline constexpr const char* kIpaGothicFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// The file of a font family: `usual` when it can be read, without starting fontconfig,
// else the file fontconfig matches to the family under any of its names (their order
// follows the locale); empty when the family is not installed.
std::string font_file(const char* family, const std::string& usual);

// Writes the pages to `path`, with `title` (UTF-8) as the document's title when given;
// false with `error` set when the font or the file fails.
bool write_pdf(const Job& job, const std::vector<Page>& pages, const std::string& path, std::string& error,
               const std::string& title = {});

// parse_job, paginate and write_pdf in one; `skipped` tells what the job could not print.
bool render_job(std::string_view bytes, const std::string& path, Skipped& skipped, std::string& error,
                const std::string& title = {});

// Frees the font kept for the process and the caches of cairo, FreeType and fontconfig, for a
// leak check at the end of a program; nothing may be drawn after it.
void release_fonts();

}  // namespace printer
