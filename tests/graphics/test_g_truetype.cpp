// TrueType text: set-up and metrics, measuring with kerning, drawing and its stop rules, size
// choice, 16-bit text, character maps and very large sizes.
#include <gtest/gtest.h>

#include <random>

#include "canvas.h"
#include "checksum.h"
#include "golden.h"
#include "text_env.h"

static ::testing::Environment* const s_gTruetypeEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

static const FONT_DEF* s_Regular(U32 size) { return &myriad_pro_fonts[1][size]; }
static const FONT_DEF* s_Bold(U32 size) { return &myriad_pro_fonts[0][size]; }

TEST(TrueType, SizeTablesAndMetrics) {
  EXPECT_EQ(myriad_pro_size17_font_def_ptr, &myriad_pro_fonts[1][17]);
  EXPECT_EQ(myriad_pro_bold_size17_font_def_ptr, &myriad_pro_fonts[0][17]);
  EXPECT_EQ(arialuni_size161_font_def_ptr, &arialuni_fonts[0][161]);
  EXPECT_EQ(myriad_pro_bold_size9_font_def_ptr->u32Height, 9u);
  for (U32 s : {1u, 17u, 161u}) {
    const FONT_DEF* f = s_Regular(s);
    EXPECT_EQ(f->u32Height, s);
    EXPECT_GE(f->u32Ascender, s * 60 / 44) << s;  // line height at least the pixel size
    EXPECT_GT(f->u32MaxWidth, 0u) << s;
    EXPECT_EQ(f->u32InterCharSpacing, 0u);
  }
  EXPECT_EQ(s_Regular(0)->u32Ascender, 0u);  // size 0 cannot be looked up
  EXPECT_GT(MyriadPro_Bold_QZcoding.u32MaxWidth, 100000u);  // the compiled-in file's size
  EXPECT_EQ(MyriadPro_Bold_QZcoding.u32Height, 0u);
}

TEST(TrueType, KerningAndSpaces) {
  const FONT_DEF* f = s_Regular(38);
  const U32 a = G_TRUETYPE_M_u32GetWidth("A", f), v = G_TRUETYPE_M_u32GetWidth("V", f);
  EXPECT_LT(G_TRUETYPE_M_u32GetWidth("AV", f), a + v);
  EXPECT_EQ(G_TRUETYPE_M_u32GetWidth("A V", f), a + 38 / 2 + v);  // a space clears the kerning pair
  EXPECT_EQ(G_TRUETYPE_M_u32GetWidth("", f), 0u);
  EXPECT_EQ(G_TRUETYPE_M_u32GetWidth(nullptr, f), 0u);
  EXPECT_EQ(G_TRUETYPE_M_u32GetWidth("A", nullptr), 0u);
  EXPECT_EQ(G_TRUETYPE_M_u32GetWidth("A", s_Regular(0)), 0u);
  FONT_DEF stray = {};
  stray.pu8TTFdata = "not a size record";
  stray.u32Height = 17;
  EXPECT_EQ(G_TRUETYPE_M_u32GetWidth("A", &stray), 0u);
}

TEST(TrueType, DrawingAdvancesTheAnchorByTheWidth) {
  Canvas c(300, 60);
  POINT at = {10, 20};
  G_TRUETYPE_M_vPut(c.bmp, "Hello", &at, 0xFFFF, s_Regular(17));
  EXPECT_EQ(at.x, 10 + (S32)G_TRUETYPE_M_u32GetWidth("Hello", s_Regular(17)));
  EXPECT_EQ(at.y, 20);
  EXPECT_GT(c.count(0xFFFF), 20);
  for (auto& p : c.changed()) {
    EXPECT_GE(p.first, 10);
    EXPECT_LT(p.first, at.x);
  }
  // the sized entry point leaves the anchor alone and draws the same
  Canvas d(300, 60);
  const POINT fixed = {10, 20};
  G_TRUETYPE_vPut(d.bmp, "Hello", &fixed, 0xFFFF, 17, TTF_STYLE_REGULAR);
  EXPECT_EQ(d.changed(), c.changed());
  // two calls with one anchor continue one after the other
  Canvas e(300, 60);
  POINT run = {10, 20};
  G_TRUETYPE_M_vPut(e.bmp, "Hel", &run, 0xFFFF, s_Regular(17));
  G_TRUETYPE_M_vPut(e.bmp, "lo", &run, 0xFFFF, s_Regular(17));
  EXPECT_EQ(run.x, at.x + (S32)(G_TRUETYPE_M_u32GetWidth("Hel", s_Regular(17)) +
                                G_TRUETYPE_M_u32GetWidth("lo", s_Regular(17)) - G_TRUETYPE_M_u32GetWidth("Hello", s_Regular(17))));
}

TEST(TrueType, StartAndStopRules) {
  Canvas c(200, 60);
  c.clip(20, 0, 199, 59);
  POINT left = {19, 20};
  G_TRUETYPE_M_vPut(c.bmp, "Text", &left, 0xFFFF, s_Regular(17));
  EXPECT_EQ(left.x, 19);
  EXPECT_TRUE(c.changed().empty());
  POINT off = {-5, 20};
  G_TRUETYPE_M_vPut(c.bmp, "Text", &off, 0xFFFF, s_Regular(17));
  EXPECT_EQ(off.x, -5);
  // descender below row 0: drawing stops at the g; the a before it stays
  Canvas d(200, 60);
  POINT low = {5, 2};
  G_TRUETYPE_M_vPut(d.bmp, "ag", &low, 0xFFFF, s_Regular(38));
  EXPECT_EQ(low.x, 5 + (S32)G_TRUETYPE_M_u32GetWidth("a", s_Regular(38)) +
                       (S32)G_TRUETYPE_M_u32GetWidth("ag", s_Regular(38)) -
                       (S32)G_TRUETYPE_M_u32GetWidth("ag", s_Regular(38)));
  EXPECT_FALSE(d.changed().empty());
  for (auto& p : d.changed()) EXPECT_LT(p.first, low.x + 1);
  // a glyph reaching the top row is not drawn
  Canvas e(200, 30);
  POINT high = {5, 20};
  G_TRUETYPE_M_vPut(e.bmp, "H", &high, 0xFFFF, s_Regular(38));
  EXPECT_TRUE(e.changed().empty());
  // text running off the right edge is cut at the bitmap's width
  Canvas f(40, 40);
  POINT edge = {2, 10};
  G_TRUETYPE_M_vPut(f.bmp, "WWWWWWWW", &edge, 0xFFFF, s_Bold(21));
  EXPECT_FALSE(f.changed().empty());
}

TEST(TrueType, SizeChoice) {
  Canvas c(200, 60);
  const POINT at = {5, 20};
  for (U32 s : {0u, 162u, 1000u}) {
    G_TRUETYPE_vPut(c.bmp, "Size", &at, 0xFFFF, s, TTF_STYLE_BOLD);
    EXPECT_EQ(G_TRUETYPE_u32GetWidth("Size", s, TTF_STYLE_BOLD), 0u);
  }
  EXPECT_TRUE(c.changed().empty());
  EXPECT_EQ(G_TRUETYPE_u32GetWidth("Size", 21, 1), G_TRUETYPE_M_u32GetWidth("Size", s_Regular(21)));
  EXPECT_EQ(G_TRUETYPE_u32GetWidth("Size", 21, 7), G_TRUETYPE_M_u32GetWidth("Size", s_Bold(21)));
  EXPECT_GT(G_TRUETYPE_u32GetWidth("Size", 21, 0), G_TRUETYPE_u32GetWidth("Size", 21, 1));  // bold is wider
}

TEST(TrueType, CharacterMaps) {
  const FONT_DEF* f = s_Regular(26);
  const char* text = "\xE9\xC5";  // e-acute, A-ring in map 0
  const U32 w0 = G_TRUETYPE_M_u32GetWidth(text, f);
  EXPECT_GT(w0, 0u);
  Canvas a(100, 60), b(100, 60), m(100, 60);
  POINT pa = {5, 15}, pb = {5, 15}, pm = {5, 15};
  G_TRUETYPE_M_vPut(a.bmp, text, &pa, 0xFFFF, f);
  G_TRUETYPE_vSelectFontSet(3);  // anything but 1 and 2 selects map 0
  G_TRUETYPE_M_vPut(b.bmp, text, &pb, 0xFFFF, f);
  EXPECT_EQ(a.changed(), b.changed());
  G_TRUETYPE_vSelectFontSet(2);  // another code page: other glyphs for the same bytes
  G_TRUETYPE_M_vPut(m.bmp, text, &pm, 0xFFFF, f);
  EXPECT_NE(a.changed(), m.changed());
  G_TRUETYPE_vSelectFontSet(0);
  G_TRUETYPE_vSetASCIIMode(TRUE);  // plain character codes from the bold face
  EXPECT_GT(G_TRUETYPE_M_u32GetWidth("AB", s_Bold(26)), 0u);
  G_TRUETYPE_vSetASCIIMode(FALSE);
}

// The Western code page's degree sign is byte 0xBA: it draws as the degree sign the faces
// hold at 0xB0, not as their masculine ordinal.
TEST(TrueType, TheCodePageDegreeSignIsADegreeSign) {
  const FONT_DEF* f = s_Regular(26);
  const auto draw = [&](const char* text) {
    Canvas c(60, 60);
    POINT p = {5, 15};
    G_TRUETYPE_M_vPut(c.bmp, text, &p, 0xFFFF, f);
    return Checksum(c);
  };
  EXPECT_EQ(draw("\xBA"), draw("\xB0"));
  G_TRUETYPE_vSelectFontSet(2);  // the Cyrillic code page has a letter there
  EXPECT_NE(draw("\xBA"), draw("\xB0"));
  G_TRUETYPE_vSelectFontSet(0);
}

TEST(TrueType, SixteenBitText) {
  NarrowAfter restore;
  TEXT_vSetLanguage(LANGUAGE_CHINESE_SIMPLIFIED);
  ASSERT_TRUE(U_WSTRING_bIsUnicodeLanguage());
  const FONT_DEF* f = &arialuni_fonts[0][40];
  const std::string han = TEXT_Wide({0x6C34, 0x6587});  // water, writing
  const std::string spaced = TEXT_Wide({0x6C34, 0x3000, 0x6587});
  const U32 w = G_TRUETYPE_M_u32GetWidth(han.c_str(), f);
  EXPECT_GT(w, 40u);
  EXPECT_EQ(G_TRUETYPE_M_u32GetWidth(spaced.c_str(), f), w + 20);  // U+3000 advances half the size
  // sizes above 130 are drawn at 130 but measured as asked
  EXPECT_EQ(G_TRUETYPE_u32GetWidth(han.c_str(), 150, 0), G_TRUETYPE_M_u32GetWidth(han.c_str(), &arialuni_fonts[0][150]));
  Canvas a(500, 300), b(500, 300);
  const POINT at = {5, 60};
  G_TRUETYPE_vPut(a.bmp, han.c_str(), &at, 0xFFFF, 150, 0);
  G_TRUETYPE_vPut(b.bmp, han.c_str(), &at, 0xFFFF, 130, 0);
  EXPECT_FALSE(a.changed().empty());
  EXPECT_EQ(a.changed(), b.changed());
  EXPECT_EQ(G_TRUETYPE_u32GetWidth(han.c_str(), 21, TTF_STYLE_REGULAR), G_TRUETYPE_M_u32GetWidth(han.c_str(), &arialuni_fonts[0][21]));
}

TEST(TrueType, LargestSizeDrawsWholeGlyphs) {
  // glyphs of size 161 are larger than the small-bitmap cache holds; they are rendered directly
  Canvas c(420, 300);
  POINT at = {5, 60};
  G_TRUETYPE_M_vPut(c.bmp, "W\xC5", &at, 0xFFFF, s_Bold(161));
  int top = 0;
  for (auto& p : c.changed()) top = std::max(top, p.second);
  EXPECT_GT(top, 60 + 150);  // the ring of the A reaches far above the cap height
  EXPECT_GT(at.x, 5 + 200);
}

TEST(TrueType, CachedGlyphsAreNotLoadedAgain) {
  // The faces were set up over a dirtied heap (text_env.h): the cache's state must not depend on
  // what the heap held. Once a text has been measured, measuring it again takes every glyph and
  // character code from the caches, so the library allocates nothing (texts well within the
  // cache's byte limit).
  for (const FONT_DEF* f : {s_Regular(17), s_Bold(21), s_Bold(32)}) {
    const char* text = "Depth 12.5 ft";
    const U32 w = G_TRUETYPE_M_u32GetWidth(text, f);
    const U32 before = G_TRUETYPE_u32LibraryAllocations();
    for (int i = 0; i < 3; i++) EXPECT_EQ(G_TRUETYPE_M_u32GetWidth(text, f), w);
    EXPECT_EQ(G_TRUETYPE_u32LibraryAllocations(), before) << f->u32Height;
  }
  // drawing takes the same cached glyphs
  Canvas c(300, 80);
  POINT at = {4, 30};
  G_TRUETYPE_M_vPut(c.bmp, "12.5", &at, 0xFFFF, s_Bold(32));
  const U32 before = G_TRUETYPE_u32LibraryAllocations();
  at = {4, 30};
  G_TRUETYPE_M_vPut(c.bmp, "12.5", &at, 0xFFFF, s_Bold(32));
  EXPECT_EQ(G_TRUETYPE_u32LibraryAllocations(), before);
}

TEST(TrueType, APageOfManySizesDrawnAgainLoadsNothing) {
  // A page's texts in more sizes than one, and more glyph bitmaps than 32 KiB (a data box's large
  // digits among them), drawn in turn: once each has been drawn, drawing the page again takes
  // every glyph from the cache and makes no size anew (a size made anew runs the face's hinting
  // programs again), so the library allocates nothing.
  const FONT_DEF* sizes[] = {s_Bold(21), s_Regular(17), s_Bold(14), s_Regular(21), s_Bold(17), s_Regular(12), s_Bold(38), s_Bold(50)};
  Canvas c(700, 120);
  const auto page = [&] {
    for (const FONT_DEF* f : sizes) {
      POINT at = {4, 80};
      G_TRUETYPE_M_vPut(c.bmp, "Sort By A to Z 0123456789.", &at, 0xFFFF, f);
    }
  };
  page();
  const U32 before = G_TRUETYPE_u32LibraryAllocations();
  page();
  page();
  EXPECT_EQ(G_TRUETYPE_u32LibraryAllocations(), before);
}

TEST(TrueType, GoldenSizesAndStyles) {
  Canvas c(400, 280, 0xFFFF);
  const U32 sizes[] = {9, 12, 14, 17, 21, 26, 38};
  PIXEL y = 266;
  for (U32 s : sizes) {
    y -= (PIXEL)(s * 60 / 44) + 4;
    POINT at = {4, y};
    G_TRUETYPE_M_vPut(c.bmp, "Depth 12.5 ft ", &at, 0x0000, s_Regular(s));
    G_TRUETYPE_M_vPut(c.bmp, "AVWAY \xC5\xE9", &at, 0x001F, s_Bold(s));
  }
  {
    NarrowAfter restore;
    TEXT_vSetLanguage(LANGUAGE_CHINESE_SIMPLIFIED);
    POINT at = {4, 8};
    const std::string han = TEXT_Wide({0x6C34, 0x6DF1, 0x0020, 0x0031, 0x0032, 0x002E, 0x0035, 0x7C73});
    G_TRUETYPE_M_vPut(c.bmp, han.c_str(), &at, 0xF800, &arialuni_fonts[0][21]);
  }
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "text_sizes"));
}

TEST(TrueType, RecordedPixelsOfText) {
  // Texts of many sizes, both faces and random colours drawn over random pixels, across every
  // edge of the bitmap and of a clip rectangle inside it, one after another with one anchor, and
  // a few in the 16-bit mode: recorded from the glyph blend as it stands.
  std::mt19937 rng(41);
  U64 sum = 0;
  const char* texts[] = {"WPT 1234", "366000417", "Depth 12.5 ft", "AVWAY", "g|jQ@%", "\xC5\xE9\xF1 ...", "0.14nm"};
  for (int round = 0; round < 300; round++) {
    Canvas c(97, 61);
    Scramble(c, rng);
    if (round % 3 == 0) c.clip(7, 5, 80, 50);
    const U32 size = 6 + rng() % 35;
    const FONT_DEF* f = round % 2 ? s_Regular(size) : s_Bold(size);
    POINT at = {(PIXEL)(rng() % 110) - 10, (PIXEL)(rng() % 70) - 5};
    for (int k = 0; k < 2; k++) {
      const COLOR color = (COLOR)rng();
      G_TRUETYPE_M_vPut(c.bmp, texts[rng() % 7], &at, color, f);
    }
    sum = Checksum(c, sum);
  }
  {
    NarrowAfter restore;
    TEXT_vSetLanguage(LANGUAGE_CHINESE_SIMPLIFIED);
    const std::string han = TEXT_Wide({0x6C34, 0x6DF1, 0x0020, 0x0031, 0x0032, 0x002E, 0x0035, 0x7C73});
    for (int round = 0; round < 20; round++) {
      Canvas c(97, 61);
      Scramble(c, rng);
      POINT at = {(PIXEL)(rng() % 90), (PIXEL)(rng() % 40)};
      G_TRUETYPE_M_vPut(c.bmp, han.c_str(), &at, (COLOR)rng(), &arialuni_fonts[0][10 + rng() % 20]);
      sum = Checksum(c, sum);
    }
  }
  EXPECT_EQ(sum, 2446717279556712797ull);
}
