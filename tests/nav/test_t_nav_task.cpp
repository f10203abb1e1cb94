// The navigation task's start-up and loop: its key, its wait list, its mail and its fatal
// start-up errors.
#include "nav_fixture.h"

#include <unistd.h>

#include "h_memory.h"
#include "hp_path.h"
#include "l_utils.h"
#include "t_menu_seam.h"
#include "t_nav_group.h"
#include "t_nav_group_data.h"
#include "version.h"
#include "temp_dir.h"

using namespace nav_test;

namespace {

void SendMail(CMD_ID cmd)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE));
  m->Cmd = cmd;
  L_MBOX_Send(M_NAV, &m->msghdr, 2, 0);
}

using NavStartUp = NavTask;

TEST_F(NavStartUp, PublishesTheMailboxAndWaitsOnItsSevenSemaphores)
{
  EXPECT_EQ(U32Item("TNAV"), (U32)M_NAV);
  const std::vector<SEMA> expected = {44, 80, 220, 99, 109, 231, 315};
  std::vector<SEMA> list;
  for (const SEMA* s = g_NAV_aWaitList; *s; s++) list.push_back(*s);
  EXPECT_EQ(list, expected);
  EXPECT_EQ(U32Item("IAZR"), (U32)TRUE);
  EXPECT_EQ(U32Item("CCNC"), (U32)FALSE);
  EXPECT_EQ(S32Item("CCRT"), -1);
}

TEST_F(NavStartUp, LakeMapUnitAndOpacitiesFollowTheSettings)
{
  struct {
    U32 unit;
    int nLakeUnit;  // feet 0, fathoms 2, any other 1
  } units[] = {{U_FEET, 0}, {U_FATHOMS, 2}, {U_METRES, 1}};
  for (const auto& u : units) {
    TearDown();
    EmptyDatabase();
    InstallLakeMapFake();
    SetU32("YUDP", u.unit);
    SetU32("SACT", 30);
    T_NAV_CALLS_vClear();
    T_NAV_vInit();
    EXPECT_EQ(T_NAV_CALLS_u32Count("ClSetUnitType"), 1u);
    EXPECT_EQ(LakeMap().nUnit, u.nLakeUnit);
    EXPECT_EQ(T_NAV_u32DepthMapCache("SACT"), 70u);
  }
}

TEST_F(NavStartUp, GPSDetectionStartsTheUpdateAndAnswersTheMenus)
{
  EXPECT_EQ(T_MENU_SEAM_bGPSDetected(), g_NAV_bGPSDetected.load() ? TRUE : FALSE);
  T_NAV_vHandleSemaphore(SEMA_GPS_DETECTED);
  EXPECT_EQ(T_NAV_bGPSDetected(), TRUE);
  EXPECT_EQ(T_MENU_SEAM_bGPSDetected(), TRUE);
}

TEST_F(NavStartUp, HideStatusIsRecomputedOnlyWhenAsked)
{
  // the record of waypoints in visible groups: set by hand, kept until a rebuild is asked
  T_NAV_vHandleSemaphore(SEMA_TIMER_WAYPOINT_TIMER);  // asked at start-up
  T_NAV_GROUP_vSetWaypointVisible(7);
  T_NAV_vHandleSemaphore(SEMA_TIMER_WAYPOINT_TIMER);
  EXPECT_TRUE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(7)) << "not asked: no rebuild";
  T_NAV_vActivateUpdateHideStatus();
  T_NAV_vHandleSemaphore(SEMA_TIMER_WAYPOINT_TIMER);
  EXPECT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(7)) << "rebuilt: slot 7 is in no group";
}

TEST_F(NavStartUp, MailIsHandledAndFreed)
{
  SetU32("CCST", STATE_SIMULATION);
  Drain(M_NAV);
  // two equal waypoints written straight into the store: the running system marks the second
  WAYPOINT same = {};
  same.u8Status = NAV_STATUS_WAYPOINT;
  same.u32DateTime = 5;
  *T_NAV_pGetWaypoint(0) = *T_NAV_pGetWaypoint(1) = same;
  T_NAV_pGetWaypoint(1)->u16Depth = 1;
  T_NAV_TWR_vHashWaypoints();
  T_NAV_TWR_vInitialScan();  // no marks
  T_NAV_pGetWaypoint(1)->u16Depth = 0;
  ASSERT_FALSE(T_NAV_TWR_bIsDuplicateWaypoint(1));
  S32* declutter = const_cast<S32*>(T_NAV_TWR_pGetDeclutterWaypointTable(FALSE));
  declutter[77] = 5;
  T_NAV_GROUP_vSetup();  // the nav data manager open: the shutdown closes it
  SendMail(CMD_ID_RESET_POS);
  SendMail((CMD_ID)77);  // not one of the task's: freed unread
  SendMail(CMD_ID_RUN_SYSTEM);
  SendMail(CMD_ID_SHUTDOWN);
  T_NAV_vHandleSemaphore(SEMA_MBOX_NAV);
  EXPECT_EQ(L_MBOX_u32Pending(M_NAV), 0u);
  EXPECT_EQ(U32Item("IDTM"), 1565800200u) << "the reset restarted the simulation";
  EXPECT_EQ(0x7FFFFFFF, declutter[77]) << "the initial scan ran";
  *T_NAV_pGetWaypoint(0) = *T_NAV_pGetWaypoint(1) = WAYPOINT{};
  EXPECT_FALSE(T_NAV_GROUP_vWindowExist());
  T_NAV_GROUP_vResetForTest();
}

// The links a group holds.
std::vector<U16> Children(U16 group)
{
  std::vector<U16> out;
  GROUP_SLOT h{};
  if (!T_NAV_bReadGroupSlot(group, &h)) return out;
  U16 b = h.header.u16FirstBodyIndex;
  for (int guard = 0; guard < 64 && b != 0xFFFF; guard++) {
    GROUP_SLOT body{};
    if (!T_NAV_bReadGroupSlot(b, &body)) break;
    for (U16 item : body.body.u16Item)
      if (item != 0xFFFF) out.push_back(item);
    b = b == 0xCFFF ? 0xFFFF : body.body.u16NextIndex;
  }
  return out;
}

// A reset of the settings in simulation reloads the store with the tree it holds, also in the run
// of an upgrade to grouped management (whose rebuild links every item into the root): a
// waypoint the owner took out of the root stays out of it, and a group stays with what it holds.
TEST_F(NavStartUp, AResetInTheRunOfAnUpgradeKeepsTheTree)
{
  H_DATABASE_vDeleteEntry(FCC("SFVR"));
  VERSION_bDetectVersionChange();
  ASSERT_TRUE(VERSION_bIsUpgradingToGroupedWaypointManagement());
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  GROUP_HEADER h = {};
  h.u8Status = NAV_STATUS_GROUP_HEADER;
  h.u16FirstBodyIndex = 0xFFFF;
  strncpy(h.sName, "Lakes", sizeof h.sName);
  const U16 lakes = T_NAV_GROUP_DATA_nNewGroup(&h);
  ASSERT_NE(lakes, 0xFFFF);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, lakes));
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.u32DateTime = 100;
  strncpy(w.sName, "Pier", sizeof w.sName);
  const U16 pier = T_NAV_nAddWaypoint(&w, FALSE);
  ASSERT_NE(pier, 0xFFFF);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(lakes, pier));
  ASSERT_EQ(Children(root), std::vector<U16>{lakes});

  SetU32("CCST", STATE_SIMULATION);
  SendMail(CMD_ID_RESET_POS);
  T_NAV_vHandleSemaphore(SEMA_MBOX_NAV);
  EXPECT_EQ(Children(root), std::vector<U16>{lakes}) << "the root holds only the group";
  EXPECT_EQ(Children(lakes), std::vector<U16>{pier});
  EXPECT_STREQ(T_NAV_pGetWaypoint(pier)->sName, "Pier");
  SetU32("SFVR", VERSION_NUMBER), SetU32("SAGS", 1), SetU32("SAGE", 1);
  VERSION_bDetectVersionChange();
  EXPECT_FALSE(VERSION_bIsUpgradingToGroupedWaypointManagement());
}

TEST_F(NavStartUp, LongGoToStartsManOverboardOnlyOnce)
{
  SetBool("IPNE", true);
  SetPosition(POINT{-9350309, 4030779});
  g_NAV_u16MOBWaypoint.store(5);
  T_NAV_vHandleSemaphore(SEMA_KEYBOARD_LONG_GOTO);
  EXPECT_EQ(CorvioCount("U_CORVIO_vStopGoto"), 0u) << "a man overboard is in progress";
  g_NAV_u16MOBWaypoint.store(NAV_NO_MOB);
  T_NAV_vHandleSemaphore(SEMA_KEYBOARD_LONG_GOTO);
  EXPECT_EQ(CorvioCount("U_CORVIO_vStopGoto"), 1u);
}

TEST_F(NavStartUp, AStrongerTNAVIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the log line, where the death test reads
        H_DATABASE_vInit();
        H_DATABASE_bUpdateEverythingU32(FCC("TNAV"), 99, P_HIGHEST, D_MAILBOX, nullptr, DB_NEVER_STALE);
        T_NAV_vInit();
      },
      ::testing::ExitedWithCode(10), "error: Somebody else registered the Nav Task Mailbox in ");
}

TEST_F(NavStartUp, NoFreeTimerIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        while (L_TIMER_Allocate()) {
        }
        H_DATABASE_vInit();
        T_NAV_vInit();
      },
      ::testing::ExitedWithCode(10), "error: Could allocate waypoint management hide status timer in ");
}

// The real task in its thread: the start-up line, then it waits on its list. The task never
// ends, so this case runs in a process of its own.
TEST(NavTaskThread, LogsItsThreadAndWaits)
{
  lsvc_test::InitServiceLayer();
  HP_SetRootWithTree(test_support::MakeTempDir("nav-task").c_str());
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, lsvc_test::StartTask(NAVTASK, T_NAV_vMain));
  const bool published = test_support::Eventually([] { return U32Item("TNAV", 0) == (U32)M_NAV; });
  const bool waiting = test_support::Eventually([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_NAV) == NAVTASK; });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(published);
  EXPECT_TRUE(waiting);
  EXPECT_NE(out.find("T_NAV_vMain: LWP ID "), std::string::npos);
}

}  // namespace
