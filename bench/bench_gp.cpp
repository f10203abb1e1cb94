// The vendor library's self-contained part: degrees to chart metres (goal at least 10 million
// conversions a second) and one value through ut_sprintf (goal under 0.2 us); the raster
// library against pixman in the same program: a full-screen fill by gf_HorLine (goal at least
// 1.5 Gpx/s, ratio to pixman_fill at most 1.1), and a 1024 x 768 polygon of 1,000 edges filled
// and drawn (goal under 2 ms; peer: pixman's trapezoid rasteriser into an a1 mask); a
// 100-character text in font slot 1 upright at zoom 1 x 1 (goal under 20 us) and 200 navaid
// symbols printed with transparency (goal under 0.5 ms). The "allocs" counters count heap
// allocations per drawing call (goal 0).
#include <benchmark/benchmark.h>
#include <math.h>
#include <pixman.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "bench_alloc_count.h"
#include "bench_peer.h"
#include "gp_gl.h"
#include "gp_navig.h"
#include "gp_plt.h"
#include "gp_util.h"

namespace {

void BM_DegrToMeter(benchmark::State& state)
{
  // The fixed seed gives the same positions on each run, and they are drawn before the loop so
  // that the generator's cost stays out of the time.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> lat(-79, 79), lon(-180, 180);
  std::vector<POSITION> positions(4096);
  for (POSITION& p : positions) p = POSITION{lat(rng), lon(rng)};
  size_t i = 0;
  for (auto _ : state) {
    POINT mm;
    // The vector holds 4096 entries, a power of two, so the mask wraps the index: 4095 is followed
    // by 4096 & 4095 = 0. Another size needs another mask.
    benchmark::DoNotOptimize(nv_DegrToMeter(&positions[i++ & 4095], &mm));
    benchmark::DoNotOptimize(mm);
  }
  state.counters["conversions/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DegrToMeter);

void BM_Sprintf(benchmark::State& state)
{
  const double values[] = {5.7437, -2.5, 1234.5678, 0.05, 98765.4321, -0.125, 12.0, 3.14159};
  size_t i = 0;
  char out[32];
  for (auto _ : state) {
    benchmark::DoNotOptimize(ut_sprintf(out, "% 6.2f", values[i++ & 7]));
    // Makes the compiler treat the text in `out` as read, so its writes cannot be dropped.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Sprintf);

// ---- raster graphics

void BM_HorLineFill(benchmark::State& state)
{
  const SINT W = 800, H = 480;
  // Two 16-bit pixels share a word: 400 words a row times 480 rows.
  std::vector<UINT32> pixels((size_t)W / 2 * H);
  GR_CONTEXT gc{};
  gr_InitGC(&gc, PIXELDIM{W, H}, (VSCREENPTR)pixels.data());
  gr_SetColor(&gc, (SINT)(GR_DIRECT_COLOUR | 0x18E3));
  auto ours = [&] {
    for (SINT r = 0; r < H; r++) gf_HorLine(&gc, 0, r, W);
  };
  // pixman counts the stride in 32-bit words, hence W / 2 = 400, and takes the bare 16-bit value
  // without the GR_DIRECT_COLOUR flag.
  auto peer = [&] { pixman_fill(pixels.data(), W / 2, 16, 0, 0, W, H, 0x18E3); };
  const long before = g_news.load();
  for (auto _ : state) {
    ours();
    benchmark::ClobberMemory();
  }
  // Worked out before the ratio, whose extra runs of both fills would otherwise be counted too.
  state.counters["allocs"] = (double)(g_news.load() - before) / (double)state.iterations();
  state.counters["px/s"] = benchmark::Counter((double)state.iterations() * W * H, benchmark::Counter::kIsRate);
  state.counters["ratio"] = BENCH_dMedianRatio(ours, peer, 101);
}
BENCHMARK(BM_HorLineFill)->Unit(benchmark::kMicrosecond);

// A star-shaped polygon of 1,000 edges round the middle of a 1024 x 768 picture.
struct Star {
  // `points` holds N + 1 entries, the last a copy of the first, so the outline is closed and
  // points[i + 1] is valid for the last edge.
  static constexpr int N = 1000;
  std::vector<POINT> points;
  std::vector<pixman_triangle_t> fan;
  Star()
  {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> radius(150, 380);
    for (int i = 0; i <= N; i++) {
      const double a = 2 * M_PI * (i % N) / N, r = i == N ? 0 : radius(rng);
      // With radii below 380 round (512, 384), y stays within 4 to 764 and x within 132 to 892, so
      // nothing is clipped.
      points.push_back(i == N ? points[0] : POINT{(S32)lrint(512 + r * cos(a)), (S32)lrint(384 + r * sin(a))});
    }
    // One triangle per edge, from the centre to both its ends; together they cover the star, as
    // each ray from the centre meets the outline once.
    for (int i = 0; i < N; i++) {
      auto f = [](S32 v) { return pixman_int_to_fixed(v); };
      fan.push_back(pixman_triangle_t{{f(512), f(384)}, {f(points[i].x), f(points[i].y)}, {f(points[i + 1].x), f(points[i + 1].y)}});
    }
  }
};

void BM_PolygonFill1000Edges(benchmark::State& state)
{
  const SINT W = 1024, H = 768;
  // Static, because the library may call this function several times while it settles the
  // iteration count.
  static Star star;
  std::unique_ptr<GL_POLYFILL> fill(new GL_POLYFILL);
  // The two masks take one bit a pixel, 32 words a row; the picture takes 16 bits a pixel, 512
  // words a row.
  std::vector<UINT32> mask((size_t)W / 32 * H), pixels((size_t)W / 2 * H), a1((size_t)W / 32 * H);
  GR_CONTEXT gc{};
  gr_InitGC(&gc, PIXELDIM{W, H}, (VSCREENPTR)pixels.data());
  gr_SetPatternStatus(&gc, FALSE);
  gr_PolyFillInit(fill.get(), PIXELDIM{W, H}, (VSCREENPTR)mask.data());
  // Here the stride is in bytes, 1024 / 8 = 128. The image uses a1's storage without owning it, so
  // the vector must outlive it.
  pixman_image_t* peerMask = pixman_image_create_bits(PIXMAN_a1, W, H, a1.data(), W / 8);
  auto ours = [&] {
    gr_PolyFillStart(fill.get(), nullptr, 1);
    gr_PolyFillAddVertices(fill.get(), star.points.data(), (SINT)star.points.size());
    gr_PolyFillProcess(fill.get(), nullptr);
    // Our side also colours the 16-bit picture, while the peer stops at its mask; the ratio
    // includes that extra work.
    gr_PolyFillDraw(fill.get(), &gc, (SINT)(GR_DIRECT_COLOUR | 0x07E0), nullptr);
  };
  auto peer = [&] {
    // pixman adds triangles to what the mask already holds, so each run must start from an empty
    // one.
    std::fill(a1.begin(), a1.end(), 0u);
    pixman_add_triangles(peerMask, 0, 0, Star::N, star.fan.data());
  };
  const long before = g_news.load();
  for (auto _ : state) {
    ours();
    benchmark::ClobberMemory();
  }
  state.counters["allocs"] = (double)(g_news.load() - before) / (double)state.iterations();
  state.counters["ratio"] = BENCH_dMedianRatio(ours, peer, 51);
  pixman_image_unref(peerMask);
}
BENCHMARK(BM_PolygonFill1000Edges)->Unit(benchmark::kMicrosecond);

// ---- text and symbols

void BM_PrintString100(benchmark::State& state)
{
  const SINT W = 800, H = 480;
  std::vector<UINT32> pixels((size_t)W / 2 * H);
  static FONT font;
  fnt_INIT_Vavudiziz06x11(&font);
  gr_AddFont(&font, 1);
  GR_CONTEXT gc{};
  gr_InitGC(&gc, PIXELDIM{W, H}, (VSCREENPTR)pixels.data());
  gr_SetFontType(&gc, 1);
  gr_SetColor(&gc, (SINT)(GR_DIRECT_COLOUR | 0x0000));
  char text[101];
  // Runs from 'A' (65) to 'z' (65 + 57 = 122), then starts again at i = 58.
  for (int i = 0; i < 100; i++) text[i] = (char)('A' + i % 58);
  text[100] = 0;
  const long before = g_news.load();
  for (auto _ : state) {
    // Set on each pass, so the text starts at the same place wherever printing leaves the pen.
    gr_SetAbsPenPos(&gc, 10, 200);
    benchmark::DoNotOptimize(gr_PrintString(&gc, text));
    benchmark::ClobberMemory();
  }
  state.counters["allocs"] = (double)(g_news.load() - before) / (double)state.iterations();
}
BENCHMARK(BM_PrintString100)->Unit(benchmark::kMicrosecond);

void BM_NavaidSymbols200(benchmark::State& state)
{
  const SINT W = 800, H = 480;
  std::vector<UINT32> pixels((size_t)W / 2 * H);
  static UINT16 palette[256];
  gr_SetColorPalette(palette);
  plt_InstallPatternsAndBitmaps();
  GR_CONTEXT gc{};
  gr_InitGC(&gc, PIXELDIM{W, H}, (VSCREENPTR)pixels.data());
  gr_SetBitmapZoom(&gc, 1, 1);
  gr_SetBitmapDirection(&gc, 0);
  gr_SetTranspAttr(&gc, 1, 7);
  std::mt19937 rng(9);
  // Both bounds are inclusive: x reaches 768 and y 452, leaving at least 32 columns and 28 rows.
  std::uniform_int_distribution<int> x(0, W - 32), y(0, H - 28), symbol(0, 178);
  std::vector<std::array<int, 3>> at(200);
  for (auto& a : at) a = {x(rng), y(rng), symbol(rng)};
  const long before = g_news.load();
  for (auto _ : state) {
    for (const auto& a : at) {
      gr_SetAbsPenPos(&gc, a[0], a[1]);
      gr_PrintBitmapWithType(&gc, 53, (BMAPTABLENDX)a[2]);
    }
    benchmark::ClobberMemory();
  }
  // An iteration is all 200 symbols, so one allocation per symbol would show as 200.
  state.counters["allocs"] = (double)(g_news.load() - before) / (double)state.iterations();
}
BENCHMARK(BM_NavaidSymbols200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
