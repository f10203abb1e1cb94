// Lines from the pen (solid, patterned, brush, the crossed and the undulating line), arcs,
// spans, rectangles and the self-clipping line.
#include <math.h>

#include "gl_fixture.h"

using gl_test::Canvas;

namespace lines {

// Draws from (x0, y0) to (x1, y1), y from the bottom.
ERRORCODE Line(Canvas& c, SINT x0, SINT y0, SINT x1, SINT y1)
{
  gr_SetAbsPenPos(&c.gc, x0, y0);
  return gr_DrawAbsLine(&c.gc, x1, y1);
}

using gl_test::kDash0F;
using gl_test::kTable0;

void UsePattern(Canvas& c, PTTRNTYPE type, const UCHAR* data, SINT bytes, UCHAR index = 0)
{
  gr_InitPattern(data, type, PIXELDIM{8, bytes}, bytes);
  gr_SetPatternType(&c.gc, type);
  if (index) gr_SetPatternIndex(&c.gc, index);
  gr_SetPatternStatus(&c.gc, TRUE);
}

}  // namespace lines

using namespace lines;

TEST(GraphicsLines, SolidLineCoversItsStartNotItsEnd)
{
  Canvas c(20, 5);
  EXPECT_EQ(Line(c, 0, 0, 10, 0), GP_SUCCESS);
  EXPECT_EQ(c.Row(4), "0,1,2,3,4,5,6,7,8,9");
  PIXELPOS p{};
  gr_GetLogicPosition(&c.gc, &p);
  EXPECT_EQ(p.px, 10);
  EXPECT_EQ(p.py, 0);
}

TEST(GraphicsLines, SlopedAndSteepLinesStepBresenham)
{
  struct Case {
    SINT x0, y0, x1, y1;
    int pixels;
    SINT lastCol, lastRow;  // the last pixel drawn
  };
  const Case cases[] = {
      {0, 0, 6, 2, 6, 5, 7},  {6, 2, 0, 0, 6, 1, 9},  {0, 0, 2, 6, 6, 2, 4},
      {3, 0, 3, 5, 5, 3, 5},  {0, 0, 5, 5, 5, 4, 5},  {5, 5, 0, 0, 5, 1, 8},
  };
  for (const Case& k : cases) {
    Canvas c(12, 10);
    Line(c, k.x0, k.y0, k.x1, k.y1);
    EXPECT_EQ(c.Count(), k.pixels) << k.x0 << "," << k.y0 << " to " << k.x1 << "," << k.y1;
    EXPECT_TRUE(c.Set(k.x0, 9 - k.y0)) << "the start";
    EXPECT_FALSE(c.Set(k.x1, 9 - k.y1)) << "not the end";
    EXPECT_TRUE(c.Set(k.lastCol, k.lastRow)) << k.x0 << "," << k.y0 << " to " << k.x1 << "," << k.y1;
  }
}

TEST(GraphicsLines, APixelLongLineDrawsItsStart)
{
  Canvas c(5, 5);
  EXPECT_EQ(Line(c, 2, 2, 3, 3), GP_SUCCESS);
  EXPECT_EQ(c.Count(), 1);
  EXPECT_TRUE(c.Set(2, 2));
  EXPECT_EQ(Line(c, 7, 2, 7, 2), GR_CLIPPED);
  EXPECT_EQ(c.Count(), 1);
}

TEST(GraphicsLines, ClippedLinesDrawUpToTheBoundaryPixel)
{
  struct Case {
    SINT x0, y0, x1, y1;
    const char* row;
  };
  const Case cases[] = {
      {2, 0, 30, 0, "2,3,4,5,6,7,8,9"},   // the end outside: the boundary pixel drawn
      {30, 0, 2, 0, "3,4,5,6,7,8,9"},     // reversed: the given end stays undrawn
      {-5, 0, 30, 0, "0,1,2,3,4,5,6,7,8,9"},
      {-5, 0, 4, 0, "0,1,2,3"},
  };
  for (const Case& k : cases) {
    Canvas c(10, 3);
    Line(c, k.x0, k.y0, k.x1, k.y1);
    EXPECT_EQ(c.Row(2), k.row) << k.x0 << " to " << k.x1;
  }
  // Slanted: the boundary pixel lies on the rectangle's edge, within a pixel of the line.
  Canvas c(10, 10);
  Line(c, 0, 0, 40, 20);
  EXPECT_TRUE(c.Set(0, 9));
  int edge = 0;
  for (SINT r = 0; r < 10; r++) edge += c.Set(9, r);
  EXPECT_EQ(edge, 1);
  EXPECT_EQ(c.Count(), 10);
  EXPECT_EQ(Line(c, 20, 0, 30, 5), GR_CLIPPED);
}

TEST(GraphicsLines, LinePatternBitsAndPhaseAcrossAPolyline)
{
  Canvas c(20, 2);
  UsePattern(c, 40, kDash0F, 1);
  Line(c, 0, 0, 8, 0);
  EXPECT_EQ(c.Row(1), "0,1,2,7");
  // The phase runs on: the next segment starts with bit 1 of the next cycle.
  gr_DrawAbsLine(&c.gc, 16, 0);
  EXPECT_EQ(c.Row(1), "0,1,2,7,8,9,10,15");
  gr_ResetPattern(&c.gc);
  gr_SetAbsPenPos(&c.gc, 0, 1);
  gr_DrawAbsLine(&c.gc, 1, 1);  // one pixel: the bit decides
  EXPECT_EQ(c.Row(0), "0");
}

TEST(GraphicsLines, PatternOverridesTheBrush)
{
  Canvas c(20, 7);
  gr_SetDrawingTool(&c.gc, BRUSH);
  gr_SetPixelSize(&c.gc, 3);
  UsePattern(c, 40, kDash0F, 1);
  Line(c, 0, 3, 8, 3);
  EXPECT_EQ(c.Count(), 4);
}

TEST(GraphicsLines, BrushPaintsABandAndLeavesTheEnd)
{
  Canvas c(20, 9);
  gr_SetDrawingTool(&c.gc, BRUSH);
  gr_SetPixelSize(&c.gc, 2);
  EXPECT_EQ(Line(c, 3, 4, 13, 4), GP_SUCCESS);
  for (SINT r = 3; r <= 5; r++) EXPECT_EQ(c.Row(r), "2,3,4,5,6,7,8,9,10,11,12,13") << r;
  EXPECT_EQ(c.Row(2), "");
  EXPECT_EQ(c.Row(6), "");
  Canvas d(20, 20);
  gr_SetDrawingTool(&d.gc, BRUSH);
  gr_SetPixelSize(&d.gc, 2);
  Line(d, 3, 3, 12, 12);  // diagonal: each square adds its leading row and column
  for (SINT i = 3; i < 12; i++) {
    EXPECT_TRUE(d.Set(i - 1, 19 - i + 1)) << i;
    EXPECT_TRUE(d.Set(i + 1, 19 - i - 1)) << i;
  }
  EXPECT_EQ(Line(d, 5, 5, 5, 5), GP_SUCCESS);  // start equal to end: nothing, pen kept
}

// A brush line is walked only where its squares can reach the clip rectangle. Lines from far
// off the pane at every side and angle (through it, past its corners by less and more than the
// pen, starting or ending inside it) must paint exactly the pixels of the whole walk: the same
// line on a canvas that clips nothing, cut to the pane. In XOR a pixel painted twice shows as
// well as one missed, and the second drawing of each line clears it again; replacing, the
// second drawing is in the background colour.
TEST(GraphicsLines, BrushLinesFarOffThePanePaintWhatTheWholeWalkPaints)
{
  constexpr SINT W = 1800, H = 1800, L = 860, T = 876, PW = 80, PH = 48;  // the pane: columns L.., rows T..
  constexpr SINT BAND = 8;  // around the pane, where nothing may be painted
  Canvas pane(W, H), whole(W, H);
  gr_SetClipArea(&pane.gc, L, H - T - PH, PW, PH);
  ASSERT_EQ(pane.gc.cliporig.px, L);
  ASSERT_EQ(pane.gc.cliporig.py, T);
  for (Canvas* c : {&pane, &whole}) gr_SetDrawingTool(&c->gc, BRUSH);
  struct Through {
    double along, across;  // where the line passes: along it from the pane's centre, and aside
    double from, to;       // its ends, in pixels along it from that point
  };
  const Through through[] = {
      {0, 0, -850, 850}, {0, 20, -800, 870}, {0, 27, -870, 700}, {0, 30, -880, 820}, {0, 45, -700, 860},
      {0, 49, -860, 860}, {0, 0, 0, 850}, {0, 5, -840, 10}, {15, -10, -880, -5},
  };
  int cases = 0, painted = 0;
  for (UCHAR mode : {(UCHAR)GR_MODE_XOR, (UCHAR)GR_MODE_REPLACE})
    for (SINT size : {2, 3, 5})  // a pen of 1 draws the solid line, clipped first
      for (int deg = 0; deg < 360; deg += 10)
        for (const Through& k : through) {
          const double a = deg * M_PI / 180.0, ux = cos(a), uy = sin(a);
          const double cx = L + PW / 2.0 + ux * k.along - uy * k.across, cy = T + PH / 2.0 + uy * k.along + ux * k.across;
          const SINT c0 = (SINT)lround(cx + ux * k.from), r0 = (SINT)lround(cy + uy * k.from);
          const SINT c1 = (SINT)lround(cx + ux * k.to), r1 = (SINT)lround(cy + uy * k.to);
          const auto draw = [&](GL_COLOUR colour) {
            for (Canvas* c : {&pane, &whole}) {
              gr_SetGMode(&c->gc, mode);
              gr_SetColor(&c->gc, (SINT)(GR_DIRECT_COLOUR | colour));
              gr_SetPixelSize(&c->gc, size);
              Line(*c, c0, H - 1 - r0, c1, H - 1 - r1);
            }
          };
          draw(gl_test::INK);
          int differ = 0, inPane = 0;
          for (SINT r = T - BAND; r < T + PH + BAND; r++)
            for (SINT col = L - BAND; col < L + PW + BAND; col++) {
              const bool inside = col >= L && col < L + PW && r >= T && r < T + PH;
              const GL_COLOUR want = inside ? whole.At(col, r) : gl_test::BACKGROUND;
              differ += pane.At(col, r) != want;
              inPane += want != gl_test::BACKGROUND;
            }
          EXPECT_EQ(differ, 0) << "mode " << (int)mode << ", size " << size << ", " << c0 << "," << r0 << " to " << c1
                               << "," << r1;
          cases++, painted += inPane > 0;
          draw(mode == GR_MODE_XOR ? gl_test::INK : gl_test::BACKGROUND);
        }
  EXPECT_EQ(pane.Count() + whole.Count(), 0) << "each line cleared by its second drawing";
  EXPECT_TRUE(pane.GuardsIntact() && whole.GuardsIntact());
  EXPECT_GT(painted, cases / 2) << "most lines cross the pane";
  EXPECT_LT(painted, cases) << "some pass it by";
}

TEST(GraphicsLines, SpecialPatternsOfTableZeroSelectTheCrossedAndUndulatingLines)
{
  for (UCHAR index : {(UCHAR)GR_CROSSED_LINE, (UCHAR)GR_UNDULATED_LINE}) {
    Canvas a(60, 20), b(60, 20);
    UsePattern(a, 0, kTable0, 8, index);
    Line(a, 5, 10, 50, 12);
    PIXELPOS p{};
    gr_GetLogicPosition(&a.gc, &p);
    EXPECT_EQ(p.px, 5) << "the pen stays";
    if (index == GR_CROSSED_LINE)
      gf_DrawCrossLine(&b.gc, 5, 9, 50, 7, TRUE);
    else
      gf_DrawUndulatedLine(&b.gc, 5, 9, 50, 7);
    EXPECT_EQ(a.words, b.words) << (int)index;
    EXPECT_GT(a.Count(), 30);
  }
}

TEST(GraphicsLines, CrossedLineTicksAndGaps)
{
  Canvas c(30, 9);
  EXPECT_EQ(gf_DrawCrossLine(&c.gc, 0, 4, 20, 4, TRUE), GP_SUCCESS);
  EXPECT_EQ(c.Row(4), "0,1,2,5,6,7,8,9,12,13,14,15,16,19");
  EXPECT_EQ(c.Row(2), "0,7,14");
  EXPECT_EQ(c.Row(6), "0,7,14");
  EXPECT_EQ(c.Row(3), "0,7,14");
  EXPECT_EQ(c.gc.ptrnattrib.status, FALSE) << "the pattern is switched off";
  Canvas d(30, 9);
  gf_DrawCrossLine(&d.gc, 0, 4, 20, 4, FALSE);
  EXPECT_EQ(d.Row(4), "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19");
  EXPECT_EQ(gf_DrawCrossLine(&d.gc, 0, 0, 20, 0, FALSE), GR_CLIPPED) << "ticks above the top row";
}

TEST(GraphicsLines, UndulatingLineWavesEitherSideAndSwitchesThePatternBackOn)
{
  Canvas c(40, 12);
  EXPECT_EQ(gf_DrawUndulatedLine(&c.gc, 2, 6, 22, 6), GP_SUCCESS);
  EXPECT_NE(c.Row(4), "");
  EXPECT_NE(c.Row(8), "");
  EXPECT_EQ(c.Row(0), "");
  EXPECT_EQ(c.Row(11), "");
  EXPECT_EQ(c.gc.ptrnattrib.status, TRUE);
  Canvas d(5, 5);
  gf_DrawUndulatedLine(&d.gc, 2, 2, 2, 2);
  EXPECT_EQ(d.Count(), 1);
}

TEST(GraphicsLines, ArcFromZeroToPi)
{
  Canvas c(41, 41);
  gr_SetAbsPenPos(&c.gc, 10, 10);
  EXPECT_EQ(gr_DrawArc(&c.gc, 10, 10, 0.0, M_PI, 10), GP_SUCCESS);
  EXPECT_TRUE(c.Set(30, 20)) << "the start, centre + 10";
  EXPECT_TRUE(c.Set(10, 20)) << "the end, centre - 10";
  EXPECT_TRUE(c.Set(20, 10)) << "the top";
  PIXELPOS p{};
  gr_GetLogicPosition(&c.gc, &p);
  EXPECT_EQ(p.px, 10);
  EXPECT_EQ(p.py, 20);
  for (SINT r = 21; r < 41; r++) EXPECT_EQ(c.Row(r), "") << "nothing below the centre row, " << r;
  EXPECT_EQ(gr_DrawArc(&c.gc, 0, 0, 0.0, 1.0, 0), GP_SUCCESS);
  EXPECT_EQ(gr_DrawArc(&c.gc, 0, 0, NAN, 1.0, 5), GP_SUCCESS);
}

TEST(GraphicsLines, ArcOfOneStepDrawsItsTwoPoints)
{
  Canvas c(41, 41);
  gr_SetAbsPenPos(&c.gc, 20, 20);
  gr_DrawArc(&c.gc, 0, 0, 0.0, 0.0, 10);  // k0 0, k1 1: no chord, the last point set
  EXPECT_EQ(c.Count(), 1);
  EXPECT_TRUE(c.Set(30, 20));
}

// ---- spans and rectangles

TEST(GraphicsSpans, HorizontalSpanExtents)
{
  struct Case {
    SINT col, n;
    const char* row;
  };
  const Case cases[] = {{5, 3, "5,6,7"}, {5, -3, "3,4,5"}, {5, 0, ""}, {8, 5, "8,9"}, {-3, 5, "0,1"}};
  for (const Case& k : cases) {
    Canvas c(10, 1);
    gf_HorLine(&c.gc, k.col, 0, k.n);
    EXPECT_EQ(c.Row(0), k.row) << k.col << " n " << k.n;
    EXPECT_TRUE(c.GuardsIntact());
  }
  Canvas v(3, 10);
  gf_VertLine(&v.gc, 1, 5, -3);
  EXPECT_EQ(v.Count(), 3);
  EXPECT_TRUE(v.Set(1, 3) && v.Set(1, 5) && !v.Set(1, 6));
}

TEST(GraphicsSpans, OddToEvenSpanTouchesOnlyItsHalves)
{
  Canvas c(10, 1, 0x1111);
  gf_HorLine(&c.gc, 3, 0, 4);  // columns 3 to 6
  EXPECT_EQ(c.Data()[1], 0xF8001111u);
  EXPECT_EQ(c.Data()[2], 0xF800F800u);
  EXPECT_EQ(c.Data()[3], 0x1111F800u);
  EXPECT_EQ(c.Data()[0], 0x11111111u);
  EXPECT_EQ(c.Data()[4], 0x11111111u);
}

TEST(GraphicsSpans, SpanRasterOperations)
{
  for (UCHAR mode : {(UCHAR)GR_MODE_AND, (UCHAR)GR_MODE_OR, (UCHAR)GR_MODE_XOR, (UCHAR)5}) {
    Canvas c(40, 1, 0x1234);
    gr_SetGMode(&c.gc, mode);
    gf_HorLine(&c.gc, 1, 0, 37);
    Canvas p(40, 1, 0x1234);
    gr_SetGMode(&p.gc, mode);
    for (SINT x = 1; x < 38; x++) gf_PutPixel(&p.gc, x, 0);
    EXPECT_EQ(c.words, p.words) << (int)mode;
  }
}

TEST(GraphicsSpans, FillPatternTilesFromColumnZeroAndTheBottomRow)
{
  static const UCHAR diagonal[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
  Canvas c(24, 20);
  gr_InitPattern(diagonal, 41, PIXELDIM{8, 8}, 8);
  gr_SetPatternType(&c.gc, 41);
  for (SINT r = 0; r < 20; r++) gf_HorLineWithPattern(&c.gc, 0, r, 24);
  // The last stored row (0x80: column 7) is at the bottom row.
  EXPECT_EQ(c.Row(19), "7,15,23");
  EXPECT_EQ(c.Row(18), "6,14,22");
  EXPECT_EQ(c.Row(11), "7,15,23");
  for (SINT r = 0; r + 8 < 20; r++) EXPECT_EQ(c.Row(r), c.Row(r + 8)) << r;
  Canvas d(24, 2);
  gr_InitPattern(diagonal, 41, PIXELDIM{8, 8}, 8);
  gr_SetPatternType(&d.gc, 41);
  gf_HorLineWithPattern(&d.gc, 20, 1, -20);  // columns 1 to 20
  EXPECT_EQ(d.Row(1), "7,15");
}

TEST(GraphicsSpans, RectanglesAreCutToTheClipRectangle)
{
  Canvas c(20, 20);
  gr_SetClipArea(&c.gc, 5, 5, 10, 10);
  EXPECT_EQ(gr_DrawRectangle(&c.gc, 0, 0, 8, 8), GP_SUCCESS);
  EXPECT_EQ(c.Count(), 9);
  EXPECT_EQ(c.Outside(5, 5, 14, 14), 0);
  EXPECT_EQ(gr_DrawRectangle(&c.gc, 16, 16, 3, 3), GR_CLIPPED);
  EXPECT_EQ(gr_DrawRectangle(&c.gc, 7, 7, 0, 3), GP_SUCCESS);
  EXPECT_EQ(c.Count(), 9);
  Canvas d(10, 10);
  gf_DrawRectangle(&d.gc, 2, 2, 3, -2);  // columns 2..5, rows 0..2
  EXPECT_EQ(d.Count(), 12);
}

TEST(GraphicsSpans, SmartLineRunsFromTheSmallerEndAndClipsOnRequest)
{
  Canvas a(20, 10), b(20, 10);
  gr_SmartDrawLine(&a.gc, 0, 2, 1, 15, 6);
  gr_SmartDrawLine(&b.gc, 0, 15, 6, 2, 1);
  EXPECT_EQ(a.words, b.words) << "the same pixels either way";
  EXPECT_TRUE(a.Set(2, 8));
  EXPECT_FALSE(a.Set(15, 3));
  Canvas c(10, 10);
  EXPECT_EQ(gr_SmartDrawLine(&c.gc, 1, 20, 20, 30, 30), GR_CLIPPED);
  EXPECT_EQ(gr_SmartDrawLine(&c.gc, 1, 5, 2, 5, 30), GP_SUCCESS);
  EXPECT_EQ(c.Count(), 8) << "rows 0 to 7";
  EXPECT_EQ(c.gc.cp.px, 0) << "the pen is not used";
}
