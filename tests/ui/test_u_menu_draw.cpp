// Control drawers of the menu rows, drawn into small bitmaps and read back.
#include <gtest/gtest.h>

#include <string.h>

#include "canvas.h"
#include "text_env.h"
#include "g_color.h"
#include "u_menu_draw.h"

// Draws menu controls into in-memory canvases and compares the resulting pixels with expected
// icons, colours and counts; only the number format is checked as text. Helpers build the
// parameter structs and take reference pixels from the same icons, so icon colours are not
// repeated here. Registering the environment during static initialisation lets googletest set it
// up before the first test, and googletest then owns and deletes the object.
static ::testing::Environment* const s_uMenuDrawEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

// The same string fills all 27 entries, so a width measured from entry 0 holds whichever entry a
// drawer picks.
#define T27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
typedef const char* const TEXT[27];
TEXT kOne = T27("One"), kTwo = T27("Two"), kThree = T27("Three");

const COLOR kBg = 0x0841;

// Fill pixels of a slider: the fill picture's colour on the row 8 pixels above the anchor.
int FillColumns(const Canvas& c, int x, int y)
{
  COLOR fill = 0;
  {
    Canvas probe(4, 12, kBg);
    const POINT at = {0, 0};
    G_ICON_vPut(probe.bmp, &QZ_Ornax_Slider_Fill, &at);
    fill = probe.at(0, 0);
  }
  int n = 0;
  // Scans 200 columns, more than the widest expected fill of 126, so a fill running too far raises
  // the count.
  for (int i = 0; i < 200; i++) n += c.at((PIXEL)(x + 3 + i), (PIXEL)(y + 9)) == fill;
  return n;
}

// The limits go into the u32Val members, which is why the slider is drawn with DF_UNSIGNED32. The
// end labels stay "0" and "10" whatever the limits.
M_SLIDER_PARAMETERS Limits(U32 lo, U32 hi)
{
  M_SLIDER_PARAMETERS p = {};
  p.minValue.u32Val = lo, p.maxValue.u32Val = hi;
  strcpy(p.minString, "0");
  strcpy(p.maxString, "10");
  return p;
}

}  // namespace

TEST(UMenuDraw, SliderFillFollowsTheValueBetweenTheLimits)
{
  const M_SLIDER_PARAMETERS p = Limits(0, 10), flat = Limits(5, 5);
  // A full fill is 126 columns for a width of 132, and 5 between 0 and 10 gives 5 / 10 * 126 = 63.
  // Equal limits leave no range to divide by and must give an empty fill.
  const struct { F64 value; const M_SLIDER_PARAMETERS* p; int fill; } cases[] = {
      {0, &p, 0}, {10, &p, 126}, {5, &p, 63}, {5, &flat, 0}};
  for (const auto& c : cases) {
    Canvas page(400, 60, kBg);
    U_MENU_vDrawControlSlider(page.bmp, 100, 10, c.value, c.p, DF_UNSIGNED32, 132, 54);
    EXPECT_EQ(FillColumns(page, 100, 10), c.fill) << c.value;
  }
}

TEST(UMenuDraw, SelectionArrowsOnlyTowardsFurtherChoices)
{
  static const DB_TEXT_TABLE choices[] = {kOne, kTwo, kThree};
  static const U32 values[] = {0, 1, 2};
  const M_SELECTION_BOX_PARAMETERS p = {FCC("SMOD"), choices, nullptr, values, 0, 3};
  const M_SELECTION_BOX_PARAMETERS single = {FCC("SMOD"), choices, nullptr, values, 0, 1};
  const struct { const M_SELECTION_BOX_PARAMETERS* p; U8 sel; bool left, right; } cases[] = {
      {&p, 0, false, true}, {&p, 1, true, true}, {&p, 2, true, false}, {&single, 0, false, false}, {&p, 9, false, true}};
  for (const auto& c : cases) {
    Canvas page(400, 40, kBg);
    U_MENU_vDrawControlSelectionBox(page.bmp, 100, 10, c.sel, c.p, 200, 20, kBg);
    // A selection past the end, such as 9 of 3, is expected to look like the first choice, with a
    // right arrow only.
    const U8 shown = c.sel < c.p->numberSelections ? c.sel : 0;
    // The text is centred in the 200-pixel control: a width of 30 gives x0 = 185, so the arrows
    // are sought in columns 174 to 181 and 218 to 225.
    const int w = (int)G_STRING_u32GetWidth(U_MENU_pBoldFont(17), choices[shown][0]), x0 = 100 + (200 - w) / 2;
    bool left = false, right = false;
    for (int x = x0 - 11; x < x0 - 3; x++)
      for (int y = 0; y < 40; y++) left |= page.at((PIXEL)x, (PIXEL)y) != kBg;
    for (int x = x0 + w + 3; x < x0 + w + 11; x++)
      for (int y = 0; y < 40; y++) right |= page.at((PIXEL)x, (PIXEL)y) != kBg;
    EXPECT_EQ(left, c.left) << (int)c.sel;
    EXPECT_EQ(right, c.right) << (int)c.sel;
  }
}

TEST(UMenuDraw, EvenTrianglesAreDrawnOneSmaller)
{
  Canvas a(20, 20, 0), b(20, 20, 0);
  U_MENU_vDrawArrowLeft(a.bmp, 10, 5, 8, 0xFFFF);
  U_MENU_vDrawArrowLeft(b.bmp, 10, 5, 7, 0xFFFF);
  EXPECT_EQ(a.changed(), b.changed());
  EXPECT_EQ(a.count(0xFFFF), 7 + 5 + 3 + 1) << "four lines down to the one-pixel tip";
  // The tip lies three columns left of x = 10 and on the middle of the seven rows from 5, row 8.
  EXPECT_EQ(a.at(7, 8), 0xFFFF);
}

TEST(UMenuDraw, PrecisionFormat)
{
  char s[24];
  // 2.5 is exact in binary, so this is a true tie, and it must come out as 2, not 3.
  EXPECT_STREQ(U_MENU_vPrecisionFormat(s, 2.5f, 0), "2");
  EXPECT_STREQ(U_MENU_vPrecisionFormat(s, 2.25f, 2), "2.25");
  // A requested precision of 5 yields just three decimals.
  EXPECT_STREQ(U_MENU_vPrecisionFormat(s, 1.0f, 5), "1.000");
}

namespace {

// TRUE when the page shows exactly the icon at (x, y) over the background there.
bool ShowsIconAt(const Canvas& page, const ICON* icon, int x, int y)
{
  // The reference has the page's size and background, so pixels the icon leaves untouched must
  // match too.
  Canvas ref(page.bmp->pixels_wide, page.bmp->pixels_high, kBg);
  const POINT at = {(PIXEL)x, (PIXEL)y};
  G_ICON_vPut(ref.bmp, icon, &at);
  for (int j = 0; j < icon->nHeight; j++)
    for (int i = 0; i < icon->nWidth; i++)
      if (page.at((PIXEL)(x + i), (PIXEL)(y + j)) != ref.at((PIXEL)(x + i), (PIXEL)(y + j))) return false;
  return true;
}

M_COMBO_BOX_PARAMETERS4C FourCorners(UNIT_TYPE unit)
{
  M_COMBO_BOX_PARAMETERS4C p = {};
  p.comboBox.pTitle = kOne;
  p.comboBox.eUnitType = unit;
  const COMBO_BOX_4C corner = {&QZ_Ornax_Prop_Plus, &QZ_Ornax_Prop_Minus, FALSE};
  p.topLeft = p.bottomLeft = p.topRight = p.bottomRight = corner;
  // Only this corner is active, so it alone should show the second icon, Minus.
  p.bottomRight.bActive = TRUE;
  return p;
}

}  // namespace

TEST(UMenuDraw, FourCornerComboBoxPutsThreeCornersAndTheCentreOnlyWithAUnit)
{
  const COLOR divider = gCOLOR_pcolColorTable[236];
  for (UNIT_TYPE unit : {U_NONE, U_FEET}) {
    Canvas page(260, 230, kBg);
    const M_COMBO_BOX_PARAMETERS4C p = FourCorners(unit);
    U_MENU_vDrawControlComboBox4C(page.bmp, 0, 0, 12.5, &p, DF_FLOAT, 260, 230, TRUE, 0, FALSE);
    // Rows count upwards from the bottom edge: the bottom corners sit at y = 11, the top one at
    // 178.
    EXPECT_TRUE(ShowsIconAt(page, &QZ_Ornax_Prop_Plus, 10, 11)) << "bottom left";
    EXPECT_TRUE(ShowsIconAt(page, &QZ_Ornax_Prop_Minus, 194, 11)) << "bottom right, active";
    EXPECT_TRUE(ShowsIconAt(page, &QZ_Ornax_Prop_Plus, 223, 178)) << "top right";
    EXPECT_EQ(page.at(10, 200), kBg) << "no top-left corner";
    // Samples 45 columns left of the centre (130, 115) of the 260 by 230 page; the divider colour
    // may appear there only when a unit is set.
    EXPECT_EQ(page.at(130 - 45, 115) == divider, unit != U_NONE) << "the centre column, unit " << unit;
  }
}

#undef T27
