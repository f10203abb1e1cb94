// The "AIS" menu: registered once, on the NMEA task's call, in its order and place; it tells the
// radar and marks AIS as available for the rest of the run; its two actions click.
#include <vector>

#include "l_sema.h"
#include "nav_fixture.h"
#include "nav_mail.h"
#include "t_chart_info.h"
#include "t_nav.h"
#include "t_nav_ais_menu.h"
#include "t_nav_radar_seam.h"
#include "t_nmea_nav_seam.h"
#include "test_wait.h"

using namespace nav_test;

namespace {

std::vector<BOOLEAN> g_radarTold;
void RadarTold(BOOLEAN b) { g_radarTold.push_back(b); }

class AisMenu : public NavTask {
 protected:
  nav_mail::Recorder mail;
  NAV_RADAR_CALLS radar{};
  void SetUp() override
  {
    NavTask::SetUp();
    T_NAV_AIS_vResetForTest();
    g_radarTold.clear();
    radar.pfnSetAisConnected = RadarTold;
    T_NAV_vRegisterRadarCalls(&radar);
    mail.Start();
  }
  void TearDown() override
  {
    mail.Stop();
    T_NAV_vRegisterRadarCalls(nullptr);
    T_NAV_AIS_vResetForTest();
    NavTask::TearDown();
  }
};

TEST_F(AisMenu, TheNmeaTaskCallsRegistersOnceInOrder)
{
  EXPECT_FALSE(T_NAV_bIsAISAvailable());
  mail.Drain();
  // The NMEA task reaches the registration through the calls the navigation task installed.
  T_NMEA_pNavCalls()->pfnSetupAISMenuItems();
  const std::vector<nav_mail::MenuMail> items = nav_mail::MenuItems(mail.Drain());
  std::vector<std::string> got;
  for (const nav_mail::MenuMail& m : items) got.push_back(m.place + "/" + m.title);
  EXPECT_EQ(got, (std::vector<std::string>{"tab:Accessories/AIS", "sub:AIS/Tracking Target", "sub:AIS/CPA Limits",
                                           "sub:AIS/Target List", "sub:AIS/Target Course Line", "sub:AIS/MMSI Label",
                                           "hot:-1/1/Nearest Target Vessel"}))
      << "the last: the chart information menu's item";
  for (const nav_mail::MenuMail& m : items) EXPECT_EQ(M_BASIC, m.d.menuUserLevel) << m.title;
  EXPECT_TRUE(T_NAV_bIsAISAvailable());
  EXPECT_EQ(g_radarTold, std::vector<BOOLEAN>{TRUE});
  T_NAV_vSetupAISMenuItems();
  EXPECT_TRUE(nav_mail::MenuItems(mail.Drain()).empty());
  EXPECT_EQ(1u, g_radarTold.size());
  EXPECT_TRUE(T_NAV_bIsAISAvailable());
}

TEST_F(AisMenu, ItemsCarryTheirKeysAndActions)
{
  mail.Drain();
  T_NAV_vSetupAISMenuItems();
  const std::vector<nav_mail::MenuMail> items = nav_mail::MenuItems(mail.Drain());
  ASSERT_EQ(7u, items.size());
  EXPECT_EQ(FCC("SAIS"), items[1].d.parameters.selector.FourCharId);
  EXPECT_EQ(T_NAV_vAisCPALimit, items[2].d.parameters.action.pt2Function);
  EXPECT_EQ(T_NAV_vAisTargetList, items[3].d.parameters.action.pt2Function);
  EXPECT_EQ(FCC("STCL"), items[4].d.parameters.slider.FourCharId);
  EXPECT_EQ(FCC("SLBL"), items[5].d.parameters.selector.FourCharId);
  EXPECT_EQ(T_CHART_INFO_vChartInfoNearestTargetVessel, items[6].d.parameters.action.pt2Function);
}

TEST_F(AisMenu, ActionsClickGoodWhenTheirDialogOpens)
{
  test_support::TakeSignal(SEMA_KEYCLICK_GOOD);
  test_support::TakeSignal(SEMA_KEYCLICK_BAD);
  T_NAV_vAisCPALimit();
  EXPECT_TRUE(test_support::TakeSignal(SEMA_KEYCLICK_GOOD));
  T_NAV_vAisTargetList();  // the list dialog is not built yet: it does not open
  EXPECT_TRUE(test_support::TakeSignal(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(test_support::TakeSignal(SEMA_KEYCLICK_GOOD));
}

}  // namespace
