#include "printer/pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sjis.h"

namespace printer {

namespace {

constexpr const char* kFamily = "IPAGothic";
constexpr double kUnitSize = 1000;  // the size the advances are measured at

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};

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

// A cell's glyph: its index in the font, its advance in em, and the text it stands for.
struct Glyph {
  unsigned long index = 0;
  double advance = 0.5;
  std::string utf8;
};

// IPAGothic opened once per process through FreeType, and the glyphs looked up in it.
class Font {
 public:
  bool open(std::string& error) {
    if (face_) return true;
    const std::string file = font_file(kFamily, kIpaGothicFile);
    if (file.empty()) {
      error = "the font IPAGothic (fonts-ipafont-gothic) is not installed";
      return false;
    }
    if (!open_file(file)) {
      close();
      error = "the font IPAGothic cannot be loaded from " + file;
      return false;
    }
    return true;
  }

  // The FreeType face goes with cairo's last reference to the font face, which its caches
  // may hold: the library stays until they are reset.
  void close() {
    glyphs_.clear();
    cairo_scaled_font_destroy(unit_);
    unit_ = nullptr;
    cairo_font_face_destroy(face_);
    face_ = nullptr;
  }

  void close_library() {
    if (library_) FT_Done_FreeType(library_);
    library_ = nullptr;
  }

  cairo_font_face_t* face() const { return face_; }

  const Glyph& glyph(const Cell& c) {
    const uint32_t key = uint32_t(c.code) | uint32_t(c.wide) << 16;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.emplace(key, look_up(c)).first->second;
  }

 private:
  FT_Library library_ = nullptr;
  cairo_font_face_t* face_ = nullptr;
  cairo_scaled_font_t* unit_ = nullptr;  // at kUnitSize, as the PDF surface measures
  std::unordered_map<uint32_t, Glyph> glyphs_;

  static void done_face(void* ft_face) { FT_Done_Face(static_cast<FT_Face>(ft_face)); }

  bool open_file(const std::string& file) {
    static const cairo_user_data_key_t kFtFace{};
    FT_Face ft_face = nullptr;
    if (!library_ && FT_Init_FreeType(&library_) != 0) return false;
    if (FT_New_Face(library_, file.c_str(), 0, &ft_face) != 0) return false;
    face_ = cairo_ft_font_face_create_for_ft_face(ft_face, 0);
    if (cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face_, &kFtFace, ft_face, done_face) != CAIRO_STATUS_SUCCESS) {
      FT_Done_Face(ft_face);
      return false;
    }
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, kUnitSize, kUnitSize);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    unit_ = cairo_scaled_font_create(face_, &size, &identity, options);
    cairo_font_options_destroy(options);
    return cairo_scaled_font_status(unit_) == CAIRO_STATUS_SUCCESS;
  }

  Glyph look_up(const Cell& c) const {
    Glyph g;
    pc::append_utf8(g.utf8, c.wide ? pc::double_glyph(c.code) : pc::single_glyph(c.code));
    cairo_glyph_t* found = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(unit_, 0, 0, g.utf8.data(), int(g.utf8.size()), &found, &count, nullptr,
                                         nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
      return g;
    if (count > 0) {
      g.index = found[0].index;
      cairo_text_extents_t e;
      cairo_scaled_font_glyph_extents(unit_, found, 1, &e);
      if (e.x_advance > 0) g.advance = e.x_advance / kUnitSize;
    }
    cairo_glyph_free(found);
    return g;
  }
};

Font& font() {
  static Font f;
  return f;
}

// Draws the cells of the rows, each glyph stretched so that its advance is its cell: the
// cells of a row that stretch alike go out as one run under one font matrix.
class TextPainter {
 public:
  TextPainter(cairo_t* cr, Font& font) : cr_(cr), font_(font) { cairo_set_font_face(cr_, font.face()); }

  void row(const Job& job, const Row& r) {
    const double em = 0.9 * r.height;
    const double baseline = r.top + 0.84 * r.height;
    for (size_t i = r.cells_begin; i < r.cells_end; ++i) {
      const Cell& c = job.cells[i];
      const Glyph& g = font_.glyph(c);
      const double stretch = ((c.wide ? kDoubleCellDots : kSingleCellDots) * kDotWidth) / g.advance;
      if (!glyphs_.empty() && stretch != stretch_) flush(em);
      stretch_ = stretch;
      glyphs_.push_back(placed(g.index, c.x, baseline));
      clusters_.push_back({int(g.utf8.size()), 1});
      utf8_ += g.utf8;
    }
    flush(em);
  }

 private:
  cairo_t* cr_;
  Font& font_;
  double stretch_ = 0;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
  std::string utf8_;

  // Where cairo_move_to would put the glyph: on its grid of 1/256 of a device unit.
  cairo_glyph_t placed(unsigned long index, double x, double y) const {
    cairo_user_to_device(cr_, &x, &y);
    x = std::round(x * 256) / 256;
    y = std::round(y * 256) / 256;
    cairo_device_to_user(cr_, &x, &y);
    return {index, x, y};
  }

  void flush(double em) {
    if (glyphs_.empty()) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, stretch_, 0, 0, em, 0, 0);
    cairo_set_font_matrix(cr_, &m);
    cairo_show_text_glyphs(cr_, utf8_.data(), int(utf8_.size()), glyphs_.data(), int(glyphs_.size()),
                           clusters_.data(), int(clusters_.size()), cairo_text_cluster_flags_t(0));
    glyphs_.clear();
    clusters_.clear();
    utf8_.clear();
  }
};

// All dot runs of a page in one path, filled once, so abutting runs show no seam.
void paint_dots(cairo_t* cr, const Job& job, const Page& p) {
  for (const DotRun& d : page_runs(job, p)) cairo_rectangle(cr, d.x, d.y, d.w, d.h);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

void paint_page(cairo_t* cr, Font& font, const Job& job, const Page& p) {
  cairo_pdf_surface_set_size(cairo_get_target(cr), p.width, p.height);
  cairo_save(cr);
  cairo_translate(cr, kMargin, kMargin);
  cairo_scale(cr, p.scale, p.scale);
  cairo_translate(cr, 0, -p.origin_y);
  cairo_set_source_rgb(cr, 0, 0, 0);
  paint_dots(cr, job, p);
  TextPainter text(cr, font);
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
  Font& f = font();
  if (!f.open(error)) return false;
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
    for (const Page& p : pages) paint_page(cr.get(), f, job, p);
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
  font().close();
  cairo_debug_reset_static_data();
  font().close_library();
  FcFini();
}

}  // namespace printer
