// The lake-map library: a read-buffer hit with the index full, the rotation of a 1,280 x 1,280
// work picture into a 1,024 x 768 output, UTM conversions, and a traced track's offset, knot
// removal, smoothing and resampling.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <math.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClMalloc.h"
#include "PalBitmap.h"
#include "TrackGeometry.h"
#include "TvmFileIo.h"
#include "Utm.h"
#include "hp_path.h"
#include "l_options.h"

static std::vector<unsigned char> s_heap(32u << 20);

static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  opt_nolog = TRUE;
  char tmpl[] = "/tmp/ornax-bench-cl-XXXXXX";
  HP_SetRoot(mkdtemp(tmpl));
  ClSetHeap(s_heap.data(), (unsigned)s_heap.size());
}

// 1,024 remembered reads of one file; every lookup hits the last one stored.
static void BM_BufferHit(benchmark::State& state)
{
  s_setUp();
  const std::string dir = std::string(HP_Root()) + "/mnt/bench/";
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir + "mnfile.bin", std::ios::binary);
    f << std::string(8192, 'x');
  }
  InitReadBuffer(1);
  FILE* f = db_fopen2("/mnt/bench/mnfile.bin", "rb");
  char buf[8];
  for (int i = 0; i < TVM_READ_INDEX_ENTRIES; ++i) {
    db_fseek(f, i * 8, SEEK_SET);
    db_fread(buf, 1, 8, f);
  }
  for (auto _ : state) {
    db_fseek(f, (TVM_READ_INDEX_ENTRIES - 1) * 8, SEEK_SET);
    benchmark::DoNotOptimize(db_fread(buf, 1, 8, f));
  }
  db_fclose(f);
  InitReadBuffer(1);
}
BENCHMARK(BM_BufferHit);

static void BM_RotateCopy(benchmark::State& state)
{
  s_setUp();
  ClPalBitmap picture;
  BmCreate(&picture, 1280, 1280, nullptr);
  for (int i = 0; i < 1280 * 1280; ++i) picture.pData[i] = (U8)(i * 7);
  std::vector<U8> out(1024 * 768);
  int degrees = (int)state.range(0);
  for (auto _ : state) {
    BmRotateCopy(&picture, 640, 640, degrees, out.data(), 1024, 768);
    benchmark::DoNotOptimize(out.data());
  }
  BmDestroy(&picture);
}
BENCHMARK(BM_RotateCopy)->Arg(0)->Arg(33)->Unit(benchmark::kMillisecond);

static void BM_LLtoUTM(benchmark::State& state)
{
  double n, e, lat = 47.1;
  for (auto _ : state) {
    LLtoUTM(UTM_WGS84, lat, 10.3, &n, &e, 32, nullptr, 1);
    benchmark::DoNotOptimize(n + e);
    lat += 1e-9;
  }
}
BENCHMARK(BM_LLtoUTM);

// A point 1.5 degrees off the meridian: the series and a few refinement steps.
static void BM_UTMtoLL(benchmark::State& state)
{
  double n, e, lat, lon;
  LLtoUTM(UTM_WGS84, 47.1, 10.5, &n, &e, 32, nullptr, 1);
  for (auto _ : state) {
    UTMtoLL(UTM_WGS84, n, e, 32, 1, &lat, &lon);
    benchmark::DoNotOptimize(lat + lon);
  }
}
BENCHMARK(BM_UTMtoLL);

// A winding 1,024-point contour, offset 6 m inwards with knots cut, smoothed and resampled.
static void BM_Track(benchmark::State& state)
{
  s_setUp();
  for (auto _ : state) {
    FTC_CONTOUR o = {};
    o.iRawCount = 1024;
    o.pdptTrack = (DPOINT*)cl_malloc(1024 * sizeof(DPOINT));
    for (int i = 0; i < 1024; ++i) o.pdptTrack[i] = {i * 2.0, 40 * sin(i * 0.05)};
    o.dblOffset = -6;
    o.iKnotWindow = 10;
    o.iSmoothWindow = 2;
    OffsetTrackPoints(&o);
    o.iPointCount = ReSampleToOriginalSpacing(o.iOffsetCount, &o.pdptOffsetTrack, 1024, 2.0);
    benchmark::DoNotOptimize(o.iPointCount);
    cl_free(o.pdptOffsetTrack);
    cl_free(o.pdptTrack);
  }
}
BENCHMARK(BM_Track)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
