// Compiled alone: its helpers have the names of another test file's of this folder.
// Routes, stored tracks and Trailixs in the store: slot choice, flash files, the routes that
// use a waypoint, track names and display settings.
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"
#include "twr_fixture.h"
#include "u_nav.h"

using namespace twr_test;

namespace {

ROUTE Route(BOOLEAN notShared, U32 time, U16 point = 7)
{
  ROUTE r = {};
  r.nCount = 2;
  r.bRtNotShared = notShared;
  r.u32DateTime = time;
  r.anWaypoint[0] = 1;
  r.anWaypoint[1] = point;
  return r;
}

class StoredObjects : public Store {};

TEST_F(StoredObjects, RouteSlotsAndFiles)
{
  const ROUTE locked = Route(TRUE, 5);
  EXPECT_EQ(49, T_NAV_nAddRoute(&locked));
  EXPECT_EQ(48, T_NAV_nAddRoute(&locked));
  EXPECT_EQ(48u, U32Item(FCC("CLRT")));
  EXPECT_TRUE(FlashHas("routes", 49));
  const ROUTE shared = Route(FALSE, 0);
  SetU32(FCC("IDTM"), 999);
  EXPECT_EQ(0, T_NAV_u16RouteAdd(&shared));
  EXPECT_EQ(999u, T_NAV_pGetRoute(0)->u32DateTime) << "the time of a route added without one";
  EXPECT_EQ(0, memcmp(T_NAV_pGetRoute(0), T_NAV_TWR_pGetRouteBackup(0), sizeof(ROUTE)));
  ROUTE empty = {};
  H_DATABASE_vDeleteEntry(FCC("IDTM"));
  EXPECT_EQ(1, T_NAV_u16RouteAdd(&empty));
  EXPECT_FALSE(FlashHas("routes", 1)) << "an empty route is not kept";
  EXPECT_EQ(1, T_NAV_u16RouteAdd(&shared)) << "its slot stays free";

  // a separator at 25 with shared routes up to 24 refuses another shared one
  for (U32 i = 0; i < 25; i++) T_NAV_vRouteStore(i, &shared, FALSE);
  T_NAV_TWR_vSetRouteLayout(24, 48, 25);
  EXPECT_EQ(0xFFFF, T_NAV_u16FindAvailableRoute(FALSE));
  EXPECT_EQ(47, T_NAV_u16FindAvailableRoute(TRUE));
  ROUTE copy = {};
  T_NAV_vCopyRoute(49, &copy);
  EXPECT_EQ(T_NAV_u16FindRoute(&copy), 48) << "the lowest slot of equal content";
}

TEST_F(StoredObjects, RoutesUsingAWaypointNewestFirst)
{
  const struct {
    U32 times[6];
    S32 want[5];
  } cases[] = {{{10, 60, 20, 50, 40, 30}, {60, 50, 40, 30, 20}}, {{10, 60, 20, 50, 40, 5}, {60, 50, 40, 20, 5}}};
  for (const auto& c : cases) {
    for (U32 i = 0; i < 6; i++) {
      const ROUTE r = Route(FALSE, c.times[i], 300);
      T_NAV_vRouteStore(i, &r, FALSE);
    }
    S32 list[5];
    EXPECT_EQ(5, T_NAV_vGetRoutesUsingWaypoint(300, list));
    for (int k = 0; k < 5; k++) EXPECT_EQ((U32)c.want[k], T_NAV_pGetRoute((U32)list[k])->u32DateTime) << k;
    EXPECT_EQ(0, T_NAV_vGetRoutesUsingWaypoint(301, list));
    EXPECT_EQ(-1, list[0]);
    EXPECT_TRUE(T_NAV_bWaypointUsedInSavedRoute(300));
  }
}

TEST_F(StoredObjects, TrackNamesFilesAndSettings)
{
  static TRACK t;
  U_NAV_vClearTrack(&t.tHeader);
  t.tHeader.u16Count = 3;
  SetU32(FCC("SNRC"), 16);
  SetU32(FCC("SNDV"), 1);
  EXPECT_EQ(0, T_NAV_nAddTrack(&t, 77, nullptr, FALSE));
  EXPECT_STREQ("01", T_NAV_pGetTrackHeader(0)->sName);
  EXPECT_LT(T_NAV_nGetTrackColor(0), 15u);
  EXPECT_TRUE(FlashHas("tracks", 0));
  for (int i = 1; i < 5; i++) T_NAV_nAddTrack(&t, 77, "Mine", FALSE);
  EXPECT_EQ(5, T_NAV_nAddTrack(&t, 77, nullptr, FALSE));
  EXPECT_STREQ("06", T_NAV_pGetTrackHeader(5)->sName);
  T_NAV_vRenameTrack(5, "Evening");
  EXPECT_STREQ("Evening", T_NAV_NVRAM_pLoadTrack(5)->tHeader.sName) << "renamed in its file";
  T_NAV_NVRAM_vReleaseTrack();
  T_NAV_vDeleteTrack(5, FALSE);
  EXPECT_FALSE(FlashHas("tracks", 5));
  EXPECT_EQ(0, T_NAV_pGetTrackHeader(5)->u16Count);

  SetU32(FCC("SNRC"), 5);
  T_NAV_nAddTrack(&t, 77, nullptr, FALSE);
  EXPECT_EQ(5u, T_NAV_nGetTrackColor(5));
  T_NAV_bSetTrackStyle(9, 3);
  EXPECT_EQ(3u << 4, U32Item(FCC("SNS2")) & 0xF0) << "track 9 is the second nibble of 'SNS2'";
  H_DATABASE_vDeleteEntry(FCC("SNS1"));
  H_DATABASE_vDeleteEntry(FCC("SNC1"));
  EXPECT_EQ(4u, T_NAV_nGetTrackStyle(1));
  EXPECT_EQ(16u, T_NAV_nGetTrackColor(1));

  // track 40 is bit 8 of 'SNV2'; an unreadable item counts as all visible
  H_DATABASE_vDeleteEntry(FCC("SNV2"));
  EXPECT_TRUE(T_NAV_bGetTrackVisibility(40));
  T_NAV_vSetTrackVisibility(40, FALSE);
  EXPECT_EQ(~(1u << 8), U32Item(FCC("SNV2")));
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(40));
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(50));
}

// The tracks a view is offered: visible ones whose box meets the square about the centre,
// also across the date line; hidden and free slots are passed over.
TEST_F(StoredObjects, VisibleTracksInAView)
{
  struct Box {
    U32 slot;
    POINT ll, ur;
  };
  const Box boxes[] = {
      {2, {1000, 1000}, {3000, 2000}},               // about (0, 0)
      {4, {20030000, -500}, {20038000, 500}},        // east of the date line
      {6, {5000, 5000}, {9000, 9000}},               // 5,000 m north of (0, 0): outside
      {8, {-3000, -2000}, {-1000, 4000}},            // about (0, 0), but hidden
      {10, {-20038000, -4000}, {-20036000, -3000}},  // west of the date line
  };
  for (const Box& b : boxes) {
    TRACK_HEADER* h = T_NAV_pGetTrackHeader(b.slot);
    h->u16Count = 5, h->ptLowerLeft = b.ll, h->ptUpperRight = b.ur;
    T_NAV_vSetTrackVisibility(b.slot, b.slot != 8);
  }
  T_NAV_vSetTrackVisibility(12, TRUE);  // a free slot's zero box lies at the centre: not offered
  POINT centre = {-20036700, 0};        // 1,600 m east of the date line: slot 4 ends 1,900 m west
  std::vector<S32> offered;
  S32 n = -1;
  TRACK_HEADER* h = nullptr;
  while (T_NAV_bScanVisibleTracks(&centre, 4000, &n, &h)) {
    EXPECT_EQ(T_NAV_pGetTrackHeader((U32)n), h);
    offered.push_back(n);
  }
  EXPECT_EQ(NAV_MAX_TRACKS, n);
  EXPECT_EQ((std::vector<S32>{4, 10}), offered);
  centre = {0, 0};
  offered.clear();
  for (n = -1; T_NAV_bScanVisibleTracks(&centre, 4000, &n, &h);) offered.push_back(n);
  EXPECT_EQ((std::vector<S32>{2}), offered) << "slot 6 too far, 8 hidden, 12 free";
}

TEST_F(StoredObjects, TrailixSlotsAndFiles)
{
  TRAILIX t = {};
  t.tHeader.nCount = 4;
  t.tHeader.u64UID = 12345;
  strcpy(t.tHeader.sName, "Loop");
  EXPECT_EQ(0, T_NAV_u16TrailixAdd(&t));
  EXPECT_TRUE(FlashHas("trailixs", 0));
  EXPECT_EQ(1, T_NAV_TWR_u16GetTrailixCount());
  EXPECT_EQ(0, T_NAV_u16FindTrailixByUid(12345));
  EXPECT_EQ(0, T_NAV_u16FindTrailix(T_NAV_pGetTrailix(0)));
  TRAILIX none = {};
  EXPECT_EQ(1, T_NAV_u16TrailixAdd(&none));
  EXPECT_FALSE(FlashHas("trailixs", 1)) << "one without points takes no slot";
  EXPECT_EQ(1, T_NAV_u16FindAvailableTrailix());
  EXPECT_TRUE(T_NAV_bDeleteTrailix(0, FALSE));
  EXPECT_FALSE(FlashHas("trailixs", 0));
  EXPECT_FALSE(T_NAV_bDeleteTrailix(0, FALSE));
  EXPECT_EQ(0, T_NAV_TWR_u16GetTrailixCount());
  EXPECT_FALSE(T_NAV_bSaveTrailix(50, &t, FALSE));
}

}  // namespace
