// The downrigger control profile and its item map against a fake controller and a fake driver:
// pairing and its persistence, authorisation on the answer to the challenge, the commands' rules,
// client mode, the received-data path, update blocks, and the controller's items under the
// display's keys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "temp_dir.h"
#include "u_acc_seam.h"
#include "u_authentication.h"
#include "t_n_history_downriggers.h"
#include "u_quandel_control_profile.h"

namespace {

std::deque<QuandelEvent> g_queue;   // raised, waiting for the owner to hand them back
// Keeps every event raised since it was last cleared; QPump empties only the queue, so the tests
// can still look at what was raised.
std::vector<QuandelEvent> g_raised;
std::vector<std::string> g_link;    // what went over the link
int g_scans = 0, g_connects = 0;
// One row for each call of the networking callback: method, device, depth preset and enable, as
// numbers.
std::vector<std::vector<int>> g_networking;

// The profile raises an event by calling its owner, who hands it back later through vHandleEvent.
// The event is only queued here, because handling it at once would enter the profile again from
// inside its own call.
void QOwner(QuandelEvent e, QuandelEventParams*)
{
  g_queue.push_back(e);
  g_raised.push_back(e);
}

// Hands the queued events back until none is left. Each is taken off before it is handled, since
// handling one may raise others, and these are served in the same loop. The parameters are not
// kept, so events that need them are given to the profile directly.
void QPump()
{
  while (!g_queue.empty()) {
    const QuandelEvent e = g_queue.front();
    g_queue.pop_front();
    U_QUANDEL_CONTROL_PROFILE_vHandleEvent(e, nullptr);
  }
}

// The calls not set here stay null. The lambdas capture nothing, as they must become plain
// function pointers, and so they count and record in globals. The transmit call reports all n
// bytes as taken.
U_ACC_BLUETOOTH_CALLS QDriver()
{
  U_ACC_BLUETOOTH_CALLS c{};
  c.pfnScanForQuandel = [](QuandelEventCallback) { g_scans++; };
  c.pfnConnectToQuandel = [](QuandelEventCallback, BD_ADDR_t) { g_connects++; };
  c.pfnTransmitQuandelData = [](const U8* p, int n) {
    g_link.emplace_back((const char*)p, (size_t)n);
    return n;
  };
  return c;
}
const U_ACC_BLUETOOTH_CALLS kDriver = QDriver();
const BD_ADDR_t kFound = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};

// Delivers one chunk of received bytes as a data event, without the queue, which would lose its
// parameters. The pump afterwards handles what the data raised, so the profile has settled when
// this returns.
void LinkData(const std::string& bytes)
{
  QuandelEventDataParams d = {(char*)bytes.data(), (int)bytes.size()};
  QuandelEventParams p;
  p.pDataParams = &d;
  U_QUANDEL_CONTROL_PROFILE_vHandleEvent(QuandelEventData, &p);
  QPump();
}

// The array of five takes only a four-character literal with its NUL. 0xDEAD is returned when the
// fetch writes nothing, which keeps a missing item apart from one that holds 0.
U32 QItem(const char (&key)[5])
{
  U32 v = 0xDEAD;
  H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr);
  return v;
}

class QuandelProfile : public ::testing::Test {
 protected:
  void SetUp() override
  {
    db_test::EmptyDatabase();
    U_BLUETOOTH_JSON_vResetForTest();
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    U_ACC_SEAM_vSetBluetoothCalls(&kDriver);
    // Cleared after the resets, so that nothing they might raise or send is counted in the test.
    g_queue.clear(), g_raised.clear(), g_link.clear(), g_networking.clear();
    g_scans = g_connects = 0;
    // Empties the mailbox, because a message left from before would look like one caused by the
    // test.
    while (L_MBOX_Receive(M_BTNC) != nullptr) {
    }
  }
  void TearDown() override
  {
    U_ACC_SEAM_vSetBluetoothCalls(nullptr);
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    U_BLUETOOTH_JSON_vResetForTest();
    db_test::UnregisterMailboxes({M_BTNC});
    db_test::EmptyDatabase();
  }
  // Pairs with the controller found by a scan, up to Connected.
  void Pair()
  {
    // The order is the profile's own: start, scan, found, connect, connected. The pump runs after
    // each request so that the event it raised is handled before the next step. A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, QOwner), 0);
    QPump();
    U_QUANDEL_CONTROL_PROFILE_vScan();
    QPump();
    QuandelEventScanFoundParams found = {kFound};
    QuandelEventParams p;
    p.pScanFoundParams = &found;
    // Given straight to the profile, because the address it carries would be lost in the queue.
    U_QUANDEL_CONTROL_PROFILE_vHandleEvent(QuandelEventScanFound, &p);
    U_QUANDEL_CONTROL_PROFILE_vConnect();
    QPump();
    U_QUANDEL_CONTROL_PROFILE_vHandleEvent(QuandelEventConnected, nullptr);
  }
  // Through the controller's challenge to Authorized, with the textbook pair provisioned.
  void Authorize()
  {
    Pair();
    test_support::TempDir root("quandel-keys");
    unsetenv("KORVEL_CWD");
    HP_SetRoot(root.c_str());
    const std::string keys = std::string(HP_DataDir()) + "/" + AUTHENTICATION_KEYS_FILE;
    FILE* f = fopen(keys.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("0 17 3233 2753\n", f);
    fclose(f);
    chmod(keys.c_str(), 0600);
    U_AUTHENTICATION_vReloadKeys();
    // Key 0 is the one in the file, so the challenge can be answered and LinkData handles the
    // events that follow from it. Without keys the link would stay at Connected.
    LinkData(R"({"apiver":3,"id":5,"type":"command","method":"authChallenge","params":{"version":9,"authKey":0,"deviceId":"controlHead","authData":2790}})");
    U_AUTHENTICATION_vReloadKeys();
  }
};

TEST_F(QuandelProfile, PairingStoresTheAddressAndTheNextStartFindsIt)
{
  Pair();
  EXPECT_EQ(g_scans, 1);
  EXPECT_EQ(g_connects, 1);
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_eGetControlState(), QuandelControlStateConnected);
  // The address is kept in two items, lowest byte first: 11 22 33 44 becomes 0x44332211 in SBO2,
  // and 55 66 becomes 0x6655 in SBO1.
  EXPECT_EQ(QItem("SBO2"), 0x44332211u);
  EXPECT_EQ(QItem("SBO1"), 0x6655u);
  // A second start without a reset is refused.
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, QOwner), -1);
  // the next start: paired
  U_QUANDEL_CONTROL_PROFILE_vResetForTest();
  g_raised.clear();
  U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, QOwner);
  // The reset forgets the profile's state but not the database, so the address stored by Pair() is
  // found. The event is not pumped, which leaves it as the only one raised.
  EXPECT_EQ(g_raised, (std::vector<QuandelEvent>{QuandelEventInitPaired}));
  // an all-zero address is no pairing
  H_DATABASE_bUpdateValueU32(FCC("SBO1"), 0, P_NORMAL);
  // Both items are set to 0, as the address counts as missing only when all its bytes are zero.
  H_DATABASE_bUpdateValueU32(FCC("SBO2"), 0, P_NORMAL);
  U_QUANDEL_CONTROL_PROFILE_vResetForTest();
  g_raised.clear();
  U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, QOwner);
  EXPECT_EQ(g_raised, (std::vector<QuandelEvent>{QuandelEventInitUnpaired}));
}

TEST_F(QuandelProfile, TheAnswerToTheChallengeAuthorizesTheLinkOnce)
{
  Authorize();
  QPump();
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_eGetControlState(), QuandelControlStateAuthorized);
  ASSERT_FALSE(g_link.empty());
  EXPECT_NE(g_link.back().find("\"result\" : \"ok\",\n   \"params\" : {\n      \"version\" : 9,"), std::string::npos) << g_link.back();
  const size_t raised = g_raised.size();
  // The same challenge under a new id. Only the number of raised events is compared, which shows
  // that authorisation is not announced again.
  LinkData(R"({"apiver":3,"id":6,"type":"command","method":"authChallenge","params":{"version":9,"authKey":0,"deviceId":"controlHead","authData":2790}})");
  EXPECT_EQ(g_raised.size(), raised);  // a second answer raises nothing
  // the forget event is refused once connected
  U_QUANDEL_CONTROL_PROFILE_vHandleEvent(QuandelEventForgotten, nullptr);
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_eGetControlState(), QuandelControlStateAuthorized);
}

TEST_F(QuandelProfile, AChallengeWithoutKeysIsRefusedAndAuthorizesNothing)
{
  // Stops at Pair(), so no keys were provisioned by this test and the challenge asks for key 3.
  // The controller is told of the failure, and the link stays connected without being authorised.
  Pair();
  LinkData(R"({"apiver":3,"id":5,"type":"command","method":"authChallenge","params":{"version":9,"authKey":3,"deviceId":"controlHead","authData":2790}})");
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_eGetControlState(), QuandelControlStateConnected);
  EXPECT_NE(g_link.back().find("\"result\" : \"failure\""), std::string::npos);
}

TEST_F(QuandelProfile, CommandRules)
{
  Authorize();
  QPump();
  g_link.clear();
  // A release with nothing held is refused and sends nothing.
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownrigger2, FALSE), -1);
  EXPECT_TRUE(g_link.empty());
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownrigger2, TRUE), 0);
  EXPECT_TRUE(U_QUANDEL_CONTROL_PROFILE_bManualUpHeld(jsonDeviceIdDownrigger2));
  // downriggerAll counts as held as soon as one downrigger is.
  EXPECT_TRUE(U_QUANDEL_CONTROL_PROFILE_bManualUpHeld(jsonDeviceIdDownriggerAll));
  // While the button is held, every tick sends the command again. The tick after the release must
  // add none, hence 1 + 3 + 1 = 5.
  for (int i = 0; i < 3; i++) U_QUANDEL_CONTROL_PROFILE_vHandleTimer();
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownrigger2, FALSE), 0);
  U_QUANDEL_CONTROL_PROFILE_vHandleTimer();
  int ups = 0;
  for (const std::string& s : g_link) ups += s.find("\"method\" : \"manualUp\"") != std::string::npos;
  EXPECT_EQ(ups, 5);  // the press, three repeats, the release
  // cycle mode asked while the downrigger already cycles
  jsonDbItemArray modes{};
  modes.nSize = 1;
  // The operating mode arrives as an item from the controller, and the command rules read it: with
  // CyclePause reported, switching cycle mode on is refused and switching it off is allowed.
  modes.aDbItems[0] = {jsonDeviceIdDownrigger1, FCC("RDRM"), QuandelOpModeCyclePause};
  U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(nullptr, 0, jsonMsgNotify, jsonMethodNotifyDbItems, jsonResultOk, &modes, nullptr);
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceIdDownrigger1, TRUE), -1);
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceIdDownrigger1, FALSE), 0);
  // labels
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)'5'), jsonDeviceIdUnknown);
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel(QuandelDeviceLabel_All), jsonDeviceIdDownriggerAll);
  // No label item has been received in this test, so label 2 belongs to no single downrigger and
  // stands for all of them.
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel(QuandelDeviceLabel_2), jsonDeviceIdDownriggerAll);
}

TEST_F(QuandelProfile, ClientModeGoesThroughTheNetworkingTask)
{
  U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, QOwner);
  QPump();
  // In client mode a command goes to this callback instead of the link, and the 0 it returns is
  // what the command function returns.
  U_QUANDEL_CONTROL_PROFILE_vSetNetworkingCallbacks(
      [](jsonMethod m, jsonDeviceId id, jsonDepthPreset p, BOOLEAN e) {
        g_networking.push_back({(int)m, (int)id, (int)p, (int)e});
        return 0;
      },
      nullptr);
  U_QUANDEL_CONTROL_PROFILE_vConnectNetworkClient();
  QPump();
  ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bClientMode());
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_nGoToDepthPresetCommand(jsonDeviceIdDownrigger3, jsonDepthPreset2), 0);
  // goToDepthPreset as a number is 14, followed by downrigger 3 and preset 2. The command has no
  // enable, which is passed as 0.
  EXPECT_EQ(g_networking, (std::vector<std::vector<int>>{{14, 3, 2, 0}}));
  // An update cannot be started in client mode, and neither command may have touched the link.
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_nSoftwareUpdateCommand(1, 100, nullptr), -1);
  EXPECT_TRUE(g_link.empty());
}

TEST_F(QuandelProfile, ReceivedBytesAreFramedAcrossChunks)
{
  Authorize();
  QPump();
  g_link.clear();
  const std::string a = R"({"apiver":3,"id":20,"type":"command","method":"autoUp","params":{"deviceId":"downrigger1"}})";
  const std::string b = R"({"apiver":3,"id":21,"type":"command","method":"powerOff","params":{"deviceId":"downrigger1"}})";
  // Two commands in one chunk must both be executed, in their order, before the call returns.
  LinkData(a + b);
  ASSERT_EQ(g_link.size(), 2u);
  EXPECT_NE(g_link[0].find("\"id\" : 20,"), std::string::npos);
  EXPECT_NE(g_link[1].find("\"id\" : 21,"), std::string::npos);
  // The first 30 bytes are no whole document, so they are kept without an answer until the rest
  // arrives and completes them.
  LinkData(a.substr(0, 30));
  EXPECT_EQ(g_link.size(), 2u);
  LinkData(a.substr(30));
  EXPECT_EQ(g_link.size(), 3u);
  LinkData(std::string(5000, '{'));  // past the buffer: emptied, nothing parsed
  LinkData(b);
  // Two answers from the joined chunk, one from the split command and one for b: the braces gave
  // none, and they did not hold up what came after them.
  EXPECT_EQ(g_link.size(), 4u);
  // a message that does not parse is NAK'd and not executed
  LinkData(R"({"apiver":3,"id":22,"type":"command","method":"autoUp","params":{"deviceId":"downrigger9"}})");
  // downrigger9 is no known device, so the parser refuses the text and the last thing sent is a
  // NAK, not a response.
  EXPECT_NE(g_link.back().find("\"type\" : \"nak\""), std::string::npos);
}

// A text cut inside its document (the phone app's cut request) is refused with a NAK, and the
// controller's next command is heard, where it was appended to the cut text until the buffer filled.
TEST_F(QuandelProfile, ACutTextIsRefusedAndTheNextIsHeard)
{
  Authorize();
  QPump();
  g_link.clear();
  // The NUL is part of the data. The document is still open here, and with nothing behind it the
  // profile keeps waiting.
  LinkData(std::string("{\"a\": 1, \"b\": [1, 2") + '\0');
  EXPECT_TRUE(g_link.empty()) << "more may come";
  LinkData(R"({"apiver":3,"id":30,"type":"command","method":"autoUp","params":{"deviceId":"downrigger1"}})");
  // The next command's opening brace ends the cut text. One chunk therefore gives two messages:
  // the NAK for what was kept, then the response to command 30.
  ASSERT_EQ(g_link.size(), 2u);
  EXPECT_NE(g_link[0].find("\"type\" : \"nak\""), std::string::npos) << g_link[0];
  EXPECT_NE(g_link[1].find("\"id\" : 30,"), std::string::npos) << g_link[1];
  EXPECT_EQ(g_link[1].find("\"type\" : \"nak\""), std::string::npos) << g_link[1];
}

TEST_F(QuandelProfile, UpdateRepliesSendBlocksAndEndTheUpdate)
{
  Authorize();
  QPump();
  // The callback fills a block with its number counted from 1, so the bytes tell which offset was
  // asked for. For any result but ok there is nothing to fill, and it returns TRUE.
  ASSERT_EQ(U_QUANDEL_CONTROL_PROFILE_nSoftwareUpdateCommand(2, 1300, [](U8* buf, U32 size, U32 offset, jsonResultCode r) -> BOOLEAN {
              if (r != jsonResultOk) return TRUE;
              memset(buf, (int)(offset / 512 + 1), size);
              return FALSE;
            }),
            0);
  QPump();
  EXPECT_TRUE(U_QUANDEL_CONTROL_PROFILE_bUpdatingSoftware());
  U32 id = 0;
  // The reply must carry the id of the update command, which depends on what was sent before, so
  // it is read from the text; 7 is the length of "id" with its quotes, the colon and both spaces.
  sscanf(g_link.back().c_str() + g_link.back().find("\"id\" : ") + 7, "%u", &id);
  g_link.clear();
  LinkData("{\"apiver\":3,\"id\":" + std::to_string(id) + R"(,"type":"response","method":"softwareUpdate","result":"ok","params":{"numBytes":512}})");
  ASSERT_EQ(g_link.size(), 1u);
  // The controller reports 512 bytes received, so the block at offset 512 follows: 512 / 512 + 1 =
  // 2 in every byte. It goes out raw, without any JSON around it.
  EXPECT_EQ(g_link[0], std::string(512, '\x02'));
  // The result is complete and the count equals the 1300 bytes announced, which ends the update as
  // a success.
  LinkData("{\"apiver\":3,\"id\":" + std::to_string(id) + R"(,"type":"response","method":"softwareUpdate","result":"complete","params":{"numBytes":1300}})");
  EXPECT_TRUE(U_QUANDEL_CONTROL_PROFILE_bSoftwareUpdateSuccess());
  int disconnects = 0;
  static int* s_disconnects = &disconnects;
  // A copy of the driver with the disconnect call added, which the common one leaves null.
  U_ACC_BLUETOOTH_CALLS withDisconnect = kDriver;
  withDisconnect.pfnDisconnectFromQuandel = [] { (*s_disconnects)++; };
  U_ACC_SEAM_vSetBluetoothCalls(&withDisconnect);
  U_QUANDEL_CONTROL_PROFILE_vHandleTimer();  // the next tick drops the link
  EXPECT_EQ(disconnects, 1);
  // withDisconnect is a local that ends with this body, before TearDown runs, so the common driver
  // is put back first.
  U_ACC_SEAM_vSetBluetoothCalls(&kDriver);
}

TEST_F(QuandelProfile, TheItemMap)
{
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC("SD11"), jsonDeviceIdDownrigger3), FCC("OP13"));
  // For all downriggers the key of the first one is given. A device that is no downrigger, or a
  // key not in the map, gives SNUL.
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC("SD11"), jsonDeviceIdDownriggerAll), FCC("OP11"));
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC("SD11"), jsonDeviceIdProbrix), FCC("SNUL"));
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC("XXXX"), jsonDeviceIdDownrigger1), FCC("SNUL"));
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC("RDLC"), jsonDeviceIdDownrigger2), FCC("OLC2"));
  // The position of the walk is kept in this record, which starts at zero; each call moves it on,
  // and SNUL tells that the map is at its end.
  NetworkDbItemState walk = {0, 0};
  std::vector<FOURCHARID> keys;
  for (FOURCHARID k = U_QUANDEL_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(&walk); k != FCC("SNUL");
       k = U_QUANDEL_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(&walk))
    keys.push_back(k);
  // Must hold before the entries are read by index, the last one being 143.
  ASSERT_EQ(keys.size(), 144u);
  EXPECT_EQ(keys[0], FCC("ODEP"));
  // An item kept for each downrigger gives four keys in a row, here OLC1 to OLC4 at 8 to 11.
  EXPECT_EQ(keys[8], FCC("OLC1"));
  EXPECT_EQ(keys[11], FCC("OLC4"));
  EXPECT_EQ(keys[143], FCC("OBL4"));
}

TEST_F(QuandelProfile, ControllerItemsUnderTheDisplaysKeysAndBack)
{
  Authorize();
  QPump();
  // Messages left from the pairing are taken out first, so that an empty mailbox later speaks for
  // the items alone.
  while (L_MBOX_Receive(M_BTNC) != nullptr) {
  }
  jsonDbItemArray a{};
  a.nSize = 3;
  a.aDbItems[0] = {jsonDeviceIdDownrigger2, FCC("SD1U"), 30};
  // A label is a character, not a number: SBL3 with '1' gives label 1 to downrigger 3.
  a.aDbItems[1] = {jsonDeviceIdDownriggerAll, FCC("SBL3"), '1'};
  a.aDbItems[2] = {jsonDeviceIdDownrigger1, FCC("RDRM"), QuandelOpModeDeployed};
  // Held before the items arrive, so that the mode reported for downrigger 1 has a hold to end.
  U_QUANDEL_CONTROL_PROFILE_nManualUpCommand(jsonDeviceIdDownrigger1, TRUE);
  U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(nullptr, 0, jsonMsgNotify, jsonMethodNotifyDbItems, jsonResultOk, &a, nullptr);
  // SD1U from downrigger 2 is stored under the display's key for that downrigger, OUS2.
  EXPECT_EQ(QItem("OUS2"), 30u);
  EXPECT_EQ(L_MBOX_Receive(M_BTNC), nullptr);  // a controller's setting is not echoed back
  EXPECT_EQ(U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel(QuandelDeviceLabel_1), jsonDeviceIdDownrigger3);
  // the sonar views show downrigger 3's line out under label 1
  EXPECT_EQ(T_N_HISTORY_fcidDownriggerItem(FCC("RDLC"), T_N_HISTORY_u32DownriggerOfLabel('1')), FCC("OLC3"));
  EXPECT_FALSE(U_QUANDEL_CONTROL_PROFILE_bManualUpHeld(jsonDeviceIdDownrigger1));  // "Manual Up Stopped"
  // The manual up command above was sent over the link and must not be counted below.
  g_link.clear();
  U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("OPI4"), 77);
  U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("OBL2"), '2');
  U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("OVL1"), 12);
  U_QUANDEL_CONTROL_PROFILE_vHandleUpdateDbItem(FCC("IDEP"), 0x41200000);  // 10.0 while the controller uses the display's transducer
  // Four items changed but three messages went out. The third is IDEP, so OVL1 is not passed on to
  // the controller.
  ASSERT_EQ(g_link.size(), 3u);
  EXPECT_NE(g_link[0].find("\"deviceId\" : \"downrigger4\",\n      \"fcid\" : \"SD1I\",\n      \"value\" : 77"), std::string::npos) << g_link[0];
  // Labels are sent to downriggerAll, with the downrigger's number in the key: OBL2 becomes SBL2.
  EXPECT_NE(g_link[1].find("\"deviceId\" : \"downriggerAll\",\n      \"fcid\" : \"SBL2\""), std::string::npos) << g_link[1];
  EXPECT_NE(g_link[2].find("\"deviceId\" : \"downrigger1\",\n      \"fcid\" : \"IDEP\""), std::string::npos) << g_link[2];
}

}  // namespace
