// The motor's waypoint requests against a real store: bodies as their bytes on the link, what
// the task answers caught at its send path.
#include <math.h>

#include "corvio_store_fixture.h"
#include "gp_navig.h"
#include "t_corvio_state.h"
#include "t_corvio_waypt.h"
#include "t_nav_group_data.h"
#include "t_nav_twr.h"
#include "u_corvio_records.h"

namespace corvio_test {
namespace {

// The query position, and points at a distance (metres) and bearing from it.
const POSITION kHere = {45.0, -84.0};
POINT HereMM()
{
  POINT p{};
  nv_DegrToMeter(&kHere, &p);
  return p;
}
POINT Away(double metres, double bearing)
{
  POINT p{};
  EXPECT_TRUE(gp_Accepted(nv_PolarToGeographic(HereMM(), metres / 1852.0, bearing, &p)));
  return p;
}
S32 LinkX(const POSITION& p) { return (S32)(p.lon * 6000000); }
S32 LinkY(const POSITION& p) { return (S32)(p.lat * 6000000); }

Bytes QueryBody(U16 range, U8 sort, U8 mask, POSITION at = kHere)
{
  return Cat({Le32(1), Le16(range), {sort, mask}, Le32((U32)LinkX(at)), Le32((U32)LinkY(at))});
}
Bytes WaypointBody(const std::string& name, POSITION at, U8 status = 1, U8 icon = 3, U32 date = 0x01020304, U16 depth = 250)
{
  return Cat({Le32(1), Le32(0), Name16Bytes(name), Le32(date), Le16(depth), {icon, status}, Le32((U32)LinkX(at)),
              Le32((U32)LinkY(at)), Le32(0), Le32(0), Le32(0), Le32(0)});
}

class CorvioWaypoints : public CorvioStore {
 protected:
  static U16 Add(const char* name, POINT pt, U8 icon = 3, U32 date = 100, U8 status = NAV_STATUS_WAYPOINT)
  {
    WAYPOINT w = {};
    w.u8Status = status;
    w.u8Icon = icon;
    w.u32DateTime = date;
    w.u16Depth = 1234;
    w.pt = pt;
    strncpy(w.sName, name, sizeof w.sName);
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
  // A, the anchorix, B and C near here, D temporary.
  void FillABCD()
  {
    a_ = Add("A", Away(300, 10), CORVIO_ANCHORIX_ICON, 300);
    c_ = Add("C", Away(100, 90), 3, 100);
    b_ = Add("B", Away(200, 180), 3, 200);
    Add("D", Away(50, 0), 3, 400, NAV_STATUS_TEMPORARY);
  }
  U32 Query(U16 range, U8 sort, U8 mask, U8 remote = 0)
  {
    g_wire.clear();
    EXPECT_TRUE(Deliver(GMSG_ID_CORVIO_QUERY_WAYPOINTS, QueryBody(range, sort, mask), kMotor, Token(remote)));
    EXPECT_EQ(1u, g_wire.size());
    if (g_wire.size() != 1) return 0xFFFFFFFF;
    EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CORVIO_WAYPOINT_INFO, g_wire[0].id);
    EXPECT_EQ(Token(remote), g_wire[0].token);
    return Get32(g_wire[0].bytes, 0);
  }
  // The list entries as (name, index, distance, bearing); the reply's element count checked.
  struct Entry {
    std::string name;
    U16 index, feet, bearing;
  };
  std::vector<Entry> List(U16 first, U16 count, U8 remote = 0)
  {
    g_wire.clear();
    EXPECT_TRUE(Deliver(GMSG_ID_CORVIO_GET_WAYPOINTS, Cat({Le32(((U32)first << 16) | count)}), kMotor, Token(remote)));
    std::vector<Entry> out;
    if (g_wire.size() != 1) {
      ADD_FAILURE() << "no list";
      return out;
    }
    EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CRVO_U_WAYPOINT_LIST, g_wire[0].id);
    const Bytes& b = g_wire[0].bytes;
    const U32 n = Get32(b, 0);
    EXPECT_EQ(4 + 52 * n, b.size());
    for (U32 i = 0; i < n && 4 + 52 * (i + 1) <= b.size(); i++) {
      const size_t at = 4 + 52 * i;
      EXPECT_EQ(1u, Get32(b, at));
      EXPECT_EQ(Get32(b, at + 36), Get32(b, at + 40)) << "last use is the creation time";
      out.push_back({Name16(b, at + 4), Get16(b, at + 48), Get16(b, at + 44), Get16(b, at + 46)});
    }
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Entry>& e)
  {
    std::vector<std::string> n;
    for (const Entry& x : e) n.push_back(x.name);
    return n;
  }
  U16 a_ = 0, b_ = 0, c_ = 0;
};

using Names_t = std::vector<std::string>;

TEST_F(CorvioWaypoints, QueryTakesPermanentWaypointsOfTheMaskWithinRange)
{
  FillABCD();
  Add("FAR", Away(5000, 45));
  EXPECT_EQ(3u, Query(1000, CORVIO_SORT_NAME, 0x03));
  const std::vector<Entry> all = List(0, 3);
  EXPECT_EQ((Names_t{"A", "B", "C"}), Names(all));
  ASSERT_EQ(3u, all.size());
  EXPECT_EQ(a_, all[0].index);
  EXPECT_EQ(10u, all[0].bearing);
  EXPECT_NEAR(300 / 0.3048, all[0].feet, 3);
  EXPECT_EQ(180u, all[1].bearing);
  EXPECT_EQ(1u, Query(1000, CORVIO_SORT_NAME, 0x01));
  EXPECT_EQ((Names_t{"A"}), Names(List(0, 10)));
  EXPECT_EQ(2u, Query(1000, CORVIO_SORT_NAME, 0x02));
  EXPECT_EQ((Names_t{"B", "C"}), Names(List(0, 10)));
  EXPECT_EQ(4u, Query(6000, CORVIO_SORT_NAME, 0x03));
}

TEST_F(CorvioWaypoints, SortOrders)
{
  FillABCD();  // distances C 100, B 200, A 300; created C 100, B 200, A 300
  const struct {
    U8 sort;
    Names_t order;
  } cases[] = {
      {0, {"C", "B", "A"}}, {1, {"C", "B", "A"}}, {4, {"C", "B", "A"}}, {2, {"A", "B", "C"}}, {3, {"A", "B", "C"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(3u, Query(1000, c.sort, 0x03));
    EXPECT_EQ(c.order, Names(List(0, 3))) << "sort " << (int)c.sort;
  }
  // newest first, not name order: C made the newest
  T_NAV_pGetWaypoint(c_)->u32DateTime = 999;
  Query(1000, CORVIO_SORT_CREATE_TIME, 0x03);
  EXPECT_EQ((Names_t{"C", "A", "B"}), Names(List(0, 3)));
}

TEST_F(CorvioWaypoints, RemoteIdsChooseTheirSlotAndOutsideIdsShareSlotZero)
{
  FillABCD();
  EXPECT_EQ(1u, Query(1000, 2, 0x01, 3));
  EXPECT_EQ(3u, Query(1000, 2, 0x03, 9));
  EXPECT_EQ(3u, List(0, 10, 0).size());
  EXPECT_EQ(1u, List(0, 10, 3).size());
  EXPECT_EQ(0u, List(0, 10, 5).size());  // never queried
}

TEST_F(CorvioWaypoints, PagingStopsAtTheSlotsCount)
{
  for (int i = 0; i < 100; i++) {
    char name[12];
    snprintf(name, sizeof name, "W%03d", i);
    Add(name, Away(10.0 + i, 0));
  }
  EXPECT_EQ(100u, Query(2000, CORVIO_SORT_NAME, 0x03));
  const std::vector<Entry> tail = List(95, 10);
  EXPECT_EQ((Names_t{"W095", "W096", "W097", "W098", "W099"}), Names(tail));
  EXPECT_TRUE(List(120, 10).empty());
  EXPECT_TRUE(List(0, 0).empty());
}

TEST_F(CorvioWaypoints, DistanceTravelsAsTheLowBitsOfItsFeet)
{
  const POINT far = Away(20000, 90);
  Add("FAR", far);
  EXPECT_EQ(1u, Query(30000, 1, 0x03));
  U32 feet = 0;
  U16 bearing = 0;
  ASSERT_TRUE(T_CORVIO_bRangeBearing(HereMM(), far, &feet, &bearing));
  EXPECT_GT(feet, 65535u);
  EXPECT_NEAR(20000 / 0.3048, feet, 70);
  const std::vector<Entry> e = List(0, 1);
  ASSERT_EQ(1u, e.size());
  EXPECT_EQ(feet & 0xFFFF, e[0].feet);
  EXPECT_EQ(90u, e[0].bearing);
}

TEST_F(CorvioWaypoints, QueryPositionThatDoesNotConvertGivesAnEmptyList)
{
  FillABCD();
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_QUERY_WAYPOINTS, QueryBody(1000, 2, 3, {85.0, -84.0})));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ(0u, Get32(g_wire[0].bytes, 0));
  EXPECT_TRUE(List(0, 10).empty());
}

TEST_F(CorvioWaypoints, OneWaypointAtItsOffsetsAndAMissingOne)
{
  FillABCD();
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_GET_WAYPOINT_DATA, Le32(0xA5), kMotor, Token(2, a_)));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CRVO_U_GOTO_WAYPOINT, g_wire[0].id);
  EXPECT_EQ(Token(2, a_), g_wire[0].token);
  const Bytes& b = g_wire[0].bytes;
  ASSERT_EQ(64u, b.size());
  POSITION pos{};
  const POINT pt = T_NAV_pGetWaypoint(a_)->pt;
  ASSERT_TRUE(gp_Accepted(nv_MeterToDegr(&pt, &pos)));
  EXPECT_EQ(1u, Get32(b, 0));
  EXPECT_EQ(0xA5u, Get32(b, 4));
  EXPECT_EQ("A", Name16(b, 8));
  EXPECT_EQ(300u, Get32(b, 32));
  EXPECT_EQ(1234u, Get16(b, 36));
  EXPECT_EQ((U8)CORVIO_ANCHORIX_ICON, b[38]);
  EXPECT_EQ(1u, b[39]);
  EXPECT_EQ((S32)(pos.lon * 6000000), (S32)Get32(b, 40));  // truncated toward zero (west: negative)
  EXPECT_EQ((S32)(pos.lat * 6000000), (S32)Get32(b, 44));
  EXPECT_EQ(Bytes(16, 0), Bytes(b.begin() + 48, b.end()));

  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_GET_WAYPOINT_DATA, Le32(0xA5), kMotor, Token(0, 2500)));
  ASSERT_EQ(1u, g_wire.size());
  Bytes missing(64, 0);
  missing[0] = 1;
  missing[38] = 0xFF;
  EXPECT_EQ(missing, g_wire[0].bytes);
}

TEST_F(CorvioWaypoints, StoreAddsOnceAtAPosition)
{
  g_wire.clear();
  const POSITION at = {45.001, -84.002};
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_STORE_WAYPOINT, WaypointBody("MOTOR", at)));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CRVO_U_STORE_WP_ACK, g_wire[0].id);
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
  const U16 index = T_CORVIO_pMode()->u16LastSavedWaypt;
  ASSERT_NE(NAV_NO_WAYPOINT, index);
  const WAYPOINT* w = T_NAV_pGetWaypoint(index);
  EXPECT_EQ(std::string("MOTOR"), std::string(w->sName, strnlen(w->sName, 12)));
  EXPECT_EQ(1u, w->u8Status);
  EXPECT_EQ(0u, w->u16Depth) << "a new waypoint takes the water depth, none here";
  EXPECT_EQ(0x01020304u, w->u32DateTime);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(index));
  const S32 count = T_NAV_nGetWaypointsCount(0);

  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_STORE_WAYPOINT, WaypointBody("AGAIN", at)));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(count, T_NAV_nGetWaypointsCount(0));
  EXPECT_EQ(index, T_CORVIO_pMode()->u16LastSavedWaypt);
  EXPECT_EQ(NAV_NO_WAYPOINT, T_CORVIO_pMode()->u16TempWaypt);
}

TEST_F(CorvioWaypoints, StoreStatusDepthAndFailures)
{
  H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 3.456f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // status bits 0: a temporary waypoint in no group
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_STORE_WAYPOINT, WaypointBody("TEMP", {45.01, -84.0}, 0)));
  U16 index = T_CORVIO_pMode()->u16LastSavedWaypt;
  ASSERT_NE(NAV_NO_WAYPOINT, index);
  EXPECT_EQ((U8)NAV_STATUS_TEMPORARY, T_NAV_pGetWaypoint(index)->u8Status);
  EXPECT_EQ(346u, T_NAV_pGetWaypoint(index)->u16Depth);
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(index));
  // an upload keeps the body's depth
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPLOAD_WAYPT, WaypointBody("UP", {45.02, -84.0}, 1, 3, 7, 250)));
  index = T_CORVIO_pMode()->u16LastSavedWaypt;
  ASSERT_NE(NAV_NO_WAYPOINT, index);
  EXPECT_EQ(250u, T_NAV_pGetWaypoint(index)->u16Depth);
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CORVIO_UPLOAD_WP_ACK, g_wire.back().id);
  // a position that does not convert: failure, nothing stored
  const S32 count = T_NAV_nGetWaypointsCount(0);
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_STORE_WAYPOINT, WaypointBody("POLE", {85.0, -84.0})));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ(KX_STATUS_FAIL, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(count, T_NAV_nGetWaypointsCount(0));
}

TEST_F(CorvioWaypoints, ShortOrLongBodiesStoreNothing)
{
  const Bytes whole = WaypointBody("CUT", {45.03, -84.0});
  const S32 count = T_NAV_nGetWaypointsCount(0);
  for (size_t len : {0u, 4u, 39u, 63u}) {
    g_wire.clear();
    Deliver(GMSG_ID_CRVO_U_STORE_WAYPOINT, Bytes(whole.begin(), whole.begin() + (long)len));
    EXPECT_TRUE(g_wire.empty()) << len;
    EXPECT_EQ(count, T_NAV_nGetWaypointsCount(0)) << len;
  }
  for (size_t len : {0u, 7u, 15u}) {
    const Bytes q = QueryBody(1000, 2, 3);
    Deliver(GMSG_ID_CORVIO_QUERY_WAYPOINTS, Bytes(q.begin(), q.begin() + (long)len));
  }
}

TEST_F(CorvioWaypoints, UpdateMovesTheTargetAndKeepsItsNameForPoint)
{
  FillABCD();
  const POSITION moved = {45.004, -84.004};
  // not navigating: refused
  T_CORVIO_pMode()->u16LastSavedWaypt = b_;
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPDATE_WAYPOINT, WaypointBody("Point", moved, 1, 5, 9)));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CRVO_UPDATE_WAYPOINT_ACK, g_wire[0].id);
  EXPECT_EQ(KX_STATUS_FAIL, Get32(g_wire[0].bytes, 4));

  T_CORVIO_pMode()->bNavigationActive = TRUE;
  const U32 created = T_NAV_pGetWaypoint(b_)->u32DateTime;
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPDATE_WAYPOINT, WaypointBody("Point", moved, 1, 5, 9)));
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
  const WAYPOINT* w = T_NAV_pGetWaypoint(b_);
  EXPECT_EQ(std::string("B"), std::string(w->sName, strnlen(w->sName, 12)));
  EXPECT_EQ(5u, w->u8Icon);
  EXPECT_EQ(created, w->u32DateTime);
  POINT expect{};
  nv_DegrToMeter(&moved, &expect);
  EXPECT_EQ(expect.x, w->pt.x);
  EXPECT_EQ(expect.y, w->pt.y);

  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPDATE_WAYPOINT, WaypointBody("NEWNAME", moved, 1, 5, 9)));
  EXPECT_EQ(std::string("NEWNAME"), std::string(w->sName, strnlen(w->sName, 12)));
  // a temporary body: the target turns temporary and keeps its name
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPDATE_WAYPOINT, WaypointBody("OTHER", kHere, 2, 6, 11)));
  EXPECT_EQ((U8)NAV_STATUS_TEMPORARY, w->u8Status);
  EXPECT_EQ(std::string("NEWNAME"), std::string(w->sName, strnlen(w->sName, 12)));
  EXPECT_EQ(11u, w->u32DateTime);
  // no target
  T_CORVIO_pMode()->u16LastSavedWaypt = NAV_NO_WAYPOINT;
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPDATE_WAYPOINT, WaypointBody("X", moved)));
  EXPECT_EQ(KX_STATUS_FAIL, Get32(g_wire[0].bytes, 4));
}

TEST_F(CorvioWaypoints, DeleteTakesOnlyAnIdenticalWaypoint)
{
  FillABCD();
  GMSG_CRVO_U_WAYPOINT body{};
  ASSERT_TRUE(T_CORVIO_bWaypointToGmsg(&body, T_NAV_pGetWaypoint(c_)));
  // the link's 1/6,000,000 degree converts back to the same chart metre
  WAYPOINT back{};
  ASSERT_TRUE(T_CORVIO_bGmsgToWaypoint(&back, &body));
  ASSERT_EQ(T_NAV_pGetWaypoint(c_)->pt.x, back.pt.x);
  ASSERT_EQ(T_NAV_pGetWaypoint(c_)->pt.y, back.pt.y);
  Bytes exact(64);
  void* p = exact.data();
  int remaining = 64, size = 0;
  ASSERT_GE(DT_CRVO_U_WAYPOINT.pfSerialize(&body, &p, &remaining, &size, &DT_CRVO_U_WAYPOINT), 0);
  // another depth: kept, and still acknowledged with 1
  Bytes deeper = exact;
  deeper[36] ^= 1;
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_DELETE_WAYPOINT, deeper));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CORVIO_DELETE_WAYPT_ACK, g_wire[0].id);
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(1u, T_NAV_pGetWaypoint(c_)->u8Status);
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_DELETE_WAYPOINT, exact));
  EXPECT_EQ(0u, T_NAV_pGetWaypoint(c_)->u8Status);
  EXPECT_EQ(1u, T_NAV_pGetWaypoint(b_)->u8Status);
}

// A waypoint deleted on the unit (the chart cursor's "Delete") goes to the motor as the body the
// motor's own delete matches: sent back to the unit it takes exactly that waypoint. None goes
// while navigation by the motor is off, nor for a position that does not convert.
TEST_F(CorvioWaypoints, ADeleteOnTheUnitReachesTheMotorAsTheWaypointsBody)
{
  const auto runMail = [] {
    while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
      T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  };
  FillABCD();
  runMail();
  ASSERT_TRUE(T_CORVIO_pLink()->bNavAllowed);
  g_wire.clear();
  const WAYPOINT c = *T_NAV_pGetWaypoint(c_);
  U_CORVIO_vDeleteWaypoint(&c);
  runMail();
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CRVO_U_DELETE_WAYPOINT, g_wire[0].id);
  const Bytes sent = g_wire[0].bytes;
  ASSERT_EQ(64u, sent.size());
  EXPECT_EQ(1u, Get32(sent, 0)) << "version";
  EXPECT_EQ("C", Name16(sent, 8));
  EXPECT_EQ(100u, Get32(sent, 32)) << "date and time";
  EXPECT_EQ(1234u, Get16(sent, 36)) << "depth";
  EXPECT_EQ(3u, sent[38]) << "icon";
  EXPECT_EQ(NAV_STATUS_WAYPOINT, sent[39]) << "status";
  POSITION at{};
  ASSERT_TRUE(gp_Accepted(nv_MeterToDegr(&c.pt, &at)));
  EXPECT_EQ((U32)LinkX(at), Get32(sent, 40));
  EXPECT_EQ((U32)LinkY(at), Get32(sent, 44));
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_DELETE_WAYPOINT, sent));
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(c_)->u8Status) << "the motor's delete finds it";
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(b_)->u8Status & 0x3F);

  g_wire.clear();
  WAYPOINT off = *T_NAV_pGetWaypoint(b_);
  off.pt.y = 0x7FFFFFFF;  // beyond the chart's last latitude
  U_CORVIO_vDeleteWaypoint(&off);
  runMail();
  EXPECT_TRUE(g_wire.empty()) << "a position that does not convert";
  NewData("SINE", 0);  // "Corvio Navigation" off
  g_wire.clear();
  U_CORVIO_vDeleteWaypoint(T_NAV_pGetWaypoint(b_));
  runMail();
  EXPECT_TRUE(g_wire.empty()) << "navigation by the motor off";
}

// The store's collection leaves the waypoints it drops to a present autopilot; one that takes no
// navigation data now deletes them from the store itself (they stayed for good).
TEST_F(CorvioWaypoints, WaypointsLeftToAnAutopilotNotNavigatingLeaveTheStore)
{
  const auto runMail = [] {
    while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
      T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  };
  H_DATABASE_bUpdateValueU32(FCC("SINE"), 0, P_NORMAL);  // "Corvio Navigation" off
  FillABCD();
  runMail();
  ASSERT_FALSE(T_CORVIO_pLink()->bNavAllowed);
  g_wire.clear();  // (the setting itself goes to the motor)
  U16* list = (U16*)H_MEMORY_pvMalloc(2 * sizeof(U16));
  list[0] = b_, list[1] = c_;
  U_CORVIO_vDeleteWptsTrlxs(2, list, 0, nullptr);
  runMail();
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(b_)->u8Status);
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(c_)->u8Status);
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(a_)->u8Status & 0x3F) << "only the listed ones";
  EXPECT_TRUE(g_wire.empty()) << "nothing goes to the motor";
}

TEST_F(CorvioWaypoints, NameChangeSetsTheActiveName)
{
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_NAME_CHANGE, Cat({Le32(1), Le32(0), Le32(49), Name16Bytes("TX0042")})));
  char name[13] = {};
  T_CORVIO_vCopyActiveStr(name, sizeof name);
  EXPECT_STREQ("TX0042", name);
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ((GMSG_ID_TYPE)GMSG_ID_CORVIO_ACK, g_wire[0].id);
  EXPECT_EQ(Le32(1), g_wire[0].bytes);
}

}  // namespace
}  // namespace corvio_test
