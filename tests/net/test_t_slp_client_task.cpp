// Own test program: this process moves into a network namespace of its own.
// The discovery client's task on an interface the test controls (eth0 127.77.0.1 in the
// process's namespace): what this unit announces as a search over the network finds it, as the
// conditions of each service change, the radar alias comes and goes, the anchor's connection
// changes, the link goes down in the middle of a search cycle and the task is shut down. Each
// case runs in a process of its own (the task's state is the process's).
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "lsvc_fixture.h"
#include "net_case.h"
#include "net_deadline.h"
#include "net_namespace.h"
#include "service.h"
#include "t_ethernet.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_sources.h"
#include "t_ethernet_task.h"
#include "t_slp_client.h"
#include "t_slp_client_connect.h"
#include "temp_dir.h"
#include "u_service_directory.h"

namespace {

// The transducer tables of a unit with transducer 1 (2-D only): plain beams 0x3, CHIRP 0x30.
U32 Supported(void) { return 0xFF; }
U32 Beams(U32, U32 kind) { return kind == 8 ? 0x30 : kind == 0 ? 0x3 : 0; }
U32 Sources(U32 transducer) { return transducer == 1 ? 1 : 0; }
std::atomic<bool> g_downriggerPaired{true};
BOOLEAN DownriggerPaired(void) { return g_downriggerPaired ? TRUE : FALSE; }

T_ETHERNET_CALLS Calls()
{
  T_ETHERNET_CALLS c = {};
  c.pfnSupportedBeams = Supported;
  c.pfnBeams = Beams;
  c.pfnSonarSources = Sources;
  c.pfnQuandelPaired = DownriggerPaired;
  return c;
}
const T_ETHERNET_CALLS kCalls = Calls();

void Set(const char (&key)[5], U32 value) { H_DATABASE_bUpdateValueU32(FCC(key), value, P_NORMAL); }

// The unit with its sonar on (transducer 1, CHIRP off), the internal GPS receiver, state normal
// run and an anchor connected by Bluetooth.
bool StartUnit()
{
  if (!net_test::EnterNamespace() || system(net_test::ROUTE_LOCALNET) != 0) return false;
  static const std::string root = test_support::MakeTempDir("slp-task");
  HP_SetRoot(root.c_str());
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
  T_ETHERNET_vSetCalls(&kCalls);
  T_ETHERNET_vResetTabs();
  Set("SMAC", 0x123456);
  for (auto [key, value] : {std::pair<FOURCHARID, U32>{FCC("SSEN"), 1}, {FCC("ITXD"), 1}, {FCC("SSTS"), 1},
                            {FCC("SCFE"), 0}, {FCC("GPSI"), 1}, {FCC("CCST"), 3}, {FCC("IBTT"), 1}})
    H_DATABASE_bUpdateValueU32(key, value, P_NORMAL);
  T_SLP_CLIENT_vSetStartTime(T_SLP_CLIENT_u32NowMs());
  return true;
}

bool Shell(const std::string& command) { return system((command + " 2>/dev/null").c_str()) == 0; }

bool ReadyBecomes(bool ready)
{
  return test_support::Eventually([&] { return (T_ETHERNET_bIsAddressReady() != FALSE) == ready; }, 20000);
}

const char* const kOlder[3] = {"service:sonar2DStream", "service:sonarDIStream", "service:sonarSIStream"};

// What a search over the network finds of this unit's services of those types:
// "name/instance" -> its attribute list.
std::map<std::string, std::string> SearchOnce(const std::vector<std::string>& types)
{
  std::map<std::string, std::string> found;
  SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  for (const std::string& type : types) {
    SERVICE_SEARCH_INFO info = {};
    if (!SERVICE_bSearch(h, &info, type.c_str(), nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL)) continue;
    for (int i = 0; i < info.nCount; ++i) {
      char list[SERVICE_ATTRIBUTE_LIST_BYTES] = {};
      const SERVICE_ENTRY& e = info.ServiceInfoArray[i];
      if (SERVICE_bGetAttributes(h, &e, nullptr, list, sizeof list) && strstr(list, "(address=127.77.0.1)"))
        found[std::string(e.pcService) + "/" + (e.pcInstance ? e.pcInstance : "")] = list;
    }
    if (info.nCount > 0) SERVICE_bFreeSearchInfo(&info);
  }
  SERVICE_vCloseServiceHandle(h);
  return found;
}

// The same while the unit announces its client service, which it always does: searched again
// (up to ten times) when that is not found either, as an answer can miss its round on a loaded
// machine.
std::map<std::string, std::string> Announced(std::vector<std::string> types)
{
  types.push_back("service:client");
  std::map<std::string, std::string> found;
  for (int attempt = 0; attempt < 10; ++attempt)
    if ((found = SearchOnce(types)).count("client/base")) break;
  return found;
}

std::map<std::string, std::string> AnnouncedOfEveryType()
{
  std::vector<std::string> types(serviceNamesFull, serviceNamesFull + SERVICE_TYPE_COUNT);
  types.insert(types.end(), kOlder, kOlder + 3);
  return SearchOnce(types);
}

bool Has(const std::map<std::string, std::string>& found, const std::string& key, const char* part = "")
{
  auto at = found.find(key);
  return at != found.end() && at->second.find(part) != std::string::npos;
}

void Show(const std::map<std::string, std::string>& found)
{
  for (const auto& [key, list] : found) fprintf(stderr, "  %s: %s\n", key.c_str(), list.c_str());
}

// The first tick only notes the address; the second brings the network up and registers.
void FirstTicks()
{
  T_SLP_CLIENT_vPollTick();
  T_SLP_CLIENT_vPollTick();
}

int Mails(MBOX box, U32 cmd)
{
  int n = 0;
  while (RTXCMSG* m = L_MBOX_Receive(box)) {
    if (((GENERIC_MESSAGE*)m)->Cmd == cmd) ++n;
    H_MEMORY_vDumpMail(m);
  }
  return n;
}

int ServicesFollowTheirConditions()
{
  CHECK(StartUnit());
  const net_test::CaseDeadline deadline(std::chrono::seconds(240));
  CHECK(ReadyBecomes(true));
  FirstTicks();
  auto found = Announced({"service:sonarChirpStream", "service:sonar2DStream", "service:varekMaster",
                          "service:quandelMaster", "service:radarMaster", "service:gpsStream"});
  Show(found);
  // CHIRP off: the plain beams under both the service and the older one, which says it can CHIRP.
  CHECK(Has(found, "sonarChirpStream/base", ",(unitmodel=70),(m2=119),(transducer=1),(transducer-beams=3),"));
  CHECK(Has(found, "sonar2DStream/base", "(transducer-beams=3),(macaddress=00:00:00:12:34:56),(supported-beams=255)"));
  CHECK(Has(found, "sonar2DStream/base", ",(chirpcapable=1)"));
  CHECK(Has(found, "gpsStream/aux", ",(type=1),(fix=1)"));
  // The masters of the anchor and the downrigger carry the common attributes.
  for (const char* master : {"varekMaster/base", "quandelMaster/base"}) {
    CHECK(Has(found, master, "(port=51008),(unitname="));
    CHECK(Has(found, master, ",(unitmodel=70),(m2=119),(macaddress=00:00:00:12:34:56)"));
  }
  CHECK(!Has(found, "radarMaster/base"));  // no radar alias yet

  // CHIRP on: the older service goes, the service stays with the CHIRP beams.
  Set("SCFE", 1);
  CHECK(T_SLP_CLIENT_registerAllServices());
  found = Announced({"service:sonarChirpStream", "service:sonar2DStream"});
  Show(found);
  CHECK(Has(found, "sonarChirpStream/base", "(transducer-beams=48)"));
  CHECK(!Has(found, "sonar2DStream/base"));

  // The radar master: while the alias has an address, and only in normal run, simulation and
  // point of sale.
  CHECK(Shell("ip addr add 127.77.0.9/24 dev eth0 label eth0:serv"));
  T_SLP_CLIENT_vPollTick();
  found = Announced({"service:radarMaster"});
  Show(found);
  CHECK(Has(found, "radarMaster/base", "(port=50112)"));
  CHECK(Has(found, "radarMaster/base", ",(multicastaddress=239.") && Has(found, "radarMaster/base", ",(unitState=Normal)"));
  CHECK(Shell("ip addr del 127.77.0.9/24 dev eth0 label eth0:serv"));
  T_SLP_CLIENT_vPollTick();
  CHECK(!Has(Announced({"service:radarMaster"}), "radarMaster/base"));
  Set("CCST", 2);
  CHECK(Shell("ip addr add 127.77.0.9/24 dev eth0 label eth0:serv"));
  T_SLP_CLIENT_vPollTick();
  CHECK(!Has(Announced({"service:radarMaster"}), "radarMaster/base"));
  Set("CCST", 6);
  T_SLP_CLIENT_vPollTick();
  CHECK(Has(Announced({"service:radarMaster"}), "radarMaster/base", ",(unitState=Simulation)"));

  // The anchor disconnected: the task that saw it withdraws the anchor master at once; the
  // downrigger unpaired: the next pass withdraws its master.
  Set("IBTT", 0);
  std::thread([] { T_SLP_CLIENT_vUpdateVarekService(); }).join();
  g_downriggerPaired = false;
  found = Announced({"service:varekMaster", "service:quandelMaster"});
  CHECK(!Has(found, "varekMaster/base"));
  CHECK(Has(found, "quandelMaster/base"));
  CHECK(T_SLP_CLIENT_registerAllServices());
  CHECK(!Has(Announced({"service:quandelMaster"}), "quandelMaster/base"));
  Set("IBTT", 1);
  std::thread([] { T_SLP_CLIENT_vUpdateVarekService(); }).join();
  CHECK(Has(Announced({"service:varekMaster"}), "varekMaster/base"));
  return 0;
}

int ShutdownWithdrawsEveryService()
{
  CHECK(StartUnit());
  const net_test::CaseDeadline deadline(std::chrono::seconds(240));
  Set("SEND", 1);
  CHECK(Shell("ip addr add 127.77.0.9/24 dev eth0 label eth0:serv"));
  CHECK(lsvc_test::StartTask(SLPCLIENTTASK, T_SLP_CLIENT_vMain) == 0);
  const char* const expected[] = {"sonarChirpStream/base", "sonar2DStream/base", "gpsStream/aux",  "navigation/base",
                                  "client/base",           "radarMaster/base",   "varekMaster/base", "quandelMaster/base"};
  std::map<std::string, std::string> found;
  CHECK(test_support::Eventually(
      [&] {
        found = AnnouncedOfEveryType();
        for (const char* e : expected)
          if (!Has(found, e)) return false;
        return true;
      },
      120000));
  Show(found);
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  CHECK(m);
  m->Cmd = CMD_ID_SHUTDOWN;
  CHECK(L_MBOX_Send(M_SLPCLIENT, &m->msghdr, NORMAL_PRIORITY, 0) == 0);
  CHECK(test_support::Eventually([&] { return (found = AnnouncedOfEveryType()).empty(); }, 60000));
  // It stays so: the task only takes and frees mail now, and the anchor's change announces
  // nothing.
  std::thread([] { T_SLP_CLIENT_vUpdateVarekService(); }).join();
  L_CLOCK_Sleep(2500);
  found = AnnouncedOfEveryType();
  Show(found);
  CHECK(found.empty());
  return 0;
}

// The peer's GPS offer in the source list: its entry, or null.
const NETSOURCE_ITEM* PeerOffer()
{
  for (const NETSOURCE_ITEM* e = T_ETHERNET_pFirstEntry(8); e; e = e->pNextItem)
    if (e->id == 0x0A0B0C) return e;
  return nullptr;
}

bool HaveDirectory()
{
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(d);
  return d != nullptr;
}

// Ticks until a search cycle has made the global directory: how many, or -1 after 20.
int TicksToDirectory()
{
  for (int n = 1; n <= 20; ++n) {
    T_SLP_CLIENT_vPollTick();
    if (HaveDirectory()) return n;
  }
  return -1;
}

int NetworkDownInTheMiddleOfACycle()
{
  CHECK(StartUnit());
  const net_test::CaseDeadline deadline(std::chrono::seconds(300));
  // Another unit's GPS service, as its MAC tells (registered by this process, which answers the
  // search and the attribute request for it).
  SERVICE_HANDLE peer = SERVICE_hOpenServiceHandle();
  GMSG_ADDRESS at;
  GMSG_vMakeSocketAddress(&at, 127u | 77u << 8 | 1u << 24, 50560);
  CHECK(SERVICE_bRegister(peer, "gpsStream", "base", &at,
                          "(unitname=PEER),(modelstring=M),(unitmodel=3),(macaddress=00:00:00:0a:0b:0c),(type=0),(fix=5)"));
  CHECK(ReadyBecomes(true));
  Mails(M_ETHERNET, CMD_ID_ETHERNET_EVENT);
  T_SLP_CLIENT_vPollTick();
  CHECK(Mails(M_ETHERNET, CMD_ID_ETHERNET_EVENT) == 0);  // only noted
  // Up: address ready once, then a whole cycle of twelve ticks (this tick the first).
  CHECK(TicksToDirectory() == 12);
  CHECK(Mails(M_ETHERNET, CMD_ID_ETHERNET_EVENT) == 1);
  CHECK(PeerOffer() && !PeerOffer()->bGrayed);
  // Greyed here, as a vanished peer would be: only a cycle that reports it added again shows it.
  T_ETHERNET_vDeleteNetSource(0x0A0B0C, 0, NETSRC_GPS);
  CHECK(PeerOffer() && PeerOffer()->bGrayed);

  // Five ticks into the next cycle, the link goes down.
  for (int i = 0; i < 5; ++i) T_SLP_CLIENT_vPollTick();
  CHECK(Shell("ip link set eth0 down"));
  CHECK(ReadyBecomes(false));
  Mails(M_SUDPIN, CMD_ID_SUDP_IN_MULTICAST_RESET);
  T_SLP_CLIENT_vPollTick();
  CHECK(Mails(M_SUDPIN, CMD_ID_SUDP_IN_MULTICAST_RESET) == 1);
  T_SLP_CLIENT_vPollTick();
  T_SLP_CLIENT_vPollTick();
  CHECK(Mails(M_SUDPIN, CMD_ID_SUDP_IN_MULTICAST_RESET) == 0);  // once for each going down
  CHECK(Mails(M_ETHERNET, CMD_ID_ETHERNET_EVENT) == 0);

  // Back: the directory emptied, address ready once more, and the cycle begins anew (the
  // discarded one would have ended within seven ticks), reporting the peer as added.
  CHECK(Shell("ip link set eth0 up"));
  CHECK(ReadyBecomes(true));
  T_SLP_CLIENT_vPollTick();
  CHECK(!HaveDirectory());
  CHECK(Mails(M_ETHERNET, CMD_ID_ETHERNET_EVENT) == 1);
  CHECK(TicksToDirectory() == 11);
  CHECK(PeerOffer() && !PeerOffer()->bGrayed);
  CHECK(Mails(M_ETHERNET, CMD_ID_ETHERNET_EVENT) == 0);
  CHECK(Mails(M_SUDPIN, CMD_ID_SUDP_IN_MULTICAST_RESET) == 0);
  SERVICE_vCloseServiceHandle(peer);
  return 0;
}

// Lists of the global directory holding `part`.
int ListsWith(const char* part)
{
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  int n = 0;
  for (U32 i = 0; i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(d); ++i)
    if (strstr(U_SERVICE_DIRECTORY_u32GetItem(d, i), part)) ++n;
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(d);
  return n;
}

int OneAddressOfferingThirtyServicesOfAType()
{
  if (!StartUnit()) return 0;
  const net_test::CaseDeadline deadline(std::chrono::seconds(240));
  // Thirty temperature services at this unit's address (this process's agent answers for them).
  SERVICE_HANDLE peer = SERVICE_hOpenServiceHandle();
  for (int i = 0; i < 30; ++i) {
    GMSG_ADDRESS at;
    GMSG_vMakeSocketAddress(&at, 127u | 77u << 8 | 1u << 24, 51100 + (U32)i);
    const std::string instance = "t" + std::to_string(i), list = "(unitname=T" + std::to_string(i) + "),(source=0)";
    CHECK(SERVICE_bRegister(peer, "temperatureStream", instance.c_str(), &at, list.c_str()));
  }
  CHECK(ReadyBecomes(true));
  // A search keeps the first eight of one host; the cycle the first four of a type of one address.
  SERVICE_SEARCH_INFO info = {};
  CHECK(SERVICE_bSearch(peer, &info, "service:temperatureStream", nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL));
  CHECK(info.nCount == SERVICE_SEARCH_MAX_PER_HOST);
  SERVICE_bFreeSearchInfo(&info);
  T_SLP_CLIENT_vPollTick();
  CHECK(TicksToDirectory() == 12);
  CHECK(ListsWith("(unitname=T") == 4);
  CHECK(ListsWith("(service=client)") == 1);  // the unit's own services are still listed
  SERVICE_vCloseServiceHandle(peer);
  return 0;
}

}  // namespace

TEST(SlpClientTask, ServicesFollowTheirConditions)
{
  SKIP_WITHOUT_NAMESPACES();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(ServicesFollowTheirConditions()), testing::ExitedWithCode(0), "");
}

TEST(SlpClientTask, ShutdownWithdrawsEveryService)
{
  SKIP_WITHOUT_NAMESPACES();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(ShutdownWithdrawsEveryService()), testing::ExitedWithCode(0), "");
}

TEST(SlpClientTask, NetworkDownInTheMiddleOfACycleDiscardsItAndTheNextReportsEverythingAdded)
{
  SKIP_WITHOUT_NAMESPACES();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(NetworkDownInTheMiddleOfACycle()), testing::ExitedWithCode(0), "");
}

TEST(SlpClientTask, ACycleKeepsTheFirstFourServicesOfATypeFromOneAddress)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(OneAddressOfferingThirtyServicesOfAType()), testing::ExitedWithCode(0), "");
}
