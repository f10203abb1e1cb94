// The Bluetooth task's handlers, driven as the driver drives them: the test plays the phone's
// hands-free lines and message list into the driver, signals the task's semaphores through its
// dispatch, and reads back the boxes queued, the items written, the tones and the journal.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bt_fixture.h"
#include "canvas.h"
#include "g_truetype.h"
#include "golden.h"
#include "g_art.h"
#include "l_sema.h"
#include "t_btnc_int.h"
#include "t_menu_seam.h"
#include "t_messagebox.h"
#include "u_quandel_control_profile.h"

using namespace bt_test;
using test_support::Eventually;
using test_support::TakeSignal;

namespace {

struct Box {
  int type;  // -1: a notice
  std::string text;
  INFO_ICON_TYPE icon;
  U32 timer;
  MESSAGEBOX_FUNCTION no, yes;
};

std::vector<Box> Boxes()
{
  std::vector<Box> out;
  T_MESSAGEBOX_vVisit(
      [](void* ctx, int type, const char* s, INFO_ICON_TYPE icon, U32 timer, MESSAGEBOX_FUNCTION no,
         MESSAGEBOX_FUNCTION yes) {
        ((std::vector<Box>*)ctx)->push_back({type, s ? s : "", icon, timer, no, yes});
      },
      &out);
  return out;
}

std::vector<Box> BoxesWith(const std::string& text)
{
  std::vector<Box> all = Boxes(), out;
  for (const Box& b : all)
    if (b.text == text) out.push_back(b);
  return out;
}

void ClearBoxes()
{
  for (const Box& b : Boxes()) {
    T_MESSAGEBOX_vRemoveAllMatching(b.text.c_str());
    T_MESSAGEBOX_vRemoveAllMatchingInfo(b.text.c_str());
  }
}

U32 Item(const char* key, U32 dflt = 0xDEAD)
{
  U32 v = dflt;
  H_DATABASE_bFetchU32(FOURCC(key[0], key[1], key[2], key[3]), &v, nullptr, nullptr);
  return v;
}


// The phone's indicators in this order: call 2, callsetup 3, signal 5, battchg 7.
void PhoneLine(const std::string& text)
{
  DD_Bluetooth_vHandleHfpText(text.c_str(), (int)text.size());
}

TEXT_MESSAGE_LIST* Message(const char* sender, const char* text, TEXT_MESSAGE_LIST* next, U8 attachment = 0)
{
  auto* m = (TEXT_MESSAGE_LIST*)calloc(1, sizeof(TEXT_MESSAGE_LIST));
  m->number = strdup(sender);
  m->msg = strdup(text);
  m->attachment = attachment;
  m->next = next;
  return m;
}

class BtTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    Root();
    DD_BLUETOOTH_vSetTimeDivisorForTest(50);
    mkdir((Root() + "/usr/korvel/sbin").c_str(), 0755);
  }
  void SetUp() override
  {
    DD_BT_bParseIndicatorList(
        "+CIND: (\"service\",(0,1)),(\"call\",(0,1)),(\"callsetup\",(0-3)),(\"callheld\",(0-2)),"
        "(\"signal\",(0-5)),(\"roam\",(0,1)),(\"battchg\",(0-5))");
    ClearBoxes();
    T_BTNC_vClearNotification();
    TakeSignal(SEMA_KEYCLICK_GOOD);
    TakeSignal(SEMA_FISH_ALARM_SMALL);
    g_btnc.u32MsgNotification = 1;
    g_btnc.bPhoneNotificationOn = true;
    g_btnc.bSoundsOn = true;
    g_btnc.bPopupMsgClosed = true;
    PhoneLine("\r\n+CIEV: 2,0\r\n\r\n+CIEV: 3,0\r\n");
    T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
    ClearBoxes();
    g_btnc.u32MissedCallCnt = 0;
    TakeSignal(SEMA_FISH_ALARM_SMALL);
  }
  static bool Tone() { return TakeSignal(SEMA_FISH_ALARM_SMALL); }
};

}  // namespace

TEST(BtTaskText, CallerNumbersOfElevenDigitsFromOneAreParenthesised)
{
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"15551234567", "(555) 123-4567"}, {"155512345678", "(555) 123-4567"}, {"5551234567", "5551234567"},
      {"25551234567", "25551234567"},     {"1555123456", "1555123456"},       {"1555x234567", "1555x234567"},
      {"Mom", "Mom"},                     {"", ""},
  };
  for (const auto& c : cases) {
    char out[100];
    T_BTNC_vFormatCaller(c.in, out, sizeof out);
    EXPECT_STREQ(out, c.out) << c.in;
  }
}

TEST(BtTaskText, BannersCutTheSenderAtFifteenAndTheWholeAtSeventyNine)
{
  char out[BTNC_BANNER_BYTES];
  T_BTNC_vBuildBanner("Alexandra Wilson-Smith", "Running late", out);
  EXPECT_STREQ(out, "Alexandra Wilso... : Running late");
  T_BTNC_vBuildBanner("Fourteen chars", "hi", out);
  EXPECT_STREQ(out, "Fourteen chars : hi");
  T_BTNC_vBuildBanner("Bob", std::string(300, 'x').c_str(), out);
  EXPECT_EQ(strlen(out), (size_t)BTNC_BANNER_CHARS);
  EXPECT_EQ(std::string(out).substr(0, 6), "Bob : ");
}

TEST(BtTaskText, NamesTravelFourCharactersAnItemFirstInTheTopByte)
{
  U32 items[8];
  T_BTNC_vNameToItems("Pixel", items);
  EXPECT_EQ(items[0], ((U32)'P' << 24) | ((U32)'i' << 16) | ((U32)'x' << 8) | (U32)'e');
  EXPECT_EQ(items[1], (U32)'l' << 24);
  for (int i = 2; i < 8; i++) EXPECT_EQ(items[i], 0u);
  char back[BTNC_NAME_BYTES + 1];
  T_BTNC_vItemsToName(items, back);
  EXPECT_STREQ(back, "Pixel");
  const std::string full(32, 'n');
  T_BTNC_vNameToItems(full.c_str(), items);
  T_BTNC_vItemsToName(items, back);
  EXPECT_EQ(std::string(back), full);
}

TEST(BtTaskText, DeviceNamesAreFilledWithinTheDestination)
{
  char out[64];
  T_BTNC_vReplaceDeviceName(out, sizeof out, "{XXXXXX} is forgotten.", "Pixel");
  EXPECT_STREQ(out, "Pixel is forgotten.");
  T_BTNC_vReplaceDeviceName(out, sizeof out, "No placeholder here", "Pixel");
  EXPECT_STREQ(out, "No placeholder here");
  char small[12];
  memset(small, 'z', sizeof small);
  T_BTNC_vReplaceDeviceName(small, sizeof small, "Disconnect {XXXXXX} and connect?", std::string(60, 'N').c_str());
  EXPECT_LT(strlen(small), sizeof small);
  EXPECT_STREQ(small, "Disconnect");
  const std::string longTemplate = "{XXXXXX}" + std::string(200, 't');
  T_BTNC_vReplaceDeviceName(out, sizeof out, longTemplate.c_str(), "Pixel");
  EXPECT_EQ(strlen(out), sizeof out - 2);
}

TEST_F(BtTask, ARingThatEndsUnansweredIsOneMissedCallBoxWithATone)
{
  PhoneLine("\r\n+CIEV: 3,1\r\n");
  T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
  EXPECT_EQ(BoxesWith("Phone Call").size(), 1u) << "the incoming-call box before the number";
  EXPECT_TRUE(Tone());
  PhoneLine("\r\n+CLIP: \"15551234567\",145\r\n");
  T_BTNC_vDispatch(SEMA_BT_PHONE_CALL);
  ASSERT_EQ(BoxesWith("(555) 123-4567").size(), 1u);
  EXPECT_EQ(BoxesWith("(555) 123-4567")[0].icon, ICON_INCOMING_PHONE_CALL);
  EXPECT_TRUE(BoxesWith("Phone Call").empty());
  PhoneLine("\r\n+CIEV: 3,0\r\n");
  T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
  const std::vector<Box> missed = BoxesWith("(555) 123-4567");
  ASSERT_EQ(missed.size(), 1u);
  EXPECT_EQ(missed[0].icon, ICON_MISSED_PHONE_CALL);
  EXPECT_EQ(missed[0].timer, 5u);
  EXPECT_EQ(g_btnc.u32MissedCallCnt.load(), 1u);
  EXPECT_TRUE(Tone());
}

// Calls in quick succession, each missed: each call's box takes the place of the missed call's
// box before it, so one box stands, the newest call's, and every call is counted.
TEST_F(BtTask, CallsInQuickSuccessionQueueOnlyTheNewestCallsBox)
{
  for (int i = 0; i < 13; ++i) {
    PhoneLine("\r\n+CIEV: 3,1\r\n");
    T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
    PhoneLine("\r\n+CLIP: \"1555123" + std::to_string(1000 + i) + "\",145\r\n");
    T_BTNC_vDispatch(SEMA_BT_PHONE_CALL);
    EXPECT_LE(Boxes().size(), 2u) << "call " << i << ": its box and the last missed call's at most";
    PhoneLine("\r\n+CIEV: 3,0\r\n");
    T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
  }
  const std::vector<Box> all = Boxes();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].icon, ICON_MISSED_PHONE_CALL);
  EXPECT_EQ(BoxesWith("(555) 123-1012").size(), 1u) << "the newest call";
  EXPECT_EQ(g_btnc.u32MissedCallCnt.load(), 13u);
}

// The menu engine's pairing hook reaches the task's pairing: its search box and the scan asked.
TEST_F(BtTask, TheMenusPairingHookStartsTheTasksSearch)
{
  TakeSignal(SEMA_BT_SCAN_FOR_DEVICE);
  g_btnc.bSearchingDialogPopuped.store(false);
  T_MENU_SEAM_vPairNewDevice();
  EXPECT_TRUE(TakeSignal(SEMA_BT_SCAN_FOR_DEVICE));
  EXPECT_TRUE(g_btnc.bSearchingDialogPopuped.load());
  g_btnc.bSearchingDialogPopuped.store(false);
}

TEST_F(BtTask, AnAnsweredCallRemovesItsBoxAndCountsNothing)
{
  PhoneLine("\r\n+CIEV: 3,1\r\n");
  T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
  PhoneLine("\r\n+CLIP: \"5551234567\",129\r\n");
  T_BTNC_vDispatch(SEMA_BT_PHONE_CALL);
  EXPECT_EQ(BoxesWith("5551234567").size(), 1u) << "ten digits stay as sent";
  PhoneLine("\r\n+CIEV: 2,1\r\n");
  T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
  PhoneLine("\r\n+CIEV: 3,0\r\n");
  T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
  EXPECT_TRUE(BoxesWith("5551234567").empty());
  EXPECT_EQ(g_btnc.u32MissedCallCnt.load(), 0u);
  PhoneLine("\r\n+CIEV: 2,0\r\n");
  T_BTNC_vDispatch(SEMA_BT_HFP_CHANGE);
}

TEST_F(BtTask, ABannerShowsTheNewestMessageForTenSeconds)
{
  DD_Bluetooth_vSetTextList(Message("Alexandra Wilson-Smith", "Dinner at 7?", nullptr, 1));
  T_BTNC_vDispatch(SEMA_BT_TEXT_MESSAGE);
  const std::vector<Box> b = BoxesWith("Alexandra Wilso... : Dinner at 7?");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].icon, ICON_ATTACTMENT_MESSAGE);
  EXPECT_EQ(b[0].timer, 10u);
  EXPECT_TRUE(Tone());
  EXPECT_EQ(g_btnc.u32NewMsg.load(), 1u);
}

TEST_F(BtTask, WithAlertsOffMessagesAreOnlyCounted)
{
  g_btnc.u32MsgNotification = 0;
  DD_Bluetooth_vSetTextList(Message("1", "a", Message("2", "b", Message("3", "c", nullptr))));
  T_BTNC_vDispatch(SEMA_BT_TEXT_MESSAGE);
  EXPECT_EQ(g_btnc.u32NewMsg.load(), 3u);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Tone());
  g_ddBt.mapRunning = 1;
  EXPECT_EQ(T_BTNC_pNewMsgIcon(), &Ornax91012_bt_databox_icon_active_3msg);
  g_ddBt.mapRunning = 0;
}

TEST_F(BtTask, AnEmptyListShowsNoBanner)
{
  DD_Bluetooth_vSetTextList(nullptr);
  T_BTNC_vDispatch(SEMA_BT_TEXT_MESSAGE);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(g_btnc.u32NewMsg.load(), 0u);
}

TEST_F(BtTask, ThePopUpReadsCopiesAndStepsThroughTheList)
{
  g_btnc.u32MsgNotification = 2;
  DD_Bluetooth_vSetTextList(Message("Ann", "second", Message("Bob", "first", nullptr)));
  T_BTNC_vDispatch(SEMA_BT_TEXT_MESSAGE);
  const char *sender = nullptr, *text = nullptr;
  U8 att = 9;
  EXPECT_EQ(T_BTNC_u32GetTextMessage(&sender, &text, &att), 2u);
  EXPECT_STREQ(sender, "Ann");
  EXPECT_STREQ(text, "second");
  EXPECT_EQ(att, 0);
  g_ddBt.mapRunning = 1;
  EXPECT_EQ(T_BTNC_pNewMsgIcon(), &Ornax91012_bt_databox_icon_active_1msg) << "the message read is not counted";
  EXPECT_EQ(T_BTNC_u32GetNextMessage(), 1u);
  EXPECT_EQ(T_BTNC_u32GetTextMessage(&sender, &text, &att), 1u);
  EXPECT_STREQ(sender, "Bob");
  EXPECT_EQ(T_BTNC_u32GetNextMessage(), 0u);
  EXPECT_EQ(T_BTNC_u32GetTextMessage(&sender, &text, &att), 0u);
  EXPECT_EQ(sender, nullptr);
  EXPECT_EQ(T_BTNC_u32GetNextMessage(), 0u) << "nothing held: nothing dropped";
  g_ddBt.mapRunning = 0;
}

TEST_F(BtTask, IconsFollowTheProfilesAndTheCounts)
{
  g_ddBt.hfpRunning = 0;
  g_btnc.nSignal = 3;
  g_btnc.nBattery = 4;
  g_btnc.u32MissedCallCnt = 2;
  EXPECT_EQ(T_BTNC_pGetSignalIcon(), &Ornax91012_bt_databox_icon_inactivesignal);
  EXPECT_EQ(T_BTNC_pGetBatteryIcon(), &Ornax91012_bt_databox_icon_Inactivebatt);
  EXPECT_EQ(T_BTNC_pMissedCallIcon(), &Ornax91012_bt_databox_icon_inactive_missedcall);
  EXPECT_EQ(T_BTNC_pNewMsgIcon(), &Ornax91012_bt_databox_icon_inactive);
  g_ddBt.hfpRunning = 1;
  EXPECT_EQ(T_BTNC_pGetSignalIcon(), &Ornax91012_bt_databox_icon_signal3);
  EXPECT_EQ(T_BTNC_pGetBatteryIcon(), &Ornax91012_bt_databox_icon_batt4);
  EXPECT_EQ(T_BTNC_pMissedCallIcon(), &Ornax91012_bt_databox_icon_active_2missedcall);
  g_btnc.nSignal = 9;
  g_btnc.nBattery = -1;
  g_btnc.u32MissedCallCnt = 21;
  EXPECT_EQ(T_BTNC_pGetSignalIcon(), &Ornax91012_bt_databox_icon_nosignal);
  EXPECT_EQ(T_BTNC_pGetBatteryIcon(), &Ornax91012_bt_databox_icon_Inactivebatt);
  EXPECT_EQ(T_BTNC_pMissedCallIcon(), &Ornax91012_bt_databox_icon_active_20plusmissedcall);
  g_btnc.u32MissedCallCnt = 0;
  EXPECT_EQ(T_BTNC_pMissedCallIcon(), &Ornax91012_bt_databox_icon_active_missedcall);
  g_ddBt.hfpRunning = 0;
}

TEST_F(BtTask, PairingStoresTheAddressAndTheNameAndForgettingClearsThem)
{
  DD_BT_vSetPairCode("1234567890");
  T_BTNC_vDispatch(SEMA_BT_PAIR_CODE);
  const std::vector<Box> code = BoxesWith("Pairing Code: 123456");
  ASSERT_EQ(code.size(), 1u) << "the code cut to six characters";
  EXPECT_EQ(code[0].timer, 15u);
  g_ddBt.justPairedHigh = 0xAABB;
  g_ddBt.justPairedLow = 0xCCDDEEFF;
  DD_BT_vSetPairedName("Pixel");
  T_BTNC_vDispatch(SEMA_BT_PAIRED);
  EXPECT_TRUE(BoxesWith("Pairing Code: 123456").empty());
  EXPECT_EQ(Item("SBM1"), 0xAABBu);
  EXPECT_EQ(Item("SBM2"), 0xCCDDEEFFu);
  EXPECT_EQ(Item("SBN0"), ((U32)'P' << 24) | ((U32)'i' << 16) | ((U32)'x' << 8) | (U32)'e');
  EXPECT_EQ(Item("SBN1"), (U32)'l' << 24);
  EXPECT_EQ(Item("SBMO"), 1u);
  EXPECT_STREQ(T_BTNC_pGetPhoneName(), "Pixel");
  T_BTNC_vHandleNewData(FCC("SBMO"), Item("SBMO"));  // the item's notification to the task
  void* box = nullptr;
  ASSERT_TRUE(H_DATABASE_bFetchVoidPointer(FCC("BBTM"), &box, nullptr, nullptr));
  EXPECT_EQ(box, (void*)IBRF_vRenderBluetoothMobileInfoBox);

  L_SEMA_Signal(SEMA_BT_CONF_UNPAIR);
  T_BTNC_vDispatch(SEMA_BT_CONF_UNPAIR);
  const std::vector<Box> ask = BoxesWith("Disconnect Pixel and connect to a new phone?");
  ASSERT_EQ(ask.size(), 1u);
  EXPECT_EQ(ask[0].yes, T_BTNC_vUnpairDevice);
  TakeSignal(SEMA_BT_CONF_UNPAIR);
  ask[0].yes();  // the message-box task's answer
  EXPECT_EQ(BoxesWith("Pixel is forgotten.").size(), 1u);
  EXPECT_TRUE(Eventually([] { return TakeSignal(SEMA_BT_DISCONNECTED_NR); }, 20000));
  DD_BT_vSetConnected("");
  T_BTNC_vDispatch(SEMA_BT_DISCONNECTED_NR);
  EXPECT_TRUE(BoxesWith("Pixel is forgotten.").empty());
  EXPECT_TRUE(JournalHas("forget_bt_device.sh AA:BB:CC:DD:EE:FF")) << "the stored pairing's address";
  EXPECT_EQ(Item("SBM1"), 0u);
  EXPECT_EQ(Item("SBM2"), 0u);
  EXPECT_EQ(Item("SBMO"), 0u);
  EXPECT_FALSE(g_btnc.bPaired.load());
}

TEST_F(BtTask, ADiscoverablePeriodWithoutPairingEndsInANotice)
{
  T_BTNC_vEnableDiscoverable();
  bool dialog = false;
  for (const Box& b : Boxes()) dialog |= b.text.rfind("1. Now discoverable as ", 0) == 0 && b.timer == 58;
  EXPECT_TRUE(dialog);
  EXPECT_TRUE(Eventually([] { return JournalHas("hciconfig hci0 piscan"); }));
  EXPECT_TRUE(Eventually([] { return TakeSignal(SEMA_BT_DONE_ADV); }, 20000));
  EXPECT_TRUE(JournalHas("hciconfig hci0 pscan"));
  T_BTNC_vDispatch(SEMA_BT_DONE_ADV);
  const std::vector<Box> b = BoxesWith("Not able to connect phone.");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].timer, 5u);
}

TEST_F(BtTask, TheRadioTestPassesItsChoicesToTheScripts)
{
  struct Case {
    U32 mod, pat, freq, power;
    const char* journal;  // null: nothing started
  } cases[] = {
      {1, 2, 1, 12, "RunCETest.sh 0x01 0x00 0x27 0x0C"},
      {4, 0, 0, 0, "RunCETest.sh 0x04 0x03 0x00 0x00"},
      {1, 2, 1, 5, nullptr},
  };
  for (const Case& c : cases) {
    unlink((Root() + "/tmp/host-commands.log").c_str());
    g_btnc.eModulation = c.mod;
    g_btnc.eTestPattern = c.pat;
    g_btnc.eFrequency = c.freq;
    g_btnc.u32PowerLevel = c.power;
    t_bluetooth_vStartCETest();
    if (c.journal) {
      EXPECT_TRUE(JournalHas("SetupCETest.sh")) << c.journal;
      EXPECT_TRUE(JournalHas(c.journal));
    } else {
      EXPECT_TRUE(Journal().empty());
    }
  }
  t_bluetooth_vEndCETest();
  EXPECT_TRUE(JournalHas("StopCETest.sh"));
}

TEST_F(BtTask, RunSystemMarksWaitingDownloads)
{
  const std::string dir = Root() + "/usr/korvel/download";
  system(("rm -rf '" + dir + "'").c_str());
  H_DATABASE_bUpdateValueBoolean(FCC("DLUA"), FALSE, P_NORMAL);
  GENERIC_MESSAGE m = {};
  m.Cmd = CMD_ID_RUN_SYSTEM;
  T_BTNC_vHandleMail(&m);
  EXPECT_EQ(access(dir.c_str(), F_OK), 0) << "a missing directory is made";
  T_BTNC_vHandleMail(&m);
  EXPECT_EQ(Item("DLUA"), 0u);
  WriteFile(dir + "/update.bin", "x");
  T_BTNC_vHandleMail(&m);
  EXPECT_EQ(Item("DLUA"), 1u);
  unlink((dir + "/update.bin").c_str());
}

TEST_F(BtTask, ThePacketTimerReportsACutDownload)
{
  H_DATABASE_bUpdateValueBoolean(FCC("DLTF"), FALSE, P_NORMAL);
  T_BTNC_vDispatch(SEMA_PACKET_TIMER);
  EXPECT_EQ(Item("DLTF"), 0u);
  g_btnc.bBTDownloadInProgress = true;
  T_BTNC_vDispatch(SEMA_PACKET_TIMER);
  EXPECT_EQ(Item("DLTF"), 1u);
  EXPECT_FALSE(g_btnc.bBTDownloadInProgress.load());
}

TEST_F(BtTask, ResetClearsThePairingItemsAndSetsTheAlerts)
{
  H_DATABASE_bUpdateValueU32(FCC("SBM1"), 7, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SBMM"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("SBMP"), FALSE, P_NORMAL);
  GENERIC_MESSAGE m = {};
  m.Cmd = CMD_ID_RESET_POS;
  T_BTNC_vHandleMail(&m);
  EXPECT_EQ(Item("SBM1"), 0u);
  EXPECT_EQ(Item("SBM2"), 0u);
  EXPECT_EQ(Item("SBMM"), 1u);
  EXPECT_EQ(Item("SBMP"), 1u);
  EXPECT_EQ(Item("SBMS"), 1u);
  EXPECT_EQ(Item("STAT"), 2u);
}

TEST_F(BtTask, MailOfUnknownCommandsAndTheScanSemaphoreChangeNothing)
{
  GENERIC_MESSAGE m = {};
  m.Cmd = (CMD_ID)163;
  T_BTNC_vHandleMail(&m);
  T_BTNC_vDispatch(SEMA_BT_SCAN_FOR_DEVICE);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BtTask, TheStartPruneForgetsOnlyUnknownAddresses)
{
  WriteFile(Root() + "/usr/korvel/sbin/bt_dev_found",
            "NEW Device AA:BB:CC:DD:EE:FF Pixel\nNEW Device 11:22:33:44:55:66 Stranger\n"
            "NEW Device 01:02:03:04:05:06 Anchor\n");
  unlink((Root() + "/tmp/host-commands.log").c_str());
  T_BTNC_vPruneKnownDevices(kPhone, "01:02:03:04:05:06");
  EXPECT_TRUE(JournalHas("forget_bt_device.sh 11:22:33:44:55:66"));
  EXPECT_FALSE(JournalHas("forget_bt_device.sh AA:BB:CC:DD:EE:FF"));
  EXPECT_FALSE(JournalHas("forget_bt_device.sh 01:02:03:04:05:06"));
}

// A paired downrigger controller is among the known devices but not told by its address:
// while one is paired nothing is forgotten.
static void s_forward(QuandelEvent e, QuandelEventParams* p) { U_QUANDEL_CONTROL_PROFILE_vHandleEvent(e, p); }

TEST_F(BtTask, NothingIsForgottenWhileADownriggerControllerIsPaired)
{
  H_DATABASE_bUpdateValueU32(FCC("SBO1"), 0x0102, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SBO2"), 0x03040506, P_NORMAL);
  U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Model", "1", 1000, s_forward);
  ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bPaired()) << "the profile did not take the stored pairing";
  WriteFile(Root() + "/usr/korvel/sbin/bt_dev_found", "NEW Device 11:22:33:44:55:66 Stranger\n");
  unlink((Root() + "/tmp/host-commands.log").c_str());
  T_BTNC_vPruneKnownDevices(kPhone, "00:00:00:00:00:00");
  EXPECT_FALSE(JournalHas("forget_bt_device.sh"));
}

// ---- the phone data box, drawn into a bitmap of its own size

namespace {

void SetName(const char* name)
{
  std::lock_guard<std::mutex> hold(g_btnc.lock);
  memset(g_btnc.acName, 0, sizeof g_btnc.acName);
  strncpy(g_btnc.acName, name, BTNC_NAME_BYTES);
}

void DrawBox(Canvas* c)
{
  POINT at = {0, 0};
  IBRF_vRenderBluetoothMobileInfoBox(c->bmp, &at, 0, 0);
}

}  // namespace

TEST_F(BtTask, ThePhoneDataBox)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  g_ddBt.hfpRunning = 1;
  g_ddBt.mapRunning = 1;
  g_btnc.nSignal = 4;
  g_btnc.nBattery = 3;
  g_btnc.u32MissedCallCnt = 2;
  g_btnc.u32NewMsg = 5;
  SetName("Pixel");
  Canvas shot(158, 94);
  DrawBox(&shot);
  EXPECT_TRUE(GOLDEN_Matches(shot.bmp, "phone_data_box"));

  // a name wider than the box: its first nine characters and "..."
  SetName("WWWWWWWWWWWWWWWWWWWW");
  Canvas cut(158, 94), expected(158, 94);
  DrawBox(&cut);
  SetName("WWWWWWWWW...");
  DrawBox(&expected);
  int differing = 0;
  for (PIXEL y = 0; y < 94; y++)
    for (PIXEL x = 0; x < 158; x++) differing += cut.at(x, y) != expected.at(x, y);
  EXPECT_EQ(differing, 0);
  g_ddBt.hfpRunning = 0;
  g_ddBt.mapRunning = 0;
}
