// The lake-map library: a read-buffer hit with the index full, the rotation of a 1,280 x 1,280
// work picture into a 1,024 x 768 output, UTM conversions, a traced track's offset, knot
// removal, smoothing and resampling, the decompression of a 256 x 256 depth tile (liblzo2's
// decompression alone as the peer), a 1,280 x 1,280 render of the generated lake, cold and
// panned by 64 pixels, the picture moved by a tenth and drawn in the strips it uncovers, a
// 20-character rotated text with a halo, the upright pass over 200 symbols and 500 chart texts,
// and through the interface: a 1,024 x 768 chart render cold and panned by a tenth, a contour
// pick and a 1,024-point follow-the-contour track. Counter `pixels` of a cold
// render: the picture's pixels it writes over cleared ones.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <math.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lzo/lzo1x.h>

#include "ChartLib.h"
#include "bench_drawn.h"
#include "ChartLibInt.h"
#include "ClMalloc.h"
#include "TextImages.h"
#include "TvmCard.h"
#include "TvmPostRotation.h"
#include "TvmRender.h"
#include "gen_lakecard.h"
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

// A 256 x 256 tile of the finest grid at the lake's west shore, as the card stores it.
static std::vector<unsigned char> s_packedTile(std::vector<unsigned char>* rle)
{
  std::vector<unsigned char> img(1078 + 256 * 256, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      img[1078 + y * 256 + x] = (unsigned char)lakecard::PixelAt(9, 499700 + x * 0.125, 4999980 + y * 0.125);
  *rle = lakecard::RunLengthCode(img);
  return lakecard::LzoCompress(*rle);
}

static void BM_DecompressTile(benchmark::State& state)
{
  s_setUp();
  std::vector<unsigned char> rle;
  const std::vector<unsigned char> packed = s_packedTile(&rle);
  std::vector<unsigned char> out(1078 + 256 * 256);
  for (auto _ : state)
    benchmark::DoNotOptimize(DecompressTile(out.data(), (int)out.size(), packed.data(), (int)packed.size()));
}
BENCHMARK(BM_DecompressTile)->Unit(benchmark::kMicrosecond);

// The peer: liblzo2's safe decompression of the same bytes, without the run-length stage.
static void BM_LzoAlone(benchmark::State& state)
{
  std::vector<unsigned char> rle;
  const std::vector<unsigned char> packed = s_packedTile(&rle);
  std::vector<unsigned char> out(rle.size());
  for (auto _ : state) {
    lzo_uint n = out.size();
    benchmark::DoNotOptimize(lzo1x_decompress_safe(packed.data(), packed.size(), out.data(), &n, nullptr));
  }
}
BENCHMARK(BM_LzoAlone)->Unit(benchmark::kMicrosecond);

static ClInstance* s_lake(void)
{
  s_setUp();
  static ClInstance* inst = [] {
    const char* board = "/mnt/bench/lake/TvaleMap/";
    lakecard::Write(HP_Path(board), {}, nullptr);
    ClInstance* i = new ClInstance{};
    snprintf(i->szPath, sizeof i->szPath, "%s", board);
    char name[16];
    TVMToQZInit(i, name);
    ClPalette p{};
    int index;
    PaletteColorAdd(&p, ClPackColor(255, 255, 255), &index);
    BmInit(&i->bitmap);
    BmCreate(&i->bitmap, 1280, 1280, &p);
    return i;
  }();
  return inst;
}

static void s_render(ClInstance* inst, int easting)
{
  double s = 0.5;
  int corrupt = 0;
  TarnvaleToVeltrImage(inst, 1280, 1280, easting, 5000000, &s, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, nullptr, 0, &corrupt);
}

// Every render starts with the read buffer emptied (the card's files read again).
static void BM_RenderCold(benchmark::State& state)
{
  ClInstance* inst = s_lake();
  for (auto _ : state) {
    state.PauseTiming();
    TVMEmptyReadBuffer();
    state.ResumeTiming();
    s_render(inst, 500000);
  }
  TVMEmptyReadBuffer();
  state.counters["pixels"] = (double)BenchPixelsDrawn8(inst->bitmap.pData, (size_t)inst->bitmap.iWidth * inst->bitmap.iHeight,
                                                       [&] { s_render(inst, 500000); });
}
BENCHMARK(BM_RenderCold)->Unit(benchmark::kMillisecond);

// The view moved east and back by 64 pixels (32 m) a render.
static void BM_RenderPan(benchmark::State& state)
{
  ClInstance* inst = s_lake();
  s_render(inst, 500000);
  int step = 0;
  for (auto _ : state) s_render(inst, 500000 + (++step & 1) * 32);
}
BENCHMARK(BM_RenderPan)->Unit(benchmark::kMillisecond);

// The work picture of BM_RenderPan moved east and back by a tenth (128 pixels, 64 m, whole
// pixels at 0.5 m/px): the strips it uncovers drawn over every level. Counter `drawn`: the
// picture's pixels under the tiles drawn, against `cold_drawn` of a render afresh.
static void BM_RenderMoved(benchmark::State& state)
{
  ClInstance* inst = s_lake();
  BmClear(&inst->bitmap, 0);
  s_render(inst, 500000);
  int levels = TVMRenderStats()->imageCalls, step = 0, east = 500000, corrupt = 0, moved = 0;
  state.counters["cold_drawn"] = TVMRenderStats()->drawnPixels;
  double drawn = 0;
  for (auto _ : state) {
    const int to = 500000 + (++step & 1) * 64;
    double s = 0.5;
    const int r = TVMRenderMoved(inst, to, 5000000, &s, east, 5000000, nullptr, 0.5, &levels, (east - to) * 2, 0, 0,
                                 0, 1, 3, 0, 0, 0, 0, nullptr, 0, &corrupt);
    if (r != 1) {
      state.SkipWithError("the picture was not moved");
      break;
    }
    east = to;
    drawn += TVMRenderStats()->drawnPixels;
    ++moved;
  }
  state.counters["drawn"] = benchmark::Counter(moved ? drawn / moved : 0);
}
BENCHMARK(BM_RenderMoved)->Unit(benchmark::kMillisecond);

// A 20-character text at 30 degrees with a halo (five drawings) in the 14 size of the card.
static void BM_TextRotatedHalo(benchmark::State& state)
{
  s_lake();
  static ClTextImages t;
  TextImagesInit(&t, "/mnt/bench/lake/TvaleMap/", 14);
  ClPalBitmap b;
  BmInit(&b);
  ClPalette p{};
  BmCreate(&b, 400, 300, &p);
  for (auto _ : state)
    TextRender(&t, &b, "Lake Tarnvale 12 ft.", 20, 1, 200, 150, 30, 0, ClPackColor(0, 0, 0),
               ClPackColor(255, 255, 255));
  BmDestroy(&b);
  TextImagesDestroy(&t);
}
BENCHMARK(BM_TextRotatedHalo)->Unit(benchmark::kMicrosecond);

// The upright pass at 5 m/px over a 1,280 x 1,280 view of the dense card: 200 symbols and 500
// chart texts handed out, thinned by the name table and drawn through counting hooks.
static int s_drawn;
static void BM_PostRotation(benchmark::State& state)
{
  s_setUp();
  static ClInstance* inst = [] {
    const char* board = "/mnt/bench/dense/TvaleMap/";
    lakecard::Options o;
    o.dense = true;
    lakecard::Write(HP_Path(board), o, nullptr);
    ClInstance* i = new ClInstance{};
    snprintf(i->szPath, sizeof i->szPath, "%s", board);
    return i;
  }();
  char name[16];
  TVMToQZInit(inst, name);
  ClPostDraw.text = [](void*, const char*, int, int, int, int, int, int, int) { return ++s_drawn; };
  ClPostDraw.bitmap = [](void*, const char*, int, int, int) { return ++s_drawn; };
  for (auto _ : state) {
    s_drawn = 0;
    TVMPostRotationProcessing(nullptr, 1280, 1280, 500000, 5000000, 5, 0, 0, 1, 0, 0, 0, 0, 0, nullptr, 0);
    benchmark::DoNotOptimize(s_drawn);
  }
  state.counters["drawn"] = s_drawn;
  ClPostDraw = {nullptr, nullptr};
  TVMToQZClose();
}
BENCHMARK(BM_PostRotation)->Unit(benchmark::kMillisecond);

// ---- through the interface: the generated lake with its names, as the chart front end opens it

static ClInstanceHandle s_interface(void)
{
  s_setUp();
  static ClInstanceHandle h = [] {
    lakecard::Options o;
    o.parms = {"MNLTS=1", "MNCTYTS=1"};
    lakecard::Write(HP_Path("/mnt/bench/named/TvaleMap/"), o, nullptr);
    return ClCreateInstance("/mnt/bench/named/");
  }();
  return h;
}

// A view of the lake at 0.5 m/px, north up, depth shading and contour lines, its centre moved
// east by some metres.
static ClRenderChartParams s_view(double east)
{
  DPOINT p{500000 + east, 5000000};
  ConvertUTMtoLatLon(&p, 15, 1);
  ClRenderChartParams v{};
  v.dblLatitude = p.y;
  v.dblLongitude = p.x;
  v.dblScale = 0.5;
  v.bIsNorthUp = 1;
  v.iWantDepthColors = 4;
  v.iWantContourLines = 1;
  return v;
}

static std::vector<U8> s_output(1024 * 768);

// Every render with the read buffer emptied (the card's files read again).
static void BM_ClRenderChartCold(benchmark::State& state)
{
  ClInstanceHandle h = s_interface();
  ClBitmap b{1024, 768, s_output.data()};
  for (auto _ : state) {
    state.PauseTiming();
    TVMEmptyReadBuffer();
    ((ClInstance*)h)->bPictureMovable = 0;  // no picture to move: a render afresh
    ClRenderChartParams v = s_view(0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ClRenderChart(h, &v, &b, nullptr, 0));
  }
  TVMEmptyReadBuffer();
  ((ClInstance*)h)->bPictureMovable = 0;
  ClRenderChartParams v = s_view(0);
  state.counters["pixels"] = (double)BenchPixelsDrawn8(b.pData, s_output.size(), [&] { ClRenderChart(h, &v, &b, nullptr, 0); });
}
BENCHMARK(BM_ClRenderChartCold)->Unit(benchmark::kMillisecond);

// The view moved east and back by a tenth of the pane (102 pixels, 51 m) a render, the files
// buffered: the last picture moved and the tiles it does not hold drawn. Counter `drawn`: the
// work picture's pixels under the tiles drawn, against `cold_drawn` of a render afresh.
static void BM_ClRenderChartPanned(benchmark::State& state)
{
  ClInstanceHandle h = s_interface();
  ClBitmap b{1024, 768, s_output.data()};
  ClRenderChartParams v = s_view(0);
  ((ClInstance*)h)->bPictureMovable = 0;
  ClRenderChart(h, &v, &b, nullptr, 0);
  state.counters["cold_drawn"] = TVMRenderStats()->drawnPixels;
  int step = 0;
  double drawn = 0;
  for (auto _ : state) {
    v = s_view((++step & 1) * 51.0);
    benchmark::DoNotOptimize(ClRenderChart(h, &v, &b, nullptr, 0));
    drawn += TVMRenderStats()->drawnPixels;
  }
  state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClRenderChartPanned)->Unit(benchmark::kMillisecond);

// The whole-metre point 2 pixels west of the first contour pixel west of `from` metres west of
// the lake's centre (grid 7, 0.5 m/px), as latitude and longitude.
static DPOINT s_nearContour(double from)
{
  for (double x = 500000 - from; x > 499000; x -= 0.5)
    if (lakecard::PixelAt(7, x + 0.25, 5000000.25) >= 9 && x == floor(x)) {
      DPOINT p{x - 1 + 0.3, 5000000.3};
      ConvertUTMtoLatLon(&p, 15, 1);
      return p;
    }
  return DPOINT{0, 0};
}

// A pick 2 pixels from the lake's 25 contour: the search, both direction walks and answers.
static void BM_Pick(benchmark::State& state)
{
  ClInstanceHandle h = s_interface();
  const DPOINT p = s_nearContour(160);
  for (auto _ : state) {
    char text[32];
    int depth, az[2], deeper[2], user[2];
    FTC_CONTOUR* o = ClTVMPilotInit(h, p.y, p.x, 2, 1024, 1.25, text, &depth, az, deeper, user);
    if (!o) state.SkipWithError("no contour picked");
    TVMCorvioClear(o);
  }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMillisecond);

// A track of 1,024 points 1.25 m apart along the lake's 10 contour (about 1,370 m round), with
// its offset, resampling, depths and positions.
static void BM_Track1024(benchmark::State& state)
{
  ClInstanceHandle h = s_interface();
  const DPOINT p = s_nearContour(255);
  char text[32];
  int depth, az[2], deeper[2], user[2];
  FTC_CONTOUR* o = ClTVMPilotInit(h, p.y, p.x, 2, 1024, 1.25, text, &depth, az, deeper, user);
  if (!o) {
    state.SkipWithError("no contour picked");
    return;
  }
  int points = 0;
  for (auto _ : state) {
    FTC_CONTOUR* t = TVMCorvioRequestTrack(o, 1, 0, 0, 0, 0, 3, 18, 0, (int)state.range(0));
    GetFTCTrack(t, &points);
    TVMCorvioClear(t);
  }
  state.counters["points"] = points;
  state.counters["depth"] = depth;
  TVMCorvioClear(o);
}
BENCHMARK(BM_Track1024)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
