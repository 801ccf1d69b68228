#include "printer/pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/sjis.h"

namespace printer {

namespace {

constexpr const char* kFamily = "IPAGothic";

struct FaceDeleter {
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FacePtr = std::unique_ptr<cairo_font_face_t, FaceDeleter>;

// Every family name of a match, in the locale's order: under ja_JP IPA Gothic comes as
// "IPAゴシック" first and "IPAGothic" second.
bool has_family(FcPattern* font, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) return true;
  }
  return false;
}

// fontconfig always matches some font; only the family itself counts.
std::string fontconfig_file(const char* family) {
  std::unique_ptr<FcPattern, PatternDeleter> want(FcPatternCreate());
  if (!want || !FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family))) return {};
  FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, PatternDeleter> got(FcFontMatch(nullptr, want.get(), &result));
  FcChar8* file = nullptr;
  if (!got || !has_family(got.get(), family) || FcPatternGetString(got.get(), FC_FILE, 0, &file) != FcResultMatch)
    return {};
  return reinterpret_cast<const char*>(file);
}

// cairo opens the file at once, so a file that is no font fails here.
FacePtr face_of_file(const std::string& file) {
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  if (!pattern || !FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str())))
    return nullptr;
  FacePtr face(cairo_ft_font_face_create_for_pattern(pattern.get()));
  if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return face;
}

// IPAGothic by its file, where Debian puts it without asking fontconfig.
FacePtr load_face(std::string& error) {
  const std::string file = font_file(kFamily, kIpaGothicFile);
  if (file.empty()) {
    error = "the font IPAGothic (fonts-ipafont-gothic) is not installed";
    return nullptr;
  }
  FacePtr face = face_of_file(file);
  if (!face) error = "the font IPAGothic cannot be loaded from " + file;
  return face;
}

std::string utf8_of(const Cell& c) {
  std::string out;
  pc::append_utf8(out, c.wide ? pc::double_glyph(c.code) : pc::single_glyph(c.code));
  return out;
}

// Draws the cells of the rows, each glyph stretched so that its advance is its cell.
class TextPainter {
 public:
  TextPainter(cairo_t* cr, cairo_font_face_t* face) : cr_(cr) { cairo_set_font_face(cr_, face); }

  void row(const Job& job, const Row& r) {
    const double em = 0.9 * r.height;
    const double baseline = r.top + 0.84 * r.height;
    for (size_t i = r.cells_begin; i < r.cells_end; ++i) cell(job.cells[i], em, baseline);
  }

 private:
  cairo_t* cr_;
  std::unordered_map<std::string, double> advance_;  // in em, per glyph text

  double advance_of(const std::string& text) {
    auto it = advance_.find(text);
    if (it != advance_.end()) return it->second;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_font_size(cr_, 1000);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    cairo_restore(cr_);
    double em = e.x_advance > 0 ? e.x_advance / 1000 : 0.5;
    advance_.emplace(text, em);
    return em;
  }

  void cell(const Cell& c, double em, double baseline) {
    std::string text = utf8_of(c);
    const double width = (c.wide ? kDoubleCellDots : kSingleCellDots) * kDotWidth;
    cairo_matrix_t m;
    cairo_matrix_init(&m, width / advance_of(text), 0, 0, em, 0, 0);
    cairo_set_font_matrix(cr_, &m);
    cairo_move_to(cr_, c.x, baseline);
    cairo_show_text(cr_, text.c_str());
  }
};

// All dot runs of a page in one path, filled once, so abutting runs show no seam.
void paint_dots(cairo_t* cr, const Job& job, const Page& p) {
  for (size_t i = p.row_begin; i < p.row_end; ++i) {
    const Row& r = job.rows[i];
    for (size_t k = r.runs_begin; k < r.runs_end; ++k) {
      const DotRun& d = job.runs[k];
      cairo_rectangle(cr, d.x, d.y, d.w, d.h);
    }
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

void paint_page(cairo_t* cr, cairo_font_face_t* face, const Job& job, const Page& p) {
  cairo_pdf_surface_set_size(cairo_get_target(cr), p.width, p.height);
  cairo_save(cr);
  cairo_translate(cr, kMargin, kMargin);
  cairo_scale(cr, p.scale, p.scale);
  cairo_translate(cr, 0, -p.origin_y);
  cairo_set_source_rgb(cr, 0, 0, 0);
  paint_dots(cr, job, p);
  TextPainter text(cr, face);
  for (size_t i = p.row_begin; i < p.row_end; ++i) text.row(job, job.rows[i]);
  cairo_restore(cr);
  cairo_show_page(cr);
}

}  // namespace

std::string font_file(const char* family, const std::string& usual) {
  if (::access(usual.c_str(), R_OK) == 0) return usual;
  return fontconfig_file(family);
}

// The PDF is drawn into a temporary beside it and renamed when whole, so a reader never
// finds half a file and a failure leaves what was there.
bool write_pdf(const Job& job, const std::vector<Page>& pages, const std::string& path, std::string& error,
               const std::string& title) {
  FacePtr face = load_face(error);
  if (!face) return false;
  const std::string temp = path + ".part";
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_pdf_surface_create(temp.c_str(), kPageShort, kPageLong));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + path;
    return false;
  }
  if (!title.empty()) cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  {
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    for (const Page& p : pages) paint_page(cr.get(), face.get(), job, p);
  }
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (status == CAIRO_STATUS_SUCCESS && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  std::remove(temp.c_str());
  error = path;
  error += ": ";
  error += status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : "cannot be put in place";
  return false;
}

bool render_job(std::string_view bytes, const std::string& path, Skipped& skipped, std::string& error,
                const std::string& title) {
  Job job = parse_job(bytes);
  skipped = job.skipped;
  return write_pdf(job, paginate(job), path, error, title);
}

void release_fonts() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace printer
