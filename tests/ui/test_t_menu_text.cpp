// Compiled alone: its helpers have the names of another test file's of this folder.
// Value texts and menu widths of the menu drawing: items built by hand in the menu task's
// active list, values and unit choices in the settings database, texts measured in the real
// faces.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "text_env.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "t_menu_draw.h"
#include "t_menu_nav_seam.h"
#include "u_convert.h"
#include "u_wstring.h"

// Calls the text and width functions of the menu drawing directly and checks what they return or
// leave in the item. A case fills a MENU_ITEM, enters it in g_menu's active list, stores a value
// under its key and runs the update or measurement. SetUp clears the global list before each case,
// but the settings database outlives them, so unit and language changes are put back by the case
// that makes them. Expected widths are mostly measured in the same faces, not written as numbers.
static ::testing::Environment* const s_tMenuTextEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

// Puts one text in all 27 language slots, so the expected strings hold whichever language is
// selected.
#define T27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
typedef const char* const TEXT[27];
TEXT kDepth = T27("Depth"), kShallow = T27("Shallow"), kDeep = T27("Deep"), kGain = T27("Gain"),
     kPct = T27("%"), kMode = T27("Mode"), kA = T27("A"), kB = T27("B"), kRange = T27("Range");

const MENU_LIMITS kPercent[] = {{U_NONE, 0.0f, 100.0f, 5.0f}};
// One row per unit, each with minimum, maximum and step. Kilometres have no row here, which the
// distance case depends on.
const MENU_LIMITS kFeetMetres[] = {{U_FEET, 0.0f, 100.0f, 1.0f}, {U_METRES, 0.0f, 30.0f, 0.5f}, {U_NONE, 0.0f, 9.0f, 1.0f}};

class MenuText : public ::testing::Test {
 protected:
  // Zeroed for each case, because the framework builds a new fixture object every time.
  MENU_ITEM items[4] = {};
  void SetUp() override
  {
    // The static initialiser runs once per process, so later cases reuse the service layer and
    // conversion tables.
    static bool once = [] {
      lsvc_test::InitServiceLayer();
      U_CONVERT_vInitialiseConversionUtility();
      return true;
    }();
    (void)once;
    // The list still points at the items of the previous case's fixture, which no longer exists.
    memset(&g_menu.activeMenuList, 0, sizeof g_menu.activeMenuList);
    g_menu.numActiveMenuItems = 0;
    g_menu.activeMenuItemIndex = 0;
    g_menu.bRepeatActive = FALSE;
    // A width kept from an earlier case could otherwise carry over into the measurements.
    g_u32MinMenuWidth = 0;
  }
  // Enters the item at i and sets the row count to i + 1, so rows must be added from 0 upwards
  // without gaps. The item belongs to the fixture; the list only points to it.
  MENU_ITEM* Slider(int i, FOURCHARID key, const MENU_LIMITS* limits, DB_TEXT_TABLE left, DB_TEXT_TABLE suffix)
  {
    MENU_ITEM* p = &items[i];
    p->pMenuTitle = kGain;
    p->control = M_SLIDER;
    p->parameters.slider.FourCharId = key;
    p->parameters.slider.pLimits = limits;
    p->parameters.slider.pCtrlTextLeft = left;
    p->parameters.slider.valueStrSuffix = suffix;
    p->dataFormat = DF_ERROR;
    g_menu.activeMenuList[i] = p;
    g_menu.numActiveMenuItems = (S16)(i + 1);
    return p;
  }
  // Stored as never stale, so a value cannot expire between being written and read.
  static void SetU(FOURCHARID key, U32 v, DATA_TYPE t = D_UNSIGNED32)
  {
    H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, t, nullptr, DB_NEVER_STALE);
  }
  static void SetF(FOURCHARID key, F32 v, DATA_TYPE t)
  {
    H_DATABASE_bUpdateEverythingFloat(key, v, P_NORMAL, t, nullptr, DB_NEVER_STALE);
  }
  static U32 W17(const char* s) { return G_STRING_u32GetWidth(U_MENU_pRegularFont(17), s); }
};

}  // namespace

TEST_F(MenuText, SliderTextAtTheLimitsAndBetween)
{
  MENU_ITEM* p = Slider(0, FCC("SGAN"), kPercent, kShallow, kPct);
  // The minimum of kPercent, where the left text takes the place of the number.
  SetU(FCC("SGAN"), 0);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->value_string, "Shallow") << "a left text stands alone, without suffix or unit";
  SetU(FCC("SGAN"), 5);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->value_string, "5%");
  EXPECT_STREQ(p->parameters.slider.minString, "0");
  EXPECT_STREQ(p->parameters.slider.maxString, "100");
  // Above the maximum of 100, so both the text and the item's value must come out limited: 400
  // gives 100% and 100.
  SetU(FCC("SGAN"), 400);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->value_string, "100%") << "no right text: the formatted maximum";
  EXPECT_EQ(p->unitsValue.u32Val, 100u) << "clamped to the maximum";
}

TEST_F(MenuText, HiddenSuffixLeavesTheTextEmptyButTheLimitsFilled)
{
  // Hidden stands in the suffix position but is not appended: the whole value text stays empty,
  // while 250 is still limited to 100 and the limit texts are still made.
  MENU_ITEM* p = Slider(0, FCC("SGAN"), kPercent, nullptr, Hidden);
  SetU(FCC("SGAN"), 250);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->value_string, "");
  EXPECT_EQ(p->unitsValue.u32Val, 100u);
  EXPECT_STREQ(p->parameters.slider.maxString, "100");
}

TEST_F(MenuText, DistanceInKilometresUsesTheMetresRow)
{
  FOURCHARID unitKey = 0;
  UNIT_TYPE unit = U_NONE;
  ASSERT_TRUE(U_CONVERT_bUnitSettingKey(D_DISTANCE, &unitKey, &unit));
  // With no row for kilometres the metres row is used: maximum 30, and its step of 0.5 gives one
  // decimal, hence 12.5 followed by the metres text.
  SetU(unitKey, U_KM);
  MENU_ITEM* p = Slider(0, FCC("SRNG"), kFeetMetres, nullptr, nullptr);
  SetF(FCC("SRNG"), 12.5f, D_DISTANCE);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_EQ(p->units, U_METRES);
  EXPECT_FLOAT_EQ(p->parameters.slider.maxValue.fVal, 30.0f);
  EXPECT_EQ(p->parameters.slider.u8precision, 1);
  EXPECT_EQ(std::string(p->value_string), std::string("12.5") + H_DATABASE_pcUnitsString(U_METRES, 0));
  // The unit setting would otherwise still be kilometres for later cases.
  SetU(unitKey, U_METRES);
}

TEST_F(MenuText, PrecisionOfSteps)
{
  // The decimals needed to write the step: 0.25 takes two, 2.0 none. 0.1 and 0.001 have no exact
  // binary form, so a search for an exactly whole multiple could run past the expected 1 and 3.
  const struct { F32 step; U8 decimals; } cases[] = {{0.5f, 1}, {0.25f, 2}, {0.1f, 1}, {0.001f, 3}, {2.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(T_MENU_u8FindPrecision(c.step), c.decimals) << c.step;
}

TEST_F(MenuText, NumericEntryBoxWidth)
{
  M_NUMERIC_ENTRY_PARAMETERS p = {};
  p.maxValue.fVal = 150.0f;
  p.minValue.fVal = 0.0f;
  p.u8precision = 1;
  // 150 has three digits and the precision adds one, so four zeros are measured, plus 6 pixels.
  EXPECT_EQ(T_MENU_u32FindNumericEntryBoxWidth(&p, DF_FLOAT), G_STRING_u32GetWidth(U_MENU_pBoldFont(14), "0000") + 6);
  M_NUMERIC_ENTRY_PARAMETERS s = {};
  s.maxValue.s32Val = 50;
  s.minValue.s32Val = -50;
  EXPECT_EQ(T_MENU_u32FindNumericEntryBoxWidth(&s, DF_SIGNED32), G_STRING_u32GetWidth(U_MENU_pBoldFont(14), "000") + 6)
      << "two digits plus room for the sign";
}

TEST_F(MenuText, WidthOfAnEmptyMenuAndOfRowsWiderThanTheScreen)
{
  // With no rows the width comes from the notice text plus 12 pixels.
  EXPECT_EQ(T_MENU_u32FindMinMenuWidths(0), W17("No Menus Available") + 12);
  static const char* const kLong[27] = T27("An extremely long menu title that could never fit on the screen of the unit, "
                                           "not even in the widest of all menus, however small the font");
  MENU_ITEM* p = Slider(0, FCC("SGAN"), kPercent, nullptr, nullptr);
  p->pMenuTitle = kLong;
  p->control = M_ACTION;
  // Makes sure the title really exceeds the screen; in a narrower face the clipping below would go
  // untested.
  ASSERT_GT(W17(kLong[0]), 800u);
  const U32 w = T_MENU_u32FindMinMenuWidths(1);
  EXPECT_EQ(w, 797u) << "clipped to the screen from the left edge";
}

// A selector registered (again) starts at the choice its key holds, before any redraw: a key
// stepping it at once steps from there, not from the first choice.
TEST_F(MenuText, ARegisteredSelectorStartsAtItsStoredChoice)
{
  static const U32 values[] = {4, 9, 11};
  static const DB_TEXT_TABLE choices[] = {kA, kB, kA};
  SetU(FCC("SMOD"), 9);
  MSG_ADD_MENU_ITEM msg = {};
  msg.descriptor.pMenuName = kMode;
  msg.descriptor.control = M_SELECTION_BOX;
  // The selection starts at 0 and 9 is at index 1 of the values, so the expected 1 can only come
  // from looking up the stored value.
  msg.descriptor.parameters.selector = {FCC("SMOD"), choices, nullptr, values, 0, 3};
  MENU_ITEM* p = T_MENU_pMenuItemInitEntry(&msg);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->parameters.selector.CurSelection, 1);
  // The entry was allocated by the init call, and no list took it over here, so the case frees it.
  H_MEMORY_vFree(p);
}

TEST_F(MenuText, SelectorBoxWidthAndAValueInNoChoice)
{
  static const U32 values[] = {4, 9};
  static const DB_TEXT_TABLE choices[] = {kA, kB};
  MENU_ITEM* p = &items[0];
  p->pMenuTitle = kMode;
  p->control = M_SELECTION_BOX;
  p->parameters.selector = {FCC("SMOD"), choices, nullptr, values, 0, 2};
  g_menu.activeMenuList[0] = p;
  g_menu.numActiveMenuItems = 1;
  // Neither 4 nor 9, so the lookup finds nothing and falls back to index 0.
  SetU(FCC("SMOD"), 7);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_EQ(p->parameters.selector.CurSelection, 0) << "a value in no choice shows the first";
  EXPECT_STREQ(p->value_string, "A");
  SetU(FCC("SMOD"), 9);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->value_string, "B");

  static const ICON narrow = {nullptr, nullptr, 95, 20, ICON_PNG_IMAGE32, 0, 0};
  static const ICON wide = {nullptr, nullptr, 204, 20, ICON_PNG_IMAGE32, 0, 0};
  static const ICON* const narrowIcons[] = {&narrow};
  static const ICON* const wideIcons[] = {&narrow, &wide};
  M_SELECTION_BOX_PARAMETERS a = {FCC("SMOD"), nullptr, narrowIcons, values, 0, 1};
  M_SELECTION_BOX_PARAMETERS b = {FCC("SMOD"), nullptr, wideIcons, values, 0, 2};
  // 95 + 2 would be 97, yet 148 is expected: a narrow icon does not set the width. In the second
  // box the widest icon does, though it is not the first: 204 + 2 is 206.
  EXPECT_EQ(T_MENU_u32FindMinSelBoxWidth(&a), 148u);
  EXPECT_EQ(T_MENU_u32FindMinSelBoxWidth(&b), 206u);
}

// A row naming the cursor's waypoint in a wide-text language: its separator is measured in the
// wide form too (the narrow one was read past its end).
TEST_F(MenuText, AWaypointRowInAWideTextLanguageIsMeasuredWhole)
{
  // Two bytes per character, high byte first, ended by a zero unit. Read as narrow text it would
  // end at its first byte.
  static const char kWideTitle[] = {0, 'W', 0, 'p', 0, 't', 0, 0};
  static const char* const kTitle[27] = T27(kWideTitle);
  // Writes the name A in the same wide form, four bytes with its terminator, and nothing if the
  // buffer is under six bytes.
  T_MENU_SEAM_vSetWaypointName([](U32, char* b, U32 n) {
    if (n >= 6) b[0] = 0, b[1] = 'A', b[2] = b[3] = 0;
  });
  MENU_ITEM* p = &items[0];
  p->pMenuTitle = kTitle;
  p->control = M_ACTION_LIST;
  p->parameters.actionList.FourCharId = FCC("ICWP");
  g_menu.activeMenuList[0] = p;
  g_menu.numActiveMenuItems = 1;
  SetU(FCC("ICWP"), 2);
  SetU(FCC("SLNG"), 23);
  // Storing the language number is not enough; this call makes the text code take it up, and again
  // when it is set back.
  U_WSTRING_vUpdateCurrentLanguage();
  const U32 w = T_MENU_u32FindMinMenuWidths(1);
  // Restored before the checks, so later cases run in the narrow language even if these fail.
  SetU(FCC("SLNG"), 0);
  U_WSTRING_vUpdateCurrentLanguage();
  T_MENU_SEAM_vSetWaypointName(nullptr);
  EXPECT_GT(w, 20u);
  // 797 is the width a row too wide for the screen is clipped to, so reaching it would mean far
  // more text was measured than these few characters.
  EXPECT_LT(w, 797u);
}

#undef T27
