// The navigation defaults: international and domestic values, stored values surviving a start
// and replaced by a forced run, the items always written at P_DEFAULT_SETTING, and the reset of
// the navigation state.
#include "route_fixture.h"
#include "model.h"
#include "t_nav_defaults.h"
#include "t_nav_group.h"
#include "t_nav_mob.h"

using namespace nav_test;

namespace {

// Runs T_NAV_vSetDefaultSettings on a prepared database and reads the items back. The model and a
// few other items choose which values are written; the argument decides whether a stored value is
// kept (FALSE) or replaced (TRUE). The priority of a written item is found by trying to overwrite
// it, not by reading it. The last test starts navigation and opens a window first, to see that a
// forced run ends both.
class NavDefaults : public RouteTest {
 protected:
  void Model(bool domestic) { SetU32("SMDL", domestic ? MODEL_DOMESTIC : MODEL_DEFAULT); }
  // The item was written at a priority a settings-file value (P_NVR) cannot replace.
  static bool HeldAboveNVR(const char* key)
  {
    DB_DATA_TYPE before = {}, after = {};
    H_DATABASE_bFetch(Id(key), &before, nullptr, nullptr);
    DB_DATA_TYPE probe = before;
    // Flipping the lowest bit gives a value sure to differ: 16 is probed with 17. If the next
    // fetch gives 17 the write was taken and the result is false; if it still gives 16 the item
    // was held.
    probe.u32Val = before.u32Val ^ 1u;
    H_DATABASE_bUpdateValue(Id(key), probe, P_NVR);
    H_DATABASE_bFetch(Id(key), &after, nullptr, nullptr);
    // Puts the old value back, at P_NORMAL and not at the priority it was found with.
    H_DATABASE_bUpdateValue(Id(key), before, P_NORMAL);
    return after.u32Val == before.u32Val;
  }
  // Writes a float as the settings file would, at P_NVR, the priority an ordinary start has to
  // respect.
  static void Stored(const char* key, F32 v)
  {
    H_DATABASE_bUpdateEverythingFloat(Id(key), v, P_NVR, D_DISTANCE, nullptr, DB_NEVER_STALE);
  }
};

TEST_F(NavDefaults, InternationalAndDomesticValues)
{
  struct Row {
    const char* key;
    double international, domestic;
  } rows[] = {
      {"SNAO", 100.0, 91.44}, {"SNTD", 5.0, 4.8768}, {"SNAA", 50.0, 45.72}, {"SPCR", 9.0, 9.144},
      {"SACX", 15.24, 15.24}, {"SWH0", 3.0, 3.048}, {"SRDS", 2.0, 2.1336}, {"SM10", 6.0, 6.096},
  };
  for (bool domestic : {false, true}) {
    // Each pass starts from an empty database, so the second cannot read values left by the first.
    EmptyDatabase();
    Model(domestic);
    T_NAV_vSetDefaultSettings(FALSE);
    // The expected values are doubles and the items floats, hence the tolerance.
    for (const Row& r : rows) EXPECT_NEAR(Float(r.key), domestic ? r.domestic : r.international, 1e-3) << r.key << domestic;
    EXPECT_EQ(S32Item("SNLT"), domestic ? 2944465 : 6532084);
    EXPECT_EQ(S32Item("SNLN"), domestic ? -8930670 : -117220);
    EXPECT_EQ(S32Item("SLTZ"), -300);
    EXPECT_EQ(U32Item("SNCC"), 9u);
    EXPECT_EQ(U32Item("SNTV"), 0xFFFFFFFFu);
    EXPECT_EQ(S32Item("INCN"), 16);
    EXPECT_EQ(U32Item("SVNA"), (U32)TRUE);
    EXPECT_EQ(S32Item("SZCO"), 40);
    EXPECT_EQ(U32Item("ITWP"), (U32)NAV_NO_WAYPOINT);
  }
}

TEST_F(NavDefaults, TheDefaultPositionTable)
{
  struct Row {
    bool ice, domestic;
    S32 lat, lon;
  } rows[] = {{true, false, 5796519, -10440756}, {false, false, 6532084, -117220}, {false, true, 2944465, -8930670}};
  // With SICE set, the international model gives 5796519, -10440756 in place of its usual 6532084,
  // -117220.
  for (const Row& r : rows) {
    EmptyDatabase();
    Model(r.domestic);
    SetBool("SICE", r.ice);
    T_NAV_vSetDefaultSettings(FALSE);
    EXPECT_EQ(S32Item("SNLT"), r.lat);
    EXPECT_EQ(S32Item("SNLN"), r.lon);
  }
}

TEST_F(NavDefaults, AStoredValueSurvivesAStartAndAForcedRunReplacesIt)
{
  // 33 is neither model's default (100 and 91.44), so the value read back tells which side won.
  Stored("SNAO", 33.0f);
  T_NAV_vSetDefaultSettings(FALSE);
  EXPECT_FLOAT_EQ(Float("SNAO"), 33.0f);
  T_NAV_vSetDefaultSettings(TRUE);
  EXPECT_FLOAT_EQ(Float("SNAO"), 100.0f);
}

TEST_F(NavDefaults, SomeItemsStayAtTheDefaultPriorityEvenWhenForced)
{
  T_NAV_vSetDefaultSettings(TRUE);
  for (const char* key : {"INCN", "IPEN", "IPPB"}) EXPECT_FALSE(HeldAboveNVR(key)) << key;
  // The contrast: the same forced run holds this item, which shows that the probe can tell the two
  // apart.
  EXPECT_TRUE(HeldAboveNVR("SNAO"));
}

TEST_F(NavDefaults, PointOfSaleWritesThePositionAtTheDefaultPriority)
{
  SetU32("CCST", STATE_POINT_OF_SALE);
  T_NAV_vSetDefaultSettings(TRUE);
  EXPECT_FALSE(HeldAboveNVR("SNLT"));
  // Only CCST changes between the two runs, so the difference in priority comes from it.
  SetU32("CCST", STATE_NORMAL_RUN);
  T_NAV_vSetDefaultSettings(TRUE);
  EXPECT_TRUE(HeldAboveNVR("SNLT"));
}

TEST_F(NavDefaults, AResetEndsNavigationAndClearsTheMOB)
{
  const U16 a = AddNamed(North(100), "A");
  T_NAV_bStartCurrentRouteWithWaypt(a);
  // The same waypoint serves as route target and as MOB, so one reset has to end both.
  g_NAV_u16MOBWaypoint.store(a);
  T_NAV_GROUP_vSetup();  // the nav data manager open: the reset closes it
  ASSERT_TRUE(T_NAV_GROUP_vWindowExist());
  // Forgets the calls made while setting up, so that the counts below cover the reset alone.
  T_NAV_CALLS_vClear();
  T_NAV_vSetDefaultSettings(TRUE);
  EXPECT_EQ(U32Item("INIP"), 0u);
  EXPECT_FALSE(T_NAV_bIsMOBInProgress());
  EXPECT_FALSE(T_NAV_GROUP_vWindowExist());
  EXPECT_FALSE(T_NAV_GROUP_bIsWPMWindowUp());
  const auto mail = Menu();
  EXPECT_EQ(Count(mail, CMD_ID_UNREGISTER_MENU_ITEM, "Remove Grid"), 23);
  EXPECT_EQ(Count(mail, CMD_ID_REGISTER_MENU_ITEM, "Spot Soundings"), 1) << "the chart menus built again";
}

}  // namespace
