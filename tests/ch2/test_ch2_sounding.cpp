// Depth conversions of the presentation and the spot soundings: the figures of a stored depth
// in the user's unit, and their print centred on the position.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "pl_sounding.h"

namespace ch2_sounding_test {

using gl_test::Canvas;

// The value is converted in place: the depth goes in through a pointer in the display unit and
// comes back in the chart's unit, where the rows use 2 for metres, 3 for feet and 4 for fathoms.
// Results are whole numbers cut toward zero, so 10 m (32.8 ft) gives 32 and -10 m gives -32.
TEST(ChartDepths, ADepthIntoTheChartsUnit)
{
  struct Row {
    const char* what;
    SLONG depth;
    UCHAR chartUnit;
    PL_DEPTHUNIT display;
    ERRORCODE result;
    SLONG converted;
  };
  // The large limit shows the metre factor at work: 0x7FFFFFFF * 39 / 128 = 654311423.7, cut to
  // 654311423, a product that needs more than 32 bits on the way. The lowest SLONG is spelled
  // -0x7FFFFFFF - 1 because 0x80000000 is an unsigned literal. An unknown unit on either side
  // reports an error and leaves the depth as it was.
  const Row rows[] = {
      {"10 m to feet", 10, 3, PL_METERS, 0x80000000u, 32},
      {"-10 m to feet", -10, 3, PL_METERS, 0x80000000u, -32},
      {"100 ft to metres", 100, 2, PL_FEET, 0x80000000u, 30},
      {"10 fms to feet", 10, 3, PL_FATHOMS, 0x80000000u, 59},
      {"10 m to fathoms", 10, 4, PL_METERS, 0x80000000u, 5},
      {"metres unchanged", 123456, 2, PL_METERS, 0x80000000u, 123456},
      {"the deepest stored limit saturates", 0x7FFFFFFF, 3, PL_METERS, 0x80000000u, 0x7FFFFFFF},
      {"and below", -0x7FFFFFFF - 1, 3, PL_FATHOMS, 0x80000000u, -0x7FFFFFFF - 1},
      {"a large limit does not wrap", 0x7FFFFFFF, 2, PL_FEET, 0x80000000u, 654311423},
      {"an unknown chart unit", 10, 5, PL_METERS, PL_ERR_UNIT_PAIR, 10},
      {"an unknown display unit", 10, 3, (PL_DEPTHUNIT)0, PL_ERR_UNIT_PAIR, 10},
  };
  for (const Row& r : rows) {
    // A copy, since the call overwrites its argument and the row is const.
    SLONG d = r.depth;
    EXPECT_EQ(r.result, pl_ConvertDepthValue(&d, r.chartUnit, r.display)) << r.what;
    EXPECT_EQ(r.converted, d) << r.what;
  }
}

// The sign moves into the drying flag, so whole and tenths are magnitudes: -1.2 gives 1, 2 and
// DRY. Units here count from 0: metres, feet, fathoms.
TEST(ChartSoundings, TheFiguresOfASounding)
{
  struct Row {
    const char* what;
    DOUBLE value;
    SINT from, to;
    ULONG whole;
    SINT tenths;
    UCHAR flags;
  };
  const UCHAR NO = PL_SOUNDING_NO_TENTHS, DRY = PL_SOUNDING_DRYING;
  // Tenths are cut, not rounded (12.38 gives 3), and are still returned when the flag suppresses
  // them, as for 31.5 m. The value 1e30 ends at the figures of 4294967.295, which is the largest
  // 32-bit unsigned number in thousandths.
  const Row rows[] = {
      {"12.38 m", 12.38, 0, 0, 12, 3, 0},
      {"12.04 m: no tenths", 12.04, 0, 0, 12, 0, NO},
      {"31.5 m: deeper than 30", 31.5, 0, 0, 31, 5, NO},
      {"31.5 ft in feet", 31.5, 1, 1, 31, 5, 0},
      {"10 m in feet", 10, 0, 1, 32, 8, 0},
      {"-1.2 m: drying", -1.2, 0, 0, 1, 2, DRY},
      {"0.04 m", 0.04, 0, 0, 0, 0, NO},
      {"20 ft in fathoms", 20, 1, 2, 3, 3, 0},
      {"a damaged depth stays in range", 1e30, 0, 0, 4294967, 2, NO},
  };
  for (const Row& r : rows) {
    // Start values that no row expects, so an output left unwritten fails the comparison.
    ULONG whole = 99;
    SINT tenths = 99;
    UCHAR flags = 99;
    EXPECT_EQ(0x80000000u, ConvertSpotSoundings(r.value, r.from, r.to, &whole, &tenths, &flags)) << r.what;
    EXPECT_EQ(r.whole, whole) << r.what;
    EXPECT_EQ(r.tenths, tenths) << r.what;
    EXPECT_EQ(r.flags, flags) << r.what;
  }
}

class SoundingPrint : public ::testing::Test {
 protected:
  FONT fonts[5];
  void SetUp() override
  {
    // The position in this array becomes the font number that the tests pass to gr_SetFontType and
    // gr_GetFontHeight; reordering it breaks their expected prints.
    SINT (*const init[5])(FONT*) = {fnt_INIT_Vavudiziz06x09, fnt_INIT_Vavudiziz06x11, fnt_INIT_Vavudiziz09x15,
                                    fnt_INIT_Vavudiziz12x17_OldEy, fnt_INIT_Vavudiziz12x21_OldEy};
    for (SINT i = 0; i < 5; i++) {
      ASSERT_EQ(0, init[i](&fonts[i]));
      ASSERT_EQ(GP_SUCCESS, gr_AddFont(&fonts[i], i));
    }
  }
  // The columns and rows (from the bottom) holding ink.
  static void Ink(const Canvas& c, SINT* left, SINT* right, SINT* bottom, SINT* top)
  {
    *left = c.w, *right = -1, *bottom = c.h, *top = -1;
    // On a blank canvas the start values remain, leaving left greater than right.
    for (SINT y = 0; y < c.h; y++)
      for (SINT x = 0; x < c.w; x++)
        if (c.SetXY(x, y)) {
          *left = std::min(*left, x), *right = std::max(*right, x), *bottom = std::min(*bottom, y), *top = std::max(*top, y);
        }
  }
  // Builds the expected picture from plain string prints, with x as the left edge of the first
  // character.
  static void Print(Canvas& c, SINT x, SINT y, SINT font, const char* s)
  {
    gr_SetFontType(&c.gc, font);
    gr_SetAbsPenPos(&c.gc, x, y);
    gr_PrintString(&c.gc, s);
  }
};

TEST_F(SoundingPrint, WholeFigureTenthsAndDryingMark)
{
  // 12.38 m: "12" in the 6 x 11 font, "3" in the 6 x 9 font two rows lower, the three
  // characters' 18 columns centred on x = 50
  Canvas a(100, 60), want(100, 60);
  PrintSpotSoundings(&a.gc, 50, 30, FALSE, 12, 3, FALSE);
  // Half of the height above the descender is taken off y, which centres the figure vertically on
  // the position.
  const SINT h = gr_GetFontHeight(1), d = gr_GetFontDescender(1), y0 = 30 - (h - d) / 2;
  // 18 columns centred on 50 start at 50 - 9 = 41; the tenths follow two 6-column characters
  // later, at 53.
  Print(want, 41, y0, 1, "12");
  Print(want, 53, y0 - 2, 0, "3");
  for (SINT y = 0; y < 60; y++)
    for (SINT x = 0; x < 100; x++) ASSERT_EQ(want.SetXY(x, y), a.SetXY(x, y)) << x << " " << y;
  EXPECT_TRUE(a.GuardsIntact());
  // a drying 1.2: the underscore printed one row below the figure's start, before the tenths
  Canvas dry(100, 60), dryWant(100, 60), plain(100, 60);
  PrintSpotSoundings(&dry.gc, 50, 30, TRUE, 1, 2, FALSE);
  PrintSpotSoundings(&plain.gc, 50, 30, FALSE, 1, 2, FALSE);
  // The underscore adds no width: "1" and "2" take 12 columns, so the start is 50 - 6 = 44.
  Print(dryWant, 44, y0, 1, "1");
  Print(dryWant, 44, y0 - 1, 1, "_");
  Print(dryWant, 50, y0 - 2, 0, "2");
  // Makes sure the mark leaves ink of its own and is not hidden by the figure.
  bool differs = false;
  for (SINT y = 0; y < 60; y++)
    for (SINT x = 0; x < 100; x++) {
      ASSERT_EQ(dryWant.SetXY(x, y), dry.SetXY(x, y)) << x << " " << y;
      differs |= dry.SetXY(x, y) != plain.SetXY(x, y);
    }
  EXPECT_TRUE(differs);
  // no tenths: "31" alone, centred on its own 12 columns; old eyes in the large fonts
  Canvas deep(100, 60), large(200, 100), large2(200, 100);
  // Tenths of -1 mean that none are printed.
  PrintSpotSoundings(&deep.gc, 50, 30, FALSE, 31, -1, FALSE);
  SINT l, r, b, t;
  Ink(deep, &l, &r, &b, &t);
  // Columns 44 to 55 inclusive are the 12 columns round x = 50.
  EXPECT_GE(l, 44);
  EXPECT_LE(r, 55);
  PrintSpotSoundings(&large.gc, 100, 50, FALSE, 12, 3, TRUE);
  const SINT H = gr_GetFontHeight(4), D = gr_GetFontDescender(4), Y0 = 50 - (H - D) / 2;
  // Old eyes take fonts 4 and 3 with 12 columns a character: 36 columns start at 100 - 18 = 82,
  // and the tenths at 82 + 24 = 106.
  Print(large2, 82, Y0, 4, "12");
  Print(large2, 106, Y0 - 2, 3, "3");
  for (SINT y = 0; y < 100; y++)
    for (SINT x = 0; x < 200; x++) ASSERT_EQ(large2.SetXY(x, y), large.SetXY(x, y)) << x << " " << y;
}

TEST_F(SoundingPrint, AFigurePartlyOutsideTheWindowPrintsWhatShows)
{
  Canvas edge(40, 40);
  // The 18 columns start at 0 - 9 = -9, so the window's left edge cuts through the "12".
  PrintSpotSoundings(&edge.gc, 0, 20, FALSE, 12, 3, FALSE);  // starts left of the window
  EXPECT_TRUE(edge.GuardsIntact());
  Canvas outside(40, 40);
  PrintSpotSoundings(&outside.gc, 500, 500, TRUE, 12, 3, TRUE);
  EXPECT_TRUE(outside.GuardsIntact());
}

}  // namespace ch2_sounding_test
