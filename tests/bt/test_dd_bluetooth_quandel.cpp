// The downrigger controller link, the test playing the controller on the host stand-ins: the
// scan's rounds and candidates (scan result, pair script, service records), the RFCOMM link's
// events and sending, all through the table the accessories call.
#include <mutex>
#include <string>
#include <vector>

#include "bt_fixture.h"
#include "dd_bluetooth_int.h"
#include "h_memory.h"
#include "u_acc_seam.h"

using namespace bt_test;
using test_support::Eventually;

namespace quandel_link_test {

const char kController[] = "12:34:56:78:9A:BC";
const char kStranger[] = "66:55:44:33:22:11";
const char kServiceLine[] = "629EF79D-D4E2-426B-B46A-DFE05505435E 5\n";

struct Event {
  QuandelEvent e;
  bool hasAddress;
  BD_ADDR_t address;
  std::string data;
  int dataEnd;  // the byte after the data (the copy's zero)
};

std::mutex g_lock;
std::vector<Event> g_events;

// The profile's callback as its owner runs it: record, then free the blocks.
void Record(QuandelEvent e, QuandelEventParams* p)
{
  Event ev{e, false, {}, "", -1};
  if (p != nullptr && (e == QuandelEventScanFound || e == QuandelEventScanStopped || e == QuandelEventScanError)) {
    ev.hasAddress = true;
    ev.address = p->pScanFoundParams->bdAddress;
    H_MEMORY_vFree(p->pScanFoundParams);
  } else if (p != nullptr && e == QuandelEventData) {
    ev.data.assign(p->pDataParams->pcData, (size_t)p->pDataParams->nSize);
    ev.dataEnd = p->pDataParams->pcData[p->pDataParams->nSize];
    H_MEMORY_vFree(p->pDataParams->pcData);
    H_MEMORY_vFree(p->pDataParams);
  }
  std::lock_guard<std::mutex> hold(g_lock);
  g_events.push_back(ev);
}

std::vector<Event> Events()
{
  std::lock_guard<std::mutex> hold(g_lock);
  return g_events;
}

bool WaitForEvent(QuandelEvent e, int ms = 20000)
{
  return Eventually(
      [&] {
        for (const Event& ev : Events())
          if (ev.e == e) return true;
        return false;
      },
      ms);
}

int JournalCount(const std::string& text)
{
  int n = 0;
  for (const std::string& l : Journal()) n += l.find(text) != std::string::npos;
  return n;
}

const U_ACC_BLUETOOTH_CALLS& Link()
{
  const U_ACC_BLUETOOTH_CALLS* p = U_ACC_SEAM_pBluetooth();
  EXPECT_NE(p, nullptr);
  return *p;
}

// The controller's address as the profile keeps it (byte 0 the last of the text).
const BD_ADDR_t kControllerBytes = {0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12};

class QuandelLinkTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    DD_BLUETOOTH_vSetTimeDivisorForTest(1);
    std::lock_guard<std::mutex> hold(g_lock);
    g_events.clear();
  }
  void TearDown() override
  {
    Link().pfnDisconnectFromQuandel();
    DD_BLUETOOTH_vStopScanForQuandel();
    Eventually([] { return !DD_BLUETOOTH_bQuandelConnected(); });
    Link().pfnForgetQuandel(kControllerBytes);
    for (const char* f : {"pairable", "sdp/12:34:56:78:9A:BC"}) unlink(Bt(f).c_str());
    unlink((Root() + "/usr/korvel/sbin/bt_dev_found").c_str());
    DD_BLUETOOTH_vSetTimeDivisorForTest(1);
  }
  static void OfferController()
  {
    WriteFile(Bt("pairable"), std::string(kController) + "\n");
    WriteFile(Bt("sdp/") + kController, kServiceLine);
  }
  // Whole or not at all: the scan thread may read the result while it is written.
  static void ScanResult(const std::string& lines)
  {
    const std::string path = Root() + "/usr/korvel/sbin/bt_dev_found";
    WriteFile(path + ".new", lines);
    ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0) << path;
  }
};

TEST(QuandelScanLine, OnlyControllerNamesAfterTheAddressCount)
{
  const struct {
    const char* line;
    const char* address;  // "" for none
  } cases[] = {
      {"[NEW] Device 12:34:56:78:9A:BC Quandel", "12:34:56:78:9A:BC"},
      {"[NEW] Device 12:34:56:78:9A:BC Quandel TS 2", "12:34:56:78:9A:BC"},
      {"[NEW] Device 12:34:56:78:9A:BC Quandel\n", "12:34:56:78:9A:BC"},
      {"[NEW] Device 12:34:56:78:9A:BC quandel", ""},
      {"[NEW] Device 12:34:56:78:9A:BC Quan", ""},
      {"[NEW] Device 12:34:56:78:9A:BC Phone Quandel", ""},
      {"[CHG] Device 12:34:56:78:9A:BC Quandel", ""},
      {"[NEW] Device 12:34:56:78:9A Quandel", ""},
      {"[NEW] Device 12:34:56:78:9A:BC", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DD_BT_sQuandelControllerOnLine(c.line), c.address) << c.line;
}

TEST_F(QuandelLinkTest, ControllerAppearingInTheThirdRoundIsFoundThenTheScanEnds)
{
  OfferController();
  // rounds 1 and 2: a phone and a "Quandel" that will not pair; round 3 adds the controller
  const std::string early = "NEW Device AA:AA:AA:AA:AA:AA Phone\nNEW Device " + std::string(kStranger) + " Quandel 2\n";
  ScanResult(early);
  const int scansBefore = JournalCount("scanOn.sh");
  const int strangerForgets = JournalCount(std::string("forget_bt_device.sh ") + kStranger);
  Link().pfnScanForQuandel(Record);
  ASSERT_TRUE(Eventually([&] { return JournalCount(std::string("forget_bt_device.sh ") + kStranger) == strangerForgets + 2; }));
  EXPECT_EQ(Events().size(), 0u);
  ScanResult(early + "NEW Device " + kController + " Quandel TS\n");
  const int scansAtOffer = JournalCount("scanOn.sh");

  ASSERT_TRUE(WaitForEvent(QuandelEventScanFound));
  // Not before the third round, and by the first reading of the result after the offer: in the
  // round under way then or in the next (a loaded machine may see the second forget late).
  EXPECT_GE(JournalCount("scanOn.sh"), scansBefore + 3);
  EXPECT_LE(JournalCount("scanOn.sh"), scansAtOffer + 1);
  std::vector<Event> ev = Events();
  ASSERT_EQ(ev.size(), 1u);
  ASSERT_TRUE(ev[0].hasAddress);
  EXPECT_EQ(memcmp(&ev[0].address, &kControllerBytes, sizeof kControllerBytes), 0);
  EXPECT_FALSE(JournalHas("pair_to_bt_dev.sh AA:AA:AA:AA:AA:AA"));  // not a controller's name
  EXPECT_FALSE(JournalHas(std::string("forget_bt_device.sh ") + kController));
}

TEST_F(QuandelLinkTest, TenEmptyRoundsStopWithAZeroAddressAndCandidatesWithoutTheServiceAreForgotten)
{
  DD_BLUETOOTH_vSetTimeDivisorForTest(100);
  // pairs, but its records lack the control profile
  WriteFile(Bt("pairable"), std::string(kController) + "\n");
  WriteFile(Bt("sdp/") + kController, "00001101-0000-1000-8000-00805F9B34FB 3\n");
  ScanResult("NEW Device " + std::string(kController) + " Quandel\n");
  const int scansBefore = JournalCount("scanOn.sh");
  const int forgetsBefore = JournalCount(std::string("forget_bt_device.sh ") + kController);
  Link().pfnScanForQuandel(Record);
  ASSERT_TRUE(WaitForEvent(QuandelEventScanStopped, 60000));
  EXPECT_EQ(JournalCount("scanOn.sh"), scansBefore + 10);
  EXPECT_EQ(JournalCount(std::string("forget_bt_device.sh ") + kController), forgetsBefore + 10);
  std::vector<Event> ev = Events();
  ASSERT_EQ(ev.size(), 1u);
  const BD_ADDR_t zero = {};
  ASSERT_TRUE(ev[0].hasAddress);
  EXPECT_EQ(memcmp(&ev[0].address, &zero, sizeof zero), 0);
}

TEST_F(QuandelLinkTest, LinkCarriesBytesBothWaysAndEndsAtOnceWhenTheControllerCloses)
{
  OfferController();
  const U8 early[] = "x";
  EXPECT_EQ(Link().pfnTransmitQuandelData(early, 1), -1);  // not linked: nothing to send on
  PhoneChannel controller(kController, 5);
  Link().pfnConnectToQuandel(Record, kControllerBytes);
  ASSERT_TRUE(controller.Accept());
  ASSERT_TRUE(WaitForEvent(QuandelEventConnected));
  EXPECT_TRUE(DD_BLUETOOTH_bQuandelConnected());

  const std::string hello = "{\"apiver\":3}";
  EXPECT_EQ(Link().pfnTransmitQuandelData((const U8*)hello.data(), (int)hello.size()), (int)hello.size());
  EXPECT_EQ(controller.Read(), hello);
  controller.Send("{\"id\":1}");
  ASSERT_TRUE(WaitForEvent(QuandelEventData));
  std::vector<Event> ev = Events();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[1].data, "{\"id\":1}");
  EXPECT_EQ(ev[1].dataEnd, 0);

  const long long closedAt = NowMs();
  controller.Hangup();
  ASSERT_TRUE(WaitForEvent(QuandelEventDisconnected));
  EXPECT_LT(NowMs() - closedAt, 8000);  // well inside the 10-s receive time-out
  EXPECT_FALSE(DD_BLUETOOTH_bQuandelConnected());
  EXPECT_EQ(Link().pfnTransmitQuandelData((const U8*)hello.data(), (int)hello.size()), -1);
}

TEST_F(QuandelLinkTest, SilentLinkStaysUpUntilTheUnitDisconnects)
{
  DD_BLUETOOTH_vSetTimeDivisorForTest(10);  // a 1-s receive time-out
  OfferController();
  PhoneChannel controller(kController, 5);
  Link().pfnConnectToQuandel(Record, kControllerBytes);
  ASSERT_TRUE(controller.Accept());
  ASSERT_TRUE(WaitForEvent(QuandelEventConnected));
  // three time-outs pass without an event
  EXPECT_FALSE(WaitForEvent(QuandelEventDisconnected, 3000));
  controller.Send("late");
  ASSERT_TRUE(WaitForEvent(QuandelEventData));
  EXPECT_EQ(Events().size(), 2u);

  Link().pfnDisconnectFromQuandel();
  ASSERT_TRUE(WaitForEvent(QuandelEventDisconnected));
  EXPECT_EQ(controller.Read(2000), "");  // the unit closed its end
}

TEST_F(QuandelLinkTest, ConnectWithoutAListeningControllerFailsOnce)
{
  OfferController();
  Link().pfnConnectToQuandel(Record, kControllerBytes);
  ASSERT_TRUE(WaitForEvent(QuandelEventConnectionFailed));
  EXPECT_FALSE(WaitForEvent(QuandelEventConnected, 300));
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(QuandelLinkTest, ForgettingDropsTheCachedChannelOfTheController)
{
  OfferController();
  ASSERT_EQ(DD_BLUETOOTH_iGetQuandelPort(kControllerBytes), 5);
  WriteFile(Bt("sdp/") + kController, "629EF79D-D4E2-426B-B46A-DFE05505435E 7\n");
  EXPECT_EQ(DD_BLUETOOTH_iGetQuandelPort(kControllerBytes), 5);  // cached
  Link().pfnForgetQuandel(kControllerBytes);
  EXPECT_TRUE(JournalHas(std::string("forget_bt_device.sh ") + kController));
  EXPECT_EQ(DD_BLUETOOTH_iGetQuandelPort(kControllerBytes), 7);
}

}  // namespace quandel_link_test
