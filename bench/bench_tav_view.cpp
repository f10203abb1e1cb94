// The chart view's tile choice: the native tiles to level 16 of an 800 × 480 view turned 30°,
// which every render call of an unchanged view pays for, against the fill of one 800 × 480
// RGB16 page timed in the same run. Goal: within 10 page fills (counter page_fills).
#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "TavView.h"
#include "WebMercator.h"

using namespace TavLib;

namespace {

using Clock = std::chrono::steady_clock;

TavView turnedView()
{
  // min tile 192 at level 16: the scale the engine's interface sets half a level inside 16
  return TavView(800, 480, WebMercator::MercatorMetersPerPixel(16, 192), 30.0 * M_PI / 180.0,
                 TavLocation{47.6062, -122.3321}, 192);
}

// The median time of one page fill, in nanoseconds.
double pageFillNs()
{
  QImage page(800, 480, QImage::Format_RGB16);
  std::vector<double> samples;
  for (int i = 0; i < 201; ++i) {
    auto start = Clock::now();
    page.fill(i & 1 ? Qt::blue : Qt::black);
    benchmark::DoNotOptimize(page.constBits());
    samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  std::nth_element(samples.begin(), samples.begin() + 100, samples.end());
  return samples[100];
}

void BM_PageFill(benchmark::State& state)
{
  QImage page(800, 480, QImage::Format_RGB16);
  int i = 0;
  for (auto _ : state) {
    page.fill(++i & 1 ? Qt::blue : Qt::black);
    benchmark::DoNotOptimize(page.constBits());
  }
}
BENCHMARK(BM_PageFill);

void BM_GetNativeTilesLevel16Turned30(benchmark::State& state)
{
  TavView view = turnedView();
  const double fillNs = pageFillNs();
  size_t tiles = 0;
  auto start = Clock::now();
  for (auto _ : state) {
    TavTileIdVectorPtr v = view.GetNativeTiles(TavTileId::Root(), 16);
    tiles = v->size();
    benchmark::DoNotOptimize(v);
  }
  double perCallNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / state.iterations();
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["page_fills"] = perCallNs / fillNs;
}
BENCHMARK(BM_GetNativeTilesLevel16Turned30);

}  // namespace

BENCHMARK_MAIN();
