// The unit's service records as a phone's SDP search sees them (dissected by tshark), and the
// channel lookup of a phone's services with its cache, time budget and retries.
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>

#include <memory>
#include <thread>

#include "bt_fixture.h"

using namespace bt_test;

namespace {

// Takes the unit's RFCOMM channel c, as another service of the unit would.
struct TakenChannel {
  explicit TakenChannel(int c) : path(Bt("rfcomm/self." + std::to_string(c)))
  {
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    UnixAddr a(path);
    EXPECT_EQ(bind(fd, a.addr(), sizeof a.sa), 0);
  }
  ~TakenChannel()
  {
    close(fd);
    unlink(path.c_str());
  }
  std::string path;
  int fd;
};

// The PDU bytes of the last record registered, from the journal.
std::vector<U8> LastRegisteredRecord()
{
  std::istringstream in(ReadFile(Bt("records.log")));
  std::string line, last;
  while (std::getline(in, line))
    if (line.find(" reg ") != std::string::npos) last = line;
  return FromHex(last.substr(last.rfind(' ') + 1));
}

std::vector<U8> Acl(U16 cid, const std::vector<U8>& payload)
{
  std::vector<U8> p = {0x02, 0x01, 0x20};
  U16 acl = (U16)(payload.size() + 4);
  p.insert(p.end(), {(U8)acl, (U8)(acl >> 8), (U8)payload.size(), (U8)(payload.size() >> 8), (U8)cid, (U8)(cid >> 8)});
  p.insert(p.end(), payload.begin(), payload.end());
  return p;
}

// A phone's SDP search of the unit and the unit's answer holding the record.
std::string DissectRecord(const std::vector<U8>& record)
{
  std::vector<U8> lists = {0x36, (U8)(record.size() >> 8), (U8)record.size()};
  lists.insert(lists.end(), record.begin(), record.end());
  U16 params = (U16)(lists.size() + 3);
  std::vector<U8> rsp = {0x07, 0x00, 0x01, (U8)(params >> 8), (U8)params, (U8)(lists.size() >> 8), (U8)lists.size()};
  rsp.insert(rsp.end(), lists.begin(), lists.end());
  rsp.push_back(0x00);
  std::vector<U8> req = {0x06, 0x00, 0x01, 0x00, 0x0F, 0x35, 0x03, 0x19, 0x10, 0x02, 0xFF, 0xFF,
                         0x35, 0x05, 0x0A, 0x00, 0x00, 0xFF, 0xFF, 0x00};
  std::string capture = Root() + "/tmp/records.btsnoop";
  WriteBtsnoop(capture, {{true, Acl(0x0001, {0x02, 0x01, 0x04, 0x00, 0x01, 0x00, 0x40, 0x00})},
                         {false, Acl(0x0001, {0x03, 0x01, 0x08, 0x00, 0x41, 0x00, 0x40, 0x00, 0, 0, 0, 0})},
                         {true, Acl(0x0041, req)},
                         {false, Acl(0x0040, rsp)}});
  std::string out = Tshark(capture);
  unlink(capture.c_str());
  return out;
}

bool InOrder(const std::string& text, const std::vector<std::string>& parts)
{
  size_t at = 0;
  for (const std::string& p : parts) {
    at = text.find(p, at);
    if (at == std::string::npos) return false;
  }
  return true;
}

}  // namespace

TEST(BtRecords, EachRecordNamesItsServiceAndTheChannelItsSocketBound)
{
  Root();
  struct Case {
    int (*reg)(void);
    void (*unreg)(void);
    const char* uuid;
    const char* name;
    const char* description;
  } cases[] = {
      {bRegisterHFPProfile, DD_BLUETOOTH_vUnregisterHFP, "0000111e00001000800000805f9b34fb", "HFP", "Hands Free Profile"},
      {bRegisteriAPProfile, DD_BLUETOOTH_vUnregisterIAP2, "00000000decafadedecadeafdecacaff", "Apple iAP2", "Apple Bluetooth SPP"},
  };
  TakenChannel one(1), two(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    const int channel = c.reg();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(channel, 3) << "channels 1 and 2 are taken";
    EXPECT_EQ(log.find("Address already in use"), std::string::npos) << "channels in use are passed over: " << log;
    std::string out = DissectRecord(LastRegisteredRecord());
    std::string lower = out;
    for (char& ch : lower) ch = (char)tolower(ch);
    EXPECT_NE(lower.find(c.uuid), std::string::npos) << out;
    EXPECT_NE(out.find("Service Name: " + std::string(c.name) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Service Description: " + std::string(c.description) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Browse Group List (0x5), value = Serial Port, Public Browse Group\n"), std::string::npos) << out;
    EXPECT_TRUE(InOrder(out, {"Protocol Descriptor List (0x4)", "L2CAP (0x0100)", "RFCOMM (0x0003)", "RFCOMM Channel: 3 (0x03)"}))
        << out;
    c.unreg();
    EXPECT_NE(ReadFile(Bt("records.log")).find(" unreg "), std::string::npos);
    EXPECT_FALSE(Exists(Bt("rfcomm/self.3"))) << "the server socket goes with its record";
  }
}

TEST(BtRecords, NoFreeChannelRegistersNoRecord)
{
  Root();
  std::vector<std::unique_ptr<TakenChannel>> taken;
  for (int c = 1; c <= 30; ++c) taken.push_back(std::make_unique<TakenChannel>(c));
  size_t before = ReadFile(Bt("records.log")).size();
  EXPECT_EQ(bRegisterHFPProfile(), -1);
  EXPECT_EQ(ReadFile(Bt("records.log")).size(), before) << "no record names channel 31";
}

namespace {

class BtLookup : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    DD_Bluetooth_vDisconnect();  // empties the channel cache
    DD_BLUETOOTH_vSetTimeDivisorForTest(1);
  }
  void TearDown() override { unlink(Bt(std::string("sdp/") + kPhone).c_str()); }
  void Answer(const std::string& lines) { WriteFile(Bt(std::string("sdp/") + kPhone), lines); }
};

}  // namespace

TEST_F(BtLookup, ACachedHandsFreeChannelAsksThePhoneNoMore)
{
  Answer("111E 4\n");
  EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x111E, kPhone), 4);
  Answer("");  // an SDP search now would find nothing
  EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x111E, kPhone), 4);
  DD_Bluetooth_vDisconnect();
  EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x111E, kPhone), -2) << "released: asked again";
}

TEST_F(BtLookup, TwoRecordsGiveTheLastChannel)
{
  Answer("name Bob's phone\n1132 5\n0000111E-0000-1000-8000-00805F9B34FB 2\n1132 9\n");
  EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x1132, kPhone), 9);
  EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x111E, kPhone), 2) << "the 128-bit form of the same UUID";
}

TEST_F(BtLookup, AnAbsentServiceIsAskedForAgainNextTime)
{
  Answer("111E 4\n");
  EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x1132, kPhone), -2);
  Answer("111E 4\n1132 6\n");
  EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x1132, kPhone), 6);
}

TEST_F(BtLookup, APhoneSwitchedOffGivesMinusOneAfterTheBudget)
{
  long long start = NowMs();
  EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x111E, kPhone), -1);
  EXPECT_GE(NowMs() - start, 3000);
}

TEST_F(BtLookup, LookupsNeverOverlap)
{
  // The other phone answers at once, but its lookup waits for the switched-off phone's budget.
  const char other[] = "11:22:33:44:55:66";
  WriteFile(Bt(std::string("sdp/") + other), "1101 7\n");
  // (The first's end is not timed from its thread: the second may finish the moment the first
  // lets the lookup go, before that thread reads the clock.)
  const long long start = NowMs();
  std::thread t([&] { EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x111E, kPhone), -1); });
  L_CLOCK_Sleep(300);
  EXPECT_EQ(DD_BLUETOOTH_iGetPortFromUUID16(0x1101, other), 7);
  EXPECT_GE(NowMs() - start, 3000) << "the second lookup waits out the first's budget";
  t.join();
  unlink(Bt(std::string("sdp/") + other).c_str());
}
