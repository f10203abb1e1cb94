// The sonar history's per-ping and per-redraw work: one column of a 480-pixel window added for a
// ping (cut and resampled from a 960-sample ping, coloured, written, stored), the same in the
// blended 2-D window (two beams), and a full redraw of an 800-column window from its store.
// Counts the heap allocations made per column; the redraw reports `pixels`, what it writes over a
// cleared history picture.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_alloc_count.h"
#include "bench_drawn.h"
#include "h_database.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "s_fresamp.h"
#include "t_n_history_insert.h"
#include "t_n_history_redraw.h"
#include "u_convert.h"

namespace {

U8 g_ping[NUM_DATA_BEAMS][960];

// Stands for the processing task's accumulator: stores the ping and resamples the cuts.
ACCUMULATOR_STATUS Provide(BEAM beam, TSU_STORE_COLUMN* col, U8* main, U32 off, U32 n, U8* zoom, U32 zoff, U32 zn, U8*,
                           U32, U32, FISH_TARGET_LIST* fish, U32 mainLen, U32 zoomLen, U32, BOOLEAN, BOOLEAN* noise,
                           U8*, U32, U8*, U32)
{
  *noise = FALSE;
  if (fish) fish->u8NumberOfTargets = 0;
  col->u8SampleFactor = 1;
  col->u32SamplesInStore = sizeof g_ping[beam];
  std::memcpy(col->au8Data, g_ping[beam], sizeof g_ping[beam]);
  if (main) S_FRESAMPLE_vFastResample(g_ping[beam] + off, n, sizeof g_ping[beam] - off, main, mainLen);
  if (zoom) S_FRESAMPLE_vFastResample(g_ping[beam] + zoff, zn, sizeof g_ping[beam] - zoff, zoom, zoomLen);
  return ACCUMULATOR_HAD_NEW_DATA;
}

void s_idle(void) {}

void Setup(int view, U32 beamSelect)
{
  static bool done = [] {
    static TASK_PARAM table[NUM_TASKS];
    for (TASK_PARAM& t : table) t = TASK_PARAM{1024, 100, s_idle};
    MUTEX_Init();
    SEMA_Init();
    MEM_Init();
    TIMER_Init();
    MBOX_Init();
    QUEUE_Init();
    TASK_Init(table);
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_N_HISTORY_vInitSonarViewModel();
    T_N_HISTORY_vSetColumnProviderForTest(Provide);
    for (U32 b = 0; b < NUM_DATA_BEAMS; b++)
      for (U32 i = 0; i < 960; i++) g_ping[b][i] = (U8)((i * 7 + b * 31) & 0xFF);
    for (U32 i = 0; i < 256; i++) StandardBeamGrayScaleTable.acColor[i] = (COLOR)(i * 0x0101);
    return true;
  }();
  (void)done;
  s_beamSelect = beamSelect;
  CurrentView = (LAYER_ID)view;
  vSetupSonarWindows();
  SONAR_WINDOW* w = &SonarViewInfo.Window[0];
  w->fUpperDisplayedMetres = 0;
  w->fLowerDisplayedMetres = 20;
  w->u32UpperSample = 0;
  w->u32LowerSample = 960;
  w->bManualDepthRange = TRUE;
  for (BEAM_INFO& b : s_sBeamInfo) b.bPinging = TRUE;
}

void BM_Column480(benchmark::State& state)
{
  Setup(21, BEAM_HIGH_FREQUENCY);
  T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);  // warm
  const long before = g_news.load();
  long columns = 0;
  for (auto _ : state) {
    T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
    columns++;
  }
  state.counters["allocs_per_column"] = (double)(g_news.load() - before) / (double)(columns ? columns : 1);
}
BENCHMARK(BM_Column480)->Unit(benchmark::kMicrosecond);

// Both 2-D beams into the blended window: the completing beam clears and blends two columns.
void BM_BlendedColumn480(benchmark::State& state)
{
  Setup(21, BEAM_2D_BLEND);
  const long before = g_news.load();
  long columns = 0;
  for (auto _ : state) {
    T_N_HISTORY_vAddColumns(1, BEAM_LOW_FREQUENCY, 1);
    T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
    columns++;
  }
  state.counters["allocs_per_column"] = (double)(g_news.load() - before) / (double)(columns ? columns : 1);
}
BENCHMARK(BM_BlendedColumn480)->Unit(benchmark::kMicrosecond);

void BM_Redraw800(benchmark::State& state)
{
  Setup(21, BEAM_HIGH_FREQUENCY);
  for (int i = 0; i < 820; i++) T_N_HISTORY_vAddColumns(1, BEAM_HIGH_FREQUENCY, 1);
  SONAR_WINDOW* w = &SonarViewInfo.Window[0];
  const long before = g_news.load();
  const auto redraw = [&] { vTotalScreenUpdate(w, 480, 800, POST_PROCESS_NONE, FALSE); };
  for (auto _ : state) redraw();
  state.counters["allocs"] = (double)(g_news.load() - before);
  const BITMAP* b = w->ScreenHistory.pBmp;
  state.counters["pixels"] = (double)BenchPixelsDrawn16(b->pBuffer, (size_t)b->__u32PixelWidthOfBuffer * b->pixels_high_full_screen, redraw);
}
BENCHMARK(BM_Redraw800)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
