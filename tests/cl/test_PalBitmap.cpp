// Palettes and bitmaps: colour lookup and growth, 8-bit BMP files written by python3-pil (and
// patched here into their top-down twin and into files the loader must refuse), the rotation
// into the output and the scaled copies' paths and clipping.
#include <stdlib.h>

#include <algorithm>

#include "PalBitmap.h"
#include "cl_fixture.h"
#include "lakecard_fixture.h"

using namespace cl_test;

namespace {

// An 8-bit BMP of w x h whose pixel (x, y), y counted from the top, is (x + 7 * y) % 256, with
// the palette entry i = (i, 255 - i, i / 2).
std::string PilBmp(const std::string& path, int w, int h)
{
  const std::string script =
      "import sys\nfrom PIL import Image\nw, h = int(sys.argv[2]), int(sys.argv[3])\n"
      "im = Image.new('P', (w, h))\nim.putpalette([c for i in range(256) for c in (i, 255 - i, i // 2)])\n"
      "im.putdata([(x + 7 * y) % 256 for y in range(h) for x in range(w)])\nim.save(sys.argv[1])\n";
  const std::string py = path.substr(0, path.rfind('/') + 1) + "bmp.py";
  WriteText(py, script);
  const std::string cmd = "/usr/bin/python3 '" + Real(py) + "' '" + Real(path) + "' " + std::to_string(w) + " " +
                          std::to_string(h);
  EXPECT_EQ(0, system(cmd.c_str()));
  return path;
}

class Bitmaps : public Heap {
 protected:
  std::string dir = NewDir("bmp");
};

TEST_F(Bitmaps, PaletteFindsTheFirstEqualColourAndStopsWhenFull)
{
  ClPalette p;
  PaletteClear(&p);
  int index = -1;
  EXPECT_EQ(1, PaletteColorAdd(&p, ClPackColor(1, 2, 3), &index));
  EXPECT_EQ(0, index);
  EXPECT_EQ(1, PaletteColorAdd(&p, ClPackColor(4, 5, 6), &index));
  EXPECT_EQ(1, index);
  EXPECT_EQ(1, PaletteColorAdd(&p, ClPackColor(1, 2, 3) | 0xFF000000u, &index));  // the top byte is ignored
  EXPECT_EQ(0, index);
  EXPECT_EQ(2, p.nColorCount);
  for (int i = 2; i < 256; ++i) PaletteColorAdd(&p, ClPackColor((U8)i, 0, 9), &index);
  EXPECT_EQ(256, p.nColorCount);
  EXPECT_EQ(0, PaletteColorAdd(&p, ClPackColor(7, 7, 7), &index));
  EXPECT_EQ(0, index);
  EXPECT_EQ(1, PaletteColorAdd(&p, ClPackColor(4, 5, 6), &index));
  EXPECT_EQ(1, index);
}

TEST_F(Bitmaps, BottomUpAndTopDownFilesLoadToTheSamePixels)
{
  const std::string up = PilBmp(dir + "up.bmp", 5, 3);
  std::vector<unsigned char> file = ReadFile(up);
  ASSERT_EQ(1078u + 8 * 3, file.size());
  // the top-down twin: negative height, rows in the other order
  std::vector<unsigned char> down(file.begin(), file.begin() + 1078);
  PutS32(down, 22, -3);
  for (int r = 2; r >= 0; --r) down.insert(down.end(), file.begin() + 1078 + 8 * r, file.begin() + 1078 + 8 * r + 8);
  WriteFile(dir + "down.bmp", down);
  ClPalBitmap a, b;
  ASSERT_EQ(0, BmLoad(&a, up.c_str()));
  ASSERT_EQ(0, BmLoad(&b, (dir + "down.bmp").c_str()));
  ASSERT_EQ(5, a.iWidth);
  ASSERT_EQ(3, a.iHeight);
  EXPECT_EQ(0, memcmp(a.pData, b.pData, 15));
  EXPECT_EQ((0 + 7 * 2) % 256, a.pData[0]);  // row 0 is the picture's bottom row
  EXPECT_EQ(4 + 7 * 0, a.pData[2 * 5 + 4]);
  EXPECT_EQ(256, a.palette.nColorCount);
  EXPECT_EQ(10, a.palette.colors[10].ucRed);
  EXPECT_EQ(245, a.palette.colors[10].ucGreen);
  EXPECT_EQ(5, a.palette.colors[10].ucBlue);
  BmDestroy(&a);
  BmDestroy(&b);
  // colours used 16 gives 16 colours, 0 gives 256
  PutS32(file, 46, 16);
  WriteFile(dir + "sixteen.bmp", file);
  ASSERT_EQ(0, BmLoad(&a, (dir + "sixteen.bmp").c_str()));
  EXPECT_EQ(16, a.palette.nColorCount);
  BmDestroy(&a);
  PutS32(file, 46, 0);
  WriteFile(dir + "zero.bmp", file);
  ASSERT_EQ(0, BmLoad(&a, (dir + "zero.bmp").c_str()));
  EXPECT_EQ(256, a.palette.nColorCount);
  BmDestroy(&a);
}

TEST_F(Bitmaps, FilesThatAreNotWhole8BitPicturesAreRefused)
{
  const std::vector<unsigned char> good = ReadFile(PilBmp(dir + "good.bmp", 6, 4));
  struct Case {
    const char* name;
    void (*patch)(std::vector<unsigned char>&);
  } cases[] = {
      {"truncated", [](std::vector<unsigned char>& b) { b.resize(b.size() - 3); }},
      {"no palette", [](std::vector<unsigned char>& b) { b.resize(60); }},
      {"24-bit", [](std::vector<unsigned char>& b) { b[28] = 24; }},
      {"RLE", [](std::vector<unsigned char>& b) { b[30] = 1; }},
      {"header 108", [](std::vector<unsigned char>& b) { PutS32(b, 14, 108); }},
      {"oversized", [](std::vector<unsigned char>& b) { PutS32(b, 18, 0x7FFFFFFF); }},
      {"tall", [](std::vector<unsigned char>& b) { PutS32(b, 22, 100000); }},
      {"negative width", [](std::vector<unsigned char>& b) { PutS32(b, 18, -6); }},
      {"zero height", [](std::vector<unsigned char>& b) { PutS32(b, 22, 0); }},
      {"pixels past the end", [](std::vector<unsigned char>& b) { PutS32(b, 10, 0x7FFFFF00); }},
  };
  const int free = ClFreeMemorySize();
  for (const Case& c : cases) {
    std::vector<unsigned char> b = good;
    c.patch(b);
    WriteFile(dir + "bad.bmp", b);
    ClPalBitmap bm;
    EXPECT_EQ(clError_FileIo, BmLoad(&bm, (dir + "bad.bmp").c_str())) << c.name;
    EXPECT_EQ(nullptr, bm.pData) << c.name;
    EXPECT_EQ(free, ClFreeMemorySize()) << c.name;
  }
  ClPalBitmap bm;
  EXPECT_EQ(clError_FileIo, BmLoad(&bm, (dir + "missing.bmp").c_str()));
}

// The generated card's symbol and shield pictures: 8-bit, white (transparent) at index 0 around
// the drawing; the 24-bit twin is refused.
TEST_F(Bitmaps, GeneratedSymbolPicturesLoadAndTheir24BitTwinIsRefused)
{
  const std::string card = LakeCard("plain");
  for (const char* name : {"mn5.bmp", "mn6.bmp", "mn7.bmp", "mn8.bmp", "mn9.bmp", "sh5001a.bmp", "sh5001b.bmp"}) {
    ClPalBitmap bm;
    ASSERT_EQ(0, BmLoad(&bm, (card + name).c_str())) << name;
    EXPECT_EQ(18 - (name[0] == 'm' ? 2 : 0), bm.iHeight) << name;
    const ClColor& white = bm.palette.colors[0];
    EXPECT_TRUE(white.ucRed == 255 && white.ucGreen == 255 && white.ucBlue == 255) << name;
    int drawn = 0;
    for (int i = 0; i < bm.iWidth * bm.iHeight; ++i) drawn += bm.pData[i] != 0;
    EXPECT_GT(drawn, bm.iWidth * bm.iHeight / 4) << name;
    EXPECT_LT(drawn, bm.iWidth * bm.iHeight) << name;
    BmDestroy(&bm);
  }
  lakecard::Options o;
  o.broken = "symbol-24bit";
  ClPalBitmap bm;
  EXPECT_EQ(clError_FileIo, BmLoad(&bm, (LakeCard("symbol-24bit", o) + "mn5.bmp").c_str()));
  EXPECT_EQ(nullptr, bm.pData);
  EXPECT_EQ(0, BmLoad(&bm, (LakeCard("symbol-24bit", o) + "mn6.bmp").c_str()));
  BmDestroy(&bm);
}

TEST_F(Bitmaps, RotationByZeroCopiesAndLeavesUnmappedBytes)
{
  ClPalBitmap bm;
  ASSERT_EQ(1, BmCreate(&bm, 8, 6, nullptr));
  for (int i = 0; i < 48; ++i) bm.pData[i] = (U8)i;
  std::vector<U8> out(48, 0xEE);
  BmRotateCopy(&bm, 4, 3, 0, out.data(), 8, 6);
  EXPECT_EQ(0, memcmp(out.data(), bm.pData, 48));
  // a larger output centred on the picture: the rim maps outside and keeps its bytes
  std::vector<U8> wide(12 * 6, 0xEE);
  BmRotateCopy(&bm, 4, 3, 0, wide.data(), 12, 6);
  EXPECT_EQ(0xEE, wide[0]);
  EXPECT_EQ(0xEE, wide[11]);
  EXPECT_EQ(bm.pData[0], wide[2]);
  EXPECT_EQ(bm.pData[7], wide[9]);
  // a half turn about the centre pixel (4, 3): (x, y) comes from (8 - x, 6 - y)
  std::fill(out.begin(), out.end(), 0xEE);
  BmRotateCopy(&bm, 4, 3, 180, out.data(), 8, 6);
  EXPECT_EQ(0xEE, out[0]);
  EXPECT_EQ(bm.pData[5 * 8 + 7], out[1 * 8 + 1]);
  EXPECT_EQ(bm.pData[1 * 8 + 1], out[5 * 8 + 7]);
  BmDestroy(&bm);
}

class Stretch : public Heap {
 protected:
  void SetUp() override
  {
    Heap::SetUp();
    ASSERT_EQ(1, BmCreate(&dst, 300, 20, nullptr));
    BmClear(&dst, 0);
    PaletteClear(&dst.palette);
    int i;
    PaletteColorAdd(&dst.palette, ClPackColor(1, 1, 1), &i);  // the background, index 0
    for (int k = 0; k < 256; ++k) colors[k] = {(U8)k, (U8)(k + 1), (U8)(k + 2), 0};
  }
  void TearDown() override
  {
    BmDestroy(&dst);
    Heap::TearDown();
  }
  // The source index drawn at column x of the top row (-1 for the background).
  int At(int x, int yTop = 0)
  {
    const U8 v = dst.pData[(dst.iHeight - 1 - yTop) * dst.iWidth + x];
    return v == 0 ? -1 : dst.palette.colors[v].ucBlue;
  }
  ClPalBitmap dst;
  CL_RGBQUAD colors[256];
};

TEST_F(Stretch, MagnifyingBeyondOneAndAHalfTakesTheFinePath)
{
  const U8 one = 40;
  TransparentStretchQZBits(&dst, 0, 0, 3, 3, 0, 0, 1, 1, &one, 1, 1, 256, colors, 0, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(40, At(x, y));
  EXPECT_EQ(-1, At(3, 0));
  EXPECT_EQ(-1, At(0, 3));
  // three source columns onto 200: in 2.14 steps the second column starts at 67, in 8.8 at 86
  const U8 row[3] = {10, 11, 12};
  TransparentStretchQZBits(&dst, 0, 5, 200, 1, 0, 0, 3, 1, row, 1, 3, 256, colors, 0, nullptr);
  EXPECT_EQ(10, At(66, 5));
  EXPECT_EQ(11, At(67, 5));
  EXPECT_EQ(12, At(134, 5));
  EXPECT_EQ(12, At(199, 5));
  EXPECT_EQ(-1, At(200, 5));
}

TEST_F(Stretch, ASourcePartlyLeftOfItsImageMovesTheDestinationRight)
{
  const U8 row[4] = {20, 21, 22, 23};
  TransparentStretchQZBits(&dst, 10, 0, 4, 1, -2, 0, 4, 1, row, 1, 4, 256, colors, 0, nullptr);
  EXPECT_EQ(-1, At(11));
  EXPECT_EQ(20, At(12));
  EXPECT_EQ(21, At(13));
  EXPECT_EQ(-1, At(14));
}

TEST_F(Stretch, TransparentPixelsAndOneLookupPerSourceIndex)
{
  colors[31] = colors[30];  // two source indices of one colour share the destination index
  const U8 row[4] = {30, 99, 31, 30};
  const CL_RGBQUAD key = colors[99];
  TransparentStretchQZBits(&dst, 0, 0, 4, 1, 0, 0, 4, 1, row, 1, 4, 256, colors, 1, &key);
  EXPECT_EQ(30, At(0));
  EXPECT_EQ(-1, At(1));
  EXPECT_EQ(dst.pData[(dst.iHeight - 1) * dst.iWidth], dst.pData[(dst.iHeight - 1) * dst.iWidth + 2]);
  EXPECT_EQ(2, dst.palette.nColorCount);
  // shrinking by two: every destination pixel from one of its source pixels
  const U8 wide[8] = {1, 1, 2, 2, 3, 3, 4, 4};
  TransparentStretchQZBits(&dst, 0, 10, 4, 1, 0, 0, 8, 1, wide, 1, 8, 256, colors, 0, nullptr);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(x + 1, At(x, 10));
  // nothing drawn for empty or wholly outside rectangles, nor for a step that rounds to 0
  const int before = dst.palette.nColorCount;
  TransparentStretchQZBits(&dst, 0, 0, 0, 1, 0, 0, 1, 1, wide, 1, 8, 256, colors, 0, nullptr);
  TransparentStretchQZBits(&dst, 400, 0, 4, 1, 0, 0, 1, 1, wide, 1, 8, 256, colors, 0, nullptr);
  TransparentStretchQZBits(&dst, 0, 0, 5, 100000, 0, 0, 5, 1, wide, 1, 8, 256, colors, 0, nullptr);
  EXPECT_EQ(before, dst.palette.nColorCount);
}

}  // namespace
