// The phone's start-ups, the hands-free link with the test as the phone's audio gateway, the
// pairing agent and the management events, played on the host stand-ins.
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "bt_fixture.h"
#include "dd_bluetooth_int.h"
#include "iap2_phone.h"
#include "l_sema.h"

using namespace bt_test;
using test_support::Eventually;
using test_support::TakeSignal;

// The app server listens (and is closed again, so that its channel is free for the next case).
static bool AppServerListened()
{
  bool listened = Eventually([] { return g_ddBt.listeningFsp.load() == 1 || g_ddBt.fspRunning.load() == 1; });
  DD_BLUETOOTH_vSendAP2linkStopSession();
  return listened;
}

namespace {

const char kIndicators[] =
    "\r\n+CIND: (\"service\",(0,1)),(\"call\",(0,1)),(\"callsetup\",(0-3)),(\"bogus\",(0,1)),(\"callheld\",(0-2)),"
    "(\"signal\",(0-5)),(\"roam\",(0,1)),(\"battchg\",(0-5))\r\n\r\nOK\r\n";
// service call setup bogus held signal roam battchg
const char kValues[] = "\r\n+CIND: 1,0,0,1,0,4,0,3\r\n\r\nOK\r\n";

// The audio gateway's answers to the unit's start sequence; the commands it saw in order.
std::vector<std::string> PlayGateway(PhoneChannel& ag)
{
  const std::pair<const char*, const char*> script[] = {
      {"AT+BRSF=", "\r\n+BRSF: 871\r\n\r\nOK\r\n"}, {"AT+CIND=?", kIndicators},
      {"AT+CIND?", kValues},                        {"AT+CMER", "\r\nOK\r\n"},
      {"AT+BIA", "\r\nOK\r\n"},                     {"AT+COPS?", "\r\n+COPS: 0,0,\"Carrier\"\r\n\r\nOK\r\n"},
      {"AT+CLIP", "\r\nOK\r\n"}};
  std::vector<std::string> seen;
  for (const auto& [expect, reply] : script) {
    std::string cmd = ag.Read();
    seen.push_back(cmd);
    if (cmd.rfind(expect, 0) != 0) break;
    ag.Send(reply);
  }
  return seen;
}

class BtPhone : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    DD_BLUETOOTH_vSetTimeDivisorForTest(20);
    mkdir((Root() + "/usr/korvel/sbin").c_str(), 0755);
  }
  void Answer(const std::string& lines) { WriteFile(Bt(std::string("sdp/") + kPhone), lines); }
  std::string Marker() { return Root() + "/usr/korvel/sbin/.DONT_RECONNECT"; }
  static bool Signalled(SEMA s, int ms = 20000) { return Eventually([&] { return TakeSignal(s); }, ms); }
  // The stored phone linked at the start on ag, its gateway's start played: the loop reads.
  static void LinkGateway(PhoneChannel& ag)
  {
    std::thread unit([] { DD_Bluetooth_vStartupPaired(kPhoneMac); });
    const bool accepted = ag.Accept();
    if (accepted) PlayGateway(ag);
    unit.join();
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(DD_Bluetooth_bIsHFPRunning());
    TakeSignal(SEMA_BT_HFP_CHANGE);
  }
};

using BtStartup = BtPhone;
using BtHandsFree = BtPhone;
using BtAgent = BtPhone;

}  // namespace

TEST_F(BtStartup, AStoredPhoneSwitchedOffIsProbedUntilItAnswers)
{
  DD_Bluetooth_vStartupPaired(kPhoneMac);
  EXPECT_TRUE(Signalled(SEMA_BT_HFP_DISC));
  EXPECT_TRUE(Eventually([] { return JournalHas("mapclient.py AA:BB:CC:DD:EE:FF -1"); })) << "message access starts";
  EXPECT_FALSE(DD_Bluetooth_bAreWeDisconnected()) << "the search thread runs";
  // Switched on: the next probe finds its iAP2 service and brings the link up.
  PhoneChannel iap(kPhone, 6);
  Answer("00000000-DECA-FADE-DECA-DEAFDECACAFE 6\n");
  ASSERT_TRUE(iap.Accept());
  iap2_test::Peer phone(iap.Link());
  EXPECT_TRUE(phone.PlaySetup()) << "the unit brings the iAP2 link up";
  EXPECT_TRUE(Eventually([] { return DD_Bluetooth_bIsIAP2Running() == TRUE; }));
  EXPECT_TRUE(DD_BLUETOOTH_bDeviceIsIAP());
  DD_Bluetooth_vDisconnect();
}

TEST_F(BtStartup, AnAndroidPhoneGetsHandsFreeMessageAccessAndTheAppServer)
{
  WriteFile(Marker(), "");
  Answer("111E 3\n1132 4\n");
  PhoneChannel ag(kPhone, 3);
  std::thread unit([] { DD_Bluetooth_vStartupPaired(kPhoneMac); });
  ASSERT_TRUE(ag.Accept());
  PlayGateway(ag);
  unit.join();
  EXPECT_FALSE(Exists(Marker()));
  EXPECT_TRUE(DD_Bluetooth_bIsHFPRunning());
  EXPECT_TRUE(Eventually([] { return JournalHas("mapclient.py AA:BB:CC:DD:EE:FF 4"); }));
  EXPECT_TRUE(AppServerListened());
  EXPECT_FALSE(DD_BLUETOOTH_bDeviceIsIAP()) << "no iAP2 link";
  DD_Bluetooth_vDisconnect();
}

TEST_F(BtStartup, AnApplePhoneWithTheMarkerOnlyGetsItsRecordsAgain)
{
  WriteFile(Marker(), "");
  Answer("00000000-DECA-FADE-DECA-DEAFDECACAFE 5\n111E 3\n");
  PhoneChannel iap(kPhone, 5), ag(kPhone, 3);
  size_t before = ReadFile(Bt("records.log")).size();
  DD_Bluetooth_vStartupPaired(kPhoneMac);
  std::string records = ReadFile(Bt("records.log")).substr(before);
  EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), 2) << records;
  EXPECT_FALSE(iap.Accept(500)) << "nothing dialled";
  EXPECT_FALSE(ag.Accept(10));
  EXPECT_FALSE(JournalHas("mapclient.py"));
  EXPECT_TRUE(Exists(Marker()));
  EXPECT_TRUE(Eventually([] { return !DD_Bluetooth_bAreWeDisconnected(); })) << "waits for the phone";
  DD_Bluetooth_vDisconnect();
}

TEST_F(BtHandsFree, StartSequenceIndicatorsAndCallerIdentification)
{
  Answer("111E 3\n");
  WriteFile(Root() + "/usr/korvel/sbin/contact_names.txt", "Alice\nCarol\n");
  WriteFile(Root() + "/usr/korvel/sbin/contact_numbers.txt", "+1 (555) 987-6543\n555-0100\n");
  DD_Bluetooth_StartPhonebookAccessProfile(kPhone);
  ASSERT_TRUE(Eventually([&] { return !Exists(Root() + "/usr/korvel/sbin/contact_names.txt"); }));
  PhoneChannel ag(kPhone, 3);
  std::thread unit([] { DD_Bluetooth_vStartupPaired(kPhoneMac); });
  ASSERT_TRUE(ag.Accept());
  std::vector<std::string> seen = PlayGateway(ag);
  unit.join();
  const std::vector<std::string> expected = {"AT+BRSF=4\r", "AT+CIND=?\r", "AT+CIND?\r", "AT+CMER=3,0,0,1\r",
                                             "AT+BIA=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r", "AT+COPS?\r",
                                             "AT+CLIP=1\r"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(expected[4].size(), 47u);
  const int* v = DD_Bluetooth_Get_CIEV_Notification_Values();
  EXPECT_EQ(std::vector<int>(v, v + 7), (std::vector<int>{1, 3, 0, 0, 0, 4, 0})) << "the unknown fourth maps nowhere";

  TakeSignal(SEMA_BT_HFP_CHANGE);
  ag.Send("\r\n+CIEV: 5,2\r\n");  // held, behind the unknown one
  ASSERT_TRUE(Signalled(SEMA_BT_HFP_CHANGE));
  int value = -1;
  EXPECT_EQ(DD_Bluetooth_Get_Last_Changed_Notification(&value), 4);
  EXPECT_EQ(value, 2);

  ag.Send("\r\n+CIEV: 3,1\r\n");
  ASSERT_TRUE(Signalled(SEMA_BT_HFP_CHANGE));
  ag.Send("\r\nRING\r\n");
  L_CLOCK_Sleep(300);
  EXPECT_FALSE(TakeSignal(SEMA_BT_PHONE_CALL)) << "RING alone names no caller";
  ag.Send("\r\n+CLIP: \"+1-555-123-4567\",145,,,\"Bob\"\r\n");
  ASSERT_TRUE(Signalled(SEMA_BT_PHONE_CALL));
  EXPECT_STREQ(DD_Bluetooth_Get_Current_Caller(), "Bob");

  ag.Send("\r\n+CIEV: 2,0\r\n");  // the call ends
  ASSERT_TRUE(Signalled(SEMA_BT_HFP_CHANGE));
  EXPECT_STREQ(DD_Bluetooth_Get_Current_Caller(), "");

  ag.Send("\r\n+CLIP: \"15559876543\",129\r\n");  // no name: the phone book's
  ASSERT_TRUE(Signalled(SEMA_BT_PHONE_CALL));
  EXPECT_STREQ(DD_Bluetooth_Get_Current_Caller(), "Alice");

  ag.Send("\r\n+CIEV: 9,1\r\n+CIEV: x\r\n");  // bad lines: logged, nothing stored
  ASSERT_TRUE(Signalled(SEMA_BT_HFP_CHANGE));
  EXPECT_EQ(DD_Bluetooth_Get_Last_Changed_Notification(&value), 2);

  // The phone goes away: the link ends, the task hears of it and the reconnect dials again
  // after its ten waits.
  ag.Hangup();
  ASSERT_TRUE(Signalled(SEMA_BT_HFP_DISC));
  EXPECT_FALSE(DD_Bluetooth_bIsHFPRunning());
  EXPECT_TRUE(DD_Bluetooth_bHasHFPRan());
  long long start = NowMs();
  DD_BLUETOOTH_vHandleHFPDisconnect();
  ASSERT_TRUE(ag.Accept());
  EXPECT_GE(NowMs() - start, 60000 / 20);
  PlayGateway(ag);
  EXPECT_TRUE(Eventually([] { return DD_Bluetooth_bIsHFPRunning() == TRUE; }));
  DD_Bluetooth_vDisconnect();
}

TEST_F(BtHandsFree, LinesThatArriveInOneReadAreEachHandled)
{
  Answer("111E 3\n");
  PhoneChannel ag(kPhone, 3);
  ASSERT_NO_FATAL_FAILURE(LinkGateway(ag));
  TakeSignal(SEMA_BT_PHONE_CALL);

  // the set-up change, the ring and the caller in one write
  ag.Send("\r\n+CIEV: 3,1\r\n\r\nRING\r\n\r\n+CLIP: \"+1-555-123-4567\",145,,,\"Bob\"\r\n");
  ASSERT_TRUE(Signalled(SEMA_BT_PHONE_CALL)) << "the caller of the same read";
  EXPECT_TRUE(Signalled(SEMA_BT_HFP_CHANGE));
  EXPECT_STREQ(DD_Bluetooth_Get_Current_Caller(), "Bob");
  EXPECT_EQ(DD_Bluetooth_Get_CIEV_Notification_Values()[3], 1);

  // the answer: the call indicator and the set-up's end together, both kept
  ag.Send("\r\n+CIEV: 2,1\r\n\r\n+CIEV: 3,0\r\n");
  ASSERT_TRUE(Eventually([] {
    const int* v = DD_Bluetooth_Get_CIEV_Notification_Values();
    return v[2] == 1 && v[3] == 0;
  }));
  int value = -1;
  EXPECT_EQ(DD_Bluetooth_Get_Last_Changed_Notification(&value), 3);
  DD_Bluetooth_vDisconnect();
}

// A hostile phone's binary bytes on the hands-free link are logged cut to a bound and escaped.
TEST_F(BtHandsFree, APhonesBinaryBytesAreLoggedCutAndEscaped)
{
  Answer("111E 3\n");
  PhoneChannel ag(kPhone, 3);
  ASSERT_NO_FATAL_FAILURE(LinkGateway(ag));
  std::string binary;
  for (int i = 1; i <= 256; ++i) binary += (char)(i == '\r' || i == '\n' || i == 256 ? 0x80 : i);  // one read of the loop
  testing::internal::CaptureStdout();
  ag.Send(binary);
  ag.Send("\r\n+CIEV: 3,0\r\n");  // read after the binary bytes
  const bool read = Signalled(SEMA_BT_HFP_CHANGE);
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(read);
  EXPECT_TRUE(PeerLinesLoggedBounded(log, "From HFP")) << log;
  DD_Bluetooth_vDisconnect();
}

// A phone's long lines: one line each in the log, however many reads they take, and what is not
// logged counted in one line when the link ends.
TEST_F(BtHandsFree, APhonesLongLinesAreLoggedOnceEachAndTheRestCounted)
{
  Answer("111E 3\n");
  PhoneChannel ag(kPhone, 3);
  ASSERT_NO_FATAL_FAILURE(LinkGateway(ag));
  const std::string line = "\r\n+COPS: 0,0,\"" + std::string(70000, 'C') + "\"\r\n";
  testing::internal::CaptureStdout();
  for (int i = 0; i < 4; ++i) ag.Send(line);
  ag.Send("\r\n+CIEV: 3,0\r\n");  // read behind the long lines
  const bool read = Signalled(SEMA_BT_HFP_CHANGE);
  DD_Bluetooth_vDisconnect();
  const bool ended = Eventually([] { return !DD_Bluetooth_bIsHFPRunning(); });
  const std::string log = testing::internal::GetCapturedStdout();
  DD_BLUETOOTH_vSendAP2linkStopSession();  // the app server closed for the next case
  ASSERT_TRUE(read && ended);
  EXPECT_TRUE(PeerLinesLoggedBounded(log, "From HFP")) << log.substr(0, 2000);
  size_t lines = 0;
  for (size_t at = log.find("From HFP"); at != std::string::npos; at = log.find("From HFP", at + 1)) lines++;
  // the four lines (each begun in some read), the indicator, the count
  EXPECT_LE(lines, 7u) << log.substr(0, 3000);
  EXPECT_LT(log.size(), 4000u);
  EXPECT_NE(log.find(" reads not logged"), std::string::npos) << log.substr(0, 3000);
}

// The peer log's bound, in the times the table gives: one line per peer line, eight a second,
// and the count of the rest in one line once its second is over.
TEST(BtPeerLog, EachPeerLineOnceAtMostEightASecondAndTheRestCounted)
{
  struct Read {
    U64 ms;
    std::string bytes;
  };
  const std::string longLine(300, 'x');
  const auto P = [](const std::string& bytes) { return DD_BT_sPeerText(bytes.data(), bytes.size()); };
  const struct {
    const char* what;
    std::vector<Read> reads;
    std::vector<std::string> logged;  // the log's texts behind "From T: ", in order
  } cases[] = {
      {"a line in three reads, then the next",
       {{0, "\r\n+COPS: 0,0,"}, {1, "\"Carrier\""}, {2, "\r\n"}, {3, "+CIEV: 3,1\r\n"}},
       {P("\r\n+COPS: 0,0,"), P("+CIEV: 3,1\r\n"), "11 bytes in 2 reads not logged"}},
      {"a read that ends a line and begins the next is logged from the next",
       {{0, "AAAA"}, {1, "BBBB\r\nRING\r\n"}},
       {"AAAA", P("RING\r\n"), "6 bytes in 1 reads not logged"}},
      {"ten lines in a second, one more after it",
       {{0, "1\n"}, {10, "2\n"}, {20, "3\n"}, {30, "4\n"}, {40, "5\n"}, {50, "6\n"}, {60, "7\n"}, {70, "8\n"}, {80, "9\n"},
        {90, "10\n"}, {1000, "11\n"}},
       {P("1\n"), P("2\n"), P("3\n"), P("4\n"), P("5\n"), P("6\n"), P("7\n"), P("8\n"), "5 bytes in 2 reads not logged",
        P("11\n")}},
      {"bytes that never end a line: the first read only, the rest counted each second",
       {{0, longLine}, {1, longLine}, {2, longLine}, {1500, longLine}, {1600, longLine}},
       {P(longLine), "600 bytes in 2 reads not logged", "600 bytes in 2 reads not logged"}},
  };
  for (const auto& c : cases) {
    DD_BT_PEER_LOG log("T");
    testing::internal::CaptureStdout();
    for (const Read& r : c.reads) log.vRead(r.bytes.data(), r.bytes.size(), 5000 + r.ms);
    log.vFlush();
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::vector<std::string> logged;
    for (std::string l; std::getline(out, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      const size_t at = l.find("From T: ");
      if (at == std::string::npos) continue;
      l = l.substr(at + 8);
      const size_t count = l.find(" reads not logged");
      logged.push_back(count != std::string::npos ? l.substr(0, count + 17) : l);
    }
    EXPECT_EQ(logged, c.logged) << c.what;
  }
}

// A device dials the unit's hands-free channel (the one its record names) and says who it is;
// until the accept thread listens on it, the channel refuses and the device dials again.
static int DialHandsFree(const char* who)
{
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  UnixAddr a(Bt("rfcomm/self." + std::to_string(s_HFPListenPort)));
  EXPECT_TRUE(Eventually([&] { return connect(fd, a.addr(), sizeof a.sa) == 0; })) << strerror(errno);
  const std::string hello = std::string(who) + "\n";
  EXPECT_EQ(write(fd, hello.data(), hello.size()), (ssize_t)hello.size());
  return fd;
}

TEST_F(BtHandsFree, APhoneConnectingToTheUnitGetsHandsFreeAndItsMessagesAndContacts)
{
  WriteFile(Marker(), "");
  Answer("1132 4\n");
  WriteFile(Bt("sdp/11:22:33:44:55:66"), "1132 4\n");
  AgentInput agent;
  DD_Bluetooth_vStartupUnpaired();
  ASSERT_TRUE(Eventually([] { return !DD_Bluetooth_bAreWeDisconnected(); })) << "the accept loop listens";
  // A device the unit never paired with: its link is closed unanswered, nothing is started for it.
  const int stranger = DialHandsFree("11:22:33:44:55:66");
  char c;
  pollfd sp = {stranger, POLLIN, 0};
  EXPECT_EQ(poll(&sp, 1, 20000), 1);
  EXPECT_EQ(read(stranger, &c, 1), 0) << "closed without a command";
  close(stranger);
  EXPECT_TRUE(Exists(Marker()));
  EXPECT_FALSE(JournalHas("11:22:33:44:55:66"));
  EXPECT_FALSE(DD_Bluetooth_bIsHFPRunning());

  // The phone pairs in the owner's dialog, then dials.
  ASSERT_TRUE(agent.WaitFor("default-agent\n"));
  DD_BLUETOOTH_vSetDiscoverableNSeconds(60);
  ASSERT_TRUE(Eventually([] { return JournalHas("hciconfig hci0 piscan"); }));
  WriteFifo("agent.out", "[agent] Request confirmation (yes/no): ");
  ASSERT_TRUE(agent.WaitFor("yes\n"));
  WriteFifo("agent.out", "[CHG] Device AA:BB:CC:DD:EE:FF Paired: yes\n");
  ASSERT_TRUE(Signalled(SEMA_BT_PAIRED));
  const int fd = DialHandsFree(kPhone);
  std::vector<std::string> seen;
  std::thread gateway([&] {
    for (const char* reply : {"\r\nOK\r\n", kIndicators, kValues, "\r\nOK\r\n", "\r\nOK\r\n", "\r\nERROR\r\n", "\r\nOK\r\n"}) {
      char buf[300];
      pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, 20000) != 1) return;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) return;
      seen.emplace_back(buf, (size_t)n);
      if (write(fd, reply, strlen(reply)) < 0) return;
    }
  });
  gateway.join();
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen.back(), "AT+CLIP=1\r");
  EXPECT_TRUE(Eventually([] { return DD_Bluetooth_bIsHFPRunning() == TRUE; })) << "an operator the phone would not name is no failure";
  EXPECT_FALSE(Exists(Marker()));
  EXPECT_STREQ(DD_Bluetooth_sGetConnectedDevice(), kPhone);
  EXPECT_TRUE(Eventually([] { return JournalHas("mapclient.py AA:BB:CC:DD:EE:FF 4"); }));
  EXPECT_TRUE(Eventually([] { return JournalHas("pbapclient.py AA:BB:CC:DD:EE:FF"); }));
  EXPECT_TRUE(AppServerListened()) << "no iAP2 service: the app server";
  EXPECT_FALSE(JournalHas("11:22:33:44:55:66"));
  close(fd);
  unlink(Bt("sdp/11:22:33:44:55:66").c_str());
  DD_BLUETOOTH_vShutdown();
  DD_Bluetooth_vDisconnect();
}

// The phone's channels take a link only from the paired phone, or from the device that asked to
// pair while the owner's discoverable period runs.
TEST_F(BtAgent, OnlyThePairedPhoneOrTheOneThatAskedInTheOwnersPeriodMayLink)
{
  DD_BT_vSetPairedPhone(kPhone);
  g_ddBt.justPairedLow = 0x44556677;  // 22:33:44:55:66:77 asked to confirm a pairing
  g_ddBt.justPairedHigh = 0x2233;
  const struct {
    const char* peer;
    int discoverable;
    bool may;
  } cases[] = {
      {kPhone, 0, true},
      {"aa:bb:cc:dd:ee:ff", 0, true},
      {"11:22:33:44:55:66", 0, false},
      {"11:22:33:44:55:66", 1, false},
      {"22:33:44:55:66:77", 1, true},
      {"22:33:44:55:66:77", 0, false},
      {"", 1, false},
  };
  for (const auto& c : cases) {
    g_ddBt.discoverable = c.discoverable;
    EXPECT_EQ(DD_BT_bPhoneMayLink(c.peer, "hands-free"), c.may) << c.peer << " discoverable " << c.discoverable;
  }
  DD_BT_vSetPairedPhone("");
  g_ddBt.discoverable = 0;
  EXPECT_FALSE(DD_BT_bPhoneMayLink(kPhone, "hands-free")) << "forgotten";
  g_ddBt.justPairedLow = 0;
  g_ddBt.justPairedHigh = 0;
}

TEST_F(BtHandsFree, ASilentPhoneFailsTheStart)
{
  Answer("111E 3\n");
  PhoneChannel ag(kPhone, 3);
  std::thread unit([] { DD_Bluetooth_vStartupPaired(kPhoneMac); });
  ASSERT_TRUE(ag.Accept());
  EXPECT_EQ(ag.Read(), "AT+BRSF=4\r");
  unit.join();  // 30 s (shortened) without an answer
  EXPECT_TRUE(Signalled(SEMA_BT_HFP_DISC));
  EXPECT_FALSE(DD_Bluetooth_bIsHFPRunning());
  DD_Bluetooth_vDisconnect();
}

TEST_F(BtAgent, ConfirmsOnlyWhatTheUserOpenedAndReportsThePairing)
{
  Answer("name Bob's phone\n");
  AgentInput agent;
  DD_Bluetooth_vStartupUnpaired();
  ASSERT_TRUE(agent.WaitFor("agent on\n"));
  ASSERT_TRUE(agent.WaitFor("default-agent\n"));

  WriteFifo("agent.out", "[agent] Confirm passkey 123456\n");
  ASSERT_TRUE(Signalled(SEMA_BT_PAIR_CODE));
  EXPECT_STREQ(DD_BLUETOOTH_sGetPairCode(), "123456");

  WriteFifo("agent.out", "[NEW] Device 11:22:33:44:55:66 Stranger\n[agent] Request confirmation (yes/no): ");
  EXPECT_TRUE(agent.WaitFor("no\n")) << "nobody opened a discoverable period";
  WriteFifo("agent.out", "[agent] Authorize service 0000111f-0000-1000-8000-00805f9b34fb (yes/no): ");
  EXPECT_TRUE(agent.WaitFor("no\n")) << "not the stored or just-paired phone";

  DD_BLUETOOTH_vSetDiscoverableNSeconds(60);
  ASSERT_TRUE(Eventually([] { return JournalHas("hciconfig hci0 piscan"); }));
  WriteFifo("agent.out", "[agent] Request confirmation (yes/no): ");
  EXPECT_TRUE(agent.WaitFor("yes\n"));
  EXPECT_TRUE(Signalled(SEMA_BT_DONE_ADV));
  EXPECT_TRUE(JournalHas("hciconfig hci0 pscan"));

  WriteFile(Marker(), "");
  WriteFifo("agent.out", "[CHG] Device AA:BB:CC:DD:EE:FF Paired: yes\n");
  ASSERT_TRUE(Signalled(SEMA_BT_PAIRED));
  EXPECT_STREQ(DD_Bluetooth_sGetConnectedDevice(), kPhone);
  EXPECT_STREQ(DD_BLUETOOTH_pGetPairedDeviceName(), "Bob's phone");
  EXPECT_EQ(DD_BLUETOOTH_u32GetMacLow(), 0xCCDDEEFFu);
  EXPECT_EQ(DD_BLUETOOTH_u32GetMacHigh(), 0xAABBu);
  EXPECT_FALSE(Exists(Marker()));
  EXPECT_TRUE(agent.WaitFor("quit\n")) << "the agent ends after a pairing";

  DD_BLUETOOTH_vSetUnitAsPairable();
  ASSERT_TRUE(agent.WaitFor("default-agent\n"));
  WriteFifo("agent.out", "[CHG] Device AA:BB:CC:DD:EE:FF Connected: yes\n[agent] Authorize service 0000111f (yes/no): ");
  EXPECT_TRUE(agent.WaitFor("yes\n")) << "the phone that just paired";
  DD_BLUETOOTH_vShutdown();
  DD_Bluetooth_vDisconnect();
}

// A completed pairing counts only for the device of a pairing the owner opened (a confirmation in
// a discoverable period of the owner's; the kernel's confirmation event names its device), or for
// the stored phone. A stranger's "Paired: yes" changes nothing, and the agent reads on.
TEST_F(BtAgent, APairingCountsOnlyForTheDeviceOfAPairingTheOwnerOpened)
{
  AgentInput agent;
  TakeSignal(SEMA_BT_PAIRED);
  DD_Bluetooth_vStartupUnpaired();
  ASSERT_TRUE(agent.WaitFor("default-agent\n"));
  // no dialog opened: the stranger's line is passed over (the next line's answer shows it was read)
  WriteFifo("agent.out", "[CHG] Device 11:22:33:44:55:66 Paired: yes\n[agent] Request confirmation (yes/no): ");
  ASSERT_TRUE(agent.WaitFor("no\n"));
  EXPECT_FALSE(TakeSignal(SEMA_BT_PAIRED)) << "a pairing nobody opened was taken";
  EXPECT_STRNE(DD_Bluetooth_sGetConnectedDevice(), "11:22:33:44:55:66");

  // the owner's dialog: the kernel asks to confirm for the phone; a stranger completing in the
  // period is still passed over, the phone is taken
  DD_BLUETOOTH_vSetDiscoverableNSeconds(60);
  ASSERT_TRUE(Eventually([] { return JournalHas("hciconfig hci0 piscan"); }));
  const std::string confirm = MgmtEvent(0x000F, {0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0, 0, 0, 0, 0});
  DD_BT_vHandleMgmtBytes((const U8*)confirm.data(), (int)confirm.size());
  WriteFifo("agent.out", "[CHG] Device 11:22:33:44:55:66 Paired: yes\n[agent] Request confirmation (yes/no): ");
  ASSERT_TRUE(agent.WaitFor("yes\n"));
  EXPECT_FALSE(TakeSignal(SEMA_BT_PAIRED)) << "the stranger was taken for the owner's phone";
  WriteFifo("agent.out", "[CHG] Device AA:BB:CC:DD:EE:FF Paired: yes\n");
  ASSERT_TRUE(Signalled(SEMA_BT_PAIRED));
  EXPECT_STREQ(DD_Bluetooth_sGetConnectedDevice(), kPhone);
  EXPECT_TRUE(agent.WaitFor("quit\n")) << "the agent ends after the pairing";
  DD_BLUETOOTH_vShutdown();
  DD_Bluetooth_vDisconnect();
  EXPECT_TRUE(Signalled(SEMA_BT_DONE_ADV));
}

TEST_F(BtAgent, ManagementEventsOfAnApplePhone)
{
  Answer("00000000-DECA-FADE-DECA-DEAFDECACAFE 6\n");
  PhoneChannel iap(kPhone, 6);
  // the phone takes the link the unit dials and answers its set-up
  std::thread phone([&] {
    const bool linked = iap.Accept();
    EXPECT_TRUE(linked && iap2_test::Peer(iap.Link()).PlaySetup());
  });
  DD_Bluetooth_vInit();
  DD_Bluetooth_vStartupPaired(kPhoneMac);
  phone.join();
  ASSERT_TRUE(DD_BLUETOOTH_bDeviceIsIAP());
  // The link ends locally; then a short event and one that runs past the bytes are skipped. One
  // write: the stand-in's FIFO keeps no event boundaries, so an event that runs past its bytes
  // must come last in what one read may take.
  WriteFifo("mgmt", MgmtEvent(0x000F, {0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0}) +
                        MgmtEvent(0x000C, {0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x00, 0x02}) +
                        MgmtEvent(0x000C, {0xFF, 0xEE}) + std::string("\x0c\x00\x00\x00\x40\x00", 6));
  ASSERT_TRUE(Eventually([&] { return Exists(Marker()); }));
  struct stat st;
  ASSERT_EQ(stat(Marker().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(DD_BLUETOOTH_u32GetMacLow(), 0x33445566u);
  EXPECT_EQ(DD_BLUETOOTH_u32GetMacHigh(), 0x1122u);
  chmod(Marker().c_str(), 0644);
  DD_Bluetooth_vDisconnect();
}

TEST_F(BtAgent, TheDisconnectWaitGivesUpAfterItsLastCheck)
{
  DD_Bluetooth_vStartupUnpaired();  // the hands-free accept loop listens and stays
  ASSERT_TRUE(Eventually([] { return !DD_Bluetooth_bAreWeDisconnected(); }));
  for (int sema : {SEMA_BT_DISCONNECTED_NR, SEMA_BT_DISCONNECTED_REC}) {
    DD_BLUETOOTH_vWaitUntilWeAreDisconnected(sema);
    EXPECT_TRUE(Signalled((SEMA)sema));
    EXPECT_FALSE(DD_Bluetooth_bAreWeDisconnected());
  }
  DD_BLUETOOTH_vShutdown();
  DD_Bluetooth_vDisconnect();
}
