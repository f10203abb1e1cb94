// The autopilot's command mail to the navigation task: the followed and recorded Trailix with
// its temporary start waypoint, the heading menu, the contour notifications, the lake-map card.
#include "corvio_fixture.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_goto.h"
#include "u_nav_corvio.h"

using namespace nav_test;

namespace {

class CorvioCommands : public CorvioTest {
 protected:
  static const NAV_TRAILIX_FOLLOW& Followed() { return g_NAV_tNavTrlxData; }
  // Counts the stored waypoints by walking the whole table, so a test can prove that a rejected
  // command left none behind.
  static U32 Waypoints()
  {
    U32 n = 0;
    for (U32 i = 0; i < NAV_WAYPOINTS_PER_TABLE; i++) n += Stored((U16)i);
    return n;
  }
};

TEST_F(CorvioCommands, RegularTrailixStartsAtAWaypointOnItsOriginAndEndingDeletesIt)
{
  // Gives the boat a reading that must not reach the new waypoint: that one stands on the origin,
  // 500 m north of the boat, and keeps 65535 as its depth.
  SetFloat("IDEP", 700.0f);
  TRAILIX* t = Track(5);
  t->tHeader.ptOriginPt = North(500);
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_STARTED, StartPayload(t, TRAILIX_TYPE_REGULAR, FALSE, 3));
  ASSERT_EQ(Followed().pTrailix, t);
  // The index is kept in a local because ending the trailix resets u16wpt to NAV_NO_WAYPOINT, and
  // the deletion is checked afterwards.
  const U16 w = Followed().u16wpt;
  ASSERT_NE(w, NAV_NO_WAYPOINT);
  EXPECT_EQ(T_NAV_pGetWaypoint(w)->pt.y, North(500).y);
  EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Status, NAV_STATUS_TEMPORARY);
  EXPECT_EQ(T_NAV_pGetWaypoint(w)->u16Depth, 65535);
  EXPECT_EQ(Followed().u32ClosestTP, 3u);
  EXPECT_EQ(Followed().bToStart, FALSE);
  EXPECT_EQ(t->tHeader.ptUpperRight.y, kBoat.y + 40);  // corners computed

  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_ENDED);
  EXPECT_EQ(Followed().pTrailix, nullptr);
  EXPECT_FALSE(Stored(w));
  EXPECT_EQ(Followed().u16wpt, NAV_NO_WAYPOINT);
}

TEST_F(CorvioCommands, RegularTrailixWithoutOriginOrFixIsDropped)
{
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  // One post yields both messages. Without an origin the start waypoint needs the boat's position,
  // and when that is missing the failed creation is also reported as full waypoint memory,
  // although the table is empty.
  const std::string log = Logged([] { Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_STARTED, StartPayload(Track(3), TRAILIX_TYPE_REGULAR)); });
  EXPECT_TRUE(Has(log, "GPS Fix required for this operation"));
  EXPECT_TRUE(Has(log, "No more waypoints can be saved. Out of waypoint memory."));
  EXPECT_EQ(Followed().pTrailix, nullptr);
  EXPECT_EQ(Waypoints(), 0u);
}

// Only a waypoint created for the trailix is deleted at its end. One that already stood at the
// start point belongs to the user and must stay stored.
TEST_F(CorvioCommands, AStoredWaypointAtTheBoatIsReusedAndSurvivesTheEnd)
{
  const U16 w = AddWaypoint(kBoat);
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_STARTED, StartPayload(Track(3), TRAILIX_TYPE_REGULAR));
  EXPECT_EQ(Followed().u16wpt, w);
  // A reversal with a null trailix keeps the followed one and its waypoint, and only moves the
  // closest point, here to 7.
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_REVERSED, StartPayload(nullptr, 0, FALSE, 7));
  EXPECT_EQ(Followed().u16wpt, w);
  EXPECT_EQ(Followed().u32ClosestTP, 7u);
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_ENDED);
  EXPECT_TRUE(Stored(w));
}

TEST_F(CorvioCommands, NullPayloadsAndTracksChangeNothing)
{
  // Two different nulls: first no payload at all, then a payload whose trailix pointer is null.
  // Each has to be caught before it is dereferenced.
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_STARTED);
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_STARTED, StartPayload(nullptr, TRAILIX_TYPE_REGULAR));
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_REC_SYNC, StartPayload(nullptr, TRAILIX_TYPE_RECORDING));
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_REVERSED, StartPayload(Track(2), 0));  // nothing followed: freed
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_NOTIFY_START);
  // An unknown subcommand and, below, an unknown command still carry a payload, and neither may
  // start anything.
  Post(NAV_CORVIO_TRLX, 99, PointPayload(kBoat));
  Post(7, 0, PointPayload(kBoat));
  EXPECT_EQ(Followed().pTrailix, nullptr);
  EXPECT_EQ(Waypoints(), 0u);
}

TEST_F(CorvioCommands, ARecordingKeepsTheFirst352PointsWithItsCorners)
{
  SetU32("IDTM", 1753648200);
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_REC_STARTED, PointPayload(kBoat));
  // The start mail brings point 0 and this loop 359 more, 360 in all. Indexes 0 to 351 are kept
  // and the last eight dropped. Each point lies one unit further west and north, so corners at 351
  // rather than 359 show that dropped points do not widen the box either.
  for (S32 i = 1; i < 360; i++) Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_REC_ADD_POINT, PointPayload(POINT{kBoat.x - i, kBoat.y + i}));
  const TRAILIX* t = Followed().pTrailix;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Followed().eTrlxType, TRAILIX_TYPE_RECORDING);
  EXPECT_EQ(t->tHeader.nCount, 352u);
  EXPECT_EQ(t->aTrackPoints[351].y, kBoat.y + 351);
  EXPECT_EQ(t->tHeader.ptLowerLeft.x, kBoat.x - 351);
  EXPECT_EQ(t->tHeader.ptUpperRight.y, kBoat.y + 351);
  EXPECT_EQ(t->tHeader.u32Color, 17u);
  EXPECT_EQ(t->tHeader.u32DateTime, 1753648200u);
  EXPECT_EQ(T_NAV_CORVIO_vGetRecordedTrlx(), t);
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_REC_ENDED);
  EXPECT_EQ(T_NAV_CORVIO_vGetRecordedTrlx(), nullptr);
}

// The senders' mail, as the autopilot task posts it, handled by the task's loop.
TEST_F(CorvioCommands, TheSendersMailGrowsTheRecordedTrailixAndOpensTheHeadingMenu)
{
  U_NAV_CORVIO_vTrlxRecordingStarted(kBoat);
  for (S32 i = 1; i <= 3; i++) U_NAV_CORVIO_vTrlxRecordPoint(POINT{kBoat.x, kBoat.y + 20 * i});
  // The senders only queue mail. One pass of the task's loop has to handle all four messages, the
  // start and three points, which gives a count of 4 and a last point at 3 * 20 = 60 above the
  // boat.
  T_NAV_vHandleSemaphore(SEMA_MBOX_NAV);
  const TRAILIX* t = T_NAV_CORVIO_vGetRecordedTrlx();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->tHeader.nCount, 4u);
  EXPECT_EQ(t->aTrackPoints[3].y, kBoat.y + 60);
  U_NAV_CORVIO_vTrlxRecordingEnded();
  T_NAV_vHandleSemaphore(SEMA_MBOX_NAV);
  EXPECT_EQ(T_NAV_CORVIO_vGetRecordedTrlx(), nullptr);

  SetFloat("IBRG", 90.2f);
  U_NAV_CORVIO_vDisplayAutopilotAdjustMenu();
  T_NAV_vHandleSemaphore(SEMA_MBOX_NAV);
  EXPECT_EQ(U32Item("IPAO"), 90u);
  EXPECT_NE(Find(Ui(), CMD_ID_REGISTER_FLOATING_MENU, "Navigate Trailix"), nullptr);
}

TEST_F(CorvioCommands, AnOversizedHandedOverTrailixIsCut)
{
  TRAILIX* t = Track(352);
  // The header claims far more points than the array holds. The count must be cut to 352 in the
  // trailix itself, as it is handed over by pointer and later loops over nCount would run past the
  // array.
  t->tHeader.nCount = 5000;
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_REC_SYNC, StartPayload(t, TRAILIX_TYPE_RECORDING));
  EXPECT_EQ(t->tHeader.nCount, 352u);
  EXPECT_EQ(Followed().u32ClosestTP, 0xFFFFu);
}

TEST_F(CorvioCommands, HeadingMenuOpensAtTheBearingAndSendsTheNewHeading)
{
  // The bearing is truncated, not rounded: 359.7 gives 359, where rounding would give 360, the
  // same direction as 0.
  SetFloat("IBRG", 359.7f);
  Post(NAV_CORVIO_MENU, NAV_IP_MENU_SHOW_AP_OFFSET);
  EXPECT_EQ(U32Item("IPAO"), 359u);
  const std::vector<UiMail> ui = Ui();
  EXPECT_NE(Find(ui, CMD_ID_REGISTER_FLOATING_MENU, "Navigate Trailix"), nullptr);
  EXPECT_EQ(FloatingItems(ui, "Navigate Trailix"), std::vector<std::string>{"Adjust Direction"});
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  // The new heading line is shown while the menu is adjusting and must vanish once the heading has
  // been sent.
  EXPECT_TRUE(T_NAV_CORVIO_bDisplayNewHeadingLine());
  T_NAV_CORVIO_vOnSetNewAPHeading();
  TakeCorvioMail();
  EXPECT_EQ(Sent().u32Heading, 359u);
  EXPECT_FALSE(T_NAV_CORVIO_bDisplayNewHeadingLine());
}

TEST_F(CorvioCommands, GoToMenuInContourModeHasNoExitHandler)
{
  for (U32 mode : {0u, 9u}) {
    SetU32("IPMD", mode);
    T_NAV_vHandleGoTo_Common(FALSE, FALSE);
    // nullptr is also the expected result in mode 9, so the handler alone cannot show that a menu
    // was registered; the seen flag does.
    MENU_FUNCTION exitHandler = nullptr;
    bool seen = false;
    // Empties the mailbox, so that the second mode does not read the first one's menu. The
    // receiver owns each mail and has to release it.
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      if (g->Cmd == CMD_ID_REGISTER_FLOATING_MENU) exitHandler = ((const MSG_ADD_FLOATING_MENU*)g)->ExitKeyHandler, seen = true;
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(exitHandler, mode == 9 ? nullptr : T_NAV_vClearContour) << mode;
  }
}

TEST_F(CorvioCommands, MotorStartedContourReplacesThisUnitsSelection)
{
  // Sets up a contour followed by this unit, with four planned points, so that the checks below
  // show both being cleared when the motor takes over.
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_ENGINE;
  g_NAV_tFtcDPLContourSelect1.nTrackPoints = 4;
  TRAILIX* p = Track(6);
  // A nonzero start value, so that the 0 expected later proves a reset.
  p->tHeader.u32ClosestTP = 4;
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_NOTIFY_START, p);
  EXPECT_EQ(g_NAV_tFTCData.s32FtcType, FTC_TYPE_NONE);  // this unit's following ended
  EXPECT_EQ(g_NAV_tFtcDPLContourSelect1.nTrackPoints, 0);
  ASSERT_EQ(Followed().pTrailix, p);
  EXPECT_EQ(Followed().eTrlxType, TRAILIX_TYPE_FTC);
  EXPECT_EQ(p->tHeader.u32ClosestTP, 0u);
  EXPECT_EQ(p->tHeader.u32Color, 19u);
  EXPECT_EQ(Followed().bValidBoatPos, TRUE);
  EXPECT_EQ(Followed().ptBoatAtFTCSegStart.y, kBoat.y);

  // A new offset replaces the followed trailix without ending the following: the count goes from 6
  // to 4.
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_NOTIFY_NEW_OFFSET, Track(4));
  EXPECT_EQ(Followed().pTrailix->tHeader.nCount, 4u);
  Post(NAV_CORVIO_FTC, NAV_IP_FTC_NOTIFY_END);
  EXPECT_EQ(Followed().pTrailix, nullptr);
}

TEST_F(CorvioCommands, LakeMapCardOpenDropsTheFollowedLakeContour)
{
  // A made-up address that serves only for comparison. The code under test may pass it on to the
  // clear call but must never dereference it.
  FTC_CONTOUR* track = (FTC_CONTOUR*)0x5150;
  g_NAV_tFTCData.s32FtcType = FTC_TYPE_LAKE_MAP;
  g_NAV_tFTCData.pCorvioStructAddr = track;
  g_NAV_tContourTrailix.tHeader.nCount = 8;
  // With 'IPMD' at 9 the card's opening also has to stop the autopilot, exactly once.
  SetU32("IPMD", 9);
  T_NAV_CORVIO_vOnTarnvaleCardOpen();
  EXPECT_EQ(g_NAV_tFTCData.pCorvioStructAddr, nullptr);
  EXPECT_EQ(Lake().cleared, std::vector<FTC_CONTOUR*>{track});
  EXPECT_EQ(CorvioCount("U_CORVIO_vStopGoto"), 1u);
  EXPECT_EQ(g_NAV_tContourTrailix.tHeader.nCount, 0u);
}

}  // namespace

namespace {

TEST_F(CorvioCommands, NavDataOffersTheAutopilotsTrailixsWithoutWaypoints)
{
  T_NAV_vHandleGoTo_NavData();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  // The first call was refused with a bad click. Now 'SIUF' is set and trailix 3 has two points,
  // which is enough to open the picker although no waypoint exists.
  SetBool("SIUF", true);
  T_NAV_pGetTrailix(3)->tHeader.nCount = 2;
  T_NAV_vHandleGoTo_NavData();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_TWR_POINT) << "the point picker opened";
  // The picker state, the trailix table and 'SIUF' are put back by hand so that nothing of them
  // reaches a later test.
  T_NAV_EDIT_vResetState();
  T_NAV_pGetTrailix(3)->tHeader.nCount = 0;
  SetBool("SIUF", false);
}

}  // namespace
