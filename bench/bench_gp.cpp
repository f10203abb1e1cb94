// The vendor library's self-contained part: degrees to chart metres (goal at least 10 million
// conversions a second) and one value through ut_sprintf (goal under 0.2 us).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "gp_navig.h"
#include "gp_util.h"

namespace {

void BM_DegrToMeter(benchmark::State& state)
{
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> lat(-79, 79), lon(-180, 180);
  std::vector<POSITION> positions(4096);
  for (POSITION& p : positions) p = POSITION{lat(rng), lon(rng)};
  size_t i = 0;
  for (auto _ : state) {
    POINT mm;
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
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Sprintf);

}  // namespace

BENCHMARK_MAIN();
