// Live depth mapping: the sounding store's files. One sounding appended with its sync, a full
// active log of 36,000 soundings turned into a dated log, the index built over 5,000 dated
// logs, a load of 432,000 own soundings from 20 dated logs in reading calls of 80 ms, a delete
// in a 26 m circle over 50 dated logs that hold no sounding there, the shoreline of a Coastrim
// card's 16 and 64 tiles, the gridder's sub-tile and whole map, a raw redraw. Goals: the append
// under 5 ms, the transfer under 200 ms, the index under 2 s, the load under 1.5 s of reading
// calls with each call within its budget plus one log (worst_call_ms), the delete under 50 ms,
// the shoreline under 30 ms (64 tiles: 120 ms), a sub-tile of 7562 soundings under 60 ms, a
// whole map under 1.5 s with no 80 ms slice over by more than a column (worst_slice_ms), the
// raw redraw of 36,000 + 432,000 soundings under 60 ms, the manager's calls over a whole map
// build each under 100 ms and 85 ms on average, shaping an 8192-point traced ring under
// 5 ms, both bottom-type colour tables under 10 us; the chart's live-map raster: a full rebuild
// of the 1600 x 1600 raster under 40 ms, an incremental update of a 64 x 64 cell result under
// 2 ms, the per-frame placement under 10 us with no allocation (allocs), pixman's fill and
// composite of a raster of that size beside them; shared depth data: 50,000 tile names scanned and
// sorted under 100 ms, a 1 MB tile read at 50 MB/s or more beside OpenSSL's own AES-256-CBC
// decryption of the same bytes, a 10 MB package unpacked within twice zlib's inflate of it, a package
// of 64 or 65,535 directory records on one 32 MiB tile refused with its resident size growing by
// under 20 MB (rss_growth_kb). The files go to a private host root in
// /var/tmp (the PC's own disk, not the unit's flash).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <pixman.h>
#include <zlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <math.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>
#include <string>

#include "Utm.h"
#include "bench_alloc_count.h"
#include "empty_database.h"
#include "gen_coastrim.h"
#include "hp_path.h"
#include "l_options.h"
#include "live_grid.h"
#include "lsvc_fixture.h"
#include "u_datafilemng.h"
#include "u_livemapper.h"
#include "u_mapgenerator.h"
#include "u_socialdatamng.h"
#include "u_tvmslwrapper.h"

namespace {

std::string g_root;

std::string Internal() { return g_root + "/usr/korvel/dqdata"; }

void Unit()
{
  static bool once = [] {
    lsvc_test::InitServiceLayer();
    opt_nolog = TRUE;
    char tmpl[] = "/var/tmp/ornax-bench-dpl-XXXXXX";
    static std::string root = mkdtemp(tmpl);
    g_root = root;
    std::atexit([] { std::filesystem::remove_all(root); });
    HP_SetRoot(root.c_str());
    setenv("KORVEL_CWD", (root + "/usr/korvel").c_str(), 1);
    mkdir((root + "/usr").c_str(), 0755);
    mkdir((root + "/usr/korvel").c_str(), 0755);
    db_test::EmptyDatabase();
    U_DATAFILEMNG_vInit();
    return true;
  }();
  (void)once;
}

void Clear() { std::filesystem::remove_all(Internal()), std::filesystem::create_directories(Internal()); }

void BM_AppendWithSync(benchmark::State& state)
{
  Unit();
  Clear();
  U_DATAFILEMNG_vInit();
  U_DATAFILEMNG_bStartNewLog();
  double lat = 57.0;
  for (auto _ : state) {
    if (DataFileMng.s32ActiveLogIndex >= DATAFILEMNG_ACTIVE_MAX - 1) {
      state.PauseTiming();
      U_DATAFILEMNG_vClearAllData();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(U_DATAFILEMNG_bAddPointToActiveLog(lat += 1e-5, 11.0, 5.0f, 1.0f, -1.0f));
  }
}
BENCHMARK(BM_AppendWithSync)->Unit(benchmark::kMillisecond);

// The active log of ten hours, written once outside the timing and put back before each run.
void BM_TransferFullActiveLog(benchmark::State& state)
{
  Unit();
  Clear();
  U_DATAFILEMNG_vInit();
  const std::string active = Internal() + "/actvelog.dqu", image = g_root + "/full.dqu";
  {
    FILE* f = fopen(image.c_str(), "wb");
    unsigned char head[64] = {11, 0, 0, 0, 0, 0, 0, 0, 10};
    fwrite(head, 1, sizeof head, f);
    for (int i = 0; i < DATAFILEMNG_ACTIVE_MAX; i++) {
      unsigned char rec[32] = {};
      const double lat = 57.0 + i * 1e-6, lon = 11.0 - i * 1e-6;
      memcpy(rec, &lat, 8), memcpy(rec + 8, &lon, 8);
      fwrite(rec, 1, sizeof rec, f);
    }
    fclose(f);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(image, active, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    if (!U_DATAFILEMNG_bCheckTransferLog()) state.SkipWithError("transfer failed");
    state.PauseTiming();
    Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TransferFullActiveLog)->Unit(benchmark::kMillisecond);

void BM_BuildIndex5000(benchmark::State& state)
{
  Unit();
  Clear();
  U_DATAFILEMNG_vInit();
  // one valid dated log, copied 5,000 times
  U_DATAFILEMNG_bStartNewLog();
  U_DATAFILEMNG_bAddPointToActiveLog(57.0, 11.0, 5.0f, -1.0f, -1.0f);
  U_DATAFILEMNG_bAddPointToActiveLog(57.1, 11.1, 6.0f, -1.0f, -1.0f);
  U_DATAFILEMNG_bCheckTransferLog();
  std::string first;
  for (const auto& e : std::filesystem::directory_iterator(Internal())) first = e.path();
  char name[32];
  for (int i = 1; i < 5000; i++) {
    snprintf(name, sizeof name, "/%06d%02X.dqu", i / 256, i % 256);
    std::filesystem::copy_file(first, Internal() + name);
  }
  for (auto _ : state) {
    U_DATAFILEMNG_vInit();
    benchmark::DoNotOptimize(U_DATAFILEMNG_bCreateIndex());
  }
  state.counters["entries"] = DataFileMng_Index.s32IndexSize;
}
BENCHMARK(BM_BuildIndex5000)->Unit(benchmark::kMillisecond);

// A dated log of soundings 1 m apart on a grid of `columns` from a south-west corner.
void WriteGridLog(const std::string& path, int n, int columns, double lat0, double lon0)
{
  DQLOG_HEADER h = {};
  h.u32vers = DQLOG_VERSION_11, h.u32Ts = 1614888000, h.u32Offset8 = 10, h.u32HasBB = 1;
  U_DQFORMAT_vEmptyBox(&h);
  const double dLat = 1.0 / 111177.4733520388, dLon = dLat / cos(lat0 * M_PI / 180.0);
  std::vector<U8> bytes(64 + 32 * (size_t)n);
  for (int i = 0; i < n; i++) {
    const DQLOG_RECORD r = {lat0 + (i / columns) * dLat, lon0 + (i % columns) * dLon, 8.0f, (U32)i, 5.0f, -1.0f};
    U_DQFORMAT_vPutRecord(bytes.data() + 64 + 32 * i, &r);
    U_DQFORMAT_vExtendBox(&h, r.dLat, r.dLong);
  }
  h.s32Data = n;
  h.u32csum = U_DQFORMAT_u32CheckValue(h.u32Ts, h.dBBLatMax, h.dBBLatMin, h.dBBLongMax, h.dBBLongMin);
  U_DQFORMAT_vPutHeader(bytes.data(), &h);
  const DQLOG_SUBHEADER sub = {0, 0, 0, 7, 1.0f};
  U_DQFORMAT_vPutSubHeader(bytes.data() + 56, &sub);
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

void BM_Load432000From20Logs(benchmark::State& state)
{
  Unit();
  Clear();
  U_DATAFILEMNG_vInit();
  const double lat = 57.8, lon = 11.6, dLat = 1.0 / 111177.4733520388;
  char name[32];
  for (int k = 0; k < 20; k++) {  // 20 overlapping bands of 150 m x 144 m inside the load box
    snprintf(name, sizeof name, "/210305%02X.dqu", k);
    WriteGridLog(Internal() + name, 21600, 150, lat - 530 * dLat + k * 47 * dLat, lon - 40 * dLat);
  }
  double worst = 0;
  int calls = 0;
  for (auto _ : state) {
    U_DATAFILEMNG_bLoadAddData_Setup(lat, lon);
    bool done = false;
    while (!done) {
      const auto t0 = std::chrono::steady_clock::now();
      done = U_DATAFILEMNG_bLoadAddData_GetFiles(80);
      worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      calls++;
    }
    U_DATAFILEMNG_bLoadAddData_Finalize();
  }
  state.counters["loaded"] = DataFileMng.s32AddIndex;
  state.counters["worst_call_ms"] = worst;
  state.counters["calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Load432000From20Logs)->Unit(benchmark::kMillisecond);

void BM_DeleteOver50IndexedLogs(benchmark::State& state)
{
  Unit();
  Clear();
  U_DATAFILEMNG_vInit();
  const double lat = 57.8, lon = 11.6, dLat = 1.0 / 111177.4733520388;
  char name[32];
  for (int k = 0; k < 50; k++) {  // around the circle, none within 100 m of it
    snprintf(name, sizeof name, "/210305%02X.dqu", k);
    WriteGridLog(Internal() + name, 2000, 50, lat + (k % 2 ? 100 : -140) * dLat, lon + (k - 25) * 10 * dLat);
  }
  U_DATAFILEMNG_vManageIndex();
  for (auto _ : state) {
    state.PauseTiming();
    DataFileMng.s32AddIndex = DataFileMng.s32AddDataPointsFromFileBeforeSD = 1;  // one loaded sounding there
    DataFileMng.s32AddDataPointsFromSocial = 0;
    DataFileMng.dAddLat[0] = lat, DataFileMng.dAddLong[0] = lon;
    state.ResumeTiming();
    benchmark::DoNotOptimize(U_DATAFILEMNG_s32DeleteData(lat, lon, 52.0));
  }
  state.counters["indexed"] = DataFileMng_Index.s32IndexSize;
}
BENCHMARK(BM_DeleteOver50IndexedLogs)->Unit(benchmark::kMillisecond);

// The shoreline of a Coastrim card's level-20 tiles (4 x 4 or 8 x 8 listed), each with a zero
// line across it: the loader's shoreline step, which is not cut into slices.
void BM_CoastrimShoreline(benchmark::State& state)
{
  Unit();
  const int side = (int)state.range(0);
  coastrim::Options o;
  o.cols = o.rows = side;
  std::filesystem::remove_all(g_root + "/tmp/coastrim");
  std::string error;
  if (!coastrim::Write(g_root + "/tmp/coastrim", o, &error) || !U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm("/tmp/coastrim/")) {
    state.SkipWithError("no card");
    return;
  }
  // a box just inside the grid lists side x side tiles
  double lat0, lon0, lat1, lon1;
  const double size = side * 200.0;
  UTMtoLL(UTM_WGS84, o.originN + 1, o.originE + 1, o.zone, 1, &lat0, &lon0);
  UTMtoLL(UTM_WGS84, o.originN + size - 1, o.originE + size - 1, o.zone, 1, &lat1, &lon1);
  static double lat[DATAFILEMNG_ADD_MAX], lon[DATAFILEMNG_ADD_MAX];
  static float dpt[DATAFILEMNG_ADD_MAX], bt[DATAFILEMNG_ADD_MAX];
  S32 n = 0;
  for (auto _ : state) {
    U_TVMSLWRAPPER_bPrepareSLTiling(std::min(lat0, lat1), std::max(lat0, lat1), std::min(lon0, lon1) - 0.01,
                                    std::max(lon0, lon1) + 0.01);
    n = U_TVMSLWRAPPER_s32GetSL(lat, lon, dpt, bt, 0, DATAFILEMNG_ADD_MAX);
  }
  state.counters["tiles"] = TvmSLWrapper.s32NumSLTiles;
  state.counters["soundings"] = n;
}
BENCHMARK(BM_CoastrimShoreline)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// ---- The gridder ----

constexpr double kMapLat = 59.3, kMapLon = 18.1, kDegPerM = 1.0 / 111177.4733520388;

struct Soundings {
  std::vector<double> lat, lon;
  std::vector<float> dpt, bt;
};

// n soundings on a jittered lattice over a square of side metres around the map centre.
Soundings Spread(int n, double side)
{
  Soundings s;
  const int k = (int)ceil(sqrt((double)n));
  const double step = side / k, lonScale = 1.0 / cos(kMapLat * M_PI / 180.0);
  unsigned seed = 7;
  for (int i = 0; i < n; i++) {
    seed = seed * 1103515245u + 12345u;
    const double jx = (seed >> 16 & 255) / 256.0, jy = (seed >> 8 & 255) / 256.0;
    const double e = -side / 2 + (i % k + jx) * step, nn = -side / 2 + (i / k + jy) * step;
    s.lat.push_back(kMapLat + nn * kDegPerM);
    s.lon.push_back(kMapLon + e * kDegPerM * lonScale);
    s.dpt.push_back((float)(5.0 + 3.0 * sin(e / 40.0) * cos(nn / 50.0)));
    s.bt.push_back(-1.0f);
  }
  return s;
}

// One sub-tile's pass in the manager's slices; the worst slice's time.
void GridOneSubTile(double* pdWorstSliceMs, int* pnSlices)
{
  using Clock = std::chrono::steady_clock;
  U_MAPGENERATOR_vTileMapper_V2_Setup();
  for (;;) {
    const auto t0 = Clock::now();
    const BOOLEAN done = U_MAPGENERATOR_bTileMapper_V2_RunGridder(80);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    *pdWorstSliceMs = std::max(*pdWorstSliceMs, ms);
    ++*pnSlices;
    if (done) break;
  }
  U_MAPGENERATOR_vTileMapper_V2_Finalize();
}

// A sub-tile of 7562 soundings spread over its data box: load, slices and finalising.
void BM_GridSubTile7562(benchmark::State& state)
{
  Unit();
  U_MAPGENERATOR_vInit();
  const Soundings s = Spread(7562, 274.0);
  double worst = 0;
  int slices = 0;
  for (auto _ : state) {
    U_MAPGENERATOR_vMappingPrepare(kMapLat, kMapLon);
    MapGenerator.s16TileProcessing = MapGenerator.s16TileNext++;
    MapGenerator.bLocalUpdate = FALSE;
    U_MAPGENERATOR_bAddMapData(nullptr, nullptr, nullptr, nullptr, 0, s.lat.data(), s.lon.data(), s.dpt.data(),
                               s.bt.data(), (S32)s.lat.size(), FALSE, 0);
    GridOneSubTile(&worst, &slices);
  }
  state.counters["points"] = MapGenerator.s32MapperDataIndex;
  state.counters["worst_slice_ms"] = worst;
}
BENCHMARK(BM_GridSubTile7562)->Unit(benchmark::kMillisecond);

// A whole map of 25 sub-tiles of about 7562 soundings each, in slices of 80 ms; the worst
// slice against the 80 ms and one column's mean time (a slice may overrun by one column).
void BM_GridWholeMap(benchmark::State& state)
{
  Unit();
  U_MAPGENERATOR_vInit();
  const Soundings s = Spread(25 * 7562, 1015.0);
  double worst = 0;
  int slices = 0;
  for (auto _ : state) {
    U_MAPGENERATOR_vMappingPrepare(kMapLat, kMapLon);
    while (MapGenerator.s16TileNext < MapGenerator.s16TotalTiles) {
      MapGenerator.s16TileProcessing = MapGenerator.s16TileNext++;
      MapGenerator.bLocalUpdate = FALSE;
      if (U_MAPGENERATOR_bAddMapData(nullptr, nullptr, nullptr, nullptr, 0, s.lat.data(), s.lon.data(), s.dpt.data(),
                                     s.bt.data(), (S32)s.lat.size(), FALSE, 0))
        GridOneSubTile(&worst, &slices);
    }
  }
  state.counters["worst_slice_ms"] = worst;
  state.counters["slices"] = slices / (double)state.iterations();
}
BENCHMARK(BM_GridWholeMap)->Unit(benchmark::kMillisecond);

// The live-map manager building a whole map of 25 sub-tiles from about 189,000 loaded soundings,
// one update call a tick as the live-mapping task makes them: the worst call against 100 ms
// and the mean against 85 ms.
void BM_ManagerFullMapBuild(benchmark::State& state)
{
  Unit();
  const Soundings s = Spread(25 * 7562, 1015.0);
  DataFileMng_Struct& d = DataFileMng;
  double worst = 0, total = 0;
  long calls = 0;
  for (auto _ : state) {
    U_LIVEMAPPER_vInit();
    std::copy(s.lat.begin(), s.lat.end(), d.dAddLat), std::copy(s.lon.begin(), s.lon.end(), d.dAddLong);
    std::copy(s.dpt.begin(), s.dpt.end(), d.fAddDpt), std::copy(s.bt.begin(), s.bt.end(), d.fAddBT);
    d.s32AddIndex = (S32)s.lat.size();
    LiveMapper.dSetLat = kMapLat, LiveMapper.dSetLong = kMapLon, LiveMapper.bCPosSet = TRUE;
    U_LIVEMAPPER_vSetMapFrame();
    U_MAPGENERATOR_vMappingPrepare(kMapLat, kMapLon);
    LiveMapper.bIsMapping = TRUE;
    while (LiveMapper.bIsMapping) {
      const auto t0 = std::chrono::steady_clock::now();
      U_LIVEMAPPER_bUpdateManager();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, ms), total += ms, calls++;
    }
  }
  state.counters["worst_call_ms"] = worst;
  state.counters["mean_call_ms"] = calls ? total / (double)calls : 0.0;
  state.counters["calls"] = calls / (double)state.iterations();
}
BENCHMARK(BM_ManagerFullMapBuild)->Unit(benchmark::kMillisecond);

// A full raw redraw of 36,000 active and 432,000 loaded soundings.
void BM_RawRedraw(benchmark::State& state)
{
  Unit();
  U_MAPGENERATOR_vInit();
  U_MAPGENERATOR_vMappingPrepare(kMapLat, kMapLon);
  const Soundings active = Spread(36000, 1000.0), added = Spread(432000, 1000.0);
  for (auto _ : state)
    U_MAPGENERATOR_vDrawAllRawData(active.lat.data(), active.lon.data(), active.dpt.data(), 36000, added.lat.data(),
                                   added.lon.data(), added.dpt.data(), 432000, TRUE);
}
BENCHMARK(BM_RawRedraw)->Unit(benchmark::kMillisecond);

// ---- Route shaping and colour tables ----

// An 8192-point traced ring (a wobbly circle with a small loop in it) freed of loops with a
// look-ahead of 50, thinned and smoothed.
void BM_ShapeTracedRing(benchmark::State& state)
{
  Unit();
  static double x0[DPL_TRACE_POINTS], y0[DPL_TRACE_POINTS], x[DPL_TRACE_POINTS], y[DPL_TRACE_POINTS],
      h[DPL_TRACE_POINTS];
  for (int i = 0; i < DPL_TRACE_POINTS; i++) {
    const double a = 2 * M_PI * i / (double)DPL_TRACE_POINTS, r = 300 + 5 * sin(40 * a);
    x0[i] = 500 + r * cos(a), y0[i] = 500 + r * sin(a);
  }
  S32 n = 0;
  for (auto _ : state) {
    memcpy(x, x0, sizeof x), memcpy(y, y0, sizeof y);
    n = DPL_TRACE_POINTS;
    U_MAPGENERATOR_vRemoveLoops(x, y, &n, 50);
    U_MAPGENERATOR_vDecimateRoute(x, y, &n, 8, 1);
    MapGenerator_FTCData.bFTCIsLoop = TRUE;
    U_MAPGENERATOR_vSmoothAndGetHeading(x, y, h, n);
  }
  state.counters["points_out"] = n;
}
BENCHMARK(BM_ShapeTracedRing)->Unit(benchmark::kMillisecond);

// ---- Follow-the-contour ----

// A grid for the tracer: cell (507, 507) at the map centre, the whole grid gridded.
void TracerGrid(const live_grid::DepthOf& f)
{
  Unit();
  live_grid::ForTracing(kMapLat, kMapLon);
  live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, f);
}

// The position of grid cell (x, y).
std::pair<double, double> TracerPos(double x, double y)
{
  return {kMapLat - (y - 507) / 111177.4733520388, kMapLon + (x - 507) / (111177.4733520388 * cos(kMapLat * M_PI / 180))};
}

// The trace of a 20-cell contour on a full grid: the marking pass over all 1024 x 1024 cells
// dominates; no heap allocation.
void BM_FtcMarkingPass(benchmark::State& state)
{
  TracerGrid([](int x, int y) { return x >= 500 && x < 520 && y == 507 ? 3.0 : 6.0; });
  const auto [lat, lon] = TracerPos(507, 507);
  if (!U_MAPGENERATOR_bHasCloseContour(lat, lon, 1.0, 0.0f)) state.SkipWithError("no contour");
  const long news = g_news.load();
  for (auto _ : state) benchmark::DoNotOptimize(U_MAPGENERATOR_bTraceFTCContour(1.0, 0.0f));
  state.counters["allocations"] = (double)(g_news.load() - news);
  state.counters["cells"] = MapGenerator_FTCData.s32Ind_A_Index + MapGenerator_FTCData.s32Ind_B_Index;
}
BENCHMARK(BM_FtcMarkingPass)->Unit(benchmark::kMillisecond);

// Search, trace and route with a 5 m offset for a closed contour of about 7,500 cells (the
// trace takes up to 8192): a wavy ring 10 m deep inside, 2 m outside.
void BM_FtcRingSearchTraceRoute(benchmark::State& state)
{
  TracerGrid([](int x, int y) {
    const double a = atan2(y - 507, x - 507), r = 330 + 90 * sin(22 * a);
    return hypot(x - 507, y - 507) < r ? 10.0 : 2.0;
  });
  const auto [lat, lon] = TracerPos(507 + 330, 507);  // on the ring at angle 0
  S32 cells = 0;
  for (auto _ : state) {
    if (!U_MAPGENERATOR_bHasCloseContour(lat, lon, 4.0, 0.0f) || !U_MAPGENERATOR_bTraceFTCContour(4.0, 0.0f)) {
      state.SkipWithError("no contour traced");
      break;
    }
    U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 5.0);
    cells = MapGenerator_FTCData.s32Ind_A_Index;
  }
  state.counters["cells"] = cells;
}
BENCHMARK(BM_FtcRingSearchTraceRoute)->Unit(benchmark::kMillisecond);

// Both bottom-type colour tables from 20-colour palettes.
void BM_BottomTypeTables(benchmark::State& state)
{
  for (int i = 0; i < DPL_PALETTE_SIZE; i++)
    DqpcRedReversedBH[i].u32Color = NewVegColor1[i].u32Color = i < 20 ? 0x80402010u + (U32)i : 0xFEFEFEFEu;
  BT_OVERLAY o = {};
  o.m_s32BTBHColorPalette = o.m_s32BTVegColorPalette = 1;
  o.m_dBTBHTransparency = o.m_dBTVegTransparency = 0.6;
  for (auto _ : state) {
    U_MAPGENERATOR_vUpdateBTBHColorPallette(&o);
    U_MAPGENERATOR_vUpdateBTVegColorPallette(&o);
    benchmark::DoNotOptimize(o.BTColor[0]);
  }
}
BENCHMARK(BM_BottomTypeTables)->Unit(benchmark::kMicrosecond);

// ---- the chart's live-map raster ----

// A bowl 30 m deep over the whole grid, shown at 0.7 m a pixel with contours every metre.
DPL_OVERLAY& LiveMapPane()
{
  static DPL_OVERLAY o;
  static std::vector<U8> raster((size_t)DPL_RASTER_SIZE * DPL_RASTER_SIZE);
  static bool once = [] {
    Unit();
    U_MAPGENERATOR_vInitDepthoraRendering();
    live_grid::Reset(59.3, 18.1);
    live_grid::Write(0, DQSHM_SIZE, 0, DQSHM_SIZE, live_grid::Bowl(507, 507, 700, 30, 1));
    U_MAPGENERATOR_bInitDplOverlay(&o, raster.data());
    o.dScale = o.dScale2 = 0.7;
    o.dChartCenterLat = 59.3, o.dChartCenterLong = 18.1, o.s32ScreenW = 800, o.s32ScreenH = 480;
    o.m_dRangeMin = 0, o.m_dRangeMax = 30, o.m_dContourSpacing = 1, o.m_bContours = TRUE;
    o.u32CurrentDepthUnit = U_METRES;
    U_MAPGENERATOR_bUpdateDPLBufferResample_V2(&o, FALSE);
    return true;
  }();
  (void)once;
  return o;
}

// Every round a new shading end: a full rebuild (the end alternating across repetitions too, so
// that none starts with the end the last one left).
void BM_DplFullRebuild(benchmark::State& state)
{
  DPL_OVERLAY& o = LiveMapPane();
  static int i = 0;
  for (auto _ : state) {
    o.m_dRangeMax = 30 + (i++ % 2);
    U_MAPGENERATOR_bUpdateDPLBufferResample_V2(&o, FALSE);
  }
  // the raster's pixels the rebuild drew (not transparent)
  long drawn = 0;
  for (size_t k = 0; k < (size_t)DPL_RASTER_SIZE * DPL_RASTER_SIZE; k++) drawn += o.ps32DepthoraBuffer[k] != (U8)o.s32DepthoraTransparentColorIndex;
  state.counters["pixels"] = (double)drawn;
  // BENCH_DPL_HASH=1: a hash of the raster and its depths after one more rebuild, to check that
  // a change of the rebuild draws the same picture
  if (getenv("BENCH_DPL_HASH")) {
    o.m_dRangeMax = 32.5;
    U_MAPGENERATOR_bUpdateDPLBufferResample_V2(&o, FALSE);
    U64 h = 1469598103934665603ull;
    for (size_t k = 0; k < (size_t)DPL_RASTER_SIZE * DPL_RASTER_SIZE; k++)
      h = (h ^ o.ps32DepthoraBuffer[k] ^ ((U64)(U16)o.s16DepthAfterResampleV2[k] << 8)) * 1099511628211ull;
    fprintf(stderr, "hash %llx\n", (unsigned long long)h);
  }
}
BENCHMARK(BM_DplFullRebuild)->Unit(benchmark::kMillisecond);

// Every round one gridder result of 64 x 64 cells somewhere in the bowl.
void BM_DplIncremental64(benchmark::State& state)
{
  DPL_OVERLAY& o = LiveMapPane();
  int i = 0;
  for (auto _ : state) {
    const S16 x0 = (S16)(200 + (i * 67) % 560), y0 = (S16)(200 + (i * 131) % 560);
    i++;
    L_MUTEX_LockWait(RES_DPL_BUFFER);
    const S16 r[4] = {x0, (S16)(x0 + 64), y0, (S16)(y0 + 64)};
    memcpy(DQShmGrid.s16UpdateRangeLast, r, sizeof r);
    DQShmGrid.u32SequencyNo++;
    L_MUTEX_Unlock(RES_DPL_BUFFER);
    U_MAPGENERATOR_bUpdateDPLBufferResample_V2(&o, FALSE);
  }
}
BENCHMARK(BM_DplIncremental64)->Unit(benchmark::kMicrosecond);

// The frequent call of every frame: placement only.
void BM_DplPlacement(benchmark::State& state)
{
  DPL_OVERLAY& o = LiveMapPane();
  U_MAPGENERATOR_bUpdateDPLBufferResample_V2(&o, FALSE);
  const long before = g_news.load();
  for (auto _ : state) benchmark::DoNotOptimize(U_MAPGENERATOR_bUpdateDPLBufferResample_V2(&o, TRUE));
  state.counters["allocs"] = (double)(g_news.load() - before);
}
BENCHMARK(BM_DplPlacement)->Unit(benchmark::kMicrosecond);

// The peer: pixman fills a raster of the same size and composites it onto an RGB565 image.
void BM_PixmanFillComposite1600(benchmark::State& state)
{
  constexpr int W = DPL_RASTER_SIZE;
  std::vector<U32> argb((size_t)W * W), rgb565((size_t)W * W / 2);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, W, W, argb.data(), W * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r5g6b5, W, W, rgb565.data(), W * 2);
  for (auto _ : state) {
    pixman_fill(argb.data(), W, 32, 0, 0, W, W, 0x80336699);
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, W, W);
    benchmark::DoNotOptimize(rgb565[0]);
  }
  pixman_image_unref(src), pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanFillComposite1600)->Unit(benchmark::kMillisecond);

// ---- shared depth data

std::string SocialBase() { return g_root + "/usr/korvel/dqsocial"; }

void SocialUnit()
{
  Unit();
  std::filesystem::create_directories(SocialBase());
  strcpy(SocialDataMng.cBasePath, "/usr/korvel/dqsocial/");
  std::filesystem::create_directories(g_root + "/etc/korvel");
  FILE* f = fopen((g_root + "/etc/korvel/dqsocial.key").c_str(), "wb");
  const char* key = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
  fwrite(key, 1, 64, f);
  fclose(f);
  U_SOCIALDATAMNG_bHasDQSocialData();
}

void ClearSocial() { std::filesystem::remove_all(SocialBase()), std::filesystem::create_directories(SocialBase()); }

void BM_SocialScan50000(benchmark::State& state)
{
  SocialUnit();
  ClearSocial();
  char name[32];
  for (int i = 0; i < 50000; i++) {
    snprintf(name, sizeof name, "/%04X%04X.dqs", 0x4000 + i / 200, 0x2000 + i % 200);
    fclose(fopen((SocialBase() + name).c_str(), "wb"));
  }
  for (auto _ : state) benchmark::DoNotOptimize(U_SOCIALDATAMNG_s32ScanSocialData());
  state.counters["entries"] = SocialDataMng.u32InventoryEntries;
  ClearSocial();
}
BENCHMARK(BM_SocialScan50000)->Unit(benchmark::kMillisecond);

const unsigned char kSocialKey[32] = {0x60, 0x3d, 0xeb, 0x10, 0x15, 0xca, 0x71, 0xbe, 0x2b, 0x73, 0xae,
                                      0xf0, 0x85, 0x7d, 0x77, 0x81, 0x1f, 0x35, 0x2c, 0x07, 0x3b, 0x61,
                                      0x08, 0xd7, 0x2d, 0x98, 0x10, 0xa3, 0x09, 0x14, 0xdf, 0xf4};

// AES-256-CBC over whole blocks with a zero vector, no padding.
std::vector<unsigned char> Cbc(const std::vector<unsigned char>& in, bool encrypt)
{
  std::vector<unsigned char> out(in.size() + 16);
  const unsigned char iv[16] = {};
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(c, EVP_aes_256_cbc(), nullptr, kSocialKey, iv, encrypt ? 1 : 0);
  EVP_CIPHER_CTX_set_padding(c, 0);
  int n = 0, m = 0;
  EVP_CipherUpdate(c, out.data(), &n, in.data(), (int)in.size());
  EVP_CipherFinal_ex(c, out.data() + n, &m);
  EVP_CIPHER_CTX_free(c);
  out.resize((size_t)(n + m));
  return out;
}

// A tile of 174,752 samples (1,048,536 payload bytes, whole blocks), enciphered.
std::vector<unsigned char> MegabyteTilePayload(std::vector<unsigned char>* plain)
{
  const U32 samples = 174752;
  plain->assign(24 + 6 * (size_t)samples, 0);
  memcpy(plain->data() + 16, &samples, 4);
  const float scale = 0.1f;
  memcpy(plain->data() + 20, &scale, 4);
  for (U32 i = 0; i < samples; i++) {
    unsigned char* s = plain->data() + 24 + 6 * (size_t)i;
    const U16 v[3] = {(U16)(i * 7), (U16)(i * 13), (U16)(10 + i % 500)};
    memcpy(s, v, 6);
  }
  plain->resize(plain->size() / 16 * 16);
  return Cbc(*plain, true);
}

void BM_SocialReadTile1MB(benchmark::State& state)
{
  SocialUnit();
  ClearSocial();
  std::vector<unsigned char> plain, tile(8, 0);
  const std::vector<unsigned char> enc = MegabyteTilePayload(&plain);
  tile[0] = 20;
  tile.insert(tile.end(), enc.begin(), enc.end());
  const int x = 20000, y = 12000;
  char name[32];
  snprintf(name, sizeof name, "/%04X%04X.dqs", x, y);
  FILE* f = fopen((SocialBase() + name).c_str(), "wb");
  fwrite(tile.data(), 1, tile.size(), f);
  fclose(f);
  double north, west, south, east;
  U_SOCIALDATAMNG_XY2LatLong(x, y, 15, &north, &west);
  U_SOCIALDATAMNG_XY2LatLong(x + 1, y + 1, 15, &south, &east);
  std::vector<double> lat(200000), lon(200000);
  std::vector<float> dpt(200000), bt(200000);
  S32 taken = 0;
  for (auto _ : state) {
    U_SOCIALDATAMNG_s32EnumerateTiles(south, north - 1e-9, west, east - 1e-9);
    taken = 0;
    U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &taken, 200000, FALSE);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)tile.size());
  state.counters["samples"] = taken;
  ClearSocial();
}
BENCHMARK(BM_SocialReadTile1MB)->Unit(benchmark::kMillisecond);

void BM_EvpAes256CbcDecrypt1MB(benchmark::State& state)
{
  std::vector<unsigned char> plain;
  const std::vector<unsigned char> enc = MegabyteTilePayload(&plain);
  for (auto _ : state) benchmark::DoNotOptimize(Cbc(enc, false));
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)enc.size());
}
BENCHMARK(BM_EvpAes256CbcDecrypt1MB)->Unit(benchmark::kMillisecond);

// A package of one 10 MB tile made by Info-ZIP's zip, and the raw deflate stream inside it.
struct TenMegabytePackage {
  std::vector<unsigned char> zip, deflated;
  size_t size = 10u << 20;
  TenMegabytePackage()
  {
    const std::string work = g_root + "/zipwork";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::vector<unsigned char> body(size);
    U32 r = 12345;
    for (size_t i = 0; i < size; i++) body[i] = (unsigned char)((r = r * 1103515245u + 12345u) >> 24 & 0x3F);
    FILE* f = fopen((work + "/00010002.dqs").c_str(), "wb");
    fwrite(body.data(), 1, body.size(), f);
    fclose(f);
    if (system(("cd '" + work + "' && zip -q -6 p.zip 00010002.dqs").c_str()) != 0) abort();
    f = fopen((work + "/p.zip").c_str(), "rb");
    fseek(f, 0, SEEK_END);
    zip.resize((size_t)ftell(f));
    fseek(f, 0, SEEK_SET);
    if (fread(zip.data(), 1, zip.size(), f) != zip.size()) abort();
    fclose(f);
    U32 csize;
    memcpy(&csize, zip.data() + 18, 4);
    const size_t data = 30 + (zip[26] | zip[27] << 8) + (zip[28] | zip[29] << 8);
    deflated.assign(zip.begin() + (long)data, zip.begin() + (long)(data + csize));
    std::filesystem::remove_all(work);
  }
};

void BM_SocialUnzip10MB(benchmark::State& state)
{
  SocialUnit();
  static TenMegabytePackage p;
  for (auto _ : state) {
    state.PauseTiming();
    ClearSocial();
    FILE* f = fopen((SocialBase() + "/dqs00000.zip").c_str(), "wb");
    fwrite(p.zip.data(), 1, p.zip.size(), f);
    fclose(f);
    state.ResumeTiming();
    if (U_SOCIALDATAMNG_s32UnzipAndWipe("dqs00000.zip") != 1) state.SkipWithError("not unpacked");
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)p.size);
  ClearSocial();
}
BENCHMARK(BM_SocialUnzip10MB)->Unit(benchmark::kMillisecond);

// The peak resident size since the last reset, and its reset (Linux's clear_refs 5), in kB.
long PeakKB()
{
  FILE* f = fopen("/proc/self/status", "r");
  long kb = -1;
  char line[256];
  while (f && fgets(line, sizeof line, f))
    if (sscanf(line, "VmHWM: %ld", &kb) == 1) break;
  if (f) fclose(f);
  return kb;
}
void ResetPeak()
{
  if (FILE* f = fopen("/proc/self/clear_refs", "w")) fputs("5", f), fclose(f);
}

// A package whose central directory repeats one record n times, all on one deflated 32 MiB
// tile of zeros (the layout of a package found on a card): refused before anything is unpacked,
// its peak resident growth (rss_growth_kb) far below the 20 MB its reading may add.
void BM_SocialRefuseSharedEntries(benchmark::State& state)
{
  SocialUnit();
  const unsigned copies = (unsigned)state.range(0);
  const size_t usize = 32u << 20;
  std::vector<unsigned char> zeros(usize), deflated(compressBound((uLong)usize));
  z_stream z = {};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  z.next_in = zeros.data(), z.avail_in = (uInt)usize, z.next_out = deflated.data(), z.avail_out = (uInt)deflated.size();
  deflate(&z, Z_FINISH);
  deflated.resize(z.total_out);
  deflateEnd(&z);
  zeros = std::vector<unsigned char>();
  const U32 crc = (U32)crc32(crc32(0, Z_NULL, 0), std::vector<unsigned char>(usize).data(), (uInt)usize);
  const char name[] = "00010004.dqs";
  auto put = [](std::vector<unsigned char>& b, std::initializer_list<std::pair<U32, int>> fields) {
    for (auto [v, n] : fields)
      for (int i = 0; i < n; i++) b.push_back((unsigned char)(v >> (8 * i)));
  };
  std::vector<unsigned char> zip;
  put(zip, {{0x04034b50, 4}, {20, 2}, {0, 2}, {8, 2}, {0, 4}, {crc, 4}, {(U32)deflated.size(), 4}, {(U32)usize, 4},
            {12, 2}, {0, 2}});
  zip.insert(zip.end(), name, name + 12);
  zip.insert(zip.end(), deflated.begin(), deflated.end());
  const U32 cd = (U32)zip.size();
  for (unsigned i = 0; i < copies; i++) {
    put(zip, {{0x02014b50, 4}, {20, 2}, {20, 2}, {0, 2}, {8, 2}, {0, 4}, {crc, 4}, {(U32)deflated.size(), 4},
              {(U32)usize, 4}, {12, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0100644u << 16, 4}, {0, 4}});
    zip.insert(zip.end(), name, name + 12);
  }
  const U32 cdSize = (U32)zip.size() - cd;
  put(zip, {{0x06054b50, 4}, {0, 2}, {0, 2}, {copies, 2}, {copies, 2}, {cdSize, 4}, {cd, 4}, {0, 2}});
  long growth = 0;
  unsigned run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearSocial();
    char package[16];  // a new name each time: a package refused once is not read again
    snprintf(package, sizeof package, "dqs%05u.zip", run++ % 100000);
    FILE* f = fopen((SocialBase() + "/" + package).c_str(), "wb");
    fwrite(zip.data(), 1, zip.size(), f);
    fclose(f);
    ResetPeak();
    const long before = PeakKB();
    state.ResumeTiming();
    if (U_SOCIALDATAMNG_s32UnzipAndWipe(package) != -1) state.SkipWithError("not refused");
    state.PauseTiming();
    growth = std::max(growth, PeakKB() - before);
    state.ResumeTiming();
  }
  state.counters["package_kb"] = (double)zip.size() / 1024;
  state.counters["rss_growth_kb"] = (double)growth;
  ClearSocial();
}
BENCHMARK(BM_SocialRefuseSharedEntries)->Arg(64)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate10MB(benchmark::State& state)
{
  Unit();
  static TenMegabytePackage p;
  std::vector<unsigned char> out(p.size);
  for (auto _ : state) {
    z_stream s = {};
    inflateInit2(&s, -15);
    s.next_in = p.deflated.data();
    s.avail_in = (uInt)p.deflated.size();
    s.next_out = out.data();
    s.avail_out = (uInt)out.size();
    benchmark::DoNotOptimize(inflate(&s, Z_FINISH));
    inflateEnd(&s);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)p.size);
}
BENCHMARK(BM_ZlibInflate10MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
