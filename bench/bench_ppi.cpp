// The 360 sweep picture: one ping of the largest step inserted with averaging and the sharpness
// filter, a full rebuild of a 3200-sector image from the stored columns (each holding the ping), and one frame of the
// full 360 view with range rings (the pixel map built once, as between geometry changes).
// Counter `pixels`: the colour cells a rebuild, or the page pixels a frame, writes over cleared ones.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_setup.h"
#include "bench_drawn.h"
#include "lsvc_fixture.h"
#include "g_bmp.h"
#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "t_n_history.h"
#include "t_n_history_int.h"
#include "t_n_history_ppi.h"
#include "t_n_history_task.h"
#include "t_n_process_accum.h"
#include "u_convert.h"

namespace {

std::vector<U8> g_ping(4000);

void Setup()
{
  static bool done = false;
  if (done) return;
  done = true;
  bench_setup::ServiceLayer();
  U_CONVERT_vInitialiseConversionUtility();
  G_TRUETYPE_bInit();
  COLOR_vResetTable();
  T_N_HISTORY_bCalculateSideScanvueGrayScaleTable(0, 0, 0, 1);  // the 360 view's grey scale
  s_db_TransducerSelectArray[SONAR_SLOT_360] = 38;
  SonarViewInfo.Window[4].u32UpperSample = 0;
  SonarViewInfo.Window[4].u32LowerSample = 4000;
  s_PPIDisplayDescriptor.u32MaxSamples = 228;
  T_N_HISTORY_tTask.bAveragingOn = TRUE;
  T_N_HISTORY_tTask.u32SweepScanFilter = 2;
  for (size_t i = 0; i < g_ping.size(); i++) g_ping[i] = (U8)(i * 7);
  PING_DESCRIPTOR d = {};
  d.Beam = 2;
  d.pu8TvgdData = g_ping.data();
  d.u32NumberOfSamples = (U32)g_ping.size();
  d.u32SamplePeriodMicroSeconds = 26;
  vOverwriteAccumulator(2, &d);
  for (U32 s = 0; s < PPI_MAX_SECTORS; s++) T_N_HISTORY_vProcessPPISonar((S32)s, 2, 1, TRUE);
}

void BM_InsertPing(benchmark::State& state)
{
  Setup();
  S32 position = 0;
  for (auto _ : state) {
    T_N_HISTORY_vProcessPPISonar(position, 2, 16, TRUE);
    position = (position + 16) % PPI_MAX_SECTORS;
  }
}
BENCHMARK(BM_InsertPing)->Unit(benchmark::kMicrosecond);

void BM_Rebuild(benchmark::State& state)
{
  Setup();
  T_N_HISTORY_tTask.bMSSDeployed = TRUE;
  s_bMSSConnected = TRUE;
  s_u32PPISectorStepFactor = 4;
  // every column of the 360 store holds the ping, as after a full turn of the sweep
  static const bool stored = [] {
    U8 column[PPI_MAX_SAMPLES];
    for (U32 c = 0; c < MSS_COLUMNS; c++)
      T_N_PROCESS_vRefreshMssRtsDataForDisplay(2, column, 0, (U32)g_ping.size(), PPI_MAX_SAMPLES, c);
    return true;
  }();
  (void)stored;
  for (auto _ : state) T_N_HISTORY_vRecalculateMSSData();
  state.counters["pixels"] =
      (double)BenchPixelsDrawn16(s_aPPIColorData, sizeof s_aPPIColorData / sizeof(COLOR), T_N_HISTORY_vRecalculateMSSData);
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state)
{
  Setup();
  T_N_HISTORY_tTask.bMSSDeployed = TRUE;
  s_bMSSConnected = FALSE;
  H_DATABASE_bUpdateValueBoolean(FCC("SRNG"), TRUE, P_HIGHEST);
  H_DATABASE_bUpdateValueBoolean(FCC("SMSB"), TRUE, P_HIGHEST);
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmap();
  WINDOW_SPECIFICATION spec = {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW,
                               {0, 455, 799, 0}, FALSE, 0};
  T_N_HISTORY_vDrawPPIDisplay(b, &spec);  // builds the pixel map
  for (auto _ : state) T_N_HISTORY_vDrawPPIDisplay(b, &spec);
  state.counters["pixels"] = (double)BenchPixelsDrawn16(b->pBuffer, (size_t)b->__u32PixelWidthOfBuffer * b->pixels_high_full_screen,
                                                        [&] { T_N_HISTORY_vDrawPPIDisplay(b, &spec); });
  G_BUFFERS_vFreeFullScreenBitmap(b);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
