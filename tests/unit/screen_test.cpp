/*
 * Checks which cells Screen reports as changed, and that its whole-run and whole-line calls agree
 * with the same work done cell by cell. Changes gather as one span of columns per row until
 * take_changes hands them over and starts again from none. Most tests therefore prepare a screen,
 * take the changes to drop the marks of the preparation, do the write in question and take them
 * again. The plane is a layer of coloured rectangles given in pixels, and a cell has a rectangle's
 * colour when its centre lies inside.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {
namespace {

constexpr uint16_t kNichi = 0x93FA;  // 日
constexpr uint16_t kHon = 0x967B;    // 本
constexpr uint8_t kRed = 0x45;       // red, visible

// One changed row; first and last are both inside the span, so a single cell has them equal.
struct Marked {
  int y, first, last;
  bool operator==(const Marked&) const = default;
};

// Rows without a change are left out and the rest come from top to bottom, so expected lists must
// be in row order too.
std::vector<Marked> marked(const ScreenChanges& changes) {
  std::vector<Marked> out;
  for (int y = 0; y < kLines; ++y) {
    const RowChange& c = changes[static_cast<size_t>(y)];
    if (c.any()) out.push_back({y, c.first, c.last});
  }
  return out;
}

// Puts the spans in words for a failed check, as gtest has no readable form of its own for Marked.
std::string describe(const std::vector<Marked>& rows) {
  std::string out;
  for (const Marked& m : rows) out += "row " + std::to_string(m.y) + ": " + std::to_string(m.first) + "-" + std::to_string(m.last) + "; ";
  return out;
}

// Each write marks the cells whose content or look it changed, and nothing else; a
// write of what a cell holds already marks nothing.
TEST(ScreenChanges, WritesMarkTheCellsTheyChange) {
  using Op = std::function<void(Screen&)>;
  // Overwriting half of a wide character also changes its other half: a wide one at 9-10 hit by
  // another at 10-11 marks 9-11. A scroll only marks inside its region, so column 9 stays out when
  // the edge cuts at 10. For the plane, cells are 8 by 16 pixels with centres at 8x + 4 and 16y +
  // 8: x 16-39 holds the centres 20, 28 and 36, columns 2-4, and y 32-63 holds 40 and 56, rows 2
  // and 3.
  const struct {
    const char* name;
    Op before, write;
    std::vector<Marked> rows;
  } cases[] = {
      {"a cell", [](Screen&) {}, [](Screen& s) { s.put_single(5, 3, 'A', attr::kWhite); }, {{3, 5, 5}}},
      {"a cell's attribute", [](Screen& s) { s.put_single(5, 3, 'A', attr::kWhite); },
       [](Screen& s) { s.set_attr(5, 3, kRed); }, {{3, 5, 5}}},
      {"a wide character", [](Screen&) {}, [](Screen& s) { s.put_double(78, 24, kNichi, attr::kWhite); }, {{24, 78, 79}}},
      {"a wide character over the boundary of another", [](Screen& s) { s.put_double(9, 2, kNichi, attr::kWhite); },
       [](Screen& s) { s.put_double(10, 2, kHon, attr::kWhite); }, {{2, 9, 11}}},
      {"a cell over a wide character's left half", [](Screen& s) { s.put_double(20, 7, kNichi, attr::kWhite); },
       [](Screen& s) { s.put_single(20, 7, 'x', attr::kWhite); }, {{7, 20, 21}}},
      {"a cell over a wide character's right half", [](Screen& s) { s.put_double(20, 7, kNichi, attr::kWhite); },
       [](Screen& s) { s.put_single(21, 7, 'x', attr::kWhite); }, {{7, 20, 21}}},
      {"cells on two rows", [](Screen&) {},
       [](Screen& s) {
         // A row has a single span, so columns 70 and 2 give 2-70 with the untouched cells
         // between, whichever was written first.
         s.put_single(70, 1, 'a', attr::kWhite);
         s.put_single(2, 1, 'b', attr::kWhite);
         s.put_single(40, 9, 'c', attr::kWhite);
       },
       {{1, 2, 70}, {9, 40, 40}}},
      {"a clear over some text", [](Screen& s) {
         // Only the two letters differ from the blanks that clear writes, so row 4 is marked from
         // 2 to 6 and the other rows not at all.
         s.put_single(2, 4, 'a', attr::kWhite);
         s.put_single(6, 4, 'b', attr::kWhite);
       },
       [](Screen& s) { s.clear(attr::kWhite); }, {{4, 2, 6}}},
      {"a scroll", [](Screen& s) { s.put_single(3, 5, 'A', attr::kWhite); },
       [](Screen& s) { s.scroll_up(0, 4, 79, 6, attr::kWhite); }, {{4, 3, 3}, {5, 3, 3}}},
      {"a scroll that cuts a wide character at the region's edge", [](Screen& s) { s.put_double(9, 6, kNichi, attr::kWhite); },
       [](Screen& s) { s.scroll_up(10, 5, 20, 6, attr::kWhite); }, {{5, 10, 10}, {6, 10, 10}}},
      {"a plane rectangle: the cells whose centres it holds", [](Screen&) {},
       [](Screen& s) { s.plane_fill({16, 32, 39, 63, 2, 0}); }, {{2, 2, 4}, {3, 2, 4}}},
      {"a plane rectangle past the screen", [](Screen&) {},
       [](Screen& s) { s.plane_fill({-50, 390, 900, 500, 2, 0}); }, {{24, 0, 79}}},
      {"the plane cleared", [](Screen& s) { s.plane_fill({16, 32, 39, 63, 2, 0}); }, [](Screen& s) { s.plane_clear(); },
       {{2, 2, 4}, {3, 2, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    c.before(screen);
    // Drops the marks of the preparation and those a new screen starts with, which cover every
    // cell.
    screen.take_changes();
    c.write(screen);
    const std::vector<Marked> rows = marked(screen.take_changes());
    EXPECT_EQ(rows, c.rows) << describe(rows);
    // Taking the changes also resets them, so a second take finds nothing.
    EXPECT_TRUE(marked(screen.take_changes()).empty());
  }
}

TEST(ScreenChanges, WritingWhatIsThereMarksNothing) {
  using Op = std::function<void(Screen&)>;
  // The blank case relies on a new screen holding spaces in kWhite. The plane rectangle ends at
  // pixel 3,7, just short of the first cell's centre at 4,8.
  const struct {
    const char* name;
    Op write;
  } cases[] = {
      {"a blank", [](Screen& s) { s.put_single(5, 3, ' ', attr::kWhite); }},
      {"the same cell", [](Screen& s) { s.put_single(1, 1, 'A', kRed); }},
      {"the same attribute", [](Screen& s) { s.set_attr(1, 1, kRed); }},
      {"the same wide character", [](Screen& s) { s.put_double(30, 8, kNichi, attr::kWhite); }},
      {"a restore of the same cell", [](Screen& s) { s.restore(30, 8, s.at(30, 8)); }},
      {"a clear of a screen cleared in the same colour", [](Screen& s) {
         // The first clear does change cells; its marks are taken inside the case so that only the
         // second clear is judged.
         s.clear(kRed);
         s.take_changes();
         s.clear(kRed);
       }},
      {"a plane rectangle that holds no cell's centre", [](Screen& s) { s.plane_fill({0, 0, 3, 7, 2, 0}); }},
      {"a scroll of blank lines", [](Screen& s) { s.scroll_up(0, 10, 79, 20, attr::kWhite); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    // The cases write these same two characters again, so position, code and attribute must match
    // theirs.
    screen.put_single(1, 1, 'A', kRed);
    screen.put_double(30, 8, kNichi, attr::kWhite);
    screen.take_changes();
    c.write(screen);
    const std::vector<Marked> rows = marked(screen.take_changes());
    EXPECT_TRUE(rows.empty()) << describe(rows);
  }
}

// A run of cells does what writing them one at a time does, to the cells and to the
// changes: over wide characters, cells that hold the same already, and the line's ends.
// Saved cells go back as they are, halves included.
TEST(ScreenChanges, ARunOfCellsIsItsCellsOneByOne) {
  // Wide characters stand at both ends of the row and side by side at 3-6, so runs start and stop
  // in the middle of one. Columns 10-13 already hold "abcd" in kWhite: put_singles of four cells
  // from 10 must mark nothing.
  auto line = [](Screen& s) {
    s.put_double(0, 5, kNichi, attr::kWhite);
    s.put_single(2, 5, 'a', attr::kWhite);
    s.put_double(3, 5, kHon, kRed);
    s.put_double(5, 5, kNichi, attr::kWhite);
    s.put_single(7, 5, 'b', kRed);
    for (int x = 10; x < 14; ++x) s.put_single(x, 5, static_cast<uint8_t>('a' + x - 10), attr::kWhite);
    s.put_double(78, 5, kHon, attr::kWhite);
    s.take_changes();
  };
  const std::string codes = "abcd";
  // The last cell is a left half without its right one. A restore must put it back like that and
  // not mend it.
  const std::vector<Cell> saved = {{kHon, kRed, Half::Left}, {kHon, kRed, Half::Right}, {'c', attr::kWhite, Half::Single},
                                   {kNichi, attr::kWhite, Half::Left}};
  using Write = std::function<void(Screen&, int x, size_t n)>;
  struct Case {
    const char* name;
    Write one_by_one, run;
  };
  const Case cases[] = {
      {"put_singles",
       [&](Screen& s, int x, size_t n) {
         for (size_t k = 0; k < n; ++k) s.put_single(x + static_cast<int>(k), 5, static_cast<uint8_t>(codes[k]), attr::kWhite);
       },
       [&](Screen& s, int x, size_t n) { s.put_singles(x, 5, std::string_view(codes).substr(0, n), attr::kWhite); }},
      {"fill_singles",
       [](Screen& s, int x, size_t n) {
         for (size_t k = 0; k < n; ++k) s.put_single(x + static_cast<int>(k), 5, 'c', kRed);
       },
       [](Screen& s, int x, size_t n) { s.fill_singles(x, 5, static_cast<int>(n), 'c', kRed); }},
      {"restore_run",
       [&](Screen& s, int x, size_t n) {
         for (size_t k = 0; k < n; ++k) {
           const int at = x + static_cast<int>(k);
           // The single restore is called only for columns on the screen, while restore_run below
           // gets the same x unclipped and has to skip the outside cells itself.
           if (at >= 0 && at < kColumns) s.restore(at, 5, saved[k]);
         }
       },
       [&](Screen& s, int x, size_t n) { s.restore_run(x, 5, std::span(saved).first(n)); }},
  };
  for (const Case& c : cases) {
    // Four cells from -3 reach the screen with just the last one, at column 0; shorter runs from
    // there miss it, as do all runs from column 80. A run of no cells must leave everything alone.
    for (int x = -3; x <= kColumns; ++x) {
      for (size_t n = 0; n <= codes.size(); ++n) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(x) + ", " + std::to_string(n) + " cells");
        Screen one_by_one, run;
        line(one_by_one);
        line(run);
        c.one_by_one(one_by_one, x, n);
        c.run(run, x, n);
        // The whole row is compared, not just the run, because cutting a wide character alters a
        // cell beside the run.
        for (int col = 0; col < kColumns; ++col) ASSERT_EQ(run.at(col, 5), one_by_one.at(col, 5)) << "column " << col;
        EXPECT_EQ(marked(run.take_changes()), marked(one_by_one.take_changes()));
      }
    }
  }
}

// A line's plane colours at once are those of its cells one by one: the later of two
// rectangles over a cell's centre, edges a pixel either side of the centres, and
// rectangles past the screen.
TEST(ScreenPlane, ALineOfColoursIsItsCellsOneByOne) {
  Screen screen;
  // Covers all 80 by 25 cells, so wherever a later rectangle misses a centre, colour 1 must show.
  screen.plane_fill({0, 0, 639, 399, 1, 0});
  screen.plane_fill({12, 24, 27, 40, 2, 0});   // centres of columns 1-2 at 12 and 20, row 1 at 24
  screen.plane_fill({13, 25, 19, 39, 3, 0});   // misses them by a pixel
  // Crosses the full width over rows 6 to 8, whose centres are at 104, 120 and 136.
  screen.plane_fill({-80, 100, 2000, 140, 6, 0});
  // Reaches only columns 75-79 of row 24: the centre of column 74 is at 596 and that of row 23 at
  // 376, both just outside.
  screen.plane_fill({600, 380, 900, 900, 255, 0});
  for (int y = 0; y < kLines; ++y) {
    const std::array<int16_t, kColumns> colours = screen.plane_colours(y);
    for (int x = 0; x < kColumns; ++x) ASSERT_EQ(colours[static_cast<size_t>(x)], screen.plane_colour_at(x, y)) << x << "," << y;
  }
  Screen bare;
  const std::array<int16_t, kColumns> none = bare.plane_colours(3);
  // -1 stands for a cell that no rectangle colours.
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](int16_t c) { return c == -1; }));
}

// Nothing has shown a new screen or a copy yet: every cell of it counts as changed.
TEST(ScreenChanges, NewAndCopiedScreensAreChangedEverywhere) {
  Screen screen;
  std::vector<Marked> all;
  for (int y = 0; y < kLines; ++y) all.push_back({y, 0, kColumns - 1});
  EXPECT_EQ(marked(screen.take_changes()), all);
  // Copied after the marks of screen were taken, so the full marks found on a copy cannot have
  // come from its source.
  const Screen copy = screen;
  Screen assigned;
  // Without this, the marks assigned had as a new screen could pass for those of the assignment.
  assigned.take_changes();
  assigned = screen;
  // Being copied from must not mark the source again.
  EXPECT_TRUE(marked(screen.take_changes()).empty());
  EXPECT_EQ(marked(Screen(copy).take_changes()), all);
  EXPECT_EQ(marked(assigned.take_changes()), all);
}

}  // namespace
}  // namespace pc
