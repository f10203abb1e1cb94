// The anchor link of the Bluetooth driver: the receive framing with a recording handler, the
// scan over the host's inquiry file, pairing list and service records, and the link itself
// with the test playing the anchor on its RFCOMM stand-in.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bt_fixture.h"
#include "dd_bluetooth_anchor.h"
#include "l_sema.h"
#include "t_btnc_anchor.h"
#include "u_anchor_control_profile.h"
#include "u_bluetooth_anchor.h"
#include "u_bluetooth_varek.h"

using namespace bt_test;
using test_support::Eventually;
using test_support::TakeSignal;

namespace dd_anchor_test {

const char kAnchor[] = "11:22:33:44:55:66";
const char kSingleNewer[] = "27697CAF-F8BA-4FBB-A901-3DE24B0D011C";
const char kPairedNewer[] = "8B53A7AD-2A8F-4ACD-AB29-05F6DCC48F05";
const char kControlNewer[] = "45CC8DB3-B53D-4CA7-B2B7-4653B694CE53";

// ---- framing

struct Cut {
  std::vector<std::string> messages;
};

BOOLEAN Record(char* text, int size, void* ctx)
{
  ((Cut*)ctx)->messages.emplace_back(text, (size_t)size);
  return TRUE;
}

// Feeds the chunks one receive each, as the receive loop does.
std::vector<std::string> Frame(const std::vector<std::string>& chunks, int* left = nullptr)
{
  DD_BT_ANCHOR_RX rx = {};
  Cut cut;
  for (const std::string& c : chunks) {
    const size_t room = (size_t)(DD_BT_ANCHOR_RX_BYTES - rx.nLen);
    const size_t n = c.size() < room ? c.size() : room;
    memcpy(rx.au8Buf + rx.nLen, c.data(), n);
    rx.nLen += (int)n;
    DD_BT_iAnchorCutMessages(&rx, U_BLUETOOTH_ANCHOR_bCompleteVarekMessage, Record, &cut);
  }
  if (left) *left = rx.nLen;
  return cut.messages;
}

TEST(AnchorFraming, MessagesAreHandedOnWholeAndInOrder)
{
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::vector<std::string> want;
    int left;
  };
  const std::string big(1100, 'x');
  const std::string cut = std::string("{\"a\": 1, \"b\": [1, 2") + '\0';  // the phone app's cut request
  const Case cases[] = {
      {"two back to back in one receive", {"{\"a\":1}{\"b\":{\"c\":2}}"}, {"{\"a\":1}", "{\"b\":{\"c\":2}}"}, 0},
      {"a separator after each", {"{\"a\":1}\n{\"b\":2}\n"}, {"{\"a\":1}", "{\"b\":2}"}, 0},
      {"cut by the receive boundary", {"{\"a\":{\"b\"", ":1}}\n{\"c\""}, {"{\"a\":{\"b\":1}}"}, 4},
      {"the rest arrives later", {"{\"a\":", "1}", "{\"b\":2}"}, {"{\"a\":1}", "{\"b\":2}"}, 0},
      {"a full buffer without a whole message is emptied", {"{" + big, "{\"z\":0}"}, {"{\"z\":0}"}, 0},
      {"a text cut inside its document ends where the next begins", {cut + "\n", "{\"b\":2}\n{\"c\":3}\n"},
       {cut + "\n", "{\"b\":2}", "{\"c\":3}"}, 0},
      {"a brace inside a string holds nothing open", {"{\"n\":\"{\"}\n{\"b\":2}\n"}, {"{\"n\":\"{\"}", "{\"b\":2}"}, 0},
  };
  for (const Case& c : cases) {
    int left = -1;
    EXPECT_EQ(Frame(c.chunks, &left), c.want) << c.what;
    EXPECT_EQ(left, c.left) << c.what;
  }
}

TEST(AnchorFraming, NamesAndServicesFollowTheGeneration)
{
  EXPECT_TRUE(DD_BT_bAnchorNameAccepted(TRUE, "Skarvo Pro"));
  EXPECT_TRUE(DD_BT_bAnchorNameAccepted(TRUE, "ZVTA-2"));
  EXPECT_FALSE(DD_BT_bAnchorNameAccepted(TRUE, "BT Varek 8"));
  EXPECT_TRUE(DD_BT_bAnchorNameAccepted(FALSE, "BT Varek 12 left"));
  EXPECT_FALSE(DD_BT_bAnchorNameAccepted(FALSE, "BT Varek 9"));
  EXPECT_FALSE(DD_BT_bAnchorNameAccepted(FALSE, "Skarvo"));
  EXPECT_EQ(DD_BT_pu8AnchorUuid(TRUE, 0)[0], 0x27);
  EXPECT_EQ(DD_BT_pu8AnchorUuid(FALSE, 2)[15], 0x9E);
}

// ---- scan and link

class AnchorLink : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    DD_BLUETOOTH_vSetTimeDivisorForTest(20);
    H_DATABASE_bUpdateValueU32(FCC("SATL"), ANCHOR_SKARVO, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SRIP"), FALSE, P_NORMAL);
    unlink((Root() + "/tmp/host-commands.log").c_str());
    unlink(Bt("pairable").c_str());
    unlink(Bt(std::string("sdp/") + kAnchor).c_str());
    DD_BLUETOOTH_vSetVarekReconnectAddress(0);
    TakeSignal(SEMA_BT_SCAN_FOR_VAREK);
    TakeSignal(SEMA_VAREK_FIRST_RX);
  }
  void TearDown() override
  {
    DD_BLUETOOTH_vStopScanForVarek();
    DD_BLUETOOTH_bDisConnectVarek();
    T_BTNC_vResetVarekForTest();
    DD_BLUETOOTH_vSetTimeDivisorForTest(1);
  }
  static void Found(const std::string& lines) { WriteFile(Root() + "/usr/korvel/sbin/bt_dev_found", lines); }
  static void Records(const std::string& lines) { WriteFile(Bt(std::string("sdp/") + kAnchor), lines); }
  static bool ScanEnds()
  {
    DD_BLUETOOTH_vScanForVarek();
    return Eventually([] { return TakeSignal(SEMA_BT_SCAN_FOR_VAREK); }, 30000);
  }
  static int PairRuns()
  {
    int n = 0;
    for (const std::string& l : Journal())
      if (l.find("pair_to_bt_dev.sh") != std::string::npos) n++;
    return n;
  }
};

TEST_F(AnchorLink, AScanPairsTheNewAnchorAndTellsOneFromAPair)
{
  Found(std::string("NEW Device AA:00:00:00:00:01 Some Phone\nNEW Device ") + kAnchor + " Skarvo Pro\n");
  WriteFile(Bt("pairable"), std::string(kAnchor) + "\n");
  Records(std::string(kSingleNewer) + " 3\n");
  ASSERT_TRUE(ScanEnds());
  EXPECT_EQ(DD_BLUETOOTH_eGetVarekSearchResult(), SINGLE_VAREK);
  EXPECT_TRUE(DD_BLUETOOTH_bSingleVarek());
  EXPECT_STREQ(DD_BLUETOOTH_pGetConnectedVarekMacAddress(), kAnchor);
  BOOLEAN pro = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SRIP"), &pro, nullptr, nullptr);
  EXPECT_TRUE(pro);
  EXPECT_TRUE(JournalHas(std::string("pair_to_bt_dev.sh ") + kAnchor));
  EXPECT_FALSE(JournalHas("pair_to_bt_dev.sh AA:00:00:00:00:01")) << "a phone is no anchor";

  // offering both profiles: a pair; the known address is not paired again
  Records(std::string(kSingleNewer) + " 3\n" + kPairedNewer + " 4\n");
  DD_BLUETOOTH_vSetVarekReconnectAddress(0x112233445566ull);
  const int before = PairRuns();
  ASSERT_TRUE(ScanEnds());
  EXPECT_EQ(DD_BLUETOOTH_eGetVarekSearchResult(), PAIRED_VAREKS);
  EXPECT_FALSE(DD_BLUETOOTH_bSingleVarek());
  EXPECT_EQ(PairRuns(), before);
}

TEST_F(AnchorLink, AnAnchorThatFailsPairingOrOffersNoProfileIsForgottenAndTenRoundsFindNothing)
{
  Found(std::string("NEW Device ") + kAnchor + " Skarvo\n");
  Records(std::string(kSingleNewer) + " 3\n");  // not in pairable: the pairing fails
  ASSERT_TRUE(ScanEnds());
  EXPECT_EQ(DD_BLUETOOTH_eGetVarekSearchResult(), VAREK_NOT_FOUND);
  EXPECT_TRUE(JournalHas(std::string("forget_bt_device.sh ") + kAnchor));
  int scans = 0;
  for (const std::string& l : Journal())
    if (l.find("scanOn.sh") != std::string::npos) scans++;
  EXPECT_EQ(scans, 10);

  unlink((Root() + "/tmp/host-commands.log").c_str());
  WriteFile(Bt("pairable"), std::string(kAnchor) + "\n");
  Records("00001101-0000-1000-8000-00805F9B34FB 2\n");  // a serial port only
  ASSERT_TRUE(ScanEnds());
  EXPECT_EQ(DD_BLUETOOTH_eGetVarekSearchResult(), VAREK_NOT_FOUND);
  EXPECT_TRUE(JournalHas(std::string("forget_bt_device.sh ") + kAnchor));
}

TEST_F(AnchorLink, TheLinkSignalsItsFirstBytesStartsTheProfileAfterTheChallengeAndSendsOneMessageAWrite)
{
  Records(std::string(kSingleNewer) + " 5\n");
  PhoneChannel anchor(kAnchor, 5);
  U_ANCHOR_CONTROL_PROFILE_vSetupAnchorCallback();
  ASSERT_TRUE(DD_BLUETOOTH_bReconnectVarek(0x112233445566ull, FALSE));
  ASSERT_TRUE(anchor.Accept());
  EXPECT_TRUE(DD_BLUETOOTH_bVarekIsConnected());
  EXPECT_EQ(DD_BLUETOOTH_eGetVarekSearchResult(), SINGLE_VAREK);

  // the challenge (no key provisioned: refused) starts the control profile on this link
  anchor.Send(R"({"apiver":2,"id":12,"type":"varekMsgCmd","method":"authChallenge","input":{"encryptionKey":0,"data":2790}})"
              "\n");
  EXPECT_TRUE(Eventually([] { return TakeSignal(SEMA_VAREK_FIRST_RX); }));
  std::string sent;
  ASSERT_TRUE(Eventually([&] {
    sent += anchor.Read(50);
    return sent.find("CLBA") != std::string::npos;
  }));
  const size_t challenge = sent.find("\"method\" : \"authChallenge\"");
  const size_t state = sent.find("\"method\" : \"notifyVarekState\"");
  ASSERT_NE(challenge, std::string::npos) << sent;
  ASSERT_NE(state, std::string::npos) << sent;
  EXPECT_LT(challenge, state);
  EXPECT_EQ(U_BLUETOOTH_ANCHOR_nPendingCount(), 15) << "the profile's subscriptions await their replies";

  // a write holds whole messages: every "apiver" opens one
  size_t opens = 0, objects = 0;
  for (size_t at = sent.find("\"apiver\""); at != std::string::npos; at = sent.find("\"apiver\"", at + 1)) opens++;
  for (size_t at = sent.find("{\n   \"apiver\""); at != std::string::npos; at = sent.find("{\n   \"apiver\"", at + 1)) objects++;
  EXPECT_EQ(opens, objects);

  // while an update runs the link carries nothing else
  H_DATABASE_bUpdateValueU32(FCC("STAS"), SINGLE_VAREK, P_NORMAL);
  T_BTNC_vHandleVarekNewData(FCC("STAS"), SINGLE_VAREK);
  T_BTNC_vStartVarekSoftwareUpdate(0);
  while (!anchor.Read(200).empty()) {
  }
  EXPECT_TRUE(T_BTNC_bSWUpdateInProgress());
  U_ANCHOR_CONTROL_PROFILE_bPauseVarek(varekTargetLeft);
  EXPECT_EQ(anchor.Read(300), "");
  T_BTNC_vResetSoftwareUpdateProgressFlag();
  U_ANCHOR_CONTROL_PROFILE_bPauseVarek(varekTargetLeft);
  EXPECT_NE(anchor.Read().find("pauseVarek"), std::string::npos);

  DD_BLUETOOTH_bDisConnectVarek();
  EXPECT_FALSE(DD_BLUETOOTH_bVarekIsConnected());
  U_BLUETOOTH_ANCHOR_vResetForTest();
}

TEST_F(AnchorLink, AForcedConnectTalksToTheControlPortAtMostThreeTimes)
{
  Records(std::string(kSingleNewer) + " 5\n" + kControlNewer + " 6\n");
  PhoneChannel control(kAnchor, 6);  // the profile channel 5 never opens
  std::atomic<int> talks{0};
  std::thread player([&] {
    while (control.Accept(3000)) {
      talks++;
      control.Send(R"({"apiver":2,"id":3,"type":"varekMsgCmd","method":"disconnectPort","input":{"port":5}})"
                   "\n");
    }
  });
  DD_BLUETOOTH_bReconnectVarek(0x112233445566ull, FALSE);  // sets the address and port
  EXPECT_FALSE(DD_BLUETOOTH_bConnectVarek(TRUE));
  player.join();
  EXPECT_EQ(talks.load(), 3);
  EXPECT_FALSE(DD_BLUETOOTH_bVarekIsConnected());
}

}  // namespace dd_anchor_test
