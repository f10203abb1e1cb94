// The 360 sweep control: the sweeping-setting machine on INFO, the isolated area, deploy and
// retract, the 360 status and sweep item reactions (with stored or peer-sent values that fit no
// state), the 360 cursor pan, and the "Isolate Sweep Area" item shared with the ping task.
// Compiled alone: its names (NONE) are those of other files of the folder.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_keys_nbr.h"
#include "t_n_history_mss.h"
#include "t_n_history_select.h"
#include "t_n_history_task.h"
#include "t_n_ping_360.h"
#include "t_startup.h"
#include "u_menu.h"

using namespace sonarview_test;

namespace {

enum MssClick { NONE, GOOD, BAD };

S32 S32Of(const char (&key)[5])
{
  S32 v = 12345;
  H_DATABASE_bFetchS32(FCC(key), &v, nullptr, nullptr);
  return v;
}

U32 AsU32(float f)
{
  U32 u;
  memcpy(&u, &f, sizeof u);
  return u;
}

struct Sweep : ::testing::Test {
  void SetUp() override
  {
    InitOnce();
    s_u32SystemState = STATE_NORMAL_RUN;
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_HIGHEST);
    s_db_TransducerSelectArray[SONAR_SLOT_360] = 38;
    s_bZ360PingEnabled = s_bZ360InTheWater = TRUE;
    s_b360Traveling = s_bMSSRetracting = s_bCursorActive = FALSE;
    s_u8Source360 = 1;
    s_u32360HeadingOffsetEnabled = 0;
    s_bResumeFullRegistered = FALSE;
    T_N_HISTORY_tTask.bMSSDeployed = TRUE;
    T_N_HISTORY_tTask.u32PodIsBowMounted = 0;
    T_N_HISTORY_tTask.bPodAutoRetracted = FALSE;
    s_MSSObject.SweepStatus = FULL_SWEEP;
    s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
    s_MSSObject.s32SweepStart = PPI_SECTOR_UNSET;
    s_MSSObject.s32SweepRange = 0;
    s_s32PPISector = 3150;
    for (const char* k : {"YMHL", "SMHL", "PPIZ", "YASS", "YQSS", "YQSR", "YISS", "YISR", "YISO", "YSPL", "MSSS", "YMDR", "YMRR", "CMNU"})
      H_DATABASE_vDeleteEntry(FOURCC(k[0], k[1], k[2], k[3]));
    H_DATABASE_bUpdateValueS32(FCC("YMHL"), 10, P_NORMAL);  // 88 sectors on a 3200-sector head
    Clicks();
  }
  // The click of the last action (the tone task is not running: read the semaphores).
  static MssClick Clicks()
  {
    const bool good = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == 0;
    const bool bad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == 0;
    return bad ? BAD : good ? GOOD : NONE;
  }
};

TEST_F(Sweep, InfoKeyDrivesTheSweepingSetting)
{
  struct Case {
    const char* what;
    SWEEPING_SETTING_STATUS from;
    S32 range;
    bool deployed, pinging;
    SWEEPING_SETTING_STATUS to;
    S32 yass;
    MssClick click;
  } cases[] = {
      {"not deployed", SWEEP_SETTING_OFF, 0, false, true, SWEEP_SETTING_OFF, 12345, BAD},
      {"head not pinging", SWEEP_SETTING_OFF, 0, true, false, SWEEP_SETTING_OFF, 12345, BAD},
      {"start marking", SWEEP_SETTING_OFF, 0, true, true, QUICK_SWEEP_SETTING, 1, GOOD},
      {"10 degrees is too small", QUICK_SWEEP_SETTING, 88, true, true, QUICK_SWEEP_SETTING, 12345, BAD},
      {"above 10 degrees confirms", QUICK_SWEEP_SETTING, 89, true, true, QUICK_SWEEP_ON, 2, GOOD},
      {"quick sweep ends", QUICK_SWEEP_ON, 400, true, true, SWEEP_SETTING_OFF, 0, GOOD},
      {"isolated area confirmed", ISOLATE_SWEEP_SETTING, 300, true, true, ISOLATE_SWEEP_ON, 4, GOOD},
      {"isolate on refuses", ISOLATE_SWEEP_ON, 300, true, true, ISOLATE_SWEEP_ON, 12345, BAD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    T_N_HISTORY_tTask.bMSSDeployed = c.deployed;
    s_bZ360PingEnabled = c.pinging;
    s_MSSObject.SweepingSetting = c.from;
    s_MSSObject.s32SweepRange = c.range;
    s_MSSObject.s32SweepStart = 100;
    T_N_HISTORY_vHandleKeyPPIInfo();
    EXPECT_EQ(s_MSSObject.SweepingSetting, c.to);
    EXPECT_EQ(S32Of("YASS"), c.yass);
    EXPECT_EQ(Clicks(), c.click);
  }
}

TEST_F(Sweep, QuickSweepAreaIsPublishedWithTheHeadingOffset)
{
  T_N_HISTORY_vHandleKeyPPIInfo();
  EXPECT_EQ(S32Of("YQSS"), (88 + 3150) % 3200);  // from where the head points now
  s_MSSObject.s32SweepRange = 400;                // the head turned back 400 sectors
  T_N_HISTORY_vHandleKeyPPIInfo();
  EXPECT_EQ(s_MSSObject.SweepStatus, SWEEP_IN_AREA);
  EXPECT_EQ(S32Of("YQSS"), (88 + 38 + 3200) % 3200);
  EXPECT_EQ(S32Of("YQSR"), 400);
  EXPECT_EQ(S32Of("YSPL"), SWEEP_IN_AREA);
  T_N_HISTORY_vHandleKeyPPIInfo();
  EXPECT_EQ(S32Of("YQSS"), -1);
  EXPECT_EQ(s_MSSObject.s32SweepStart, PPI_SECTOR_UNSET);
  EXPECT_EQ(S32Of("YSPL"), FULL_SWEEP);
}

TEST_F(Sweep, HeadingOffsetAdjustmentIsStoredByInfo)
{
  s_u32360HeadingOffsetEnabled = 1;
  s_s32HeadingOffsetDegrees = -25;
  T_N_HISTORY_vHandleKeyPPIInfo();
  EXPECT_EQ(S32Of("YMHL"), -25);
  EXPECT_EQ(S32Of("SMHL"), -25);
  EXPECT_EQ(s_MSSObject.SweepingSetting, SWEEP_SETTING_OFF);
  EXPECT_EQ(Clicks(), GOOD);
}

TEST_F(Sweep, IsolatedAreaFromItsStoredItemsAndBackToFullCircles)
{
  s_MSSObject.SweepingSetting = QUICK_SWEEP_ON;
  T_N_HISTORY_vSetIsolateSweepArea();
  EXPECT_EQ(Clicks(), BAD);
  EXPECT_EQ(s_MSSObject.SweepingSetting, QUICK_SWEEP_ON);

  s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
  H_DATABASE_bUpdateValueS32(FCC("Y36A"), 1000, P_HIGHEST);
  H_DATABASE_bUpdateValueS32(FCC("Y36B"), 300, P_HIGHEST);
  T_N_HISTORY_vSetIsolateSweepArea();
  EXPECT_EQ(Clicks(), GOOD);
  EXPECT_EQ(s_MSSObject.SweepingSetting, ISOLATE_SWEEP_SETTING);
  EXPECT_EQ(s_MSSObject.s32SweepStart, 1000);
  EXPECT_EQ(s_MSSObject.s32SweepRangeSaved, 300);
  T_N_HISTORY_vHandleKeyPPIInfo();
  EXPECT_EQ(S32Of("YISS"), 1088);
  EXPECT_EQ(S32Of("YISR"), 300);
  EXPECT_EQ(S32Of("YISO"), 1);
  EXPECT_TRUE(s_bResumeFullRegistered);

  T_N_HISTORY_vResumeFullSweep();
  EXPECT_EQ(s_MSSObject.SweepingSetting, SWEEP_SETTING_OFF);
  EXPECT_EQ(s_MSSObject.SweepStatus, FULL_SWEEP);
  EXPECT_EQ(S32Of("YISO"), 0);
  EXPECT_EQ(S32Of("YSPL"), FULL_SWEEP);
  EXPECT_FALSE(s_bResumeFullRegistered);
}

TEST_F(Sweep, StoredIsolatedAreaOutsideTheTurnIsBroughtInside)
{
  H_DATABASE_bUpdateValueS32(FCC("Y36A"), 99999, P_HIGHEST);
  H_DATABASE_bUpdateValueS32(FCC("Y36B"), -40, P_HIGHEST);
  T_N_HISTORY_vSetIsolateSweepArea();
  EXPECT_EQ(s_MSSObject.s32SweepStart, 99999 % 3200);
  EXPECT_EQ(s_MSSObject.s32SweepRange, 0);
}

TEST_F(Sweep, DeployAndRetract)
{
  // Simulation: the clicks and flags, then only the 360 state.
  s_u32SystemState = STATE_SIMULATION;
  T_N_HISTORY_tTask.bMSSDeployed = FALSE;
  T_N_HISTORY_vDeployAction();
  EXPECT_EQ(Clicks(), GOOD);
  EXPECT_EQ(S32Of("MSSS"), 2);
  EXPECT_EQ(S32Of("YMDR"), 12345);
  EXPECT_TRUE(s_bAutoDeployUserCancelled);

  // A deploy from a thread that cannot start the history task's pause timer pings on.
  s_u32SystemState = STATE_NORMAL_RUN;
  s_bMSSConnected = TRUE;
  T_N_HISTORY_tTask.pPingPauseTimer = nullptr;
  T_N_HISTORY_tTask.bPausePingFor360 = FALSE;
  T_N_HISTORY_vDeployAction();
  EXPECT_EQ(S32Of("YMDR"), TRUE);
  EXPECT_EQ(S32Of("YMRR"), FALSE);
  EXPECT_FALSE(T_N_HISTORY_tTask.bPausePingFor360);
  Clicks();

  // Not deployed: refused unless the active menu lets it through, which also says retracted.
  H_DATABASE_vDeleteEntry(FCC("YMRR"));
  H_DATABASE_vDeleteEntry(FCC("MSSS"));
  T_N_HISTORY_vRetractAction();
  EXPECT_EQ(Clicks(), BAD);
  EXPECT_EQ(S32Of("YMRR"), 12345);

  // Deployed with an isolated area: the area ends, the pod is asked to come up.
  T_N_HISTORY_tTask.bMSSDeployed = TRUE;
  s_MSSObject.SweepStatus = SWEEP_IN_AREA;
  s_MSSObject.SweepingSetting = ISOLATE_SWEEP_ON;
  T_N_HISTORY_vRetractAction();
  EXPECT_EQ(Clicks(), GOOD);
  EXPECT_EQ(s_MSSObject.SweepingSetting, SWEEP_SETTING_OFF);
  EXPECT_EQ(S32Of("YMRR"), TRUE);
  EXPECT_EQ(S32Of("YMDR"), FALSE);
  EXPECT_EQ(S32Of("YQSS"), -1);
  EXPECT_TRUE(s_bMSSRetracting);
  EXPECT_EQ(S32Of("MSSS"), 12345);
}

TEST_F(Sweep, StatusReactionsFollowTheHead)
{
  T_N_HISTORY_tTask.bMSSDeployed = FALSE;
  s_bMSSConnected = FALSE;
  T_N_HISTORY_v360ItemChanged(FCC("MSSS"), 2);
  EXPECT_TRUE(T_N_HISTORY_tTask.bMSSDeployed);
  EXPECT_TRUE(s_bMssDeployed);
  EXPECT_TRUE(s_bMSSConnected);
  EXPECT_TRUE(s_bMSSDeployMenuRegistered);

  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PLAYBACK, P_HIGHEST);
  T_N_HISTORY_v360ItemChanged(FCC("YMSS"), 1);  // playback: nothing
  EXPECT_TRUE(T_N_HISTORY_tTask.bMSSDeployed);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_HIGHEST);

  s_u32SystemState = STATE_SIMULATION;
  T_N_HISTORY_v360ItemChanged(FCC("MSSS"), 0);  // simulation: 0 is ignored
  EXPECT_TRUE(s_bMSSConnected);
  s_u32SystemState = STATE_NORMAL_RUN;

  T_N_HISTORY_v360ItemChanged(FCC("MSSS"), 1);
  EXPECT_FALSE(T_N_HISTORY_tTask.bMSSDeployed);
  EXPECT_TRUE(s_bMSSConnected);
  EXPECT_FALSE(s_bMSSDeployMenuRegistered);
  T_N_HISTORY_v360ItemChanged(FCC("MSSS"), 0);
  EXPECT_FALSE(s_bMSSConnected);
  EXPECT_FALSE(T_N_HISTORY_tTask.bMSSDeployed);

  T_N_HISTORY_tTask.u32PodIsBowMounted = 1;
  T_N_HISTORY_v360ItemChanged(FCC("YBMT"), 255);
  EXPECT_EQ(T_N_HISTORY_tTask.u32PodIsBowMounted, 1u);
  T_N_HISTORY_v360ItemChanged(FCC("YBMT"), 0);
  EXPECT_EQ(T_N_HISTORY_tTask.u32PodIsBowMounted, 0u);
}

// The hot items as the menu task keeps them: by view, window and the address of the title table,
// which is how the menu task finds the item a removal names.
using HotItem = std::tuple<int, int, DB_TEXT_TABLE>;
void ReadMenuMail(std::set<HotItem>& items)
{
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
    if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
      const MSG_ADD_MENU_ITEM* m = (MSG_ADD_MENU_ITEM*)g;
      if (m->pTabName == nullptr && m->pSubMenuName == nullptr) items.insert({m->view, m->splitType, m->descriptor.pMenuName});
    } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
      const MSG_REMOVE_MENU* m = (MSG_REMOVE_MENU*)g;
      items.erase({m->view, m->splitType, m->pMenuName});
    }
    H_MEMORY_vDumpMail(&g->msghdr);
  }
}

TEST_F(Sweep, RetractRemovesTheIsolateItemsThePingTaskRegistered)
{
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  std::set<HotItem> items;
  ReadMenuMail(items);
  items.clear();
  T_N_PING_vResetMSSView(TRUE);
  ReadMenuMail(items);
  ASSERT_EQ(items.size(), 6u);
  const std::set<HotItem> fromPing = items;
  T_N_HISTORY_tTask.bMSSDeployed = FALSE;
  s_bMSSConnected = FALSE;
  T_N_HISTORY_v360ItemChanged(FCC("MSSS"), 2);  // deployed: the history adds its pane items
  T_N_HISTORY_v360ItemChanged(FCC("MSSS"), 1);  // retracted: and takes them away again
  ReadMenuMail(items);
  for (const HotItem& i : fromPing) EXPECT_EQ(items.count(i), 0u) << "view " << std::get<0>(i);
  H_DATABASE_vDeleteEntry(FCC("TMNU"));
}

TEST_F(Sweep, SweepingSettingItemWithTheQuickSweepLeftEdge)
{
  struct Case {
    S32 value;
    bool edgeSet;
    S32 edge;
    SWEEPING_SETTING_STATUS setting;
  } cases[] = {
      {10, false, PPI_SECTOR_UNSET, SWEEP_SETTING_OFF},
      {4, false, PPI_SECTOR_UNSET, ISOLATE_SWEEP_ON},
      {100005 + 10 * 250, true, 250, QUICK_SWEEP_IN_ISOLATE_SETTING},
      {2516, true, 251, QUICK_SWEEP_IN_ISOLATE_ON},
      // A stored or peer-sent value whose last digit names no setting: full circles.
      {2519, false, PPI_SECTOR_UNSET, SWEEP_SETTING_OFF},
      {-7, false, PPI_SECTOR_UNSET, SWEEP_SETTING_OFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    s_MSSObject.SweepingSetting = SWEEP_SETTING_OFF;
    T_N_HISTORY_v360ItemChanged(FCC("YASS"), (U32)c.value);
    EXPECT_EQ(s_bQuickSweepLeftEdgeSet, c.edgeSet);
    EXPECT_EQ(s_s32QuickSweepLeftEdge, c.edge);
    EXPECT_EQ(s_MSSObject.SweepingSetting, c.setting);
  }
  // Leaving an area returns to full circles.
  s_MSSObject.SweepingSetting = ISOLATE_SWEEP_ON;
  s_MSSObject.s32SweepStart = 700;
  T_N_HISTORY_v360ItemChanged(FCC("YASS"), 0);
  EXPECT_EQ(s_MSSObject.s32SweepStart, -1);
  EXPECT_EQ(s_MSSObject.s32SweepDisplayStart, PPI_SECTOR_UNSET);
}

TEST_F(Sweep, SweepAreaItems)
{
  s_MSSObject.SweepingSetting = ISOLATE_SWEEP_ON;
  s_MSSObject.s32SweepStart = 500;
  T_N_HISTORY_v360ItemChanged(FCC("YQSS"), (U32)-1);
  T_N_HISTORY_v360ItemChanged(FCC("YQSS"), 900);  // isolate on: the area stays
  EXPECT_EQ(s_MSSObject.s32SweepStart, 500);
  s_MSSObject.SweepingSetting = QUICK_SWEEP_IN_ISOLATE_ON;
  T_N_HISTORY_v360ItemChanged(FCC("YQSS"), 50);  // less the heading offset, inside the turn
  EXPECT_EQ(s_MSSObject.s32SweepDisplayStart, 50 - 88 + 3200);
  T_N_HISTORY_v360ItemChanged(FCC("YISS"), (U32)-5000);  // a peer's edge far outside the turn
  EXPECT_GE(s_MSSObject.s32SweepStart, 0);
  EXPECT_LT(s_MSSObject.s32SweepStart, 3200);
  T_N_HISTORY_v360ItemChanged(FCC("YISR"), 90000);
  EXPECT_EQ(s_MSSObject.s32SweepRange, 3200);

  T_N_HISTORY_v360ItemChanged(FCC("YSPL"), 9);  // no such sweep status
  EXPECT_EQ(s_MSSObject.SweepStatus, FULL_SWEEP);
  T_N_HISTORY_v360ItemChanged(FCC("YSPL"), SIDE_SWEEP);
  EXPECT_EQ(s_s32PPISector, 2400);
  T_N_HISTORY_v360ItemChanged(FCC("YSPS"), 127);  // more sectors a ping than the picture averages
  EXPECT_EQ(s_u32PPISectorStepFactor, (U32)PPI_AVERAGE_ROWS);
  T_N_HISTORY_v360ItemChanged(FCC("YSPS"), 0);
  EXPECT_EQ(s_u32PPISectorStepFactor, 1u);
}

TEST_F(Sweep, AutoDeploySpeed)
{
  T_N_HISTORY_tTask.fCurrentSpeed = 0;
  T_N_HISTORY_v360ItemChanged(FCC("SADS"), AsU32(0.05f));
  EXPECT_FALSE(s_bMSSAutoDeploy);
  T_N_HISTORY_v360ItemChanged(FCC("YADS"), AsU32(2.0f));
  EXPECT_TRUE(s_bMSSAutoDeploy);
  T_N_HISTORY_tTask.fCurrentSpeed = 3.0f;
  T_N_HISTORY_v360ItemChanged(FCC("SADS"), AsU32(2.0f));
  EXPECT_FALSE(s_bMSSAutoDeploy);
}

TEST_F(Sweep, CursorPansThePicture)
{
  PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  d.CenterX = 400, d.CenterY = 240, d.u32CenterRadius = 10, d.u32Width = 400, d.u8ZoomLevel = 3;
  d.s32CursorOffset = {0, 0};
  T_N_HISTORY_tTask.u32PPIViewOffset = 2;  // the boat placed low
  H_DATABASE_bUpdateValueU32(FCC("PPIZ"), 3, P_NORMAL);
  U32 count = 1, cursor = CURSOR_NORTH;
  T_N_HISTORY_vHandleKeyPPICursor(&count, &cursor);
  EXPECT_TRUE(s_bCursorActive);
  EXPECT_EQ(S32Of("PPIZ"), 0);
  EXPECT_EQ(d.u8ZoomLevel, 0);
  EXPECT_EQ(Clicks(), GOOD);

  d.u32Width = 400;
  count = 150, cursor = CURSOR_SOUTH_WEST;
  T_N_HISTORY_vHandleKeyPPICursor(&count, &cursor);
  EXPECT_EQ(d.s32CursorOffset.x, 200);
  EXPECT_EQ(d.s32CursorOffset.y, 200);
  count = 150, cursor = CURSOR_SOUTH_WEST;  // past the circle: back onto it
  T_N_HISTORY_vHandleKeyPPICursor(&count, &cursor);
  EXPECT_LE(d.s32CursorOffset.x * d.s32CursorOffset.x + d.s32CursorOffset.y * d.s32CursorOffset.y, 410 * 410);
  EXPECT_EQ(Clicks(), BAD);

  s_bMSSRetracting = TRUE;
  const POINT before = d.s32CursorOffset;
  T_N_HISTORY_vHandleKeyPPICursor(&count, &cursor);
  EXPECT_EQ(d.s32CursorOffset.x, before.x);
  EXPECT_EQ(Clicks(), BAD);
}

// The cross-hair's position is the boat's (signed grid values) less the pan turned by the heading
// and scaled by the shown range.
TEST_F(Sweep, CursorPositionFromTheBoatsPosition)
{
  PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  d.CenterX = 400, d.CenterY = 240, d.u32CenterRadius = 10, d.u32Width = 400, d.u8ZoomLevel = 0;
  d.s32CursorOffset = {0, 0};
  T_N_HISTORY_tTask.u32PPIViewOffset = 1;
  H_DATABASE_bUpdateValueBoolean(FCC("SNIM"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("ILAT"), 5000000, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("ILON"), -3000000, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("IHDC"), 0.0f, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("YASR"), 100.0f, P_NORMAL);  // 4 pixels a metre
  U32 count = 1, cursor = CURSOR_SOUTH;
  T_N_HISTORY_vHandleKeyPPICursor(&count, &cursor);  // cursor on
  count = 10;
  T_N_HISTORY_vHandleKeyPPICursor(&count, &cursor);  // pan 20 pixels
  ASSERT_EQ(d.s32CursorOffset.y, 20);
  EXPECT_EQ(S32Of("ICLT"), 5000000 - 5);
  EXPECT_EQ(S32Of("ICLN"), -3000000);
}

TEST_F(Sweep, SweepingViewPredicates)
{
  EXPECT_TRUE(T_N_HISTORY_bIsSweepingViewActive(SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
  EXPECT_TRUE(T_N_HISTORY_bIsSweepingViewActive(SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
  EXPECT_FALSE(T_N_HISTORY_bIsSweepingViewActive(SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
  EXPECT_FALSE(T_N_HISTORY_bIsSweepingView(SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY));
  EXPECT_TRUE(T_N_HISTORY_bIsSideOrDownView(SONAR_PPI_PLUS_DI_VIEW_PRIORITY));
  EXPECT_FALSE(T_N_HISTORY_bIsSideOrDownView(SONAR_PPI_DISPLAY_VIEW_PRIORITY));
}

TEST_F(Sweep, CursorKeysPlaceTheIsolatedArea)
{
  T_N_HISTORY_tTask.u32PPIQuarter = 800;  // steps of at most 160 sectors
  struct Case {
    U32 cursor, count;
    S32 start, range, toStart, toRange;
  } cases[] = {
      {CURSOR_NORTH, 10, 1000, 300, 990, 280},
      {CURSOR_NORTH, 50, 1000, 100, 1000, 88},   // not narrower than a 36th of the turn
      {CURSOR_SOUTH, 500, 1000, 300, 1160, 620},  // 500 counts move 160
      {CURSOR_SOUTH, 100, 1000, 1500, 1000, 1598},  // not wider than half a turn less 2
      {CURSOR_EAST, 5, 3198, 300, 3, 300},
      {CURSOR_NORTH_WEST, 5, 2, 300, 3197, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor * 1000 + c.count);
    s_MSSObject.s32SweepStart = c.start, s_MSSObject.s32SweepRange = c.range;
    T_N_HISTORY_vIsolateAreaCursor(c.count, c.cursor);
    EXPECT_EQ(s_MSSObject.s32SweepStart, c.toStart);
    EXPECT_EQ(s_MSSObject.s32SweepRange, c.toRange);
  }
}

TEST_F(Sweep, ExitEndsTheMarking)
{
  EXPECT_FALSE(T_N_HISTORY_bHandleSweepExit());  // full circles: EXIT is not ours
  s_MSSObject.SweepingSetting = QUICK_SWEEP_SETTING;
  s_MSSObject.s32SweepRange = 40;
  EXPECT_TRUE(T_N_HISTORY_bHandleSweepExit());
  EXPECT_EQ(s_MSSObject.SweepingSetting, SWEEP_SETTING_OFF);
  EXPECT_EQ(S32Of("YQSS"), -1);
  EXPECT_EQ(s_MSSObject.s32SweepRange, 0);

  // Placing a new area over an isolated one: EXIT goes back to the area that was on.
  s_MSSObject.SweepingSetting = ISOLATE_SWEEP_SETTING;
  s_MSSObject.bIsLastSweepFull = 0;
  s_MSSObject.s32SweepStartSaved = 700, s_MSSObject.s32SweepRangeSaved = 200;
  s_MSSObject.s32SweepStart = 1500, s_MSSObject.s32SweepRange = 900;
  EXPECT_TRUE(T_N_HISTORY_bHandleSweepExit());
  EXPECT_EQ(s_MSSObject.SweepingSetting, ISOLATE_SWEEP_ON);
  EXPECT_EQ(S32Of("YISS"), 788);
  EXPECT_EQ(S32Of("YISR"), 200);
}

}  // namespace
