// Unit-network layer: composing and parsing a status message (goal: one million a second on one
// core), and a 100 kB message from one socket to another over a veth pair in a network
// namespace of the program's own (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <poll.h>
#include <sched.h>
#include <stdlib.h>

#include <thread>

#include "gmsg.h"
#include "h_memory.h"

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

// The namespace of the program's own, entered before anything looks at the network.
static bool s_namespace()
{
  static const bool ready = unshare(CLONE_NEWNET) == 0 &&
                            system("ip link add eth0 type veth peer name eth0p && ip addr add 127.78.0.1/24 dev eth0 "
                                   "&& ip link set eth0 up && ip link set eth0p up && ip link set lo up") == 0;
  return ready;
}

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

BENCHMARK_MAIN();
