// The fish-search menu's drawing: the title's lake name, the data-box column's origin, the
// summary line of "Lake Region", the progress box, the loading state, and reviewed pictures of
// the "Options" tab, an open list and the preset flyouts.
#include "canvas.h"
#include "g_art.h"
#include "g_icon.h"
#include "g_truetype.h"
#include "golden.h"
#include "quarrow_fixture.h"

using namespace fish_test;

namespace {

// Most tests here draw the whole menu into an in-memory canvas filled with one flat colour, so a
// pixel that differs from it must have been drawn. Extents and columns are measured from those
// pixels, while the richer screens are compared with stored pictures. The title and summary tests
// skip the canvas and read the text straight from the menu's own functions. Settings, keys and the
// x origin have to be in place before the draw, which reads them from shared menu state.
const COLOR kBackground = 0x4208;

class QuarrowDraw : public QuarrowTest {
 protected:
  void SetUp() override
  {
    // The static runs the font start-up once per process. A failed start stays false, so later
    // tests stop at the assertion too.
    static const bool fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(fonts);
    QuarrowTest::SetUp();
  }
  void TearDown() override
  {
    // The origin hook outlives the test object, so a 160 left in place would shift the pictures of
    // the tests that follow.
    T_QUARROW_vSetXOriginForTest(nullptr);
    QuarrowTest::TearDown();
  }
  static void Draw(Canvas& c) { T_QUARROW_vDrawQuarrowMenu(c.bmp, nullptr); }
  static std::string Summary(DB_TEXT_TABLE owner)
  {
    char t[256];
    T_QUARROW_vPopupSummary(Item(VUSK_ADVANCED, owner), t, sizeof t);
    return t;
  }
};

}  // namespace

TEST_F(QuarrowDraw, TheLakeNameIsCutPast40CharactersAndShownLiterally)
{
  char out[64];
  const std::string forty(40, 'a');
  T_QUARROW_vTitleName(forty.c_str(), out, sizeof out);
  EXPECT_EQ(std::string(out), forty);
  // One character more gives 39 letters and three dots, 42 in all, so the dots are not counted
  // within the 40.
  T_QUARROW_vTitleName((forty + "b").c_str(), out, sizeof out);
  EXPECT_EQ(std::string(out), std::string(39, 'a') + "...");
  T_QUARROW_vTitleName("100% %s%n Lake", out, sizeof out);
  EXPECT_STREQ(out, "100% %s%n Lake");
}

TEST_F(QuarrowDraw, TheOptionsTabWithTheLakesNameAndPreview)
{
  Open(0);
  // The name goes in through "%s" so that its own percent signs are stored as text and reach the
  // title code unchanged.
  snprintf(g_QUARROW.cLakeName, sizeof g_QUARROW.cLakeName, "%s", "Birch Lake 100% %s");
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT, kBackground);
  Draw(c);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "quarrow_options"));
  for (PIXEL y = 0; y < SCREEN_HEIGHT; y++) EXPECT_EQ(c.at(79, y), kBackground) << "the menu starts at x 80";
}

TEST_F(QuarrowDraw, WithTheDataBoxColumnTheMenuStartsAt160AndEndsAtTheRightEdge)
{
  Open(0);
  T_QUARROW_vSetXOriginForTest([]() -> U32 { return 160; });
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT, kBackground);
  Draw(c);
  // The start values are reversed: with nothing drawn they stay SCREEN_WIDTH and -1, and both
  // checks fail.
  int left = SCREEN_WIDTH, right = -1;
  for (const auto& p : c.changed(kBackground)) left = std::min(left, p.first), right = std::max(right, p.first);
  EXPECT_EQ(left, 160);
  EXPECT_EQ(right, SCREEN_WIDTH - 1);
}

TEST_F(QuarrowDraw, TheLakeRegionLineShowsTheSetRegions)
{
  Open(0);
  EXPECT_EQ(Summary(T_QUARROW_txtLakeRegion), "Entire Lake");
  Set("CS09", 1), Set("CS10", 1);
  EXPECT_EQ(Summary(T_QUARROW_txtLakeRegion), "Inlets, Main Lake/Channel");
  Set("CS11", 1), Set("CS12", 1);
  const std::string all = Summary(T_QUARROW_txtLakeRegion);
  // rfind from position 0 yields 0 just when the text begins with the two titles.
  EXPECT_EQ(all.rfind("Inlets, Main Lake/Channel", 0), 0u) << all;
  EXPECT_EQ(all.substr(all.size() - 3), "...") << "the titles that fit, then \"...\"";
  EXPECT_EQ(Summary(T_QUARROW_txtStructure), "") << "\"Limit Search to Spot on Spots\" is never listed";
}

TEST_F(QuarrowDraw, HalfWayFills182ColumnsAndLoadingShowsOnlyItsBox)
{
  Canvas fill(1, 26);
  const POINT origin = {0, 0};
  G_ICON_vPut(fill.bmp, &QZ_Ornax_Quarrow_ProgressBar_Fill, &origin);
  // The fill picture supplies the colour to look for, so new artwork needs no change here.
  const COLOR colour = fill.at(0, 13);
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT, kBackground);
  T_QUARROW_vDrawProgressBar(c.bmp, 50, T_QUARROW_txtSearching);
  int columns = 0;
  // Each match adds 1. The scan covers 364 columns, x 218 to 581, and 50 percent of them is 182.
  for (PIXEL x = 190 + 28; x < 190 + 28 + 364; x++) columns += c.at(x, 225) == colour;  // inside the tray
  EXPECT_EQ(columns, 182);

  Canvas loading(SCREEN_WIDTH, SCREEN_HEIGHT, kBackground);
  Draw(loading);  // no lake opened: loading
  const auto drawn = loading.changed(kBackground);
  ASSERT_FALSE(drawn.empty());
  for (const auto& p : drawn) {
    EXPECT_GE(p.first, 190);
    EXPECT_LT(p.first, 190 + 420);
    EXPECT_GE(p.second, 176);
    EXPECT_LT(p.second, 176 + 128);
  }
}

TEST_F(QuarrowDraw, AnOpenListAndThePresetFlyouts)
{
  Open(0);
  ToTab(VUSK_ADVANCED);
  Set("CS39", 3);
  ToRow(3);  // "Depth/Slope"
  Key(CURSOR_EAST);
  Key(CURSOR_SOUTH), Key(CURSOR_SOUTH);  // "Depth End"
  Key(CURSOR_EAST, 1), Key(CURSOR_EAST, 2), Key(CURSOR_EAST, 3);
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT, kBackground);
  Draw(c);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "quarrow_depth_slope"));
  // Checking the selected title as well tells a wrong key path from a changed picture.
  EXPECT_STREQ(T_QUARROW_pEnglish(g_QUARROW.pSelectedSubmenuItem->pMenuTitle), "Depth End");

  Exit();
  ToRow(1);
  Key(CURSOR_EAST);
  Key(CURSOR_SOUTH), Key(CURSOR_SOUTH);
  Key(CURSOR_EAST);
  Canvas f(SCREEN_WIDTH, SCREEN_HEIGHT, kBackground);
  Draw(f);
  EXPECT_TRUE(GOLDEN_Matches(f.bmp, "quarrow_presets"));
  EXPECT_STREQ(T_QUARROW_pEnglish(g_QUARROW.pSelectedFlyoutSubmenuItem->pMenuTitle), "Structure");
}
