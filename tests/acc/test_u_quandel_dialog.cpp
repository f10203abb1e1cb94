// The downrigger device-list dialog: its drawing over generated device tables against reviewed
// pictures, and its keys, with the owner's calls counted.
#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"
#include "g_truetype.h"
#include "golden.h"
#include "h_database.h"
#include "lsvc_fixture.h"
#include "u_acc_seam.h"
#include "u_quandel_dialog.h"
#include "u_quandel_int.h"

namespace quandel_dialog {

// A row of a test table in plain types, which Table turns into the entry the dialog reads. Both
// strings are copied there, so they need to live no longer than that call.
struct Dev {
  jsonDeviceId id;
  const char* name;
  const char* serial;
  bool connected;
};

jsonDeviceInfoArray Table(const std::vector<Dev>& devs)
{
  // The braces zero the whole table, so nSize starts at 0. The caller must not pass more rows than
  // aDeviceInfo holds.
  jsonDeviceInfoArray a{};
  for (const Dev& d : devs) {
    // nSize serves as write position and count at once: the first device goes to entry 0 and
    // leaves nSize at 1.
    jsonDeviceInfo& e = a.aDeviceInfo[a.nSize++];
    e.eDeviceId = d.id;
    snprintf(e.cName, sizeof e.cName, "%s", d.name);
    snprintf(e.cSerial, sizeof e.cSerial, "%s", d.serial);
    e.bConnected = d.connected ? TRUE : FALSE;
  }
  return a;
}

// Every kind of device, given out of order: the list sorts them by device id.
const std::vector<Dev> kAll = {
    {jsonDeviceIdControlHead, "Helm", "CH-0042", true}, {jsonDeviceIdDownrigger2, "Port Aft", "DR-2002", true},
    {jsonDeviceIdDownrigger1, "Starboard Fwd", "DR-1001", false}, {jsonDeviceIdProbrix, "Probe", "PB-5", true},
    {jsonDeviceIdPhone, "Pat's phone", "ignored", true}, {jsonDeviceIdIphone, "iPad", "ignored", false},
    {jsonDeviceIdAndroid, "Tablet", "ignored", true},
};

// These sit at namespace scope because the lambdas below capture nothing, yet must record that
// they were called.
int g_flyoutOpen = 0, g_flyoutClose = 0, g_forget = 0, g_close = 0;
U_ACC_BLUETOOTH_CALLS OwnerCalls()
{
  U_ACC_BLUETOOTH_CALLS c{};
  // The owner has one call for both directions, so its argument picks the counter, and a test can
  // tell an opening from a closing.
  c.pfnSetQuandelDeviceFlyout = [](BOOLEAN b) { (b ? g_flyoutOpen : g_flyoutClose)++; };
  c.pfnQuandelForgetDevice = [] { g_forget++; };
  c.pfnRemoveQuandelDeviceMenus = [] { g_close++; };
  return c;
}
const U_ACC_BLUETOOTH_CALLS kOwner = OwnerCalls();

// True once the good-click semaphore has been signalled. Key sets it pending before each press, so
// the answer concerns the latest press only.
bool Good() { return L_SEMA_GetWaitingTaskID(SEMA_KEYCLICK_GOOD) == -lsSEMA_DONE; }
bool Bad() { return L_SEMA_GetWaitingTaskID(SEMA_KEYCLICK_BAD) == -lsSEMA_DONE; }

class QuandelDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
  }
  void SetUp() override
  {
    // The dialog keeps its row order between calls, as the lookup by index takes no table. Without
    // this reset, rows from an earlier test could answer.
    U_QUANDEL_DIALOG_vResetForTest();
    // Slot 0 gets id 1 and slot 3 gets id 4. A test that wants another mapping overwrites slots
    // after this and before it draws.
    for (int k = 0; k < 4; k++) U_QUANDEL_rState().aeLabelLookup[k] = (jsonDeviceId)(k + 1);
    U_ACC_SEAM_vSetBluetoothCalls(&kOwner);
    g_flyoutOpen = g_flyoutClose = g_forget = g_close = 0;
    ctrl = {};
    ctrl.ePellorMenuState = PELLOR_DEVICE_SELECT;
  }
  void TearDown() override
  {
    // Unhooks the counters so that later suites do not call into them.
    U_ACC_SEAM_vSetBluetoothCalls(nullptr);
    for (int k = 0; k < 4; k++) U_QUANDEL_rState().aeLabelLookup[k] = jsonDeviceIdUnknown;
  }
  // The owner's drawing: background, list, highlight, the flyout when open.
  void Draw(Canvas& c, jsonDeviceInfoArray& t)
  {
    // The count follows the table only here, so a test that replaces the table must draw again
    // before it sends keys.
    ctrl.numItems = (S8)t.nSize;
    U_QUANDEL_DIALOG_vDrawQuandelDeviceListBackground(c.bmp, &ctrl, &t);
    U_QUANDEL_DIALOG_vDrawQuandelDeviceList(c.bmp, &ctrl, &t);
    U_QUANDEL_DIALOG_vDrawHighlight(c.bmp, &ctrl, &t);
    if (ctrl.ePellorMenuState == PELLOR_DEVICE_FLYOUT) U_QUANDEL_DIALOG_vDrawDeviceFlyout(c.bmp, &ctrl, &t);
  }
  // Sends one key press straight to the handler. Both semaphores go to pending first, so a press
  // that clicks neither way leaves Good and Bad both false.
  void Key(U32 key, CURSOR_POSITION cursor = CURSOR_UP)
  {
    L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
    MSG_KEY_CHANGE m{};
    m.key = key, m.state = KEY_DOWN, m.cursor = cursor;
    U_QUANDEL_DIALOG_vHandleKeys(&m, &ctrl, &table);
  }
  PELLOR_SETUP_MENU_CTRL ctrl{};
  jsonDeviceInfoArray table{};
};

TEST_F(QuandelDialog, EveryKindOfDeviceWithTheHighlightAndTheFlyout)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  table = Table(kAll);
  {
    Canvas shot(800, 480, 0x2A8F);
    ctrl.s8ActiveIndex = 1;
    Draw(shot, table);
    // Rows from the top: downriggers 1 and 2, the probe, the three phones, the display.
    EXPECT_TRUE(GOLDEN_Matches(shot.bmp, "pellor_device_list"));
  }
  const jsonDeviceId want[] = {jsonDeviceIdDownrigger1, jsonDeviceIdDownrigger2, jsonDeviceIdProbrix, jsonDeviceIdPhone,
                               jsonDeviceIdIphone,      jsonDeviceIdAndroid,     jsonDeviceIdControlHead};
  // The order comes from the ids, not from the table: "Helm" is given first but is found at index
  // 6.
  for (U8 k = 0; k < 7; k++) EXPECT_EQ(U_QUANDEL_DIALOG_eGetDeviceIdByIndex(k), want[k]) << (int)k;
  // Seven devices fill indexes 0 to 6, so 7 is the first one past the end and 255 the largest a U8
  // can hold. Both must give the unknown id.
  EXPECT_EQ(U_QUANDEL_DIALOG_eGetDeviceIdByIndex(7), jsonDeviceIdUnknown);
  EXPECT_EQ(U_QUANDEL_DIALOG_eGetDeviceIdByIndex(255), jsonDeviceIdUnknown);
  {
    Canvas shot(800, 480, 0x2A8F);
    // Row 2 of the sorted list is the probe, which is why the flyout offers to forget that device.
    ctrl.s8ActiveIndex = 2;
    ctrl.ePellorMenuState = PELLOR_DEVICE_FLYOUT;
    Draw(shot, table);
    EXPECT_TRUE(GOLDEN_Matches(shot.bmp, "pellor_device_list_flyout"));  // "Forget Probrix", inside x 800
  }
}

TEST_F(QuandelDialog, ALabelNamesTheIconsOfItsDownrigger)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  U_QUANDEL_rState().aeLabelLookup[0] = jsonDeviceIdDownrigger3;  // label '1' on downrigger 3
  // The digit is the slot number plus one, so slot 2 stands for label '3'.
  U_QUANDEL_rState().aeLabelLookup[2] = jsonDeviceIdDownrigger1;
  table = Table({{jsonDeviceIdDownrigger3, "Three", "DR-3", true}, {jsonDeviceIdDownrigger1, "One", "DR-1", true}});
  Canvas shot(800, 480, 0x2A8F);
  Draw(shot, table);
  EXPECT_TRUE(GOLDEN_Matches(shot.bmp, "pellor_device_list_labels"));  // One with digit 3, Three with digit 1
}

TEST_F(QuandelDialog, NorthAndSouthWrapAndTheDisplayHasNoFlyout)
{
  table = Table({{jsonDeviceIdDownrigger1, "A", "1", true}, {jsonDeviceIdDownrigger2, "B", "2", true},
                 {jsonDeviceIdProbrix, "C", "3", true}, {jsonDeviceIdControlHead, "D", "4", true}});
  Canvas shot(800, 480);
  // No picture is compared here. The drawing gives the dialog its rows and sets numItems to 4
  // before the first key.
  Draw(shot, table);
  // North from row 0 wraps to the last of four rows, index 3.
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_EQ(ctrl.s8ActiveIndex, 3);
  EXPECT_TRUE(Good());
  Key(KEY_BIT_CURSOR, CURSOR_EAST);  // the display's own row
  EXPECT_TRUE(Bad());
  EXPECT_EQ(ctrl.ePellorMenuState, PELLOR_DEVICE_SELECT);
  EXPECT_EQ(g_flyoutOpen, 0);
  Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
  EXPECT_EQ(ctrl.s8ActiveIndex, 0);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(ctrl.ePellorMenuState, PELLOR_DEVICE_FLYOUT);
  EXPECT_EQ(g_flyoutOpen, 1);
  // The highlight must stay on row 0, since the flyout belongs to the highlighted device.
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);  // not while the flyout is open
  EXPECT_TRUE(Bad());
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(g_forget, 1);
  Key(KEY_BIT_CURSOR, CURSOR_WEST);
  EXPECT_EQ(ctrl.ePellorMenuState, PELLOR_DEVICE_SELECT);
  // With the flyout already closed there is nothing left of the list, so West is refused.
  Key(KEY_BIT_CURSOR, CURSOR_WEST);
  EXPECT_TRUE(Bad());
  ctrl.ePellorDialogState = PELLOR_DIALOG_SHOWN;  // a confirmation box over the list
  Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
  EXPECT_TRUE(Bad());
  EXPECT_EQ(ctrl.s8ActiveIndex, 0);
  // While the box is shown, Exit must not reach the owner's close call; the same key closes the
  // dialog once the box is hidden.
  Key(KEY_BIT_EXIT);
  EXPECT_EQ(g_close, 0);
  ctrl.ePellorDialogState = PELLOR_DIALOG_HIDDEN;
  Key(KEY_BIT_EXIT);
  EXPECT_EQ(g_close, 1);
  EXPECT_TRUE(Good());
  Key(KEY_BIT_MENU);
  EXPECT_TRUE(Bad());
}

TEST_F(QuandelDialog, AShrinkingOrEmptyListKeepsTheHighlightInside)
{
  table = Table({{jsonDeviceIdDownrigger1, "A", "1", true}, {jsonDeviceIdDownrigger2, "B", "2", true},
                 {jsonDeviceIdProbrix, "C", "3", true}});
  Canvas shot(800, 480);
  ctrl.s8ActiveIndex = 2;
  Draw(shot, table);
  table = Table({{jsonDeviceIdDownrigger1, "A", "1", true}, {jsonDeviceIdDownrigger2, "B", "2", true}});
  // No key is sent between the two drawings, so it is the drawing that pulls index 2 back to 1,
  // the last row of the shorter list.
  Draw(shot, table);
  EXPECT_EQ(ctrl.s8ActiveIndex, 1);
  // Eleven entries: seven rows, and the keys never leave them.
  std::vector<Dev> many;
  // The ids are simply 0 to 10; this part looks at the number of rows, not at what they show.
  for (int i = 0; i < 11; i++) many.push_back({(jsonDeviceId)i, "X", "S", true});
  table = Table(many);
  Draw(shot, table);
  ctrl.s8ActiveIndex = 0;
  // The wrap shows where the list ends: index 6, the last of seven rows, and not 10, the last
  // entry of the table.
  Key(KEY_BIT_CURSOR, CURSOR_NORTH);
  EXPECT_EQ(ctrl.s8ActiveIndex, 6);
  // With no rows, East must not open a flyout and even index 0 has no device.
  table = Table({});
  Draw(shot, table);
  Key(KEY_BIT_CURSOR, CURSOR_SOUTH);
  Key(KEY_BIT_CURSOR, CURSOR_EAST);
  EXPECT_EQ(g_flyoutOpen, 0);
  EXPECT_EQ(U_QUANDEL_DIALOG_eGetDeviceIdByIndex(0), jsonDeviceIdUnknown);
}

}  // namespace quandel_dialog
