// The current track: recording on and off with its menus, save with and without a clock, a
// full track store, and clearing.
#include "route_fixture.h"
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

TEST_F(NavTrack, WithoutAClockTheStoreNamesItAndAFullStoreKeepsIt)
{
  H_DATABASE_vDeleteEntry(FCC("IDTM"));  // no clock
  U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kBoat.x, kBoat.y}, 0, FALSE);
  *T_NAV_pGetTrackHeader(0) = TRACK_HEADER_V3{1, 0, 5, {}, {}, {}, {}, "X"};
  T_NAV_vSaveCurrentTrack();
  EXPECT_EQ(std::string(T_NAV_pGetTrackHeader(1)->sName), "02");
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup((U16)(0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID() | 1)))
      << "a track without a date is no item a group takes";
  for (U16 i = 0; i < NAV_MAX_TRACKS; i++) T_NAV_pGetTrackHeader(i)->u16Count = 1;
  U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{kBoat.x, kBoat.y}, 0, FALSE);
  const std::string log = Logged([] { T_NAV_vSaveCurrentTrack(); });
  EXPECT_TRUE(Has(log, "Error: No more tracks can be saved. Out of track memory."));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 1u) << "the track stays";
}

TEST_F(NavTrack, ClearEmptiesAndRecordingGoesOn)
{
  T_NAV_vClearCurrentTrack();
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 0u);
  EXPECT_TRUE(g_NAV_bTrackEnable.load());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
}

}  // namespace
