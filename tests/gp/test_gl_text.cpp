// The six built-in fonts, their glyph tables, and printing and measuring text: advances in
// every direction, zoom, transparency, the font rack's limits, texts from chart files.
#include <string.h>

#include <algorithm>

#include <string>
#include <vector>

#include "gl_fixture.h"

namespace text {

using gl_test::Canvas;

struct Built {
  SINT (*init)(FONT*);
  const char* name;
  SINT w, h, block, row, descender;
  bool fullSet;
};
const Built kFonts[6] = {
    {fnt_INIT_Vavudiziz06x09, "Vavudiziz06x09", 6, 9, 10, 1, 2, false},
    {fnt_INIT_Vavudiziz06x11, "Vavudiziz06x11", 6, 11, 12, 1, 2, true},
    {fnt_INIT_Vavudiziz09x15, "Vavudiziz09x15", 9, 15, 31, 2, 3, true},
    {fnt_INIT_Vavudiziz12x17_OldEy, "Vavudiziz12x17_OldEy", 12, 17, 35, 2, 4, false},
    {fnt_INIT_Vavudiziz12x21_OldEy, "Vavudiziz12x21_OldEy", 12, 21, 43, 2, 4, true},
    {fnt_INIT_Vavudiziz18x29_OldEy, "Vavudiziz18x29_OldEy", 18, 29, 88, 3, 6, true},
};

bool Listed(int c, bool fullSet)
{
  if (!fullSet) return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ':' || c == 127;
  for (int k : {24, 25, 130, 138, 140, 154, 156, 167, 169, 176, 177, 181, 182})
    if (c == k) return true;
  return (c >= 33 && c <= 127) || (c >= 161 && c <= 165) || c >= 191;
}

U32 Le32(const UCHAR* p) { return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24; }

FONT g_fonts[6];

class Text : public testing::Test {
 protected:
  void SetUp() override
  {
    for (SINT i = 0; i < 6; i++) {
      ASSERT_EQ(0, kFonts[i].init(&g_fonts[i]));
      ASSERT_EQ(GP_SUCCESS, gr_AddFont(&g_fonts[i], i));
    }
  }
  // Prints at (x, y) (y from the bottom) and returns the result.
  static ERRORCODE Print(Canvas& c, SINT slot, SINT x, SINT y, const char* s)
  {
    gr_SetFontType(&c.gc, slot);
    gr_SetAbsPenPos(&c.gc, x, y);
    return gr_PrintString(&c.gc, s);
  }
  static bool SamePixels(const Canvas& a, const Canvas& b)
  {
    for (SINT r = 0; r < a.h; r++)
      for (SINT c = 0; c < a.w; c++)
        if (a.At(c, r) != b.At(c, r)) return false;
    return true;
  }
};

TEST_F(Text, TheSixFontRecordsAsBuiltIn)
{
  for (const Built& k : kFonts) {
    FONT f;
    memset(&f, 0x5A, sizeof f);
    ASSERT_EQ(0, k.init(&f)) << k.name;
    // The name is copied up to 19 characters: the three 20-character names lose their last.
    EXPECT_EQ(std::string(k.name).substr(0, 19), f.FontDescr);
    EXPECT_EQ(k.w, f.PixWidth) << k.name;
    EXPECT_EQ(k.h, f.PixHeight) << k.name;
    EXPECT_EQ(k.block, f.BlockSize) << k.name;
    EXPECT_EQ(k.row, f.RowSize) << k.name;
    EXPECT_EQ(k.descender, f.Descender) << k.name;
    EXPECT_EQ(0, f.FirstChar);
    EXPECT_EQ(255, f.LastChar);
    EXPECT_EQ(1, k.init(nullptr));
  }
}

// Every listed code has a record of its own of the full cell width with ink; every other code
// names the blank first record at 1028.
TEST_F(Text, GlyphTablesFollowTheLayout)
{
  for (const Built& k : kFonts) {
    FONT f;
    k.init(&f);
    const UCHAR* t = f.TablePtr;
    EXPECT_EQ(0xFFFFFFFFu, Le32(t + 1024)) << k.name;
    EXPECT_EQ(k.w, t[1028]) << k.name;
    for (SINT i = 1; i < k.block; i++) EXPECT_EQ(0, t[1028 + i]) << k.name << " the first record is blank";
    for (int c = 0; c < 256; c++) {
      const U32 off = Le32(t + 4 * c);
      if (!Listed(c, k.fullSet)) {
        EXPECT_EQ(1028u, off) << k.name << " code " << c;
        continue;
      }
      ASSERT_GT(off, 1028u) << k.name << " code " << c;
      EXPECT_EQ(0u, (off - 1028) % (U32)k.block) << k.name << " code " << c;
      EXPECT_EQ(k.w, t[off]) << k.name << " code " << c;
      int ink = 0;
      for (SINT i = 1; i < k.block; i++) ink += t[off + i] != 0;
      EXPECT_GT(ink, 0) << k.name << " code " << c;
    }
  }
}

TEST_F(Text, MeasuringAText)
{
  Canvas c(4, 4);
  PIXELDIM d{};
  gr_SetFontType(&c.gc, 0);
  ASSERT_EQ(GP_SUCCESS, gr_StringPixelDim(&c.gc, "12.5", &d));
  EXPECT_EQ(24, d.pw);
  EXPECT_EQ(9, d.ph);
  gr_SetFontZoom(&c.gc, 2, 3);
  ASSERT_EQ(GP_SUCCESS, gr_StringPixelDim(&c.gc, "12.5", &d));
  EXPECT_EQ(48, d.pw);
  EXPECT_EQ(27, d.ph);
  ASSERT_EQ(GP_SUCCESS, gr_StringPixelDim(&c.gc, "", &d));
  EXPECT_EQ(0, d.pw);
  gr_SetFontZoom(&c.gc, 1, 1);
  d = PIXELDIM{-7, -7};
  gr_SetFontDirection(&c.gc, 1);
  EXPECT_EQ(GR_BAD_DIRECTION, gr_StringPixelDim(&c.gc, "12.5", &d));
  gr_SetFontDirection(&c.gc, 0);
  gr_SetPrintingDirection(&c.gc, 30);
  EXPECT_EQ(GR_BAD_DIRECTION, gr_StringPixelDim(&c.gc, "12.5", &d));
  EXPECT_EQ(-7, d.pw) << "nothing written";
  // Lengths of the two kinds of text.
  gr_SetFontType(&c.gc, 1);
  EXPECT_EQ(-1, gr_GetPStrLen(&c.gc, "abc", 'x'));
  EXPECT_EQ(18, gr_GetPStrLen(&c.gc, "\x03" "abcdef", 'l'));
  EXPECT_EQ(18, gr_GetPStrLen(&c.gc, "\x03" "abc", 'L'));
  EXPECT_EQ(12, gr_GetPStrLen(&c.gc, "ab", 's'));
  EXPECT_EQ(0, gr_GetPStrLen(&c.gc, "", 'S'));
  EXPECT_EQ(0, gr_GetPStrLen(&c.gc, "\x00", 'l'));
  // A count past the end of the text (the fuzzer's "\x05llll..." read past its buffer) stops there.
  EXPECT_EQ(12, gr_GetPStrLen(&c.gc, "\xfc" "ab", 'l'));
  EXPECT_EQ(0, gr_GetPStrLen(&c.gc, "\x05", 'L'));
  EXPECT_EQ(27, gf_GetPStrLen(&c.gc, &g_fonts[2], "abc", 's'));
}

// The pen after "AB": right by the glyph widths upright, down by the cell height with fntdir 1,
// up and down by the widths turned a quarter.
TEST_F(Text, ThePenAdvancesByTheDirection)
{
  struct Case {
    SINT slot;
    PRINTDIR fntdir;
    ZOOMFACTOR zx, zy;
    SINT dx, dy;
  } cases[] = {{2, 0, 1, 1, 18, 0}, {2, 1, 1, 1, 0, -30}, {2, 2, 1, 1, 0, 18}, {2, 3, 1, 1, 0, -18},
               {1, 0, 2, 3, 24, 0}, {1, 1, 2, 3, 0, -66}, {1, 2, 3, 1, 0, 36}};
  for (const Case& k : cases) {
    Canvas c(200, 200);
    gr_SetFontDirection(&c.gc, k.fntdir);
    gr_SetFontZoom(&c.gc, k.zx, k.zy);
    EXPECT_EQ(GP_SUCCESS, Print(c, k.slot, 100, 100, "AB")) << k.slot << " " << (int)k.fntdir;
    PIXELPOS p;
    gr_GetLogicPosition(&c.gc, &p);
    EXPECT_EQ(100 + k.dx, p.px) << k.slot << " " << (int)k.fntdir;
    EXPECT_EQ(100 + k.dy, p.py) << k.slot << " " << (int)k.fntdir;
  }
}

// Along a printing direction the step goes through the cell's side while the direction lies
// within the cell's diagonal angle of the horizontal (atan(15 / 9) = 59 degrees in slot 2,
// atan(11 / 6) = 61 in slot 1), else through its top or bottom.
TEST_F(Text, TheAdvanceAlongAPrintingDirection)
{
  struct Case {
    SINT slot, degrees, dx, dy;
  } cases[] = {{2, 30, 9, 5},   {2, 60, 9, 15},  {2, 90, 0, 15},  {2, 120, -9, 15}, {2, 210, -9, -5},
               {2, 270, 0, -15}, {2, 330, 9, -5}, {1, 30, 6, 3},   {1, 60, 6, 10},   {1, 45, 6, 6},
               {1, 62, 6, 11},   {1, 180, -6, 0}, {0, 359, 6, 0}};
  for (const Case& k : cases) {
    Canvas c(300, 300);
    ASSERT_EQ(GP_SUCCESS, gr_SetPrintingDirection(&c.gc, k.degrees));
    Print(c, k.slot, 150, 150, "8");
    PIXELPOS p;
    gr_GetLogicPosition(&c.gc, &p);
    EXPECT_EQ(150 + k.dx, p.px) << k.slot << " at " << k.degrees;
    EXPECT_EQ(150 + k.dy, p.py) << k.slot << " at " << k.degrees;
  }
}

// Turned towards the left the characters go last first, so that the text still reads left to
// right: "AB" at 180 degrees from x 50 puts B at 50 and A at 41, and the pen ends at 32.
TEST_F(Text, PrintingTowardsTheLeftPutsTheLastCharacterFirst)
{
  Canvas turned(100, 20), upright(100, 20);
  gr_SetPrintingDirection(&turned.gc, 180);
  Print(turned, 2, 50, 2, "AB");
  PIXELPOS p;
  gr_GetLogicPosition(&turned.gc, &p);
  EXPECT_EQ(32, p.px);
  Print(upright, 2, 41, 2, "AB");
  EXPECT_TRUE(SamePixels(turned, upright));
  EXPECT_GT(turned.Count(), 10);
}

// Glyph pixel (column j, row k up from the pen) lands at each direction's place.
TEST_F(Text, GlyphsTurnedAQuarterAndZoomed)
{
  Canvas upright(100, 100);
  Print(upright, 1, 10, 10, "F");
  struct Case {
    PRINTDIR fntdir;
    ZOOMFACTOR zx, zy;
  } cases[] = {{2, 1, 1}, {3, 1, 1}, {0, 2, 3}, {2, 2, 3}};
  for (const Case& k : cases) {
    Canvas c(100, 100);
    gr_SetFontDirection(&c.gc, k.fntdir);
    gr_SetFontZoom(&c.gc, k.zx, k.zy);
    Print(c, 1, 50, 50, "F");
    int mismatches = 0, inks = 0;
    for (SINT kk = 0; kk < 11; kk++)
      for (SINT j = 0; j < 6; j++) {
        const bool ink = upright.SetXY(10 + j, 10 + kk);
        inks += ink;
        for (SINT b = 0; b < k.zy; b++)
          for (SINT a = 0; a < k.zx; a++) {
            const SINT u = j * k.zx + a, v = kk * k.zy + b;
            SINT x = 50 + u, y = 50 + v;  // upright: columns right, rows up
            if (k.fntdir == 2) x = 50 - v, y = 50 + u;
            if (k.fntdir == 3) x = 50 + v, y = 50 - u;
            mismatches += c.SetXY(x, y) != ink;
          }
      }
    EXPECT_GT(inks, 5);
    EXPECT_EQ(0, mismatches) << (int)k.fntdir << " " << (int)k.zx << "x" << (int)k.zy;
  }
}

// Clear glyph bits are palette entry 0 on an opaque context, untouched on a transparent one.
TEST_F(Text, ASpaceFillsItsCellOnlyWhenOpaque)
{
  Canvas c(20, 20, 0x1234);
  gr_SetColor(&c.gc, 9);
  EXPECT_EQ(GP_SUCCESS, Print(c, 1, 3, 2, " "));
  int filled = 0;
  for (SINT y = 0; y < 20; y++)
    for (SINT x = 0; x < 20; x++) {
      const bool inCell = x >= 3 && x < 9 && y >= 2 && y < 13;
      filled += inCell && c.AtXY(x, y) == gl_test::Palette()[0];
      if (!inCell) {
        EXPECT_EQ(0x1234u, c.AtXY(x, y)) << x << "," << y;
      }
    }
  EXPECT_EQ(66, filled);
  EXPECT_EQ(gl_test::Palette()[9], gr_GetColor(&c.gc)) << "the context colour stays";
  Canvas t(20, 20, 0x1234);
  gr_SetTranspAttr(&t.gc, 1, 0);
  EXPECT_EQ(GP_SUCCESS, Print(t, 1, 3, 2, " "));
  for (SINT r = 0; r < 20; r++)
    for (SINT col = 0; col < 20; col++) EXPECT_EQ(0x1234u, t.At(col, r));
}

TEST_F(Text, SlotsAndDirectionsOutsideTheirRanges)
{
  Canvas c(10, 10);
  EXPECT_EQ(GR_BAD_FONT, gr_AddFont(&g_fonts[0], -1));
  EXPECT_EQ(GR_BAD_FONT, gr_AddFont(&g_fonts[0], 70));
  gr_SetFontType(&c.gc, 2);
  EXPECT_EQ(GR_BAD_FONT, gr_SetFontType(&c.gc, 70));
  EXPECT_EQ(GR_BAD_FONT, gr_SetFontType(&c.gc, -1));
  EXPECT_EQ(2, c.gc.fntattrib.Ftyp) << "nothing changes";
  EXPECT_EQ(&g_fonts[2], c.gc.fntattrib.Fptr);
  for (SINT d : {-1, 360, 1000}) EXPECT_EQ(GR_BAD_DIRECTION, gr_SetPrintingDirection(&c.gc, d)) << d;
  EXPECT_EQ(0, c.gc.PrintDir);
  EXPECT_EQ(GP_SUCCESS, gr_SetPrintingDirection(&c.gc, 359));
  struct Case {
    SINT slot, w, h, descender;
  } cases[] = {{0, 6, 9, 2}, {5, 18, 29, 6}, {69, 0, 0, 0}, {70, 0, 0, 0}, {-1, 0, 0, 0}};
  for (const Case& k : cases) {
    EXPECT_EQ(k.w, gr_GetFontWidth(k.slot)) << k.slot;
    EXPECT_EQ(k.h, gr_GetFontHeight(k.slot)) << k.slot;
    EXPECT_EQ(k.descender, gr_GetFontDescender(k.slot)) << k.slot;
  }
}

// Mended: with no font, or a slot never filled, nothing is read or drawn and the result is 1028.
TEST_F(Text, NoFontDrawsNothing)
{
  Canvas c(40, 20);
  EXPECT_EQ(GR_BAD_FONT, gr_PrintString(&c.gc, "12"));
  EXPECT_EQ(GR_BAD_FONT, gf_PrintChar(&c.gc, '1'));
  EXPECT_EQ(GR_BAD_FONT, gf_PrintFastChar(&c.gc, '1'));
  PIXELDIM d{};
  EXPECT_EQ(GR_BAD_FONT, gr_StringPixelDim(&c.gc, "12", &d));
  EXPECT_EQ(0, gr_GetPStrLen(&c.gc, "12", 's'));
  EXPECT_EQ(GP_SUCCESS, gr_SetFontType(&c.gc, 69));
  EXPECT_EQ(GR_BAD_FONT, Print(c, 69, 0, 0, "12"));
  EXPECT_EQ(0, c.Count());
}

// Mended: an offset off the record grid or past the largest table, or a width its rows cannot
// hold, prints the code as the first record.
TEST_F(Text, ABadTablePrintsTheFirstRecord)
{
  FONT base;
  fnt_INIT_Vavudiziz06x11(&base);
  const size_t size = 1028 + 257 * 12;
  struct Case {
    U32 offset;
    UCHAR width;
  } cases[] = {{0x7FFFFFF0u, 6}, {1028 + 257 * 12, 6}, {1029, 6}, {12, 6}, {0, 200}};
  U32 used = 0;  // the built-in table's size: up to the end of its last record
  for (int c = 0; c < 256; c++) used = std::max(used, Le32(base.TablePtr + 4 * c) + 12);
  ASSERT_LE(used, size);
  for (const Case& k : cases) {
    std::vector<UCHAR> t(size, 0);
    memcpy(t.data(), base.TablePtr, used);
    const U32 a = (U32)t[4 * 'A'] | (U32)t[4 * 'A' + 1] << 8 | (U32)t[4 * 'A' + 2] << 16 | (U32)t[4 * 'A' + 3] << 24;
    if (k.offset) {
      for (int i = 0; i < 4; i++) t[4 * 'A' + i] = (UCHAR)(k.offset >> (8 * i));
    } else {
      t[a] = k.width;
    }
    FONT bad = base;
    bad.TablePtr = t.data();
    gr_AddFont(&bad, 60);
    Canvas c(40, 20, 0x1234), blank(40, 20, 0x1234);
    EXPECT_EQ(GP_SUCCESS, Print(c, 60, 2, 2, "A"));
    Print(blank, 60, 2, 2, "\x80");  // no glyph of its own: the first record
    EXPECT_TRUE(SamePixels(c, blank)) << k.offset << " " << (int)k.width;
    PIXELPOS p;
    gr_GetLogicPosition(&c.gc, &p);
    EXPECT_EQ(8, p.px);
  }
  gr_AddFont(nullptr, 60);
}

// Chart texts may hold any byte: every code prints, a code without a glyph as the first
// record; a long text stops at the clip rectangle.
TEST_F(Text, AnyByteAndLongTexts)
{
  for (SINT slot = 0; slot < 6; slot++) {
    Canvas blank(40, 40, 0x1234);
    Print(blank, slot, 1, 1, "\x80");
    for (int code = 1; code < 256; code++) {
      Canvas c(40, 40, 0x1234);
      const char s[2] = {(char)code, 0};
      EXPECT_EQ(GP_SUCCESS, Print(c, slot, 1, 1, s)) << slot << " " << code;
      if (!Listed(code, kFonts[slot].fullSet)) {
        EXPECT_TRUE(SamePixels(c, blank)) << slot << " " << code;
      }
    }
  }
  std::string longText;
  for (int i = 0; i < 300; i++) longText += (char)(33 + i % 200);
  for (PRINTDIR dir : {0, 1, 2, 3}) {
    Canvas c(120, 80, 0x1234);
    gr_SetClipArea(&c.gc, 10, 10, 60, 40);
    gr_SetFontDirection(&c.gc, dir);
    gr_SetFontZoom(&c.gc, dir == 3 ? 2 : 1, dir == 3 ? 2 : 1);
    EXPECT_EQ(GR_CLIPPED, Print(c, 5, 12, 20, longText.c_str())) << (int)dir;
    int outside = 0;
    for (SINT y = 0; y < 80; y++)
      for (SINT x = 0; x < 120; x++)
        if ((x < 10 || x >= 70 || y < 10 || y >= 50) && c.AtXY(x, y) != 0x1234u) outside++;
    EXPECT_EQ(0, outside) << (int)dir;
    EXPECT_TRUE(c.GuardsIntact());
  }
}

}  // namespace text
