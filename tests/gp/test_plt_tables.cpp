// The presentation's symbol and pattern tables: their sizes against the vendor's list, their
// registration, the line patterns of table 0, the pivots, and a reviewed picture of every font,
// a row of each symbol table and patches of each fill pattern.
#include <string.h>

#include "g_bmp.h"
#include "g_color.h"
#include "gl_fixture.h"
#include "gl_int.h"
#include "golden.h"
#include "gp_plt.h"

namespace tables {

using gl_test::Canvas;

// Compares the installed symbol and pattern tables with lists written out here, then draws from
// them and checks the pixels. The fixture installs the tables before each test, because drawing
// looks them up by number in the library's registry. Single pictures are decoded from the raw
// bytes and compared with a Canvas, which pins down the bit order and row layout. The last test
// draws fonts, symbols and patterns on one sheet for a stored picture, and swaps the library's
// palette while it does so.
struct Listed {
  int number, w, h, bytes, count;
};
// The vendor's list, in registration order.
const Listed kSymbols[PLT_SYMBOL_TABLES] = {
    {57, 18, 18, 216, 14},   {64, 21, 33, 396, 25},   {53, 32, 28, 448, 179}, {55, 29, 33, 528, 54},
    {56, 14, 12, 96, 12},    {60, 24, 15, 180, 156},  {59, 30, 29, 464, 26},  {58, 28, 21, 336, 13},
    {61, 44, 36, 864, 13},   {62, 52, 52, 1456, 26},  {51, 36, 34, 680, 14},  {63, 36, 59, 1180, 6},
    {52, 54, 54, 1512, 179}, {50, 58, 62, 1984, 54},  {65, 23, 23, 276, 16},  {67, 20, 20, 240, 29},
    {66, 46, 46, 1104, 16},  {68, 34, 34, 680, 29},
};
// Table numbers are not positions: there is no number 2, so position 2 holds table 3. Code that
// has a number must not use it as an index into plt_aPatternTables.
const Listed kPatterns[PLT_PATTERN_TABLES] = {
    {0, 8, 8, 8, 16}, {1, 16, 16, 32, 12}, {3, 64, 64, 512, 3}, {4, 104, 104, 1352, 3}, {5, 105, 105, 1470, 34}};

class Tables : public testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test draws from tables
  // that were not registered.
  void SetUp() override { ASSERT_EQ(GP_SUCCESS, plt_InstallPatternsAndBitmaps()); }
};

TEST_F(Tables, SizesAsTheVendorListsThem)
{
  for (int i = 0; i < PLT_SYMBOL_TABLES; i++) {
    const Listed& k = kSymbols[i];
    const PLT_SYMBOL_TABLE& t = plt_aSymbolTables[i];
    EXPECT_EQ(k.number, t.number) << i;
    EXPECT_EQ(k.w, t.width) << k.number;
    EXPECT_EQ(k.h, t.height) << k.number;
    EXPECT_EQ(k.bytes, t.bytes) << k.number;
    EXPECT_EQ(k.count, t.count) << k.number;
    // The product is checked against the size of the generated data, so a wrong count cannot lead
    // to reads past its end. The first table needs 216 x 14 = 3024 bytes.
    EXPECT_EQ((U32)(k.bytes * k.count), plt_au32SymbolTableBytes[i]) << k.number << " generated";
    // Four bits a pixel make four bytes for eight pixels. A width of 18 takes three groups, 12
    // bytes a row, and 18 rows make 216.
    EXPECT_EQ((k.w + 7) / 8 * 4 * k.h, k.bytes) << k.number << ": rows of whole groups of eight pixels";
    // Registered: the library's entry holds the table.
    const gl::BitmapEntry& e = gl::bitmaps[k.number];
    // This compares pointers: the entry has to refer to the table itself, not to a copy of it.
    EXPECT_EQ(t.data, e.data) << k.number;
    EXPECT_EQ(k.w, e.width);
    EXPECT_EQ(k.h, e.height);
    EXPECT_EQ(k.bytes, e.bytes);
    EXPECT_EQ(k.bytes / k.h, e.rowbytes);
    for (int s = 0; s < k.count; s++) {
      // A pivot has to be a pixel of its own picture, so width and height themselves are already
      // outside.
      EXPECT_GE(t.pivots[s].px, 0) << k.number << " " << s;
      EXPECT_LT(t.pivots[s].px, k.w) << k.number << " " << s;
      EXPECT_GE(t.pivots[s].py, 0) << k.number << " " << s;
      EXPECT_LT(t.pivots[s].py, k.h) << k.number << " " << s;
    }
  }
  for (int i = 0; i < PLT_PATTERN_TABLES; i++) {
    const Listed& k = kPatterns[i];
    const PLT_PATTERN_TABLE& t = plt_aPatternTables[i];
    EXPECT_EQ(k.number, t.number) << i;
    EXPECT_EQ(k.w, t.width);
    EXPECT_EQ(k.h, t.height);
    EXPECT_EQ(k.bytes, t.bytes);
    EXPECT_EQ(k.count, t.count);
    // Patterns hold one bit a pixel, with rows filled up to whole bytes: 105 pixels take 14 bytes,
    // and 105 rows make 1470.
    EXPECT_EQ((k.w + 7) / 8 * k.h, k.bytes) << k.number;
    // Table 0 has no generated size, so the size array starts with the second table and is read
    // one place back.
    if (i) {
      EXPECT_EQ((U32)(k.bytes * k.count), plt_au32PatternTableBytes[i - 1]) << k.number << " generated";
    }
    const gl::PatternEntry& e = gl::patterns[k.number];
    EXPECT_EQ(t.data, e.data) << k.number;
    EXPECT_EQ(k.w, e.width);
    EXPECT_EQ(k.h, e.height);
    EXPECT_EQ(k.bytes, e.bytes);
  }
  // Each pair is compared by address, so the two names must lead to the same storage; equal
  // contents would not be enough.
  EXPECT_EQ(Pivot_Table_Point_PLTK, Pivot_Table_Point);
  EXPECT_EQ(OE_Icon_Table_Navaids_CO, OE_Icon_Table_Navaids);
  EXPECT_EQ(OE_Icon_Table_Point_CO, OE_Icon_Table_Point);
  EXPECT_EQ(OE_Icon_Table_TrackRoute_CO, OE_Icon_Table_TrackRoute);
  EXPECT_EQ(OE_Pivot_Table_Navaids_CO, OE_Pivot_Table_Navaids);
  EXPECT_EQ(OE_Pivot_Table_Point_CO, OE_Pivot_Table_Point);
  EXPECT_EQ(OE_Pivot_Table_TrackRoute_CO, OE_Pivot_Table_TrackRoute);
}

// Symbol 142 of the navaid table is the 143rd picture, 448 bytes from 142 x 448 on.
TEST_F(Tables, ASymbolIsItsPictureInTheTable)
{
  // The ground is an unusual value so that pixels skipped as transparent can be recognised
  // afterwards.
  Canvas c(40, 40, 0x1234);
  gr_SetTranspAttr(&c.gc, 1, 7);
  gr_SetBitmapZoom(&c.gc, 1, 1);
  gr_SetBitmapDirection(&c.gc, 0);
  gr_SetAbsPenPos(&c.gc, 4, 6);
  EXPECT_EQ(GP_SUCCESS, gr_PrintBitmapWithType(&c.gc, 53, 142));
  EXPECT_EQ(Icon_Table_Navaids + 142 * 448, c.gc.bmpattrib.ptr);
  int wrong = 0, ink = 0;
  for (SINT i = 0; i < 28; i++)
    for (SINT j = 0; j < 32; j++) {
      // A row is 16 bytes with two pixels in each, the left one in the high half. Pixel 5 of row 2
      // is in the low half of byte 2 x 16 + 2 = 34.
      const UCHAR b = Icon_Table_Navaids[142 * 448 + i * 16 + j / 2];
      const UCHAR v = (j & 1) ? b & 15 : b >> 4;
      const GL_COLOUR want = v == 7 ? 0x1234u : gl_test::Palette()[v];
      wrong += c.AtXY(4 + j, 6 + i) != want;
      ink += v != 7;
    }
  EXPECT_EQ(0, wrong);
  // A picture made only of the transparent index would pass the comparison without drawing
  // anything, so some ink is required.
  EXPECT_GT(ink, 20);
}

// Fill pattern 12 of table 5 is bytes 12 x 1470 to 13 x 1470 - 1: a span over the tile's width
// in each row sets exactly the pattern's bits.
TEST_F(Tables, AFillPatternReadsItsBytes)
{
  Canvas c(105, 105);
  gr_SetPatternType(&c.gc, 5);
  gr_SetPatternIndex(&c.gc, 12);
  EXPECT_EQ(PL_Pattern_Table105x105 + 12 * 1470, c.gc.ptrnattrib.ptr);
  for (SINT r = 0; r < 105; r++) gf_HorLineWithPattern(&c.gc, 0, r, 105);
  // Index 99 in any table is no pattern: the span is the colour.
  Canvas solid(105, 1);
  gr_SetPatternType(&solid.gc, 5);
  gr_SetPatternIndex(&solid.gc, GR_NO_PATTERN);
  EXPECT_EQ(nullptr, solid.gc.ptrnattrib.ptr);
  gf_HorLineWithPattern(&solid.gc, 0, 0, 105);
  EXPECT_EQ(105, solid.Count());
  int wrong = 0;
  for (SINT r = 0; r < 105; r++)
    for (SINT x = 0; x < 105; x++) {
      // The lowest bit is the leftmost pixel, the reverse of the nibble order in the symbols: x =
      // 10 is bit 2 of byte 1 in its row.
      const bool bit = (PL_Pattern_Table105x105[12 * 1470 + r * 14 + x / 8] >> (x % 8)) & 1;
      wrong += c.Set(x, r) != bit;
    }
  EXPECT_EQ(0, wrong);
}

// Table 0 holds the vendor's dash styles; style 4 draws five pixels and skips three.
TEST_F(Tables, TheLinePatterns)
{
  const UCHAR first[16] = {0xFF, 0xAA, 0x11, 0xCC, 0xF8, 0xF0, 0xC0, 0x80, 0x00, 0x80, 0x80, 0x88, 0xA8, 0x88, 0x55, 0x00};
  for (int i = 0; i < 16; i++) EXPECT_EQ(first[i], PL_Pattern_Table8x8[8 * i]) << i;
  // First bytes alone do not tell all the styles apart: 7, 9 and 10 begin with 0x80, 11 and 13
  // with 0x88. Four styles are therefore compared over all eight rows.
  const UCHAR rest[4][8] = {{0xF0, 0, 0, 0, 0, 0, 0, 0}, {0x80, 0, 0x80, 0, 0x80, 0, 0x80, 0},
                            {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}};
  EXPECT_EQ(0, memcmp(rest[0], PL_Pattern_Table8x8 + 5 * 8, 8));
  EXPECT_EQ(0, memcmp(rest[1], PL_Pattern_Table8x8 + 9 * 8, 8));
  EXPECT_EQ(0, memcmp(rest[2], PL_Pattern_Table8x8 + 13 * 8, 8));
  EXPECT_EQ(0, memcmp(rest[3], PL_Pattern_Table8x8 + 14 * 8, 8));
  Canvas c(30, 1);
  gr_SetPatternType(&c.gc, 0);
  gr_SetPatternIndex(&c.gc, 4);
  gr_SetPatternStatus(&c.gc, TRUE);
  gr_SetAbsPenPos(&c.gc, 0, 0);
  gr_DrawAbsLine(&c.gc, 24, 0);
  // 0xF8 has bits 3 to 7 set, yet the ink starts at x = 2. A line's dash pattern thus runs one
  // pixel ahead of the low-bit-first reading used for spans.
  EXPECT_EQ("2,3,4,5,6,10,11,12,13,14,18,19,20,21,22", c.Row(0));
}

TEST_F(Tables, PivotsAsGivenAndThePointSets)
{
  const PIXELPOS lights[6] = {{5, 11}, {2, 16}, {2, 16}, {2, 16}, {2, 16}, {4, 13}};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(lights[i].px, Pivot_Table_Lights[i].px) << i;
    EXPECT_EQ(lights[i].py, Pivot_Table_Lights[i].py) << i;
  }
  const PIXELPOS wro[4] = {{8, 12}, {10, 13}, {5, 15}, {6, 14}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(wro[i].px, Pivot_Table_WRO[i].px) << i;
    EXPECT_EQ(wro[i].py, Pivot_Table_WRO[i].py) << i;
  }
  // The two sets of point pivots are alike except for five symbols. Merging them would move those
  // five, so the exact indices are fixed here.
  for (int i = 0; i < 54; i++) {
    const bool differs = Pivot_Table_Point_PLTK[i].px != Pivot_Table_Point_ObjInfo[i].px ||
                         Pivot_Table_Point_PLTK[i].py != Pivot_Table_Point_ObjInfo[i].py;
    EXPECT_EQ(i == 3 || i == 35 || i == 38 || i == 39 || i == 40, differs) << i;
  }
  EXPECT_EQ(28, Pivot_Table_Point_PLTK[3].px);
  EXPECT_EQ(3, Pivot_Table_Point_PLTK[3].py);
  EXPECT_EQ(11, Pivot_Table_Point_ObjInfo[3].px);
  EXPECT_EQ(15, Pivot_Table_Point_ObjInfo[3].py);
}

// ---- the reviewed picture

void PrintLine(GR_CONTEXT* gc, SINT x, SINT y, const std::string& s)
{
  gr_SetAbsPenPos(gc, x, y);
  // The text goes over as a zero-ended string, so a code of 0 would cut it short; the callers'
  // codes start at 24.
  gr_PrintString(gc, s.c_str());
}

// Every font's glyphs (codes 24 to 255, or the digit set), then a row of each symbol table over
// the white background with transparency on, then patches of each fill pattern in black.
void DrawTables(GR_CONTEXT* gc, SINT W, SINT H)
{
  gr_SetColor(gc, 15);
  gr_DrawRectangle(gc, 0, 0, W, H);
  SINT top = H - 4;  // the next row's top, y from the bottom
  gr_SetColor(gc, 0);
  gr_SetTranspAttr(gc, 1, 7);  // glyph backgrounds untouched
  for (SINT slot = 0; slot < 6; slot++) {
    gr_SetFontType(gc, slot);
    const SINT w = gr_GetFontWidth(slot), h = gr_GetFontHeight(slot);
    std::string all;
    for (int code = 24; code < 256; code++) all += (char)code;
    const std::string text = slot == 0 || slot == 3 ? std::string("0123456789+-.:\x7F") : all;
    // A font six pixels wide would get (1000 - 8) / 6 = 165 characters a line, so its 232 codes
    // would take two lines.
    const size_t perLine = (size_t)((W - 8) / w);
    for (size_t at = 0; at < text.size(); at += perLine) {
      top -= h;
      PrintLine(gc, 4, top, text.substr(at, perLine));
    }
    top -= 4;
  }
  gr_SetTranspAttr(gc, 1, 7);
  gr_SetBitmapZoom(gc, 1, 1);
  gr_SetBitmapDirection(gc, 0);
  for (const PLT_SYMBOL_TABLE& t : plt_aSymbolTables) {
    top -= t.height + 3;
    // The row stops at the right margin instead of wrapping. Symbols 32 wide advance by 34, so 29
    // of the 179 fit on a sheet 1000 wide.
    for (SINT i = 0, x = 4; i < t.count && x + t.width <= W - 4; i++, x += t.width + 2) {
      gr_SetAbsPenPos(gc, x, top);
      gr_PrintBitmapWithType(gc, t.number, (BMAPTABLENDX)i);
    }
  }
  gr_SetTranspAttr(gc, 0, 7);
  for (const PLT_PATTERN_TABLE& t : plt_aPatternTables) {
    if (t.number == 0) continue;
    // Small tiles repeat within a patch of 32, a tile of 64 is shown whole, and the tiles of 104
    // and 105 show only a part, to keep the sheet small.
    const SINT side = t.width <= 16 ? 32 : t.width <= 64 ? 64 : 52;
    SINT x = 4;  // each table from a row of its own
    for (SINT i = 0; i < t.count; i++) {
      if (x + side > W - 4) x = 4;
      // x is 4 both at the start of a table and after a wrap, so this one test opens each new row.
      // With patches of 52 a row holds 18, and the 34 patterns of table 5 take two rows.
      if (x == 4) top -= side + 3;
      gr_SetPatternType(gc, t.number);
      gr_SetPatternIndex(gc, (PTTRNTABLENDX)i);
      // Spans count rows from the top while top counts from the bottom. With H = 1280, top = 100
      // and side = 32, the patch starts at row 1280 - 1 - 131 = 1148.
      const SINT row0 = H - 1 - (top + side - 1);
      for (SINT r = row0; r < row0 + side; r++) gf_HorLineWithPattern(gc, x, r, side);
      x += side + 3;
    }
  }
}

TEST_F(Tables, GoldenFontsSymbolsAndPatterns)
{
  const SINT W = 1000, H = 1280;
  Canvas c(W, H);
  FONT fonts[6];
  // The order is the slot order that DrawTables relies on: it prints only digits and signs for
  // slots 0 and 3.
  SINT (*const init[6])(FONT*) = {fnt_INIT_Vavudiziz06x09,      fnt_INIT_Vavudiziz06x11,      fnt_INIT_Vavudiziz09x15,
                                  fnt_INIT_Vavudiziz12x17_OldEy, fnt_INIT_Vavudiziz12x21_OldEy, fnt_INIT_Vavudiziz18x29_OldEy};
  for (SINT i = 0; i < 6; i++) init[i](&fonts[i]), gr_AddFont(&fonts[i], i);
  gr_SetColorPalette(&gCOLOR_pcolColorTable[148]);
  DrawTables(&c.gc, W, H);
  // The palette belongs to the library, not to the canvas, so the test palette is put back for
  // tests that compare against it.
  gr_SetColorPalette(gl_test::Palette());
  EXPECT_TRUE(c.GuardsIntact());
  BITMAP bmp{};
  ASSERT_TRUE(G_BUFFERS_pCreateBitmap(W, H, &bmp, c.Data()));
  EXPECT_TRUE(GOLDEN_Matches(&bmp, "plt_tables"));
}

}  // namespace tables
