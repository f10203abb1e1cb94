// Compiled alone: the menu screens' display helpers beside the Bluetooth fixture's.
// Reviewed screenshots of the downriggers' tabbed menu "Bluetooth Pellor" as the menu task shows
// it over a view, with its data box: the menu and view tasks run, the Bluetooth task's builder
// registers the items by mail, the downriggers are reached in client mode and reported by the
// controller's items, and the menu is opened with the keys.
#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "h_memory.h"
#include "menu_screen_fixture.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "u_acc_seam.h"
#include "u_bluetooth_json.h"

namespace btnc_quandel_screens {

using namespace menu_screen;

const LAYER_ID kView = SONAR_VIEW_PRIORITY;

void Pump()
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_BTNC)) {
    T_BTNC_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

void Controller(std::vector<jsonDbItem> items)
{
  jsonDbItemArray a = {};
  a.nSize = (int)items.size();
  for (size_t i = 0; i < items.size(); i++) a.aDbItems[i] = items[i];
  U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(nullptr, 1, jsonMsgNotify, jsonMethodNotifyDbItems, jsonResultOk, &a,
                                             nullptr);
  Pump();
}

void Connected(int device)
{
  jsonDeviceInfo info = {};
  info.bdAddress = BD_ADDR_t{(U8)device, 2, 3, 4, 5, 6};
  info.eDeviceId = (jsonDeviceId)device;
  snprintf(info.cName, sizeof info.cName, "Rigger %d", device);
  info.bConnected = TRUE;
  ASSERT_GE(U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(&info), 0);
}

int NoCommand(jsonMethod, jsonDeviceId, jsonDepthPreset, BOOLEAN) { return 0; }

class BtQuandelScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    StartMenusOver({kView, DEVELOPMENT_VIEW_PRIORITY});
    U_MENU_bRegisterTab(Accessories, ACCESSORY_TAB_PRIORITY, nullptr, M_BASIC);
    Sync();
  }
  static void TearDownTestSuite() { StopMenus(); }
  void SetUp() override
  {
    U_BLUETOOTH_JSON_vResetForTest();
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    T_BTNC_vResetQuandelForTest();
    T_BTNC_vResetQuandelMenuForTest();
    T_BTNC_vResetQuandelDataboxForTest();
    for (const char* k : {"OBL1", "OBL2", "OBL3", "OBL4", "OTDR", "OTXS", "YST1"}) SetU(FOURCC(k[0], k[1], k[2], k[3]), 0);
    SetU(FCC("YUDP"), U_FEET);
    SetU(FCC("SUDP"), U_FEET);
    SetU(FCC("SFMT"), 1);
    SetU(FCC("OBCR"), 1);
    // client mode: the downriggers reached through another unit
    ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, T_BTNC_vQuandelEventCallback), 0);
    U_QUANDEL_CONTROL_PROFILE_vSetNetworkingCallbacks(NoCommand, nullptr);
    Pump();
    T_BTNC_vSetupQuandelMenu();  // as at start: the menu first shown on its "Settings" tab
    Sync();
    U_QUANDEL_CONTROL_PROFILE_vConnectNetworkClient();
    Pump();
    ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bClientMode());
    Connected(1);
    Controller({{jsonDeviceIdDownriggerAll, FCC("SBL1"), '1'}});
    H_DATABASE_bUpdateValueFloat(FCC("OLC1"), 12.34f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("OVL1"), 12.6f, P_NORMAL);
    Controller({{jsonDeviceIdDownrigger1, FCC("IBAT"), 70}, {jsonDeviceIdDownrigger1, FCC("SD1U"), 3}});
  }
  void TearDown() override
  {
    U_MENU_vClearMenus();
    Sync();
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    U_BLUETOOTH_JSON_vResetForTest();
    T_BTNC_vResetQuandelForTest();
    Pump();
  }
  // The menu built as the task builds it, the target taken as its reaction to 'OTDR' takes it,
  // then opened on its Remote tab from the Accessories tab.
  static void Open()
  {
    T_BTNC_vSetupQuandelMenu();
    U32 target = 0;
    H_DATABASE_bFetchU32(FCC("OTDR"), &target, nullptr, nullptr);
    T_BTNC_vHandleNewData(FCC("OTDR"), target);
    T_BTNC_vSetupQuandelMenu();
    Sync();
    OpenMainMenu(kView);
    GoToTab(Accessories, CURSOR_EAST);
    Tap(CURSOR_SOUTH);  // from the tab row into the list
    for (int i = 0; i < 10 && T_MENU_pGetHighlightedTitle() != Pellor; i++) Tap(CURSOR_SOUTH);
    ASSERT_EQ(T_MENU_pGetHighlightedTitle(), Pellor);
    Tap(CURSOR_EAST);
    ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_TAB_MENU);
    Tap(CURSOR_EAST);  // from "Settings" round to "Remote"
    Tap(CURSOR_SOUTH);
  }
};

}  // namespace btnc_quandel_screens

using namespace btnc_quandel_screens;

TEST_F(BtQuandelScreens, OneDownriggerHasNoTargetChoiceAndAPlainAutoUp)
{
  Open();
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "pellor_menu_one"));
}

TEST_F(BtQuandelScreens, TwoDownriggersLabelledOneAndThreeShowBothTabsAndTheTargetChoice)
{
  Connected(2);
  Controller({{jsonDeviceIdDownriggerAll, FCC("SBL2"), '3'}});
  SetU(FCC("OTDR"), '3');
  Open();
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "pellor_menu_two"));
}
