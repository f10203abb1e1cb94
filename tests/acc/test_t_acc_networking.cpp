// The anchor and downrigger networking tasks against a network of the test's: roles and ticks,
// the register replies in their order, the shared items both ways without echo, the master's
// relays, the senders it refuses, and the downrigger commands a client hands to the master.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "t_quandel_networking.h"
#include "t_varek_networking.h"
#include "u_acc_seam.h"
#include "u_bluetooth_anchor.h"
#include "u_bluetooth_json.h"
#include "u_gmsg.h"
#include "u_quandel_control_profile.h"

namespace acc_net_test {

// Runs both networking tasks without sockets or threads. Their network calls go to kNet, which
// answers from g and records what was sent; Bluetooth calls are recorded in g as well. A test
// plays the other units by passing messages straight to the handlers through Receive, moves time
// on with the tick functions, and pumps a task's mailbox so that it sees database changes. Records
// pile up until taken or cleared, so a test pumps and clears its preparation before the step it
// checks. Both tasks' roles follow from the address found for the master and from whether the
// accessory is linked to this unit.
const char kOwn[] = "10.0.0.1";

// What the network answers and what the tasks sent, in order ("to id key=value").
struct Net {
  // By default the master found is this unit itself, so a tick makes no client of it until a test
  // puts another address in g.master.
  bool ready = true, found = true, registerOk = true;
  std::string master = kOwn, own = kOwn;
  std::vector<std::string> sent;
  // The setting changes again as whole messages, for checks on keys and raw values that the text
  // in sent does not serve well.
  std::vector<VAREK_SETTING_CHANGE> changes;
  std::vector<std::string> calls;  // registrations, services and Bluetooth calls
} g;

// Addresses hold their first octet in the lowest byte: 0x0200000A reads 10.0.0.2.
std::string Dotted(U32 a)
{
  return std::to_string(a & 0xFF) + "." + std::to_string(a >> 8 & 0xFF) + "." + std::to_string(a >> 16 & 0xFF) + "." +
         std::to_string(a >> 24);
}
std::string Key(FOURCHARID k) { return std::string{FCC_cChar(k, 0), FCC_cChar(k, 1), FCC_cChar(k, 2), FCC_cChar(k, 3)}; }

// The lambdas are matched to the members of U_ACC_NET by position, so their order here has to
// follow the structure.
const U_ACC_NET kNet = {
    []() -> BOOLEAN { return g.ready; },
    [](char* ip) { strcpy(ip, g.own.c_str()); },
    [](char* ip) -> BOOLEAN {
      // When no master is found the caller's buffer is left untouched and the return value alone
      // tells.
      if (g.found) strcpy(ip, g.master.c_str());
      return g.found;
    },
    [] { g.calls.push_back("service"); },
    [](U16 port) -> BOOLEAN {
      // Recorded before the answer is given, so a refused registration would show as well.
      g.calls.push_back("listen " + std::to_string(port));
      return g.registerOk;
    },
    [] { g.calls.push_back("unlisten"); },
    [](const GMSG_ADDRESS* to, GMSG_ID_TYPE id, const G_DATA_TYPE*, void* pv) -> BOOLEAN {
      std::string s = Dotted(to->uAddr.Socket.u32Address) + ":" + std::to_string(to->uAddr.Socket.u32Port) + " ";
      // The id decides what pv points to; a wrong pairing would read the payload as another
      // structure.
      switch (id) {
        case GMSG_ID_VAREK_NETWORKING_SETTING_CHANGE: {
          const VAREK_SETTING_CHANGE* m = (const VAREK_SETTING_CHANGE*)pv;
          // Copied, since the payload belongs to the sender and need not outlive this call.
          g.changes.push_back(*m);
          // The value is printed as its 32-bit integer form. A depth stored as a float would
          // appear as its bit pattern, which is why the depth test counts messages and does not
          // compare texts.
          s += Key(m->FourCharId) + "=" + std::to_string((int)m->dbValue.u32Val);
          break;
        }
        case GMSG_ID_VAREK_REQUEST_DATA: {
          const varekRequestDataType* q = (const varekRequestDataType*)pv;
          s += "register " + std::to_string(q->registerFlag) + " " + std::to_string(q->u32MacAddress);
          break;
        }
        case GMSG_ID_VAREK_NETWORKING_DEVICE_INFO:
        case GMSG_ID_VAREK_NETWORKING_FORGET_DEVICE: {
          const VAREK_DEVICE_INFO* d = (const VAREK_DEVICE_INFO*)pv;
          // Both ids carry the same structure, so the word in front is what tells them apart in
          // the record.
          s += (id == GMSG_ID_VAREK_NETWORKING_FORGET_DEVICE ? "forget " : "device ") + std::string(d->DeviceInfo.cDeviceName);
          break;
        }
        case GMSG_ID_QUANDEL_DB_ITEM: {
          const QuandelDbItem* m = (const QuandelDbItem*)pv;
          s += Key(m->FourCharId) + "=" + std::to_string(m->u32Value);
          break;
        }
        case GMSG_ID_QUANDEL_DEVICE_INFO: s += std::string("info ") + ((const jsonDeviceInfo*)pv)->cName; break;
        case GMSG_ID_QUANDEL_REGISTER_DB_ITEMS: {
          const QuandelRegisterDbItems* q = (const QuandelRegisterDbItems*)pv;
          s += "register " + std::to_string(q->registerFlag) + " " + std::to_string(q->u32MacAddress);
          break;
        }
        case GMSG_ID_QUANDEL_NETWORK_COMMAND:
          s += "command " + std::to_string((int)((const QuandelNetworkCommand*)pv)->eCommand);
          break;
        // A message with no case of its own still leaves an entry, so an unexpected one makes an
        // exact comparison of sent fail.
        default: s += "id " + std::to_string(id);
      }
      g.sent.push_back(s);
      return TRUE;
    },
    [](const GMSG_ADDRESS* to) { g.calls.push_back("disconnect " + Dotted(to->uAddr.Socket.u32Address)); },
};

// Members that SetUp does not assign stay null.
U_ACC_BLUETOOTH_CALLS g_bt = {};

// Hands over what was recorded and leaves the record empty, so two checks in a row cannot see the
// same entry twice.
std::vector<std::string> Take(std::vector<std::string>& v)
{
  std::vector<std::string> out;
  out.swap(v);
  return out;
}

// A received message from an address (the connection's real peer the same unless told).
template <typename T>
void Receive(BOOLEAN (*handler)(MBOX, GMSG_INFO*, void*, void*), const char* from, U16 port, T payload,
             const char* peer = nullptr)
{
  // Header, info and payload live on this stack frame, so they are valid just for the handler's
  // run. The handler's return value is not looked at; tests judge by its effects.
  GMSG_HEADER h = {};
  GMSG_vMakeSocketAddress(&h.SrcAddress, HP_UDP_u32ParseAddress(from), port);
  GMSG_INFO info = {};
  info.pMsgHeader = &h;
  info.pStructMsg = &payload;
  info.bReceived = TRUE;
  // The address in the header is the sender's claim, this one the connection's. Giving a different
  // peer produces a message that claims to come from somebody else.
  info.u32PeerAddress = HP_UDP_u32ParseAddress(peer ? peer : from);
  handler(0, &info, nullptr, nullptr);
}
// The array reference takes exactly four characters and the closing zero, so a key of the wrong
// length does not compile.
VAREK_SETTING_CHANGE Change(const char (&key)[5], U32 v)
{
  VAREK_SETTING_CHANGE m = {CMD_ID_VAREK_NETWORKING_SETTING_CHANGE, FCC(key), {}, TRUE};
  m.dbValue.u32Val = v;
  return m;
}
// The structure holds the flag first, so the arguments are swapped on the way in. A flag of 0
// unregisters.
varekRequestDataType Register(U32 mac, U32 flag = 1) { return {flag, mac}; }

// Returns 0xDEAD when the item does not exist, because the fetch then leaves the variable alone.
// Tests use that to show that a message did not create an item.
U32 Item(const char (&key)[5])
{
  U32 v = 0xDEAD;
  H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr);
  return v;
}
void Set(const char (&key)[5], U32 v) { H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

// The task's own mail handled until none is left, as its loop does.
void PumpVarek()
{
  // Repeats until the box is empty because handling one mail can write an item and so post
  // another. Received mail is the receiver's to release.
  while (RTXCMSG* m = L_MBOX_Receive(M_VAREK_NETWORKING)) {
    T_VAREK_NETWORKING_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}
void PumpQuandel()
{
  while (RTXCMSG* m = L_MBOX_Receive(M_QUANDEL_NETWORKING)) {
    T_QUANDEL_NETWORKING_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}
// Empties the Bluetooth task's mailbox and returns the commands in their order. The task itself
// does not run here, so what a handler posts stays until this is called.
std::vector<CMD_ID> BtMail()
{
  std::vector<CMD_ID> out;
  while (RTXCMSG* m = L_MBOX_Receive(M_BTNC)) {
    const GENERIC_MESSAGE* gm = (const GENERIC_MESSAGE*)m;
    out.push_back(gm->Cmd);
    if (gm->Cmd == CMD_ID_BTNC_QUANDEL_AUTO_UP) {
      // A command that came over the network must not be marked as given on this unit.
      EXPECT_FALSE(((const QuandelAutoUpMsg*)m)->bLocal);
    }
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

class AccNetworking : public ::testing::Test {
 protected:
  void SetUp() override
  {
    lsvc_test::InitServiceLayer();
    // The mailbox registrations are database items too, so the database is emptied before the task
    // starts and registers anew.
    db_test::EmptyDatabase();
    g = Net{};
    g_bt = {};
    g_bt.pfnVarekReconnect = [] { g.calls.push_back("reconnect"); };
    g_bt.pfnDisconnectVarek = [](U32) { g.calls.push_back("disconnect anchors"); };
    g_bt.pfnCleanupVarekDeviceList = [] { g.calls.push_back("cleanup"); };
    g_bt.pfnSendDeviceListToClient = [] { g.calls.push_back("device list"); };
    g_bt.pfnHandleClientForgetFromVarekNetwork = [](varekDeviceInfo* d) { g.calls.push_back(std::string("forget ") + d->cDeviceName); };
    U_ACC_SEAM_vSetBluetoothCalls(&g_bt);
    // Both networks are replaced before a task is started, so that no call reaches a real socket.
    T_VAREK_NETWORKING_vSetNetForTest(&kNet);
    T_QUANDEL_NETWORKING_vSetNetForTest(&kNet);
    T_VAREK_NETWORKING_vResetForTest();
    T_QUANDEL_NETWORKING_vResetForTest();
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    Set("CCST", 3);
    // Appears in decimal in the register messages: 0x1234 is 4660.
    Set("SMAC", 0x1234);
    // Just the anchor task is started here; the downrigger tests start theirs themselves. The mail
    // and calls of the start are then cleared away, so a test begins with an empty record.
    T_VAREK_NETWORKING_vStart();
    PumpVarek();
    BtMail();
    g.calls.clear();
  }
  void TearDown() override
  {
    // The tasks are reset while the replaced network is still installed, so that any call they
    // make on the way lands in g.
    T_VAREK_NETWORKING_vResetForTest();
    T_QUANDEL_NETWORKING_vResetForTest();
    U_QUANDEL_CONTROL_PROFILE_vResetForTest();
    T_VAREK_NETWORKING_vSetNetForTest(nullptr);
    T_QUANDEL_NETWORKING_vSetNetForTest(nullptr);
    U_ACC_SEAM_vSetBluetoothCalls(nullptr);
    db_test::UnregisterMailboxes({M_VAREK_NETWORKING, M_QUANDEL_NETWORKING});
    db_test::EmptyDatabase();
  }
  // This unit's anchor link up: master, its interface up on the next tick.
  void BecomeVarekMaster()
  {
    // Two steps are needed: the pumped notification of IBTT gives the task the master's role, and
    // the tick after it brings the interface up.
    H_DATABASE_bUpdateEverythingBoolean(FCC("IBTT"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    PumpVarek();
    T_VAREK_NETWORKING_vTick();
    ASSERT_TRUE(T_VAREK_NETWORKING_bMasterInterfaceUpForTest());
    g.sent.clear(), g.changes.clear(), g.calls.clear();
  }
  // The task started afresh on a unit without its own link.
  void Restart()
  {
    // The link is dropped and its notification handled before the reset, so the fresh start finds
    // IBTT at FALSE. The database is not emptied: other items keep their values over the restart.
    H_DATABASE_bUpdateValueBoolean(FCC("IBTT"), FALSE, P_NORMAL);
    PumpVarek();
    T_VAREK_NETWORKING_vResetForTest();
    T_VAREK_NETWORKING_vStart();
    PumpVarek();
    g.sent.clear(), g.changes.clear(), g.calls.clear();
  }
  // This unit a registered client of the master at 10.0.0.9.
  void BecomeVarekClient()
  {
    g.sent.clear();
    // An address other than this unit's own makes it a client. One tick is enough to find the
    // master, listen and register.
    g.master = "10.0.0.9";
    T_VAREK_NETWORKING_vTick();
    ASSERT_TRUE(T_VAREK_NETWORKING_bClientInterfaceUpForTest());
    // The master listens on port 51008 and the clients on 51009, so the port in a record also
    // tells which way a message went.
    ASSERT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.9:51008 register 1 4660"}));
    g.calls.clear();
  }
};

TEST_F(AccNetworking, TheRegisterReplyListsTheItemsInOrderAndAsksForTheDeviceList)
{
  BecomeVarekMaster();
  // The value picks the group of items in the reply: with 2 the lights are left out, with 1 they
  // are sent, as the second half shows.
  Set("SATL", 2);
  for (const char* k : {"CLBA", "IJRD", "IJRS", "IJSD", "IJSS", "IRMS", "IRLS", "IRHS", "IRSP", "SRAA", "SRIP", "STAT",
                        "STAM", "STAR", "STAP", "CBTL", "CBTR", "STML", "STMR", "CTDL", "CTDR", "STUL", "STUR", "STAX",
                        "STXL", "STXR", "STAS"}) {
    FOURCHARID id;
    // The keys come from a loop, not from literals, so the four characters are copied into the
    // identifier directly.
    memcpy(&id, k, 4);
    H_DATABASE_bUpdateEverythingU32(id, 7, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  // The writes above are handled while no client is recorded. Left in the mailbox, they would be
  // sent to the new client after its reply.
  PumpVarek();
  g.sent.clear();
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.2", 51009, Register(0xB));
  std::vector<std::string> keys;
  for (const VAREK_SETTING_CHANGE& c : g.changes) keys.push_back(Key(c.FourCharId));
  // The order is part of the check: SATL comes first, before the items that depend on it, and the
  // heartbeat ITHB closes the reply. IBTT stands at index 12, after SATL and eleven settings.
  EXPECT_EQ(keys, (std::vector<std::string>{"SATL", "CLBA", "IJRD", "IJRS", "IJSD", "IJSS", "IRMS", "IRLS", "IRHS",
                                            "IRSP", "SRAA", "SRIP", "IBTT", "STAT", "STAM", "STAR", "STAP", "CBTL",
                                            "CBTR", "STML", "STMR", "CTDL", "CTDR", "STUL", "STUR", "STAX", "STXL",
                                            "STXR", "STAS", "ITHB"}));
  EXPECT_EQ(g.sent.front(), "10.0.0.2:51009 SATL=2");
  EXPECT_EQ(g.changes[12].dbValue.u32Val, 1u) << "IBTT as 0 or 1";
  PumpVarek();  // 'CTDU' written: the device list goes to the clients
  EXPECT_EQ(Take(g.calls), (std::vector<std::string>{"device list"}));

  // the first generation sends its lights instead; an item without a value is left out
  Set("SATL", 1);
  Set("STAB", 3);
  // With STAC gone the reply goes from STAB straight to IBTT: a missing item is skipped and not
  // sent as zero.
  H_DATABASE_vDeleteEntry(FCC("STAC"));
  PumpVarek();
  g.changes.clear();
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.3", 51009, Register(0xC));
  keys.clear();
  for (const VAREK_SETTING_CHANGE& c : g.changes) keys.push_back(Key(c.FourCharId));
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{keys[0], keys[1], keys[2]}), (std::vector<std::string>{"SATL", "STAB", "IBTT"}));
}

TEST_F(AccNetworking, AChangeFromAClientIsWrittenAndRelayedToTheOthersWithoutEcho)
{
  // Two clients are needed to tell a relay from an echo: with one, a relay to nobody and no relay
  // at all would look the same.
  BecomeVarekMaster();
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.2", 51009, Register(0xB));
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.3", 51009, Register(0xC));
  PumpVarek();
  g.sent.clear(), g.calls.clear();

  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.2", 51009, Change("STAM", 4));
  EXPECT_EQ(Item("STAM"), 4u);
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.3:51009 STAM=4"})) << "relayed, not back to the sender";
  PumpVarek();
  EXPECT_TRUE(g.sent.empty()) << "the notification of the task's own write sends nothing";

  // a master's own change goes to every client
  Set("STAM", 5);
  PumpVarek();
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.2:51009 STAM=5", "10.0.0.3:51009 STAM=5"}));

  // 'SATL' received on the master is relayed, not applied; an unknown key likewise
  Set("SATL", 2);
  PumpVarek();
  g.sent.clear();
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.2", 51009, Change("SATL", 1));
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.2", 51009, Change("QQQQ", 9));
  // The relay does not depend on knowing the key: QQQQ goes on to the other client, yet no such
  // item is created here.
  EXPECT_EQ(Item("SATL"), 2u);
  EXPECT_EQ(Item("QQQQ"), 0xDEADu);
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.3:51009 SATL=1", "10.0.0.3:51009 QQQQ=9"}));

  // 'YTDL' from a client empties the master's lists only
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.2", 51009, Change("YTDL", 1));
  EXPECT_EQ(Take(g.calls), (std::vector<std::string>{"cleanup"}));
  EXPECT_TRUE(g.sent.empty());
}

TEST_F(AccNetworking, CommandsAreWrittenOnTheMasterEveryTimeAndIgnoredByClients)
{
  BecomeVarekMaster();
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.2", 51009, Register(0xB));
  PumpVarek();
  // The item already holds the 0 the client is about to send. An ordinary setting would count as
  // unchanged; a command has to be passed on all the same, because giving it twice means doing it
  // twice.
  Set("STUL", 0);
  PumpVarek();
  g.sent.clear();
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.2", 51009, Change("STUL", 0));
  PumpVarek();
  // written unchanged, and the master's own notification sends it to every client
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.2:51009 STUL=0"}));

  Restart();
  BecomeVarekClient();
  // Differs from the 1 sent below, so a client that applied the command would be noticed. STAT
  // afterwards shows that the same master's ordinary settings are taken.
  Set("STUR", 7);
  PumpVarek();
  g.sent.clear();
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.9", 51008, Change("STUR", 1));
  EXPECT_EQ(Item("STUR"), 7u) << "a client ignores the anchor commands";
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.9", 51008, Change("STAT", 2));
  EXPECT_EQ(Item("STAT"), 2u);
  PumpVarek();
  EXPECT_TRUE(g.sent.empty()) << "the master's change is not sent back";
}

TEST_F(AccNetworking, TheDeviceListRequestIsResetAndSentEmptyingEveryClientsList)
{
  BecomeVarekMaster();
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.2", 51009, Register(0xB));
  PumpVarek();
  g.sent.clear(), g.calls.clear();
  Set("YTDL", 1);
  PumpVarek();
  // The task sets the item back itself, so the next request is a change again. The client still
  // gets 1, the value of the request and not the one now stored.
  EXPECT_EQ(Item("YTDL"), 0u) << "reads FALSE again at once";
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.2:51009 YTDL=1"}));
  // Writing 0 is not a request, and no client hears of it.
  Set("YTDL", 0);
  PumpVarek();
  EXPECT_TRUE(g.sent.empty());
}

TEST_F(AccNetworking, ANotANumberDepthCountsAsChangedAtEveryNotification)
{
  BecomeVarekMaster();
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.2", 51009, Register(0xB));
  PumpVarek();
  g.sent.clear();
  // Passes the notification to the handler directly, without a database write, so the same value
  // can be announced twice in a row.
  const auto notify = [](F32 f) {
    MESSAGE_NEW_DATA n = {};
    n.Header.Cmd = CMD_ID_NEW_DATA;
    n.FourCharId = FCC("CTDL");
    n.dbValue.fVal = f;
    n.bValid = TRUE;
    T_VAREK_NETWORKING_vHandleMail(&n.Header);
  };
  // Not-a-number compares unequal even to itself, so both notifications differ from the last value
  // sent. Of the two at 1.5 just the first does, which makes three messages in all.
  notify(NAN);
  notify(NAN);
  EXPECT_EQ(g.sent.size(), 2u);
  notify(1.5f);
  notify(1.5f);
  EXPECT_EQ(g.sent.size(), 3u) << "a number again: only its change";
}

TEST_F(AccNetworking, TheClientTableRecordsReplacesAndRefuses)
{
  BecomeVarekMaster();
  GMSG_ADDRESS at[32];
  U32 macs[32];
  // a request from IP 0 is recorded and sent nothing
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "0.0.0.0", 51009, Register(0xA));
  // Recorded although nothing can be sent to address 0; the unit may register before it has an
  // address, and its SMAC then leads to the slot.
  EXPECT_EQ(T_VAREK_NETWORKING_nClientsForTest(at, macs, 32), 1);
  EXPECT_TRUE(g.sent.empty());
  // the same 'SMAC' from a new address replaces its slot
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.2", 51009, Register(0xA));
  ASSERT_EQ(T_VAREK_NETWORKING_nClientsForTest(at, macs, 32), 1);
  EXPECT_EQ(Dotted(at[0].uAddr.Socket.u32Address), "10.0.0.2");
  // an unregister from an address not recorded changes nothing
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.77", 51009, Register(0xA, 0));
  EXPECT_EQ(T_VAREK_NETWORKING_nClientsForTest(at, macs, 32), 1);
  // Nineteen more units, 3 to 21, each with its own SMAC, fill the table of 20. A repeated SMAC
  // would replace a slot and not take a new one.
  for (int i = 3; i <= 21; i++)
    Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, ("10.0.0." + std::to_string(i)).c_str(), 51009, Register(0x100 + i));
  EXPECT_EQ(T_VAREK_NETWORKING_nClientsForTest(at, macs, 32), 20);
  g.sent.clear();
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.22", 51009, Register(0x122));
  EXPECT_EQ(T_VAREK_NETWORKING_nClientsForTest(at, macs, 32), 20) << "the 21st is not recorded";
  EXPECT_FALSE(g.sent.empty()) << "but answered";
  // Frees the slot from the recorded address: 20 becomes 19.
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.2", 51009, Register(0xA, 0));
  EXPECT_EQ(T_VAREK_NETWORKING_nClientsForTest(at, macs, 32), 19);
}

TEST_F(AccNetworking, OnlyRecordedClientsAndTheDiscoveredMasterAreHeard)
{
  BecomeVarekMaster();
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.2", 51009, Register(0xB));
  PumpVarek();
  g.calls.clear();
  // Read beforehand, since the starting value does not matter; what counts is that neither message
  // changes it.
  const U32 stul = Item("STUL");
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.66", 51009, Change("STUL", 0));
  // The header names a recorded client, but the connection's peer is another unit. The header
  // alone is not enough to be heard.
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.2", 51009, Change("STUL", 1), "10.0.0.66");  // spoofed
  EXPECT_EQ(Item("STUL"), stul);
  VAREK_DEVICE_INFO forget = {CMD_ID_VAREK_NETWORKING_FORGET_DEVICE, {}, FALSE};
  strcpy(forget.DeviceInfo.cDeviceName, "Skarvo");
  // The same forget message is sent twice, first from a unit not recorded and then from the
  // client, so the sender makes the whole difference.
  Receive(T_VAREK_NETWORKING_bHandleForgetDevice, "10.0.0.66", 51009, forget);
  EXPECT_TRUE(g.calls.empty());
  Receive(T_VAREK_NETWORKING_bHandleForgetDevice, "10.0.0.2", 51009, forget);
  EXPECT_EQ(Take(g.calls), (std::vector<std::string>{"forget Skarvo"}));

  Restart();
  BecomeVarekClient();
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.66", 51008, Change("STAM", 3));
  EXPECT_EQ(Item("STAM"), 0xDEADu);
  VAREK_DEVICE_INFO device = {CMD_ID_VAREK_NETWORKING_DEVICE_INFO, {}, TRUE};
  // A record of this type does not add a device; it makes the client empty its list, seen as
  // "cleanup".
  device.DeviceInfo.ePeerType = varekPeerTypeUnknown;
  Receive(T_VAREK_NETWORKING_bHandleDeviceInfo, "10.0.0.66", 51008, device);
  EXPECT_TRUE(g.calls.empty());
  Receive(T_VAREK_NETWORKING_bHandleDeviceInfo, "10.0.0.9", 51008, device);
  EXPECT_EQ(Take(g.calls), (std::vector<std::string>{"cleanup"}));
}

TEST_F(AccNetworking, ASilentMasterIsLostOnceAndLookedForAgain)
{
  BecomeVarekClient();
  // Stands for a connected anchor at the master. Losing the master has to clear it, or this unit
  // would go on showing a link that is gone.
  H_DATABASE_bUpdateEverythingBoolean(FCC("YBTT"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  for (int i = 0; i < 3; i++) T_VAREK_NETWORKING_vTick();
  EXPECT_TRUE(T_VAREK_NETWORKING_bClientInterfaceUpForTest());
  // Three silent ticks are tolerated and the fourth ends the role, so the limit is checked from
  // both sides.
  T_VAREK_NETWORKING_vTick();  // the fourth tick without a heartbeat
  EXPECT_FALSE(T_VAREK_NETWORKING_bClientInterfaceUpForTest());
  EXPECT_EQ(Item("YBTT"), 0u);
  EXPECT_EQ(Take(g.calls), (std::vector<std::string>{"unlisten", "reconnect"}));
  // found again, lost again at once (the directory drops it): no second reconnection
  T_VAREK_NETWORKING_vTick();
  ASSERT_TRUE(T_VAREK_NETWORKING_bClientInterfaceUpForTest());
  // Here the directory no longer offers the master, which ends the role on the next tick without
  // waiting for the silent ones.
  g.found = false;
  T_VAREK_NETWORKING_vTick();
  EXPECT_EQ(Take(g.calls), (std::vector<std::string>{"listen 51009", "unlisten"}));
  // a client that finds its own address advertised stays idle
  g.found = true, g.master = kOwn;
  T_VAREK_NETWORKING_vTick();
  EXPECT_FALSE(T_VAREK_NETWORKING_bClientInterfaceUpForTest());
  // heartbeats keep the master
  g.master = "10.0.0.9";
  T_VAREK_NETWORKING_vTick();
  // Eight ticks are twice the limit, so the master can be kept just because each heartbeat starts
  // the count again.
  for (int i = 0; i < 8; i++) {
    Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.9", 51008, Change("ITHB", 0));
    T_VAREK_NETWORKING_vTick();
  }
  EXPECT_TRUE(T_VAREK_NETWORKING_bClientInterfaceUpForTest());
  // at shutdown the client unregisters and the task still serves mail
  g.sent.clear();
  GENERIC_MESSAGE stop = {};
  stop.Cmd = CMD_ID_SHUTDOWN;
  T_VAREK_NETWORKING_vHandleMail(&stop);
  // Flag 0 unregisters, so the master need not wait to notice that the client has gone.
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.9:51008 register 0 4660"}));
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.9", 51008, Change("STAM", 2));
  EXPECT_EQ(Item("STAM"), 2u);
}

TEST_F(AccNetworking, AClientWhoseLinkComesUpTakesTheAnchorsOver)
{
  BecomeVarekClient();
  H_DATABASE_bUpdateEverythingBoolean(FCC("YBTT"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  PumpVarek();
  H_DATABASE_bUpdateEverythingBoolean(FCC("IBTT"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  PumpVarek();
  // The old master is told with IBTT=1, the message that makes it give its anchors up in the
  // second half of this test.
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.9:51008 IBTT=1"}));
  // The client's listener is closed and the service is renewed; the master's own interface follows
  // on a later tick, as in BecomeVarekMaster.
  EXPECT_EQ(Take(g.calls), (std::vector<std::string>{"unlisten", "service"}));
  EXPECT_TRUE(T_VAREK_NETWORKING_bIsMaster());

  // the old master, told by its client, gives its anchors up
  Restart();
  // Set back to this unit's own address, as BecomeVarekClient had pointed it at the other master.
  g.master = kOwn;
  BecomeVarekMaster();
  Receive(T_VAREK_NETWORKING_bHandleNewRegisterRequest, "10.0.0.2", 51009, Register(0xB));
  PumpVarek();
  g.calls.clear();
  Receive(T_VAREK_NETWORKING_bHandleSettingChange, "10.0.0.2", 51009, Change("IBTT", 1));
  EXPECT_FALSE(T_VAREK_NETWORKING_bIsMaster());
  EXPECT_FALSE(T_VAREK_NETWORKING_bMasterInterfaceUpForTest());
  // The anchors are released first, so that the unit taking over can connect to them.
  EXPECT_EQ(Take(g.calls), (std::vector<std::string>{"disconnect anchors", "unlisten", "service"}));
}

// ---- downriggers

BD_ADDR_t kController = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};

std::vector<QuandelEvent> g_events;
// Makes this unit the one the controller is paired with, by way of the profile's own start and
// events.
void Paired()
{
  // The two items hold the controller's address with the lowest byte first: SBO2 gives 11 22 33 44
  // and SBO1 gives 55 66, which together are kController.
  Set("SBO1", 0x6655);
  Set("SBO2", 0x44332211);
  g_events.clear();
  U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, [](QuandelEvent e, QuandelEventParams*) { g_events.push_back(e); });
  // Goes by index and reads the size anew on each turn, because handling an event can add another
  // to the vector and move its storage.
  for (size_t i = 0; i < g_events.size(); i++) U_QUANDEL_CONTROL_PROFILE_vHandleEvent(g_events[i], nullptr);
  ASSERT_TRUE(U_QUANDEL_CONTROL_PROFILE_bPaired());
}

TEST_F(AccNetworking, APairedUnitServesItsItemsThenOBCRThenItsDevices)
{
  T_QUANDEL_NETWORKING_vStart();
  Paired();
  jsonDeviceInfo d = {kController, jsonDeviceIdDownrigger2, "Pellor", "S2", 3, TRUE};
  U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(&d);
  // The local connection flag. The network sees it under the key OBCR, where a client stores it as
  // the state at the master.
  Set("OBCL", 1);
  T_QUANDEL_NETWORKING_vTick();
  EXPECT_EQ(T_QUANDEL_NETWORKING_eMode(), QuandelNetworkingModeServer);
  // Port 51010 is the master's and 51011 the clients', apart from the anchor task's pair, so both
  // tasks can serve at once.
  EXPECT_EQ(Take(g.calls), (std::vector<std::string>{"listen 51010"}));
  PumpQuandel();
  g.sent.clear();
  Receive(T_QUANDEL_NETWORKING_bHandleRegisterDbItems, "10.0.0.2", 51011, QuandelRegisterDbItems{1, 0xB});
  // 144 items, then OBCR at index 144, then at least one device record make 146. Checking the size
  // first keeps the indexing below within the vector.
  ASSERT_GE(g.sent.size(), 146u);
  EXPECT_EQ(g.sent[0].substr(0, 20), "10.0.0.2:51011 ODEP=");
  EXPECT_EQ(g.sent[144], "10.0.0.2:51011 OBCR=1");
  // then one record per entry of the device table (the controller's own and the downrigger's)
  std::vector<std::string> infos(g.sent.begin() + 145, g.sent.end());
  for (const std::string& i : infos) EXPECT_EQ(i.substr(0, 20), "10.0.0.2:51011 info ") << i;
  EXPECT_NE(std::find(infos.begin(), infos.end(), "10.0.0.2:51011 info Pellor"), infos.end());
  EXPECT_EQ(T_QUANDEL_NETWORKING_nClientsForTest(nullptr, 0), 1);

  // the connection flag goes to every client; a client's command 4 reaches the Bluetooth task, 10 nothing
  g.sent.clear();
  Set("OBCL", 0);
  PumpQuandel();
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.2:51011 OBCR=0"}));
  // Three commands are given and one mail is expected: the second is not one a client may give,
  // and the third comes from a unit that is not recorded.
  Receive(T_QUANDEL_NETWORKING_bHandleNetworkCommand, "10.0.0.2", 51011,
          QuandelNetworkCommand{jsonMethodAutoUp, jsonDeviceIdDownrigger1, jsonDepthPresetUnknown, FALSE});
  Receive(T_QUANDEL_NETWORKING_bHandleNetworkCommand, "10.0.0.2", 51011,
          QuandelNetworkCommand{jsonMethodRestoreDefaults, jsonDeviceIdDownrigger1, jsonDepthPresetUnknown, FALSE});
  Receive(T_QUANDEL_NETWORKING_bHandleNetworkCommand, "10.0.0.66", 51011,
          QuandelNetworkCommand{jsonMethodAutoUp, jsonDeviceIdDownrigger1, jsonDepthPresetUnknown, FALSE});
  EXPECT_EQ(BtMail(), (std::vector<CMD_ID>{CMD_ID_BTNC_QUANDEL_AUTO_UP}));
  // a closed connection drops the client
  MSG_GMSG_DISCONNECT gone = {};
  gone.GenericMessage.Cmd = CMD_ID_GMSG_DISCONNECT;
  GMSG_vMakeSocketAddress(&gone.Address, HP_UDP_u32ParseAddress("10.0.0.2"), 51011);
  // The address and port together name the client; nothing has to arrive from it for its slot to
  // be freed.
  T_QUANDEL_NETWORKING_vHandleMail(&gone.GenericMessage);
  EXPECT_EQ(T_QUANDEL_NETWORKING_nClientsForTest(nullptr, 0), 0);
}

TEST_F(AccNetworking, AClientRegistersSendsItsSettingsAndHandsItsCommandsToTheMaster)
{
  T_QUANDEL_NETWORKING_vStart();
  g.master = "10.0.0.9";
  T_QUANDEL_NETWORKING_vTick();
  EXPECT_EQ(T_QUANDEL_NETWORKING_eMode(), QuandelNetworkingModeClient);
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.9:51010 register 1 4660"}));
  // Starts at 0 until the master sends its own flag, so no connection is shown that has not been
  // reported.
  EXPECT_EQ(Item("OBCR"), 0u);
  // Clears the notifications of the start, so that the two writes below are the ones that count.
  PumpQuandel();
  Set("OPI2", 5);  // a setting: to the master
  Set("OVL2", 9);  // a status: not from a client
  PumpQuandel();
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.9:51010 OPI2=5"}));
  // the master's 'OBCR' is stored without telling the task; one from elsewhere is dropped
  Receive(T_QUANDEL_NETWORKING_bHandleDbItem, "10.0.0.9", 51010, QuandelDbItem{FCC("OBCR"), 1});
  Receive(T_QUANDEL_NETWORKING_bHandleDbItem, "10.0.0.66", 51010, QuandelDbItem{FCC("YAC3"), 1});
  EXPECT_EQ(Item("OBCR"), 1u);
  EXPECT_EQ(Item("YAC3"), 0xDEADu);
  // The stored OBCR must not travel back: if it caused a message, master and client could keep
  // answering each other.
  PumpQuandel();
  EXPECT_TRUE(g.sent.empty());
  // the profile's command in client mode: mail, then the message to the master
  T_QUANDEL_NETWORKING_nNetworkingCommandCallback(jsonMethodAutoUp, jsonDeviceIdDownrigger1, jsonDepthPresetUnknown, FALSE);
  PumpQuandel();
  EXPECT_EQ(Take(g.sent), (std::vector<std::string>{"10.0.0.9:51010 command 4"}));
  // the alarm flags are shared only while their downrigger is connected
  Set("YAC3", 1);
  PumpQuandel();
  EXPECT_TRUE(g.sent.empty());
  // the pairing comes here: the client role is left on this tick, the master's on the next
  Paired();
  // Leaving one role and taking the next need a tick each. In between the mode is Init and OBCR is
  // back at 0, so the old master's flag is not taken for this unit's.
  T_QUANDEL_NETWORKING_vTick();
  EXPECT_EQ(T_QUANDEL_NETWORKING_eMode(), QuandelNetworkingModeInit);
  EXPECT_EQ(Item("OBCR"), 0u);
  T_QUANDEL_NETWORKING_vTick();
  EXPECT_EQ(T_QUANDEL_NETWORKING_eMode(), QuandelNetworkingModeServer);
}

TEST_F(AccNetworking, AMasterWhoseControllerGoesElsewhereBecomesAClientATickLater)
{
  T_QUANDEL_NETWORKING_vStart();
  Paired();
  T_QUANDEL_NETWORKING_vTick();
  ASSERT_EQ(T_QUANDEL_NETWORKING_eMode(), QuandelNetworkingModeServer);
  // Forgets the pairing without telling the task, which has to notice it on its next tick.
  U_QUANDEL_CONTROL_PROFILE_vResetForTest();  // no longer paired here
  g.master = "10.0.0.9";
  T_QUANDEL_NETWORKING_vTick();
  EXPECT_EQ(T_QUANDEL_NETWORKING_eMode(), QuandelNetworkingModeInit);
  T_QUANDEL_NETWORKING_vTick();
  EXPECT_EQ(T_QUANDEL_NETWORKING_eMode(), QuandelNetworkingModeClient);
  // without an address the role ends
  g.ready = false;
  T_QUANDEL_NETWORKING_vTick();
  EXPECT_EQ(T_QUANDEL_NETWORKING_eMode(), QuandelNetworkingModeInit);
}

TEST(AccNetAddress, DottedTextAndTheRealPeer)
{
  // The first octet goes to the lowest byte: 192 is 0xC0, 168 is 0xA8, then 01 and 05 on top.
  EXPECT_EQ(HP_UDP_u32ParseAddress("192.168.1.5"), 0x0501A8C0u);
  for (const char* bad : {"", "1.2.3", "1.2.3.256", "1.2.3.4x", "a.b.c.d"}) EXPECT_EQ(HP_UDP_u32ParseAddress(bad), 0u) << bad;
}

}  // namespace acc_net_test
