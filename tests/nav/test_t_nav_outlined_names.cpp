// Outlined names from one walk: pixel for pixel the five name drawings over a busy background,
// where the clip rectangle and the bitmap's edges are met too; left to the caller (nothing
// drawn) wherever a drawing would be cut.
#include <vector>

#include "overlay_fixture.h"
#include "t_nav_edit.h"
#include "t_nav_outlined_names.h"
#include "u_wstring.h"

using namespace overlay_test;

namespace {

// A 16-bit bitmap of 800 x 480 over a background of every colour.
struct Page {
  std::vector<U32> pixels = std::vector<U32>(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header{};
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  Page()
  {
    U32 x = 12345;
    for (U32& p : pixels) x = x * 1103515245u + 12345u, p = x;
  }
};

// The five drawings as the overlay draws them without the picture.
void FivePasses(BITMAP* b, POINT at, const FONT_DEF* f, const char* name, COLOR text, COLOR outline)
{
  static const S32 d[5][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {0, 0}};
  for (int k = 0; k < 5; k++) {
    POINT p{at.x + d[k][0], at.y + d[k][1]};
    T_NAV_EDIT_vRenderWyptRteTrkName(b, k == 4 ? text : outline, &p, f, name);
  }
}

class NavOutlinedNames : public Overlay {
 protected:
  void TearDown() override
  {
    SetU32("SLNG", LANGUAGE_ENGLISH);
    U_WSTRING_vUpdateCurrentLanguage();
  }
};

TEST_F(NavOutlinedNames, TheFiveDrawingsPixelForPixelOrNothing)
{
  const FONT_DEF* f14 = myriad_pro_bold_size14_font_def_ptr;
  const FONT_DEF* f17 = myriad_pro_bold_size17_font_def_ptr;
  // clip: left, bottom, right, top (-1: the bitmap's own)
  const struct {
    POINT at;
    const FONT_DEF* font;
    const char* name;
    bool put;  // from the picture
    S32 clip[4];
  } cases[] = {
      {{400, 240}, f14, "WPT 1234", true, {-1, -1, -1, -1}},
      {{400, 240}, f17, "fjord Tyr AV", true, {-1, -1, -1, -1}},
      {{2, 240}, f14, "WPT 7", true, {-1, -1, -1, -1}},      // its left outline on column 1
      {{1, 240}, f14, "WPT 7", false, {-1, -1, -1, -1}},     // its left outline's anchor on column 0
      {{740, 240}, f14, "WPT 1234", false, {-1, -1, -1, -1}},  // past the right edge
      {{400, 470}, f14, "WPT 1234", false, {-1, -1, -1, -1}},  // glyphs above the top row
      {{400, 1}, f14, "Wg", false, {-1, -1, -1, -1}},          // a descender below the bottom row
      {{400, 12}, f14, "Wg", true, {-1, -1, -1, -1}},
      {{300, 240}, f14, "WPT 1234", false, {301, 0, 600, 479}},   // the anchor left of the clip
      {{300, 240}, f14, "WPT 1234", true, {299, 0, 600, 479}},
      {{550, 240}, f14, "WPT 1234", false, {0, 0, 580, 479}},     // the name past the clip's right
      {{300, 240}, f14, "WPT 1234", false, {0, 245, 799, 479}},   // the anchor below the clip
      {{400, 240}, f14, "\0", false, {-1, -1, -1, -1}},  // the two-byte end alone
  };
  const COLOR colours[][2] = {{0xFFFF, 0x0000}, {0x0000, 0xFFFF}, {0xF81F, 0x07E0}};
  for (const auto& c : cases)
    for (const auto& col : colours) {
      Page reference, page;
      for (BITMAP* b : {reference.bmp, page.bmp})
        if (c.clip[0] >= 0) b->s32ClipLeft = c.clip[0], b->s32ClipBottom = c.clip[1], b->s32ClipRight = c.clip[2], b->s32ClipTop = c.clip[3];
      const std::vector<U32> before = page.pixels;
      const BOOLEAN put = T_NAV_bPutOutlinedName(page.bmp, c.at, c.font, c.name, col[0], col[1]);
      EXPECT_EQ(c.put, (bool)put) << c.name << " at " << c.at.x << "," << c.at.y;
      if (!put) {
        EXPECT_TRUE(page.pixels == before) << c.name << " at " << c.at.x << "," << c.at.y;
        continue;
      }
      FivePasses(reference.bmp, c.at, c.font, c.name, col[0], col[1]);
      EXPECT_TRUE(page.pixels == reference.pixels) << c.name << " at " << c.at.x << "," << c.at.y;
      EXPECT_FALSE(page.pixels == before) << c.name;
    }
}

TEST_F(NavOutlinedNames, WideNamesInAWideLanguage)
{
  SetU32("SLNG", LANGUAGE_JAPANESE);
  U_WSTRING_vUpdateCurrentLanguage();
  static const char kWide[] = {0x30, (char)0xA2, 0, 'S', 0, 'h', 0, 'o', 0, 0};
  Page reference, page;
  const POINT at{300, 200};
  ASSERT_TRUE(T_NAV_bPutOutlinedName(page.bmp, at, arialuni_size14_font_def_ptr, kWide, 0xFFFF, 0));
  FivePasses(reference.bmp, at, arialuni_size14_font_def_ptr, kWide, 0xFFFF, 0);
  EXPECT_TRUE(page.pixels == reference.pixels);
}

}  // namespace
