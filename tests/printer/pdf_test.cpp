// The PDFs of real jobs read back with poppler-utils: the texts, the pages, and the order
// sheet's rules as pixels.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "printer/pdf.h"

namespace printer {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string, not an error: the stream iterator of a
// failed stream equals the end iterator at once. read_pgm then refuses the empty text at its
// header. Binary mode keeps the bytes of jobs and images as they are.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The name is relative to tests/ under VAXEL_SOURCE_DIR, so "utility/expected/chumon30.prn" is
// looked up as tests/utility/expected/chumon30.prn there.
std::string fixture(const std::string& relative) {
  std::string path = VAXEL_SOURCE_DIR;
  path += "/tests/";
  path += relative;
  return read_file(path);
}

// The standard output of a command line.
std::string output_of(const std::string& command) {
  // The exit status from pclose is dropped and standard error is not collected. A test that needs
  // them puts "2>&1" or "; echo status=$?" into the command itself. If the shell cannot be started
  // the result is empty.
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Single quotes keep blanks and shell signs in the path literal. The path itself must hold no
// single quote, since that would end the quoting early.
std::string shell_quoted(const fs::path& p) {
  std::string q = "'";
  q += p.string();
  q += "'";
  return q;
}

// The font caches go before the leak check at exit.
class ReleaseFonts : public ::testing::Environment {
 public:
  // Runs once after the last test, so the fonts loaded by one test stay shared with those after
  // it.
  void TearDown() override { release_fonts(); }
};
// googletest takes ownership of the environment and deletes it, so the new has no matching delete
// here. The registration happens while statics are initialised, because it has to come before
// RUN_ALL_TESTS.
const ::testing::Environment* const release_fonts_at_end = ::testing::AddGlobalTestEnvironment(new ReleaseFonts);

// Gives each test a directory of its own, named after the process and the test, so that tests run
// in parallel processes do not overwrite each other's PDFs and page images.
class PrinterPdf : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("printer_pdf_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a directory with the same process number; its old files
    // must not be taken for new output.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The PDF takes the stem of the job's name, so chumon30.prn becomes chumon30.pdf in the test's
  // directory, and rendering the same job again in one test goes to the same path. The checks are
  // EXPECT since ASSERT needs a function returning void; the path comes back even after a failed
  // rendering. Nothing may be skipped in these jobs.
  fs::path render(const std::string& fixture_name) {
    fs::path pdf = dir / (fs::path(fixture_name).stem().string() + ".pdf");
    Skipped skipped;
    std::string error;
    EXPECT_TRUE(render_job(fixture(fixture_name), pdf.string(), skipped, error)) << error;
    EXPECT_FALSE(skipped.any()) << skipped.describe();
    return pdf;
  }

  int pages(const fs::path& pdf) {
    std::string info = output_of("pdfinfo " + shell_quoted(pdf));
    size_t at = info.find("Pages:");
    // "Pages:" is six characters long; stoi passes over the padding after it and stops at the
    // line's end. Without such a line, as when pdfinfo fails, the result is -1, which matches no
    // expected count.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
  }
};

// One job and the strings that pdftotext must find in its PDF, in whatever order they come out.
struct TextCase {
  const char* file;
  std::vector<std::u8string> texts;
};

TEST_F(PrinterPdf, PdftotextFindsTheTextsOfRealJobs) {
  const TextCase cases[] = {
      {"utility/expected/chumon30.prn",
       {u8"※朝の分は前日の夕の分と一緒に納入下さい", u8"納入者", u8"八百屋", u8"2023年11月14日", u8"<1>",
        u8"<2>", u8"注文量", u8"209625"}},
      {"utility/expected/chumon_shokei.prn", {u8"精白米", u8"豚もも肉", u8"4.0kg", u8"5200", u8"<3>"}},
      {"utility/expected/chumon_kara.prn", {u8"※朝の分は前日の夕の分と一緒に納入下さい", u8"<1>"}},
      {"screen/expected/ichinichi_day.prn",
       {u8"1995年", u8"の一日献立表", u8"[朝食]", u8"[合計]", u8"1242", u8"ｴﾈﾙｷﾞ", u8"精白米"}},
      {"screen/expected/kondate_sheet.prn", {u8"朝食献立[AG950215]", u8"料理名／食品名", u8"[主菜]2,焼き魚", u8"N25"}},
      {"utility/expected/tukiheikin.prn", {u8"献立月平均（95年02月）", u8"栄養素名", u8"エネルギー", u8"1341"}},
      {"utility/expected/kensakuheikin.prn", {u8"献立平均（?G9502*による検索）", u8"AG950201", u8"4.000000"}},
  };
  for (const TextCase& c : cases) {
    std::string text = output_of("pdftotext " + shell_quoted(render(c.file)) + " -");
    for (const std::u8string& t : c.texts) {
      // Copies the UTF-8 bytes one by one from char8_t to char, since std::string cannot search
      // for a u8string. pdftotext writes UTF-8 by default, so the bytes compare directly.
      std::string want(t.begin(), t.end());
      EXPECT_NE(text.find(want), std::string::npos) << c.file << " lacks " << want;
    }
  }
}

TEST_F(PrinterPdf, FontsAreEmbeddedSubsets) {
  std::string fonts = output_of("pdffonts " + shell_quoted(render("utility/expected/chumon30.prn")));
  EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
  // pdffonts answers yes or no in its columns for embedded, subset and Unicode map, so a single "
  // no " means that some font of the PDF lacks one of the three.
  EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;
}

struct PageCountCase {
  const char* file;
  int pages;
};

TEST_F(PrinterPdf, EachPageOfAnOrderSheetIsOnePdfPage) {
  const PageCountCase cases[] = {{"utility/expected/chumon30.prn", 2},
                                 {"utility/expected/chumon_shokei.prn", 3},
                                 {"screen/expected/ichinichi_day.prn", 1}};
  for (const PageCountCase& c : cases) EXPECT_EQ(pages(render(c.file)), c.pages) << c.file;
}

// A gray image as pdftoppm -gray writes it (binary PGM, 8 bits).
struct Gray {
  // The pixels lie row by row from the top, one byte each, with 0 for black; pixel (x, y) is at y
  // * width + x.
  int width = 0, height = 0;
  std::string pixels;
  // The cast matters where char is signed: white, 255, would read as -1 and count as dark. The
  // caller keeps x and y inside the image.
  bool dark(int x, int y) const { return static_cast<uint8_t>(pixels[size_t(y) * width + x]) < 128; }
};

bool read_pgm(const fs::path& path, Gray& g) {
  std::string bytes = read_file(path);
  int max = 0, consumed = 0;
  // %n stores how many characters were read but does not add to sscanf's result, so a full header
  // gives 3. A maximum other than 255 is refused because dark() takes 128 as the middle of the
  // scale.
  if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &g.width, &g.height, &max, &consumed) != 3 || max != 255)
    return false;
  // One whitespace byte parts the header from the pixels. For "P5\n10 5\n255\n" consumed is 11,
  // and the pixels start at 12.
  size_t start = size_t(consumed) + 1;
  // A file cut short is refused here, so that dark() cannot read past the end of the pixels.
  if (bytes.size() < start + size_t(g.width) * g.height) return false;
  g.pixels = bytes.substr(start, size_t(g.width) * g.height);
  return true;
}

// A light pixel sets the run back to zero, so a row of text with many separate dark spots stays
// short while a rule stays long. A row of 30 dark, 1 light and 50 dark pixels gives 50.
int longest_dark_run(const Gray& g, int y) {
  int best = 0, run = 0;
  for (int x = 0; x < g.width; ++x) {
    run = g.dark(x, y) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// On a page without a horizontal rule top and bottom stay -1 and columns 0, so the height and
// column checks of the test fail instead of passing on an empty page.
struct Rules {
  int top = -1, bottom = -1;  // the first and the last row of the horizontal rules
  int columns = 0;  // vertical rules seen
  int broken = 0;   // of them, those with no column dark from top to bottom
};

// The horizontal rules are rows dark over half the width; a vertical rule is a group of
// neighbouring columns dark on most rows between the first and the last of them.
Rules check_rules(const Gray& g) {
  Rules r;
  for (int y = 0; y < g.height; ++y) {
    // Only a row with an unbroken dark run of at least half the width counts. bottom moves on with
    // each such row and ends on the last one.
    if (longest_dark_run(g, y) < g.width / 2) continue;
    if (r.top < 0) r.top = y;
    r.bottom = y;
  }
  if (r.top < 0) return r;
  // A vertical rule meets the bottom rule at that rule's first row.
  int last = r.bottom;
  while (last > r.top && longest_dark_run(g, last - 1) >= g.width / 2) --last;
  bool in_group = false, whole = false;
  // Goes one step past the last column, so that a group touching the right edge is closed and
  // counted too.
  for (int x = 0; x <= g.width; ++x) {
    int dark = 0;
    // The test of x stands in the loop condition so that the extra step reads no pixel.
    for (int y = r.top; x < g.width && y <= last; ++y) dark += g.dark(x, y);
    const int rows = last - r.top + 1;
    // Nine tenths is enough to be seen as a rule: of 100 rows, 90 dark ones count and 89 do not. A
    // rule with small gaps is thus still found, and then reported as broken, rather than missing
    // from the count.
    if (x < g.width && dark * 10 >= rows * 9) {
      if (!in_group) whole = false;
      in_group = true;
      // One column dark on all rows makes the whole group unbroken. The columns at a rule's edges
      // may be paler from smoothing and need not be complete.
      whole = whole || dark == rows;
      continue;
    }
    if (in_group) {
      ++r.columns;
      r.broken += !whole;
    }
    in_group = false;
  }
  return r;
}

TEST_F(PrinterPdf, EveryVerticalRuleOfAnOrderSheetIsUnbroken) {
  const char* files[] = {"utility/expected/chumon30.prn", "utility/expected/chumon_shokei.prn",
                         "utility/expected/chumon_kara.prn"};
  for (const char* f : files) {
    fs::path pdf = render(f);
    const int count = pages(pdf);
    // Stops when pdfinfo gave no count; with -1 the loop over the pages would not run and the test
    // would pass without looking at anything.
    ASSERT_GT(count, 0) << f;
    std::string prefix = (dir / "page").string();
    ASSERT_EQ(std::system(("pdftoppm -gray -r 600 " + shell_quoted(pdf) + " " + shell_quoted(prefix)).c_str()), 0);
    for (int page = 1; page <= count; ++page) {
      // pdftoppm pads the page number to the digits of the page count, so this plain number fits
      // jobs of up to nine pages.
      std::string name = prefix + "-" + std::to_string(page) + ".pgm";
      Gray g;
      ASSERT_TRUE(read_pgm(name, g)) << name;
      Rules r = check_rules(g);
      // At 600 dpi 20 pixels are less than a millimetre, so this asks for two separate horizontal
      // rules, not one thin one.
      EXPECT_GT(r.bottom - r.top, 20) << f << " page " << page;
      EXPECT_EQ(r.columns, 9) << f << " page " << page;
      EXPECT_EQ(r.broken, 0) << f << " page " << page;
      // The next job writes under the same prefix; a page left here could be taken for one of its
      // own.
      fs::remove(name);
    }
  }
}

// The top left of the ink on the first page at 144 dpi.
std::pair<int, int> ink_corner(const fs::path& dir, const std::string& bytes) {
  // Each call writes the same ink.pdf and ink-1.pgm, so one result must be measured before the
  // next call, as the return value does. A failure at any step gives {-1, -1}.
  fs::path pdf = dir / "ink.pdf";
  Skipped skipped;
  std::string error;
  if (!render_job(bytes, pdf.string(), skipped, error)) return {-1, -1};
  std::string prefix = (dir / "ink").string();
  std::string command = "pdftoppm -gray -r 144 -f 1 -l 1 " + shell_quoted(pdf) + " " + shell_quoted(prefix);
  if (std::system(command.c_str()) != 0) return {-1, -1};
  Gray g;
  if (!read_pgm(prefix + "-1.pgm", g)) return {-1, -1};
  // Starting from the image's size lets the first dark pixel lower both values. The least x and
  // the least y are found apart, so the corner itself may be white. A blank page returns the size.
  int left = g.width, top = g.height;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (!g.dark(x, y)) continue;
      left = std::min(left, x);
      top = std::min(top, y);
    }
  }
  return {left, top};
}

TEST_F(PrinterPdf, ThePrintOriginMovesTheFirstLine) {
  auto plain = ink_corner(dir, "MENU\r\n");
  auto moved = ink_corner(dir, " \r\n \r\n \r\n     MENU\r\n");
  // Rules out the -1 of a failed rendering before the differences are taken.
  ASSERT_GE(plain.first, 0);
  // Five columns of 1/10 inch and three lines of 1/6 inch: 72 and 72 pixels.
  EXPECT_NEAR(moved.first - plain.first, 72, 1);
  EXPECT_NEAR(moved.second - plain.second, 72, 1);
  // And the margin of 10 mm comes first: 56.7 pixels, less the glyph's side bearing.
  EXPECT_GE(plain.first, 56);
  // 64 leaves about 7 pixels for the side bearing, half of the 14.4 pixels that a column takes at
  // 144 dpi.
  EXPECT_LE(plain.first, 64);
}

// The font and its glyphs are kept from job to job: a job comes out the same after others.
TEST_F(PrinterPdf, AJobRenderedAfterOthersComesOutTheSame) {
  const char* files[] = {"utility/expected/chumon30.prn", "screen/expected/ichinichi_day.prn",
                         "utility/expected/kensakuheikin.prn"};
  // Holds the looks of round 0 in the order of files, so that round 1 can compare by index.
  std::vector<std::string> first;
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < std::size(files); ++i) {
      const fs::path pdf = render(files[i]);
      // The round is part of the prefix, so a page that round 1 failed to write cannot be replaced
      // by its copy from round 0.
      const std::string prefix = (dir / ("round" + std::to_string(round))).string();
      ASSERT_EQ(std::system(("pdftoppm -gray -r 100 " + shell_quoted(pdf) + " " + shell_quoted(prefix)).c_str()), 0);
      std::string look = output_of("pdftotext -layout " + shell_quoted(pdf) + " -");
      for (int page = 1; page <= pages(pdf); ++page) look += read_file(prefix + "-" + std::to_string(page) + ".pgm");
      if (round == 0) {
        first.push_back(look);
        continue;
      }
      // EXPECT_TRUE on the comparison keeps the image bytes out of the failure message, where
      // EXPECT_EQ would print both strings.
      EXPECT_TRUE(look == first[i]) << files[i];
    }
  }
}

TEST_F(PrinterPdf, TheCommandLeavesFontconfigUnstartedWhenTheFontIsInPlace) {
  fs::path job = dir / "chumon.prn";
  // The command writes the PDF beside the job, so it works on a copy in the test's directory and
  // leaves the source tree alone.
  fs::copy_file(std::string(VAXEL_SOURCE_DIR) + "/tests/utility/expected/chumon30.prn", job);
  // fontconfig says FC_DEBUG=... when it starts.
  std::string out = output_of("FC_DEBUG=1024 " + std::string(VAXEL_PRINT) + " " + shell_quoted(job) + " 2>&1");
  // The whole output must be the PDF's path and a line end; a single debug line from fontconfig
  // makes it differ.
  EXPECT_EQ(out, (dir / "chumon.pdf").string() + "\n");
}

TEST_F(PrinterPdf, TheCommandWritesThePdfBesideTheJob) {
  fs::path job = dir / "chumon.prn";
  fs::copy_file(std::string(VAXEL_SOURCE_DIR) + "/tests/utility/expected/chumon30.prn", job);
  std::string out = output_of(std::string(VAXEL_PRINT) + " " + shell_quoted(job) + " 2>&1");
  EXPECT_EQ(out, (dir / "chumon.pdf").string() + "\n");
  EXPECT_EQ(pages(dir / "chumon.pdf"), 2);
}

// Under ja_JP fontconfig names IPA Gothic "IPAゴシック" first.
TEST_F(PrinterPdf, TheCommandWritesPdfsInAJapaneseLocale) {
  fs::path job = dir / "chumon.prn";
  fs::copy_file(std::string(VAXEL_SOURCE_DIR) + "/tests/utility/expected/chumon30.prn", job);
  // The variables stand before the command and hold for that process alone. LC_ALL takes
  // precedence over LANG.
  const std::string command = "LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 " + std::string(VAXEL_PRINT) + " " + shell_quoted(job);
  EXPECT_EQ(output_of(command + " 2>&1"), (dir / "chumon.pdf").string() + "\n");
  std::string fonts = output_of("pdffonts " + shell_quoted(dir / "chumon.pdf"));
  // The PDF must still name the font IPAGothic, whatever name fontconfig put first.
  EXPECT_NE(fonts.find("IPAGothic"), std::string::npos) << fonts;
  const std::u8string shop = u8"八百屋";
  std::string text = output_of("pdftotext " + shell_quoted(dir / "chumon.pdf") + " -");
  EXPECT_NE(text.find(std::string(shop.begin(), shop.end())), std::string::npos) << text;
}

TEST_F(PrinterPdf, TheCommandSaysWhatItSkippedAndFailsOnAMissingJob) {
  fs::path bad = dir / "bad.prn";
  // ESC Z is the unknown sequence, and 0x81 opens a two-byte Shift-JIS character that the end of
  // the file cuts off. The temporary stream closes at the end of the statement, so the bytes are
  // on disk before the command reads them.
  std::ofstream(bad, std::ios::binary) << "A\033ZB\x81";
  std::string out = output_of(std::string(VAXEL_PRINT) + " " + shell_quoted(bad) + " 2>&1; echo status=$?");
  EXPECT_NE(out.find("1 unknown escape sequence(s)"), std::string::npos) << out;
  EXPECT_NE(out.find("1 lone Shift-JIS lead byte(s)"), std::string::npos) << out;
  // Skipped parts are reported but do not fail the command, and the PDF is still written; a job
  // that cannot be read gives status 1.
  EXPECT_NE(out.find("status=0"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir / "bad.pdf"));
  out = output_of(std::string(VAXEL_PRINT) + " " + shell_quoted(dir / "none.prn") + " 2>&1; echo status=$?");
  EXPECT_NE(out.find("cannot read"), std::string::npos) << out;
  EXPECT_NE(out.find("status=1"), std::string::npos) << out;
}

TEST_F(PrinterPdf, AnUnwritablePathFails) {
  Skipped skipped;
  std::string error;
  // The folders no/such do not exist and render_job is expected not to create them, but to return
  // false with a message.
  EXPECT_FALSE(render_job("A", (dir / "no" / "such" / "x.pdf").string(), skipped, error));
  EXPECT_FALSE(error.empty());
}

// fontconfig reads the language from the locale when it starts, so it starts afresh under
// ja_JP.UTF-8, and again under the locale of the tests after.
class InAJapaneseLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) saved_.push_back(value_of(name));
    for (const char* name : kNames) ::setenv(name, "ja_JP.UTF-8", 1);
    // Shuts fontconfig down so that its next use starts it again under the new locale. The
    // variables must therefore be set before that next use.
    FcFini();
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      // A variable that was not set before is removed again, not set to an empty string, which is
      // a different state.
      if (saved_[i])
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        ::unsetenv(kNames[i]);
    }
    FcFini();
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LANG"};
  std::vector<std::optional<std::string>> saved_;

  static std::optional<std::string> value_of(const char* name) {
    // The value is copied at once, since a later setenv may change or free what getenv points to.
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  }
};

// The first family name of fontconfig's match, as the renderer once took it.
std::string first_family_of_match(const char* family) {
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> want(FcNameParse(reinterpret_cast<const FcChar8*>(family)),
                                                                FcPatternDestroy);
  // FcFontMatch needs the pattern after both substitutions, the configured ones first and then the
  // defaults. The null configuration means the current one.
  FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> got(FcFontMatch(nullptr, want.get(), &result),
                                                               FcPatternDestroy);
  FcChar8* first = nullptr;
  if (!got || FcPatternGetString(got.get(), FC_FAMILY, 0, &first) != FcResultMatch) return {};
  // The string belongs to the matched pattern; making a std::string of it here copies it before
  // the pattern is destroyed on return.
  return reinterpret_cast<const char*>(first);
}

TEST_F(InAJapaneseLocale, AFontIsFoundByItsFileOrUnderAnyOfItsNames) {
  // If fontconfig still gave "IPAGothic" first, the lookup under another name below would prove
  // nothing, so the test stops.
  ASSERT_NE(first_family_of_match("IPAGothic"), "IPAGothic") << "the locale does not reach fontconfig";
  EXPECT_EQ(font_file("IPAGothic", kIpaGothicFile), kIpaGothicFile);
  const std::string found = font_file("IPAGothic", "/no/such/ipag.ttf");
  EXPECT_TRUE(fs::is_regular_file(found)) << "'" << found << "'";
  // FcFontMatch returns the nearest font it has even for an unknown family, so font_file has to
  // compare names and give an empty path when none agrees.
  EXPECT_EQ(font_file("NoSuchFamily", "/no/such/font.ttf"), "") << "fontconfig's stand-in taken";
}

}  // namespace
}  // namespace printer
