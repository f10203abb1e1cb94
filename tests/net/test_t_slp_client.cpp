// The discovery client: this unit's attribute lists, the offers made from other units' lists
// and the client monitor.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "lsvc_fixture.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_sources.h"
#include "t_slp_client.h"
#include "temp_dir.h"
#include "u_gmsg.h"
#include "u_service_directory.h"

namespace {

// Time handed to the client through Now(). SetUp does not reset it, so a test that depends on time
// sets it first.
U32 g_nowMs = 1000;
U32 Now(void) { return g_nowMs; }
// Beams announced by a list are cut to this mask: 0x0007 & 0x6003 leaves 0x0003, 0x2000 survives
// whole, and 0x0100 leaves nothing, so that list gives no offer.
U32 Supported(void) { return 0x6003; }
std::vector<int> g_360Displays;  // what the 360 views were switched to
bool g_360ClientConnected = false;
void Enable360(BOOLEAN on) { g_360Displays.push_back(on); }
// Answers yes for index 3 alone, and only while the flag is set. The flag outlives a test, so the
// 360 test sets it both ways itself.
BOOLEAN ClientConnected(U16 index) { return index == 3 && g_360ClientConnected; }

// Zero-initialised first, so each hook that is not assigned here is a null pointer.
T_ETHERNET_CALLS Calls()
{
  T_ETHERNET_CALLS c = {};
  c.pfnSupportedBeams = Supported;
  c.pfnEnableSonar360Displays = Enable360;
  c.pfnNetworkClientConnected = ClientConnected;
  return c;
}
// Has static storage because SetUp hands over its address, which has to stay valid until TearDown
// replaces it with null.
const T_ETHERNET_CALLS kCalls = Calls();

std::string Head(const char* mac) { return "(unitname=PEER),(modelstring=Korvel 9),(unitmodel=70),(m2=119),(macaddress=" + std::string(mac) + ")"; }

// The default MAC yields unit id 0xABCDEF, and the "base" instance leaves the id's top byte at 0.
std::string Sonar(const char* service, U32 transducer, U32 beams, const char* mac = "00:00:00:ab:cd:ef")
{
  return std::string("(service=") + service + "),(instance=base),(address=10.0.0.2),(port=50688)," +
         "(unitname=PEER),(modelstring=Korvel 9),(unitmodel=70),(m2=119),(transducer=" + std::to_string(transducer) +
         "),(transducer-beams=" + std::to_string(beams) + "),(macaddress=" + mac + ")";
}

// The caller owns the result: Apply frees it, while a directory passed to
// U_SERVICE_DIRECTORY_bSetGobalServiceDirectory is not freed by these tests.
ServiceDirectoryType* Dir(std::initializer_list<std::string> lists)
{
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  for (const std::string& l : lists) U_SERVICE_DIRECTORY_bAddElement(d, l.c_str());
  return d;
}

// Plays one discovery update: TRUE announces the lists, FALSE reports them as gone. The directory
// is freed before the test looks at the offers, so these must not depend on it.
void Apply(std::initializer_list<std::string> lists, BOOLEAN add)
{
  ServiceDirectoryType* d = Dir(lists);
  T_SLP_CLIENT_vUpdateMenus(d, add);
  U_SERVICE_DIRECTORY_vFree(d);
}

// Returns pointers to the live entries of one tab, not copies, so tests call it again after each
// change.
std::vector<const NETSOURCE_ITEM*> Entries(U32 tab)
{
  std::vector<const NETSOURCE_ITEM*> out;
  for (const NETSOURCE_ITEM* e = T_ETHERNET_pFirstEntry(tab); e; e = e->pNextItem) out.push_back(e);
  return out;
}

class SlpClient : public testing::Test {
 protected:
  std::string root;
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  // The database, source lists and client records are shared by the whole process, so each test
  // starts by resetting them. The root is set before the database is initialised, and the calls
  // are installed before the first list is applied.
  void SetUp() override
  {
    root = test_support::MakeTempDir("slp-client");
    HP_SetRoot(root.c_str());
    H_DATABASE_vInit();
    T_ETHERNET_vSetCalls(&kCalls);
    T_ETHERNET_vRemoveAllNetSources();
    T_ETHERNET_vResetTabs();
    // This unit's own id, different from the ids the tests announce, so their lists count as other
    // units.
    H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x123456, P_NORMAL);
    T_SLP_CLIENT_vSetClockForTest(Now);
    T_SLP_CLIENT_vResetClients();
    U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
    // Throws away leftover mail, which would otherwise be counted as this test's reports.
    for (MBOX m : {M_PING, M_WTEMP, M_NMEA})
      while (RTXCMSG* r = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(r);
  }
  void TearDown() override
  {
    for (MBOX m : {M_PING, M_WTEMP, M_NMEA})
      while (RTXCMSG* r = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(r);
    U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
    T_SLP_CLIENT_vSetClockForTest(nullptr);
    T_ETHERNET_vRemoveAllNetSources();
    T_ETHERNET_vSetCalls(nullptr);
    test_support::RemoveTree(root);
  }
};

}  // namespace

TEST_F(SlpClient, TheCommonHeadWritesHighModelIdsUnderM2AndEscapesTheName)
{
  // Model 119 goes out as unitmodel 70 with the real id in m2; model 24 is written directly, with
  // no m2.
  EXPECT_EQ(T_SLP_CLIENT_sCommonHead("A", "M", 119), "(unitname=A),(modelstring=M),(unitmodel=70),(m2=119)");
  EXPECT_EQ(T_SLP_CLIENT_sCommonHead("A", "M", 24), "(unitname=A),(modelstring=M),(unitmodel=24)");
  // Commas and brackets delimit the attributes, so a name that contains them must not appear
  // unchanged in the list.
  const std::string odd = T_SLP_CLIENT_sCommonHead("a,(b)", "M", 24);
  EXPECT_EQ(odd.find("a,(b)"), std::string::npos) << odd;
  struct {
    U32 indication, fix;
  } const fixes[] = {{0, 1}, {1, 5}, {2, 4}, {7, 4}};
  for (const auto& f : fixes) EXPECT_EQ(getGPSFixType(f.indication), f.fix) << f.indication;
}

TEST_F(SlpClient, UnitIdsComeFromTheMacInEitherCaseWithTheInstanceInTheTopByte)
{
  U32 id = 0;
  EXPECT_TRUE(T_SLP_CLIENT_bUnitId(Head("00:00:00:AB:cd:EF").c_str(), 0, &id));
  EXPECT_EQ(id, 0xABCDEFu);
  EXPECT_TRUE(T_SLP_CLIENT_bUnitId(Head("00:00:00:ab:cd:ef").c_str(), 1, &id));
  EXPECT_EQ(id, 0x1ABCDEFu);
  // A bad digit, too few octets, too many octets and an empty MAC all fail, yet the id is still
  // written: 1 << 24 = 0x1000000, with nothing left of the earlier 0x1ABCDEF.
  for (const char* bad : {"zz:00:00:ab:cd:ef", "00:00:00:ab:cd", "00:00:00:ab:cd:ef:01", ""}) {
    EXPECT_FALSE(T_SLP_CLIENT_bUnitId(Head(bad).c_str(), 1, &id)) << bad;
    EXPECT_EQ(id, 0x1000000u) << bad;
  }
}

TEST_F(SlpClient, ASonarListBecomesAnOfferWithItsModelNameAndBeamsAndIsGreyedWhenItVanishes)
{
  const std::string list = Sonar("sonarChirpStream", 20, 0x0007);
  Apply({list}, TRUE);
  auto e = Entries(0);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_STREQ(e[0]->sourceName, "PEER");
  EXPECT_EQ(e[0]->eModel, 119u);
  EXPECT_EQ(e[0]->eCol3Val, 20u);
  EXPECT_EQ(e[0]->eCol4Val, 0x0003u);  // cut to this model's beams
  EXPECT_EQ(e[0]->id, 0xABCDEFu);
  EXPECT_FALSE(e[0]->bGrayed);
  // A vanished list leaves its entry in place and only greys it; announcing the same list again
  // clears the grey.
  Apply({list}, FALSE);
  e = Entries(0);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_TRUE(e[0]->bGrayed);
  Apply({list}, TRUE);
  EXPECT_FALSE(Entries(0)[0]->bGrayed);
}

TEST_F(SlpClient, SideLookingTransducersGiveTheirOffersByTheirSets)
{
  // Transducer 9: an SI and a DI offer that vanish together (the lists take a derived DI offer
  // from the selected SI unit).
  H_DATABASE_bUpdateValueU32(FCC("SNSI"), 0xABCDEF, P_NORMAL);
  const std::string si9 = Sonar("sonarSIChirpStream", 9, 0x0001);
  Apply({si9}, TRUE);
  ASSERT_EQ(Entries(2).size(), 1u);
  ASSERT_EQ(Entries(1).size(), 1u);
  EXPECT_EQ(Entries(1)[0]->id, Entries(2)[0]->id);
  Apply({si9}, FALSE);
  EXPECT_TRUE(Entries(2)[0]->bGrayed);
  EXPECT_TRUE(Entries(1)[0]->bGrayed);
  // Empties the tabs so that the counts below come from the second unit alone.
  T_ETHERNET_vRemoveAllNetSources();
  // Announced 10 with beams in 0x6000 is read back as 26, which gives only the SI offer.
  Apply({Sonar("sonarSIChirpStream", 10, 0x2000, "00:00:00:00:00:07")}, TRUE);
  ASSERT_EQ(Entries(2).size(), 1u);
  // The announced 10 becomes 10 + 16 = 26 because beam 0x2000 lies within 0x6000.
  EXPECT_EQ(Entries(2)[0]->eCol3Val, 26u);
  EXPECT_TRUE(Entries(1).empty());
  // Beams that share nothing with this model's: no offer.
  Apply({Sonar("sonar360Stream", 38, 0x0100, "00:00:00:00:00:08")}, TRUE);
  EXPECT_TRUE(Entries(3).empty());
}

TEST_F(SlpClient, AnSiListOfThe360TransducerTurnsThe360ViewsOffAndIsOfferedOnlyThroughAConnected360Client)
{
  // CHIRP announced, yet the offer takes no CHIRP flag; no derived DI offer either way.
  const std::string si16 = Sonar("sonarSIChirpStream", 16, 0x0003);
  // The record grows across tests, so it is emptied before the calls are counted.
  g_360Displays.clear();
  g_360ClientConnected = false;
  Apply({si16}, TRUE);
  // The views are switched off even though no offer is made while the 360 client is not connected.
  EXPECT_EQ(g_360Displays, std::vector<int>{0});
  EXPECT_TRUE(Entries(2).empty());
  EXPECT_TRUE(Entries(1).empty());
  g_360ClientConnected = true;
  Apply({si16}, TRUE);
  // Each accepted announcement switches the views off again; the earlier state is not taken into
  // account.
  EXPECT_EQ(g_360Displays, (std::vector<int>{0, 0}));
  auto e = Entries(2);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]->eCol3Val, 16u);
  EXPECT_EQ(e[0]->eCol4Val, 0x0003u);
  EXPECT_FALSE(e[0]->bChirpCapable);
  EXPECT_TRUE(Entries(1).empty());
  // Beams this model lacks: nothing at all, the views left as they are.
  Apply({Sonar("sonarSIChirpStream", 16, 0x0100, "00:00:00:00:00:09")}, TRUE);
  // 0x0100 shares no bit with 0x6003, so both the call record and the offer list keep their former
  // sizes.
  EXPECT_EQ(g_360Displays.size(), 2u);
  EXPECT_EQ(Entries(2).size(), 1u);
}

TEST_F(SlpClient, GpsAndTemperatureListsBecomeOffersAndMissingAttributesTakeTheirDefaults)
{
  Apply({"(service=gpsStream),(instance=aux),(address=10.0.0.2),(port=50560)," + Head("00:00:00:01:02:03") +
             ",(type=1),(fix=5)",
         "(service=temperatureStream),(instance=base),(address=10.0.0.2),(port=50624),(source=1)"},
        TRUE);
  auto g = Entries(8);
  ASSERT_EQ(g.size(), 1u);
  // The aux instance puts 1 in the top byte: 1 << 24 | 0x010203 = 0x1010203.
  EXPECT_EQ(g[0]->id, 0x1010203u);
  EXPECT_EQ(g[0]->eCol3Val, 1u);
  EXPECT_EQ(g[0]->eCol4Val, 5u);
  auto t = Entries(4);
  ASSERT_EQ(t.size(), 1u);
  // This list carries no unit head at all, so the name and the model fall back to "Unknown" and 0,
  // while its source value is still taken.
  EXPECT_STREQ(t[0]->sourceName, "Unknown");
  EXPECT_EQ(t[0]->eModel, 0u);
  EXPECT_EQ(t[0]->eCol3Val, 1u);
}

TEST_F(SlpClient, NineOfTenClientsAreWatchedAndASilentOneIsReportedOnceToThreeTasksInOrder)
{
  std::vector<std::string> lists;
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  for (int i = 1; i <= 10; ++i) {
    const std::string l = "(service=client),(instance=base),(address=10.0.0." + std::to_string(i) + "),(port=49152)";
    U_SERVICE_DIRECTORY_bAddElement(d, l.c_str());
  }
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);
  g_nowMs = 1000;
  T_SLP_CLIENT_vUpdateClients();
  // The tenth client finds no free record and is not watched.
  EXPECT_EQ(T_SLP_CLIENT_u32ClientRecordsUsed(), 9u);
  // Client 1 leaves the directory; the others stay listed.
  ServiceDirectoryType* rest = U_SERVICE_DIRECTORY_pNew();
  for (int i = 2; i <= 10; ++i) {
    const std::string l = "(service=client),(instance=base),(address=10.0.0." + std::to_string(i) + "),(port=49152)";
    U_SERVICE_DIRECTORY_bAddElement(rest, l.c_str());
  }
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(rest);
  // Client 1 was last seen at 1000, so exactly 40,000 ms have passed, which is still within the
  // limit. The same call renews the clients that are still listed.
  g_nowMs = 41000;
  T_SLP_CLIENT_vUpdateClients();
  for (MBOX m : {M_PING, M_WTEMP, M_NMEA}) EXPECT_EQ(L_MBOX_Receive(m), nullptr) << "not yet: 40 s exactly";
  g_nowMs = 41001;
  T_SLP_CLIENT_vUpdateClients();
  for (MBOX m : {M_PING, M_WTEMP, M_NMEA}) {
    RTXCMSG* r = L_MBOX_Receive(m);
    ASSERT_NE(r, nullptr) << m;
    const MSG_GMSG_DISCONNECT* msg = (const MSG_GMSG_DISCONNECT*)r;
    EXPECT_EQ(msg->GenericMessage.Cmd, CMD_ID_CLIENT_MONITOR_TIMEOUT);
    EXPECT_EQ(msg->Address.uAddr.Socket.u32Address, 10u | 1u << 24);
    EXPECT_EQ(msg->Address.uAddr.Socket.u32Port, 49152u);
    // A received mail belongs to the receiver and must be released. msg points into it, so the
    // checks come first.
    H_MEMORY_vDumpMail(r);
    EXPECT_EQ(L_MBOX_Receive(m), nullptr);
  }
  // Clients 2 to 9 were last renewed at 41001, so 48,999 ms have passed and all eight are overdue
  // at once.
  g_nowMs = 90000;
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  T_SLP_CLIENT_vUpdateClients();
  int reports = 0;
  // Counts one of the three mailboxes; TearDown empties the other two.
  while (RTXCMSG* r = L_MBOX_Receive(M_PING)) {
    ++reports;
    H_MEMORY_vDumpMail(r);
  }
  EXPECT_EQ(reports, 8) << "client 1 is not reported again; the eight others now are";
}

TEST_F(SlpClient, ASweepingSonarUnitsListMarksItAsTheSweepingUnitAndSetsIMSS)
{
  // Cleared first, so that the 1 read below can only come from the list.
  H_DATABASE_bUpdateValueU32(FCC("IMSS"), 0, P_NORMAL);
  std::string list = Sonar("sonarChirpStream", 1, 3, "00:00:00:12:34:99");
  // Swaps the model attributes so that the peer announces itself as model 24 instead of 119.
  list.replace(list.find("(unitmodel=70),(m2=119)"), strlen("(unitmodel=70),(m2=119)"), "(unitmodel=24)");
  Apply({list}, TRUE);
  U32 imss = 0;
  H_DATABASE_bFetchU32(FCC("IMSS"), &imss, nullptr, nullptr);
  EXPECT_EQ(imss, 1u);
  EXPECT_EQ(T_SLP_CLIENT_u32GetSweepingMac(), 0x123499u);
}
