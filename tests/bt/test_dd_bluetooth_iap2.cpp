// The iAP2 session with the test as an Apple phone on the unit's iAP2 server channel: the link's
// set-up without acknowledgements, the phone's identification and authentication requests (the
// challenge against a register map at the I2C seam), and the phone app's requests carried in the
// external-accessory session and answered by the JSON channel. Packets are framed and checked by
// the test's own code (iap2_phone.h).
#include <map>

#include "btnc_app_fixture.h"
#include "iap2_phone.h"
#include "l_sema.h"
#include "u_btnc_upload.h"
#include "u_misc_bluetooth.h"

using namespace bt_test;
using namespace iap2_test;
using test_support::Eventually;
using test_support::TakeSignal;

namespace iap2_session {

// The coprocessor: registers by number; a start (1 into 0x10) answers with the challenge reversed
// after a few status reads, unless it is made to hang.
std::map<U8, Octets> g_regs;
int g_statusReads = 0;
bool g_hang = false;
const DD_BT_I2C kCoprocessor = {
    [] { return dup(0); },
    [](int, U8 addr, const U8* w, int wn, U8* r, int rn) -> int {
      if (addr != 0x11 || wn < 1) return -1;
      const U8 reg = w[0];
      if (wn > 1) {
        g_regs[reg] = Octets(w + 1, w + wn);
        if (reg == 0x10 && w[1] == 1) {
          Octets c = g_regs[0x21];
          g_regs[0x12] = Octets(c.rbegin(), c.rend());
          g_regs[0x11] = {(U8)(c.size() >> 8), (U8)c.size()};
          g_regs[0x10] = {0};
          g_statusReads = 0;
        }
        return 0;
      }
      if (reg == 0x10 && ++g_statusReads >= 3 && !g_hang) g_regs[0x10] = {0x10};
      Octets v = g_regs[reg];
      v.resize((size_t)rn);
      memcpy(r, v.data(), (size_t)rn);
      return 0;
    }};

class BtIap2 : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    DD_BLUETOOTH_vSetTimeDivisorForTest(20);
    g_ddBt.phoneStillConnected = 1;
    DD_BT_vSetPairedPhone(kPhone);  // the phone paired with the unit
    L_SEMA_SetPending(SEMA_BT_IAP_DISC);
    consumer_ = std::thread([this] {
      while (!stop_) {
        T_BTNC_vHandleRxJson();
        usleep(5000);
      }
    });
    DD_BT_vReRegisterIAP2AndListen();
    ASSERT_TRUE(Eventually([] { return g_ddBt.listeningIAP2.load() == 1; }));
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    UnixAddr a(Bt("rfcomm/self." + std::to_string(s_MFIListenPort)));
    ASSERT_EQ(connect(fd_, a.addr(), sizeof a.sa), 0);
    const std::string addr = std::string(kPhone) + "\n";
    ASSERT_EQ(write(fd_, addr.data(), addr.size()), (ssize_t)addr.size());
    phone_ = Peer(fd_);
  }
  void TearDown() override
  {
    DD_BLUETOOTH_vSendAP2linkStopSession();
    g_ddBt.phoneStillConnected = 0;
    EXPECT_TRUE(Eventually([] { return g_ddBt.listeningIAP2.load() == 0 && g_ddBt.iap2Running.load() == 0; }));
    DD_BLUETOOTH_vUnregisterIAP2();
    stop_ = true;
    consumer_.join();
    if (fd_ >= 0) close(fd_);
    T_BTNC_vResetJsonChannel();
    DD_BT_vSetI2CForTest(nullptr);
  }
  // Sets the link up and starts the external-accessory session 7 (after a parameter of another id).
  void Connect()
  {
    ASSERT_TRUE(phone_.PlaySetup());
    ASSERT_TRUE(Eventually([] { return DD_Bluetooth_bIsIAP2Running() == TRUE; }));
    ASSERT_TRUE(phone_.Send(Packet(0x40, seq_++, 0x75, 1, Control(0xEA00, {{0x0002, {0x05}}, {0x0001, {0x00, 0x07}}}))));
  }
  // The app's bytes on external-accessory session sid, in one packet of link session 3.
  bool SendApp(U16 sid, const std::string& text)
  {
    Octets p = {(U8)(sid >> 8), (U8)sid};
    p.insert(p.end(), text.begin(), text.end());
    return phone_.Send(Packet(0x40, seq_++, 0x75, 3, p));
  }
  // The payload of the next packet, its framing checked: empty when none came or it was bad.
  Octets Payload(U8 session, int ms = 20000)
  {
    const Octets p = phone_.ReadPacket(ms);
    if (p.size() < 11 || p[0] != 0xFF || p[1] != 0x5A || (size_t)(p[2] << 8 | p[3]) != p.size() || p[4] != 0x40 ||
        p[7] != session || Checksum(p.data(), 8) != p[8] || Checksum(p.data() + 9, p.size() - 10) != p.back()) {
      ADD_FAILURE() << "bad packet of " << p.size() << " bytes";
      return {};
    }
    last_ = p;
    return Octets(p.begin() + 9, p.end() - 1);
  }
  // One reply of the app: the session's packets joined up to the NUL.
  std::string AppReply(U16 sid)
  {
    std::string text;
    for (;;) {
      const Octets p = Payload(3);
      if (p.size() < 2 || (p[0] << 8 | p[1]) != sid) return "bad session: " + text;
      text.append(p.begin() + 2, p.end());
      if (!text.empty() && text.back() == 0) {
        text.pop_back();
        return text;
      }
    }
  }
  int fd_ = -1;
  Peer phone_{-1};
  U8 seq_ = 0x34;
  Octets last_;
  std::atomic<bool> stop_{false};
  std::thread consumer_;
};

}  // namespace iap2_session

using namespace iap2_session;

TEST_F(BtIap2, TheAppsRequestsTravelInTheStartedSession)
{
  Connect();
  // a packet without payload, data of no started session: nothing delivered, nothing answered
  ASSERT_TRUE(phone_.Send(Packet(0x40, seq_++, 0x75, 0)));
  ASSERT_TRUE(SendApp(8, "{\"request_type\":\"shutdown\"}" + kNul));
  EXPECT_TRUE(phone_.Silent(500));

  ASSERT_TRUE(SendApp(7, "{\"x\":1}" + kNul));
  const U8 requestSeq = (U8)(seq_ - 1);
  EXPECT_EQ(PythonView(AppReply(7)), "apiver='1.1' id=None message='invalid_request'");
  EXPECT_EQ(last_[5], 0x75) << "the unit's next number";
  EXPECT_EQ(last_[6], requestSeq) << "the phone's last numbered packet";

  // a request in two packets, a reply longer than one packet: consecutive packets, the NUL last
  std::string records, products;
  for (int i = 0; i < 40; ++i) {
    const std::string product = "product-" + std::to_string(i) + std::string(60, 'p');
    records += "big\t" + product + "\t\t/usr/korvel/download/big/\n";
    products += std::string(i ? ", " : "") + "{'product_id': '" + product + "', 'version': ''}";
  }
  WriteFile(HP_Path(BTNC_PRODUCT_RECORDS), records);
  const std::string id(1000, 'i');
  const std::string request = "{\"request_type\":\"product_list\",\"id\":\"" + id + "\",\"device_id\":\"big\"}" + kNul;
  ASSERT_TRUE(SendApp(7, request.substr(0, 600)));
  ASSERT_TRUE(SendApp(7, request.substr(600)));
  EXPECT_EQ(PythonView(AppReply(7)), "apiver='1.1' id='" + id + "' message='product_list' device_id='big' products=[" + products + "]");
  unlink(HP_Path(BTNC_PRODUCT_RECORDS).c_str());

  // the stop message keeps the session id: replies still come on it
  ASSERT_TRUE(phone_.Send(Packet(0x40, seq_++, 0x75, 1, Control(0xEA01, {{0x0001, {0x00, 0x07}}}))));
  ASSERT_TRUE(SendApp(7, "{\"y\":2}" + kNul));
  EXPECT_EQ(PythonView(AppReply(7)), "apiver='1.1' id=None message='invalid_request'");
}

TEST_F(BtIap2, IdentificationAndAuthenticationAreAnswered)
{
  Connect();
  ASSERT_TRUE(phone_.Send(Packet(0x40, seq_++, 0x75, 1, Control(0xAA00))));
  EXPECT_EQ(Payload(1), (Octets{0x40, 0x40, 0x00, 0x0A, 0xAA, 0x01, 0x00, 0x04, 0x00, 0x00})) << "no certificate on the host";

  ASSERT_TRUE(phone_.Send(Packet(0x40, seq_++, 0x75, 1, Control(0x1D00))));
  const Octets ident = Payload(1);
  ASSERT_GE(ident.size(), 6u);
  EXPECT_EQ((size_t)(ident[2] << 8 | ident[3]), ident.size());
  EXPECT_EQ(ident[4] << 8 | ident[5], 0x1D01);
  std::vector<int> ids;
  size_t at = 6;
  for (; at + 4 <= ident.size(); at += (size_t)(ident[at] << 8 | ident[at + 1])) {
    ids.push_back(ident[at + 2] << 8 | ident[at + 3]);
    if ((ident[at] << 8 | ident[at + 1]) < 4) break;
  }
  EXPECT_EQ(at, ident.size()) << "the parameters fill the message";
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 17}));
  const std::string model = U_MISC_BLUETOOTH_pcFetchModelName();
  EXPECT_EQ(std::string(ident.begin() + 10, ident.begin() + 10 + (long)model.size() + 1), model + std::string(1, '\0'));

  DD_BT_vSetI2CForTest(&kCoprocessor);
  const Octets challenge = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  ASSERT_TRUE(phone_.Send(Packet(0x40, seq_++, 0x75, 1, Control(0xAA02, {{0x0000, challenge}}))));
  Octets expect = {0x40, 0x40, 0x00, 30, 0xAA, 0x03, 0x00, 24, 0x00, 0x00};
  expect.insert(expect.end(), challenge.rbegin(), challenge.rend());
  EXPECT_EQ(Payload(1), expect);
  EXPECT_EQ(g_regs[0x20], (Octets{0x00, 20}));

  // a coprocessor that never reports a result: nothing is sent, the session goes on
  g_hang = true;
  ASSERT_TRUE(phone_.Send(Packet(0x40, seq_++, 0x75, 1, Control(0xAA02, {{0x0000, challenge}}))));
  EXPECT_TRUE(phone_.Silent(3000));
  g_hang = false;
  ASSERT_TRUE(phone_.Send(Packet(0x40, seq_++, 0x75, 1, Control(0xAA00))));
  EXPECT_EQ(Payload(1).size(), 10u);
}

TEST_F(BtIap2, TheRenegotiationBitSynchronisesAgain)
{
  Connect();
  ASSERT_TRUE(phone_.Send(Packet(0x60, 0x50, 0x75, 0)));
  EXPECT_EQ(phone_.Read(26), Packet(0x80, 0x74, 0x00, 0x00, kSyncPayload));
  ASSERT_TRUE(phone_.Send(Packet(0x80, 0x51, 0x74, 0, kSyncPayload)));
  EXPECT_EQ(phone_.Read(9), Packet(0x40, 0x74, 0x51, 0x00));
  ASSERT_TRUE(phone_.Send(Packet(0x40, 0x52, 0x75, 1, Control(0xAA00))));
  EXPECT_EQ(Payload(1).size(), 10u) << "reading goes on";
  EXPECT_EQ(last_[5], 0x75);
  EXPECT_EQ(last_[6], 0x52);
}

TEST_F(BtIap2, APhoneRefusingTheAcklessValuesEndsTheSession)
{
  ASSERT_EQ(phone_.Read(6), kDetect);
  ASSERT_TRUE(phone_.Send(kDetect));
  Octets refused = kSyncPayload;
  refused[5] = 5;  // a retransmission time-out
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(phone_.Read(26), Packet(0x80, 0x74, 0x00, 0x00, kSyncPayload)) << "try " << i;
    ASSERT_TRUE(phone_.Send(Packet(0x80, 0x33, 0x74, 0, refused)));
  }
  EXPECT_TRUE(Eventually([] { return TakeSignal(SEMA_BT_IAP_DISC); }));
  EXPECT_EQ(phone_.Read(2, 5000), Octets{0x0A}) << "the close's probe, then the link closes";
  EXPECT_FALSE(DD_Bluetooth_bIsIAP2Running());
}

TEST_F(BtIap2, ABadHeaderEndsTheLinkAndAReconnectFollows)
{
  struct Case {
    const char* what;
    Octets header;
  } cases[] = {
      {"checksum", [] {
         Octets p = Packet(0x40, 0x40, 0x75, 1, Control(0xAA00));
         p[8] ^= 1;
         return p;
       }()},
      {"length over 2060", [] {
         Octets p = {0xFF, 0x5A, 0x08, 0x0D, 0x40, 0x40, 0x75, 1};
         p.push_back(Checksum(p.data(), 8));
         return p;
       }()},
  };
  Connect();
  ASSERT_TRUE(phone_.Send(cases[0].header));
  EXPECT_TRUE(Eventually([] { return g_ddBt.iap2Running.load() == 0; })) << cases[0].what;
  EXPECT_TRUE(Eventually([] { return TakeSignal(SEMA_BT_IAP_DISC); }));
  EXPECT_EQ(phone_.Read(1, 2000), Octets{}) << "the link is closed";

  // the header reader alone
  for (const Case& c : cases) EXPECT_LT(DD_BT_iIAP2PacketLength(c.header.data()), 0) << c.what;
  EXPECT_EQ(DD_BT_iIAP2PacketLength(Packet(0x40, 1, 2, 3).data()), 9);
  EXPECT_EQ(DD_BT_iIAP2PacketLength(Packet(0x40, 1, 2, 3, Octets(2050, 7)).data()), 2060);
}
