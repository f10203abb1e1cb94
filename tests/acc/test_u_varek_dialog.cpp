// The anchor device-list dialog: its drawing over generated device lists against reviewed
// pictures, and its keys with the owner's calls counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "g_truetype.h"
#include "golden.h"
#include "h_database.h"
#include "lsvc_fixture.h"
#include "u_acc_seam.h"
#include "u_convert.h"
#include "u_varek_dialog.h"

namespace varek_dialog {

// A row of a test list in plain types. Scene copies it into a linked entry and fills in the fields
// that are the same for every device.
struct Dev {
  const char* name;
  const char* serial;  // "" shows the address
  bool connected;
  varekPeerType peer;
  U32 battery;
  // Whether East on this entry opens the flyout; when false, the press gets the bad click.
  bool flyout;
};

// The owner's three lists, made from rows of devices; the entries stay while the scene lives.
struct Scene {
  // These vectors own the entries, while lists, ctrl and the entries themselves hold bare pointers
  // into them. Do not resize a vector after construction, and do not copy a Scene, since the copy
  // would point into the first one.
  std::vector<VAREK_DEVICE_ITEM> items[VAREK_NUM_MENU_TABS];
  VAREK_DEVICE_MENU lists[VAREK_NUM_MENU_TABS] = {};
  VAREK_SETUP_MENU_CTRL ctrl = {};
  Scene(const std::vector<Dev>& classic, const std::vector<Dev>& left, const std::vector<Dev>& right = {})
  {
    // Tab order is classic, left, right. The addresses are those of the parameters and are used
    // only inside this constructor.
    const std::vector<Dev>* src[3] = {&classic, &left, &right};
    for (int t = 0; t < 3; t++) {
      // The full size is set before any link is made. Growing the vector entry by entry could move
      // it and leave earlier links dangling.
      items[t].resize(src[t]->size());
      for (size_t i = 0; i < items[t].size(); i++) {
        const Dev& d = (*src[t])[i];
        VAREK_DEVICE_ITEM& e = items[t][i];
        snprintf(e.deviceName, sizeof e.deviceName, "%s", d.name);
        snprintf(e.serialNumber, sizeof e.serialNumber, "%s", d.serial);
        snprintf(e.softwareVersion, sizeof e.softwareVersion, "%s", "2.104");
        e.bStatusConnected = d.connected ? TRUE : FALSE;
        e.eVarekId = d.peer;
        e.u32BatteryStatus = d.battery;
        // Every entry gets the same address and software version, so the pictures come out the
        // same on each run.
        e.tBdMacAddress = {0x0F, 0xE0, 0x5D, 0x4C, 0x3B, 0xA2};
        e.bFlyoutSupported = d.flyout ? TRUE : FALSE;
        // Links the entries in both directions with null at the two ends. Of three entries, the
        // middle one points to 0 and 2, the last one back to 1 and on to nothing.
        e.pPrevItem = i ? &items[t][i - 1] : nullptr;
        e.pNextItem = i + 1 < items[t].size() ? &items[t][i + 1] : nullptr;
      }
      // Count, head and tail. An empty list gets null for both ends, as an empty vector has no
      // first element to point to.
      lists[t] = {(U32)items[t].size(), items[t].empty() ? nullptr : &items[t][0],
                  items[t].empty() ? nullptr : &items[t].back()};
      // The first two tabs are active even when empty; the third only when it has entries. With
      // the default empty right list, t = 2 gives FALSE.
      ctrl.tabCtrl[t].bActive = !src[t]->empty() || t < 2 ? TRUE : FALSE;
    }
    // A scene starts on the tab row with the first classic entry, or null, as the active item.
    ctrl.eVarekMenuState = VAREK_TAB_SELECT;
    ctrl.pActiveItem = lists[0].pHeadItem;
  }
  void Draw(Canvas& c, bool bPair)
  {
    // The background goes first because the tabs and rows are painted over it.
    U_VAREK_DIALOG_vDrawVarekDeviceListBackground(c.bmp, &ctrl, lists);
    U_VAREK_DIALOG_vDrawVarekDeviceListMenuTabs(c.bmp, &ctrl, bPair ? TRUE : FALSE);
    // Tab 0 has its own list drawing; tabs 1 and 2 share the smart one.
    if (ctrl.activeTab == 0)
      U_VAREK_DIALOG_vDrawVarekDeviceListClassic(c.bmp, &ctrl, lists);
    else
      U_VAREK_DIALOG_vDrawVarekDeviceListSmart(c.bmp, &ctrl, lists);
  }
};

std::vector<Dev> Classic(int n)
{
  static const char* const kNames[] = {"Phone", "Tablet", "Car", "Watch", "Laptop", "Speaker", "Radio", "Headset"};
  std::vector<Dev> v;
  // Names repeat after eight rows. Row 1 has no serial number and so shows its address, and rows
  // 2, 5, 8 and so on are disconnected, so a short list covers these variants.
  for (int i = 0; i < n; i++) v.push_back({kNames[i % 8], i == 1 ? "" : "SN-00042", i % 3 != 2, varekPeerTypeClassic, 0, true});
  return v;
}

// The smart devices: a remote and foot switches whose batteries read 0, 5, 10, 11 and 95.
const std::vector<Dev> kSmart = {
    {"Skarvo", "SK-100", true, varekPeerTypeSkarvo, 0, false},
    {"Remote", "RM-1", true, varekPeerTypeHandheld, 0, true},
    {"Switch A", "FS-1", true, varekPeerTypeFootswitch, 5, true},
    {"Switch B", "FS-2", false, varekPeerTypeFootswitch, 10, true},
    {"Switch C", "FS-3", true, varekPeerTypeFootswitch, 11, true},
    {"Switch D", "FS-4", true, varekPeerTypeFootswitch, 95, true},
    {"Phone", "", true, varekPeerTypeIphone, 50, true},
};

// g_flyout holds the last state the owner was told, 1 for open and 0 for closed; the other two
// count calls.
int g_flyout = 0, g_forget = 0, g_close = 0;
U_ACC_BLUETOOTH_CALLS OwnerCalls()
{
  U_ACC_BLUETOOTH_CALLS c{};
  c.pfnSetVarekDeviceFlyout = [](BOOLEAN b) { g_flyout = b ? 1 : 0; };
  c.pfnVarekForgetDevice = [] { g_forget++; };
  c.pfnRemoveVarekDeviceMenus = [] { g_close++; };
  return c;
}
const U_ACC_BLUETOOTH_CALLS kOwner = OwnerCalls();

bool Good() { return L_SEMA_GetWaitingTaskID(SEMA_KEYCLICK_GOOD) == -lsSEMA_DONE; }
bool Bad() { return L_SEMA_GetWaitingTaskID(SEMA_KEYCLICK_BAD) == -lsSEMA_DONE; }

class VarekDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
  }
  void SetUp() override
  {
    U_ACC_SEAM_vSetBluetoothCalls(&kOwner);
    g_flyout = g_forget = g_close = 0;
  }
  void TearDown() override
  {
    U_ACC_SEAM_vSetBluetoothCalls(nullptr);
    // The newer-generation test writes this item. Left in the database, it would change what the
    // following tests draw.
    H_DATABASE_vDeleteEntry(FCC("SATL"));
  }
  // The control block belongs to the scene and not to the fixture, so each test passes its own.
  // Both clicks are set pending first, so that Good and Bad speak of this press alone.
  static void Key(Scene& s, U32 key, CURSOR_POSITION cursor = CURSOR_UP)
  {
    L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
    MSG_KEY_CHANGE m{};
    m.key = key, m.state = KEY_DOWN, m.cursor = cursor;
    U_VAREK_DIALOG_vHandleKeys(&m, &s.ctrl, s.lists);
  }
};

TEST_F(VarekDialog, SixEntriesOfTheNewerGenerationWithoutScrollTab)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  // Must be in the database before the drawing. With it the title reads "Skarvo Device List"; the
  // pair test below leaves it out and gets "Varek Device List".
  H_DATABASE_bUpdateEverythingU32(FCC("SATL"), ANCHOR_SKARVO, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // Six is the largest number of rows that fits without scrolling; the next test uses seven.
  Scene s(Classic(6), kSmart);
  Canvas shot(800, 480, 0x2A8F);
  s.Draw(shot, false);
  // "Skarvo Device List" from y 22, the tab row focused, the second row's address in place of
  // its serial number.
  EXPECT_TRUE(GOLDEN_Matches(shot.bmp, "skarvo_device_list"));
}

TEST_F(VarekDialog, SevenEntriesOfAPairWithTheDownArrowAndBatteries)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  Scene s(Classic(2), kSmart, {{"Skarvo R", "SK-101", true, varekPeerTypeSkarvo, 0, false}});
  s.ctrl.tabCtrl[2].bActive = TRUE;
  s.ctrl.activeTab = 1;
  s.ctrl.eVarekMenuState = VAREK_DEVICE_SELECT;
  // The active item and the active index name the same row in two ways, and a test that sets them
  // by hand must keep them in step. Here both mean "Switch A".
  s.ctrl.pActiveItem = &s.items[1][2];
  s.ctrl.s8ActiveIndex = 2;
  Canvas shot(800, 480, 0x2A8F);
  s.Draw(shot, true);
  // "Varek Device List" from y 0 with the scroll tab's down arrow; batteries 0, 5, 10, 11, 95
  // as the 0, 10, 10, 20 and 100 pictures; the third row focused.
  EXPECT_TRUE(GOLDEN_Matches(shot.bmp, "varek_device_list_pair"));
  s.ctrl.eVarekMenuState = VAREK_DEVICE_FLYOUT;
  // No key opened this flyout, so the test sets the state and the entry's selected flag itself.
  s.items[1][2].bSelected = TRUE;
  Canvas flyout(800, 480, 0x2A8F);
  s.Draw(flyout, true);
  EXPECT_TRUE(GOLDEN_Matches(flyout.bmp, "varek_device_list_flyout"));
}

TEST_F(VarekDialog, RowsScrollAfterTheSixthAndNorthFromTheFirstReturnsToTheTabs)
{
  Scene s(Classic(8), {});
  // The first South only moves from the tab row into the list and leaves the index at 0.
  Key(s, KEY_BIT_CURSOR, CURSOR_SOUTH);
  EXPECT_EQ(s.ctrl.eVarekMenuState, VAREK_DEVICE_SELECT);
  // Five more presses reach index 5, the last of the six visible rows, so the top row does not
  // move yet.
  for (int i = 0; i < 5; i++) Key(s, KEY_BIT_CURSOR, CURSOR_SOUTH);
  EXPECT_EQ(s.ctrl.s8ActiveIndex, 5);
  EXPECT_EQ(s.ctrl.s8TopIndex, 0);
  // Index 6 lies below the visible rows 0 to 5, so the window moves by one and shows 1 to 6.
  Key(s, KEY_BIT_CURSOR, CURSOR_SOUTH);
  EXPECT_EQ(s.ctrl.s8ActiveIndex, 6);
  EXPECT_EQ(s.ctrl.s8TopIndex, 1);
  EXPECT_EQ(s.ctrl.pActiveItem, &s.items[0][6]);
  // Going back up does not scroll while the row is still visible: 5 lies within 1 to 6, so the top
  // stays at 1.
  Key(s, KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_EQ(s.ctrl.s8ActiveIndex, 5);
  EXPECT_EQ(s.ctrl.s8TopIndex, 1);
  // Four presses go from index 5 to 1, which is the top visible row, so there is still no
  // scrolling.
  for (int i = 0; i < 4; i++) Key(s, KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_EQ(s.ctrl.s8TopIndex, 1);
  // Index 0 lies above the window, which now moves back to the top.
  Key(s, KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_EQ(s.ctrl.s8ActiveIndex, 0);
  EXPECT_EQ(s.ctrl.s8TopIndex, 0);
  Key(s, KEY_BIT_CURSOR, CURSOR_NORTH);  // from the first entry to the tab row
  EXPECT_EQ(s.ctrl.eVarekMenuState, VAREK_TAB_SELECT);
  EXPECT_EQ(s.ctrl.s8ActiveIndex, 0);
  EXPECT_TRUE(Good());
}

TEST_F(VarekDialog, FlyoutForgetAndClose)
{
  std::vector<Dev> rows = Classic(2);
  // The second row refuses the flyout, so one list covers both answers to East.
  rows[1].flyout = false;
  Scene s(rows, kSmart);
  Key(s, KEY_BIT_CURSOR, CURSOR_SOUTH);
  Key(s, KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(s.ctrl.eVarekMenuState, VAREK_DEVICE_FLYOUT);
  EXPECT_EQ(g_flyout, 1);
  Key(s, KEY_BIT_CURSOR, CURSOR_EAST);  // the forget
  EXPECT_EQ(g_forget, 1);
  EXPECT_TRUE(Good());
  // Exit goes back one level at a time: from the flyout to the list, then to the tab row, and only
  // from there to the owner's close call.
  Key(s, KEY_BIT_EXIT);
  EXPECT_EQ(s.ctrl.eVarekMenuState, VAREK_DEVICE_SELECT);
  EXPECT_EQ(g_flyout, 0);
  Key(s, KEY_BIT_CURSOR, CURSOR_SOUTH);
  Key(s, KEY_BIT_CURSOR, CURSOR_EAST);  // no flyout on this entry
  EXPECT_TRUE(Bad());
  EXPECT_EQ(s.ctrl.eVarekMenuState, VAREK_DEVICE_SELECT);
  // With the box shown, neither North nor Exit may act on the list beneath it.
  s.ctrl.eVarekDialogState = VAREK_DIALOG_SHOWN;
  Key(s, KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_TRUE(Bad());
  Key(s, KEY_BIT_EXIT);
  EXPECT_EQ(g_close, 0);
  s.ctrl.eVarekDialogState = VAREK_DIALOG_HIDDEN;
  Key(s, KEY_BIT_EXIT);  // to the tab row
  EXPECT_EQ(s.ctrl.eVarekMenuState, VAREK_TAB_SELECT);
  // On the tab row East and West change tabs, and the active item moves to the first entry of the
  // new tab's list.
  Key(s, KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(s.ctrl.activeTab, 1);
  EXPECT_EQ(s.ctrl.pActiveItem, &s.items[1][0]);
  // The third list is empty, so its tab is inactive and East from tab 1 wraps past it to tab 0.
  Key(s, KEY_BIT_CURSOR, CURSOR_EAST);  // tab 2 absent: back to tab 0
  EXPECT_EQ(s.ctrl.activeTab, 0);
  // West does not mirror East here: it does not pass over the inactive tab to reach tab 1.
  Key(s, KEY_BIT_CURSOR, CURSOR_WEST);  // tab 2 absent: stays
  EXPECT_EQ(s.ctrl.activeTab, 0);
  Key(s, KEY_BIT_EXIT);  // the tab row closes the dialog
  EXPECT_EQ(g_close, 1);
  EXPECT_TRUE(Good());
}

TEST_F(VarekDialog, AnEmptyListDrawsNoRowsAndKeepsTheKeysHarmless)
{
  Scene s({}, {});
  s.ctrl.pActiveItem = nullptr;
  Canvas shot(800, 480);
  s.Draw(shot, false);
  // There is no entry to move to, so South leaves the focus on the tab row.
  Key(s, KEY_BIT_CURSOR, CURSOR_SOUTH);
  EXPECT_EQ(s.ctrl.eVarekMenuState, VAREK_TAB_SELECT);
  // Neither click is given: both semaphores are still pending, as Key left them, so the press was
  // ignored and not refused.
  EXPECT_FALSE(Good());
  EXPECT_FALSE(Bad());
}

}  // namespace varek_dialog

namespace varek_banner {

// All the items these tests write. They are deleted before and after each test, because a missing
// item is itself a case that the banner must draw.
const FOURCHARID kItems[] = {FCC("SATL"), FCC("STAM"), FCC("STAT"), FCC("CBTL"), FCC("CBTR"), FCC("CTDL"), FCC("CTDR")};

// The value never goes stale, so a slow run cannot change the picture.
void Set(FOURCHARID k, U32 v) { H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
void SetDepth(FOURCHARID k, F32 v) { H_DATABASE_bUpdateEverythingFloat(k, v, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE); }

class VarekBanner : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
  }
  void SetUp() override
  {
    // A fatal failure here makes the test framework skip the test body, so no picture is compared
    // without fonts.
    ASSERT_TRUE(G_TRUETYPE_bInit());
    for (FOURCHARID k : kItems) H_DATABASE_vDeleteEntry(k);
  }
  void TearDown() override
  {
    for (FOURCHARID k : kItems) H_DATABASE_vDeleteEntry(k);
  }
  // Both bars of the generation set, one above the other, at the foot of the screen.
  static ::testing::AssertionResult Shot(const char* name)
  {
    // Both bars share one canvas, so a single reviewed picture covers the single and the dual form
    // for the same items.
    Canvas c(800, 480, 0x2A8F);
    POINT single = {400, 70};
    U_VAREK_DIALOG_vDrawSingleVarekStatusBar(c.bmp, &single);
    POINT pair = {400, 5};
    U_VAREK_DIALOG_vDrawDualVarekStatusBar(c.bmp, &pair);
    return GOLDEN_Matches(c.bmp, name);
  }
};

TEST_F(VarekBanner, OlderBarsWithDepthsAndMarkers)
{
  // State 9 shows the lost picture, 6 the anchoring one; mode 4 the automatic one; target Right
  // with the left anchor in manual: the left marker inactive and disabled, the right active.
  Set(FCC("CBTL"), 7);
  Set(FCC("CBTR"), 6);
  Set(FCC("STAM"), 4);
  Set(FCC("STAT"), 1);
  // The two depths differ, so a bar that swapped its sides would not match the picture.
  SetDepth(FCC("CTDL"), 2.5f);
  SetDepth(FCC("CTDR"), 12.25f);
  EXPECT_TRUE(Shot("anchor_banner_varek"));
  // Only the left state changes, from 7 to 9. The other items stay in the database, so the second
  // picture differs only through that state.
  Set(FCC("CBTL"), 9);
  EXPECT_TRUE(Shot("anchor_banner_varek_lost"));
}

TEST_F(VarekBanner, NewerBarsHaveNoDepthAndMissingItemsDrawAsLost)
{
  Set(FCC("SATL"), ANCHOR_SKARVO);
  // The depth is present on purpose: its absence from the picture then comes from the generation
  // and not from a missing item.
  SetDepth(FCC("CTDL"), 2.5f);
  EXPECT_TRUE(Shot("anchor_banner_skarvo_unread"));  // automatic, lost, both markers inactive
  // From here the four state items exist, so this picture shows the values read where the one
  // before showed the defaults.
  Set(FCC("CBTL"), 3);
  Set(FCC("CBTR"), 3);
  Set(FCC("STAM"), 1);
  Set(FCC("STAT"), 2);
  EXPECT_TRUE(Shot("anchor_banner_skarvo"));
}

TEST(VarekDepth, FormatsInTheUnitGiven)
{
  // This test uses no fixture, so it has to prepare the conversions itself.
  U_CONVERT_vInitialiseConversionUtility();
  char s[16];
  U_VAREK_DIALOG_vFormatDepth(2.0, U_METRES, s);
  EXPECT_STREQ(s, "2.0");
  // The depth goes in as metres and comes out in the unit asked for: 3.048 / 0.3048 = 10 feet,
  // written with one decimal and no unit name.
  U_VAREK_DIALOG_vFormatDepth(3.048, U_FEET, s);
  EXPECT_STREQ(s, "10.0");
}

}  // namespace varek_banner
