// The network ping receive task (see the header). Its registration of the 2-D source with the
// sonar server it is given (KORVEL_SONAR_SERVER) is a stand-in that is real code for now: it
// takes the place of service discovery until the unit network finds its servers itself.
#include "t_net_ping_receive.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "hp_udp.h"
#include "l_mbox.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_n_ping_gmsg.h"
#include "t_n_ping_net.h"
#include "t_startup.h"
#include "u_ping.h"

typedef struct {
  S32 fd;
  U32 u32Group, u32Port;
  std::vector<U8> buffer;  // the joiner's
  SONAR_RECORD_JOINER joiner;
} STREAM;

typedef struct {
  BOOLEAN bActive;
  GMSG_ADDRESS server;
  U32 u32LastHeardMs;
} SERVER_MONITOR;

static const U32 IDLE_WAIT_MS = 20;
static const U32 SILENT_CLIENTS_MAX = 8;

static std::mutex s_lock;  // monitors and transducers: set from the ping task, read here
static SERVER_MONITOR s_monitors[NUM_SONAR_SOURCES];
static U32 s_serverTransducer[NUM_SONAR_SOURCES];
static std::vector<STREAM> s_streams;
static U32 s_ownIp, s_serverIp, s_lastRequestMs;
static std::atomic<BOOLEAN> s_fellBack{FALSE};
static PING_DESCRIPTOR s_scratch;  // a received ping before it gets a descriptor of the pool

static U32 s_nowMs(void) { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

void T_NET_PING_RECEIVE_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType)
{
  log_me("[%d]%s: u32SonarSource=[%X],u16SourceType=[%u]", __LINE__, "T_NET_PING_RECEIVE_vUpdateSonarSource",
         u32SonarSource, (unsigned)u16SourceType);
}

void T_NET_PING_RECEIVE_vServerMonitor(U32 u32Source, const GMSG_ADDRESS* pServer, BOOLEAN bActive)
{
  if (u32Source >= NUM_SONAR_SOURCES) return;
  std::lock_guard<std::mutex> g(s_lock);
  s_monitors[u32Source].bActive = bActive;
  if (pServer) s_monitors[u32Source].server = *pServer;
  s_monitors[u32Source].u32LastHeardMs = s_nowMs();
}

void T_NET_PING_RECEIVE_vServerHeard(U32 u32Source)
{
  if (u32Source >= NUM_SONAR_SOURCES) return;
  std::lock_guard<std::mutex> g(s_lock);
  s_monitors[u32Source].u32LastHeardMs = s_nowMs();
}

void T_NET_PING_RECEIVE_vServerTransducer(U32 u32Source, U32 u32Transducer)
{
  std::lock_guard<std::mutex> g(s_lock);
  if (u32Source < NUM_SONAR_SOURCES) s_serverTransducer[u32Source] = u32Transducer;
}

U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32, U32, U32 u32Source)
{
  std::lock_guard<std::mutex> g(s_lock);
  return u32Source < NUM_SONAR_SOURCES ? s_serverTransducer[u32Source] : 0;
}

void T_NET_PING_RECEIVE_vServerLost(void)
{
  for (U16 s = 0; s < NUM_SONAR_SOURCES; ++s)
    if (U_PING_eGetNetworkClientState(s) != NETWORK_CLIENT_STATE_CONNECTED &&
        U_PING_eGetNetworkClientState(s) != NETWORK_CLIENT_STATE_LOCAL)
      T_N_PING_vSwitchToLocalSonar(s);
}

// ----- the streams -----

static void s_applyStreamRequests(void)
{
  SONAR_STREAM_REQUEST r;
  while (T_N_PING_GMSG_bNextStreamRequest(&r)) {
    for (size_t i = 0; i < s_streams.size(); ++i) {
      if (s_streams[i].u32Group != r.u32Group || s_streams[i].u32Port != r.u32Port) continue;
      if (!r.bJoin) {
        HP_UDP_bMulticast(s_streams[i].fd, r.u32Group, s_ownIp, FALSE);
        HP_UDP_vClose(s_streams[i].fd);
        s_streams.erase(s_streams.begin() + (long)i);
      }
      r.bJoin = FALSE;  // already joined, or just left
      break;
    }
    if (!r.bJoin) continue;
    const S32 fd = HP_UDP_s32Open(r.u32Group, (U16)r.u32Port);
    if (fd < 0 || !HP_UDP_bMulticast(fd, r.u32Group, s_ownIp, TRUE)) {
      log_me("[%d]%s: cannot join %08X port %u\n", __LINE__, "T_NET_PING_RECEIVE_vMain", r.u32Group, r.u32Port);
      HP_UDP_vClose(fd);
      continue;
    }
    s_streams.push_back({fd, r.u32Group, r.u32Port, std::vector<U8>(SONAR_RAW_RECORD_MAX_BYTES), {}});
    s_streams.back().joiner.pu8Buffer = s_streams.back().buffer.data();
  }
}

static void s_takeRecord(const U8* pu8, U32 n)
{
  if (!T_N_PING_SHARE_bDecodeRawRecord(pu8, n, &s_scratch, PING_SAMPLE_BUFFER_BYTES)) return;
  T_N_PING_vTakeNetworkPing(&s_scratch);
}

static BOOLEAN s_readSockets(U8* buffer)
{
  BOOLEAN any = FALSE;
  U32 from = 0;
  U16 port = 0;
  S32 n;
  while ((n = HP_UDP_s32Receive(T_N_PING_GMSG_s32Socket(), buffer, HP_UDP_MAX_DATAGRAM, &from, &port, 0)) > 0) {
    any = TRUE;
    T_N_PING_GMSG_vHeard(from);
    MSG_SONAR_GMSG_RECEIVE* m = T_N_PING_GMSG_pMakeMail(buffer, (U32)n, from, port);
    if (m) L_MBOX_Send(M_PING, &m->header.msghdr, NORMAL_PRIORITY, 0);
  }
  for (STREAM& st : s_streams)
    while ((n = HP_UDP_s32Receive(st.fd, buffer, HP_UDP_MAX_DATAGRAM, &from, &port, 0)) > 0) {
      any = TRUE;
      const U8* record = nullptr;
      const U32 whole = T_N_PING_SHARE_u32JoinPiece(&st.joiner, buffer, (U32)n, &record);
      if (whole) s_takeRecord(record, whole);
    }
  return any;
}

static void s_waitForData(void)
{
  std::vector<S32> fds{T_N_PING_GMSG_s32Socket()};
  for (const STREAM& st : s_streams) fds.push_back(st.fd);
  HP_UDP_bWaitAny(fds.data(), (U32)fds.size(), IDLE_WAIT_MS);
}

// ----- monitors -----

static void s_mailPeerGone(CMD_ID cmd, const GMSG_ADDRESS* peer)
{
  auto* m = (MSG_GMSG_DISCONNECT*)H_MEMORY_pvCalloc(1, sizeof(MSG_GMSG_DISCONNECT));
  m->GenericMessage.Cmd = cmd;
  m->Address = *peer;
  L_MBOX_Send(M_PING, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0);
}

static void s_checkMonitors(void)
{
  const U32 now = s_nowMs();
  {
    std::lock_guard<std::mutex> g(s_lock);
    for (SERVER_MONITOR& m : s_monitors) {
      if (!m.bActive || now - m.u32LastHeardMs <= SONAR_SERVER_SILENCE_MS) continue;
      m.bActive = FALSE;
      s_fellBack = TRUE;  // no new choice of that server: this unit's own sonar takes over
      log_me("[%d]%s: server %08X silent\n", __LINE__, "T_NET_PING_RECEIVE_vMain", m.server.uAddr.Socket.u32Address);
      s_mailPeerGone(CMD_ID_SERVER_MONITOR_TIMEOUT, &m.server);
    }
  }
  U32 ips[SILENT_CLIENTS_MAX];
  const U32 n = T_N_PING_GMSG_u32SilentClients(now, SONAR_CLIENT_SILENCE_MS, ips, SILENT_CLIENTS_MAX);
  for (U32 i = 0; i < n; ++i) {
    GMSG_ADDRESS a;
    GMSG_vMakeSocketAddress(&a, ips[i], SERVICE_PORT_QZ_SONAR_BASE);
    s_mailPeerGone(CMD_ID_GMSG_DISCONNECT, &a);
  }
}

// ----- registering with the given server -----

static void s_sendRequest(void)
{
  const sonarRequestDataType r = {1, SONAR_CLIENT_PING_ARRAY_LIMIT, SONAR_SOURCE_2D};
  U8 bytes[SONAR_REQUEST_BYTES];
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, s_serverIp, SERVICE_PORT_QZ_SONAR_BASE);
  T_N_PING_GMSG_bSend(&server, GMSG_ID_SONAR_REQUEST_DATA, bytes, T_N_PING_SHARE_u32EncodeRequest(&r, bytes));
  s_lastRequestMs = s_nowMs();
}

// The ping task's own view of the system state, not 'CCST': the ping task chooses its own sonar
// for every source when it takes the state change, which can be well after 'CCST' was written,
// and a choice of the server made before that would be undone (and made again, rebuilding
// every sonar menu and view twice).
static BOOLEAN s_running(void) { return U_PING_eGetSystemState() == STATE_NORMAL_RUN; }

// The choice of the given server follows a little after the ping task's own choice.
static void s_register2D(void)
{
  static U32 s_runningSinceMs;
  if (s_serverIp == 0 || s_fellBack) return;
  if (!s_running()) {
    s_runningSinceMs = 0;
    return;
  }
  if (s_runningSinceMs == 0) s_runningSinceMs = s_nowMs() | 1;
  if (s_nowMs() - s_runningSinceMs < SONAR_CHOICE_DELAY_MS) return;
  const NETWORK_CLIENT_STATE st = U_PING_eGetNetworkClientState(SONAR_SOURCE_2D);
  if (st != NETWORK_CLIENT_STATE_REGISTER && st != NETWORK_CLIENT_STATE_CONNECTED) {
    log_me("[%d]%s: sonar server %08X for source 0\n", __LINE__, "T_NET_PING_RECEIVE_vMain", s_serverIp);
    T_N_PING_vSwitchToNetworkSonar(SONAR_SOURCE_2D, 0, s_serverIp >> 8);
    GMSG_ADDRESS server;
    GMSG_vMakeSocketAddress(&server, s_serverIp, SERVICE_PORT_QZ_SONAR_BASE);
    U_PING_vSetServerAddress(server, SONAR_SOURCE_2D);
    U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_REGISTER, SONAR_SOURCE_2D);
    T_N_PING_vJoinPingStream(SONAR_SOURCE_2D, s_serverIp);
    s_sendRequest();
  } else if (st == NETWORK_CLIENT_STATE_REGISTER && s_nowMs() - s_lastRequestMs > SONAR_REQUEST_RETRY_MS) {
    s_sendRequest();
  }
}

// ----- the task -----

static void s_drainMail(void)
{
  RTXCMSG* mail;
  while ((mail = L_MBOX_Receive(M_NETPING)) != nullptr) H_MEMORY_vDumpMail(mail);
}

void T_NET_PING_RECEIVE_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_NET_PING_RECEIVE_vMain", (long)syscall(SYS_gettid));
  s_ownIp = HP_UDP_u32OwnAddress();
  while (!H_DATABASE_bFetchU32(FCC("TPNG"), nullptr, nullptr, nullptr)) L_CLOCK_Sleep(50);
  if (s_ownIp == 0 || !T_N_PING_GMSG_bOpen(s_ownIp)) {
    log_me("[%d]%s: no network (address %08X)\n", __LINE__, "T_NET_PING_RECEIVE_vMain", s_ownIp);
    for (;;) {
      RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(M_NETPING, 1000);
      if (mail) H_MEMORY_vDumpMail(mail);
      s_drainMail();
    }
  }
  log_me("[%d]%s: network address %08X\n", __LINE__, "T_NET_PING_RECEIVE_vMain", s_ownIp);
  s_serverIp = HP_UDP_u32SonarServerAddress();
  s_scratch.pu8RawSonarData = (U8*)H_MEMORY_pvMalloc(PING_SAMPLE_BUFFER_BYTES);
  T_N_PING_vCreateNetworkDestinations();
  std::vector<U8> buffer(HP_UDP_MAX_DATAGRAM);
  for (;;) {
    s_drainMail();
    s_applyStreamRequests();
    if (!s_readSockets(buffer.data())) s_waitForData();
    s_checkMonitors();
    s_register2D();
  }
}
