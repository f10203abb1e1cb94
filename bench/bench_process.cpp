// The sonar processing task end to end: one ping lent through its mailbox and taken back from
// Q_PING (filters, gain, offset, noise cut, threshold curve, bottom detection and tracking,
// best depth and its publication, bottom type, accumulation), for the largest ping and for the
// 4,000-sample pings of a 40-per-second 2-D sonar. Counts the heap allocations made per ping.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_alloc_count.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "s_bottom.h"
#include "s_fishid.h"
#include "t_n_process.h"
#include "t_n_process_accum.h"
#include "u_convert.h"

namespace {

void s_idle(void) {}

void Setup()
{
  static bool done = [] {
    static TASK_PARAM table[NUM_TASKS];
    for (TASK_PARAM& t : table) t = TASK_PARAM{1024, 100, s_idle};
    table[PROCESSTASK - 1] = TASK_PARAM{2048, 81, T_N_PROCESS_vMain};
    MUTEX_Init();
    SEMA_Init();
    MEM_Init();
    TIMER_Init();
    MBOX_Init();
    QUEUE_Init();
    TASK_Init(table);
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    L_MBOX_DefineSema(M_PROCESS, SEMA_MBOX_PROCESS);
    L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), PING_DESCRIPTORS, nullptr, 0);
    H_DATABASE_bUpdateValueBoolean(FCC("ISEN"), TRUE, P_NORMAL);
    L_TASK_Start(PROCESSTASK);
    while (!H_DATABASE_bFetchU32(FCC("TSNR"), nullptr, nullptr, nullptr)) L_CLOCK_Sleep(1);
    return true;
  }();
  (void)done;
}

struct Ping {
  std::vector<U8> buffer = std::vector<U8>(2 * PING_SAMPLE_BUFFER_BYTES);
  std::vector<U8> raw;
  PING_DESCRIPTOR d = {};
  Ping(U32 n, float bottomMetres)
  {
    raw.resize(n);
    U32 bottom = (U32)(bottomMetres / (26.0f * g_u32SpeedOfSoundInWater * 0.0000005f));
    U32 x = 12345;
    for (U32 i = 0; i < n; i++) {
      x = x * 1103515245u + 12345u;
      raw[i] = (U8)(i >= bottom && i < bottom + 60 ? 250 : 60 + (x >> 16) % 60);
    }
  }
  // A fresh ping as the ping task lends it: its raw samples and its fields.
  void Refill(U32 stamp)
  {
    memcpy(buffer.data(), raw.data(), raw.size());
    d = {};
    d.Beam = 1;
    d.u8TransmitCycles = 8;
    d.u32NumberOfSamples = (U32)raw.size();
    d.pu8RawSonarData = buffer.data();
    d.pu8TvgdData = buffer.data() + PING_SAMPLE_BUFFER_BYTES;
    d.u32SamplePeriodMicroSeconds = 26;
    d.u8NoiseLevel = 60, d.u8PeakNoiseLevel = 120;
    d.u8Transducer = 1;
    d.u32TransmitFrequencyHertz = 200000;
    d.u32TimeStampMilliSeconds = stamp;
    d.u32PPIPositionInfo = PPI_NOT_A_SWEEP_PING;
    d.bIsLocal = TRUE;
  }
};

void Lend(Ping& p)
{
  auto* m = (PING_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(PING_MESSAGE));
  m->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
  m->pReturnDescriptor = &p.d;
  L_MBOX_Send(M_PROCESS, &m->Header.msghdr, NORMAL_PRIORITY, 0);
  PING_DESCRIPTOR* back = nullptr;
  L_QUEUE_GetWait(Q_PING, &back);
}

void RunPings(benchmark::State& state, U32 samples, float bottomMetres)
{
  Setup();
  Ping p(samples, bottomMetres);
  U32 stamp = 1000;
  for (int i = 0; i < 20; i++) p.Refill(stamp += 25), Lend(p);  // the trackers lock on
  long news = 0, pings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    p.Refill(stamp += 25);
    long before = g_news.load();
    state.ResumeTiming();
    Lend(p);
    news += g_news.load() - before;
    pings++;
  }
  F32 depth = 0;
  H_DATABASE_bFetchFloat(FCC("IDE2"), &depth, nullptr, nullptr);
  state.counters["depth_m"] = depth;
  state.counters["allocs_per_ping"] = pings ? (double)news / pings : 0;
}

void BM_ProcessPing89000(benchmark::State& state) { RunPings(state, PING_SAMPLE_BUFFER_BYTES, 500.0f); }
// At 40 pings a second the share of one core is 40 x the time of one ping.
void BM_ProcessPing4000(benchmark::State& state) { RunPings(state, 4000, 40.0f); }

// One ping of the largest size merged into a beam's accumulator, and its column taken into a
// store slot and an 800-pixel display column, as the history does once per column.
void BM_AccumulateAndTakeColumn89000(benchmark::State& state)
{
  Setup();
  Ping p(PING_SAMPLE_BUFFER_BYTES, 500.0f);
  p.Refill(1000);
  p.d.Beam = BEAM_SIDE_LEFT;
  memcpy(p.d.pu8TvgdData, p.raw.data(), p.raw.size());
  std::vector<U8> slot(TSU_DATA_LENGTH), display(800);
  TSU_STORE_COLUMN column = {};
  column.au8Data = slot.data();
  column.u32TSUDataLength = TSU_DATA_LENGTH;
  FISH_TARGET_LIST fish = {};
  long news = 0, columns = 0;
  for (auto _ : state) {
    long before = g_news.load();
    vPlaceInAccumulator(BEAM_SIDE_LEFT, &p.d, &fish);
    T_N_PROCESS_eGetDataForDisplay(BEAM_SIDE_LEFT, &column, display.data(), 0, PING_SAMPLE_BUFFER_BYTES, nullptr, 0, 0,
                                   nullptr, 0, 0, &fish, 800, 0, 0, FALSE, nullptr, nullptr, 0, nullptr, 0);
    news += g_news.load() - before;
    columns++;
  }
  state.counters["allocs_per_column"] = columns ? (double)news / columns : 0;
}

// The fish scan of the largest ping: silent water with an echo every 500 samples down to the
// bottom at 88,000.
void BM_ScanForFish89000(benchmark::State& state)
{
  Setup();
  Ping p(PING_SAMPLE_BUFFER_BYTES, 0);
  p.Refill(1000);
  U8* s = p.d.pu8TvgdData;
  memset(s, 0, PING_SAMPLE_BUFFER_BYTES);
  for (U32 i = 0; i < 20; i++) s[i] = 100;
  for (U32 e = 1000; e < 88000; e += 500)
    for (U32 j = 0; j < 21; j++) s[e + j] = (U8)(20 + 8 * (10 - (j > 10 ? j - 10 : 10 - j)));
  for (U32 i = 88000; i < 88040; i++) s[i] = 250;
  p.d.u8TransmitCycles = 40;
  p.d.fDepthMetres = 88000 * 26.0f * g_u32SpeedOfSoundInWater * 0.0000005f;
  FISH_TARGET_LIST fish;
  for (auto _ : state) {
    S_FISHID_vScanForFish(&fish, &p.d, WATER_FRESH, 5);
    benchmark::DoNotOptimize(fish.u8NumberOfTargets);
  }
  state.counters["fish"] = fish.u8NumberOfTargets;
}

}  // namespace

BENCHMARK(BM_AccumulateAndTakeColumn89000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanForFish89000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessPing89000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessPing4000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
