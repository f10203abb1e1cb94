// The current track: recording on and off with its menus, save with and without a clock, tracks
// that look alike, a full track store, and clearing.
#include <filesystem>

#include "route_fixture.h"
#include "t_nav_data.h"
#include "t_nav_track.h"

using namespace nav_test;

namespace {

class NavTrack : public RouteTest {
 protected:
  void SetUp() override
  {
    RouteTest::SetUp();
    for (U16 i = 0; i < NAV_MAX_TRACKS; i++) *T_NAV_pGetTrackHeader(i) = TRACK_HEADER_V3{};
    U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
    U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kBoat.x, kBoat.y}, 0, FALSE);
    U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kBoat.x, kBoat.y + 10}, 0, FALSE);
    T_NAV_CALLS_vClear();
  }
};

TEST_F(NavTrack, StartAndStopSwapTheMenusAndStopDiscardsTheTrack)
{
  T_NAV_vStopTrack();
  EXPECT_FALSE(g_NAV_bTrackEnable.load());
  EXPECT_EQ(U32Item("CTRE"), (U32)FALSE);
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 0u);
  auto mail = Menu();
  EXPECT_EQ(Count(mail, CMD_ID_UNREGISTER_MENU_ITEM, "Save Current Track"), 23);
  EXPECT_EQ(Count(mail, CMD_ID_REGISTER_MENU_ITEM, "Current Track"), 1);
  T_NAV_vStartTrack();
  EXPECT_TRUE(g_NAV_bTrackEnable.load());
  EXPECT_EQ(U32Item("CTRE"), (U32)TRUE);
  mail = Menu();
  EXPECT_EQ(Count(mail, CMD_ID_REGISTER_MENU_ITEM, "Clear Current Track"), 23);
  EXPECT_EQ(Count(mail, CMD_ID_REGISTER_MENU_ITEM, "Current Track"), 1);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
}

TEST_F(NavTrack, SaveNamesTheTrackByTheClockAndEmptiesIt)
{
  const std::string log = Logged([] { T_NAV_vSaveCurrentTrack(); });
  const TRACK_HEADER_V3* saved = T_NAV_pGetTrackHeader(0);
  ASSERT_EQ(saved->u16Count, 2u);
  const std::string name(saved->sName, strnlen(saved->sName, sizeof saved->sName));
  EXPECT_EQ(name, "07/27/25 3:30 PM") << "date and time in the unit's zone and formats";
  EXPECT_TRUE(Has(log, "Note: Track " + name + " Saved"));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup((U16)(0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID() | 0))) << "filed in the default group";
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 0u);
}

// Two runs of the simulator start at one time and place: the tracks they save look alike, and each
// is still a track of its own, linked, and both are there after the next start. (The second's
// link was once refused as the same content, the "saved" note shown and the start swept it.)
TEST_F(NavTrack, TracksThatLookAlikeAreEachSavedAndLinked)
{
  const TRACK_V3 recorded = g_NAV_CurrentTrack;
  T_NAV_vSaveCurrentTrack();
  g_NAV_CurrentTrack = recorded;
  const std::string log = Logged([] { T_NAV_vSaveCurrentTrack(); });
  EXPECT_TRUE(T_NAV_DATA_bTrackCompareEX(T_NAV_pGetTrackHeader(0), T_NAV_pGetTrackHeader(1))) << "alike";
  EXPECT_TRUE(Has(log, "Saved"));
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 0u);
  for (int start = 0; start < 2; start++) {
    for (U16 i : {0, 1}) {
      EXPECT_EQ(T_NAV_pGetTrackHeader(i)->u16Count, 2u) << i << (start ? " after the next start" : "");
      EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup((U16)(0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID() | i))) << i;
    }
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_vInitTracksWaypointsRoutes();
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
}

// A save the store cannot link (without a clock a track is no item a group takes) is told as
// failed and keeps the current track; nothing is left for the next start to sweep. A full track
// store keeps it too.
TEST_F(NavTrack, ASaveThatCannotBeLinkedOrAFullStoreKeepsTheTrack)
{
  H_DATABASE_vDeleteEntry(FCC("IDTM"));  // no clock
  U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kBoat.x, kBoat.y}, 0, FALSE);
  *T_NAV_pGetTrackHeader(0) = TRACK_HEADER_V3{1, 0, 5, {}, {}, {}, {}, "X"};
  std::string log = Logged([] { T_NAV_vSaveCurrentTrack(); });
  EXPECT_TRUE(Has(log, "Error: The track could not be saved.")) << log;
  EXPECT_FALSE(Has(log, "Saved"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(T_NAV_pGetTrackHeader(1)->u16Count, 0u) << "no track stored unlinked";
  EXPECT_FALSE(std::filesystem::exists(std::string(L_UTILS_cpGetPathnamePtr()) + "/tracks/1"));
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 3u) << "the track stays";
  for (U16 i = 0; i < NAV_MAX_TRACKS; i++) T_NAV_pGetTrackHeader(i)->u16Count = 1;
  log = Logged([] { T_NAV_vSaveCurrentTrack(); });
  EXPECT_TRUE(Has(log, "Error: No more tracks can be saved. Out of track memory."));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 3u) << "the track stays";
}

TEST_F(NavTrack, ClearEmptiesAndRecordingGoesOn)
{
  T_NAV_vClearCurrentTrack();
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 0u);
  EXPECT_TRUE(g_NAV_bTrackEnable.load());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
}

}  // namespace
