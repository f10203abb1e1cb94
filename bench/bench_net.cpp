// Unit-network layer: composing and parsing a status message (goal: one million a second on one
// core), a 100 kB message from one socket to another over a veth pair (goal: under 2 ms),
// 1,000 requests a second answered between two units, each a process with its message tasks in
// a network namespace of its own (goal: a 99th percentile under 20 ms), filtering a directory of
// 200 attribute lists by three attributes and the difference of two such directories (goal:
// under 1 ms each), a search cycle of 100 lists appeared and 100 vanished turned into offers
// (goal: under 2 ms), the service agent's answer to a service request (goal: under 20 us), an
// offer added to or refreshed in a source list of 64 entries (goal: under 5 us), the
// network-source screen drawn on a tab of 64 offers (goal: under 10 ms), and sonar pings
// through the segmented UDP send and receive (goal: none lost, under 5 % of one core).
#include <benchmark/benchmark.h>

#include <poll.h>
#include <netinet/in.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <errno.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench_setup.h"
#include "gmsg.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "hp_udp.h"
#include "lsvc_fixture.h"
#include "net_namespace.h"
#include "slp.h"
#include "g_truetype.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_screen.h"
#include "t_ethernet_sources.h"
#include "t_gmsg.h"
#include "t_slp_client.h"
#include "t_sudp_in.h"
#include "t_sudp_out.h"
#include "temp_dir.h"
#include "u_gmsg.h"
#include "u_service_directory.h"

// Compose (header, serialized body, tokens), the header's byte image and back, and the rebuild
// of the payload a receiver does.
static void BM_ComposeParseStatus(benchmark::State& state)
{
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, 0x0100000A, SERVICE_PORT_QZ_FCID_BASE);
  GMSG_STATUS status = {2, GMSG_ID_FCID_REQUEST_DATA, 7};
  U8 wire[GMSG_HEADER_BYTES];
  for (auto _ : state) {
    GMSG_INFO m;
    GMSG_bCompose(&m, nullptr, &to, GMSG_ID_STATUS, &DT_GMSG_STATUS, &status, 7, 12, GMSG_FLAG_REPLY, FALSE, 0);
    GMSG_vEncodeHeader(m.pMsgHeader, wire);
    GMSG_vDecodeHeader(wire, m.pMsgHeader);
    m.bReceived = TRUE;
    GMSG_bParse(&m, &DT_GMSG_STATUS);
    benchmark::DoNotOptimize(((GMSG_STATUS*)m.pStructMsg)->u64Token);
    GMSG_bFree(&m);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeParseStatus);

// The two units' namespaces, made by main before any thread exists.
static const char UNIT_IP[] = "127.79.0.1";
static const char PEER_IP[] = "127.79.0.2";
enum { SERVER_PORT = 53500, CLIENT_PORT = 53504 };
static bool s_bTwoUnits = false;

static bool s_namespace() { return s_bTwoUnits; }

static void BM_Transfer100kB(benchmark::State& state)
{
  static const GMSG_MAP_INFO map[] = {{0, nullptr, nullptr, nullptr, nullptr}};
  GMSG_MAILBOX mb;
  if (!s_namespace() || !GMSG_bInitSocketMailbox(&mb, map, 52100, 4, 0, 0, 0, FALSE, 0)) {
    state.SkipWithError("no network namespace of our own");
    return;
  }
  GMSG_SOCKET link, served;
  GMSG_bNewSocket(&link, &mb.MsgAddress);
  while (!GMSG_bAcceptMessage(&mb, &served)) std::this_thread::yield();
  static U8 bytes[100000];
  C_BUFFER payload = {(int)sizeof bytes - 4, bytes};
  GMSG_INFO out;
  GMSG_bCompose(&out, nullptr, &mb.MsgAddress, GMSG_ID_TEST, &DT_BUFFER, &payload, 1, GMSG_TOKEN_NONE, 0, FALSE, 0);
  for (auto _ : state) {
    std::thread sender([&] { GMSG_bSendSocket(&out, &link.Socket, FALSE); });
    struct pollfd ready = {served.Socket.nSocket, POLLIN, 0};
    while (!GMSG_bMsgAvailable(&served.Socket, nullptr)) poll(&ready, 1, 100);
    GMSG_INFO in;
    if (!GMSG_bReceiveSocket(&served.Socket, &in)) state.SkipWithError("receive failed");
    sender.join();
    GMSG_bFree(&in);
  }
  GMSG_bFree(&out);
  GSOCKET_bClose(&link.Socket);
  GSOCKET_bClose(&served.Socket);
  GMSG_bCloseMailbox(&mb);
}
BENCHMARK(BM_Transfer100kB)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------------------------------------
// Requests between two units

static GMSG_ADDRESS s_at(const char* ip, U16 port)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, HP_UDP_u32ParseAddress(ip), port);
  return a;
}

static void s_serviceLayer(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  bench_setup::ServiceLayer("bench-net");
}

static void s_startUnit(void)
{
  static bool started = false;
  if (started) return;
  started = true;
  s_serviceLayer();
  lsvc_test::StartTask(GMSGTASK, T_GMSG_vMain);
  lsvc_test::StartTask(GMSGSOCKETTASK, T_GMSG_vSocketMain);
}

// The answering unit: every GMSG_ID_TEST request gets a status reply, for ever.
static BOOLEAN s_answer(MBOX mbox, GMSG_INFO* m, void*, void*) { return U_GMSG_bReplyWithStatus(mbox, m, 0); }

static int s_serve(void)
{
  static const GMSG_MAP_INFO map[] = {{GMSG_ID_TEST, s_answer, &DT_GMSG_STATUS, nullptr, nullptr},
                                      {0, nullptr, nullptr, nullptr, nullptr}};
  s_startUnit();
  while (!U_GMSG_bRegisterMailbox(M_GMSG_TEST, RES_GMSG_TEST, SEMA_GMSG_TEST, map, SERVER_PORT)) sleep(1);
  for (;;) {
    GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(M_GMSG_TEST, 1000);
    if (!m) continue;
    if (m->Cmd == CMD_ID_GMSG_RECEIVE) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m);
    H_MEMORY_vDumpMail(&m->msghdr);
  }
}

using Clock = std::chrono::steady_clock;
static std::vector<Clock::time_point> s_sent, s_answered;

static BOOLEAN s_onStatus(MBOX, GMSG_INFO* m, void*, void*)
{
  const U64 token = ((GMSG_STATUS*)m->pStructMsg)->u64Token;
  const GMSG_STATUS* status = (GMSG_STATUS*)m->pStructMsg;
  if (token < s_answered.size() && status->u32MsgStatus == 0) s_answered[token] = Clock::now();
  return TRUE;
}

// Requests leave every millisecond from a task of their own; this thread takes the replies.
// Latency is request to reply at the requester's map; a request not answered within 10 s counts
// as lost.
static void BM_RequestsBetweenTwoUnits(benchmark::State& state)
{
  static const GMSG_MAP_INFO map[] = {{GMSG_ID_STATUS, s_onStatus, &DT_GMSG_STATUS, nullptr, nullptr},
                                      {0, nullptr, nullptr, nullptr, nullptr}};
  if (!s_bTwoUnits) {
    state.SkipWithError("no network namespaces of our own");
    return;
  }
  s_startUnit();
  // The mailbox and its port are the process's: registered by the first repetition and kept
  // for the others.
  static const bool registered =
      U_GMSG_bRegisterMailbox(M_GMSG_TEST, RES_GMSG_TEST, SEMA_GMSG_TEST, map, CLIENT_PORT);
  if (!registered) {
    state.SkipWithError("no mailbox");
    return;
  }
  const GMSG_ADDRESS server = s_at(PEER_IP, SERVER_PORT);
  GMSG_STATUS payload = {1, 2, 3};
  // The peer unit is up once a first request is answered; the replies a repetition before this
  // one left late are taken meanwhile.
  s_sent.assign(1, Clock::now());
  s_answered.assign(1, Clock::time_point{});
  for (int tries = 0; tries < 100 && s_answered[0] == Clock::time_point{}; ++tries) {
    U_GMSG_bRequest(M_GMSG_TEST, &server, GMSG_ID_TEST, &DT_GMSG_STATUS, &payload, 0);
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(100);
    while (Clock::now() < until)
      if (GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(M_GMSG_TEST, 10)) {
        if (m->Cmd == CMD_ID_GMSG_RECEIVE) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m);
        H_MEMORY_vDumpMail(&m->msghdr);
      }
  }
  const size_t n = (size_t)state.range(0);
  for (auto _ : state) {
    s_sent.assign(n, Clock::time_point{});
    s_answered.assign(n, Clock::time_point{});
    std::atomic<size_t> failed{0};
    const Clock::time_point start = Clock::now();
    // A task of its own: the lock layer tells holders apart by task.
    const int finished = lsvc_test::g_finished[GMSGTESTTASK].load();
    lsvc_test::StartTask(GMSGTESTTASK, [&] {
      GMSG_STATUS body = {1, 2, 3};
      for (size_t i = 0; i < n; ++i) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(1000 * i));
        s_sent[i] = Clock::now();
        if (!U_GMSG_bRequest(M_GMSG_TEST, &server, GMSG_ID_TEST, &DT_GMSG_STATUS, &body, i)) ++failed;
      }
    });
    const Clock::time_point deadline = start + std::chrono::milliseconds(n) + std::chrono::seconds(10);
    size_t answered = 0;
    while (answered < n && Clock::now() < deadline) {
      GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(M_GMSG_TEST, 100);
      if (!m) continue;
      if (m->Cmd == CMD_ID_GMSG_RECEIVE) {
        U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m);
        ++answered;  // a status, whichever request it answers
      }
      H_MEMORY_vDumpMail(&m->msghdr);
    }
    while (lsvc_test::g_finished[GMSGTESTTASK].load() == finished) L_CLOCK_Sleep(10);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> ms;
    for (size_t i = 0; i < n; ++i)
      if (s_answered[i] != Clock::time_point{})
        ms.push_back(std::chrono::duration<double, std::milli>(s_answered[i] - s_sent[i]).count());
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, (size_t)(q * ms.size()))]; };
    state.counters["answered"] = (double)ms.size();
    state.counters["lost"] = (double)(n - ms.size());
    state.counters["send_failed"] = (double)failed.load();
    state.counters["answered_per_s"] = ms.size() / seconds;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
  }
}
BENCHMARK(BM_RequestsBetweenTwoUnits)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200 attribute lists as a search cycle finds them: ten kinds of service of twenty units (or of
// the first `units`).
static ServiceDirectoryType* s_cycle(int shift, int units = 20)
{
  static const char* kinds[] = {"sonarChirpStream", "sonar2DStream", "sonarDIChirpStream", "sonarSIChirpStream",
                                "gpsStream", "temperatureStream", "navigation", "client", "sonar360Stream", "radarMaster"};
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  char list[SERVICE_DIRECTORY_LIST_BYTES];
  for (int unit = 0; unit < units; ++unit)
    for (int k = 0; k < 10; ++k) {
      snprintf(list, sizeof list,
               "(service=%s),(instance=base),(address=127.82.0.%d),(port=50688),(unitname=Unit %d),(modelstring=Model "
               "%d),(unitmodel=70),(m2=119),(transducer=%d),(transducer-beams=%u),(macaddress=00:1c:%02x:00:00:%02x),"
               "(supported-beams=65535),(multicastaddress=239.0.82.%d)",
               kinds[k], unit + 1, unit, unit % 7, 18 + shift, 0x40F0u, unit, unit + shift, unit);
      U_SERVICE_DIRECTORY_bAddElement(d, list);
    }
  return d;
}

static void BM_DirectoryFilterThreeAttributes(benchmark::State& state)
{
  ServiceDirectoryType* d = s_cycle(0);
  for (auto _ : state) {
    ServiceDirectoryType* found = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(
        d, "(service=sonarChirpStream)", "(macaddress=00:1c:0c:00:00:0c)", "(instance=base)", nullptr);
    benchmark::DoNotOptimize(found);
    U_SERVICE_DIRECTORY_vFree(found);
  }
  U_SERVICE_DIRECTORY_vFree(d);
}
BENCHMARK(BM_DirectoryFilterThreeAttributes)->Unit(benchmark::kMicrosecond);

static void BM_DirectoryDifference(benchmark::State& state)
{
  ServiceDirectoryType* a = s_cycle(0);
  ServiceDirectoryType* b = s_cycle(1);  // every list changed
  for (auto _ : state) {
    ServiceDirectoryType* added = U_SERVICE_DIRECTORY_pcSetDifference(a, b);
    benchmark::DoNotOptimize(added);
    U_SERVICE_DIRECTORY_vFree(added);
  }
  U_SERVICE_DIRECTORY_vFree(a);
  U_SERVICE_DIRECTORY_vFree(b);
}
BENCHMARK(BM_DirectoryDifference)->Unit(benchmark::kMicrosecond);

// One search cycle's change turned into offers: 100 lists of ten units appeared (sonar, GPS and
// temperature services among them become source-list offers) and the 100 lists of ten other
// units vanished (their offers greyed). The two sets swap roles each iteration.
static U32 s_allBeams(void) { return 0xFFFF; }
static void BM_CycleOfListsIntoOffers(benchmark::State& state)
{
  s_serviceLayer();
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x123456, P_NORMAL);
  T_ETHERNET_CALLS calls = {};
  calls.pfnSupportedBeams = s_allBeams;
  T_ETHERNET_vSetCalls(&calls);
  T_ETHERNET_vRemoveAllNetSources();
  ServiceDirectoryType* sets[2] = {s_cycle(0, 10), s_cycle(10, 10)};  // other MACs, other units
  T_SLP_CLIENT_vUpdateMenus(sets[0], TRUE);
  int n = 0;
  for (auto _ : state) {
    T_SLP_CLIENT_vUpdateMenus(sets[(n + 1) % 2], TRUE);
    T_SLP_CLIENT_vUpdateMenus(sets[n % 2], FALSE);
    ++n;
    state.PauseTiming();
    for (MBOX m : {M_PING, M_WTEMP, M_NMEA, M_NAV})
      while (RTXCMSG* r = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(r);
    state.ResumeTiming();
  }
  U_SERVICE_DIRECTORY_vFree(sets[0]);
  U_SERVICE_DIRECTORY_vFree(sets[1]);
  T_ETHERNET_vRemoveAllNetSources();
  T_ETHERNET_vSetCalls(nullptr);
}
BENCHMARK(BM_CycleOfListsIntoOffers)->Unit(benchmark::kMicrosecond);

// A service request with an instance and an address, against a unit of twelve services.
static void BM_AnswerServiceRequest(benchmark::State& state)
{
  SLPHandle h = nullptr;
  SLPOpen("en", SLP_FALSE, &h);
  static const char* names[] = {"sonarChirpStream", "sonar2DStream", "sonarDIChirpStream", "sonarDIStream",
                                "sonarSIChirpStream", "sonarSIStream", "gpsStream", "temperatureStream",
                                "navigation", "client", "sonar360Stream", "radarMaster"};
  for (const char* n : names) {
    const std::string url = std::string("service:") + n + ".vornalith://127.82.0.1:50688/base";
    const std::string attrs = std::string("(service=") + n +
                              "),(instance=base),(address=127.82.0.1),(port=50688),(unitname=Unit 1),(modelstring=Model "
                              "1),(unitmodel=70),(m2=119),(transducer=18),(transducer-beams=16624),(macaddress=00:1c:01:"
                              "00:00:01),(supported-beams=65535),(multicastaddress=239.0.82.1)";
    SLPReg(h, url.c_str(), 65535, "", attrs.c_str(), SLP_TRUE, [](SLPHandle, SLPError, void*) {}, nullptr);
  }
  std::vector<U8> q = {2, 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0x12, 0x34, 0, 2, 'e', 'n'};
  auto text = [&](const std::string& t) {
    q.push_back((U8)(t.size() >> 8));
    q.push_back((U8)t.size());
    q.insert(q.end(), t.begin(), t.end());
  };
  text("127.82.0.2");
  text("service:gpsStream.vornalith");
  text("DEFAULT");
  text("(&(instance=base)(address=127.82.0.1))");
  text("");
  q[4] = (U8)q.size();
  U8 reply[SLP_MTU];
  for (auto _ : state) {
    const U32 n = SLP_u32AnswerRequest(q.data(), (U32)q.size(), 0x0200527F, TRUE, 0x0100527F, reply, sizeof reply);
    benchmark::DoNotOptimize(n);
  }
  SLP_vForgetRegistrations();
  SLPClose(h);
}
BENCHMARK(BM_AnswerServiceRequest)->Unit(benchmark::kMicrosecond);

// Sonar pings as a server sends them to a client, through this unit's segmented UDP send and
// receive on the namespace's own address, against plain sendmmsg/recvmmsg of the same datagrams:
// 30 pings a second of 21 segments (21,000 bytes) and 10 a second of 88 segments (90,000 bytes,
// each a burst of 88 datagrams), two seconds of each. Arguments: segments a ping; 0 the unit's
// tasks' code, 1 the plain calls. Counters: cpu_pct, the sending and the receiving thread's CPU
// time over the run's wall time (in % of one core); lost, pings (or for the plain calls,
// datagrams) not received.
static double s_threadCpuSeconds(void)
{
  timespec t = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

static void BM_SegmentedPings(benchmark::State& state)
{
  s_serviceLayer();
  const U32 segments = (U32)state.range(0);
  const bool plain = state.range(1) != 0;
  const int rate = segments <= 21 ? 30 : 10, pings = rate * 2;
  const U32 length = segments * 1000;
  const U16 port = plain ? 45401 : 45400;  // the unit's slot closes its socket in its own time
  const U32 self = HP_UDP_u32ParseAddress(UNIT_IP);
  std::vector<U8> ping(length);
  for (U32 i = 0; i < length; ++i) ping[i] = (U8)(i * 13);
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::atomic<int> received{0};
    std::atomic<double> receiverCpu{0};
    int readFd = -1;
    if (plain) {
      readFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      sockaddr_in a = {};
      a.sin_family = AF_INET;
      a.sin_port = htons(port);
      a.sin_addr.s_addr = self;
      if (readFd < 0 || bind(readFd, (sockaddr*)&a, sizeof a) != 0) {
        state.SkipWithError(strerror(errno));
        break;
      }
    } else {
      T_SUDP_IN_vInit();
      MSG_SUDP_IN_REGISTER r = {};
      r.GenericMessage.Cmd = CMD_ID_SUDP_IN_REGISTER;
      r.doRegister = TRUE;
      r.port = port;
      r.mailBox = M_NETPING;
      r.isRaw = 1;
      r.isMultiPacket = 1;
      r.uiSourceType = 1;
      snprintf(r.mcastAddress, sizeof r.mcastAddress, "0");
      T_SUDP_IN_vHandleMail(&r.GenericMessage);
    }
    std::thread receiver([&] {
      const double cpu0 = s_threadCpuSeconds();
      if (plain) {
        enum { BATCH = 64 };
        static U8 buffers[BATCH][SUDP_SEGMENT_BYTES];
        mmsghdr msgs[BATCH] = {};
        iovec iov[BATCH];
        for (int i = 0; i < BATCH; ++i) {
          iov[i] = {buffers[i], sizeof buffers[i]};
          msgs[i].msg_hdr.msg_iov = &iov[i];
          msgs[i].msg_hdr.msg_iovlen = 1;
        }
        pollfd p = {readFd, POLLIN, 0};
        while (!stop) {
          if (poll(&p, 1, 5) <= 0) continue;
          const int n = recvmmsg(readFd, msgs, BATCH, MSG_DONTWAIT, nullptr);
          if (n > 0) received += n;
        }
      } else {
        while (!stop) {
          T_SUDP_IN_vRound(5);
          while (RTXCMSG* m = L_MBOX_Receive(M_NETPING)) {
            auto* r = (MSG_SUDP_IN_RECEIVE*)m;
            if (r->GenericMessage.Cmd == CMD_ID_SUDP_IN_RECEIVE) {
              if (r->u32MessageLength >= length) ++received;
              H_MEMORY_vFree(r->cpMessageBody);
            }
            H_MEMORY_vDumpMail(m);
          }
        }
      }
      receiverCpu = s_threadCpuSeconds() - cpu0;
    });

    GSOCKET out = {-1, {}, 0, FALSE, FALSE};
    GSOCKET_bCreateUdp(&out, self, 0, TRUE, 0, FALSE);
    const GSOCKET_ADDRESS to = {self, port, 0, 0};
    // The plain sender's datagrams, made once: the same 1,040-byte segments.
    std::vector<std::vector<U8>> datagrams(segments, std::vector<U8>(SUDP_SEGMENT_BYTES, 0));
    sockaddr_in dest = {};
    dest.sin_family = AF_INET;
    dest.sin_port = htons(port);
    dest.sin_addr.s_addr = self;
    std::vector<mmsghdr> msgs(segments);
    std::vector<iovec> iov(segments);
    for (U32 i = 0; i < segments; ++i) {
      const U32 head[4] = {0, i, segments, length};
      memcpy(datagrams[i].data(), head, sizeof head);
      memcpy(datagrams[i].data() + 16, ping.data() + i * 1024, std::min<U32>(1024, length - std::min(length, i * 1024)));
      iov[i] = {datagrams[i].data(), datagrams[i].size()};
      msgs[i] = {};
      msgs[i].msg_hdr.msg_name = &dest;
      msgs[i].msg_hdr.msg_namelen = sizeof dest;
      msgs[i].msg_hdr.msg_iov = &iov[i];
      msgs[i].msg_hdr.msg_iovlen = 1;
    }

    const auto start = std::chrono::steady_clock::now();
    const double senderCpu0 = s_threadCpuSeconds();
    for (int n = 0; n < pings; ++n) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * n / rate));
      if (plain) {
        for (U32 i = 0; i < segments; ++i) ((U32*)datagrams[i].data())[0] = (U32)n;
        for (U32 sent = 0; sent < segments;) {
          const int k = sendmmsg(out.nSocket, msgs.data() + sent, segments - sent, 0);
          if (k <= 0) break;
          sent += (U32)k;
        }
      } else {
        T_SUDP_OUT_s32SudpSend(ping.data(), length, (U32)n, &out, &to);
      }
    }
    const double senderCpu = s_threadCpuSeconds() - senderCpu0;
    const int expected = plain ? pings * (int)segments : pings;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (received < expected && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop = true;
    receiver.join();
    GSOCKET_bClose(&out);
    if (plain) {
      close(readFd);
    } else {
      MSG_SUDP_IN_REGISTER r = {};
      r.GenericMessage.Cmd = CMD_ID_SUDP_IN_REGISTER;
      r.doRegister = FALSE;
      r.port = port;
      r.mailBox = M_NETPING;
      r.uiSourceType = 1;
      T_SUDP_IN_vHandleMail(&r.GenericMessage);
    }
    state.SetIterationTime(wall);
    state.counters["cpu_pct"] = 100.0 * (senderCpu + receiverCpu) / wall;
    state.counters["lost"] = expected - received;
  }
}
BENCHMARK(BM_SegmentedPings)->Args({21, 0})->Args({21, 1})->Args({88, 0})->Args({88, 1})->Iterations(1)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  // The answering unit is forked before this process has any thread.
  s_bTwoUnits = net_test::StartPeerUnit(UNIT_IP, PEER_IP, s_serve) > 0;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// A peer's offer refreshed in a full list of 64 entries (found by unit and transducer, its texts
// rebuilt), and one added to a list of 63 and taken out again.
static void BM_OfferInAListOf64(benchmark::State& state)
{
  s_serviceLayer();
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x123456, P_NORMAL);
  T_ETHERNET_vRemoveAllNetSources();
  const bool add = state.range(0) != 0;
  char name[16];
  for (U32 unit = 1; unit <= (add ? 63u : 64u); ++unit) {
    snprintf(name, sizeof name, "Unit %u", (unsigned)unit);
    const NETSRC_OFFER o = {name, 70, 18, 0x40F0, unit, NETSRC_SONAR_2D, FALSE, FALSE, "Model"};
    T_ETHERNET_vAddNetSource(&o);
  }
  const NETSRC_OFFER last = {"Unit 64", 70, 18, 0x40F0, add ? 0x7777u : 64u, NETSRC_SONAR_2D, FALSE, FALSE, "Model"};
  for (auto _ : state) {
    T_ETHERNET_vAddNetSource(&last);
    if (add) {
      state.PauseTiming();
      T_ETHERNET_vDeleteNetSource(0x7777, 18, NETSRC_SONAR_2D);  // greyed, still listed
      T_ETHERNET_vRemoveAllNetSources();
      for (U32 unit = 1; unit <= 63; ++unit) {
        snprintf(name, sizeof name, "Unit %u", (unsigned)unit);
        const NETSRC_OFFER o = {name, 70, 18, 0x40F0, unit, NETSRC_SONAR_2D, FALSE, FALSE, "Model"};
        T_ETHERNET_vAddNetSource(&o);
      }
      state.ResumeTiming();
    }
  }
  T_ETHERNET_vRemoveAllNetSources();
}
BENCHMARK(BM_OfferInAListOf64)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The network-source screen on a sonar tab of 64 offers with the last one highlighted: the
// whole panel, its rows (the visible ones) and the column texts that are measured and split.
static void BM_DrawSourceScreen64(benchmark::State& state)
{
  s_serviceLayer();
  G_TRUETYPE_bInit();
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x123456, P_NORMAL);
  T_ETHERNET_vRemoveAllNetSources();
  char name[16];
  for (U32 unit = 1; unit <= 64; ++unit) {
    snprintf(name, sizeof name, "Unit %u", (unsigned)unit);
    const NETSRC_OFFER o = {name, 70, 18, 0x40F0, unit, NETSRC_SONAR_2D, FALSE, FALSE, "ORNAX 12 MEGA SI GPS"};
    T_ETHERNET_vAddNetSource(&o);
  }
  T_ETHERNET_vNetworkSourceSetup();
  T_ETHERNET_vSetActiveTab(0);
  std::vector<U32> storage(800 * 480 / 2);
  BITMAP header;
  BITMAP* page = G_BUFFERS_pCreateBitmap(800, 480, &header, storage.data());
  for (auto _ : state) T_ETHERNET_vDrawNetSourceMenu(page, nullptr);
  T_ETHERNET_vRemoveEthMenus();
  T_ETHERNET_vRemoveAllNetSources();
}
BENCHMARK(BM_DrawSourceScreen64)->Unit(benchmark::kMillisecond);
