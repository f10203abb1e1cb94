// Compiled alone: its helpers have the names of another test file's of this folder.
// Lists in the user's order, duplicate marks, declutter values and the picking searches.
#include <vector>

#include "t_nav_twr_list.h"
#include "twr_fixture.h"
#include "u_convert.h"
#include "u_wstring.h"

using namespace twr_test;

namespace {

const U16 NONE = NAV_NO_WAYPOINT;

U16 Add(U32 status, const char* name, POINT pt = {100, 200}, U32 time = 777)
{
  WAYPOINT w = Record(status, FALSE, name, pt);
  w.u32DateTime = time;
  return T_NAV_nAddWaypoint(&w, TRUE);
}

std::vector<U16> Sorted(NAV_WPT_SORT_ORDER order, BOOLEAN temp = FALSE, BOOLEAN peers = FALSE)
{
  std::vector<U16> out(4 * NAV_WAYPOINTS_PER_TABLE, 0xEEEE);
  U32 n = 0xEEEE;
  T_NAV_vGetSortedWaypoints(order, &n, out.data(), temp, peers);
  out.resize(n);
  return out;
}

using Ids = std::vector<U16>;

class Lists : public Store {};

TEST_F(Lists, WaypointOrdersPutManOverboardFirst)
{
  SetS32(FCC("ILAT"), 0);
  SetS32(FCC("ILON"), 0);
  const U16 b = Add(NAV_STATUS_WAYPOINT, "B", {3000, 0}, 100);
  const U16 mob = Add(NAV_STATUS_MOB, "Z", {9000, 0}, 50);
  const U16 a = Add(NAV_STATUS_WAYPOINT, "A", {1000, 0}, 300);
  const U16 t = Add(NAV_STATUS_TEMPORARY, "C", {2000, 0}, 200);
  const U16 p = T_NAV_TWR_nAddNetworkWaypoint(NONE, []() { static WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "AA", {500, 0}); return &w; }(), 2);
  struct Case {
    NAV_WPT_SORT_ORDER order;
    BOOLEAN temp, peers;
    Ids expected;
  } cases[] = {
      {NAV_WPT_SORT_BY_NAME, FALSE, FALSE, {mob, a, b}},
      {NAV_WPT_SORT_BY_ANCHORIXS, TRUE, FALSE, {mob, a, b, t}},
      {NAV_WPT_SORT_BY_TIME, TRUE, FALSE, {mob, a, t, b}},
      {NAV_WPT_SORT_BY_DISTANCE, TRUE, FALSE, {mob, a, t, b}},
      {NAV_WPT_SORT_BY_DISTANCE, FALSE, TRUE, {mob, p, a, b}},
      {NAV_WPT_SORT_BY_NAME, FALSE, TRUE, {mob, a, p, b}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Sorted(c.order, c.temp, c.peers)) << c.order << " " << c.temp << c.peers;
}

TEST_F(Lists, EmptyListsLeaveTheBufferAndUnreadableBoatIsOrigin)
{
  U16 buffer[50] = {0xEEEE};
  U32 n = 99;
  T_NAV_vGetRoutes(&n, buffer);
  EXPECT_EQ(0u, n);
  EXPECT_EQ(0xEEEE, buffer[0]);
  T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_BY_NAME, &n, buffer, TRUE, TRUE);
  EXPECT_EQ(0u, n);
  EXPECT_EQ(0xEEEE, buffer[0]);

  // no 'ILAT'/'ILON': distances from (0, 0)
  const U16 far = Add(NAV_STATUS_WAYPOINT, "F", {-90000, 0}), near = Add(NAV_STATUS_WAYPOINT, "N", {0, 10000});
  EXPECT_EQ((Ids{near, far}), Sorted(NAV_WPT_SORT_BY_DISTANCE));
  SetS32(FCC("ILAT"), 0);
  SetS32(FCC("ILON"), -95000);
  EXPECT_EQ((Ids{far, near}), Sorted(NAV_WPT_SORT_BY_DISTANCE));
}

TEST_F(Lists, ChineseNamesDifferingInTheirLastCharacter)
{
  SetU32(FCC("SLNG"), LANGUAGE_CHINESE_SIMPLIFIED);
  U_WSTRING_vUpdateCurrentLanguage();
  // 16-bit names (a narrow comparison would stop at their first zero byte)
  const char second[12] = {0, 'Z', 0x4E, 0x2D};
  const char first[12] = {0, 'Z', 0x4E, 0x2C};
  const U16 s = Add(NAV_STATUS_WAYPOINT, "x"), f = Add(NAV_STATUS_WAYPOINT, "y");
  memcpy(T_NAV_pGetWaypoint(s)->sName, second, 12);
  memcpy(T_NAV_pGetWaypoint(f)->sName, first, 12);
  EXPECT_EQ((Ids{f, s}), Sorted(NAV_WPT_SORT_BY_NAME));
  SetU32(FCC("SLNG"), LANGUAGE_ENGLISH);
  U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(Lists, RoutesTracksAndTrailixsByName)
{
  const char* names[] = {"Charlie", "Alpha", "Bravo"};
  const U16 slots[] = {7, 2, 40};
  for (int i = 0; i < 3; i++) {
    strncpy(T_NAV_pGetRoute(slots[i])->sName, names[i], 20);
    T_NAV_pGetRoute(slots[i])->u32DateTime = 1;
    strncpy(T_NAV_pGetTrackHeader(slots[i])->sName, names[i], 20);
    T_NAV_pGetTrackHeader(slots[i])->u16Count = 5;
    TRAILIX_HEADER* h = &T_NAV_pGetTrailix(slots[i])->tHeader;
    strncpy(h->sName, names[i], 12);
    h->nCount = 3;
    h->u32DateTime = 10u * (U32)i;
    h->u32ClosestDTG = 900u - 100u * (U32)i;
  }
  const Ids byName = {2, 40, 7};
  for (auto list : {T_NAV_vGetRoutes, T_NAV_vGetTracks, T_NAV_vGetTrailixs}) {
    U16 out[50];
    U32 n = 0;
    list(&n, out);
    EXPECT_EQ(byName, Ids(out, out + n));
  }
  struct Case {
    NAV_WPT_SORT_ORDER order;
    Ids expected;
  } cases[] = {{NAV_WPT_SORT_BY_DISTANCE, {40, 2, 7}}, {NAV_WPT_SORT_BY_TIME, {40, 2, 7}}, {NAV_WPT_SORT_BY_ROUTES, {2, 40, 7}}};
  for (const Case& c : cases) {
    U16 list[3] = {7, 40, 2};
    T_NAV_vGetSortedTrailixs(c.order, 3, list);
    EXPECT_EQ(c.expected, Ids(list, list + 3)) << c.order;
  }
}

ST_POINT_TYPE_INDEX Entry(U32 type, U32 index, U32 routeEnd = 0, U32 trailixEnd = 0)
{
  ST_POINT_TYPE_INDEX e = {};
  e.nType = type & 0xF;
  e.nIndex = index & 0xFFFF;
  e.nRouteStartEnd = routeEnd & 3;
  e.nTrailixStartEnd = trailixEnd & 3;
  return e;
}

TEST_F(Lists, PointListsStartBeforeEndAndUnknownEntries)
{
  SetS32(FCC("ILAT"), 0);
  SetS32(FCC("ILON"), 0);
  const U16 nearW = Add(NAV_STATUS_WAYPOINT, "N", {1852, 0}), farW = Add(NAV_STATUS_WAYPOINT, "F", {185200, 0});
  ROUTE* r = T_NAV_pGetRoute(3);
  r->nCount = 2;
  r->u32DateTime = 5;
  r->anWaypoint[0] = farW;  // the start lies farther than the end
  r->anWaypoint[1] = nearW;
  strncpy(r->sName, "R", 20);
  T_NAV_TWR_vResetDistanceCache();
  const ST_POINT_TYPE_INDEX start = Entry(TWR_POINT_TYPE_ROUTE, 3, 1), end = Entry(TWR_POINT_TYPE_ROUTE, 3, 2);
  for (auto compare : {T_NAV_nCompareTwrPointsByName, T_NAV_nCompareTwrPointsByTime, T_NAV_nCompareTwrPointsByDistance}) {
    EXPECT_LT(compare(&start, &end), 0);
    EXPECT_GT(compare(&end, &start), 0);
    const ST_POINT_TYPE_INDEX ts = Entry(TWR_POINT_TYPE_TRAILIX, 4, 0, 1), te = Entry(TWR_POINT_TYPE_TRAILIX, 4, 0, 2);
    EXPECT_LT(compare(&ts, &te), 0);
  }
  EXPECT_NEAR(1.0, T_NAV_dGetTwrPointDistance(&end), 0.05);
  EXPECT_NEAR(100.0, T_NAV_dGetTwrPointDistance(&start), 1.0);
  const ST_POINT_TYPE_INDEX t60 = Entry(TWR_POINT_TYPE_TRAILIX, 60), wA = Entry(TWR_POINT_TYPE_WPT, farW), odd = Entry(9, 1);
  EXPECT_EQ(-1.0, T_NAV_dGetTwrPointDistance(&t60));
  EXPECT_EQ(-1.0, T_NAV_dGetTwrPointDistance(&odd));
  EXPECT_LT(T_NAV_nCompareTwrPointsByName(&t60, &wA), 0) << "an empty name first";
  EXPECT_EQ(0, T_NAV_nCompareTwrPointsByName(&t60, &odd)) << "both names empty";
}

// ---- Duplicates and declutter ----
// One pixel at scale S is 2^(S - 12) metres; the symbol is 16 x 16, so 24 pixels overlap.
TEST_F(Lists, DuplicateMarks)
{
  const U16 a = Add(NAV_STATUS_WAYPOINT, "SAME"), other = Add(NAV_STATUS_WAYPOINT, "OTHER");
  WAYPOINT hidden = Record(NAV_STATUS_WAYPOINT, FALSE, "SAME");
  hidden.bHide = 1;
  const U16 b = T_NAV_nAddWaypoint(&hidden, TRUE);
  EXPECT_FALSE(T_NAV_TWR_bIsDuplicateWaypoint(a));
  EXPECT_FALSE(T_NAV_TWR_bIsDuplicateWaypoint(other));
  EXPECT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(b));
  EXPECT_EQ(a, T_NAV_TWR_nGetDuplicateWaypointIndex(b));
  // a peer's copy repeats the own one; deleting the own one rebuilds the marks
  const U16 p = T_NAV_TWR_nAddNetworkWaypoint(NONE, T_NAV_pGetWaypoint(a), 1);
  EXPECT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(p));
  EXPECT_TRUE(T_NAV_bDeleteWaypoint(a, FALSE));
  EXPECT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(p));
  EXPECT_EQ(b, T_NAV_TWR_nGetDuplicateWaypointIndex(p));
  EXPECT_FALSE(T_NAV_TWR_bIsDuplicateWaypoint(b));
}

TEST_F(Lists, DeclutterValues)
{
  struct Pt {
    S32 x, y;
    U32 time;
  };
  struct Case {
    const char* what;
    S32 scale;
    std::vector<Pt> points;
    std::vector<S32> values;
  } cases[] = {
      {"10 pixels apart in one row", 20, {{0, 0, 1}, {2560, 0, 1}}, {-1, -1}},
      {"a lone waypoint", 20, {{0, 0, 1}}, {0x7FFFFFFF}},
      {"100 m west, 100 pixels apart", 12, {{0, 0, 1}, {100, 0, 1}}, {100, 0x7FFFFFFF}},
      {"east of it, in the same row", 12, {{100, 0, 1}, {0, 10, 1}}, {0x7FFFFFFF, 100}},
      {"another row", 12, {{0, 0, 1}, {100, 24, 1}}, {0x7FFFFFFF, 0x7FFFFFFF}},
      {"beyond 800 pixels", 12, {{0, 0, 1}, {800, 0, 1}}, {0x7FFFFFFF, 0x7FFFFFFF}},
      {"time 0 takes no part", 20, {{0, 0, 1}, {2560, 0, 0}}, {0x7FFFFFFF, 0}},
      {"across the date line", 19, {{20000000, 0, 1}, {-20000000, 0, 1}}, {76600, 0x7FFFFFFF}},
      {"close across the date line", 12, {{20038000, 0, 1}, {-20038000, 0, 1}}, {600, 0x7FFFFFFF}},
      {"scale out of range", 40, {{0, 0, 1}, {10, 0, 1}}, {0x7FFFFFFF, 0x7FFFFFFF}},
  };
  for (const Case& c : cases) {
    SetUp();
    SetS32(FCC("SNCS"), c.scale);
    SetS32(FCC("SNCL"), c.scale + 1);
    std::vector<U16> ids;
    for (const Pt& p : c.points) ids.push_back(Add(NAV_STATUS_WAYPOINT, "W", {p.x, p.y}, p.time));
    // every add updated the values; a full rescan must give the same
    for (int pass = 0; pass < 2; pass++) {
      for (size_t i = 0; i < ids.size(); i++)
        if (c.points[i].time) {
          EXPECT_EQ(c.values[i], T_NAV_TWR_pGetDeclutterWaypointTable(FALSE)[ids[i]]) << c.what << " pass " << pass << " #" << i;
        }
      T_NAV_TWR_vInitialScan();
    }
  }
  // the left pane follows its own scale
  SetUp();
  SetS32(FCC("SNCS"), 12);
  SetS32(FCC("SNCL"), 20);
  const U16 a = Add(NAV_STATUS_WAYPOINT, "A", {0, 0}), b = Add(NAV_STATUS_WAYPOINT, "B", {2560, 0});
  EXPECT_EQ(-1, T_NAV_TWR_pGetDeclutterWaypointTable(TRUE)[a]);
  EXPECT_EQ(-1, T_NAV_TWR_pGetDeclutterWaypointTable(TRUE)[b]);
  EXPECT_EQ(0x7FFFFFFF, T_NAV_TWR_pGetDeclutterWaypointTable(FALSE)[a]) << "2,560 m are beyond 800 pixels at 12";
}

TEST_F(Lists, NearestWaypointAndExactPosition)
{
  const U16 east = Add(NAV_STATUS_WAYPOINT, "E", {20038000, 0});
  const U16 west = Add(NAV_STATUS_WAYPOINT, "W", {-20037000, 0});
  EXPECT_EQ(east, T_NAV_nFindNearbyWaypoint({-20038000, 0}, 700, 100, 0)) << "600 m across the date line";
  EXPECT_EQ(west, T_NAV_nFindNearbyWaypoint({-20037500, 0}, 100, 700, 0)) << "500 m and 1,100 m";
  EXPECT_EQ(NONE, T_NAV_nFindNearbyWaypoint({0, 0}, 1000, 1000, 0));

  SetUp();
  const U16 a = Add(NAV_STATUS_WAYPOINT, "A", {100, 0}), b = Add(NAV_STATUS_WAYPOINT, "B", {0, 100});
  Add(NAV_STATUS_WAYPOINT, "C", {300, 300});
  EXPECT_EQ(a, T_NAV_nFindNearbyWaypoint({0, 0}, 100, 0, 0)) << "equal distances: the lower index";
  EXPECT_EQ(NONE, T_NAV_nFindNearbyWaypoint({0, 0}, 99, 50, 0));
  const U16 p = T_NAV_TWR_nAddNetworkWaypoint(NONE, []() { static WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "P", {10, 10}); return &w; }(), 3);
  EXPECT_EQ(p, T_NAV_nFindNearbyWaypoint({0, 0}, 100, 0, 0)) << "peers' waypoints too";
  EXPECT_EQ(b, T_NAV_nFindWaypointAtPosition({0, 100}, FALSE));
  EXPECT_EQ(NONE, T_NAV_nFindWaypointAtPosition({10, 10}, FALSE));
  EXPECT_EQ(p, T_NAV_nFindWaypointAtPosition({10, 10}, TRUE));
  EXPECT_EQ(NONE, T_NAV_nFindWaypointAtPosition({10, 11}, TRUE));
}

TEST_F(Lists, DistanceFromTheBoat)
{
  U_CONVERT_vInitialiseConversionUtility();
  SetS32(FCC("ILAT"), 0);
  SetS32(FCC("ILON"), 0);
  const U16 w = Add(NAV_STATUS_WAYPOINT, "W", {0, 18520});
  double lat = 0, lon = 1;
  float metres = 0;
  T_NAV_TWR_vEvalWP(w, &lat, &lon, &metres);
  // 18,520 chart metres north is 0.1675 degrees: the chart metres' latitude is a reduced one.
  EXPECT_NEAR(0.1675, lat, 0.0001);
  EXPECT_EQ(0.0, lon);
  EXPECT_NEAR(0.1675 * 60 * 1852, metres, 5.0);
  EXPECT_NEAR(metres / 0.3048, (double)T_NAV_u32BoatPosToWayptinFt(w), 1.5);
}

}  // namespace

namespace {

// The rescans against the pair tests run over every index in order, on crowded random tables
// with repeats, peers and waypoints across the date line.
TEST_F(Lists, RescansEqualThePairTestsInIndexOrder)
{
  U32 seed = 99;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (S32 scale : {12, 17, 31}) {
    SetUp();
    SetS32(FCC("SNCS"), scale);
    SetS32(FCC("SNCL"), scale);
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    for (int i = 0; i < 400; i++) {
      WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, next() % 4 ? "W" : "X");
      const S32 x = (S32)(next() % 40000) - 20000;
      w.pt = {next() % 3 ? x : 20038300 - (x & 0x3FFF), (S32)(next() % 6000)};
      w.u32DateTime = next() % 7;
      w.u8Icon = (U8)(next() % 2);
      const int table = (int)(next() % 3);
      if (table == 0)
        T_NAV_nAddWaypoint(&w, TRUE);
      else
        T_NAV_TWR_nAddNetworkWaypoint(NAV_NO_WAYPOINT, &w, table);
    }
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);  // both rescans
    std::vector<S32> declutter(T_NAV_TWR_pGetDeclutterWaypointTable(FALSE), T_NAV_TWR_pGetDeclutterWaypointTable(FALSE) + NAV_INDEX_SPACE);
    std::vector<U32> marks;
    for (U32 i = 0; i < NAV_INDEX_SPACE; i++) marks.push_back(T_NAV_TWR_bIsDuplicateWaypoint(i) ? T_NAV_TWR_nGetDuplicateWaypointIndex(i) : 0xFFFFFFFF);

    // the same by the pair tests
    std::vector<U32> order;
    S32 at = NAV_NO_WAYPOINT;
    WAYPOINT* w = nullptr;
    while (T_NAV_bScanWaypoints(&at, &w, FALSE))
      if (w->u8Status) order.push_back((U32)at);
    T_NAV_TWR_vTemporarilyDisableScanForDuplicates(TRUE);
    T_NAV_TWR_vScanForDuplicates();  // suppressed: the marks stay
    T_NAV_TWR_vTemporarilyDisableScanForDuplicates(FALSE);
    for (U32 i : order) T_NAV_TWR_vSetDuplicateFlag(i, i + 1);  // over the marks already there: they are the same
    std::vector<U32> pairMarks;
    for (U32 i = 0; i < NAV_INDEX_SPACE; i++) pairMarks.push_back(T_NAV_TWR_bIsDuplicateWaypoint(i) ? T_NAV_TWR_nGetDuplicateWaypointIndex(i) : 0xFFFFFFFF);
    EXPECT_EQ(marks, pairMarks) << scale;
    std::vector<S32> pairs(NAV_INDEX_SPACE, 0x7FFFFFFF);
    for (U32 i : order) T_NAV_TWR_vSetDeclutterFlag(i, i + 1, (U32)scale, pairs.data());
    EXPECT_EQ(declutter, pairs) << scale;
    size_t overlaps = 0, rooms = 0;
    for (U32 i : order) overlaps += declutter[i] == -1, rooms += declutter[i] > 0 && declutter[i] < 0x7FFFFFFF;
    EXPECT_GT(overlaps + rooms, 0u) << "the case shows something at scale " << scale;
  }
}

}  // namespace
