// The readout engine's items in the running menu task's "Setup" tab: registered under the menu
// task's own tab and sub-menu tables (tabs are found by table address), none of them dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "h_database.h"
#include "lsvc_fixture.h"
#include "t_info.h"
#include "t_menu.h"
#include "test_wait.h"
#include "text_env.h"
#include "u_convert.h"
#include "u_menu.h"
#include "u_menu_priority.h"

// Created before main runs, since GoogleTest must know its environments before the tests start; it
// takes ownership and deletes it.
static ::testing::Environment* const s_setupMenuEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

#define T27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
const char* const kNone[27] = T27("None");

// kNone was never registered, so the request removes nothing; waiting for its answer means the
// menu task has handled the mail queued before it.
void Sync() { ASSERT_TRUE(U_MENU_bUnregisterSubMenuItemWait(kNone, kNone, SEMA_MBOX_STARTUP)); }

void SetU(FOURCHARID id, U32 v, DATA_TYPE type = D_UNKNOWN)
{
  H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

std::vector<std::string> TabItems(DB_TEXT_TABLE tab)
{
  DB_TEXT_TABLE t[100];
  const U32 n = T_MENU_u32GetTabTitles(tab, t, 100);
  std::vector<std::string> out;
  for (U32 i = 0; i < n; i++) out.push_back(t[i][0]);
  return out;
}

}  // namespace

TEST(SetupMenu, ReadoutItemsAppearInTheMenuTasksSetupTabAndNoneIsDropped)
{
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  // These values are in place before StartTask, so the menu task never runs without them.
  SetU(FCC("TKBD"), M_KEYB, D_MAILBOX);
  SetU(FCC("TVUE"), M_VIEW, D_MAILBOX);
  SetU(FCC("CVEW"), SONAR_VIEW_PRIORITY);
  SetU(FCC("CVAS"), SPLIT_FULL_WINDOW);
  L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU);
  ASSERT_EQ(lsvc_test::StartTask(MENUTASK, T_MENU_vMain), 0);
  // Registrations are sent only once 'TMNU' is in the database, the sign that the menu task is up.
  test_support::Eventually([] { return H_DATABASE_bFetchU32(FCC("TMNU"), nullptr, nullptr, nullptr) != FALSE; });
  // the tab the start-up task registers, then the readout engine's start
  U_MENU_bRegisterTab(::Setup, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
  Sync();
  // Taken after the tab's own registration has been handled, so that the comparison at the end
  // covers only what the readout engine registers.
  const U32 droppedBefore = T_MENU_u32DroppedRegistrations();
  GENERIC_MESSAGE run = {};
  run.Cmd = CMD_ID_RUN_SYSTEM;
  T_INFO_vHandleMail(&run);
  // Without this second wait the tab could be read while registrations are still queued.
  Sync();

  const std::vector<std::string> items = TabItems(::Setup);
  for (const char* title : {"Digits Format", "Units - Depth", "Digital Readouts", "Select Readouts",
                            "Select Nav Readouts"})
    EXPECT_NE(std::find(items.begin(), items.end(), title), items.end()) << title;
  EXPECT_EQ(T_MENU_u32DroppedRegistrations(), droppedBefore);
}

#undef T27
