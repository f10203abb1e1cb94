// String and font entry points: anchors, outlines, waypoint-kind names and metrics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "canvas.h"
#include "g_wptnames.h"
#include "hp_path.h"
#include "text_env.h"
#include "temp_dir.h"

// Checks the string and single-character calls against each other through pixels drawn, widths
// measured and the anchor they move. Drawing advances the anchor's x by the measured width, so
// consecutive calls continue one line of text. The language is global and changes both the font
// height and how waypoint-kind characters are shown. The environment is registered during static
// initialisation, before the tests run.
static ::testing::Environment* const s_gFontsEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

static const FONT_DEF* F17 = &myriad_pro_fonts[1][17];

TEST(Strings, AnchorAdvancesOnceAndContinues) {
  Canvas a(300, 40), b(300, 40);
  POINT pa = {5, 12}, pb = {5, 12};
  G_STRING_vPut(a.bmp, 0xFFFF, &pa, F17, "Range");
  G_STRING_vPut(a.bmp, 0xFFFF, &pa, F17, " 40 ft");
  // Two calls on one anchor must move it by the sum of both widths, with nothing added between
  // them.
  EXPECT_EQ(pa.x, 5 + (S32)(G_STRING_u32GetWidth(F17, "Range") + G_STRING_u32GetWidth(F17, " 40 ft")));
  G_STRING_vPutWithOutline(b.bmp, 0xFFFF, &pb, F17, "Range", 0x001F);
  // The outline adds pixels but no advance: the anchor moves by the plain text width.
  EXPECT_EQ(pb.x, 5 + (S32)G_STRING_u32GetWidth(F17, "Range"));
  EXPECT_GT(b.count(0x001F), 0);
  EXPECT_GT(b.count(0xFFFF), 0);
  POINT pn = {5, 12};
  G_STRING_vPut(a.bmp, 0xFFFF, &pn, F17, nullptr);
  // A null string leaves the anchor where it was.
  EXPECT_EQ(pn.x, 5);
  EXPECT_EQ(G_STRING_u32GetWidth(F17, nullptr), 0u);
}

TEST(Strings, SingleCharactersAndMetrics) {
  Canvas a(100, 40), b(100, 40);
  POINT pa = {5, 12}, pb = {5, 12};
  G_FONTS_vPut(a.bmp, 0xFFFF, &pa, F17, 'Q');
  G_STRING_vPut(b.bmp, 0xFFFF, &pb, F17, "Q");
  EXPECT_EQ(a.changed(), b.changed());
  EXPECT_EQ(pa.x, pb.x);
  EXPECT_EQ(G_FONTS_u32GetWidth(F17, 'Q'), G_STRING_u32GetWidth(F17, "Q"));
  EXPECT_EQ(G_FONTS_u32GetWidth(nullptr, 'Q'), 0u);
  EXPECT_EQ(G_FONTS_u32GetHeight(F17), 23u);
  EXPECT_EQ(G_STRING_u32GetHeight(F17), 23u);
  EXPECT_EQ(G_FONTS_u32GetCoreHeight(F17), 23u);
  // The ascender reported is only the part above the core height of 23, not the font record's full
  // value.
  EXPECT_EQ(G_FONTS_u32GetAscenderHeight(F17), F17->u32Ascender - 23);
  EXPECT_EQ(G_FONTS_u32GetDescenderHeight(F17), F17->u32Descender);
  EXPECT_GT(G_FONTS_u32GetDescenderHeight(F17), 0u);
  EXPECT_EQ(G_FONTS_u32GetMaxWidth(F17), F17->u32MaxWidth);
  EXPECT_EQ(G_FONTS_u32GetInterCharSpacing(F17), 0u);
  // Metric queries answer 0 for a null font, unlike G_FONTS_vPut, which ends the process.
  for (auto fn : {G_FONTS_u32GetHeight, G_FONTS_u32GetCoreHeight, G_FONTS_u32GetAscenderHeight,
                  G_FONTS_u32GetDescenderHeight, G_FONTS_u32GetMaxWidth, G_FONTS_u32GetInterCharSpacing})
    EXPECT_EQ(fn(nullptr), 0u);
  NarrowAfter restore;
  TEXT_vSetLanguage(LANGUAGE_KOREAN);
  // Korean raises the line height from 23 to 26 while the core height stays 23.
  EXPECT_EQ(G_FONTS_u32GetHeight(F17), 26u);
  EXPECT_EQ(G_FONTS_u32GetCoreHeight(F17), 23u);
}

TEST(Strings, WaypointKindNames) {
  NarrowAfter restore;
  TEXT_vSetLanguage(LANGUAGE_CHINESE_SIMPLIFIED);
  const FONT_DEF* f = &arialuni_fonts[0][21];
  const char* name = (*G_WPTNAMES_apNames[3])[LANGUAGE_CHINESE_SIMPLIFIED];  // Wypt_Beverage
  // The code point selects the name by its distance from U+FDD0: U+FDD3 gives index 3, the entry
  // fetched above.
  const std::string alone = TEXT_Wide({0xFDD3}), withDigit = TEXT_Wide({0xFDD3, 0x0031});
  Canvas a(300, 40), b(300, 40);
  POINT pa = {5, 12}, pb = {5, 12};
  G_STRING_vPut(a.bmp, 0xFFFF, &pa, f, alone.c_str());
  G_STRING_vPut(b.bmp, 0xFFFF, &pb, f, name);
  EXPECT_FALSE(a.changed().empty());
  EXPECT_EQ(a.changed(), b.changed());
  EXPECT_EQ(G_STRING_u32GetWidth(f, alone.c_str()), G_STRING_u32GetWidth(f, name));
  const std::string one = TEXT_Wide({0x0031});
  // Continues from the anchor that drawing the name moved, so b holds name and digit from two
  // calls, to be matched by one call on d.
  G_STRING_vPut(b.bmp, 0xFFFF, &pb, f, one.c_str());  // the digit right after the name
  Canvas d(300, 40);
  POINT pd = {5, 12};
  G_STRING_vPut(d.bmp, 0xFFFF, &pd, f, withDigit.c_str());
  EXPECT_EQ(d.changed(), b.changed());
  EXPECT_EQ(pd.x, pb.x);
  EXPECT_EQ(G_STRING_u32GetWidth(f, withDigit.c_str()), G_STRING_u32GetWidth(f, name) + G_STRING_u32GetWidth(f, one.c_str()));
  // U+FDEE is no name (index 30): drawn as an ordinary character
  const std::string beyond = TEXT_Wide({0xFDEE});
  // The reference is the plain measuring routine, which shows that no name was substituted.
  EXPECT_EQ(G_STRING_u32GetWidth(f, beyond.c_str()), G_TRUETYPE_M_u32GetWidth(beyond.c_str(), f));
  const std::string empty = TEXT_Wide({});
  EXPECT_EQ(G_STRING_u32GetWidth(f, empty.c_str()), 0u);
  // the other languages show the table's own name
  TEXT_vSetLanguage(LANGUAGE_JAPANESE);
  EXPECT_EQ(G_STRING_u32GetWidth(f, alone.c_str()), G_STRING_u32GetWidth(f, TEXT_Wide({'/', 'W', 'y', 'p', 't', '_', 'B', 'e', 'v', 'e', 'r', 'a', 'g', 'e'}).c_str()));
}

TEST(StringsDeathTest, NullFontIsFatal) {
  const test_support::TempDir dir("ornax-fonts");
  // Ends the test here if no temporary directory could be made, before its path is used as the
  // root.
  ASSERT_FALSE(dir.path().empty());
  setenv("KORVEL_CWD", dir.c_str(), 1);
  HP_SetRoot(dir.c_str());
  Canvas a(10, 10);
  POINT p = {0, 0};
  // EXPECT_EXIT runs the call in a child process, so the exit with code 10 does not end the test
  // program.
  EXPECT_EXIT(G_FONTS_vPut(a.bmp, 0xFFFF, &p, nullptr, 'A'), ::testing::ExitedWithCode(10), "");
}
