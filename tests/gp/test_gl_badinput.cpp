// Whatever the coordinates, lines, spans, arcs and rectangles write only inside the clip
// rectangle and the buffer: far-out, reversed and degenerate segments through every drawer.
#include <limits.h>
#include <math.h>

#include "gl_fixture.h"

using gl_test::Canvas;

namespace badinput {

// Bits 2 to 5 are set, so a patterned line both draws and skips pixels in each cycle of eight.
const UCHAR kDash3C[1] = {0x3C};
using gl_test::kTable0;

// The test walks these by number from D_SOLID to D_SPANS, so a value placed after D_SPANS would
// not be run.
enum Drawer { D_SOLID, D_PATTERNED, D_BRUSH, D_CROSSED, D_UNDULATED, D_SMART, D_SMART_CLIPPING, D_UNCHECKED, D_PIXEL, D_RECTANGLE, D_ARC, D_SPANS };

void Prepare(Canvas& c, Drawer d)
{
  // Rows count down and y counts up, but in 48 rows y 6 to 41 becomes rows 47 - 41 = 6 to 47 - 6 =
  // 41, so the same limits serve both ways.
  gr_SetClipArea(&c.gc, 8, 6, 48, 36);  // columns 8 to 55, rows 6 to 41
  if (d == D_PATTERNED) {
    gr_InitPattern(kDash3C, 40, PIXELDIM{8, 1}, 1);
    gr_SetPatternType(&c.gc, 40);
    gr_SetPatternStatus(&c.gc, TRUE);
  }
  if (d == D_CROSSED || d == D_UNDULATED) {
    gr_InitPattern(kTable0, 0, PIXELDIM{8, 8}, 8);
    gr_SetPatternType(&c.gc, 0);
    gr_SetPatternIndex(&c.gc, d == D_CROSSED ? GR_CROSSED_LINE : GR_UNDULATED_LINE);
    gr_SetPatternStatus(&c.gc, TRUE);
  }
  if (d == D_BRUSH) {
    gr_SetDrawingTool(&c.gc, BRUSH);
    gr_SetPixelSize(&c.gc, 3);
  }
}

void Draw(Canvas& c, Drawer d, SINT x0, SINT y0, SINT x1, SINT y1)
{
  switch (d) {
    case D_SMART: gr_SmartDrawLine(&c.gc, 0, x0, y0, x1, y1); break;
    case D_SMART_CLIPPING: gr_SmartDrawLine(&c.gc, 1, x0, y0, x1, y1); break;
    case D_UNCHECKED:
      gr_SetAbsPenPos(&c.gc, x0, y0);
      gr_ClipAndDrawAbsLine(&c.gc, x1, y1, 0);
      break;
    case D_PIXEL:
      gr_SetPixel(&c.gc, x0, y0);
      gr_SetPixel(&c.gc, x1, y1);
      break;
    case D_RECTANGLE:
      // Here x1 and y1 are taken as width and height, so negative ends try rectangles that run
      // backwards.
      gr_DrawRectangle(&c.gc, x0, y0, x1, y1);
      gf_DrawRectangle(&c.gc, x0, y0, x1, y1);
      break;
    case D_ARC:
      // The centre is the pen plus (x1, y1), and x0 and y1 double as the angles in radians, so
      // extreme cases push the centre, the sweep and the radius out of range together.
      for (SINT radius : {0, 1, 30, 1000000, INT_MAX}) {
        gr_SetAbsPenPos(&c.gc, x0, y0);
        gr_DrawArc(&c.gc, x1, y1, (DOUBLE)x0, (DOUBLE)y1, radius);
      }
      gr_SetAbsPenPos(&c.gc, 30, 20);
      gr_DrawArc(&c.gc, x1, y1, 0.0, 6.3, INT_MAX);
      break;
    case D_SPANS:
      gf_HorLine(&c.gc, x0, y0, x1);
      gf_VertLine(&c.gc, x0, y0, y1);
      gf_HorLineWithPattern(&c.gc, x1, y1, x0);
      break;
    default:
      // A solid line leaves the pen at its end, so the relative line sets out from a pen that may
      // already be far out.
      gr_SetAbsPenPos(&c.gc, x0, y0);
      gr_DrawAbsLine(&c.gc, x1, y1);
      gr_DrawRelLine(&c.gc, x0, y1);
      break;
  }
}

}  // namespace badinput

using namespace badinput;

TEST(GraphicsBadInput, NothingIsWrittenOutsideTheClipRectangleOrTheBuffer)
{
  struct Case {
    SINT x0, y0, x1, y1;
  };
  // Near misses stand beside the extremes: columns 7 to 56 begin one before the clip rectangle and
  // end one after it, and y 5 to 42 does the same upwards.
  const Case cases[] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, 0, INT_MIN, 0},      {0, INT_MAX, 0, INT_MIN},
      {-2000000000, 20, 2000000000, 21},    {20, -2000000000, 21, 2000000000}, {0, 0, 0, 0},
      {30, 30, 30, 30},                     {60, 40, -10, -5},             {5, 5, 6, 6},
      {1000000000, 1000000000, 1000000001, 1000000000}, {-1, -1, 64, 48},   {63, 0, 0, 47},
      {7, 20, 56, 20},                      {20, 5, 20, 42},               {INT_MIN, 20, 30, 20},
  };
  for (int d = D_SOLID; d <= D_SPANS; d++)
    for (const Case& k : cases) {
      // A fresh canvas for each case ties a stray pixel to the drawer and segment that wrote it.
      Canvas c(64, 48);
      Prepare(c, (Drawer)d);
      Draw(c, (Drawer)d, k.x0, k.y0, k.x1, k.y1);
      EXPECT_EQ(c.Outside(8, 6, 55, 41), 0) << "drawer " << d << ": " << k.x0 << "," << k.y0 << " " << k.x1 << "," << k.y1;
      EXPECT_TRUE(c.GuardsIntact()) << "drawer " << d;
    }
}

TEST(GraphicsBadInput, AContextOverNoBufferOrAnEmptyAreaDrawsNothing)
{
  GR_CONTEXT gc{};
  gr_InitGC(&gc, PIXELDIM{100, 100}, nullptr);
  gr_SetAbsPenPos(&gc, 0, 0);
  gr_DrawAbsLine(&gc, 50, 50);
  gr_DrawRectangle(&gc, 0, 0, 10, 10);
  gf_HorLine(&gc, 0, 0, 10);
  EXPECT_EQ(gf_GetPixel(&gc, 1, 1), 0u);
  Canvas c(8, 8);
  // The negative width is held as 0 while the buffer is real, so Count would show any pixel drawn.
  gr_InitGC(&c.gc, PIXELDIM{-5, 8}, (VSCREENPTR)c.Data());
  EXPECT_EQ(c.gc.pixdim.pw, 0);
  gr_SetAbsPenPos(&c.gc, 0, 0);
  gr_DrawAbsLine(&c.gc, 7, 7);
  gr_DrawRectangle(&c.gc, 0, 0, 8, 8);
  EXPECT_EQ(c.Count(), 0);
}
