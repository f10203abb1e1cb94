// The view task's page: one composition of a full-screen view layer and ten overlay layers,
// timed inside the running view task from the first draw call to the end of the last, the same
// page under a layer that fills it whole (as the nav data manager does: what is under it is no
// longer drawn once it has said so), and the
// show path: panning to a composed page (no copy) against copying a bitmap of its own.
// The show path waits for the next vertical sync (16.7 ms on the host): its CPU time is the
// cost of the show itself.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <vector>

#include "g_box.h"
#include "g_line.h"
#include "h_database.h"
#include "h_display.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "t_view.h"
#include "u_view.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<long long> g_startNs{0};
std::atomic<long long> g_endNs{0};
std::atomic<int> g_pages{0};
std::atomic<int> g_draws{0};       // draw calls of the page under way
std::atomic<int> g_pageDraws{0};   // of the last whole page
std::atomic<bool> g_started{false};
std::atomic<bool> g_cover{false};  // the covering layer fills the page

long long nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// The page's time starts at its first draw call, whichever layer that is.
void drawStarts()
{
  g_draws.fetch_add(1);
  if (!g_started.exchange(true)) g_startNs.store(nowNs());
}


// A full-screen picture: a fill and a grid, as a chart or sonar view draws its background.
void viewLayer(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  drawStarts();
  const WINDOW_LOCATION& r = w->drawWindow;
  POINT a = {r.s32ClipLeft, r.s32ClipBottom};
  G_BOX_vDrawFilled(b, 0x0010, &a, (U32)(r.s32ClipRight - r.s32ClipLeft + 1), (U32)(r.s32ClipTop - r.s32ClipBottom + 1));
  for (PIXEL x = 0; x < 800; x += 40) {
    POINT p = {x, 0}, q = {x, 479};
    G_LINE_vDraw(b, 0x4208, &p, &q);
  }
}

// An overlay: a framed data box with a few lines in it.
void overlayLayer(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  drawStarts();
  const PIXEL x = (PIXEL)(w->u32User * 75), y = (PIXEL)(w->u32User * 40);
  POINT a = {x, y};
  G_BOX_vDrawFilledAlpha(b, 0xFFFF, &a, 160, 60, 0x80);
  G_BOX_vDraw(b, 0x0000, &a, 160, 60);
  for (PIXEL k = 0; k < 6; k++) {
    POINT p = {x + 5, y + 5 + 8 * k}, q = {x + 150, y + 5 + 8 * k};
    G_LINE_vDraw(b, 0xF800, &p, &q);
  }
}

// A full-screen window over the overlays: a fill, a title bar and a list of rows.
void coverLayer(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  if (!g_cover.load()) return;
  drawStarts();
  const POINT origin = {0, 0}, title = {0, 440};
  G_BOX_vDrawFilled(b, 0x39E7, &origin, 800, 480);
  T_VIEW_vFilledOpaque(b, 0, 0, 800, 480);
  G_BOX_vDrawFilled(b, 0x2945, &title, 800, 40);
  for (PIXEL y = 40; y < 440; y += 40) {
    POINT p = {0, y}, q = {399, y};
    G_LINE_vDraw(b, 0x0000, &p, &q);
  }
}

void lastLayer(BITMAP*, WINDOW_SPECIFICATION_POINTER)
{
  g_endNs.store(nowNs());
  g_pageDraws.store(g_draws.exchange(0));
  g_started.store(false);
  g_pages.fetch_add(1);
}

std::array<TASK_PARAM, NUM_TASKS> s_table()
{
  std::array<TASK_PARAM, NUM_TASKS> t{};
  for (TASK_PARAM& p : t) p = {1024, 100, nullptr};
  t[VIEWTASK - 1].TParamStartFunction = T_VIEW_vMain;
  return t;
}

void waitUntil(bool (*done)())
{
  for (int i = 0; i < 5000 && !done(); i++) L_CLOCK_Sleep(1);
}

// The view task with one view and ten overlays, once per program.
void startUnit()
{
  static bool started = false;
  if (started) return;
  started = true;
  char tmpl[] = "/tmp/ornax-bench-view-XXXXXX";
  HP_SetRoot(mkdtemp(tmpl));
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  static const std::array<TASK_PARAM, NUM_TASKS> table = s_table();
  MUTEX_Init();
  SEMA_Init();
  MEM_Init();
  TIMER_Init();
  MBOX_Init();
  QUEUE_Init();
  TASK_Init(table.data());
  H_DATABASE_vInit();
  L_MBOX_DefineSema(M_VIEW, SEMA_MBOX_VIEW);
  L_TASK_Start(VIEWTASK);
  waitUntil([] { return (bool)H_DATABASE_bFetchU32(FCC("TVUE"), nullptr, nullptr, nullptr); });
  U_VIEW_bRegisterLayer(viewLayer, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE, nullptr, nullptr, nullptr);
  for (U32 i = 0; i < 10; i++)
    U_VIEW_bRegisterLayer(overlayLayer, (LAYER_ID)(INFO_CHART_LAYER + (S32)i), USED_BY_ALL, i, 0, TRUE, nullptr, nullptr,
                          nullptr);
  U_VIEW_bRegisterLayer(coverLayer, NAV_GROUP_MAIN_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  U_VIEW_bRegisterLayer(lastLayer, VIRTUAL_DISPLAY_VIEW_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  waitUntil([] { return (bool)T_VIEW_bIsLayerActive(VIRTUAL_DISPLAY_VIEW_LAYER); });
  T_VIEW_vSetBackgroundLayer(CHART_VIEW_PRIORITY);
}

void composePages(benchmark::State& state, bool bCovered)
{
  startUnit();
  g_cover.store(bCovered);
  int draws = 0;
  for (int warm = 0; warm < 2; warm++) {  // the first covered page still draws what is under it
    const int before = g_pages.load();
    T_VIEW_vRequestExpeditedViewUpdate();
    while (g_pages.load() == before) L_CLOCK_Sleep(0);
  }
  for (auto _ : state) {
    const int before = g_pages.load();
    T_VIEW_vRequestExpeditedViewUpdate();
    while (g_pages.load() == before) L_CLOCK_Sleep(0);
    state.SetIterationTime((double)(g_endNs.load() - g_startNs.load()) * 1e-9);
    draws += g_pageDraws.load();
  }
  // the layers drawn per page, the timing one left out: 11 uncovered, 1 covered
  state.counters["drawn"] = benchmark::Counter((double)draws / (double)state.iterations());
  g_cover.store(false);
}

void BM_ComposePage(benchmark::State& state) { composePages(state, false); }
BENCHMARK(BM_ComposePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ComposeCoveredPage(benchmark::State& state) { composePages(state, true); }
BENCHMARK(BM_ComposeCoveredPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// Two pages taken for drawing, shown in turn: each show pans to one and frees the other.
void BM_ShowComposedPage(benchmark::State& state)
{
  H_DISPLAY_vInitScreen(M_DISPLAY);
  U32* pages[2] = {H_DISPLAY_pu32GetDisplayBuffer(), H_DISPLAY_pu32GetDisplayBuffer()};
  if (!pages[0] || !pages[1]) {
    state.SkipWithError("no free pages");
    return;
  }
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmapHeader();
  int k = 0;
  for (auto _ : state) {
    b->pBuffer = pages[k];
    H_DISPLAY_vDisplayBitmap(b);
    k ^= 1;
  }
  G_BUFFERS_vFreeFullScreenBitmapHeader(b);
  H_DISPLAY_vFreeDisplayBuffer(pages[k]);
}
BENCHMARK(BM_ShowComposedPage)->Unit(benchmark::kMicrosecond)->Iterations(60);

// For comparison: a full-screen bitmap that is no page is copied into the page on display.
void BM_ShowOwnBitmapByCopy(benchmark::State& state)
{
  H_DISPLAY_vInitScreen(M_DISPLAY);
  BITMAP* own = G_BUFFERS_pCreateFullScreenBitmap();
  for (auto _ : state) H_DISPLAY_vDisplayBitmap(own);
  G_BUFFERS_vFreeFullScreenBitmap(own);
}
BENCHMARK(BM_ShowOwnBitmapByCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
