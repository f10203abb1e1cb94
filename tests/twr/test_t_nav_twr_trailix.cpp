// Trailix headers, the backtrack Trailix, the last route from a waypoint and the point list.
#include <memory>

#include "nav_data_fixture.h"
#include "t_nav_twr_trailix.h"

using namespace nav_data_test;

namespace {

// The fixture owns the track and TearDown frees it. Current hands out the bare pointer, which is
// null until a test calls CurrentTrack.
std::unique_ptr<TRACK> g_current;
// Follow records here every index it is called with, so a test can check both that the follow
// callback ran and how often. SetUp clears it because it outlives each test.
std::vector<U16> g_followed;
TRACK* Current() { return g_current.get(); }
void Follow(U16 index) { g_followed.push_back(index); }

class TrailixOps : public CardData {
 protected:
  void SetUp() override
  {
    CardData::SetUp();
    NAV_DATA_CALLS calls = {};
    calls.pfnSetNavUINote = Note, calls.pfnSetNavUIRawNote = RawNote;
    calls.pfnCurrentTrack = Current;
    T_NAV_DATA_vRegisterCalls(&calls);
    T_NAV_DATA_vInstallFollowBackTrack(Follow);
    g_followed.clear();
  }
  void TearDown() override
  {
    // The callback is process-wide state, so it is taken out again before the next test's SetUp.
    T_NAV_DATA_vInstallFollowBackTrack(nullptr);
    g_current.reset();
    CardData::TearDown();
  }
  // A current track of n points dx metres apart eastwards along the equator.
  static void CurrentTrack(int n, S32 dx)
  {
    g_current = std::make_unique<TRACK>();
    memset(g_current.get(), 0, sizeof(TRACK));
    U_NAV_vClearTrack(&g_current->tHeader);
    // The points run west to east, so the newest one has the largest x. With dx 250 and n 10 they
    // go from 10000 to 12250.
    for (int i = 0; i < n; i++) U_NAV_vAddTrackPoint(g_current.get(), POINT{10000 + dx * i, 0}, 0, FALSE);
  }
};

TEST_F(TrailixOps, HeaderFields)
{
  TRAILIX x = {};
  x.tHeader.nCount = 3, x.tHeader.u32DateTime = 5, x.tHeader.u32Style = 7, x.tHeader.u32Color = 9;
  // No single point is a corner of the box. The lowest x, -2, comes from the second point and the
  // lowest y, -1, from the first, so the box test below fails if the axes are not treated
  // separately.
  x.aTrackPoints[0] = {5, -1}, x.aTrackPoints[1] = {-2, 8}, x.aTrackPoints[2] = {3, 3};
  ASSERT_EQ(0, T_NAV_u16TrailixAdd(&x));
  EXPECT_EQ(0u, T_NAV_nGetTrailixStyle(0)) << "a style other than 0 and 1 reads as 0";
  // Setting and reading differ: a stored 7 reads as 0 above, while setting 5 leaves a style that
  // reads as 1.
  EXPECT_TRUE(T_NAV_bSetTrailixStyle(0, 5));
  EXPECT_EQ(1u, T_NAV_nGetTrailixStyle(0));
  EXPECT_EQ(9u, T_NAV_nGetTrailixColor(0));
  EXPECT_EQ(0u, T_NAV_nGetTrailixColor(50));
  EXPECT_FALSE(T_NAV_bGetTrailixVisibility(50));
  T_NAV_vSetTrailixVisibility(0, 7);
  EXPECT_EQ(1u, T_NAV_pGetTrailixHeader(0)->u32Visible);
  T_NAV_vRenameTrailix(0, "A NAME LONGER THAN TWELVE");
  // Twelve bytes are compared without a terminator, so this checks the cut text only.
  EXPECT_EQ(0, memcmp("A NAME LONGE", T_NAV_pGetTrailixHeader(0)->sName, 12));
  EXPECT_TRUE(T_NAV_TWR_bTrailixExist());
  T_NAV_CORVIO_vCalculateLLURPoints(T_NAV_pGetTrailix(0));
  EXPECT_EQ(-2, T_NAV_pGetTrailixHeader(0)->ptLowerLeft.x);
  EXPECT_EQ(-1, T_NAV_pGetTrailixHeader(0)->ptLowerLeft.y);
  EXPECT_EQ(5, T_NAV_pGetTrailixHeader(0)->ptUpperRight.x);
  EXPECT_EQ(8, T_NAV_pGetTrailixHeader(0)->ptUpperRight.y);
  T_NAV_pGetTrailixHeader(0)->u32DateTime = 0;
  EXPECT_FALSE(T_NAV_TWR_bTrailixExist()) << "in use but without a time";
}

TEST_F(TrailixOps, BacktrackLimits)
{
  // Too short a track leaves slot 0 empty and never reaches Follow. The check of g_followed
  // further down would otherwise hold two entries.
  CurrentTrack(4, 20);
  T_NAV_TWR_vCreateBackTrackTrlx(50);
  EXPECT_EQ(0u, T_NAV_pGetTrailix(0)->tHeader.nCount) << "four points make nothing";

  // An eighth of a statute mile is about 201 m, so steps of 250 m are already too wide. The walk
  // begins at the newest point and stops at the first such step, which leaves one point.
  CurrentTrack(10, 250);
  T_NAV_TWR_vCreateBackTrackTrlx(50);
  const TRAILIX_HEADER* h = T_NAV_pGetTrailixHeader(0);
  EXPECT_EQ(1u, h->nCount) << "points an eighth of a mile apart end the walk";
  // Seven bytes take in the terminator, so a longer name would fail.
  EXPECT_EQ(0, memcmp("TX0002", h->sName, 7));
  EXPECT_EQ(10000 + 250 * 9, T_NAV_pGetTrailix(0)->aTrackPoints[0].x) << "the newest point first";
  EXPECT_EQ(1u, h->u32Style);
  EXPECT_EQ(23u, h->u32Color);
  EXPECT_EQ(std::vector<U16>{0}, g_followed);
  EXPECT_EQ((std::pair<U16, U16>{(U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), 0x4C00}), g_links.back())
      << "linked into the default group";

  SetU32(FCC("SIID"), 41);
  H_DATABASE_bUpdateEverythingFloat(FCC("SIBT"), 10000.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // The track is 999 * 20 = 19,980 m long, about 65,550 ft. The length limit therefore ends the
  // walk long before the oldest point is reached.
  CurrentTrack(1000, 20);
  T_NAV_TWR_vCreateBackTrackTrlx(50);
  const TRAILIX* t = T_NAV_pGetTrailix(1);
  EXPECT_EQ(0, memcmp("TX0042", t->tHeader.sName, 7));
  EXPECT_GT(t->tHeader.u32TotalLengthFt, 10000u);
  EXPECT_LE(t->tHeader.u32TotalLengthFt, 10560u) << "at most 2 statute miles";
  // The walk goes back westwards, so the last point stored is the westernmost and gives the left
  // edge. The newest point, at x 29980, gives the right edge.
  EXPECT_EQ(t->aTrackPoints[t->tHeader.nCount - 1].x, t->tHeader.ptLowerLeft.x);
  EXPECT_EQ(10000 + 20 * 999, t->tHeader.ptUpperRight.x);
  // The number used in the name is also written back: 41 becomes 42 and the name TX0042.
  EXPECT_EQ(42u, U32Item(FCC("SIID")));
}

TEST_F(TrailixOps, LastRouteStartingAt)
{
  for (U16 w : {0, 3, 7}) EXPECT_EQ(-1, T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(w)) << "no route";
  // Slots 4 and 5 tie on time 30 to show that the lower index wins. Slot 6 is newer but hidden,
  // and slot 7 is the newest but starts at waypoint 8.
  const struct {
    U32 slot, time, first;
    bool hide;
  } routes[] = {{1, 10, 3, false}, {4, 30, 3, false}, {5, 30, 3, false}, {6, 90, 3, true}, {7, 99, 8, false}};
  for (const auto& x : routes) {
    ROUTE r = {};
    r.nCount = 1, r.u32DateTime = x.time, r.anWaypoint[0] = (U16)x.first, r.bHide = x.hide;
    snprintf(r.sName, sizeof r.sName, "ROUTE %u", (unsigned)x.slot);
    T_NAV_vRouteStore(x.slot, &r, TRUE);
  }
  EXPECT_EQ(4, T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(3)) << "newest, lowest index, hidden left out";
  char name[24] = {};
  EXPECT_TRUE(T_NAV_TWR_bGetNameOfLastRouteStartingAt(3, name));
  EXPECT_STREQ("ROUTE 4", name);
  EXPECT_FALSE(T_NAV_TWR_bGetNameOfLastRouteStartingAt(NAV_NO_WAYPOINT, name));
}

TEST_F(TrailixOps, PointList)
{
  *T_NAV_pGetWaypoint(2) = Record(NAV_STATUS_WAYPOINT, FALSE, "BETA");
  *T_NAV_pGetWaypoint(3) = Record(NAV_STATUS_MOB, FALSE, "MOB");
  // An anchorix has the ordinary waypoint status and differs by its icon alone.
  WAYPOINT ax = Record(NAV_STATUS_WAYPOINT, FALSE, "AX1");
  ax.u8Icon = CORVIO_ANCHORIX_ICON;
  *T_NAV_pGetWaypoint(4) = ax;
  *T_NAV_pGetWaypoint(5) = Record(NAV_STATUS_TEMPORARY, FALSE, "TEMP");
  ROUTE r = {};
  r.nCount = 2, r.u32DateTime = 4, r.anWaypoint[0] = 2, r.anWaypoint[1] = 4;
  strcpy(r.sName, "ALPHA");
  T_NAV_vRouteStore(0, &r, TRUE);
  TRAILIX x = {};
  x.tHeader.nCount = 2, x.tHeader.u32DateTime = 1;
  strcpy(x.tHeader.sName, "TRLX");
  ASSERT_EQ(0, T_NAV_u16TrailixAdd(&x));
  // The waypoints were written straight into the table instead of being added, so this has to
  // follow the last of them and precede the first list.
  T_NAV_TWR_vHashWaypoints();

  // The list call is given no buffer size, so the buffer has the full entry count. Each call of
  // names overwrites it from the start.
  std::vector<ST_POINT_TYPE_INDEX> list(NAV_POINT_LIST_ENTRIES);
  auto names = [&](NAV_WPT_SORT_ORDER order, BOOLEAN temp, BOOLEAN corvio, BOOLEAN ends) {
    U32 n = 0;
    T_NAV_vGetSortedPointsList(order, &n, list.data(), temp, FALSE, corvio, ends);
    std::vector<std::string> out;
    for (U32 i = 0; i < n; i++) {
      char name[64] = {};
      T_NAV_vGetTwrPointName(&list[i], name, sizeof name, TRUE);
      out.push_back(name);
    }
    return out;
  };
  using V = std::vector<std::string>;
  // MOB leads although AX1 sorts before it, and the start entry of a route precedes its end entry
  // although "end" sorts first.
  EXPECT_EQ((V{"MOB", "ALPHA to start", "ALPHA to end", "AX1", "BETA"}), names(NAV_WPT_SORT_BY_NAME, FALSE, FALSE, TRUE));
  EXPECT_EQ((V{"MOB", "ALPHA", "AX1", "BETA", "TEMP", "TRLX"}), names(NAV_WPT_SORT_BY_NAME, TRUE, TRUE, FALSE));
  // AX1 is left out in spite of its waypoint status, while MOB still counts as a waypoint.
  EXPECT_EQ((V{"MOB", "BETA"}), names(NAV_WPT_SORT_BY_WAYPOINTS, FALSE, TRUE, FALSE)) << "no anchorix";
  EXPECT_EQ((V{"AX1"}), names(NAV_WPT_SORT_BY_ANCHORIXS, FALSE, TRUE, FALSE));
  EXPECT_EQ((V{"ALPHA"}), names(NAV_WPT_SORT_BY_ROUTES, FALSE, TRUE, FALSE));
  EXPECT_EQ((V{"TRLX to start", "TRLX to end"}), names(NAV_WPT_SORT_BY_TRAILIXS, FALSE, TRUE, TRUE));

  // Copied from the list that the last names call left behind, so no other call of names may come
  // between.
  const ST_POINT_TYPE_INDEX end = list[1];  // the Trailix end of the last list
  U32 date = 0;
  POINT pt = {};
  // The Trailix has two points, so index 1 is its end. Changing it after the list was built shows
  // that the position is looked up from the table at the time of the call.
  T_NAV_pGetTrailix(0)->aTrackPoints[1] = {77, 88};
  T_NAV_vGetTwrPointDateTime(&end, &date, &pt);
  EXPECT_EQ(1u, date);
  EXPECT_EQ(77, pt.x);
  ST_POINT_TYPE_INDEX wrong = {};
  wrong.nType = 9;
  // Filled beforehand, so the empty result proves that an unknown type still writes a terminator.
  char name[8] = "x";
  T_NAV_vGetTwrPointName(&wrong, name, sizeof name, TRUE);
  EXPECT_STREQ("", name);
}

}  // namespace

namespace {

// A shown Trailix of the points given.
void ShownTrailix(std::vector<POINT> pts, bool displayed = true)
{
  TRAILIX x = {};
  x.tHeader.nCount = (U32)pts.size(), x.tHeader.u32DateTime = 1, x.tHeader.u32Visible = 1;
  x.tHeader.u32DisplayedOnChart = displayed;
  for (size_t i = 0; i < pts.size(); i++) x.aTrackPoints[i] = pts[i];
  // A failed ASSERT leaves this helper only; the calling test runs on.
  ASSERT_NE(0xFFFF, T_NAV_u16TrailixAdd(&x));
}

TEST_F(TrailixOps, NearbySearches)
{
  // The two lines have the same x values and lie 5000 m apart, so each search can meet just one.
  // The first takes slot 0 and the second slot 1.
  ShownTrailix({{0, 0}, {1000, 0}, {2000, 0}}, false);
  ShownTrailix({{0, 5000}, {1000, 5000}, {2000, 5000}});
  EXPECT_EQ(0xFFFF, T_NAV_nFindNearbyTrailix(1000, 10, 50, 20)) << "not displayed on the chart";
  EXPECT_EQ(1, T_NAV_nFindNearbyTrailix(1010, 4990, 50, 20));
  // The search leaves the index of the nearest point in the header as a side effect.
  EXPECT_EQ(1u, T_NAV_pGetTrailixHeader(1)->u32ClosestTP);
  // The position lies on the line itself but 500 m from the points on either side, so distance is
  // measured to points and not to segments.
  EXPECT_EQ(0xFFFF, T_NAV_nFindNearbyTrailix(1500, 5000, 50, 20)) << "the nearest point is too far";

  POINT near = {};
  // heading north (0 degrees): the start 100 m ahead is found, behind it nothing
  EXPECT_EQ(1, T_NAV_nFindNearbyTrailixStartEnd(0, 4900, 20, 200, 0, &near));
  EXPECT_EQ(5000, near.y);
  EXPECT_EQ(0xFFFF, T_NAV_nFindNearbyTrailixStartEnd(0, 5100, 20, 200, 0, &near)) << "behind";
  EXPECT_EQ(0xFFFF, T_NAV_nFindNearbyTrailixStartEnd(0, 4900, 20, 200, 90, &near)) << "aside when heading east";
  // heading west onto the end
  EXPECT_EQ(1, T_NAV_nFindNearbyTrailixStartEnd(2100, 5000, 20, 200, 270, &near));
  EXPECT_EQ(2000, near.x);
  EXPECT_EQ(0xFFFF, T_NAV_nFindNearbyTrailixStartEnd(2000, 5000, 20, 200, 270, &near)) << "at the point itself";
}

}  // namespace
