// The raster context: geometry, colours, raster operations, clip rectangle, pen, tool; the
// pattern selection; the rotation context.
#include <math.h>

#include "gl_fixture.h"

using gl_test::Canvas;

// Two 16-bit pixels share a 32-bit word, so 5 columns take (5 + 1) / 2 = 3 words a row, and 3 rows
// take 3 * 3 * 4 = 36 bytes. The clip limits are the last column and row, 4 and 2, not the sizes.
TEST(GraphicsContext, InitOnFiveByThree)
{
  Canvas c(5, 3);
  EXPECT_EQ(c.gc.scrdim.rowsize, 3);
  EXPECT_EQ(c.gc.scrdim.nrows, 3);
  EXPECT_EQ(c.gc.nbytes, 36u);
  EXPECT_EQ(c.gc.npix, 2);
  EXPECT_EQ(c.gc.cliporig.px, 0);
  EXPECT_EQ(c.gc.cliporig.py, 0);
  EXPECT_EQ(c.gc.cliplim.px, 4);
  EXPECT_EQ(c.gc.cliplim.py, 2);
  EXPECT_EQ(c.gc.PixelSize, 1);
  EXPECT_EQ(c.gc.DrTool, STD_PEN);
  EXPECT_EQ(c.gc.fntattrib.zx, 1);
  EXPECT_EQ(c.gc.fntattrib.Fptr, nullptr);
}

// The held row is height - 1 - y, so y 0 is row 2. A move outside is reported but kept, as the
// relative move proves: it starts from column 7 and ends at 7 - 3 = 4, with y at 1 + 1 = 2.
TEST(GraphicsContext, PenIsHeldInRowsAndReadBackFromTheBottom)
{
  Canvas c(5, 3);
  EXPECT_EQ(gr_SetAbsPenPos(&c.gc, 0, 0), GP_SUCCESS);
  EXPECT_EQ(c.gc.cp.py, 2);
  PIXELPOS p{};
  gr_GetLogicPosition(&c.gc, &p);
  EXPECT_EQ(p.px, 0);
  EXPECT_EQ(p.py, 0);
  EXPECT_EQ(gr_SetAbsPenPos(&c.gc, 7, 1), GR_CLIPPED);  // moved all the same
  EXPECT_EQ(c.gc.cp.px, 7);
  EXPECT_EQ(gr_SetRelPenPos(&c.gc, -3, 1), GP_SUCCESS);
  gr_GetLogicPosition(&c.gc, &p);
  EXPECT_EQ(p.px, 4);
  EXPECT_EQ(p.py, 2);
}

TEST(GraphicsContext, ClipAreaIsClampedAndOrdered)
{
  struct Case {
    SINT x, y, w, h;
    ERRORCODE result;
    SINT left, top, right, bottom;
  };
  // The far edge is x + w - 1, and the edges are swapped when out of order: 50 - 10 - 1 = 39 gives
  // columns 39 to 50, twelve of them. Rows are 99 - y, so y 0 to 9 becomes rows 90 to 99.
  const Case cases[] = {
      {-5, 0, 20, 10, GR_CLIPPED, 0, 90, 14, 99},
      {10, 10, 20, 30, GP_SUCCESS, 10, 60, 29, 89},
      {90, 95, 20, 10, GR_CLIPPED, 90, 0, 99, 4},
      {50, 50, -10, -10, GP_SUCCESS, 39, 49, 50, 60},  // negative sizes run the other way
      {200, 0, 10, 10, GR_CLIPPED, 200, 90, 209, 99},  // wholly outside: stored, draws nothing
  };
  for (const Case& k : cases) {
    Canvas c(100, 100);
    EXPECT_EQ(gr_SetClipArea(&c.gc, k.x, k.y, k.w, k.h), k.result) << k.x << "," << k.y;
    // The last case lists its right edge uncut, as 209. It is stored as 99, which is less than the
    // left edge 200, and an area with its edges in that order holds no column.
    const SINT right = k.right > 99 ? 99 : k.right;
    EXPECT_EQ(c.gc.cliporig.px, k.left) << k.x << "," << k.y;
    EXPECT_EQ(c.gc.cliporig.py, k.top) << k.x << "," << k.y;
    EXPECT_EQ(c.gc.cliplim.px, right) << k.x << "," << k.y;
    EXPECT_EQ(c.gc.cliplim.py, k.bottom) << k.x << "," << k.y;
  }
}

TEST(GraphicsContext, WhollyOutsideClipAreaDrawsNothing)
{
  Canvas c(100, 100);
  gr_SetClipArea(&c.gc, 200, 0, 10, 10);
  gr_SetAbsPenPos(&c.gc, 0, 0);
  gr_DrawAbsLine(&c.gc, 99, 99);
  EXPECT_EQ(gr_DrawRectangle(&c.gc, 0, 0, 100, 100), GR_CLIPPED);
  EXPECT_EQ(gr_SetPixel(&c.gc, 5, 5), GR_CLIPPED);
  EXPECT_EQ(c.Count(), 0);
}

// A refused pen size leaves the former 3 in place. Brush and XOR together only bring a warning,
// from whichever of the two calls comes second, and the setting is stored all the same.
TEST(GraphicsContext, PixelSizeToolAndModeWarnings)
{
  Canvas c(8, 8);
  EXPECT_EQ(gr_SetPixelSize(&c.gc, 3), GP_SUCCESS);
  EXPECT_EQ(gr_SetPixelSize(&c.gc, 0), GR_BAD_PEN_SIZE);
  EXPECT_EQ(gr_SetPixelSize(&c.gc, -4), GR_BAD_PEN_SIZE);
  EXPECT_EQ(c.gc.PixelSize, 3);
  EXPECT_EQ(gr_SetDrawingTool(&c.gc, BRUSH), GP_SUCCESS);
  EXPECT_EQ(gr_SetGMode(&c.gc, GR_MODE_XOR), GR_XOR_BRUSH);
  EXPECT_EQ(c.gc.mode, GR_MODE_XOR);
  EXPECT_EQ(gr_SetDrawingTool(&c.gc, STD_PEN), GP_SUCCESS);
  EXPECT_EQ(gr_SetDrawingTool(&c.gc, BRUSH), GR_BRUSH_XOR);
  EXPECT_EQ(c.gc.DrTool, BRUSH);
}

TEST(GraphicsContext, DirectAndPaletteColours)
{
  Canvas c(4, 4);
  gr_SetColor(&c.gc, (SINT)(GR_DIRECT_COLOUR + 31));
  EXPECT_EQ(gr_GetColor(&c.gc), 31u);
  gr_SetColor(&c.gc, 3);
  EXPECT_EQ(gr_GetColor(&c.gc), gl_test::Palette()[3]);
  // This call takes no context: the palette is shared, so the test puts it back at its end.
  gr_SetColorPalette(nullptr);
  gr_SetColor(&c.gc, 3);
  EXPECT_EQ(gr_GetColor(&c.gc), 0u) << "no palette: palette colours are 0";
  gr_SetColorPalette(gl_test::Palette());
}

TEST(GraphicsContext, RasterOperationsOnOneHalfOfAWord)
{
  struct Case {
    UCHAR mode;
    GL_COLOUR before, colour, after;
  };
  // The operation works bit by bit on the old pixel and the colour, as 0x1234 AND 0xF0F0 = 0x1030.
  // Modes 1 and 32 name no operation and leave the pixel as it was.
  const Case cases[] = {
      {GR_MODE_REPLACE, 0x1234, 0xF0F0, 0xF0F0}, {GR_MODE_AND, 0x1234, 0xF0F0, 0x1030},
      {GR_MODE_OR, 0x1234, 0xF0F0, 0xF2F4},      {GR_MODE_XOR, 0x1234, 0xF0F0, 0xE2C4},
      {1, 0x1234, 0xF0F0, 0x1234},               {32, 0x1234, 0xF0F0, 0x1234},
  };
  for (const Case& k : cases) {
    Canvas c(4, 1, k.before);
    gr_SetGMode(&c.gc, k.mode);
    gr_SetColor(&c.gc, (SINT)(GR_DIRECT_COLOUR | k.colour));
    // Columns 2 and 3 are the low and high halves of the second word, so writing one must mask out
    // the other.
    gf_PutPixel(&c.gc, 2, 0);
    EXPECT_EQ(c.At(2, 0), k.after) << (int)k.mode;
    EXPECT_EQ(c.At(3, 0), k.before) << "the other half is kept, mode " << (int)k.mode;
    EXPECT_EQ(gf_GetPixel(&c.gc, 2, 0), k.after);
  }
}

TEST(GraphicsContext, EvenColumnIsTheLowHalf)
{
  Canvas c(4, 1);
  gf_PutPixel(&c.gc, 0, 0);
  EXPECT_EQ(c.Data()[0], (UINT32)gl_test::INK);
  gf_PutPixel(&c.gc, 1, 0);
  EXPECT_EQ(c.Data()[0], (UINT32)gl_test::INK * 0x10001u);
}

// The ink turns 0x1357 into 0x1357 ^ 0xF800 = 0xEB57, and the same ink again turns it back.
TEST(GraphicsContext, XorTwiceRestores)
{
  Canvas c(6, 6, 0x1357);
  gr_SetGMode(&c.gc, GR_MODE_XOR);
  gr_SetPixel(&c.gc, 2, 3);
  EXPECT_NE(c.AtXY(2, 3), 0x1357u);
  gr_SetPixel(&c.gc, 2, 3);
  EXPECT_EQ(c.AtXY(2, 3), 0x1357u);
}

// A brush of size 2 covers one pixel to each side of its centre, not two in all: columns and rows
// 3 to 5, so 9 pixels.
TEST(GraphicsContext, SetPixelWithTheBrushPaintsTheSquare)
{
  Canvas c(9, 9);
  gr_SetDrawingTool(&c.gc, BRUSH);
  gr_SetPixelSize(&c.gc, 2);
  EXPECT_EQ(gr_SetPixel(&c.gc, 4, 4), GP_SUCCESS);
  EXPECT_EQ(c.Count(), 9);
  EXPECT_EQ(c.Row(3), "3,4,5");
  EXPECT_EQ(gr_SetPixel(&c.gc, 20, 4), GR_CLIPPED);
}

// ---- patterns

using gl_test::kDash0F;

// Pattern tables are filled without a context and so are shared between tests: number 77 must stay
// unfilled by the other tests of the program. With no pattern behind it, gf_CheckPattern answers 1
// even when the status is on, which is why the line comes out solid.
TEST(GraphicsPatterns, SelectionOfUnfilledOrOutsideTablesIsNoPattern)
{
  Canvas c(16, 1);
  gr_InitPattern(nullptr, 30, PIXELDIM{8, 1}, 1);
  gr_SetPatternType(&c.gc, 30);
  EXPECT_EQ(c.gc.ptrnattrib.ptr, nullptr);
  gr_SetPatternType(&c.gc, 77);
  EXPECT_EQ(c.gc.ptrnattrib.ptr, nullptr);
  EXPECT_EQ(gr_InitPattern(kDash0F, 200, PIXELDIM{8, 1}, 1), GP_SUCCESS);  // not stored anywhere
  gr_SetPatternIndex(&c.gc, 3);
  EXPECT_EQ(c.gc.ptrnattrib.ptr, nullptr);
  gr_SetPatternStatus(&c.gc, TRUE);
  EXPECT_EQ(gf_CheckPattern(&c.gc), 1);
  gr_SetAbsPenPos(&c.gc, 0, 0);
  gr_DrawAbsLine(&c.gc, 10, 0);
  EXPECT_EQ(c.Row(0), "0,1,2,3,4,5,6,7,8,9") << "drawn solid";
}

// The step is taken before the bit is read, lowest bit first. For 0x0F that gives bits 1, 2, 3
// set, 4 to 7 clear, then bit 0 set: 11100001, repeated. At zoom 2 each bit lasts two steps, and
// the first call lands on the second half of bit 0, so 7 ones come before the 8 zeros.
TEST(GraphicsPatterns, SteppingStartsOnBitOneAndZoomStretchesBits)
{
  Canvas c(4, 1);
  gr_InitPattern(kDash0F, 40, PIXELDIM{8, 1}, 1);
  gr_SetPatternType(&c.gc, 40);
  gr_SetPatternStatus(&c.gc, TRUE);
  std::string bits;
  for (int i = 0; i < 16; i++) bits += (char)('0' + gf_CheckPattern(&c.gc));
  EXPECT_EQ(bits, "1110000111100001");
  gr_SetPatternZoom(&c.gc, 2, 1);
  // The phase is kept in the context and runs on from call to call, so it is reset before each new
  // count.
  gf_ResetPattern(&c.gc);
  bits.clear();
  for (int i = 0; i < 16; i++) bits += (char)('0' + gf_CheckPattern(&c.gc));
  EXPECT_EQ(bits, "1111111000000001");
  gr_SetPatternZoom(&c.gc, 0, 0);  // a zoom of 0 lasts like 1
  gf_ResetPattern(&c.gc);
  EXPECT_EQ(gf_CheckPattern(&c.gc), 1);
  gr_SetPatternStatus(&c.gc, FALSE);
  EXPECT_EQ(gf_CheckPattern(&c.gc), 1);
}

// ---- rotation

TEST(GraphicsRotation, AnglesQuadrantsAndIntegerFactors)
{
  struct Case {
    DOUBLE degrees, normalised;
    SINT quadrant;
    SLONG sin, cos;
  };
  // Angles are brought into -180 (excluded) to 180 by whole turns: 450 - 360 = 90, and -540 + 720
  // = 180. An angle on a boundary belongs to the quadrant that starts there, so 90 is in 2 and 180
  // in 3. The factors are scaled by 1024 and cut, not rounded: the cosine of 30 degrees gives
  // 886.8, held as 886. Angles that are not finite count as 0.
  const Case cases[] = {
      {450, 90, 2, 1024, 0},  {-180, 180, 3, 0, -1024}, {0, 0, 1, 0, 1024},    {30, 30, 1, 512, 886},
      {-90, -90, 4, -1024, 0}, {270, -90, 4, -1024, 0},  {720, 0, 1, 0, 1024},  {-540, 180, 3, 0, -1024},
      {NAN, 0, 1, 0, 1024},   {INFINITY, 0, 1, 0, 1024}, {1e300, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    GP_ROTCONTEXT r;
    gr_ResetRotationContext(&r);
    gr_SetRotationAngle(&r, k.degrees);
    EXPECT_GE(r.AngleRad, -M_PI - 1e-9) << k.degrees;
    EXPECT_LE(r.AngleRad, M_PI + 1e-9) << k.degrees;
    // At 1e300 the remainder after whole turns has no useful digits, so quadrant 0 marks a case
    // where just the range is checked.
    if (k.quadrant == 0) continue;  // only in range
    EXPECT_NEAR(r.AngleRad * 57.29577951, k.normalised, 1e-6) << k.degrees;
    EXPECT_EQ(r.Quadrant, k.quadrant) << k.degrees;
    EXPECT_EQ(r.IntSinAngle, k.sin) << k.degrees;
    EXPECT_EQ(r.IntCosAngle, k.cos) << k.degrees;
  }
}

// The two calls are inverses: at 90 degrees gr_RotatePoint takes (10, 0) to (0, 10), and
// gr_PutStraightPoint takes (0, 10) back to (10, 0).
TEST(GraphicsRotation, PointsTurnBothWays)
{
  GP_ROTCONTEXT r;
  gr_ResetRotationContext(&r);
  gr_SetRotationAngle(&r, 90);
  SINT x = 0, y = 0;
  gr_PutStraightPoint(&r, 0, 10, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 0);
  gr_RotatePoint(&r, 10, 0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 10);
  gr_SetRotationAngle(&r, 30);
  // At 30 degrees y would be about (512 + 886) / 1024 = 1.37 times the largest SINT, so it stops
  // at that limit.
  gr_RotatePoint(&r, 0x7FFFFFFF, 0x7FFFFFFF, &x, &y);  // saturated, not wrapped
  EXPECT_EQ(y, 0x7FFFFFFF);
  // The step is added to the current angle: 30 + 60 = 90, which is quadrant 2.
  gr_StepRotationAngle(&r, 60);
  EXPECT_EQ(r.Quadrant, 2);
  EXPECT_EQ(r.IntSinAngle, 1024);
}

// The origin outlasts a turn of 10 degrees, but 360 is reduced to 0 and clears it. The area is
// held as its last offsets, so 10 by 20 reads back as 9 and 19.
TEST(GraphicsRotation, ZeroAngleResetsTheDestinationOrigin)
{
  GP_ROTCONTEXT r;
  gr_ResetRotationContext(&r);
  gr_SetRotationAreaDestOrg(&r, PIXELPOS{5, 6});
  gr_SetRotationAngle(&r, 10);
  EXPECT_EQ(r.RotAreaDestOrg.px, 5);
  gr_SetRotationAngle(&r, 360);
  EXPECT_EQ(r.RotAreaDestOrg.px, 0);
  gr_SetRotationAreaDim(&r, PIXELDIM{10, 20});
  EXPECT_EQ(r.RotAreaDim.pw, 9);
  EXPECT_EQ(r.RotAreaDim.ph, 19);
}
