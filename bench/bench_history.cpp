// From a write of the 2-D lower range ('YSLD') to the rebuilt frame of the full-screen 2-D view:
// the history task's reaction to the item (range, samples, the rebuild request), then the view
// task's next frame, which redraws every column of the window from the beam's column store at
// the new range. The store is filled first with 820 pings of the 200 kHz beam taken through the
// processing task's accumulator, as the processing task adds columns. One iteration = one write
// and the frame after it; the goal is under 200 ms (plus at most one 100 ms frame interval of
// the view task in the running unit).
// Run: cmake -DORNAX_BENCH=ON -DCMAKE_BUILD_TYPE=Release ... && <build>/bench/bench_history
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_setup.h"
#include "lsvc_fixture.h"
#include "bench_alloc_count.h"
#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "s_fishid.h"
#include "t_n_history_insert.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_n_process_accum.h"
#include "u_convert.h"

namespace {

const U32 PING_SAMPLES = 4000;    // 76 m at 26 us a sample
const U32 BOTTOM_SAMPLE = 1600;   // about 30 m
const float MANUAL_NEAR = 20.0f;  // metres
const float MANUAL_FAR = 60.0f;
const float AUTOMATIC = 0.0f;     // below one unit of depth: the automatic range

U32 Bits(float f)
{
  DB_DATA_TYPE d = {};
  d.fVal = f;
  return d.u32Val;
}

void WriteItem(const char* key, float value)
{
  T_N_HISTORY_vHandleNewData(FOURCC(key[0], key[1], key[2], key[3]), Bits(value));
}

// One 200 kHz ping of noise over a bottom echo, placed in the beam's accumulator (the display
// pass of a 2-D beam is the processing task's second gain buffer) and taken as one column.
void AddPingColumn(U32 seed)
{
  static std::vector<U8> samples(PING_SAMPLE_BUFFER_BYTES);
  U32 x = seed * 2654435761u + 1;
  for (U32 i = 0; i < PING_SAMPLES; i++) {
    x = x * 1103515245u + 12345u;
    samples[i] = (U8)(i >= BOTTOM_SAMPLE && i < BOTTOM_SAMPLE + 80 ? 230 : 40 + (x >> 16) % 80);
  }
  PING_DESCRIPTOR d = {};
  d.Beam = BEAM_HIGH_FREQUENCY;
  d.pu8TvgdData = samples.data();
  d.u32NumberOfSamples = PING_SAMPLES;
  d.u32SamplePeriodMicroSeconds = 26;
  d.u32TimeStampMilliSeconds = d.u32PingIndex = seed;
  d.fDepthMetres = (float)BOTTOM_SAMPLE * 26.0f * (float)g_u32SpeedOfSoundInWater * 0.0000005f;
  memcpy(T_N_PROCESS_pu8GetTmpTvgData(), samples.data(), PING_SAMPLES);
  FISH_TARGET_LIST fish = {};
  vPlaceInAccumulator(BEAM_HIGH_FREQUENCY, &d, &fish);
  T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
}

void Setup()
{
  static bool done = [] {
    bench_setup::ServiceLayer();
    U_CONVERT_vInitialiseConversionUtility();
    G_TRUETYPE_bInit();
    COLOR_vResetTable();
    T_N_HISTORY_vInitSonarViewModel();
    for (U32 i = 0; i < 256; i++) StandardBeamGrayScaleTable.acColor[i] = (COLOR)(i * 0x0101);
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), SONAR_VIEW_PRIORITY, P_HIGHEST);
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_FULL_WINDOW, P_HIGHEST);
    SonarViewInfo.unitsDepth = U_METRES;
    SonarViewInfo.fMinDepthRangeDifference = 3.0f;
    s_beamSelect = BEAM_HIGH_FREQUENCY;
    CurrentView = SONAR_VIEW_PRIORITY;
    vVerifyAndUpdateWindowSettings(SONAR_VIEW_PRIORITY);
    for (BEAM_INFO& b : s_sBeamInfo) b.bPinging = TRUE;
    T_N_HISTORY_tTask.fRtsWidthMultiplier = 1.0f;
    SonarViewInfo.u32RTSWidth = RTS_MONO;
    SonarViewInfo.RTSBeam = BEAM_HIGH_FREQUENCY;
    SonarViewInfo.u32DepthLines = 3;
    SonarViewInfo.bColorIntensityBar = TRUE;
    WriteItem("IDEP", 30.0f);
    WriteItem("YSLD", MANUAL_NEAR);
    for (U32 i = 0; i < 820; i++) AddPingColumn(i + 1);
    return true;
  }();
  (void)done;
}

// Alternates the range between two values so that every write changes it.
void RangeWriteToFrame(benchmark::State& state, float first, float second)
{
  Setup();
  static U32 screen[SCREEN_WIDTH * SCREEN_HEIGHT / 2];
  BITMAP header;
  BITMAP* page = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, screen);
  WINDOW_SPECIFICATION spec = {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW, {0, 479, 799, 0}, FALSE, 0};
  T_N_HISTORY_vDrawFullScreenSonar(page, &spec);  // warms the glyph caches
  const long before = g_news.load();
  long writes = 0, rebuilt = 0;
  for (auto _ : state) {
    WriteItem("YSLD", writes % 2 ? second : first);
    rebuilt += SonarViewInfo.Window[0].bTriggerTotalScreenUpdate ? 1 : 0;
    T_N_HISTORY_vDrawFullScreenSonar(page, &spec);
    benchmark::DoNotOptimize(screen[1000]);
    writes++;
  }
  state.counters["rebuilt_frames"] = writes ? (double)rebuilt / (double)writes : 0;
  state.counters["news_per_write"] = writes ? (double)(g_news.load() - before) / (double)writes : 0;
  WriteItem("YSLD", first);
  state.counters["first_lower_m"] = SonarViewInfo.Window[0].fLowerDisplayedMetres;
  const FULL_SCREEN_TSU* store = s_sBeamInfo[BEAM_HIGH_FREQUENCY].pTSUStore;
  state.counters["stored_columns"] = store ? (double)store->u32ColumnsInUse : 0;
}

void BM_ManualRangeWriteToFrame(benchmark::State& state) { RangeWriteToFrame(state, MANUAL_FAR, MANUAL_NEAR); }
// From a manual range to the automatic one (chosen from the 30 m depth) and back.
void BM_AutoRangeWriteToFrame(benchmark::State& state) { RangeWriteToFrame(state, AUTOMATIC, MANUAL_NEAR); }

// A frame without a range change, for comparison: the history copied, nothing rebuilt.
void BM_FrameWithoutRangeChange(benchmark::State& state)
{
  Setup();
  static U32 screen[SCREEN_WIDTH * SCREEN_HEIGHT / 2];
  BITMAP header;
  BITMAP* page = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, screen);
  WINDOW_SPECIFICATION spec = {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW, {0, 479, 799, 0}, FALSE, 0};
  T_N_HISTORY_vDrawFullScreenSonar(page, &spec);
  for (auto _ : state) {
    T_N_HISTORY_vDrawFullScreenSonar(page, &spec);
    benchmark::DoNotOptimize(screen[1000]);
  }
}

}  // namespace

BENCHMARK(BM_ManualRangeWriteToFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoRangeWriteToFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutRangeChange)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
