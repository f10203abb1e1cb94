// One test scene drawn by one function through every raster primitive, against its reviewed
// picture: solid, patterned, brush, crossed and undulating lines, an arc, rectangles, a polygon
// with a hole, patterned spans and an XOR pass.
#include <math.h>

#include <memory>

#include "g_bmp.h"
#include "gl_fixture.h"
#include "golden.h"

namespace scene {

const UCHAR kDashes[2] = {0xF3, 0x0F};
using gl_test::kTable0;
const UCHAR kHatch[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};

SINT Colour(UINT16 rgb565) { return (SINT)(GR_DIRECT_COLOUR | rgb565); }

void Polyline(GR_CONTEXT* gc, std::initializer_list<POINT> pts)
{
  const POINT* p = pts.begin();
  gr_SetAbsPenPos(gc, p->x, p->y);
  for (p++; p != pts.end(); p++) gr_DrawAbsLine(gc, p->x, p->y);
}

void DrawScene(GR_CONTEXT* gc, GL_POLYFILL* fill, VSCREENPTR mask)
{
  gr_InitPattern(kTable0, 0, PIXELDIM{8, 8}, 8);
  gr_InitPattern(kDashes, 45, PIXELDIM{16, 1}, 2);
  gr_InitPattern(kHatch, 46, PIXELDIM{8, 8}, 8);
  gr_SetPatternStatus(gc, FALSE);
  gr_SetColor(gc, Colour(0xFFFF));
  gr_DrawRectangle(gc, 0, 0, 160, 120);  // the background
  gr_SetColor(gc, Colour(0xC618));
  gr_DrawRectangle(gc, 4, 84, 40, 30);
  gr_SetColor(gc, Colour(0x001F));
  Polyline(gc, {{8, 8}, {60, 20}, {40, 50}, {8, 8}});  // solid
  gr_SetPatternType(gc, 45);
  gr_SetPatternStatus(gc, TRUE);
  gr_SetColor(gc, Colour(0xF800));
  Polyline(gc, {{70, 8}, {150, 8}, {150, 40}, {70, 60}});  // patterned, in phase at the corners
  gr_SetPatternStatus(gc, FALSE);
  gr_SetDrawingTool(gc, BRUSH);
  gr_SetPixelSize(gc, 3);
  gr_SetColor(gc, Colour(0x07E0));
  Polyline(gc, {{12, 70}, {40, 62}, {66, 76}});  // brush
  gr_SetDrawingTool(gc, STD_PEN);
  gr_SetPixelSize(gc, 1);
  gr_SetColor(gc, Colour(0x8010));
  gr_SetPatternType(gc, 0);
  gr_SetPatternIndex(gc, GR_CROSSED_LINE);
  gr_SetPatternStatus(gc, TRUE);
  gr_SetAbsPenPos(gc, 80, 72);
  gr_DrawAbsLine(gc, 150, 92);  // crossed with gaps
  gr_SetPatternType(gc, 0);
  gr_SetPatternIndex(gc, GR_UNDULATED_LINE);
  gr_SetPatternStatus(gc, TRUE);
  gr_SetColor(gc, Colour(0x0410));
  gr_SetAbsPenPos(gc, 70, 108);
  gr_DrawAbsLine(gc, 154, 108);  // undulating
  gr_SetPatternStatus(gc, FALSE);
  gr_SetColor(gc, Colour(0xFD20));
  gr_SetAbsPenPos(gc, 100, 40);
  gr_DrawArc(gc, 10, 0, 0.3, 2.8, 24);  // an arc
  // A polygon with a hole, hatched, inside a clip rectangle that cuts it.
  gr_SetClipArea(gc, 50, 20, 70, 52);
  gr_PolyFillInit(fill, PIXELDIM{160, 120}, mask);
  gr_PolyFillStart(fill, nullptr, 1);
  const POINT outer[6] = {{60, 24}, {130, 30}, {124, 66}, {88, 80}, {56, 52}, {60, 24}};
  const POINT hole[5] = {{80, 40}, {104, 40}, {104, 56}, {80, 56}, {80, 40}};
  gr_PolyFillAddVertices(fill, outer, 6);
  gr_PolyFillAddVertices(fill, hole, 5);
  gr_PolyFillProcess(fill, nullptr);
  gr_SetPatternType(gc, 46);
  gr_SetPatternStatus(gc, TRUE);
  gr_PolyFillDraw(fill, gc, Colour(0x7800), nullptr);
  gr_SetPatternStatus(gc, FALSE);
  gr_SetClipArea(gc, 0, 0, 160, 120);
  // The XOR pass: a band across everything, then a box XORed twice (no trace).
  gr_SetGMode(gc, GR_MODE_XOR);
  gr_SetColor(gc, Colour(0xFFFF));
  gr_DrawRectangle(gc, 0, 56, 160, 6);
  gr_DrawRectangle(gc, 20, 20, 10, 10);
  gr_DrawRectangle(gc, 20, 20, 10, 10);
  gr_SetGMode(gc, GR_MODE_REPLACE);
}

}  // namespace scene

using namespace scene;

TEST(GraphicsScene, EveryPrimitiveInOnePicture)
{
  gl_test::Canvas c(160, 120);
  std::unique_ptr<GL_POLYFILL> fill(new GL_POLYFILL);
  std::vector<UINT32> mask(5 * 120);
  DrawScene(&c.gc, fill.get(), (VSCREENPTR)mask.data());
  EXPECT_TRUE(c.GuardsIntact());
  BITMAP bmp{};
  ASSERT_TRUE(G_BUFFERS_pCreateBitmap(160, 120, &bmp, c.Data()));
  EXPECT_TRUE(GOLDEN_Matches(&bmp, "gl_scene"));
}
