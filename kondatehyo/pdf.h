// The monthly menu and the allergy table drawn with cairo and pango: A4 landscape pages of a ruled table, as a
// PDF with the font embedded and, when asked, a PNG of every page at 150 dpi.
#pragma once

#include <string>

#include "kondatehyo/hyo.h"

namespace kondatehyo {

// IPAex Gothic where Debian's fonts-ipaexfont-gothic puts it, else IPA Gothic.
inline constexpr const char* kIpaexGothicFile = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";

// Sets up the font for the process (its file alone, no scan of the machine's fonts); the
// file that VAXEL_KONDATEHYO_FONT names when it is set. False with error (UTF-8).
bool open_font(std::string& error);

// The pages the table takes.
int page_count(const Hyo& hyo);

// Writes the PDF at path, whole or not at all, and with png the pages as path less its
// extension + ".png" (the first) and "-2.png" ... False with error (UTF-8).
bool write_pdf(const Hyo& hyo, const std::string& path, bool png, std::string& error);
// The allergy table the same way, its columns the diners' and no figures.
bool write_pdf(const TaiouHyo& hyo, const std::string& path, bool png, std::string& error);

// The PNG of page n (1-based) beside path.
std::string png_path(const std::string& pdf_path, int n);

// Frees the font and the texts shaped in it. The libraries' caches stay, reachable until
// the process ends: resetting cairo's cost a tenth of the run, and could meet a font that
// pango, sorting fonts in a thread of its own, still holds.
void close_font();

}  // namespace kondatehyo
