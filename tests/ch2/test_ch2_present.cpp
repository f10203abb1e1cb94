// Shared routines of the chart presentation: the seabed switches, pen set-up and reset, and the
// polyline of a vector buffer.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "pl_util.h"

namespace ch2_present_test {

using gl_test::Canvas;

TEST(ChartPresentation, SwitchesAndStyleIndexes)
{
  EXPECT_TRUE(pl_AreCreekBedsOn());  // as the unit starts
  EXPECT_FALSE(pl_IsNatureOfSeabedOn());
  pl_CreekBedsOn(FALSE);
  pl_NatureOfSeabedOn(TRUE);
  EXPECT_FALSE(pl_AreCreekBedsOn());
  EXPECT_TRUE(pl_IsNatureOfSeabedOn());
  pl_CreekBedsOn(TRUE);
  pl_NatureOfSeabedOn(FALSE);
  EXPECT_EQ(0, plu_GetIndex(3));
  EXPECT_EQ(15, plu_GetIndex(61));
  EXPECT_EQ(63, plu_GetIndex(255));
}

TEST(ChartPresentation, PenSetUpAndReset)
{
  Canvas c(20, 20);
  struct Row {
    const char* what;
    SINT size;
    PTTRNTYPE type;
    PTTRNTABLENDX index;
    DRAWING_TOOL tool;
    BOOL pattern;
  };
  const Row rows[] = {
      {"a solid line", 1, 0, 0, STD_PEN, FALSE},
      {"index 99: solid", 3, 2, 99, BRUSH, FALSE},
      {"a dashed line", 1, 0, 4, STD_PEN, TRUE},
      {"a pattern of type 1", 2, 1, 0, BRUSH, TRUE},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(0x80000000u, plu_PrepareWLForDrawing(&c.gc, 0, r.size, 5, r.type, r.index)) << r.what;
    EXPECT_EQ(r.tool, c.gc.DrTool) << r.what;
    EXPECT_EQ(r.size, c.gc.PixelSize) << r.what;
    EXPECT_EQ(r.pattern, c.gc.ptrnattrib.status) << r.what;
    if (r.pattern) {
      EXPECT_EQ(r.type, c.gc.ptrnattrib.type) << r.what;
      EXPECT_EQ(r.index, c.gc.ptrnattrib.index) << r.what;
    }
  }
  EXPECT_EQ(0x0505, c.gc.colour);  // palette entry 5
  EXPECT_EQ(0x80000000u, plu_PrepareWLForDrawing(&c.gc, 0, 1, GR_DIRECT_COLOUR | 0x1234, 0, 0));
  EXPECT_EQ(0x1234, c.gc.colour);
  EXPECT_EQ(0x80000000u, plu_ResetWL(&c.gc));
  EXPECT_EQ(STD_PEN, c.gc.DrTool);
  EXPECT_EQ(1, c.gc.PixelSize);
  EXPECT_FALSE(c.gc.ptrnattrib.status);
  EXPECT_EQ(0, c.gc.mode);
  EXPECT_GT(0x10000000u, plu_PrepareWLForDrawing(&c.gc, 0, 0, 5, 0, 0));  // no pixel size 0
}

TEST(ChartPresentation, PolylinesOfAVectorBuffer)
{
  // an L of two segments, drawn as the pen moves and draws each
  Canvas a(40, 40), want(40, 40);
  MAPDATA2 b{};
  const SINT pts[] = {5, 5, 30, 5, 30, 30};
  b.iCount = 6;
  for (SINT i = 0; i < 6; i++) b.iBuf[i] = pts[i];
  gr_SetPatternStatus(&a.gc, TRUE);
  EXPECT_EQ(0x80000000u, plur_DrawLineBuffer(&a.gc, &b));
  EXPECT_FALSE(a.gc.ptrnattrib.status);
  gr_SetAbsPenPos(&want.gc, 5, 5);
  gr_DrawAbsLine(&want.gc, 30, 5);
  gr_SetAbsPenPos(&want.gc, 30, 5);
  gr_DrawAbsLine(&want.gc, 30, 30);
  for (SINT y = 0; y < 40; y++)
    for (SINT x = 0; x < 40; x++) ASSERT_EQ(want.SetXY(x, y), a.SetXY(x, y)) << x << " " << y;
  // one point draws nothing; a count past the buffer is held to it; a negative one draws nothing
  Canvas one(40, 40), none(40, 40);
  b.iCount = 2;
  EXPECT_EQ(0x80000000u, plur_DrawLineBuffer(&one.gc, &b));
  b.iCount = -4;
  EXPECT_EQ(0x80000000u, plur_DrawLineBuffer(&none.gc, &b));
  b.iCount = 100000;
  Canvas far(40, 40);
  plur_DrawLineBuffer(&far.gc, &b);
  for (SINT y = 0; y < 40; y++)
    for (SINT x = 0; x < 40; x++) {
      ASSERT_FALSE(one.SetXY(x, y));
      ASSERT_FALSE(none.SetXY(x, y));
    }
  EXPECT_TRUE(far.GuardsIntact());
}

}  // namespace ch2_present_test
