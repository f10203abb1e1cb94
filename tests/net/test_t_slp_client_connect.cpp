// The discovery client's remote source connections: the selector entries' states, the register
// mail to the consumers, the multicast subscriptions and the dialogs, under a controlled clock.
// Compiled alone: its names (A, A_IP, OWN, g_nowMs) are those of other files of the folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "lsvc_fixture.h"
#include "t_ethernet_sources.h"
#include "t_slp_client.h"
#include "t_slp_client_connect.h"
#include "t_sudp_in.h"
#include "temp_dir.h"
#include "u_service_directory.h"

namespace slp_connect_test {

// Time handed to the client through Now(). SetUp puts it back to 1000, so tests only add to it or
// work from a stored value.
U32 g_nowMs = 1000;
U32 Now(void) { return g_nowMs; }

// One call to the dialog hooks, in the order made. A dismissal has shown false and mac 0, since
// that hook is given no unit.
struct Dialog {
  bool shown;
  U32 dialog, mac;
};
std::vector<Dialog> g_dialogs;
void RecordShow(U32 u32Dialog, U32 u32Mac) { g_dialogs.push_back({true, u32Dialog, u32Mac}); }
void RecordDismiss(U32 u32Dialog) { g_dialogs.push_back({false, u32Dialog, 0}); }


// A is the id that List's default MAC yields. OWN is stored as SMAC, so selecting it means
// choosing this unit itself.
const U32 A = 0xABCDEF, OWN = 0x123456;
const U32 A_IP = 10 | 0 << 8 | 0 << 16 | 2u << 24;  // 10.0.0.2, first octet lowest

// Without a group the list has no multicastaddress attribute, as for the GPS and temperature
// services here, and no subscription mail follows from it.
std::string List(const char* service, const char* instance, U32 port, const char* group = nullptr,
                 const char* mac = "00:00:00:ab:cd:ef", const char* address = "10.0.0.2")
{
  std::string s = std::string("(service=") + service + "),(instance=" + instance + "),(address=" + address +
                  "),(port=" + std::to_string(port) + "),(unitname=A),(macaddress=" + mac + ")";
  if (group) s += std::string(",(multicastaddress=") + group + ")";
  return s;
}

// Replaces the whole directory the client searches, so a service left out of the new lists has
// gone from the network. The directory is handed over and not freed here.
void Directory(std::initializer_list<std::string> lists)
{
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  for (const std::string& l : lists) U_SERVICE_DIRECTORY_bAddElement(d, l.c_str());
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);
}

// Empties the mailbox and returns copies of the register mails, made before each mail is released.
// Other commands are dropped, so a second call sees only what was posted since the first.
std::vector<NETWORK_REGISTER_4DATA_MESSAGE> Registers(MBOX m)
{
  std::vector<NETWORK_REGISTER_4DATA_MESSAGE> out;
  while (RTXCMSG* r = L_MBOX_Receive(m)) {
    if (((GENERIC_MESSAGE*)r)->Cmd == CMD_ID_NETWORK_REGISTER_4DATA) out.push_back(*(NETWORK_REGISTER_4DATA_MESSAGE*)r);
    H_MEMORY_vDumpMail(r);
  }
  return out;
}

// Works like Registers, on the mailbox that takes the multicast joins and leaves. The order is
// kept, because a leave has to come before its join.
std::vector<MSG_SUDP_IN_REGISTER> Subscriptions()
{
  std::vector<MSG_SUDP_IN_REGISTER> out;
  while (RTXCMSG* r = L_MBOX_Receive(M_SUDPIN)) {
    if (((GENERIC_MESSAGE*)r)->Cmd == CMD_ID_SUDP_IN_REGISTER) out.push_back(*(MSG_SUDP_IN_REGISTER*)r);
    H_MEMORY_vDumpMail(r);
  }
  return out;
}

CLIENT_STATE_TYPE State(U32 i) { return T_SLP_CLIENT_pSelectorEntry(i)->eClientState; }

// Changes only the database. The entry takes up the new choice at the next
// T_SLP_CLIENT_bManageNetworkConnection or T_SLP_CLIENT_vReinitializeSelectorServiceMap.
template <size_t N>
void Select(const char (&key)[N], U32 value)
{
  H_DATABASE_bUpdateValueU32(FCC(key), value, P_NORMAL);
}

// Plays the consumer's report that the server has accepted it. The selector index travels in
// eService, and the address is A's port 50688 whichever service is meant.
void Connect(U32 index)
{
  NETWORK_SERVER_CONNECT_MESSAGE m = {};
  m.header.Cmd = CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE;
  GMSG_vMakeSocketAddress(&m.sServerAddress, A_IP, 50688);
  m.eService = index;
  T_SLP_CLIENT_vHandleConnectionMail(&m.header);
}

// The dialog number tells the client which entry lost its server: 12 stands for the SI entry and
// 14 for the GPS entry.
void Lost(U32 dialog, CONNECTION_LOST_REASON reason)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, A_IP, 50688);
  T_SLP_CLIENT_vServerConnectionLostUI(dialog, &a, reason);
}

class Connections : public testing::Test {
 protected:
  std::string root;
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void Drain()
  {
    for (MBOX m : {M_PING, M_WTEMP, M_NMEA, M_SUDPIN})
      while (RTXCMSG* r = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(r);
  }
  void SetUp() override
  {
    root = test_support::MakeTempDir("slp-connect");
    HP_SetRoot(root.c_str());
    H_DATABASE_vInit();
    T_ETHERNET_vRemoveAllNetSources();
    H_DATABASE_bUpdateValueU32(FCC("SMAC"), OWN, P_NORMAL);
    // 0xFFFFFFFF means nothing chosen. Clearing all nine keys means that only the entries a test
    // selects can send requests.
    for (FOURCHARID k : {FCC("SN2D"), FCC("SNDI"), FCC("SNSI"), FCC("S360"), FCC("SNGP"), FCC("SNT1"), FCC("SNT2"),
                         FCC("SNT3"), FCC("SNT4")})
      H_DATABASE_bUpdateValueU32(k, 0xFFFFFFFF, P_NORMAL);
    g_nowMs = 1000;
    T_SLP_CLIENT_vSetClockForTest(Now);
    T_SLP_CLIENT_vSetNetworkUpForTest(TRUE);
    U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
    // Comes after the selections are cleared and the directory is emptied, so the entries do not
    // start from a previous test's choice.
    T_SLP_CLIENT_vReinitializeSelectorServiceMap();
    g_dialogs.clear();
    T_SLP_CLIENT_vSetDialogCallsForTest(RecordShow, RecordDismiss);
    // Comes last, so that mail posted during the set-up itself is not counted by the test.
    Drain();
  }
  void TearDown() override
  {
    // Releases unread mail before the directory, the hooks and the clock are taken away.
    Drain();
    U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
    T_SLP_CLIENT_vSetNetworkUpForTest(FALSE);
    T_SLP_CLIENT_vSetDialogCallsForTest(nullptr, nullptr);
    T_SLP_CLIENT_vSetClockForTest(nullptr);
    T_ETHERNET_vRemoveAllNetSources();
    test_support::RemoveTree(root);
  }
};

}  // namespace slp_connect_test

using namespace slp_connect_test;

TEST_F(Connections, ARemoteChoiceRegistersWithTheDiscoveredServerAndJoinsItsGroupThenRetriesAfterALoss)
{
  Directory({List("sonarChirpStream", "base", 50688, "239.5.0.1")});
  Select("SN2D", A);
  // Only reads the selection: the entry knows it wants a remote unit, but the request waits for
  // the call below.
  T_SLP_CLIENT_vReinitializeSelectorServiceMap();
  EXPECT_EQ(State(0), CLIENT_STATE_REMOTE_DISCONNECTED);

  EXPECT_TRUE(T_SLP_CLIENT_bManageNetworkConnection(0));
  auto regs = Registers(M_PING);
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_TRUE(regs[0].bRegister);
  EXPECT_EQ(regs[0].ip, A_IP);
  EXPECT_EQ(regs[0].port, 50688u);
  // A sonar request carries its selection key as user data; the selection's top byte, here 0,
  // travels in userDataLocal.
  EXPECT_EQ(regs[0].userData, (U32)FCC("SN2D"));
  EXPECT_EQ(regs[0].userDataLocal, 0u);
  EXPECT_EQ(State(0), CLIENT_STATE_REMOTE_REGISTER);
  auto subs = Subscriptions();
  ASSERT_EQ(subs.size(), 2u);  // leave, then join
  EXPECT_EQ(subs[0].doRegister, 0u);
  EXPECT_EQ(subs[1].doRegister, 1u);
  EXPECT_EQ(subs[1].port, 50884u);  // the CHIRP group's port
  EXPECT_EQ(subs[1].mailBox, (U32)M_NETPING);
  EXPECT_EQ(subs[1].uiSourceType, 1u);
  EXPECT_EQ(subs[1].isRaw, 1u);
  EXPECT_EQ(subs[1].isMultiPacket, 1u);
  EXPECT_STREQ(subs[1].mcastAddress, "239.5.0.1");

  // 4,000 ms is below the 5,000 ms wait, so no second request goes out.
  g_nowMs += 4000;  // still waiting for the consumer
  EXPECT_TRUE(T_SLP_CLIENT_bManageNetworkConnection(0));
  EXPECT_TRUE(Registers(M_PING).empty());

  Connect(0);
  EXPECT_EQ(State(0), CLIENT_STATE_REMOTE_CONNECTED);
  EXPECT_TRUE(T_SLP_CLIENT_bIsConnected(FCC("SN2D")));
  // Connecting dismisses the "lost" dialog even though none has been shown yet.
  ASSERT_EQ(g_dialogs.size(), 1u);
  EXPECT_FALSE(g_dialogs[0].shown);
  EXPECT_EQ(g_dialogs[0].dialog, (U32)SLP_CLIENT_DIALOG_LOST_2D);
  EXPECT_EQ(Subscriptions().size(), 2u);  // the group is joined again
  // The registration wait no longer counts once connected: even 100 seconds bring no new request.
  g_nowMs += 100000;
  EXPECT_TRUE(T_SLP_CLIENT_bManageNetworkConnection(0));  // connected and unchanged: nothing
  EXPECT_TRUE(Registers(M_PING).empty());

  // The server falls silent: the "lost" dialog names it and the entry searches again.
  Lost(SLP_CLIENT_DIALOG_LOST_2D, CONNECTION_LOST_TIMEOUT);
  EXPECT_EQ(State(0), CLIENT_STATE_REMOTE_DISCONNECTED);
  ASSERT_EQ(g_dialogs.size(), 2u);
  EXPECT_TRUE(g_dialogs[1].shown);
  EXPECT_EQ(g_dialogs[1].dialog, (U32)SLP_CLIENT_DIALOG_LOST_2D);
  EXPECT_EQ(g_dialogs[1].mac, A);
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);  // A gone from the network
  // With no server listed, each pass searches in vain: the state stays and nothing is posted.
  for (int s = 0; s < 3; ++s) {
    g_nowMs += 1000;
    T_SLP_CLIENT_bManageNetworkConnection(0);
    EXPECT_EQ(State(0), CLIENT_STATE_REMOTE_DISCONNECTED);
  }
  EXPECT_TRUE(Registers(M_PING).empty());
  Directory({List("sonarChirpStream", "base", 50688, "239.5.0.1")});  // A back
  g_nowMs += 1000;
  T_SLP_CLIENT_bManageNetworkConnection(0);
  EXPECT_EQ(Registers(M_PING).size(), 1u);
  EXPECT_EQ(State(0), CLIENT_STATE_REMOTE_REGISTER);
}

TEST_F(Connections, RegistrationWaitsFiveSecondsAndALossSearchesForSixtySecondsBeforeFallingBack)
{
  Directory({List("gpsStream", "base", 50496)});
  Select("SNGP", A);
  // Needs no reinitialisation first, because the call itself notices the changed selection.
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  ASSERT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_REGISTER);
  ASSERT_EQ(Registers(M_NMEA).size(), 1u);
  // Exactly 5,000 ms still counts as waiting; the limit is passed at 5,001.
  g_nowMs += 5000;
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  EXPECT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_REGISTER);
  EXPECT_TRUE(Registers(M_NMEA).empty());
  g_nowMs += 1;  // more than 5,000 ms: failed, and searched again at once
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  // The state reads the same as before because the failure and the new request fall in one call.
  // The second mail is what proves the retry.
  EXPECT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_REGISTER);
  EXPECT_EQ(Registers(M_NMEA).size(), 1u);

  // Refused: TIMEOUT, and its requests are TIMEOUT_REGISTER until 60 s after the loss.
  Lost(14, CONNECTION_LOST_REG_FAILED);
  // A refused registration leads to TIMEOUT without a dialog, unlike the silent server of the
  // sonar test, which led to DISCONNECTED with one.
  EXPECT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_TIMEOUT);
  EXPECT_TRUE(g_dialogs.empty());
  Connect(SERVICE_SEL_GPS);  // a connect mail outside a registration changes nothing
  EXPECT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_TIMEOUT);
  ASSERT_EQ(g_dialogs.size(), 1u);
  EXPECT_FALSE(g_dialogs[0].shown);  // but dismisses the "lost" dialog
  EXPECT_EQ(g_dialogs[0].dialog, 14u);
  Lost(14, CONNECTION_LOST_DISCONNECT);  // sets the loss time
  // Kept because the clock moves on by 5,001 ms before the 60-second limit is tested, and that
  // limit counts from the loss.
  const U32 lostAt = g_nowMs;
  // A is still listed, so the search succeeds and a request goes out; its state records that it
  // was made after a loss.
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  EXPECT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_TIMEOUT_REGISTER);
  g_nowMs += 5001;
  // With the directory empty, the failed request cannot be followed at once by another, so the
  // entry is seen back in TIMEOUT.
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  EXPECT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_TIMEOUT);
  // Exactly 60,000 ms after the loss is still TIMEOUT; one more millisecond ends the search and
  // gives DISCONNECTED.
  g_nowMs = lostAt + 60000;
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  EXPECT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_TIMEOUT);
  g_nowMs += 1;
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  EXPECT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_DISCONNECTED);
}

TEST_F(Connections, ChoosingThisUnitOrNoneWithdrawsFromTheOldServerAndLeavesItsGroup)
{
  Directory({List("sonarChirpStream", "base", 50688, "239.0.0.1")});
  struct {
    U32 selection;
    CLIENT_STATE_TYPE end;
  } const cases[] = {{OWN, CLIENT_STATE_LOCAL}, {0xFFFFFFFF, CLIENT_STATE_UNSELECTED}};
  // Both rounds connect to A again first, so each withdrawal starts from a live connection.
  for (const auto& c : cases) {
    Select("SN2D", A);
    T_SLP_CLIENT_bManageNetworkConnection(0);
    Connect(0);
    ASSERT_EQ(State(0), CLIENT_STATE_REMOTE_CONNECTED);
    // Removes the register and join mails of connecting, so that what follows is the withdrawal
    // alone.
    Drain();
    Select("SN2D", c.selection);
    EXPECT_TRUE(T_SLP_CLIENT_bManageNetworkConnection(0));
    EXPECT_EQ(State(0), c.end) << c.selection;
    auto regs = Registers(M_PING);
    ASSERT_EQ(regs.size(), 1u);
    EXPECT_FALSE(regs[0].bRegister);
    EXPECT_EQ(regs[0].ip, A_IP);
    EXPECT_EQ(regs[0].userData, (U32)FCC("SN2D"));
    // OWN gives 0 here, and 0xFFFFFFFF gives 0xFF.
    EXPECT_EQ(regs[0].userDataLocal, c.selection >> 24);
    auto subs = Subscriptions();
    // A single leave, with no join after it, as the new choice has no remote group.
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].doRegister, 0u);
    EXPECT_EQ(subs[0].port, 50880u);
    EXPECT_STREQ(subs[0].mcastAddress, "239.0.0.1");
  }
}

TEST_F(Connections, AUnitOfferingBothSonarServicesIsAskedTwiceAndTheOlderGroupIsJoined)
{
  Directory({List("sonarChirpStream", "base", 50688, "239.5.0.1"), List("sonar2DStream", "base", 50689, "239.0.0.1")});
  Select("SN2D", A);
  T_SLP_CLIENT_bManageNetworkConnection(0);
  auto regs = Registers(M_PING);
  ASSERT_EQ(regs.size(), 2u);
  EXPECT_EQ(regs[0].port, 50688u);
  EXPECT_EQ(regs[1].port, 50689u);
  // The second request of the same pass leaves the entry in TIMEOUT_REGISTER, where a single one
  // gives REGISTER.
  EXPECT_EQ(State(0), CLIENT_STATE_REMOTE_TIMEOUT_REGISTER);
  auto subs = Subscriptions();
  // Each of the two requests makes a leave and a join. The last mail decides the group, and it
  // names the older service's.
  ASSERT_EQ(subs.size(), 4u);
  EXPECT_EQ(subs[3].doRegister, 1u);
  EXPECT_STREQ(subs[3].mcastAddress, "239.0.0.1");
  EXPECT_EQ(subs[3].port, 50880u);
}

TEST_F(Connections, TheSelectionsTopByteChoosesTheInstanceAndIsTheUserData)
{
  Directory({List("gpsStream", "base", 50496), List("gpsStream", "aux", 50497),
             List("temperatureStream", "base", 50624), List("temperatureStream", "aux", 50625)});
  // The last list found gives the address, so each search here finds the aux port.
  Select("SNGP", 0x01000000 | A);
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  auto gps = Registers(M_NMEA);
  ASSERT_EQ(gps.size(), 1u);
  // GPS user data is the selection's top byte, 0x01ABCDEF >> 24 = 1, not the key as for sonar.
  EXPECT_EQ(gps[0].userData, 1u);
  Select("SNT2", 0x41000000 | A);
  T_SLP_CLIENT_bManageNetworkConnection(6);
  auto temp = Registers(M_WTEMP);
  ASSERT_EQ(temp.size(), 1u);
  // The whole top byte is passed on, 0x41 and not just its low bit, and the entry keeps the same
  // value.
  EXPECT_EQ(temp[0].userData, 0x41u);
  EXPECT_EQ(T_SLP_CLIENT_pSelectorEntry(6)->u32UserData, 0x41u);
  EXPECT_TRUE(Subscriptions().empty());  // only sonar has groups

  // Only the base instance listed: an aux choice finds nothing.
  Directory({List("gpsStream", "base", 50496)});
  // The entry already holds the aux choice from above. Going through "none" makes the next Select
  // a change that starts a fresh search.
  Select("SNGP", 0xFFFFFFFF);
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  // Discards the withdrawal mail caused by choosing none, so an empty mailbox below means that no
  // request was made.
  Drain();
  Select("SNGP", 0x01000000 | A);
  T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS);
  EXPECT_TRUE(Registers(M_NMEA).empty());
  EXPECT_EQ(State(SERVICE_SEL_GPS), CLIENT_STATE_REMOTE_DISCONNECTED);
}

TEST_F(Connections, TheStartUpCheckWarnsOnceAfter150SecondsOfEveryChoiceNotFound)
{
  // The clock stands at 1000, so the warning falls due at 151,000.
  T_SLP_CLIENT_vSetStartTime(g_nowMs);
  Directory({List("sonarSIChirpStream", "base", 50688, "239.7.0.1")});
  Select("SN2D", A);  // not listed: warned
  Select("SNSI", A);  // listed
  Select("SNDI", A);  // not listed, but its SI service is
  Select("SNGP", A);  // not listed, but the GPS comes over the autopilot link
  H_DATABASE_bUpdateValueU32(FCC("SGPP"), 10, P_NORMAL);
  // One millisecond short of 150 seconds: still silent, although SN2D is already missing.
  g_nowMs += 149999;
  T_SLP_CLIENT_vCheckForPeersAndWarn();
  EXPECT_TRUE(g_dialogs.empty());
  g_nowMs += 1;
  T_SLP_CLIENT_vCheckForPeersAndWarn();
  // Four choices were made and only SN2D is warned of; the others are excused for the reasons
  // given beside them.
  ASSERT_EQ(g_dialogs.size(), 1u);
  EXPECT_TRUE(g_dialogs[0].shown);
  EXPECT_EQ(g_dialogs[0].dialog, (U32)SLP_CLIENT_DIALOG_NOT_FOUND_2D);
  // The "not found" dialog is given 0xFFFFFFFF instead of the chosen unit's id.
  EXPECT_EQ(g_dialogs[0].mac, 0xFFFFFFFFu);
  g_nowMs += 1000;
  // The choice is still missing, but the check has already run its course and does not repeat the
  // dialog.
  T_SLP_CLIENT_vCheckForPeersAndWarn();
  EXPECT_EQ(g_dialogs.size(), 1u);
}

TEST_F(Connections, ADisconnectOfTheDIServersUnitTakesTheDIEntryToTimeoutToo)
{
  Directory({List("sonarSIChirpStream", "base", 50688, "239.7.0.1"), List("sonarDIChirpStream", "base", 50688, "239.6.0.1")});
  Select("SNSI", A);
  Select("SNDI", A);
  // Goes through the entries in one call, so both choices are registered before the connect mails
  // arrive.
  T_SLP_CLIENT_vHandleConnections();
  Connect(SERVICE_SEL_SONAR_SI);
  Connect(SERVICE_SEL_SONAR_DI);
  // Drops the dismissals made by the two connects, so that only the dialogs of the loss are
  // counted.
  g_dialogs.clear();
  // Names only the SI entry. The DI entry follows because the same unit serves it, and it gets a
  // dialog of its own.
  Lost(12, CONNECTION_LOST_DISCONNECT);
  EXPECT_EQ(State(SERVICE_SEL_SONAR_SI), CLIENT_STATE_REMOTE_TIMEOUT);
  EXPECT_EQ(State(SERVICE_SEL_SONAR_DI), CLIENT_STATE_REMOTE_TIMEOUT);
  ASSERT_EQ(g_dialogs.size(), 2u);
  EXPECT_EQ(g_dialogs[0].dialog, 12u);
  EXPECT_EQ(g_dialogs[1].dialog, (U32)SLP_CLIENT_DIALOG_LOST_DI);
  EXPECT_EQ(g_dialogs[1].mac, A);
  EXPECT_EQ(T_SLP_CLIENT_u32GetMACFromAddress(A_IP), A);
  EXPECT_EQ(T_SLP_CLIENT_u32GetMACFromAddress(A_IP + 1), 0xFFFFFFFFu);
}

TEST_F(Connections, AServersTransducerComesFromItsListAndTheOlderServiceTurnsCHIRPOff)
{
  // v starts as FALSE, so a key that cannot be fetched reads as off.
  auto flag = [](FOURCHARID key) {
    BOOLEAN v = FALSE;
    H_DATABASE_bFetchBoolean(key, &v, nullptr, nullptr);
    return v;
  };
  std::string chirp = List("sonarChirpStream", "base", 50688, "239.5.0.1") + ",(transducer=27),(transducer-beams=3)";
  std::string older = List("sonar2DStream", "base", 50689, "239.0.0.1") + ",(transducer=1)";
  Directory({chirp, older});
  EXPECT_EQ(T_SLP_CLIENT_u32GetTransducerFromServerIP(A_IP, 50688, 0), 27u);
  // Asking for the transducer also sets this flag: on for the CHIRP service, off for the older one
  // below.
  EXPECT_TRUE(flag(FCC("SCHC")));
  EXPECT_EQ(T_SLP_CLIENT_u32GetSupportedBeams(A_IP, 50688, 0), 3u);
  // Set to 1 beforehand, so that the reset to 0 by the next query can be seen.
  H_DATABASE_bUpdateValueU32(FCC("YCFE"), 1, P_NORMAL);
  EXPECT_EQ(T_SLP_CLIENT_u32GetTransducerFromServerIP(A_IP, 50689, 0), 1u);  // only the older one there
  EXPECT_FALSE(flag(FCC("SCHC")));
  // Starts at 1, so a failed fetch cannot pass for the expected 0.
  U32 mode = 1;
  H_DATABASE_bFetchU32(FCC("YCFE"), &mode, nullptr, nullptr);
  EXPECT_EQ(mode, 0u);
  EXPECT_EQ(T_SLP_CLIENT_u32GetTransducerFromServerIP(A_IP, 50690, 0), 0u);  // nothing at that port
  // The address and port are right, but the GPS entry looks for a GPS service and none is listed
  // there, so the answer is 0.
  EXPECT_EQ(T_SLP_CLIENT_u32GetTransducerFromServerIP(A_IP, 50688, SERVICE_SEL_GPS), 0u);
}
