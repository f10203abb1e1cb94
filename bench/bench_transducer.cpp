// Transducer catalogue: one beam query and one frequency label, as the ping and processing
// tasks and the network source list ask them for every ping or row.
#include <benchmark/benchmark.h>

#include "h_database.h"
#include "s_transducer.h"

static void s_vInit()
{
  static bool done = false;
  if (done) return;
  done = true;
  H_DATABASE_vInit();
}

static void BM_BeamsForTransducerAndSource(benchmark::State& state)
{
  s_vInit();
  U32 id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(id, SONAR_SOURCE_SI));
    id = (id + 1) % NUM_TRANSDUCERS;
  }
}
BENCHMARK(BM_BeamsForTransducerAndSource);

static void BM_CapabilityScan(benchmark::State& state)
{
  s_vInit();
  for (auto _ : state) benchmark::DoNotOptimize(S_TRANSDUCER_u8GetTransducerByCapability(0x07066400u));
}
BENCHMARK(BM_CapabilityScan);

static void BM_FrequencyLabel(benchmark::State& state)
{
  s_vInit();
  for (auto _ : state) benchmark::DoNotOptimize(S_TRANSDUCER_pbyteGetFrequencyString(26, SONAR_SOURCE_SI, 1));
}
BENCHMARK(BM_FrequencyLabel);

BENCHMARK_MAIN();
