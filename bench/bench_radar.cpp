// Pulse-radar server: one image packet of 4 sweeps of 512 samples read, checked, copied to the
// radar multicast group for a registered client and mailed to the radar data task (goal: under
// 20 us), and the 54 setting changes that bring a new client up to date (goal: under 5 ms). The
// network sends are replaced by catches that free or drop what they get, so the figures are the
// server's own work. Radar client: one data datagram of the master's group (4 sweeps of 512
// samples) from the UDP input task's mail to the sweep mail for the radar data task (goal: under
// 20 us), the input mail and its body made and freed as that task and the client do.
#include <benchmark/benchmark.h>

#include <string.h>

#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "t_radar_client.h"
#include "t_radar_server.h"
#include "t_startup.h"
#include "t_sudp_in.h"
#include "u_radar_server.h"
#include "u_view.h"

static BOOLEAN s_dropCommand(const U8*, U32) { return TRUE; }
static BOOLEAN s_dropCopy(void* block, U32)
{
  H_MEMORY_vFree(block);
  return TRUE;
}
static BOOLEAN s_dropClient(const GMSG_ADDRESS*, const RADAR_SETTING_CHANGE*) { return TRUE; }

static void s_drain(MBOX m)
{
  while (RTXCMSG* mail = L_MBOX_Receive(m)) {
    if (m == M_RADAR_SERVER) T_RADAR_SERVER_vHandleMail(m, (GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

// A server with a radar view shown and one client registered.
static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
  U_RADAR_SERVER_vSetSendForTest(s_dropCommand);
  T_RADAR_SERVER_vSetMulticastForTest(s_dropCopy);
  T_RADAR_SERVER_vSetClientSendForTest(s_dropClient);
  T_RADAR_SERVER_vStart();
  T_RADAR_SERVER_vRunAsMasterForTest(1 /* start-up: no radar timers */);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), RADAR_VIEW_PRIORITY, P_NORMAL);
  s_drain(M_RADAR_SERVER);
  static GMSG_HEADER header;
  GMSG_vMakeSocketAddress(&header.SrcAddress, 0x0500A8C0, 40000);
  radarRequestDataType q = {1, 0x1234};
  GMSG_INFO info = {};
  info.pMsgHeader = &header;
  info.pStructMsg = &q;
  T_RADAR_SERVER_bHandleNewRegisterRequest(M_RADAR_SERVER_TCP, &info, nullptr, nullptr);
}

static void BM_ImagePacket(benchmark::State& state)
{
  s_setUp();
  std::vector<U8> p(44 + 4 * 256);
  p[0] = '{';
  p[37] = 4;
  p[38] = 0x00, p[39] = 0x02;
  p[40] = 0x00, p[41] = 0x04;
  for (size_t i = 44; i < p.size(); ++i) p[i] = (U8)(i * 13);
  U32 sweep = 0;
  for (auto _ : state) {
    p[42] = (U8)sweep, p[43] = (U8)(sweep >> 8);
    sweep = (sweep + 4) % 1024;
    T_RADAR_SERVER_vHandleDatagram(p.data(), (U32)p.size(), 0);
    s_drain(M_RADAR_DATA);
  }
}
BENCHMARK(BM_ImagePacket)->Unit(benchmark::kMicrosecond);

static void BM_ClientSync(benchmark::State& state)
{
  s_setUp();
  GMSG_ADDRESS client;
  GMSG_vMakeSocketAddress(&client, 0x0600A8C0, 40000);
  for (auto _ : state) benchmark::DoNotOptimize(T_RADAR_SERVER_bSynchronizeNewClientControls(&client));
}
BENCHMARK(BM_ClientSync)->Unit(benchmark::kMicrosecond);

static BOOLEAN s_noAddress(void) { return FALSE; }
static const T_RADAR_CLIENT_NET s_noNetwork = {s_noAddress, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

static void BM_ClientDataDatagram(benchmark::State& state)
{
  s_setUp();
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
  T_RADAR_CLIENT_vSetNetForTest(&s_noNetwork);
  T_RADAR_CLIENT_vStart();
  GENERIC_MESSAGE run = {};
  run.Cmd = CMD_ID_RUN_SYSTEM;
  T_RADAR_CLIENT_vHandleMail(&run);  // normal run in the radar view, no network
  std::vector<U8> p(44 + 4 * 256);
  p[0] = '{';
  p[37] = 4;
  p[38] = 0x00, p[39] = 0x02;
  p[40] = 0x00, p[41] = 0x04;
  for (size_t i = 44; i < p.size(); ++i) p[i] = (U8)(i * 13);
  U32 sweep = 0, mailed = 0;
  for (auto _ : state) {
    p[42] = (U8)sweep, p[43] = (U8)(sweep >> 8);
    sweep = (sweep + 4) % 1024;
    MSG_SUDP_IN_RECEIVE* m = (MSG_SUDP_IN_RECEIVE*)H_MEMORY_pvMalloc(sizeof *m);
    memset(m, 0, sizeof *m);
    m->GenericMessage.Cmd = CMD_ID_SUDP_IN_RECEIVE;
    m->cpMessageBody = (U8*)H_MEMORY_pvMalloc(p.size());
    memcpy(m->cpMessageBody, p.data(), p.size());
    m->u32MessageLength = (U32)p.size();
    T_RADAR_CLIENT_vHandleMail(&m->GenericMessage);
    H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);
    while (RTXCMSG* mail = L_MBOX_Receive(M_RADAR_DATA)) {
      ++mailed;
      H_MEMORY_vDumpMail(mail);
    }
  }
  state.counters["mailed"] = benchmark::Counter((double)mailed, benchmark::Counter::kAvgIterations);
  s_drain(M_RADAR_CLIENT);
}
BENCHMARK(BM_ClientDataDatagram)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
