// The accessories' unit-network sharing between two units, each a process with its message tasks
// in a network namespace of its own: the master unit (the forked peer) holds the anchors and the
// downrigger controller; this process registers as a client and times the master's register
// reply from the request leaving to its last message arriving. Goals: the anchor reply (its
// items and the heartbeat) within 200 ms, the downrigger reply (144 items, 'OBCR' and one record
// per device) within 1 s.
#include <benchmark/benchmark.h>

#include <string.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "hp_udp.h"
#include "lsvc_fixture.h"
#include "net_namespace.h"
#include "t_gmsg.h"
#include "t_quandel_networking.h"
#include "t_varek_networking.h"
#include "temp_dir.h"
#include "u_gmsg.h"
#include "u_quandel_control_profile.h"

namespace {

const char kUnitIp[] = "127.81.0.1";
const char kPeerIp[] = "127.81.0.2";
constexpr int kDevices = 9;  // downrigger table entries the master adds to its own
bool s_twoUnits = false;

void s_serviceLayer(const char* name)
{
  lsvc_test::InitServiceLayer();
  opt_nolog = TRUE;
  HP_SetRoot(test_support::MakeTempDir(name).c_str());
  H_DATABASE_vInit();
  lsvc_test::StartTask(GMSGTASK, T_GMSG_vMain);
  lsvc_test::StartTask(GMSGSOCKETTASK, T_GMSG_vSocketMain);
}

void s_set(const char (&k)[5], U32 v) { H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

// The master: its own address advertised for both services, every shared item with a value.
const U_ACC_NET kPeerNet = {
    []() -> BOOLEAN { return TRUE; },
    [](char* ip) { strcpy(ip, kPeerIp); },
    [](char* ip) -> BOOLEAN {
      strcpy(ip, kPeerIp);
      return TRUE;
    },
    [] {},
    nullptr, nullptr, nullptr, nullptr,
};

int s_master(void)
{
  s_serviceLayer("bench-acc-net-master");
  T_VAREK_NETWORKING_vSetNetForTest(&kPeerNet);
  T_QUANDEL_NETWORKING_vSetNetForTest(&kPeerNet);
  s_set("CCST", 3);
  s_set("SATL", 2);
  for (const char* k : {"CLBA", "IJRD", "IJRS", "IJSD", "IJSS", "IRMS", "IRLS", "IRHS", "IRSP", "SRAA", "SRIP", "STAT",
                        "STAM", "STAR", "STAP", "CBTL", "CBTR", "STML", "STMR", "CTDL", "CTDR", "STUL", "STUR", "STAX",
                        "STXL", "STXR", "STAS", "OBCL"}) {
    FOURCHARID id;
    memcpy(&id, k, 4);
    H_DATABASE_bUpdateEverythingU32(id, 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  // the anchors' link up
  T_VAREK_NETWORKING_vResetForTest();
  T_VAREK_NETWORKING_vStart();
  H_DATABASE_bUpdateEverythingBoolean(FCC("IBTT"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // the controller paired, with its downriggers in the device table
  s_set("SBO1", 0x6655);
  s_set("SBO2", 0x44332211);
  static std::vector<QuandelEvent> events;
  U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, [](QuandelEvent e, QuandelEventParams*) { events.push_back(e); });
  for (size_t i = 0; i < events.size(); i++) U_QUANDEL_CONTROL_PROFILE_vHandleEvent(events[i], nullptr);
  for (int id = 1; id <= kDevices; id++) {
    jsonDeviceInfo d = {{(U8)id, 2, 3, 4, 5, 6}, (jsonDeviceId)id, "Pellor", "S", 3, TRUE};
    U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(&d);
  }
  T_QUANDEL_NETWORKING_vResetForTest();
  T_QUANDEL_NETWORKING_vStart();
  for (;;) {
    for (MBOX box : {M_VAREK_NETWORKING, M_QUANDEL_NETWORKING})
      while (RTXCMSG* m = L_MBOX_Receive(box)) {
        if (box == M_VAREK_NETWORKING)
          T_VAREK_NETWORKING_vHandleMail((GENERIC_MESSAGE*)m);
        else
          T_QUANDEL_NETWORKING_vHandleMail((GENERIC_MESSAGE*)m);
        H_MEMORY_vDumpMail(m);
      }
    // the role steps until both interfaces are up, then nothing but mail
    if (!T_VAREK_NETWORKING_bMasterInterfaceUpForTest()) T_VAREK_NETWORKING_vTick();
    if (T_QUANDEL_NETWORKING_eMode() != QuandelNetworkingModeServer) T_QUANDEL_NETWORKING_vTick();
    usleep(2000);
  }
}

// ---- the client's side: its own mailboxes and maps, which count what arrives

using Clock = std::chrono::steady_clock;
std::atomic<int> s_anchorItems{0}, s_downriggerItems{0}, s_downriggerRecords{0};
std::atomic<bool> s_heartbeat{false};

BOOLEAN s_onSetting(MBOX, GMSG_INFO* m, void*, void*)
{
  const VAREK_SETTING_CHANGE* c = (const VAREK_SETTING_CHANGE*)m->pStructMsg;
  if (c && c->FourCharId == FCC("ITHB")) s_heartbeat = true;
  else if (c) s_anchorItems++;
  return TRUE;
}
BOOLEAN s_onItem(MBOX, GMSG_INFO*, void*, void*)
{
  s_downriggerItems++;
  return TRUE;
}
BOOLEAN s_onRecord(MBOX, GMSG_INFO*, void*, void*)
{
  s_downriggerRecords++;
  return TRUE;
}
BOOLEAN s_ignore(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }

const GMSG_MAP_INFO kAnchorMap[] = {
    {GMSG_ID_VAREK_NETWORKING_SETTING_CHANGE, s_onSetting, &DT_VAREK_NETWORKING_SETTING_CHANGE, nullptr, nullptr},
    {GMSG_ID_VAREK_NETWORKING_DEVICE_INFO, s_ignore, &DT_VAREK_NETWORKING_DEVICE_INFO, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};
const GMSG_MAP_INFO kDownriggerMap[] = {
    {GMSG_ID_QUANDEL_DB_ITEM, s_onItem, &DT_QUANDEL_DB_ITEM, nullptr, nullptr},
    {GMSG_ID_QUANDEL_DEVICE_INFO, s_onRecord, &DT_QUANDEL_DEVICE_INFO, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

bool s_clientUp(void)
{
  static bool up = [] {
    s_serviceLayer("bench-acc-net-client");
    return U_GMSG_bRegisterMailbox(M_VAREK_NETWORKING, RES_VAREK_NETWORKING, SEMA_GMSG_VAREK_NETWORKING, kAnchorMap,
                                   VAREK_CLIENT_PORT) &&
           U_GMSG_bRegisterMailbox(M_QUANDEL_NETWORKING, RES_QUANDEL_NETWORKING, SEMA_GMSG_QUANDEL_NETWORKING,
                                   kDownriggerMap, QUANDEL_CLIENT_PORT);
  }();
  return up;
}

// Mail of the client's mailbox handed to its map until `done`, at most 10 s; the seconds taken.
template <typename Done>
double s_until(MBOX box, Clock::time_point start, Done done)
{
  const Clock::time_point give_up = start + std::chrono::seconds(10);
  while (!done() && Clock::now() < give_up)
    if (GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(box, 10)) {
      if (m->Cmd == CMD_ID_GMSG_RECEIVE) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m);
      H_MEMORY_vDumpMail(&m->msghdr);
    }
  return done() ? std::chrono::duration<double>(Clock::now() - start).count() : -1.0;
}

GMSG_ADDRESS s_peer(U16 port)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, HP_UDP_u32ParseAddress(kPeerIp), port);
  return a;
}

void BM_AnchorRegisterReply(benchmark::State& state)
{
  if (!s_twoUnits || !s_clientUp()) {
    state.SkipWithError("no network namespaces of our own");
    return;
  }
  for (auto _ : state) {
    s_anchorItems = 0, s_heartbeat = false;
    varekRequestDataType q = {1, 0x1234};
    const GMSG_ADDRESS to = s_peer(VAREK_MASTER_PORT);
    // the master may still be setting its interface up: asked again until it answers
    double seconds = -1;
    for (int tries = 0; tries < 50 && seconds < 0; tries++) {
      U_GMSG_bSendMsgNoReply(M_VAREK_NETWORKING, &to, GMSG_ID_VAREK_REQUEST_DATA, &DT_VAREK_REQUEST_DATA, &q, 0);
      seconds = s_until(M_VAREK_NETWORKING, Clock::now(), [] { return s_heartbeat.load(); });
    }
    if (seconds < 0) {
      state.SkipWithError("no register reply");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["items"] = s_anchorItems.load();
}
BENCHMARK(BM_AnchorRegisterReply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DownriggerRegisterReply(benchmark::State& state)
{
  if (!s_twoUnits || !s_clientUp()) {
    state.SkipWithError("no network namespaces of our own");
    return;
  }
  const int expected = 145 + kDevices + 1;  // the items, 'OBCR', the downriggers and the controller's own record
  for (auto _ : state) {
    s_downriggerItems = 0, s_downriggerRecords = 0;
    QuandelRegisterDbItems q = {1, 0x1234};
    const GMSG_ADDRESS to = s_peer(QUANDEL_MASTER_PORT);
    double seconds = -1;
    for (int tries = 0; tries < 50 && seconds < 0; tries++) {
      s_downriggerItems = 0, s_downriggerRecords = 0;
      U_GMSG_bSendMsgNoReply(M_QUANDEL_NETWORKING, &to, GMSG_ID_QUANDEL_REGISTER_DB_ITEMS, &DT_QUANDEL_REGISTER_DB_ITEMS,
                             &q, 0);
      seconds = s_until(M_QUANDEL_NETWORKING, Clock::now(),
                        [&] { return s_downriggerItems + s_downriggerRecords >= expected; });
    }
    if (seconds < 0) {
      state.SkipWithError("no register reply");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["items"] = s_downriggerItems.load();
  state.counters["records"] = s_downriggerRecords.load();
}
BENCHMARK(BM_DownriggerRegisterReply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
  // The master unit is forked before this process has any thread.
  s_twoUnits = net_test::StartPeerUnit(kUnitIp, kPeerIp, s_master) > 0;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
