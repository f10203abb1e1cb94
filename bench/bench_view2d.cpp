// A frame of the full-screen 2-D sonar view without a full redraw: the history copy, the depth
// lines and scale, the colour bar, a mono real-time strip and the frequency label, drawn as the
// view task draws it. Counts the heap allocations of the frames (operator new), which must be 0.
#include <benchmark/benchmark.h>

#include "bench_alloc_count.h"
#include "bench_drawn.h"
#include "lsvc_fixture.h"
#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "u_convert.h"

namespace {

void Setup()
{
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  G_TRUETYPE_bInit();
  COLOR_vResetTable();
  T_N_HISTORY_vInitSonarViewModel();
  SonarViewInfo.unitsDepth = U_FEET;
  H_DATABASE_bUpdateValueS32(FCC("CVEW"), SONAR_VIEW_PRIORITY, P_HIGHEST);
  H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_FULL_WINDOW, P_HIGHEST);
  s_beamSelect = 1;
  vVerifyAndUpdateWindowSettings(SONAR_VIEW_PRIORITY);
  SONAR_WINDOW& w = SonarViewInfo.Window[0];
  w.u32UpperDigits = 0, w.u32LowerDigits = 60, w.fLowerDisplayedMetres = 18.288f;
  w.u32UpperSample = 0, w.u32LowerSample = 600;
  BITMAP* b = w.ScreenHistory.pBmp;
  for (PIXEL x = 0; x < b->pixels_wide; x++)
    for (PIXEL r = 0; r < 480; r++) G_PIXEL_vPutDirect(b, x, r, (COLOR)(r * 97 + x));
  w.ScreenHistory.u16NextFreeColumn = 300;
  T_N_HISTORY_tTask.fRtsWidthMultiplier = 1.0f;
  SonarViewInfo.u32RTSWidth = RTS_MONO;
  SonarViewInfo.RTSBeam = BEAM_HIGH_FREQUENCY;
  SonarViewInfo.u32DepthLines = 3;
  SonarViewInfo.bColorIntensityBar = TRUE;
  SonarViewInfo.unitsDepth = U_FEET;
}

void BM_FullScreen2DFrame(benchmark::State& state)
{
  static bool once = (Setup(), true);
  (void)once;
  static U32 screen[SCREEN_WIDTH * SCREEN_HEIGHT / 2];
  BITMAP header;
  BITMAP* page = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, screen);
  WINDOW_SPECIFICATION spec = {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW, {0, 479, 799, 0}, FALSE, 0};
  T_N_HISTORY_vDrawFullScreenSonar(page, &spec);  // warms the glyph caches
  const long before = g_news.load();
  long frames = 0;
  for (auto _ : state) {
    T_N_HISTORY_vDrawFullScreenSonar(page, &spec);
    benchmark::DoNotOptimize(screen[1000]);
    frames++;
  }
  state.counters["news_per_frame"] = frames ? (double)(g_news.load() - before) / (double)frames : 0;
  state.counters["pixels"] = (double)BenchPixelsDrawn16(screen, (size_t)SCREEN_WIDTH * SCREEN_HEIGHT,
                                                        [&] { T_N_HISTORY_vDrawFullScreenSonar(page, &spec); });
}
BENCHMARK(BM_FullScreen2DFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
