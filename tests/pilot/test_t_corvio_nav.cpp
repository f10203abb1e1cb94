// The motor's navigation-mode messages mirrored on the unit, against a real store: bodies as
// their bytes on the link, the acknowledgements caught at the send path, the mail to the
// navigation task read back.
#include "corvio_store_fixture.h"
#include "t_corvio_int.h"
#include "t_corvio_nav.h"
#include "t_corvio_route.h"
#include "t_corvio_state.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_task.h"
#include "t_nav_twr_track.h"
#include "u_convert.h"
#include "u_corvio.h"
#include "u_kxcrypt.h"

namespace corvio_test {
namespace {

const U8 kNavKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

// Link coordinates near 45 N 84 W.
const S32 kNavX = -504000000, kNavY = 270000000;

Bytes NavWaypointBody(const std::string& name, S32 x, S32 y, U32 flags = 0, U8 status = 1, U8 icon = 3, U32 date = 0x5000)
{
  return Cat({Le32(1), Le32(flags), Name16Bytes(name), Le32(date), Le16(250), {icon, status}, Le32((U32)x),
              Le32((U32)y), Le32(0), Le32(0), Le32((U32)kNavX), Le32((U32)kNavY)});
}

struct NavTrailixBody {
  GMSG_CRVO_U_TRAILIX b{};
  std::vector<S32> words;
  NavTrailixBody(const char* name, U32 points, U32 flags, U32 closest = 0)
  {
    for (U32 i = 0; i < points; i++) {
      words.push_back(kNavX + (S32)i * 6000);
      words.push_back(kNavY + (S32)i * 3000);
    }
    for (size_t i = 0; i < 12 && name[i]; i++) b.uName[i] = (U16)name[i];
    b.u32commFlags = flags;
    b.u32DateTime = 0x5000;
    b.u32UID_L = 0x11112222;
    b.u32UID_H = 0x6123;
    b.u32TotalLength = 1000;
    b.u16bearing = 450;
    b.u32ClosestPt = closest;
    b.s32OriginPtX = kNavX - 6000;
    b.s32OriginPtY = kNavY;
    b.daPoints = {(int)words.size(), words.data()};
  }
  Bytes Encrypted()
  {
    void* out = nullptr;
    int remaining = 0, size = 0;
    EXPECT_GT(DT_CRVO_U_TRAILIX.pfSerialize(&b, &out, &remaining, &size, &DT_CRVO_U_TRAILIX), 0);
    Bytes bytes((U8*)out, (U8*)out + size);
    H_MEMORY_vFree(out);
    return bytes;
  }
};

// The mail to the navigation task as (group, event); a Trailix it carried is freed with it.
std::vector<std::pair<int, int>> TakeNavRecords(std::vector<TRAILIX>* pRecords = nullptr)
{
  std::vector<std::pair<int, int>> out;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_NAV)) {
    if (g->Cmd == CMD_ID_NAV_CORVIO) {
      NAV_CORVIO_DATA_MSG* m = (NAV_CORVIO_DATA_MSG*)g;
      out.push_back({m->eIpCmd, m->eIpSubCmd});
      TRAILIX* t = nullptr;
      if (m->eIpCmd == NAV_CORVIO_TRLX && (m->eIpSubCmd == NAV_IP_TRLX_NAV_STARTED || m->eIpSubCmd == NAV_IP_TRLX_REC_SYNC)) {
        if (m->pData) t = ((TRLX_NAV_START_MSG*)m->pData)->pTrailix;
      } else if (m->eIpCmd == NAV_CORVIO_FTC) {
        t = (TRAILIX*)m->pData;
        m->pData = nullptr;
      }
      if (t && pRecords) pRecords->push_back(*t);
      H_MEMORY_vFree(t);
      H_MEMORY_vFree(m->pData);
    }
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  return out;
}

U32 NavStoredTrailixs()
{
  U32 n = 0;
  for (U32 t = 0; t < NAV_MAX_TRAILIX; t++) n += T_NAV_pGetTrailix(t)->tHeader.nCount > 0 ? 1 : 0;
  return n;
}

class CorvioNavModes : public CorvioStore {
 protected:
  void SetUp() override
  {
    CorvioStore::SetUp();
    U_CONVERT_vInitialiseConversionUtility();
    U_KXCRYPT_vSetDataKey(kNavKey);
    Allow(TRUE);
    TakeNavRecords();
  }
  void TearDown() override
  {
    TakeNavRecords();
    g_NAV_CurrentRoute = ROUTE{};
    CorvioStore::TearDown();
  }
  // A stored waypoint equal to what the body gives.
  static U16 StoreAs(const Bytes& body, U8 status = NAV_STATUS_WAYPOINT)
  {
    GMSG_CRVO_U_WAYPOINT b{};
    memcpy(&b, body.data() + 4, sizeof b);  // the body's words after its version, as the host lays them out
    WAYPOINT w{};
    EXPECT_TRUE(T_CORVIO_bGmsgToWaypoint(&w, &b));
    w.u8Status = status;
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
  static U32 Waypoints()
  {
    U32 n = 0;
    for (U32 s = 0; s < 3000; s++) {
      const WAYPOINT* w = T_NAV_pGetWaypoint(s);
      n += w && w->u8Status != NAV_STATUS_FREE && w->u8Status < NAV_STATUS_GROUP_HEADER ? 1 : 0;
    }
    return n;
  }
  // Navigation commands allowed or not, as the link's check would find them.
  static void Allow(BOOLEAN b) { T_CORVIO_pLink()->bNavEnabled = T_CORVIO_pLink()->bNavAllowed = b; }
  static CORVIO_MODE_STATE* Mode() { return T_CORVIO_pMode(); }
  // The one reply's result word at `at`.
  static U32 Result(GMSG_ID_TYPE expect, size_t at)
  {
    EXPECT_EQ(1u, g_wire.size());
    if (g_wire.size() != 1) return 0;
    EXPECT_EQ(expect, g_wire[0].id);
    return Get32(g_wire[0].bytes, at);
  }
};

TEST_F(CorvioNavModes, AGoToReusesOnlyAWaypointEqualInEveryFieldAndIsNotAnswered)
{
  const Bytes same = NavWaypointBody("FISH", kNavX, kNavY);
  const U16 stored = StoreAs(same);
  const U32 before = Waypoints();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_GOTO_WAYPOINT, same));
  EXPECT_TRUE(g_wire.empty());
  EXPECT_EQ(CORVIO_GOTO_WAYPT_MODE, Mode()->eActiveMode);
  EXPECT_EQ(stored, Mode()->u16LastSavedWaypt);
  EXPECT_EQ(0xFFFF, Mode()->u16TempWaypt);
  EXPECT_EQ(before, Waypoints());

  // only the date differs: a new temporary waypoint becomes the target
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_GOTO_WAYPOINT, NavWaypointBody("FISH", kNavX, kNavY, 0, 1, 3, 0x5001)));
  const U16 temp = Mode()->u16LastSavedWaypt;
  ASSERT_NE(stored, temp);
  EXPECT_EQ(temp, Mode()->u16TempWaypt);
  EXPECT_EQ(NAV_STATUS_TEMPORARY, T_NAV_pGetWaypoint(temp)->u8Status & 0x3F);
  EXPECT_EQ(before + 1, Waypoints());
}

TEST_F(CorvioNavModes, AGoToChangesNothingWhileNavigationIsNotAllowedOrAlreadyRunsInASync)
{
  Allow(FALSE);
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_GOTO_WAYPOINT, NavWaypointBody("A", kNavX, kNavY)));
  EXPECT_EQ(CORVIO_MANUAL_MODE, Mode()->eActiveMode);
  EXPECT_EQ(0u, Waypoints());
  EXPECT_TRUE(g_wire.empty());

  Allow(TRUE);
  Mode()->bNavigationActive = TRUE;
  Bytes sync = NavWaypointBody("A", kNavX, kNavY, KX_COMM_SYNC);
  GMSG_CRVO_U_WAYPOINT b{};
  memcpy(&b, sync.data() + 4, sizeof b);
  EXPECT_FALSE(T_CORVIO_bProcessGoToWaypoint(&b));
  EXPECT_EQ(0u, Waypoints());
  // the go-to anchorix takes the same sync as a success, acknowledged with the body
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_GOTO_ANCHORIX, sync));
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_GOTO_AX_ACK, 4));
  EXPECT_EQ("A", Name16(g_wire[0].bytes, 8));
  EXPECT_EQ(0u, Waypoints());
}

TEST_F(CorvioNavModes, AGoToAnchorixRunsEvenWhenNavigationIsNotAllowedAndAFailureIsAcknowledged)
{
  Allow(FALSE);
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_GOTO_ANCHORIX, NavWaypointBody("AX001", kNavX, kNavY)));
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_GOTO_AX_ACK, 4));
  EXPECT_EQ(CORVIO_GOTO_ANCHORIX_MODE, Mode()->eActiveMode);

  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_GOTO_ANCHORIX, NavWaypointBody("BAD", 0x7FFFFFFF, 0x7FFFFFFF)));
  EXPECT_EQ(KX_STATUS_FAIL, Result(GMSG_ID_CORVIO_GOTO_AX_ACK, 4));
}

TEST_F(CorvioNavModes, AnAnchorixOnAStoredWaypointTakesItsIconUntilTheNextAnchorix)
{
  const Bytes at = NavWaypointBody("DOCK", kNavX, kNavY);
  const U16 dock = StoreAs(at);
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_START_ANCHORIX, NavWaypointBody("AX", kNavX, kNavY)));
  ASSERT_EQ(2u, g_wire.size());
  EXPECT_EQ(GMSG_ID_CRVO_U_UPDATE_WAYPOINT, g_wire[0].id);
  EXPECT_EQ(KX_COMM_ANCHORIX_AT_TARGET, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ("DOCK", Name16(g_wire[0].bytes, 8));
  EXPECT_EQ(GMSG_ID_CORVIO_START_AX_ACK, g_wire[1].id);
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[1].bytes, 4));
  EXPECT_EQ(CORVIO_ANCHORIX_MODE, Mode()->eActiveMode);
  EXPECT_TRUE(Mode()->bAnchorixActive);
  EXPECT_EQ(CORVIO_ANCHORIX_ICON, T_NAV_pGetWaypoint(dock)->u8Icon);
  EXPECT_EQ(dock, U32Item("IPSL"));
  EXPECT_FALSE(Mode()->bSaveAnchorix);

  // the next anchorix, at a new temporary position: the old icon comes back, the new one may be saved
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_START_ANCHORIX, NavWaypointBody("AX2", kNavX + 60000, kNavY, 0, NAV_STATUS_TEMPORARY)));
  EXPECT_EQ(3, T_NAV_pGetWaypoint(dock)->u8Icon);
  ASSERT_NE(0xFFFF, Mode()->u16TempWaypt);
  EXPECT_EQ(NAV_STATUS_TEMPORARY, T_NAV_pGetWaypoint(Mode()->u16TempWaypt)->u8Status & 0x3F);
  EXPECT_TRUE(Mode()->bSaveAnchorix);
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_START_AX_ACK, 4));
}

TEST_F(CorvioNavModes, AnAnchorixPositionOfNoStatusKindIsKeptAsATemporaryWaypoint)
{
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_START_ANCHORIX, NavWaypointBody("AX", kNavX, kNavY, 0, 0)));
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_START_AX_ACK, 4));
  ASSERT_NE(0xFFFF, Mode()->u16TempWaypt);
  EXPECT_EQ(NAV_STATUS_TEMPORARY, T_NAV_pGetWaypoint(Mode()->u16TempWaypt)->u8Status & 0x3F);
  EXPECT_EQ(1u, Waypoints());
  EXPECT_TRUE(Mode()->bSaveAnchorix);
}

TEST_F(CorvioNavModes, AnAnchorixSyncOrPauseKeepsTheModeAndABadPositionFails)
{
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_START_ANCHORIX, NavWaypointBody("AX", kNavX, kNavY)));
  const U32 stored = Waypoints();
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_START_ANCHORIX, NavWaypointBody("OTHER", kNavX + 60000, kNavY, KX_COMM_SYNC)));
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_START_AX_ACK, 4));
  EXPECT_EQ(stored, Waypoints());

  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_START_ANCHORIX, NavWaypointBody("BAD", 0x7FFFFFFF, 0x7FFFFFFF)));
  EXPECT_EQ(KX_STATUS_FAIL, Result(GMSG_ID_CORVIO_START_AX_ACK, 4));

  // a pause of a running go-to: the mode stays, navigation is paused
  CorvioStore::TearDown();
  CorvioStore::SetUp();
  Allow(TRUE);
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_GOTO_WAYPOINT, NavWaypointBody("FISH", kNavX, kNavY)));
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_START_ANCHORIX, NavWaypointBody("AX", kNavX + 60000, kNavY, KX_COMM_NAV_PAUSE)));
  EXPECT_EQ(CORVIO_GOTO_WAYPT_MODE, Mode()->eActiveMode);
  EXPECT_TRUE(Mode()->bNavigationPaused);
}

TEST_F(CorvioNavModes, APointAddedWhileHoldingStartsARouteFromTheAnchorix)
{
  // the boat, where the route to the anchorix begins
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 5000000, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ILON"), -9000000, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_START_ANCHORIX, NavWaypointBody("AX", kNavX, kNavY)));
  const U16 anchorix = Mode()->u16LastSavedWaypt;
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_ROUTE_ADD, NavWaypointBody("P1", kNavX + 60000, kNavY)));
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_ROUTE_ADD_ACK, 0));
  EXPECT_EQ(CORVIO_ROUTE_FWD_MODE, Mode()->eActiveMode);
  ASSERT_GE(g_NAV_CurrentRoute.nCount, 2u);
  const U16 last = g_NAV_CurrentRoute.anWaypoint[g_NAV_CurrentRoute.nCount - 1];
  EXPECT_EQ(anchorix, g_NAV_CurrentRoute.anWaypoint[g_NAV_CurrentRoute.nCount - 2]);
  EXPECT_EQ(NAV_STATUS_TEMPORARY, T_NAV_pGetWaypoint(last)->u8Status & 0x3F);
  EXPECT_EQ(0xFFFF, Mode()->u16TempWaypt);

  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_ROUTE_ADD, NavWaypointBody("BAD", 0x7FFFFFFF, 0x7FFFFFFF)));
  EXPECT_EQ(KX_STATUS_FAIL, Result(GMSG_ID_CORVIO_ROUTE_ADD_ACK, 0));
}

// A route body of waypoint bodies (their bytes after the version word), as on the link.
Bytes NavRouteBody(const std::vector<Bytes>& points, U32 flags, const char* name = "TRIP")
{
  std::vector<GMSG_CRVO_U_WAYPOINT> w(points.size());
  for (size_t i = 0; i < points.size(); i++) memcpy(&w[i], points[i].data() + 4, sizeof w[i]);
  GMSG_CRVO_U_ROUTE r{};
  r.u32commFlags = flags;
  for (size_t i = 0; i < 20 && name[i]; i++) r.uName[i] = (U16)name[i];
  r.u32Count = (U32)points.size();
  r.u32DateTime = 0x6000;
  r.u32TotalLengthFt = 3000;
  r.s32OriginPtX = kNavX;
  r.s32OriginPtY = kNavY;
  r.daWaypts = {(int)w.size(), w.data()};
  void* out = nullptr;
  int remaining = 0, size = 0;
  EXPECT_GT(DT_CRVO_U_ROUTE.pfSerialize(&r, &out, &remaining, &size, &DT_CRVO_U_ROUTE), 0);
  Bytes b((U8*)out, (U8*)out + size);
  H_MEMORY_vFree(out);
  return b;
}

U32 NavStoredRoutes()
{
  U32 n = 0;
  for (U32 r = 0; r < NAV_MAX_ROUTES; r++) n += T_NAV_pGetRoute(r) && T_NAV_pGetRoute(r)->nCount > 0 ? 1 : 0;
  return n;
}

TEST_F(CorvioNavModes, ARouteTheMotorStartsIsStoredWithItsPointsAndTravelled)
{
  const Bytes known = NavWaypointBody("KNOWN", kNavX + 60000, kNavY);
  const U16 knownIndex = StoreAs(known);
  const U32 routesBefore = NavStoredRoutes();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_FOLLOW_ROUTE, NavRouteBody({known, NavWaypointBody("NEW", kNavX + 120000, kNavY)}, 0)));
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_FOLLOW_ROUTE_ACK, 0));
  EXPECT_EQ(CORVIO_ROUTE_FWD_MODE, Mode()->eActiveMode);
  EXPECT_TRUE(Mode()->bRouteActive);
  EXPECT_EQ(3000u, Mode()->u32TotalDist);
  ASSERT_EQ(routesBefore + 1, NavStoredRoutes());
  const ROUTE* r = T_NAV_pGetRoute(Mode()->u16ActiveRouteNdx);
  ASSERT_TRUE(r);
  ASSERT_EQ(2u, r->nCount);
  EXPECT_EQ(knownIndex, r->anWaypoint[0]);
  EXPECT_EQ(NAV_STATUS_TEMPORARY, T_NAV_pGetWaypoint(r->anWaypoint[1])->u8Status & 0x3F);
  EXPECT_FALSE(Mode()->bRouteIsTemporary) << "the route's flags say whether it is temporary";

  // a sync of the running route changes nothing; a point that does not convert fails
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_FOLLOW_ROUTE, NavRouteBody({known}, KX_COMM_SYNC | KX_COMM_TO_START)));
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_FOLLOW_ROUTE_ACK, 0));
  EXPECT_EQ(CORVIO_ROUTE_FWD_MODE, Mode()->eActiveMode);
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_FOLLOW_ROUTE, NavRouteBody({NavWaypointBody("BAD", 0x7FFFFFFF, 0x7FFFFFFF)}, 0)));
  EXPECT_EQ(KX_STATUS_FAIL, Result(GMSG_ID_CORVIO_FOLLOW_ROUTE_ACK, 0));
  EXPECT_EQ(routesBefore + 1, NavStoredRoutes());
}

TEST_F(CorvioNavModes, AUnifiedRouteOfNumberedPointsReusesNamedWaypointsThere)
{
  const U16 named = StoreAs(NavWaypointBody("REEF", kNavX + 60000, kNavY));
  const Bytes points[] = {NavWaypointBody("Point", kNavX + 60000, kNavY, 0, 1, 5, 0x7000),
                          NavWaypointBody("Point", kNavX + 120000, kNavY, 0, 1, 5, 0x7000)};
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_FOLLOW_ROUTE, NavRouteBody({points[0], points[1]}, KX_COMM_UNIFIED_ROUTE)));
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_FOLLOW_ROUTE_ACK, 0));
  EXPECT_TRUE(Mode()->bRouteFromUnified);
  const ROUTE* r = T_NAV_pGetRoute(Mode()->u16ActiveRouteNdx);
  ASSERT_TRUE(r);
  ASSERT_EQ(2u, r->nCount);
  EXPECT_EQ(named, r->anWaypoint[0]);
  const WAYPOINT* made = T_NAV_pGetWaypoint(r->anWaypoint[1]);
  EXPECT_NE(0, strncmp(made->sName, "Point", NAV_NAME_SIZE)) << "stored without the motor's numbering, named by the store";
  EXPECT_EQ(NAV_STATUS_WAYPOINT, made->u8Status & 0x3F);
}

TEST_F(CorvioNavModes, AFollowedTrailixIsStoredOnceAndHandedToTheNavigationTask)
{
  NavTrailixBody fwd("LAKE", 5, 0, 2);
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, fwd.Encrypted()));
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ(GMSG_ID_CRVO_U_FOLLOW_TRAILIX_ACK, g_wire[0].id);
  EXPECT_EQ(KX_STATUS_SUCCESS, Get32(g_wire[0].bytes, 4));
  EXPECT_EQ(80u, g_wire[0].bytes.size() - 4) << "the acknowledgement carries no points";
  EXPECT_EQ(CORVIO_TRAILIX_FWD_MODE, Mode()->eActiveMode);
  EXPECT_EQ(2, Mode()->u16TrailixTargetIndex);
  EXPECT_EQ(1000u, Mode()->u32DistRemaining);
  EXPECT_FLOAT_EQ(45.0f, FloatItem("IBRG"));
  EXPECT_EQ(1u, NavStoredTrailixs());
  char name[13] = {};
  T_CORVIO_vCopyActiveStr(name, sizeof name);
  EXPECT_STREQ("LAKE", name);
  std::vector<TRAILIX> records;
  EXPECT_EQ((std::vector<std::pair<int, int>>{{NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_STARTED}}), TakeNavRecords(&records));
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(5u, records[0].tHeader.nCount);
  // the leg starts at the origin, not at a track point
  EXPECT_EQ(T_CORVIO_tLegPoint(LEG_ORIGIN).x, T_CORVIO_tLegPoint(LEG_START).x);
  EXPECT_EQ(records[0].aTrackPoints[2].x, T_CORVIO_tLegPoint(LEG_TARGET).x);

  // the same Trailix toward its start: not stored again
  NavTrailixBody rev("LAKE", 5, KX_COMM_TO_START);
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, rev.Encrypted()));
  EXPECT_EQ(CORVIO_TRAILIX_REV_MODE, Mode()->eActiveMode);
  EXPECT_EQ(1u, NavStoredTrailixs());
  TakeNavRecords();
}

TEST_F(CorvioNavModes, ATrailixFollowIsRefusedOrTakenAsTheRecordingAsItsFlagsSay)
{
  // the recording in progress on the motor: not stored, no navigation
  NavTrailixBody rec("REC", 4, KX_COMM_RECORDING | KX_COMM_SYNC);
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, rec.Encrypted()));
  EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CRVO_U_FOLLOW_TRAILIX_ACK, 4));
  EXPECT_EQ(0u, NavStoredTrailixs());
  EXPECT_TRUE(Mode()->bRecordActive);
  EXPECT_FALSE(Mode()->bNavigationActive);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{NAV_CORVIO_TRLX, NAV_IP_TRLX_REC_SYNC}}), TakeNavRecords());

  // a sync while recording, and any follow while navigation is not allowed, fail
  NavTrailixBody sync("LAKE", 4, KX_COMM_SYNC);
  EXPECT_FALSE(T_CORVIO_bProcessTrailixFollow(&sync.b));
  Mode()->bRecordActive = FALSE;
  Allow(FALSE);
  NavTrailixBody plain("LAKE", 4, 0);
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, plain.Encrypted()));
  EXPECT_EQ(KX_STATUS_FAIL, Result(GMSG_ID_CRVO_U_FOLLOW_TRAILIX_ACK, 4));
  EXPECT_EQ(0u, NavStoredTrailixs());
  EXPECT_TRUE(TakeNavRecords().empty());
}

TEST_F(CorvioNavModes, AContourFollowGoesToTheNavigationTaskUnlessItIsTheCircle)
{
  const struct {
    U32 flags;
    size_t mails;
  } cases[] = {{KX_COMM_FTC_START, 1}, {KX_COMM_FTC_START | KX_COMM_CIRCLE, 0}};
  for (const auto& c : cases) {
    Mode()->bFTContourActive = FALSE;
    NavTrailixBody b("15", 6, c.flags, 1);
    g_wire.clear();
    ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_FOLLOW_CONTOUR, b.Encrypted()));
    EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_FOLLOW_CONTOUR_ACK, 4)) << c.flags;
    EXPECT_EQ(CORVIO_CONTOUR_MODE, Mode()->eActiveMode) << c.flags;
    EXPECT_EQ(1, Mode()->u16TrailixTargetIndex);
    const auto mail = TakeNavRecords();
    EXPECT_EQ(c.mails, std::count(mail.begin(), mail.end(), std::pair<int, int>{NAV_CORVIO_FTC, NAV_IP_FTC_NOTIFY_START}))
        << c.flags;
  }
  // a sync while following changes nothing; not allowed fails
  NavTrailixBody sync("15", 6, KX_COMM_SYNC);
  EXPECT_TRUE(T_CORVIO_bProcessContourFollow(&sync.b));
  EXPECT_TRUE(TakeNavRecords().empty());
  Allow(FALSE);
  EXPECT_FALSE(T_CORVIO_bProcessContourFollow(&sync.b));
}

TEST_F(CorvioNavModes, AContourUpdateTellsTheNavigationTaskWhatChanged)
{
  const struct {
    U32 flags;
    int event;  // 0: no mail
  } cases[] = {
      {KX_COMM_FTC_REVERSE | KX_COMM_FTC_EXTEND, NAV_IP_FTC_NOTIFY_REVERSE},
      {KX_COMM_FTC_EXTEND | KX_COMM_FTC_OFFSET, NAV_IP_FTC_NOTIFY_EXTEND},
      {KX_COMM_FTC_OFFSET, NAV_IP_FTC_NOTIFY_NEW_OFFSET},
      {0, 0},
  };
  for (const auto& c : cases) {
    NavTrailixBody b("15", 3, c.flags);
    g_wire.clear();
    ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPDATE_CONTOUR, b.Encrypted()));
    EXPECT_EQ(KX_STATUS_SUCCESS, Result(GMSG_ID_CORVIO_UPDATE_CONTOUR_ACK, 4)) << c.flags;
    std::vector<TRAILIX> records;
    const auto mail = TakeNavRecords(&records);
    if (c.event) {
      EXPECT_EQ((std::vector<std::pair<int, int>>{{NAV_CORVIO_FTC, c.event}}), mail) << c.flags;
      ASSERT_EQ(1u, records.size());
      EXPECT_EQ(3u, records[0].tHeader.nCount);
    } else {
      EXPECT_TRUE(mail.empty());
    }
  }
  Allow(FALSE);
  NavTrailixBody b("15", 3, KX_COMM_FTC_EXTEND);
  g_wire.clear();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_U_UPDATE_CONTOUR, b.Encrypted()));
  EXPECT_EQ(KX_STATUS_FAIL, Result(GMSG_ID_CORVIO_UPDATE_CONTOUR_ACK, 4));
  EXPECT_TRUE(TakeNavRecords().empty());
}

TEST_F(CorvioNavModes, TheMotorsContourReverseAsksTheNavigationTaskToReverse)
{
  U_NAV_CORVIO_vReverseFTC();
  EXPECT_EQ((std::vector<std::pair<int, int>>{{NAV_CORVIO_FTC, NAV_IP_FTC_REVERSE}}), TakeNavRecords());
}

TEST_F(CorvioNavModes, TheCirclePatternGoesToTheMotorOnlyWhileOneIsNavigated)
{
  const S32 type = g_NAV_CurrentFTCType;
  const Circle_Mode_Data kept = g_NAV_CircleModeNavigating;
  const int direction = g_NAV_s32CircleCurrentDirection;
  g_NAV_CurrentFTCType = 0;
  T_CORVIO_vSendPatternModeData();
  EXPECT_TRUE(g_wire.empty());

  g_NAV_CurrentFTCType = FTC_TYPE_CIRCLE;
  g_NAV_CircleModeNavigating.dCircleModeRadiusInMeter = 30.5;
  g_NAV_CircleModeNavigating.s32CircleStartIndex = 180;
  g_NAV_CircleModeNavigating.dCircleModelMMX = 1000;
  g_NAV_CircleModeNavigating.dCircleModelMMY = -2000;
  g_NAV_s32CircleCurrentDirection = -1;
  T_CORVIO_vSendPatternModeData();
  ASSERT_EQ(1u, g_wire.size());
  EXPECT_EQ(0x1C0068u, g_wire[0].id);
  const Bytes& b = g_wire[0].bytes;
  ASSERT_EQ(32u, b.size());
  EXPECT_EQ(0u, Get32(b, 4));
  EXPECT_EQ(3050u, Get32(b, 8));
  EXPECT_EQ(1000, (S32)Get32(b, 12));
  EXPECT_EQ(-2000, (S32)Get32(b, 16));
  EXPECT_EQ(-1, (S32)Get32(b, 20));
  EXPECT_EQ(180, (S32)Get32(b, 24));
  g_NAV_CurrentFTCType = type;
  g_NAV_CircleModeNavigating = kept;
  g_NAV_s32CircleCurrentDirection = direction;
}

}  // namespace
}  // namespace corvio_test
