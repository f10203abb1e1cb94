// Live depth-map blits onto one 800 x 480 chart pane, the rasters full of data: the bilinear
// depth blit (turned chart) under 6 ms and the nearest-cell one (north up) under 2 ms on one
// core; the bottom-hardness blit magnified (bilinear) and not; no heap allocation per frame.
// Counter `pixels`: the pixels one blit changes on a cleared pane (the whole raster is ready).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_alloc_count.h"
#include "bench_drawn.h"
#include "g_bmp.h"
#include "t_nav_livemap_blit.h"
#include "t_nav_livemap_colors.h"

namespace {

struct Scene {
  std::vector<U32> pixels = std::vector<U32>(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header{};
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  std::vector<U8> depth = std::vector<U8>((size_t)DPL_RASTER_SIZE * DPL_RASTER_SIZE);
  std::vector<U8> worst;
  std::vector<U8> bottom = std::vector<U8>((size_t)BT_RASTER_SIZE * BT_RASTER_SIZE);
  DPL_OVERLAY dpl{};
  BT_OVERLAY bt{};
  Scene()
  {
    // Areas of one depth colour 37 cells wide and 23 high, as a resampled map looks (every
    // cell a colour of its own would make each pixel blend four: the worst case, 'worst').
    for (size_t i = 0; i < depth.size(); i++) {
      const size_t x = i % DPL_RASTER_SIZE, y = i / DPL_RASTER_SIZE;
      depth[i] = (U8)(1 + (x / 37 + y / 23) % 30);
      worst.push_back((U8)(1 + (i / 37 + i / (DPL_RASTER_SIZE * 23)) % 30));
    }
    for (size_t i = 0; i < bottom.size(); i++) bottom[i] = (U8)(16 + (i / 13 + i / (BT_RASTER_SIZE * 11)) % 200);
    Union_CLR palette[DPL_PALETTE_SIZE];
    for (int i = 0; i < DPL_PALETTE_SIZE; i++) palette[i].cColor = {(U8)(i * 8), (U8)(255 - i * 8), 128, 200};
    T_NAV_vUpdateDPLNeonColorPaletteVector(palette, 31);
    dpl.dScrCenterPixX = dpl.dScrCenterPixY = 800;
    dpl.s32FrameMinX = 0, dpl.s32FrameMaxX = DPL_RASTER_SIZE, dpl.s32FrameMinY = 0, dpl.s32FrameMaxY = DPL_RASTER_SIZE;
    // the renderer's kept rectangle: the blit reads nothing outside it
    dpl.s32ReadyMinX = 0, dpl.s32ReadyMaxX = DPL_RASTER_SIZE, dpl.s32ReadyMinY = 0, dpl.s32ReadyMaxY = DPL_RASTER_SIZE;
    dpl.s32DepthoraTransparentColorIndex = 0;
    bt.bValidBT = TRUE, bt.dScrCenterPixX = bt.dScrCenterPixY = 512, bt.u16BTTransparency = 160;
    bt.s32BTTransparentColorIndex = 30;
    for (int i = 0; i < DPL_PALETTE_SIZE; i++) bt.BTColor[i].cColor = {(U8)(i * 6), 90, (U8)(250 - i * 6), 255};
  }
  // The pixels one more blit changes on a cleared pane.
  template <typename F>
  long Changed(F blit)
  {
    return BenchPixelsDrawn16(pixels.data(), (size_t)SCREEN_WIDTH * SCREEN_HEIGHT, blit);
  }
};

void BM_DepthBlit(benchmark::State& state)
{
  static Scene s;
  const double angle = state.range(0) ? 0.35 : 0.0;  // turned: bilinear; north up: nearest
  const IMAGE32 img = {(state.range(1) ? s.worst : s.depth).data(), nullptr, DPL_RASTER_SIZE, DPL_RASTER_SIZE, 5, 0};
  const long before = g_news.load();
  const auto blit = [&] { vPutRotatedDPL_V2(s.bmp, &img, angle, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, &s.dpl); };
  for (auto _ : state) blit();
  state.counters["allocs"] = (double)(g_news.load() - before);
  state.counters["pixels"] = (double)s.Changed(blit);
}
BENCHMARK(BM_DepthBlit)->Args({1, 0})->Args({0, 0})->Args({1, 1})->ArgNames({"bilinear", "worst"})->Unit(benchmark::kMillisecond);

void BM_BottomBlit(benchmark::State& state)
{
  static Scene s;
  s.bt.dScale = state.range(0) ? 0.5 : 1.5;  // magnified: bilinear
  const IMAGE32 img = {s.bottom.data(), nullptr, BT_RASTER_SIZE, BT_RASTER_SIZE, 5, 0};
  const long before = g_news.load();
  const auto blit = [&] { vPutRotatedBT(s.bmp, &img, 0.35, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, &s.bt); };
  for (auto _ : state) blit();
  state.counters["allocs"] = (double)(g_news.load() - before);
  state.counters["pixels"] = (double)s.Changed(blit);
}
BENCHMARK(BM_BottomBlit)->Arg(1)->Arg(0)->ArgNames({"magnified"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
