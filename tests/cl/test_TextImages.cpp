// Lake-map text images: the font list, glyph files (the generator's and broken ones), texts
// drawn centred, in two lines, rotated and with a halo.
#include <math.h>

#include "TextImages.h"
#include "cl_golden.h"
#include "lakecard_fixture.h"

using namespace cl_test;

namespace {

class Text : public Card {
 protected:
  void SetUp() override
  {
    Card::SetUp();
    memset(&t, 0, sizeof t);
    dir = LakeCard("plain");
  }
  void TearDown() override
  {
    TextImagesDestroy(&t);
    BmDestroy(&bm);
    Card::TearDown();
  }
  void Blank(int w, int h)
  {
    BmDestroy(&bm);
    BmInit(&bm);
    ClPalette p{};
    int index;
    PaletteColorAdd(&p, ClPackColor(255, 255, 255), &index);
    ASSERT_EQ(1, BmCreate(&bm, w, h, &p));
    BmClear(&bm, 0);
  }
  // Screen pixel (top-down) has a colour other than the white background.
  bool Ink(int x, int y) const { return bm.pData[(size_t)(bm.iHeight - 1 - y) * bm.iWidth + x] != 0; }
  int Count() const
  {
    int n = 0;
    for (int i = 0; i < bm.iWidth * bm.iHeight; ++i) n += bm.pData[i] != 0;
    return n;
  }
  ClTextImages t;
  ClPalBitmap bm{};
  std::string dir;
};

}  // namespace

TEST_F(Text, FontListErrors)
{
  const std::string d = NewDir("fonts");
  EXPECT_EQ(clError_FontFileIo, TextImagesInit(&t, d.c_str(), 14));  // no file
  WriteText(d + "fonts.txt", "");
  EXPECT_EQ(clError_FontFileEmpty, TextImagesInit(&t, d.c_str(), 14));
  WriteText(d + "fonts.txt", "abc");
  EXPECT_EQ(clError_FontFileInvalid, TextImagesInit(&t, d.c_str(), 14));
  EXPECT_EQ(nullptr, t.pFonts);
  WriteText(d + "fonts.txt", "14 ,f14.fnt\r\nabc\r\n");
  EXPECT_EQ(clError_FontFileInvalid, TextImagesInit(&t, d.c_str(), 14));
  EXPECT_EQ(clError_FontFileMissing, TextImagesInit(&t, dir.c_str(), 11));  // a size no line names
  EXPECT_EQ(0, TextImagesAreValid(&t));
  EXPECT_EQ(0, TextImagesInit(&t, dir.c_str(), 0));  // size 0: nothing to load
  EXPECT_EQ(3, t.nFonts);
  EXPECT_EQ(0, TextImagesAreValid(&t));
  EXPECT_EQ(0, TextImagesAreValid(nullptr));
}

TEST_F(Text, LoadsTheGeneratedSizes)
{
  ASSERT_EQ(0, TextImagesInit(&t, dir.c_str(), 14));
  EXPECT_EQ(1, TextImagesAreValid(&t));
  EXPECT_EQ(14, t.ucSize);
  EXPECT_EQ('A', t.aGlyphs['A' - 31].iCode);
  EXPECT_EQ(9, t.aGlyphs['A' - 31].iWidth);
  EXPECT_EQ(14, t.aGlyphs['A' - 31].iHeight);
  EXPECT_EQ(200, t.aGlyphs[0].iCode);
  U8* before = t.pGlyphData;
  EXPECT_EQ(0, TextChangeFontSize(&t, dir.c_str(), 14));  // the size already loaded
  EXPECT_EQ(before, t.pGlyphData);
  EXPECT_EQ(0, TextChangeFontSize(&t, dir.c_str(), 10));
  EXPECT_EQ(10, t.ucSize);
  EXPECT_EQ(0, t.aGlyphs[0].iCode);
  EXPECT_EQ(clError_FontFileMissing, TextChangeFontSize(&t, dir.c_str(), 12));
  EXPECT_EQ(0, TextImagesAreValid(&t));
}

TEST_F(Text, CharactersOutsideAsciiDrawEntryZeroOrNothing)
{
  ASSERT_EQ(0, TextImagesInit(&t, dir.c_str(), 14));
  Blank(60, 40);
  const char high[] = {(char)0xC8, (char)0x85, 0};
  TextRender(&t, &bm, high, 2, 1, 30, 20, 0, 0, ClPackColor(0, 0, 0), 0);
  EXPECT_GT(Count(), 100);
  ASSERT_EQ(0, TextChangeFontSize(&t, dir.c_str(), 10));
  Blank(60, 40);
  TextRender(&t, &bm, high, 2, 1, 30, 20, 0, 0, ClPackColor(0, 0, 0), 0);
  EXPECT_EQ(0, Count());
}

TEST_F(Text, TwoCentredLinesAboveAndBelowY)
{
  ASSERT_EQ(0, TextImagesInit(&t, dir.c_str(), 14));
  Blank(120, 80);
  TextRender(&t, &bm, "ABC\nDE", 6, 1, 60, 40, 0, 0, ClPackColor(0, 0, 0), 0);
  int top = 80, bottom = -1, left = 120, right = -1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x)
      if (Ink(x, y)) top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
  EXPECT_LT(top, 40 - 8);     // the first line above y
  EXPECT_GT(bottom, 40 + 8);  // the second below
  EXPECT_NEAR(60, (left + right) / 2.0, 2);
  EXPECT_TRUE(GoldenMatches(bm, "text_two_lines"));
}

TEST_F(Text, RotatedGlyphsHaveNoGaps)
{
  ASSERT_EQ(0, TextImagesInit(&t, dir.c_str(), 14));
  const char box[] = {(char)0xC8, 0};  // entry 0: a filled 7 x 12 box inside its 9 x 14 cell
  for (int angle : {0, 30, 90}) {
    Blank(60, 60);
    TextRender(&t, &bm, box, 1, 0, 30, 30, angle, 0, ClPackColor(0, 0, 0), 0);
    // every pixel whose centre lies at least one pixel inside the turned box is ink
    const double a = angle * M_PI / 180;
    int inside = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        // bottom-up coordinates about the turning centre (30, 30)
        const double X = x + 0.5 - 30, Y = (59 - y) + 0.5 - 30;
        const double q = cos(a) * X + sin(a) * Y, p = -sin(a) * X + cos(a) * Y;
        // glyph column q in 1..8, row p (from the line bottom cy - 7) in 1..13
        if (q > 2.2 && q < 6.8 && p + 7 > 2.2 && p + 7 < 11.8) {
          ++inside;
          EXPECT_TRUE(Ink(x, y)) << angle << " at " << x << "," << y;
        }
      }
    EXPECT_GT(inside, 20) << angle;
  }
  Blank(240, 90);
  for (int angle : {0, 30, 90})
    TextRender(&t, &bm, "Lake 12", 7, 1, 40 + angle * 2, 45, angle, 0, ClPackColor(0, 0, 160), 0);
  EXPECT_TRUE(GoldenMatches(bm, "text_angles"));
}

TEST_F(Text, HaloOutlinesOnFourSides)
{
  ASSERT_EQ(0, TextImagesInit(&t, dir.c_str(), 14));
  Blank(40, 30);
  const char box[] = {(char)0xC8, 0};
  TextRender(&t, &bm, box, 1, 1, 20, 15, 0, 0, ClPackColor(0, 0, 0), ClPackColor(255, 255, 0));
  EXPECT_EQ(3, bm.palette.nColorCount);  // white, black and the halo colour
  int black = -1, halo = -1;
  PaletteColorAdd(&bm.palette, ClPackColor(0, 0, 0), &black);
  PaletteColorAdd(&bm.palette, ClPackColor(255, 255, 0), &halo);
  auto at = [&](int x, int y) { return (int)bm.pData[(size_t)(29 - y) * 40 + x]; };
  // the middle row and column of the box: halo just outside its ink on each side
  int l = 40, r = -1, tp = 30, bt = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (at(x, y) == black) l = std::min(l, x), r = std::max(r, x), tp = std::min(tp, y), bt = std::max(bt, y);
  ASSERT_GT(r, l);
  const int mx = (l + r) / 2, my = (tp + bt) / 2;
  EXPECT_EQ(halo, at(l - 1, my));
  EXPECT_EQ(halo, at(r + 1, my));
  EXPECT_EQ(halo, at(mx, tp - 1));
  EXPECT_EQ(halo, at(mx, bt + 1));
  EXPECT_EQ(0, at(l - 2, my));
  EXPECT_EQ(0, at(l - 1, tp - 1));  // no corner: four sides only
  EXPECT_TRUE(GoldenMatches(bm, "text_halo"));
}

TEST_F(Text, BrokenGlyphFiles)
{
  lakecard::Options o;
  o.broken = "glyph-short";
  EXPECT_EQ(clError_FontFileIo, TextImagesInit(&t, LakeCard("glyph-short", o).c_str(), 14));
  EXPECT_EQ(0, TextImagesAreValid(&t));
  o.broken = "glyph-outside";
  ASSERT_EQ(0, TextImagesInit(&t, LakeCard("glyph-outside", o).c_str(), 14));
  EXPECT_EQ(0, t.aGlyphs['A' - 31].iCode);  // its glyph lies outside the pixel block
  Blank(40, 30);
  TextRender(&t, &bm, "A", 1, 1, 20, 15, 30, 0, ClPackColor(0, 0, 0), ClPackColor(255, 0, 0));
  EXPECT_EQ(0, Count());
  // n negative, L below 4 + 16 n
  const std::string d = NewDir("glyphs");
  WriteText(d + "fonts.txt", "14 ,g.fnt\n");
  std::vector<unsigned char> g;
  AppendS32(g, 8);
  AppendS32(g, -1);
  AppendS32(g, 0);
  WriteFile(d + "g.fnt", g);
  EXPECT_EQ(clError_FontFileIo, TextImagesInit(&t, d.c_str(), 14));
  g.clear();
  AppendS32(g, 12);
  AppendS32(g, 2);
  AppendS32(g, 0);
  AppendS32(g, 0);
  WriteFile(d + "g.fnt", g);
  EXPECT_EQ(clError_FontFileIo, TextImagesInit(&t, d.c_str(), 14));
}

// A glyph of no width but 1,814,822,912 rows (w * h is 0, inside any block) is refused: drawn,
// its rows alone kept the draw going for ever. The bytes as a fuzzer found them.
TEST_F(Text, AGlyphLongerThanItsFontsPictureIsRefused)
{
  const std::vector<unsigned char> g = {
      0x26, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x26, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x6c, 0x01, 0x00, 0x00, 0x06, 0x2c, 0x00,
      0x2e, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00};
  const std::string d = NewDir("tall");
  WriteText(d + "fonts.txt", "14 ,g.fnt\n");
  WriteFile(d + "g.fnt", g);
  ASSERT_EQ(0, TextImagesInit(&t, d.c_str(), 14));
  EXPECT_EQ(0, t.aGlyphs[0].iHeight);  // entry 0, the glyph of characters outside ASCII
  Blank(40, 30);
  const char text[] = {(char)0xC8};
  TextRender(&t, &bm, text, 1, 1, 20, 15, 0, 0, ClPackColor(0, 0, 0), 0);
  EXPECT_EQ(0, Count());
}
