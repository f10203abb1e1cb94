// Own test program: the navigation-mode mirrors are the test's own (they hand it its followed copy and note the bodies).
// The simulated motor in the simulator state: its start, the answers to every command the unit
// sends it, its anchorix and the navigation step of the tick over a scripted boat track.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <functional>

#include "corvio_fixture.h"
#include "t_corvio_int.h"
#include "t_corvio_sim.h"
#include "t_corvio_state.h"
#include "t_nav.h"
#include "u_convert.h"
#include "u_corvio.h"

namespace corvio_test {

// What the mirrors received, and the path the next follow holds.
inline std::vector<GMSG_CRVO_U_WAYPOINT> g_anchorixBodies, g_gotoBodies;
// Counts calls only; the added point itself is not kept.
inline int g_routeAdds = 0;
inline std::vector<POINT> g_path;
inline U16 g_startIndex = 0;

}  // namespace corvio_test

using namespace corvio_test;

// Notes the body and reports success without changing the mode. A test that needs the anchorix's
// effect on the mode must post the status itself.
BOOLEAN T_CORVIO_bProcessStartAnchorix(GMSG_CRVO_U_WAYPOINT* pBody)
{
  g_anchorixBodies.push_back(*pBody);
  return TRUE;
}
BOOLEAN T_CORVIO_bProcessGoToWaypoint(GMSG_CRVO_U_WAYPOINT* pBody)
{
  g_gotoBodies.push_back(*pBody);
  return TRUE;
}
BOOLEAN T_CORVIO_bProcessRouteAddGmsg(GMSG_CRVO_U_WAYPOINT*)
{
  g_routeAdds++;
  return TRUE;
}
BOOLEAN T_CORVIO_bProcessTrailixFollow(GMSG_CRVO_U_TRAILIX* pBody)
{
  // Static, so the storage outlives the call; it is emptied on the next line because an earlier,
  // longer path would otherwise leave points behind.
  static TRAILIX t;
  t = TRAILIX{};
  t.tHeader.nCount = (U32)g_path.size();
  for (size_t i = 0; i < g_path.size() && i < NAV_TRAILIX_POINTS; i++) t.aTrackPoints[i] = g_path[i];
  const BOOLEAN toStart = pBody->u32commFlags & KX_COMM_TO_START ? TRUE : FALSE;
  // The mode is entered first and the copy handed over after it, with the direction taken from the
  // same flag in both calls.
  T_CORVIO_vStatusChange(toStart ? CORVIO_STATUS_TRAILIX_TO_START : CORVIO_STATUS_TRAILIX_TO_END, 0);
  T_CORVIO_vHoldSimCopy(&t, g_startIndex, toStart);
  return TRUE;
}
BOOLEAN T_CORVIO_bProcessContourFollow(GMSG_CRVO_U_TRAILIX*)
{
  static TRAILIX t;
  t = TRAILIX{};
  t.tHeader.nCount = (U32)g_path.size();
  for (size_t i = 0; i < g_path.size() && i < NAV_TRAILIX_POINTS; i++) t.aTrackPoints[i] = g_path[i];
  T_CORVIO_vStatusChange(CORVIO_STATUS_FTCONTOUR, 0);
  // A contour is handed over as followed forward, whatever flags the body carries.
  T_CORVIO_vHoldSimCopy(&t, g_startIndex, FALSE);
  return TRUE;
}

namespace corvio_test {

// Chart metres near the equator, where a chart metre is a metre.
inline POINT At(double eastM, double northM) { return POINT{(S32)lround(eastM), (S32)lround(northM)}; }

// Fixture for the simulated motor. Simulate brings the motor up, Cmd and Follow send what the unit
// would send, Boat scripts the position, and Ticks lets the motor act on it. Link, Mode and the
// database items show the outcome.
class CorvioSimulator : public CorvioLink {
 protected:
  void SetUp() override
  {
    CorvioLink::SetUp();
    U_CONVERT_vInitialiseConversionUtility();  // the distances are in the internal unit
    // The notes are globals shared by the whole program, so they are emptied here or one test
    // would see another's bodies.
    g_anchorixBodies.clear();
    g_gotoBodies.clear();
    g_routeAdds = 0;
    g_path.clear();
    g_startIndex = 0;
    H_DATABASE_bUpdateEverythingU32(FCC("INIP"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("SWID"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 4.5f, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingFloat(FCC("IBRG"), 0, P_NORMAL, D_HEADING, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 0, P_NORMAL, D_HEADING, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingFloat(FCC("IDST"), 0, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_STALE);
    Boat(At(0, 0));
  }
  void Simulate()
  {
    // Writing 4 to 'CCST' starts the simulated motor, and 'SINE' then allows navigation. The
    // asserts stop a test early if either step did not take.
    NewData("CCST", 4);
    ASSERT_TRUE(T_CORVIO_bIsSimulated());
    NewData("SINE", 1);
    ASSERT_TRUE(T_CORVIO_pLink()->bNavAllowed);
    Reset();
  }
  static void Boat(POINT p)
  {
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), p.y, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), p.x, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
  }
  static void Cmd(U32 cmd, U32 p = 0) { T_CORVIO_vSendGmsgCmd(cmd, p, 0); }
  static CORVIO_LINK& Link() { return *T_CORVIO_pLink(); }
  static CORVIO_MODE_STATE& Mode() { return *T_CORVIO_pMode(); }
  static void RunMail()
  {
    // The stow and deploy calls only post mail, so nothing happens until this loop hands it to the
    // handler. It runs until the mailbox is empty and releases each message after handling.
    while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
      T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  }
  // A Trailix of the points followed forward from point 0.
  void Follow(std::vector<POINT> path, U32 flags = 0)
  {
    g_path = path;
    GMSG_CRVO_U_TRAILIX body = {};
    body.u32commFlags = flags;
    T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, &DT_CRVO_U_TRAILIX, &body);
  }
};

TEST_F(CorvioSimulator, TheSimulatorStartsTheSimulatedMotorOnlyWhenNoRealOneIsFound)
{
  FindMotor();
  NewData("CCST", 4);
  EXPECT_FALSE(T_CORVIO_bIsSimulated());

  // The second half needs a task that has found no motor: the mailbox and the items go first, then
  // the task is initialised anew.
  db_test::UnregisterMailboxes({M_CORVIO});
  db_test::EmptyDatabase();
  T_CORVIO_vInit();
  Reset();
  testing::internal::CaptureStdout();
  NewData("CCST", 4);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(T_CORVIO_bIsSimulated());
  EXPECT_TRUE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(1u, U32Item("IPUF"));
  EXPECT_EQ(3u, U32Item("IPMT"));
  EXPECT_EQ(3u, U32Item("IPMS"));
  EXPECT_EQ(1u, U32Item("IPJG")) << "it jogs its hold point, so the panels offer the jog";
  // The item shows half-steps: 14 * 0.5 = 7.0.
  EXPECT_FLOAT_EQ(7.0f, FloatItem("IPPT")) << "thrust 14 answered by the simulated motor";
  EXPECT_NE(std::string::npos, log.find("Corvio Connected")) << log;
  EXPECT_EQ(3u, T_CORVIO_u32ProtocolVersion());
  EXPECT_TRUE(g_sent.empty()) << "nothing goes to the network";
  Ticks(30);
  EXPECT_TRUE(T_CORVIO_bIsUnitFound()) << "the simulated motor is never lost";
  EXPECT_EQ(0, g_disconnects);
}

// The values of 'IPMS' seen here are 4 while stowing, 1 stowed, 2 while deploying, 5 paused and 3
// deployed. 'IPPL' is 1 once the motor is stowed and 0 once it is deployed again.
TEST_F(CorvioSimulator, StowAndDeployTakeTenTicksAndTheLockoutFollows)
{
  Simulate();
  U_CORVIO_vStowMotor();
  RunMail();
  EXPECT_EQ(4u, U32Item("IPMS"));
  // Nine ticks must leave the motor still moving and the tenth must finish it, which pins the
  // duration exactly.
  Ticks(9);
  EXPECT_EQ(4u, U32Item("IPMS"));
  Ticks(1);
  EXPECT_EQ(1u, U32Item("IPMS"));
  EXPECT_EQ(1u, U32Item("IPPL"));
  U_CORVIO_vStowMotor();
  RunMail();
  EXPECT_EQ(1u, U32Item("IPMS")) << "a stowed motor is not stowed again";
  U_CORVIO_vDeployMotor();
  RunMail();
  EXPECT_EQ(2u, U32Item("IPMS"));
  Cmd(KX_CMD_PAUSE_STOWDEPLOY);
  EXPECT_EQ(5u, U32Item("IPMS")) << "paused half way";
  // A paused motor takes the deploy command again and arrives within ten further ticks.
  Cmd(KX_CMD_DEPLOY_MOTOR);
  Ticks(10);
  EXPECT_EQ(3u, U32Item("IPMS"));
  EXPECT_EQ(0u, U32Item("IPPL"));
  Cmd(KX_CMD_DEPLOY_MOTOR);
  Cmd(KX_CMD_PAUSE_STOWDEPLOY);
  EXPECT_EQ(3u, U32Item("IPMS")) << "deploy or pause while deployed changes nothing";
}

// ---- Commands ----

struct CommandCase {
  const char* what;
  // Runs after the simulated motor is up and before the command; null when the starting state
  // needs no change.
  std::function<void()> before;
  U32 cmd, param;
  std::function<void()> check;
};

TEST_F(CorvioSimulator, EachCommandLeavesTheStatusesAndItemsOfTheMotorsAnswer)
{
  // Headings are in tenths of a degree and one steer moves 20 of them. 3590 + 20 wraps to 10, 3580
  // + 20 stays 3600 and is not turned into 0, and 10 - 20 wraps to 3590.
  auto heading = [](S32 h) { T_CORVIO_pLink()->s32MotorHeading = h; };
  // The parameter is the heading plus one, so 91 means 90 degrees and 0 is left to mean no
  // heading.
  auto autopilotOn = [] { T_CORVIO_vStatusChange(CORVIO_STATUS_AUTOPILOT, 91); };
  // Sets all-up at 7 and the lockout at 15. A trim moves 5: 14 goes to 9 and locks the propeller,
  // 12 goes to 17 and frees it, 10 stops at 7 and not 5, and 48 stops at 50 and not 53.
  auto shaft45 = [](U32 trim) {
    CORVIO_LINK& l = *T_CORVIO_pLink();
    l.u32AllUpTrimPos = 7, l.u32LockoutTrimPos = 15, l.u32TrimPos = trim;
  };
  auto gotoRunning = [] {
    T_CORVIO_vStatusChange(CORVIO_STATUS_GOWAYPT, 0xFFFF);
    ASSERT_EQ(1u, U32Item("IPNO"));
  };
  const CommandCase cases[] = {
      {"steer right past north", [&] { heading(3590); }, KX_CMD_STEER, KX_STEER_RIGHT,
       [] { EXPECT_EQ(10u, U32Item("IPMH")); }},
      {"steer right onto north", [&] { heading(3580); }, KX_CMD_STEER, KX_STEER_RIGHT,
       [] { EXPECT_EQ(3600u, U32Item("IPMH")); }},
      {"steer left past north", [&] { heading(10); }, KX_CMD_STEER, KX_STEER_LEFT,
       [] { EXPECT_EQ(3590u, U32Item("IPMH")); }},
      {"steer with the heading autopilot", [&] { heading(1200), autopilotOn(); }, KX_CMD_STEER, KX_STEER_RIGHT,
       [] {
         EXPECT_EQ(1220u, U32Item("IPMH"));
         // 1200 + 20 = 1220 tenths, which is 122.0 degrees; 'IPAO' holds the plain degrees and
         // 'IPAH' the degrees plus one.
         EXPECT_FLOAT_EQ(122.0f, FloatItem("IHDG"));
         EXPECT_EQ(122u, U32Item("IPAO"));
         EXPECT_EQ(123u, U32Item("IPAH"));
       }},
      {"steer value out of range", [&] { heading(1200); }, KX_CMD_STEER, 9, [] { EXPECT_EQ(1200u, U32Item("IPMH")); }},
      {"trim up into the lockout", [&] { shaft45(14), gotoRunning(); }, KX_CMD_TRIM, KX_TRIM_UP,
       [] {
         EXPECT_EQ(9u, T_CORVIO_pLink()->u32TrimPos);
         EXPECT_EQ(1u, U32Item("IPPL"));
         EXPECT_EQ(0u, U32Item("IPNO")) << "the go-to is cancelled";
         EXPECT_EQ(0u, U32Item("IPRP"));
       }},
      {"trim up into the lockout while recording",
       [&] { shaft45(14), T_CORVIO_vStatusChange(CORVIO_STATUS_AUTOPILOT_RECORD, 1), T_CORVIO_vStatusChange(CORVIO_STATUS_AUTOPILOT, 0); },
       KX_CMD_TRIM, KX_TRIM_UP,
       [] {
         EXPECT_EQ(1u, U32Item("IPPL"));
         // The lockout ends a go-to, as in the case before, but must not end a recording.
         EXPECT_TRUE(T_CORVIO_pMode()->bRecordActive) << "the recording is kept";
       }},
      {"trim up near all-up", [&] { shaft45(10); }, KX_CMD_TRIM, KX_TRIM_UP,
       [] { EXPECT_EQ(7u, T_CORVIO_pLink()->u32TrimPos); }},
      {"trim down to the bottom", [&] { shaft45(48); }, KX_CMD_TRIM, KX_TRIM_DOWN,
       [] {
         EXPECT_EQ(50u, T_CORVIO_pLink()->u32TrimPos);
         EXPECT_EQ(0u, U32Item("IPPL"));
       }},
      {"trim out of the lockout", [&] { shaft45(12), T_CORVIO_vSetPropLockout(TRUE), T_CORVIO_vSetCmdLockout(TRUE); },
       KX_CMD_TRIM, KX_TRIM_DOWN,
       [] {
         EXPECT_EQ(17u, T_CORVIO_pLink()->u32TrimPos);
         EXPECT_EQ(0u, U32Item("IPPL"));
       }},
      {"trim a stowed motor", [&] { shaft45(30), T_CORVIO_vStatusChange(CORVIO_STATUS_MOTOR_STATE, NG_STOWED); }, KX_CMD_TRIM,
       KX_TRIM_UP, [] { EXPECT_EQ(30u, T_CORVIO_pLink()->u32TrimPos); }},
      {"trim value out of range", [&] { shaft45(30); }, KX_CMD_TRIM, 7, [] { EXPECT_EQ(30u, T_CORVIO_pLink()->u32TrimPos); }},
      {"thrust above the top", nullptr, KX_CMD_SET_THRUST, 200,
       [] {
         // 200 is held to the top of 20 half-steps, shown as 10.0.
         EXPECT_EQ(20, T_CORVIO_pLink()->u8PropThrust);
         EXPECT_FLOAT_EQ(10.0f, FloatItem("IPPT"));
       }},
      {"propeller on", nullptr, KX_CMD_SET_PROP, 1, [] { EXPECT_EQ(1u, U32Item("IPRP")); }},
      {"stop with the heading autopilot", [&] { autopilotOn(), Cmd(KX_CMD_SET_PROP, 1); }, KX_CMD_STOP_GOTO, 0,
       [] {
         EXPECT_EQ(0u, U32Item("IPAH"));
         // Stop switches the propeller off only if it had something to end; the next case, with
         // nothing running, leaves it on.
         EXPECT_EQ(0u, U32Item("IPRP"));
       }},
      {"stop with nothing running", [&] { Cmd(KX_CMD_SET_PROP, 1); }, KX_CMD_STOP_GOTO, 0,
       [] { EXPECT_EQ(1u, U32Item("IPRP")); }},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    Simulate();
    if (c.before) c.before();
    Cmd(c.cmd, c.param);
    c.check();
    // Each case gets a fresh motor. The modes end while the task still has its mailbox and items;
    // then both are removed, the items the task needs are put back, and it is initialised again
    // for the next Simulate.
    T_CORVIO_vStatusChange(CORVIO_STATUS_DISCONNECTED, 0);  // every mode ends for the next case
    db_test::UnregisterMailboxes({M_CORVIO});
    db_test::EmptyDatabase();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("INIP"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    T_CORVIO_vInit();
    Reset();
  }
}

TEST_F(CorvioSimulator, TheCruiseTargetAndTheBypassSetTheThrust)
{
  Simulate();
  struct Case {
    // 30 tenths of a mile per hour give 20 half-steps and 15 give 10, so two half-steps go with
    // three tenths. The largest 32-bit value must end at the top of 20 and not wrap.
    U32 tenthsMph, thrust;
  } cases[] = {{30, 20}, {15, 10}, {0, 0}, {0xFFFFFFFFu, 20}};
  for (const Case& c : cases) {
    GMSG_CORVIO_DBCONFIG item = {FCC("IPCT"), c.tenthsMph};
    T_CORVIO_vSendGmsgRequest(GMSG_ID_CORVIO_CONFIG_ITEM, &DT_CORVIO_DBCONFIG, &item);
    EXPECT_EQ(c.thrust, Link().u8PropThrust) << c.tenthsMph;
    EXPECT_FLOAT_EQ(c.thrust * 0.5f, FloatItem("IPPT")) << c.tenthsMph;
  }
  GMSG_CORVIO_DBCONFIG other = {FCC("SIAA"), 30};
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CORVIO_CONFIG_ITEM, &DT_CORVIO_DBCONFIG, &other);
  EXPECT_EQ(20, Link().u8PropThrust) << "only the cruise target is acted on";

  // 7 differs from the bypass's 20, so the second toggle can only give it back if the first one
  // remembered it.
  Cmd(KX_CMD_SET_THRUST, 7);
  Cmd(KX_CMD_TOGGLE_HSB);
  EXPECT_EQ(20, Link().u8PropThrust);
  EXPECT_EQ(1u, U32Item("IPHS"));
  Cmd(KX_CMD_TOGGLE_HSB);
  EXPECT_EQ(7, Link().u8PropThrust);
  EXPECT_EQ(0u, U32Item("IPHS"));
}

TEST_F(CorvioSimulator, ReversingATrailixAtItsFirstTargetPostsIndexZero)
{
  Simulate();
  Follow({At(0, 10), At(0, 20), At(0, 30)});
  ASSERT_EQ(CORVIO_TRAILIX_FWD_MODE, Mode().eActiveMode);
  ASSERT_EQ(0, Mode().u16TrailixTargetIndex);
  // Leaves 7 in the status parameter, so the 0 checked below must have been posted by the reversal
  // and is not just a leftover.
  T_CORVIO_vStatusChange(CORVIO_STATUS_none, 7);
  Cmd(KX_CMD_REVERSE_NAV);
  EXPECT_EQ(CORVIO_TRAILIX_REV_MODE, Mode().eActiveMode);
  EXPECT_EQ(0, Mode().u16StatusParam);
  EXPECT_TRUE(T_CORVIO_SIM_tView().bReversed);
  EXPECT_TRUE(T_CORVIO_SIM_tView().bUpdateNav);
}

TEST_F(CorvioSimulator, AGoToWhileARouteIsTravelledAddsThePointUnlessItReplaces)
{
  Simulate();
  // The route is made active by its status alone; the simulated motor decides from the mode
  // whether a go-to adds a point or replaces the navigation.
  T_CORVIO_vStatusChange(CORVIO_STATUS_ROUTE_TO_END, 1);
  GMSG_CRVO_U_WAYPOINT w = {};
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_GOTO_WAYPOINT, nullptr, &w);
  EXPECT_EQ(1, g_routeAdds);
  EXPECT_TRUE(g_gotoBodies.empty());
  w.u32commFlags = KX_COMM_GOTO_REPLACE;
  // The boat leaves the equator because at y = 0 an origin that was never filled in would look the
  // same as the boat's position.
  Boat(At(0, 600000));
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_GOTO_WAYPOINT, nullptr, &w);
  EXPECT_EQ(1, g_routeAdds);
  ASSERT_EQ(1u, g_gotoBodies.size());
  EXPECT_NE(0, g_gotoBodies[0].s32OriginPtY) << "the origin is the boat's position";
  EXPECT_FALSE(Mode().bRouteActive) << "the route ended first";
}

// ---- Anchorix ----

TEST_F(CorvioSimulator, AnAnchorixAtTheBoatMakesATemporaryMarkAndHoldsWithNoThrust)
{
  Simulate();
  // The mark takes the next number: 41 becomes 42, written back to the item and padded to three
  // digits in the name.
  H_DATABASE_bUpdateValueU32(FCC("SWID"), 41, P_NORMAL);
  // 700 m would be 70000 cm, more than 16 bits hold, so the depth must stop at 65535.
  H_DATABASE_bUpdateValueFloat(FCC("IDEP"), 700.0f, P_NORMAL);
  Cmd(KX_CMD_SET_THRUST, 12);
  Cmd(KX_CMD_START_ANCHORIX);
  ASSERT_EQ(1u, g_anchorixBodies.size());
  const GMSG_CRVO_U_WAYPOINT& b = g_anchorixBodies[0];
  std::string name;
  // The name is in 16-bit units; the zero padding is skipped so that it compares as plain text.
  for (U16 c : b.uName)
    if (c) name += (char)c;
  EXPECT_EQ("AX042", name);
  EXPECT_EQ(42u, U32Item("SWID"));
  EXPECT_EQ(71, b.u8icon);
  EXPECT_EQ(2, b.u8status);
  EXPECT_EQ(65535, b.u16depth) << "at most 655.35 m";
  EXPECT_EQ(0u, b.u32commFlags) << "nothing to pause";
  EXPECT_EQ(0, Link().u8PropThrust);
  EXPECT_EQ(1u, U32Item("IPRP"));
  // The thrust of 12 is put aside while the anchorix holds at 0, ready to be given back later.
  EXPECT_EQ(12, T_CORVIO_SIM_tView().u8PrevThrust);
}

TEST_F(CorvioSimulator, AnAnchorixPausesANavigationAndTheResumeRestoresThrustAndCruise)
{
  Simulate();
  Follow({At(0, 10), At(0, 20)});
  Cmd(KX_CMD_SET_THRUST, 9);
  NewData("IPCA", 1);
  ASSERT_TRUE(Link().bCruiseControlActive);
  Cmd(KX_CMD_START_ANCHORIX);
  ASSERT_EQ(1u, g_anchorixBodies.size());
  // With a Trailix running the anchorix asks for a pause, where the test above, with nothing
  // running, expects no flags.
  EXPECT_EQ((U32)KX_COMM_NAV_PAUSE, g_anchorixBodies[0].u32commFlags);
  EXPECT_EQ(0u, U32Item("IPCA"));
  T_CORVIO_vStatusChange(CORVIO_STATUS_ANCHORIX_RESUME, 1);  // the mirror's pause
  ASSERT_TRUE(Mode().bNavigationPaused);
  Cmd(KX_CMD_RESUME_NAV);
  EXPECT_FALSE(Mode().bNavigationPaused);
  EXPECT_EQ(9, Link().u8PropThrust);
  EXPECT_EQ(1u, U32Item("IPCA"));
  EXPECT_TRUE(Mode().bNavigationActive) << "the Trailix goes on";
}

// ---- The tick ----

TEST_F(CorvioSimulator, AGoToArrivesWithinTwoMetres)
{
  Simulate();
  struct Case {
    S32 east, north;  // from the target, in chart metres (a little over a metre each here)
    bool arrives;
  } cases[] = {{2, 1, false}, {0, -2, false}, {1, -1, true}};  // 2.24 m, 2.01 m, 1.42 m away
  for (const Case& c : cases) {
    T_CORVIO_vStatusChange(CORVIO_STATUS_GOWAYPT, 0xFFFF);
    T_CORVIO_vSetLegPoint(LEG_TARGET, At(0, 100));
    Boat(At(c.east, 100 + c.north));
    // Checks the case itself with the distance function, so a wrong expectation in the table is
    // not mistaken for a fault of the tick.
    ASSERT_EQ(c.arrives, T_NAV_fDistanceBetweenPoints(At(0, 100), At(c.east, 100 + c.north)) <= 2.0f);
    Cmd(KX_CMD_SET_PROP, 1);
    Ticks(1);
    EXPECT_EQ(c.arrives, !Mode().bNavigationActive) << c.north;
    EXPECT_EQ(c.arrives ? 0u : 1u, U32Item("IPRP")) << "the arrival switches the propeller off";
  }
}

struct ArrivalCase {
  U32 mode;   // 'SINC'
  U32 sato;   // 'SATO'
  U32 heading;  // 'IPAH' after the arrival: the heading + 1, 0 for none
  // How many anchorix bodies the arrival must send.
  size_t anchorixes;
  U32 prop;
};

TEST_F(CorvioSimulator, AForwardTrailixEndsAfterItsLastPointWithTheArrivalAction)
{
  const ArrivalCase cases[] = {
      {1, 1, 0, 0, 0},     // propeller off
      {2, 1, 0, 1, 1},     // anchorix at the boat
      {3, 1, 91, 0, 1},    // the last bearing (due east)
      {3, 0, 46, 0, 1},    // the motor heading it had
  };
  // Each case runs the whole Trailix on a fresh motor. SetUp is called again at the end because
  // emptying the database also removes the items it had put there.
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.sato);
    Simulate();
    NewData("SINC", c.mode);
    H_DATABASE_bUpdateEverythingU32(FCC("SATO"), c.sato, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    // 45.0 degrees, away from the due-east track, so the last case's 46 (45 + 1) can be told from
    // the last bearing's 91 (90 + 1).
    Link().s32MotorHeading = 450;
    std::vector<POINT> path;
    for (int i = 0; i < 10; i++) path.push_back(At(10.0 * (i + 1), 0));
    Follow(path);
    Cmd(KX_CMD_SET_PROP, 1);
    g_anchorixBodies.clear();
    // Standing on points 0 to 8 moves the target to 1 to 9 and the mode must stay active
    // throughout; the last point is left for the step after the loop.
    for (int i = 0; i < 9; i++) {
      Boat(path[i]);
      Ticks(1);
      ASSERT_TRUE(Mode().bNavigationActive) << i;
      ASSERT_EQ(i + 1, Mode().u16TrailixTargetIndex);
    }
    // One chart metre short of the last point at 100, which is near enough to count as reached.
    Boat(At(99, 0));
    Ticks(1);
    EXPECT_FALSE(Mode().bPlayBackActive) << "TRAILIX_CANCEL once the index would reach 10";
    EXPECT_EQ(0u, T_CORVIO_SIM_tView().u32Count) << "the copy is released";
    EXPECT_EQ(c.heading, U32Item("IPAH"));
    EXPECT_EQ(c.anchorixes, g_anchorixBodies.size());
    EXPECT_EQ(c.prop, U32Item("IPRP"));
    T_CORVIO_vStatusChange(CORVIO_STATUS_DISCONNECTED, 0);
    db_test::UnregisterMailboxes({M_CORVIO});
    db_test::EmptyDatabase();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    SetUp();
  }
}

TEST_F(CorvioSimulator, TheSumsFollowEachNewTarget)
{
  Simulate();
  const auto D = [](POINT a, POINT b) { return (double)T_NAV_fDistanceBetweenPoints(a, b); };
  // An L: 30 north, then 40 east, followed from a boat 10 south of its start.
  const POINT start = At(0, 0), corner = At(0, 30), end = At(40, 30);
  Boat(At(0, -10));
  Follow({start, corner, end});
  // Read before any tick, while the copy still has all three points; later checks fetch a new view
  // because the sums change.
  const T_CORVIO_SIM_VIEW v = T_CORVIO_SIM_tView();
  ASSERT_EQ(3u, v.u32Count);
  EXPECT_NEAR(D(start, corner), v.pafSegments[0], 0.001);
  EXPECT_NEAR(D(corner, end), v.pafSegments[1], 0.001);
  EXPECT_NEAR(D(At(0, -10), start), v.fInterceptDist, 0.001);
  // About 30 + 40 for the two segments and 10 from the boat to the start, 80 in all.
  const double whole = D(start, corner) + D(corner, end) + D(At(0, -10), start);
  EXPECT_NEAR(whole, v.fDistRemaining, 0.001);
  EXPECT_EQ((U32)(v.fDistRemaining / 0.3048f), Mode().u32DistRemaining) << "in whole feet";

  Boat(At(0, -1));  // 1 from the first point: the next target
  Ticks(1);
  ASSERT_EQ(1, Mode().u16TrailixTargetIndex);
  // At a new target the sum is built afresh: 40 for the last segment plus 31 from the boat to the
  // corner, 71. The segment's own 30 is not used, as the boat is not yet on the start point.
  EXPECT_NEAR(D(corner, end) + D(corner, At(0, -1)), T_CORVIO_SIM_tView().fDistRemaining, 0.001);
  EXPECT_NEAR(0.0, FloatItem("TRLX"), 0.01) << "the leg runs north";
  EXPECT_NEAR(0.0, FloatItem("IBRG"), 0.01);
  const double first = D(At(0, -10), At(0, -1));
  EXPECT_NEAR(first, FloatItem("IDST"), 0.001);

  Boat(At(0, 9));  // on the leg, not there yet: the step comes off
  Ticks(1);
  const double second = D(At(0, -1), At(0, 9));
  // Between targets the sum only loses the distance just travelled, 71 - 10 = 61, while 'IDST'
  // gains it, 9 + 10 = 19.
  EXPECT_NEAR(D(corner, end) + D(corner, At(0, -1)) - second, T_CORVIO_SIM_tView().fDistRemaining, 0.001);
  EXPECT_NEAR(first + second, FloatItem("IDST"), 0.001);

  Boat(At(1, 28));  // within 3 of the corner: the last target
  Ticks(1);
  ASSERT_EQ(2, Mode().u16TrailixTargetIndex);
  // The boat is about 2.2 from the corner, so the end becomes the target and only the straight
  // line to it is left, about 39.
  EXPECT_NEAR(D(end, At(1, 28)), T_CORVIO_SIM_tView().fDistRemaining, 0.001);
  EXPECT_NEAR(90.0, FloatItem("TRLX"), 0.01) << "the leg runs east";
  // The mode keeps the bearing as whole degrees, cut and not rounded.
  EXPECT_EQ((U32)FloatItem("IBRG"), Mode().u32Bearing);
}

TEST_F(CorvioSimulator, AContourAsksForMoreNearItsEndAndItsEndOnlyStopsThePropeller)
{
  Simulate();
  // Mode 3 would set a heading at the end of a Trailix; the zero 'IPAH' at the end shows that a
  // contour does not act on it.
  NewData("SINC", 3);
  std::vector<POINT> path;
  for (int i = 0; i < 8; i++) path.push_back(At(10.0 * (i + 1), 0));
  g_path = path;
  GMSG_CRVO_U_TRAILIX body = {};
  // With this flag the Trailix request starts a contour, which the mode below confirms.
  body.u32commFlags = KX_COMM_FTC_START;
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_FOLLOW_TRAILIX, &DT_CRVO_U_TRAILIX, &body);
  ASSERT_EQ(CORVIO_CONTOUR_MODE, Mode().eActiveMode);
  Mode().bFTCinitiator = TRUE;
  Cmd(KX_CMD_SET_PROP, 1);
  int extensions = 0;
  for (int i = 0; i < 7; i++) {
    // Cleared on every pass so that each tick is free to ask again, and the mail is emptied next
    // so that only this tick's request is found.
    Mode().bExtendInProgress = FALSE;  // the navigation task's extension came
    TakeNavMail();
    Boat(path[i]);
    Ticks(1);
    ASSERT_EQ(i + 1, Mode().u16TrailixTargetIndex);
    const auto mail = TakeNavMail();
    const bool asked =
        std::find(mail.begin(), mail.end(), std::make_pair((int)NAV_CORVIO_FTC, (int)NAV_IP_FTC_EXTEND)) != mail.end();
    extensions += asked;
    // Asks when 6 points or fewer are left. Of 8 points, target 1 leaves 7 and stays quiet, target
    // 2 leaves 6 and asks, and so do the rest up to target 7, which makes six requests.
    EXPECT_EQ(8 - (i + 1) <= 6, asked) << "target " << i + 1;
  }
  EXPECT_EQ(6, extensions);
  Boat(path[7]);
  Ticks(1);
  EXPECT_FALSE(Mode().bFTContourActive);
  EXPECT_EQ(0u, U32Item("IPRP"));
  EXPECT_EQ(0u, U32Item("IPAH")) << "no arrival action at a contour's end";
}

TEST_F(CorvioSimulator, WithTheHeadingAutopilotTheTickOnlyMovesTheCurrentPoint)
{
  Simulate();
  T_CORVIO_vStatusChange(CORVIO_STATUS_AUTOPILOT, 91);
  ASSERT_TRUE(Mode().bAutoPilotActive);
  // A leg target is left in place on purpose: the tick must neither steer for it nor move it while
  // the heading autopilot runs.
  T_CORVIO_vSetLegPoint(LEG_TARGET, At(0, 1));
  Boat(At(5, 7));
  Ticks(1);
  const POINT cur = T_CORVIO_tLegPoint(LEG_CURRENT);
  EXPECT_EQ(5, cur.x);
  EXPECT_EQ(7, cur.y);
  EXPECT_EQ(1, T_CORVIO_tLegPoint(LEG_TARGET).y);
  EXPECT_EQ(91u, U32Item("IPAH"));
  // Still the value from SetUp: without a navigation no travelled distance is added.
  EXPECT_FLOAT_EQ(0.0f, FloatItem("IDST"));
}

}  // namespace corvio_test
