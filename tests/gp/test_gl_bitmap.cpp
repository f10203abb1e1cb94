// 16-colour pictures: the table entries, the four directions with zoom, the transparent value,
// clipping, and tables never filled.
#include "gl_fixture.h"

namespace bitmap {

using gl_test::Canvas;
using gl_test::Palette;

// A 3 x 3 picture, stored rows bottom first (two bytes each, the first pixel in the high
// nibble): values 1 2 3 / 4 5 6 / 8 9 10 from the bottom row up.
const UCHAR kPicture[2][6] = {{0x12, 0x30, 0x45, 0x60, 0x89, 0xA0}, {0x77, 0x70, 0x77, 0x70, 0x77, 0x70}};
const UCHAR kValue[3][3] = {{1, 2, 3}, {4, 5, 6}, {8, 9, 10}};  // [stored row][column]
constexpr BMAPTYPE TYPE = 40;

class Bitmap : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GP_SUCCESS, gr_InitBitmap(nullptr, &kPicture[0][0], TYPE, PIXELDIM{3, 3}, 6)); }
};

TEST_F(Bitmap, InitFillsTheEntryAndSelectsIt)
{
  Canvas c(8, 8);
  c.gc.bmpattrib = BITMAPATTRIB{9, 9, nullptr, 3, 4, 5, 0};
  EXPECT_EQ(GP_SUCCESS, gr_InitBitmap(&c.gc, &kPicture[0][0], TYPE, PIXELDIM{3, 3}, 6));
  EXPECT_EQ(TYPE, c.gc.bmpattrib.type);
  EXPECT_EQ(0, c.gc.bmpattrib.index);
  EXPECT_EQ(&kPicture[0][0], c.gc.bmpattrib.ptr);
  EXPECT_EQ(1, c.gc.bmpattrib.zx);
  EXPECT_EQ(1, c.gc.bmpattrib.zy);
  EXPECT_EQ(0, c.gc.bmpattrib.bmpdir);
  gr_SetBitmapZoom(&c.gc, 2, 3);
  gr_SetBitmapDirection(&c.gc, 2);
  EXPECT_EQ(2, c.gc.bmpattrib.zx);
  EXPECT_EQ(3, c.gc.bmpattrib.zy);
  EXPECT_EQ(2, c.gc.bmpattrib.bmpdir);
}

// Picture pixel (column j, stored row i) at zoom zx by zy lands where each direction puts it;
// nothing else is written. Directions above 3 print as 1; zoom 0 counts as 1.
TEST_F(Bitmap, DirectionsAndZoom)
{
  struct Case {
    PRINTDIR dir;
    ZOOMFACTOR zx, zy;
  } cases[] = {{0, 1, 1}, {0, 2, 2}, {1, 1, 1}, {2, 2, 2}, {3, 1, 2}, {4, 1, 1}, {9, 2, 1}, {0, 0, 0}};
  for (const Case& k : cases) {
    Canvas c(40, 40, 0x1234);
    gr_SetBitmapZoom(&c.gc, k.zx, k.zy);
    gr_SetBitmapDirection(&c.gc, k.dir);
    gr_SetAbsPenPos(&c.gc, 20, 20);
    EXPECT_EQ(GP_SUCCESS, gr_PrintBitmapWithType(&c.gc, TYPE, 0));
    const SINT zx = k.zx ? k.zx : 1, zy = k.zy ? k.zy : 1;
    const UCHAR dir = k.dir > 3 ? 1 : k.dir;
    int wrong = 0, drawn = 0;
    for (SINT i = 0; i < 3; i++)
      for (SINT j = 0; j < 3; j++)
        for (SINT b = 0; b < zy; b++)
          for (SINT a = 0; a < zx; a++) {
            const SINT u = j * zx + a, v = i * zy + b;  // along the columns, and up the rows (direction 0)
            SINT x = 20 + u, y = 20 + v;
            if (dir == 1) x = 20 + v, y = 20 - u;  // columns down, rows right
            if (dir == 2) x = 20 - u, y = 20 - v;  // half a turn
            if (dir == 3) x = 20 - v, y = 20 + u;  // columns up, rows left
            wrong += c.AtXY(x, y) != Palette()[kValue[i][j]];
            drawn++;
          }
    int others = 0;
    for (SINT r = 0; r < 40; r++)
      for (SINT col = 0; col < 40; col++) others += c.At(col, r) != 0x1234u;
    EXPECT_EQ(0, wrong) << (int)k.dir << " " << (int)k.zx << "x" << (int)k.zy;
    EXPECT_EQ(drawn, others) << (int)k.dir;
    PIXELPOS p;
    gr_GetLogicPosition(&c.gc, &p);
    EXPECT_EQ(20, p.px) << "the pen stays";
    EXPECT_EQ(20, p.py);
  }
}

// The transparent value is skipped only while transparency is on; the context's colour stays.
TEST_F(Bitmap, TransparencyAndTheContextColour)
{
  gr_InitBitmap(nullptr, &kPicture[0][0], TYPE, PIXELDIM{3, 3}, 6);
  struct Case {
    BMAPTABLENDX n;
    SINT flag;
    GL_COLOUR value;
    int drawn;
  } cases[] = {{1, 1, 7, 0}, {1, 0, 7, 9}, {0, 1, 5, 8}, {0, 1, 7, 9}};
  for (const Case& k : cases) {
    for (bool zoomed : {false, true}) {
      Canvas c(20, 20, 0x1234);
      gr_SetColor(&c.gc, 3);
      gr_SetTranspAttr(&c.gc, k.flag, k.value);
      gr_SetBitmapZoom(&c.gc, 1, zoomed ? 2 : 1);
      gr_SetAbsPenPos(&c.gc, 5, 5);
      EXPECT_EQ(GP_SUCCESS, gr_PrintBitmapWithType(&c.gc, TYPE, k.n));
      int drawn = 0;
      for (SINT r = 0; r < 20; r++)
        for (SINT col = 0; col < 20; col++) drawn += c.At(col, r) != 0x1234u;
      EXPECT_EQ(k.drawn * (zoomed ? 2 : 1), drawn) << (int)k.n << " " << k.flag << " " << k.value;
      EXPECT_EQ(Palette()[3], gr_GetColor(&c.gc));
      EXPECT_EQ(&kPicture[k.n][0], c.gc.bmpattrib.ptr);
      EXPECT_EQ(k.n, c.gc.bmpattrib.index);
    }
  }
}

// Pixels outside the clip rectangle are skipped and reported; transparent ones do not count.
TEST_F(Bitmap, Clipping)
{
  struct Case {
    SINT x, y;
    PRINTDIR dir;
    SINT flag;
    ERRORCODE result;
  } cases[] = {{5, 5, 0, 0, GP_SUCCESS}, {8, 5, 0, 0, GR_CLIPPED}, {-1, 5, 0, 0, GR_CLIPPED}, {5, 4, 2, 0, GR_CLIPPED},
               {5, 10, 1, 0, GR_CLIPPED}, {-500000, 5, 3, 0, GR_CLIPPED}, {5, 5, 2, 0, GP_SUCCESS}};
  for (const Case& k : cases) {
    Canvas c(20, 20, 0x1234);
    gr_SetClipArea(&c.gc, 3, 3, 7, 7);  // columns 3 to 9, y 3 to 9
    gr_SetBitmapDirection(&c.gc, k.dir);
    gr_SetBitmapZoom(&c.gc, 1, 1);
    gr_SetTranspAttr(&c.gc, k.flag, 7);
    gr_SetAbsPenPos(&c.gc, k.x, k.y);
    EXPECT_EQ(k.result, gr_PrintBitmapWithType(&c.gc, TYPE, 0)) << k.x << "," << k.y << " " << (int)k.dir;
    for (SINT y = 0; y < 20; y++)
      for (SINT x = 0; x < 20; x++)
        if (x < 3 || x > 9 || y < 3 || y > 9) {
          EXPECT_EQ(0x1234u, c.AtXY(x, y)) << x << "," << y;
        }
    EXPECT_TRUE(c.GuardsIntact());
  }
  // Only transparent pixels outside: a picture of value 7 at the edge is not clipped.
  Canvas c(20, 20, 0x1234);
  gr_SetClipArea(&c.gc, 3, 3, 7, 7);
  gr_SetTranspAttr(&c.gc, 1, 7);
  gr_SetAbsPenPos(&c.gc, 8, 8);
  EXPECT_EQ(GP_SUCCESS, gr_PrintBitmapWithType(&c.gc, TYPE, 1));
}

// Mended: a table never filled, or one beyond the 100 entries, is not read; nothing is drawn.
TEST_F(Bitmap, ATableNeverFilledDrawsNothing)
{
  for (BMAPTYPE type : {99, 100, 255}) {
    Canvas c(20, 20, 0x1234);
    gr_SetAbsPenPos(&c.gc, 5, 5);
    EXPECT_EQ(GR_CLIPPED, gr_PrintBitmapWithType(&c.gc, type, 3)) << (int)type;
    EXPECT_EQ(GP_SUCCESS, gr_InitBitmap(nullptr, &kPicture[0][0], type, PIXELDIM{0, 3}, 6));
    EXPECT_EQ(GR_CLIPPED, gr_PrintBitmapWithType(&c.gc, type, 0)) << "an empty size leaves the entry unfilled";
    for (SINT r = 0; r < 20; r++)
      for (SINT col = 0; col < 20; col++) EXPECT_EQ(0x1234u, c.At(col, r));
  }
  Canvas c(8, 8);
  c.gc.bmpattrib = BITMAPATTRIB{};
  EXPECT_EQ(GR_CLIPPED, gf_PrintBitmap(&c.gc));
  EXPECT_EQ(GR_CLIPPED, gf_PrintFastBitmap(&c.gc));
}

}  // namespace bitmap
