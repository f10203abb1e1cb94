// The Ethernet task through its start-up and its mail: the mailbox item, the unit's identity,
// the interface and address items the network events drive, the network alarms (recorded),
// the saved address set-up, the reset to factory settings and ice-fishing mode.
// Compiled alone: its helpers (Mail, Item) have names other files of the folder use.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_sources.h"
#include "t_ethernet_task.h"
#include "temp_dir.h"

namespace {

std::vector<std::pair<U32, std::string>> g_alarms;
// Counts builds through a side effect of RecTemp, since building this unit's offers asks for the
// temperature sensors.
int g_offerBuilds = 0;

void RecAlarm(U32 priority, const char* text) { g_alarms.push_back({priority, text}); }
// Only sensor 0 is counted, so that asking for both sensors in one build adds one. FALSE keeps
// temperature sources out of the lists.
BOOLEAN RecTemp(U32 sensor)
{
  if (sensor == 0) ++g_offerBuilds;  // this unit's offers are being built
  return FALSE;
}

// Clears the whole table and sets two members by name, so it does not depend on the member order;
// the other calls stay null.
T_ETHERNET_CALLS Recorders()
{
  T_ETHERNET_CALLS c = {};
  c.pfnRaiseAlarm = RecAlarm;
  c.pfnTempSensorPresent = RecTemp;
  return c;
}
// Static, because the module is given its address and keeps using it until TearDown clears it.
const T_ETHERNET_CALLS kCalls = Recorders();

U32 Item(FOURCHARID key, U32 fallback = 0xDEADBEEF)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, &v, &valid, nullptr) && valid ? v : fallback;
}

std::string Text(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Calls the handler directly in the test's thread, so the effects are there on return. The message
// stays with the caller and may live on the stack, since nothing here frees it.
void Mail(GENERIC_MESSAGE* m) { T_ETHERNET_vHandleMail(m); }

void Event(U32 e)
{
  MSG_ETHERNET_EVENT m = {};
  m.header.Cmd = CMD_ID_ETHERNET_EVENT;
  m.eEvent = e;
  Mail(&m.header);
}

// The changes of a key told to the test's mailbox since the last call.
std::vector<U32> Told(MBOX mbox, FOURCHARID key)
{
  std::vector<U32> out;
  while (RTXCMSG* m = L_MBOX_Receive(mbox)) {
    const MESSAGE_NEW_DATA* d = (const MESSAGE_NEW_DATA*)m;
    // The command is tested before the key and value are read, because only a new-data message has
    // them.
    if (d->Header.Cmd == CMD_ID_NEW_DATA && d->FourCharId == key) out.push_back(d->dbValue.u32Val);
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

void Drain(MBOX mbox)
{
  while (RTXCMSG* m = L_MBOX_Receive(mbox)) H_MEMORY_vDumpMail(m);
}

const MBOX WATCH = M_WTEMP;  // a mailbox nothing else reads in this program

class EthernetTask : public testing::Test {
 protected:
  std::string root;
  // Runs once for the suite, so mailboxes carry over from test to test; TearDown drains them for
  // that reason.
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    root = test_support::MakeTempDir("net-ethtask");
    HP_SetRoot(root.c_str());
    // The address set-up is written to etc/network under the temporary root, so the folder has to
    // exist before a test saves it.
    ASSERT_EQ(system(("mkdir -p '" + root + "/etc/network'").c_str()), 0);
    H_DATABASE_vInit();
    T_ETHERNET_vSetCalls(&kCalls);
    // No waiting for the temperature sensors, which would only slow down each start.
    T_ETHERNET_vSetTemperatureWaitForTest(0);
    g_alarms.clear();
    g_offerBuilds = 0;
    // A value set in the shell that runs the tests must not reach them.
    unsetenv("KORVEL_UNIT_ADDRESS");
  }
  void TearDown() override
  {
    Drain(M_ETHERNET);
    Drain(WATCH);
    T_ETHERNET_vRemoveAllNetSources();
    T_ETHERNET_vSetCalls(nullptr);
    test_support::RemoveTree(root);
  }
  // The identity is stored before the task starts, because the start reads it. The mail that the
  // start leaves in the task's own mailbox is dropped, so a test handles only what it sends
  // itself.
  void Start(U32 smac = 0x123456)
  {
    H_DATABASE_bUpdateValueU32(FCC("SMAC"), smac, P_NORMAL);
    ASSERT_TRUE(T_ETHERNET_bStart());
    Drain(M_ETHERNET);
  }
};

}  // namespace

TEST_F(EthernetTask, StartPublishesTheMailboxAndFormsTheIdentity)
{
  H_DATABASE_bUpdateValueU32(FCC("SEDU"), 0xAB, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SENU"), 0x1234, P_NORMAL);
  Start(1);
  EXPECT_EQ(Item(FCC("TETH")), 45u);
  // Formed from the two items, 'SEDU' above the 16 bits of 'SENU': 0xAB and 0x1234 give 0xAB1234,
  // replacing the 1 stored before the start.
  EXPECT_EQ(Item(FCC("SMAC")), 0xAB1234u);
  EXPECT_EQ(Item(FCC("IEIF")), (U32)FALSE);
  EXPECT_EQ(Item(FCC("SIPD")), 1u);
  // 0xAB is 171, written with leading zeros, so the first four characters are "0001".
  EXPECT_EQ(Item(FCC("SUN0")), (U32)('0' << 24 | '0' << 16 | '0' << 8 | '1'));  // "000171000000" ...

  // Starts again from an empty database. With 'SEDU' at 0 no identity can be formed, and the
  // stored 1 is replaced by 0 instead of being kept.
  H_DATABASE_vInit();
  H_DATABASE_bUpdateValueU32(FCC("SEDU"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SENU"), 0x1234, P_NORMAL);
  Start(1);
  EXPECT_EQ(Item(FCC("SMAC")), 0u);
  // No identity, no offers of this unit, even once an address is seen.
  H_DATABASE_bUpdateValueU32(FCC("SSEN"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("ITXD"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SSTS"), 1, P_NORMAL);
  Event(ETHERNET_EVENT_ADDRESS_READY);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(0), 0u);
}

TEST_F(EthernetTask, EventsDriveTheInterfaceAndAddressItemsAndRaiseTheNetworkAlarms)
{
  Start();
  // Has changes of 'IERD' mailed to WATCH, so the test can see each transition and not just the
  // last value.
  H_DATABASE_bRegisterForDataWithConditions(FCC("IERD"), WATCH, FALSE, FALSE, TRUE);
  struct Case {
    U32 event;
    U32 ieif;
    U32 sipd;  // 0 static addressing, 1 DHCP
  } cases[] = {{ETHERNET_EVENT_DHCP_UP, TRUE, 1},
               {ETHERNET_EVENT_DHCP_DOWN, FALSE, 1},
               {ETHERNET_EVENT_DHCP_UP, TRUE, 0},
               {ETHERNET_EVENT_DHCP_DOWN, TRUE, 0}};  // static addressing brings it back
  // The cases run in order on the same items. The last one depends on the third having left the
  // interface up: with static addressing the down event must not leave it FALSE.
  for (const Case& c : cases) {
    H_DATABASE_bUpdateValueU32(FCC("SIPD"), c.sipd, P_NORMAL);
    Event(c.event);
    EXPECT_EQ(Item(FCC("IEIF")), c.ieif) << c.event;
  }
  // Drops what registering and the cases above may have queued, so that Told returns only the
  // changes made by the next four events.
  Drain(WATCH);
  Event(ETHERNET_EVENT_ADDRESS_READY);
  Event(ETHERNET_EVENT_ADDRESS_READY);  // changes nothing
  Event(ETHERNET_EVENT_ADDRESS_DOWN);
  Event(ETHERNET_EVENT_ADDRESS_READY);
  // Four events give three changes, as the second ready event finds the item already TRUE.
  EXPECT_EQ(Told(WATCH, FCC("IERD")), (std::vector<U32>{TRUE, FALSE, TRUE}));
  EXPECT_EQ(Item(FCC("IERD")), (U32)TRUE);
  // Built once since the start: at the first address, or at the start where this program's
  // namespace already had one.
  EXPECT_EQ(g_offerBuilds, 1) << "the network offers are built once";

  // Walks the event numbers as one range, so the events from the first to the last must stay
  // adjacent and in the order of the alarms expected below.
  for (U32 e = ETHERNET_EVENT_DHCP_ERROR; e <= ETHERNET_EVENT_NETLINK_DOWN; ++e) Event(e);
  Event(99);  // unknown events and mail are ignored
  GENERIC_MESSAGE unknown = {};
  unknown.Cmd = CMD_ID_CHART_WAKE_UP;
  Mail(&unknown);
  // The list has been collected since SetUp, so an exact match also proves that the address
  // events, the unknown event and the unknown mail raised nothing.
  EXPECT_EQ(g_alarms, (std::vector<std::pair<U32, std::string>>{{21, "DHCP Error"},
                                                                 {22, "IP Address Conflict"},
                                                                 {23, "MAC Address Conflict"},
                                                                 {24, "IP Setup Error"},
                                                                 {25, "Ethernet Connection Fault"},
                                                                 {26, "Fatal Ethernet Error"}}));
  EXPECT_EQ(Item(FCC("IEIF")), (U32)FALSE);
  EXPECT_EQ(Item(FCC("IERD")), (U32)FALSE) << "netlink down";
}

TEST_F(EthernetTask, SavingTheAddressSetUpRewritesTheInterfacesFileAndRestartsEth0)
{
  Start();
  // The mail below asks for dynamic addressing while this item says static, so a static entry in
  // the file shows which of the two was followed.
  H_DATABASE_bUpdateValueU32(FCC("SIPD"), 0, P_NORMAL);
  MSG_SAVE_IP_SETUP m = {};
  m.header.Cmd = CMD_ID_SAVE_IP_SETUP;
  m.bDynamic = TRUE;  // not used: 'SIPD' decides
  strcpy(m.sIPAddress, "10.1.22.33");
  strcpy(m.sSubnetMask, "255.255.255.0");
  strcpy(m.sDefaultGateway, "10.1.22.1");
  Mail(&m.header);
  const std::string file = Text(root + "/etc/network/interfaces");
  // The hardware address comes from the identity that Start stores by default: 0x123456 fills the
  // last three bytes and the first three are 0.
  EXPECT_NE(file.find("iface eth0 inet static\n\taddress 10.1.22.33\n\tnetmask 255.255.255.0\n\tgateway 10.1.22.1\n"
                      "\thwaddress ether 00:00:00:12:34:56\n"),
            std::string::npos)
      << file;
  // The commands meant for the host are looked up in this log under the temporary root.
  const std::string journal = Text(root + "/tmp/host-commands.log");
  const size_t down = journal.find("/sbin/ifdown eth0"), up = journal.find("/sbin/ifup eth0");
  ASSERT_NE(down, std::string::npos);
  // Needed besides the comparison below: npos is the largest value, so a missing ifup would still
  // count as coming after ifdown.
  EXPECT_NE(up, std::string::npos);
  EXPECT_LT(down, up);
}

TEST_F(EthernetTask, AResetClearsEveryStoredChoiceAndArmsTheFirstBootChoice)
{
  Start();
  static const FOURCHARID selected[] = {FCC("SN2D"), FCC("SNDI"), FCC("SNSI"), FCC("S360"), FCC("SNT1"),
                                        FCC("SNT2"), FCC("SNT3"), FCC("SNT4"), FCC("SNGP")};
  // Any value other than 0xFFFFFFFF will do; it makes sure that the reset, and not the starting
  // state, produces what is checked.
  for (FOURCHARID key : selected) H_DATABASE_bUpdateValueU32(key, 0x777, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("S4NS"), 0x3, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SSFB"), 0, P_NORMAL);
  GENERIC_MESSAGE reset = {};
  reset.Cmd = CMD_ID_RESET_POS;
  Mail(&reset);
  for (FOURCHARID key : selected) EXPECT_EQ(Item(key), 0xFFFFFFFFu);
  EXPECT_EQ(Item(FCC("S0NS")), 0xFFFFFFFFu);
  EXPECT_EQ(Item(FCC("SDNG")), 0xFFFFFFFFu);
  // The beams are cleared to 0, while the ids and packed sources above take 0xFFFFFFFF.
  EXPECT_EQ(Item(FCC("S4NS")), 0u);
  // Five bits set, one for each kind that may choose its source again on the next first boot.
  EXPECT_EQ(Item(FCC("SSFB")), 31u);
  EXPECT_EQ(Item(FCC("SNID")), 0u);
}

TEST_F(EthernetTask, InIceFishingModeEth0IsBroughtDownAndTheTaskEnds)
{
  // Both items are set before the start, which reads them to decide whether the network is used.
  H_DATABASE_bUpdateValueBoolean(FCC("SITP"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
  // Called directly because the helper Start expects TRUE; FALSE tells that the task has ended.
  EXPECT_FALSE(T_ETHERNET_bStart());
  EXPECT_NE(Text(root + "/tmp/host-commands.log").find("/sbin/ifdown eth0"), std::string::npos);
  // The fallback is 0, so a mailbox item that was never published passes as well as one holding 0.
  EXPECT_EQ(Item(FCC("TETH"), 0), 0u) << "nothing of the network is shown";
}
