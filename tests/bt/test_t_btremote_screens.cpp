// What the remote task draws: the full-screen data bar (both pages, the battery gauge), the sync
// dialog and the sync confirmation, against the reviewed PNGs of tests/golden/bt.
#include <math.h>

#include "btremote_fixture.h"
#include "canvas.h"
#include "golden.h"
#include "g_truetype.h"
#include "u_chart_generic.h"
#include "u_convert.h"

using namespace btremote_test;

namespace {

class BtRemoteScreens : public RemoteTask
{
protected:
  void SetUp() override
  {
    RemoteTask::SetUp();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    U_CONVERT_vInitialiseConversionUtility();
  }
  static void Reading(const char* box, FOURCHARID item, DATA_TYPE type, F32 value)
  {
    DB_DATA_TYPE v = {};
    v.fVal = value;
    H_DATABASE_bUpdateEverything(item, v, P_NORMAL, type, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC_fromString(box), item, P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE);
  }
  static void Readings()
  {
    Set("SFMT", 1);
    H_DATABASE_bUpdateEverythingU32(FCC("YUDP"), U_FEET, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("SUSP"), U_MPH, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("SUHD"), U_DEG_TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("SUDS"), U_STAT_MILES, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    Reading("BDEP", FCC("IDEP"), D_DEPTH, 7.62f);
    Reading("BSPD", FCC("ISPD"), D_SPEED, 2.2f);
    Reading("BHDG", FCC("IHDG"), D_HEADING, 47.0f);
    Reading("BVLT", FCC("IVLT"), D_VOLTAGE, 12.6f);
    Reading("BXTE", FCC("IXTE"), D_DISTANCE, 160.9f);
    Reading("BBRG", FCC("IBRG"), D_HEADING, 312.0f);
  }
  // The data bar as the view task draws it, drawn twice so that the blink shows the readings.
  static void DrawBar(Canvas* c)
  {
    T_BTREMOTE_vDrawRemoteInfoLayer(c->bmp, nullptr);
    T_BTREMOTE_vDrawRemoteInfoLayer(c->bmp, nullptr);
  }
  // Height of the gauge's column of colour c at x (right of the battery symbol), from y 416 up.
  static int Column(const Canvas& c, PIXEL x, COLOR colour)
  {
    int h = 0;
    while (416 + h < 480 && c.at(x, 416 + h) == colour) h++;
    return h;
  }
};

// The data-box key's short press shows the bar; page 2 after a hold. "battery: 87" gives nine
// bars, 53 pixels high.
TEST_F(BtRemoteScreens, TheDataBarsTwoPages)
{
  Set("SMSU", 1);
  Readings();
  StartNormal();
  Line("battery: 87");
  EXPECT_EQ(Item("IBRB"), 87u);
  Tap(REMOTE_KEY_DATA_BOX, 1000);
  ASSERT_TRUE(btremote::g_remote.bDataBarDisplayOn);
  Canvas page1(800, 480);
  DrawBar(&page1);
  EXPECT_TRUE(GOLDEN_Matches(page1.bmp, "remote_data_bar_page1"));
  EXPECT_EQ(Column(page1, 787, 0x3DA9), 53);
  EXPECT_EQ(Column(page1, 752, 0x9ED4), 53);

  Tap(REMOTE_KEY_DATA_BOX, 3000, 1500);
  Canvas page2(800, 480);
  DrawBar(&page2);
  EXPECT_TRUE(GOLDEN_Matches(page2.bmp, "remote_data_bar_page2"));
}

struct GaugeCase {
  U32 percent;
  int height;  // pixels of the block, 6 n - 1
  COLOR wide;  // colour of the wide column
};

TEST_F(BtRemoteScreens, TheBatteryGaugeCountsTenPercentABar)
{
  const GaugeCase cases[] = {
      {100, 59, 0x3DA9}, {87, 53, 0x3DA9}, {21, 17, 0x3DA9}, {20, 11, 0xF800}, {1, 5, 0xF800}, {255, 59, 0x3DA9},
  };
  Start();
  for (const GaugeCase& g : cases) {
    Line(("battery: " + std::to_string(g.percent)).c_str());
    Canvas c(800, 480);
    DrawBar(&c);
    EXPECT_EQ(Column(c, 787, g.wide), g.height) << g.percent << " %";
  }
  Line("battery: 0");  // no charge reported: no gauge
  Canvas none(800, 480);
  DrawBar(&none);
  EXPECT_EQ(Column(none, 787, 0x3DA9) + Column(none, 787, 0xF800), 0);
}

// "Sync New Remote" shows its dialog; normal operation then shows the confirmation box.
TEST_F(BtRemoteScreens, TheSyncDialogAndItsConfirmation)
{
  Start();
  Line("mode: 2");
  T_BTREMOTE_vSyncNewRemote();
  Serve();
  Canvas dialog(800, 480, 0x2A8F);
  T_BTREMOTE_vRenderSyncMessage(dialog.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(dialog.bmp, "remote_sync_dialog"));

  Line("mode: 5");
  ASSERT_TRUE(btremote::g_bSyncComplete);
  Canvas done(800, 480, 0x2A8F);
  T_BTREMOTE_vRenderMessageBox(done.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(done.bmp, "remote_sync_complete"));
}

// The Menu key's box: the action's name over its value, centred right of the readouts' column.
TEST_F(BtRemoteScreens, TheConfirmationBox)
{
  Set("SK63", 1);  // vendor chart, Menu key: "Chart Declutter"
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  StartNormal();
  H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL);
  Serve();
  Tap(REMOTE_KEY_MENU, 5000);
  ASSERT_TRUE(btremote::bConfirmationShown());
  Canvas box(800, 480, 0x2A8F);
  T_BTREMOTE_vRenderMessageBox(box.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(box.bmp, "remote_confirmation_box"));
  T_BTREMOTE_vDispatch(SEMA_TIMER_BT_CONF);  // 2 s after the release: gone
  EXPECT_FALSE(btremote::bConfirmationShown());
}

}  // namespace
