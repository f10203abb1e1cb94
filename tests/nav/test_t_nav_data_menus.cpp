// Export and delete-all of the navigation data, the busy notice around the deletion, and the
// wipe of the navigation directories: the confirmation boxes caught as queued, the card task's
// and the alarm task's mail, the view task's layer mail and the key clicks.
#include <filesystem>
#include <string>
#include <vector>

#include "nav_mail.h"
#include "route_fixture.h"
#include "t_nav_calls.h"
#include "l_utils.h"
#include "t_menu.h"
#include "t_nav_data_menus.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_notice.h"
#include "t_nav_twr.h"
#include "t_nav_wipe.h"

using namespace nav_test;

namespace {

// Calls the export, delete-all and wipe functions and checks what each leaves behind: message
// boxes, mail, key clicks and database items. Nobody answers a message box here: CatchBox stores
// it in g_boxes, and the test calls the stored yes function itself to reach the second half of the
// action. The fixture puts the two hooks in before a test and takes them out afterwards, and it
// empties the mailboxes at both ends. Reading a mailbox empties it, so each check sees only what
// was sent since the one before.
struct Box {
  std::string statement;
  MESSAGEBOX_FUNCTION no, yes;
  BOOLEAN left;
  U32 timer;
};
std::vector<Box> g_boxes;
// One entry per wait, holding whether the busy notice was up at that moment. By the time the
// function under test returns the notice is down again, so this is the only trace of it.
std::vector<bool> g_busyWhileWaiting;

// Stands in for the real message box and returns at once. The text is copied into a std::string,
// so it may be compared after the caller's buffer is gone.
void CatchBox(const char* s, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes, BOOLEAN left, U32 timer)
{
  g_boxes.push_back({s, no, yes, left, timer});
}
void NoSleep(void) { g_busyWhileWaiting.push_back(T_NAV_bIsBusyNotice() == TRUE); }

// (command, layer) of the view task's mail.
std::vector<std::pair<CMD_ID, LAYER_ID>> Layers(const std::vector<nav_mail::Mail>& all)
{
  std::vector<std::pair<CMD_ID, LAYER_ID>> out;
  for (const nav_mail::Mail& m : all) {
    if (m.box != M_VIEW) continue;
    // The command decides which struct the mail is read as. Anything that is not a register is
    // read as an unregister, so use this only where the view task's mail is layer mail.
    out.push_back({m.cmd, m.cmd == CMD_ID_REGISTER_LAYER ? m.As<MSG_REGISTER_LAYER>().layer
                                                         : m.As<MSG_UNREGISTER_LAYER>().layer});
  }
  return out;
}

// Empties the alarm mailbox and returns the texts in the order received. Mail with another command
// is freed without a trace, and an alarm with a null text counts as an empty string.
std::vector<std::string> Notes()
{
  std::vector<std::string> out;
  while (RTXCMSG* r = L_MBOX_Receive(M_ALARM)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)r;
    if (g->Cmd == CMD_ID_SET_ALARM) {
      const ALARM_SET_MESSAGE* s = (const ALARM_SET_MESSAGE*)g;
      out.push_back(s->pMessageString ? s->pMessageString : "");
    }
    // g and s point into this block, so it may be freed only after the text has been copied.
    H_MEMORY_vFree(r);
  }
  return out;
}

class NavDataMenus : public RouteTest {
 protected:
  nav_mail::Recorder mail;
  void SetUp() override
  {
    RouteTest::SetUp();
    T_NAV_NOTICE_vSetForTest(CatchBox, NoSleep);
    // Only the alarm mailbox is set here. TMMC is left to the export test, which first checks what
    // happens without it.
    SetU32("TALR", M_ALARM);
    g_boxes.clear();
    g_busyWhileWaiting.clear();
    // Mail left over from earlier work would otherwise be counted as the test's own.
    Notes();
    Drain(M_MMC);
    mail.Start();
  }
  void TearDown() override
  {
    mail.Stop();
    mail.Drain();
    T_NAV_NOTICE_vSetForTest(nullptr, nullptr);
    // One test ends with the busy flag cleared but its layer still registered, so the notice is
    // stopped here whatever state the test left.
    T_NAV_vStopBusy();
    Drain(M_MMC);
    Notes();
    H_DATABASE_vDeleteEntry(FCC("TALR"));
    H_DATABASE_vDeleteEntry(FCC("TMMC"));
    RouteTest::TearDown();
  }
};

TEST_F(NavDataMenus, ExportAsksThenMailsTheCardTask)
{
  T_NAV_vExportAllNavData();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].statement,
            "Save tracks, waypoints and routes to MMC/SD, overwriting ALL tracks, waypoints and routes on the MMC/SD card.");
  EXPECT_EQ(g_boxes[0].no, nullptr);
  EXPECT_EQ(g_boxes[0].left, TRUE);
  EXPECT_EQ(g_boxes[0].timer, 0u);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(Drain(M_MMC).empty());  // nothing before "Yes"

  // without the card task's mailbox: the click only
  g_boxes[0].yes();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(Drain(M_MMC).empty());

  SetU32("TMMC", M_MMC);
  // The same box is answered a second time; the only change is that TMMC now names a mailbox, and
  // one export mail arrives.
  g_boxes[0].yes();
  EXPECT_EQ(Drain(M_MMC), std::vector<CMD_ID>{CMD_ID_EXPORT_NAV_DATA});
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  // The selected export is mailed at once, with no yes function to call.
  T_NAV_vExportSelectNavData();
  EXPECT_EQ(Drain(M_MMC), std::vector<CMD_ID>{CMD_ID_EXPORT_SELECTED_NAV_DATA});
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
}

TEST_F(NavDataMenus, DeleteAllIsRefusedWhileNavigating)
{
  const char* note = "Some navigation data is being used for navigation and cannot be deleted.  Delete all has been canceled.";
  struct Case {
    const char* what;
    U32 inip;
    bool autopilot;
  } cases[] = {{"route navigation", 1, false}, {"Trailix navigation", 0, true}};
  // The first case is refused through INIP alone, since IPNO is false. The second has INIP at 0
  // and is refused through IPNO together with mode 2.
  for (const Case& c : cases) {
    SetS32("SGID", 7);
    SetS32("SWID", 12);
    SetU32("INIP", c.inip);
    SetBool("IPNO", c.autopilot);
    SetU32("IPMD", 2);
    T_NAV_vDeleteAllNavData();
    EXPECT_TRUE(g_boxes.empty()) << c.what;
    EXPECT_EQ(Notes(), std::vector<std::string>{note}) << c.what;
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << c.what;
    // The two items go from 7 and 12 to 1 and 0 even though the deletion itself is refused.
    EXPECT_EQ(S32Item("SGID"), 1) << c.what;
    EXPECT_EQ(S32Item("SWID"), 0) << c.what;
  }
  // the autopilot navigating in another mode does not hold the data
  SetU32("INIP", 0);
  // IPNO is still true from the last case, so the mode going from 2 to 3 is what lets the box
  // appear.
  SetU32("IPMD", 3);
  T_NAV_vDeleteAllNavData();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].statement, "Delete All Saved Tracks and Waypoints");
  EXPECT_EQ(g_boxes[0].yes, T_NAV_vDoDeleteAllNavData);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(Notes().empty());
}

TEST_F(NavDataMenus, YesDeletesBehindTheBusyNotice)
{
  SetS32("SGID", 7);
  SetS32("SWID", 12);
  WAYPOINT w = {};
  w.u8Status = 1;
  w.pt = {1000, 2000};
  ASSERT_NE(T_NAV_nAddWaypoint(&w, FALSE), 0xFFFF);
  // Drops mail sent while the waypoint was added, so that the layer list below holds only what the
  // deletion sends.
  mail.Drain();
  T_NAV_vDoDeleteAllNavData();
  EXPECT_FALSE(T_NAV_bWaypointsExist()) << "the store deleted everything";
  // Exactly one wait, with the notice up during it.
  EXPECT_EQ(g_busyWhileWaiting, std::vector<bool>{true});
  EXPECT_FALSE(T_NAV_bIsBusyNotice());
  const std::vector<std::pair<CMD_ID, LAYER_ID>> layers = {{CMD_ID_REGISTER_LAYER, NOTE_LAYER},
                                                          {CMD_ID_UNREGISTER_LAYER, NOTE_LAYER}};
  EXPECT_EQ(Layers(mail.Drain()), layers);
  EXPECT_EQ(S32Item("SGID"), 1);
  EXPECT_EQ(S32Item("SWID"), 0);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
}

TEST_F(NavDataMenus, ClearingTheBusyFlagLeavesTheNotice)
{
  T_NAV_vStartBusy();
  EXPECT_TRUE(T_NAV_bIsBusyNotice());
  T_NAV_vSetBusyNotice(FALSE);
  EXPECT_FALSE(T_NAV_bIsBusyNotice());
  // Only the register from the start is seen. Clearing the flag sends no unregister, so the layer
  // stays.
  EXPECT_EQ(Layers(mail.Drain()), (std::vector<std::pair<CMD_ID, LAYER_ID>>{{CMD_ID_REGISTER_LAYER, NOTE_LAYER}}));
}

// The waypoint files in the flash directory of waypoints; -1 when it does not exist.
int StoredWaypoints()
{
  const std::filesystem::path dir = std::string(L_UTILS_cpGetPathnamePtr()) + "/wpts";
  if (!std::filesystem::is_directory(dir)) return -1;
  // Counts each directory entry, whatever its name or kind.
  return (int)std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
}

std::vector<std::vector<FOURCHARID>> g_ends;
std::vector<int> g_statuses;
// The kept ids end with a zero id. They are copied out so that the test can compare them after the
// wipe has returned.
void CatchEnd(const FOURCHARID* keep, int status)
{
  std::vector<FOURCHARID> k;
  for (const FOURCHARID* p = keep; *p; p++) k.push_back(*p);
  g_ends.push_back(k);
  g_statuses.push_back(status);
}

TEST_F(NavDataMenus, WipeErasesTheStoreAndEndsWithStatusFive)
{
  T_NAV_WIPE_vSetEndForTest(CatchEnd);
  g_ends.clear();
  g_statuses.clear();
  const U16 wp = AddWaypoint(kBoat);
  T_NAV_NVRAM_vInit();
  T_NAV_NVRAM_vSaveWaypoint(T_NAV_pGetWaypoint(wp), wp, TRUE);
  // Without a stored file first, the count of 0 after the wipe would prove nothing. A directory
  // that was erased but not made again would give -1.
  ASSERT_GT(StoredWaypoints(), 0);  // the waypoint is in the flash
  T_NAV_vWipeNav();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].statement, "Continue Format Nav Directories");
  EXPECT_EQ(g_boxes[0].no, nullptr);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(g_statuses.empty());

  mail.Drain();
  g_boxes[0].yes();
  EXPECT_EQ(g_statuses, std::vector<int>{5});
  EXPECT_EQ(g_ends[0], (std::vector<FOURCHARID>{FCC("TVUE"), FCC("TDSP")}));
  EXPECT_EQ(Layers(mail.Drain()), (std::vector<std::pair<CMD_ID, LAYER_ID>>{{CMD_ID_REGISTER_LAYER, CONFIRM_MENU_LAYER}}));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(StoredWaypoints(), 0);  // erased and made again

  // mail 94 runs the same wipe in the navigation task
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(MSG_WIPE_FLASH));
  // The block comes zeroed, so the command is the only field to fill in. The test gives the mail
  // back itself once the handler returns.
  m->Cmd = CMD_ID_NAV_WIPE_FLASH;
  T_NAV_vHandleMail((RTXCMSG*)m);
  H_MEMORY_vDumpMail((RTXCMSG*)m);
  // The second 5 arrives without a yes function being called: the mail goes straight to the wipe.
  EXPECT_EQ(g_statuses, (std::vector<int>{5, 5}));
  T_NAV_WIPE_vSetEndForTest(nullptr);
}

}  // namespace
