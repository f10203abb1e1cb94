// The pop-up chart window: switching it off invalidates the panes and the pictures, the saved
// columns serve an unchanged frame, and a new width composes afresh.
#include <gtest/gtest.h>

#include <vector>

#include "chart_fixture.h"
#include "g_color.h"
#include "t_chart_int.h"
#include "t_chart_popup.h"
#include "t_chart_view.h"

using namespace chart_test;

namespace {

// Drives the pop-up chart through its enable switch and draw call, then reads single pixels and
// counters to tell a fresh composition from a copy of the saved one. The fixture fills the
// database, wraps its own buffer in a bitmap and hooks in an item-drawing callback that records
// into the two globals here. TearDown removes the hook and switches the window off, since both
// outlive the fixture object.
int g_selectedDraws = 0;
const U16* g_items = nullptr;

class Popup : public ChartTest {
 protected:
  std::vector<U32> buf = std::vector<U32>(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP bmp{};
  WINDOW_SPECIFICATION ws{};
  const U16 items[3] = {4, 0x1002, 0xFFFF};
  const POINT centre = {1000000, 2000000};
  void SetUp() override
  {
    ChartTest::SetUp();
    T_CHART_POPUP_vResetForTest();
    T_CHART_VIEW_vResetForTest();
    G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &bmp, buf.data());
    SetU32("IPFI", 1);
    SetS32("ILAT", 2000000);
    SetS32("ILON", 1000000);
    SetFloat("IHDG", 0.0f);
    SetS32("INCN", 14);
    ws.currentLayer = NAV_GROUP_MAIN_LAYER;
    // Top is greater than bottom because y counts upwards here. Both side edges are inclusive, so
    // the width is 599 - 200 + 1 = 400.
    ws.drawWindow = WINDOW_LOCATION{.s32ClipLeft = 200, .s32ClipTop = 400, .s32ClipRight = 599, .s32ClipBottom = 100};
    g_selectedDraws = 0;
    g_items = nullptr;
    T_CHART_POPUP_vSetDrawSelected([](NAV_VIEW_INFO*, const U16* p) {
      g_selectedDraws++;
      g_items = p;
    });
    T_CHART_vEnableChartInPopupWindow(TRUE);
  }
  void TearDown() override
  {
    T_CHART_POPUP_vSetDrawSelected(nullptr);
    T_CHART_vEnableChartInPopupWindow(FALSE);
    ChartTest::TearDown();
  }
  // Flips y, as physical rows count from the top: y 0 reads row SCREEN_HEIGHT - 1.
  COLOR At(S32 x, S32 y) { return G_PIXEL_colorGetPhysicalPixel(&bmp, x, SCREEN_HEIGHT - 1 - y); }
  void Draw() { T_CHART_vDrawChartInPopupWindow(&bmp, &ws, &centre, items); }
};

TEST_F(Popup, SwitchingOffInvalidatesBothPanesAndThePictures)
{
  // The flags start cleared, so enabling an already enabled window can be seen to leave them
  // alone.
  for (BOOLEAN left : {FALSE, TRUE}) T_CHART_pBitmapState(left)->bInvalidateSavedBitmap = FALSE;
  g_CHART.bInvalidateChartImages.store(false);
  T_CHART_vEnableChartInPopupWindow(TRUE);
  EXPECT_FALSE(T_CHART_pBitmapState(FALSE)->bInvalidateSavedBitmap);
  EXPECT_FALSE(g_CHART.bInvalidateChartImages.load());
  T_CHART_vEnableChartInPopupWindow(FALSE);
  EXPECT_TRUE(T_CHART_pBitmapState(FALSE)->bInvalidateSavedBitmap);
  EXPECT_TRUE(T_CHART_pBitmapState(TRUE)->bInvalidateSavedBitmap);
  EXPECT_TRUE(g_CHART.bInvalidateChartImages.load());
  G_BMP_vSet(&bmp, 0x0F0F);
  Draw();
  EXPECT_EQ(At(400, 250), 0x0F0F) << "off: nothing is drawn";
  EXPECT_EQ(g_selectedDraws, 0);
}

TEST_F(Popup, AnUnchangedFrameCopiesTheSavedColumnsBackAndDrawsTheItems)
{
  Draw();
  EXPECT_EQ(T_CHART_pBitmapState(FALSE)->eSavedBitmapState, SBS_COMPLETE) << "no charts: the grid alone";
  EXPECT_EQ(At(201, 101), gCOLOR_pcolColorTable[100]);
  EXPECT_EQ(T_CHART_ptPopupCenterMM().x, centre.x);
  EXPECT_EQ(S32Item("ICPM"), 1 << (32 - 14));
  // Marks the saved copy, so 0x1234 on the cleared page can only have come from there.
  G_BMP_vSet(T_CHART_pSavedWindow(), 0x1234);
  G_BMP_vSet(&bmp, 0);
  Draw();
  EXPECT_EQ(At(201, 101), 0x1234) << "the saved columns";
  EXPECT_EQ(At(199, 101), 0) << "only the window's";
  EXPECT_EQ(g_selectedDraws, 2);
  EXPECT_EQ(g_items, items);
}

TEST_F(Popup, ANewWidthComposesAfresh)
{
  Draw();
  G_BMP_vSet(T_CHART_pSavedWindow(), 0x1234);
  // Shrinks the window from 400 to 300 columns; the marked copy must then not be used.
  ws.drawWindow.s32ClipRight = 499;
  Draw();
  EXPECT_EQ(At(201, 101), gCOLOR_pcolColorTable[100]);
  EXPECT_EQ(T_CHART_pLastPopupView()->nWindowWidth, 300);
}

TEST_F(Popup, WithoutTheScaleOnlyTheBackground)
{
  EmptyDatabase();
  // Emptying the database removed IPFI too. Only that is put back, so INCN, position and heading
  // stay absent.
  SetU32("IPFI", 1);
  Draw();
  EXPECT_EQ(At(400, 250), gCOLOR_pcolColorTable[100]);
  EXPECT_EQ(g_selectedDraws, 0);
}

}  // namespace
