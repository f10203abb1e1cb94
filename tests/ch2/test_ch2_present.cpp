// Shared routines of the chart presentation: the seabed switches, pen set-up and reset, the
// polyline of a vector buffer, the window record with the layer and group switches, and chart-view
// points into window pixels.
#include <gtest/gtest.h>
#include <string.h>

#include "gl_fixture.h"
#include "pl_util.h"
#include "pl_window.h"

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

namespace ch2_window_test {

TEST(ChartWindow, TheRecordAndTheSwitches)
{
  static PLTK_WINDOWINFO w;
  memset(&w, 0x5A, sizeof w);
  GR_CONTEXT gc{};
  GP_ROTCONTEXT rot{};
  POINT rel{100, 200}, pixel{512, 384};
  pltr_InitWL(&w, &gc, &rot, &rel, &pixel);
  EXPECT_EQ(&gc, plur_GetChartAreaGC(&w));
  EXPECT_EQ(&rot, w.plReOeData.pChRotContext);
  EXPECT_EQ(nullptr, w.plReOeData.pPolyFillDescr);
  EXPECT_EQ(nullptr, w.pCheckpointFunction);
  EXPECT_EQ(nullptr, w.LayerCodeCallback);
  for (BOOL g : w.pltGroupOn) EXPECT_FALSE(g);

  static MAPCONTEXT2 m;
  m = MAPCONTEXT2{};
  // everything on: mode 2, or mode 3 without lists
  pl_CreekBedsOn(FALSE);
  pl_NatureOfSeabedOn(TRUE);
  plt_SetLayerOnOff(&w, &m, PL_LAYERS_ALL, nullptr, nullptr);
  EXPECT_TRUE(pl_AreCreekBedsOn());
  EXPECT_FALSE(pl_IsNatureOfSeabedOn());
  for (BOOL g : w.pltGroupOn) EXPECT_TRUE(g);
  for (SINT c = 0; c < 256; c++) EXPECT_TRUE(ch2_IsLayerOn(&m, (UCHAR)c)) << c;
  // listed: groups 0, 7 and 20, layers 61, 88 and 140; the seabed switches kept
  pl_CreekBedsOn(FALSE);
  pl_NatureOfSeabedOn(TRUE);
  const UCHAR g1[] = {0, 7, 0xFF}, g2[] = {20, 200, 0xFF}, l1[] = {61, 88, 0x00}, l2[] = {140, 0x00};
  const UCHAR* const groups[] = {g1, g2, nullptr};
  const UCHAR* const layers[] = {l1, l2, nullptr};
  plt_SetLayerOnOff(&w, &m, PL_LAYERS_LISTED, groups, layers);
  for (SINT g = 0; g < PL_USER_GROUPS; g++) EXPECT_EQ(g == 0 || g == 7 || g == 20, w.pltGroupOn[g] == TRUE) << g;
  for (SINT c = 0; c < 256; c++) EXPECT_EQ(c == 61 || c == 88 || c == 140, ch2_IsLayerOn(&m, (UCHAR)c) != 0) << c;
  EXPECT_FALSE(pl_AreCreekBedsOn());
  EXPECT_TRUE(pl_IsNatureOfSeabedOn());
  // a group list of only 0xFF switches no group on; an empty layer list leaves every layer off
  const UCHAR none[] = {0xFF}, empty[] = {0x00};
  const UCHAR* const noGroups[] = {none, nullptr};
  const UCHAR* const noLayers[] = {empty, nullptr};
  plt_SetLayerOnOff(&w, &m, PL_LAYERS_LISTED, noGroups, noLayers);
  for (BOOL g : w.pltGroupOn) EXPECT_FALSE(g);
  for (SINT c = 0; c < 256; c++) EXPECT_FALSE(ch2_IsLayerOn(&m, (UCHAR)c)) << c;
  pl_CreekBedsOn(TRUE);
  pl_NatureOfSeabedOn(FALSE);
}

TEST(ChartWindow, ChartViewPointsIntoWindowPixels)
{
  PLTK_WINDOWINFO w;
  GR_CONTEXT gc{};
  GP_ROTCONTEXT rot{};
  gr_ResetRotationContext(&rot);
  POINT rel{1000, 2000}, pixel{512, 384};
  pltr_InitWL(&w, &gc, &rot, &rel, &pixel);
  POINT out{};
  // 10 px right of the centre: 10 right, 20 with old eyes
  EXPECT_EQ(0x80000000u, plr_RotatePointOnChartArea(&w, POINT{1010, 2000}, FALSE, FALSE, &out));
  EXPECT_EQ(522, out.x);
  EXPECT_EQ(384, out.y);
  EXPECT_EQ(0x80000000u, plr_RotatePointOnChartArea(&w, POINT{1010, 1995}, FALSE, TRUE, &out));
  EXPECT_EQ(532, out.x);
  EXPECT_EQ(374, out.y);
  // turned a quarter: as the raster library turns the offset
  gr_SetRotationAngle(&rot, 90);
  SINT rx = 0, ry = 0;
  gr_RotatePoint(&rot, 10, 0, &rx, &ry);
  EXPECT_EQ(0x80000000u, plr_RotatePointOnChartArea(&w, POINT{1010, 2000}, TRUE, FALSE, &out));
  EXPECT_EQ(512 + rx, out.x);
  EXPECT_EQ(384 + ry, out.y);
  EXPECT_NE(522, out.x);
  // a buffer of points in place; the rotation information's angle below one degree turns nothing
  SLONG pts[4] = {1010, 2000, 990, 2010};
  EXPECT_EQ(0x80000000u, plr_RotateVectorialData(&w, &rot, pts, 2, TRUE, FALSE));
  EXPECT_EQ(512 + rx, pts[0]);
  GP_ROTCONTEXT small{};
  gr_ResetRotationContext(&small);
  gr_SetRotationAngle(&small, 0.5);
  SLONG flat[4] = {1010, 2000, 990, 2010};
  EXPECT_EQ(0x80000000u, plr_RotateVectorialData(&w, &small, flat, 2, TRUE, FALSE));
  const SLONG want[4] = {522, 384, 502, 394};
  for (SINT i = 0; i < 4; i++) EXPECT_EQ(want[i], flat[i]) << i;
}

}  // namespace ch2_window_test
