// The autopilot link's cryptography: a motor command composed into its encrypted body and read
// back as the motor's answer would be, and single AES blocks enciphered beside OpenSSL's own
// AES-128-ECB over the same bytes. Counters: the bytes enciphered, so that vanished work shows.
// The autopilot's state: a status change and an operation status handled as received, settings
// writes and the answer included (goal: under 50 us each). The simulated motor: one tick along a
// 352-point Trailix with a new target and its sums (goal: under 20 us).
// The motor's waypoint query over a full store, sorted by name (goal: under 5 ms).
// The motor's GPS fix handled, its eleven items written (goal: under 50 us). One draw of the
// remote panel with ten entries or more in its list (goal: under 2 ms on one core).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <stdio.h>
#include <string.h>

#include <vector>

#include "bench_setup.h"
#include "corviotypes.h"
#include "gp_navig.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_utils.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_corvio.h"
#include "t_corvio_config.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_remote.h"
#include "g_truetype.h"
#include "g_bmp.h"
#include "t_corvio_sim.h"
#include "t_corvio_state.h"
#include "t_corvio_waypt.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr.h"
#include "temp_dir.h"
#include "u_aes.h"
#include "u_convert.h"
#include "u_kxcrypt.h"

namespace {

const U8 kKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

void BM_CommandRoundTrip(benchmark::State& state)
{
  U_KXCRYPT_vSetDataKey(kKey);
  const U8 block[16] = {9};
  U_KXCRYPT_vSetIVector(block);
  GMSG_CORVIO_CMD cmd = {36, 1, 0};
  U8 wire[64];
  int bytes = 0;
  U32 sum = 0;
  for (auto _ : state) {
    void* out = wire;
    int room = sizeof wire, size = 0;
    bytes = DT_CORVIO_COMMAND.pfSerialize(&cmd, &out, &room, &size, &DT_CORVIO_COMMAND);
    GMSG_CORVIO_CMD back = {};
    void* pBack = &back;
    int remaining = bytes, got = 0;
    DT_CORVIO_COMMAND.pfDeserialize(&pBack, wire, &remaining, &got, &DT_CORVIO_COMMAND);
    sum += back.u32Command;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["wire_bytes"] = bytes;
  state.counters["commands_read"] = benchmark::Counter((double)sum / 36, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CommandRoundTrip);

U32 g_answers = 0;
BOOLEAN CountAnswer(const GMSG_ADDRESS*, GMSG_ID_TYPE, const G_DATA_TYPE*, void*, U64)
{
  g_answers++;
  return TRUE;
}
void NoDisconnect(const GMSG_ADDRESS*) {}

// The autopilot task started over an empty database, a motor found with navigation allowed.
void StartAutopilot()
{
  static bool done = [] {
    bench_setup::ServiceLayer("bench-pilot");  // the key file is looked for under the root (there is none)
    return true;
  }();
  (void)done;
  T_CORVIO_vSetLinkForTest(CountAnswer, NoDisconnect);
  T_CORVIO_vInit();
  CORVIO_LINK* l = T_CORVIO_pLink();
  l->bUnitFound = l->bNavEnabled = TRUE;
  T_CORVIO_bCheckNavAllowed();
  while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) H_MEMORY_vDumpMail(m);
}

GMSG_INFO Received(GMSG_HEADER* h, void* body)
{
  *h = GMSG_HEADER{};
  h->u64Token = 1;
  GMSG_INFO info = {};
  info.pMsgHeader = h;
  info.pStructMsg = body;
  return info;
}

void BM_StatusChangeHandled(benchmark::State& state)
{
  StartAutopilot();
  GMSG_HEADER h;
  U32 word = 0;
  GMSG_INFO info = Received(&h, &word);
  U32 i = 0;
  g_answers = 0;
  for (auto _ : state) {
    word = (i++ & 1) ? 0x00170000 : 0x00170100;  // the heading autopilot on at 255 degrees, then off
    T_CORVIO_bGmsgStatusChange(M_CORVIO, &info, nullptr, nullptr);
    T_CORVIO_CALLS_Take();
  }
  state.counters["answers"] = benchmark::Counter(g_answers, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StatusChangeHandled);

void BM_OperationStatusHandled(benchmark::State& state)
{
  StartAutopilot();
  T_CORVIO_vStatusChange(CORVIO_STATUS_TRAILIX_TO_END, 0);
  GMSG_HEADER h;
  GMSG_CORVIO_OPSTATUS o = {3, 45 * 6000000, -93 * 6000000, 0, 1234, 567, 456};
  GMSG_INFO info = Received(&h, &o);
  U32 i = 0;
  g_answers = 0;
  for (auto _ : state) {
    o.bNewTarget = (i & 1) ? 0 : (i & 0xFF) + 1;  // a new target, then the motor's position
    o.s32Lat = 45 * 6000000 + (S32)(i++ & 0xFFF);
    T_CORVIO_bGmsgOpStatus(M_CORVIO, &info, nullptr, nullptr);
  }
  state.counters["target_index"] = T_CORVIO_pMode()->u16TrailixTargetIndex;
  state.counters["answers"] = benchmark::Counter(g_answers, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OperationStatusHandled);

void BM_SimulatedTickNewTarget(benchmark::State& state)
{
  StartAutopilot();
  U_CONVERT_vInitialiseConversionUtility();
  CORVIO_LINK* l = T_CORVIO_pLink();
  l->bSimulatedCorvio = TRUE;
  static TRAILIX t;
  t.tHeader.nCount = NAV_TRAILIX_POINTS;
  for (U32 i = 0; i < NAV_TRAILIX_POINTS; i++) t.aTrackPoints[i] = POINT{(S32)(5200000 + 10 * i), (S32)(5600000 + 7 * i)};
  T_CORVIO_vStatusChange(CORVIO_STATUS_TRAILIX_TO_END, 0);
  T_CORVIO_vHoldSimCopy(&t, 0, FALSE);
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 0, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ILON"), 0, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
  U32 i = 0, targets = 0;
  for (auto _ : state) {
    // The boat on the target, at the start of the path, where the most segments lie ahead.
    const U32 index = i++ % 8;
    T_CORVIO_pMode()->u16TrailixTargetIndex = (U16)index;
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), t.aTrackPoints[index].y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), t.aTrackPoints[index].x, P_NORMAL);
    T_CORVIO_vSetLegPoint(LEG_TARGET, t.aTrackPoints[index]);
    T_CORVIO_vSimNavTick();
    targets += T_CORVIO_pMode()->u16TrailixTargetIndex == index + 1;
  }
  state.counters["new_targets"] = benchmark::Counter(targets, benchmark::Counter::kIsRate);
  T_CORVIO_vReleaseSimCopy();
  l->bSimulatedCorvio = FALSE;
}
BENCHMARK(BM_SimulatedTickNewTarget);

// The motor's GPS fix as received: the fix kind, source state, time, position (with the datum
// and magnetic variation it brings), altitude, speed, course, error and dilution items written.
void BM_GpsFixHandled(benchmark::State& state)
{
  StartAutopilot();
  U_CONVERT_vInitialiseConversionUtility();
  GMSG_HEADER h;
  GMSG_CRVO_GPS_DATA g = {0, 0x33, 0x7000, -84 * 6000000, 45 * 6000000, 12, 0, 0, 500, 270, 2500, 150};
  GMSG_INFO info = Received(&h, &g);
  U32 i = 0;
  for (auto _ : state) {
    g.s32Latitude = 45 * 6000000 + (S32)(i & 0xFFF);
    g.s32SOG = (S32)(i++ & 0x3FF);
    T_CORVIO_bGmsgGpsData(M_CORVIO, &info, nullptr, nullptr);
  }
  F32 sog = 0;
  H_DATABASE_bFetchFloat(FCC("ISOG"), &sog, nullptr, nullptr);
  state.counters["last_sog_mps"] = sog;
}
BENCHMARK(BM_GpsFixHandled);

constexpr size_t kBlocks = 4096;

void BM_AesEncryptBlocks(benchmark::State& state)
{
  U32 rk[60];
  const int rounds = U_AES_nSetupEncrypt(rk, kKey, 128);
  std::vector<U8> data(16 * kBlocks, 0x5A);
  for (auto _ : state) {
    for (size_t b = 0; b < kBlocks; b++) U_AES_vEncrypt(rk, rounds, &data[16 * b], &data[16 * b]);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_AesEncryptBlocks);

// The peer: one EVP call per block too, as the link enciphers block by block.
void BM_EvpAes128EcbBlocks(benchmark::State& state)
{
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  std::vector<U8> data(16 * kBlocks, 0x5A);
  for (auto _ : state) {
    int n = 0;
    for (size_t b = 0; b < kBlocks; b++) EVP_EncryptUpdate(ctx, &data[16 * b], &n, &data[16 * b], 16);
    benchmark::ClobberMemory();
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_EvpAes128EcbBlocks);

// The motor's query of nearby waypoints over a full store (3000 waypoints within range), sorted
// by name, its answer composed (goal: under 5 ms).
void BM_QueryWaypointsByName(benchmark::State& state)
{
  StartAutopilot();
  static const U32 stored = [] {
    L_UTILS_vResetForTest();  // the store's directories under the benchmark's root
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();
    const POSITION here = {45.0, -84.0};
    POINT at = {};
    nv_DegrToMeter(&here, &at);
    U32 n = 0;
    for (U32 i = 0; i < NAV_WAYPOINTS_PER_TABLE; i++) {
      WAYPOINT w = {};
      w.u8Status = NAV_STATUS_WAYPOINT;
      w.bWpNotShared = i & 1;  // both regions of the table
      w.u8Icon = (U8)(i % 7);
      w.u32DateTime = 1000 + i;
      w.pt = {at.x + (S32)((i * 7919) % 2000), at.y + (S32)((i * 104729) % 2000)};
      snprintf(w.sName, sizeof w.sName, "W%05u", (unsigned)((i * 2654435761u) % 100000));
      if (T_NAV_nAddWaypoint(&w, TRUE) != NAV_NO_WAYPOINT) n++;
    }
    return n;
  }();
  GMSG_CORVIO_QUERY q = {5000, CORVIO_SORT_NAME, 0x03, (S32)(-84.0 * 6000000), (S32)(45.0 * 6000000)};
  GMSG_HEADER h;
  GMSG_INFO info = Received(&h, &q);
  g_answers = 0;
  for (auto _ : state) T_CORVIO_bGmsgQueryWaypoints(M_CORVIO, &info, nullptr, nullptr);
  state.counters["stored"] = stored;
  state.counters["answers"] = benchmark::Counter(g_answers, benchmark::Counter::kIsRate);
  T_CORVIO_vFreeQuerySlots();
}
BENCHMARK(BM_QueryWaypointsByName)->Unit(benchmark::kMillisecond);

// One draw of the remote panel: the autopilot block with the keys held and twelve entries
// (paired anchors, prop, trim, stow, anchorix, autopilot, backtrack, cruise, record, save).
void BM_RemotePanelDraw(benchmark::State& state)
{
  StartAutopilot();
  G_TRUETYPE_bInit();
  T_CORVIO_pLink()->bRegisterBackTrack = TRUE;
  T_CORVIO_pMode()->bSaveAnchorix = TRUE;
  auto set = [](const char (&k)[5], U32 v) {
    H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  };
  for (const auto& kv : std::initializer_list<std::pair<const char*, U32>>{
           {"IPUF", 1}, {"IPVR", 1}, {"IPNE", 1}, {"IPRP", 1}, {"IPMT", 3}, {"IPMS", 3}, {"CVEW", 43},
           {"SO10", 1 | 5 << 2}, {"IBTT", 1}, {"STAS", 2}, {"STAT", 2}, {"CBTL", 3}, {"CBTR", 3}})
    H_DATABASE_bUpdateEverythingU32((U32)(U8)kv.first[0] | (U32)(U8)kv.first[1] << 8 | (U32)(U8)kv.first[2] << 16 |
                                        (U32)(U8)kv.first[3] << 24,
                                    kv.second, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  set("IPCA", 0);
  T_CORVIO_REMOTE_vResetForTest();
  T_CORVIO_REMOTE_vHandleStartup();
  T_CORVIO_REMOTE_vTrailixRecordMenu(TRUE, TRUE);
  static std::vector<U32> pixels(800 * 480 / 2);
  static BITMAP header;
  BITMAP* page = G_BUFFERS_pCreateBitmap(800, 480, &header, pixels.data());
  WINDOW_SPECIFICATION w = {};
  w.drawWindow = {800 - 266, 479, 799, 0};
  w.activeWindow = w.drawWindowType = SPLIT_REMOTE_WINDOW;
  for (auto _ : state) T_CORVIO_REMOTE_vDrawLayer(page, &w);
  state.counters["entries"] = T_CORVIO_REMOTE_tViewForTest().u32MenuItemCount;
  for (MBOX b : {M_MENU, M_KEYB, M_CORVIO})
    while (RTXCMSG* m = L_MBOX_Receive(b)) H_MEMORY_vDumpMail(m);
}
BENCHMARK(BM_RemotePanelDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

