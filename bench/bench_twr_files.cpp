// Navigation files in flash and the record stream: one waypoint save and one track save with
// their sync, one current-track append, the store's start-up from 3,000 waypoint files and 50
// of each other kind, and a full store (about 6.8 MB) streamed out and in again. Goals: the
// waypoint save under 2 ms, the track save under 10 ms, the append under 1 ms, the start-up
// under 300 ms, the stream at 50 MB/s either way, one core. The files go to a private host root
// in /tmp (the speed of the PC's own disk, not the unit's flash).
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_nav_data.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_trailix.h"
#include "u_nav.h"

namespace {

void Unit()
{
  static bool once = [] {
    lsvc_test::InitServiceLayer();
    char tmpl[] = "/tmp/ornax-bench-twr-XXXXXX";
    static std::string root = mkdtemp(tmpl);
    std::atexit([] { std::filesystem::remove_all(root); });
    HP_SetRoot(root.c_str());
    const std::string data = root + "/usr/korvel";
    setenv("KORVEL_CWD", data.c_str(), 1);
    mkdir((root + "/usr").c_str(), 0755);
    mkdir(data.c_str(), 0755);
    db_test::EmptyDatabase();
    H_DATABASE_bUpdateEverythingU32(FCC("CCST"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    T_NAV_NVRAM_vInit();
    return true;
  }();
  (void)once;
}

WAYPOINT Spot(U32 i)
{
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.u32DateTime = 1 + i;
  w.pt = {(S32)i * 50, (S32)i * 30};
  snprintf(w.sName, sizeof w.sName, "B%u", (unsigned)i);
  return w;
}

std::unique_ptr<TRACK> FullTrack(S32 x0)
{
  auto t = std::make_unique<TRACK>();
  memset(t.get(), 0, sizeof(TRACK));
  U_NAV_vClearTrack(&t->tHeader);
  for (U32 i = 0; i < NAV_TRACK_DELTAS; i++) U_NAV_vAddTrackPoint(t.get(), POINT{x0 + (S32)i * 3, (S32)(i % 100)}, 100, FALSE);
  t->tHeader.u32DateTime = 0x5555;
  return t;
}

// Flash and store with 3,000 waypoints and 50 routes, full tracks and Trailixs.
void FullFlash()
{
  Unit();
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const WAYPOINT w = Spot(s);
    T_NAV_NVRAM_vSaveWaypoint(&w, s, TRUE);
  }
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    ROUTE r = {};
    r.nCount = 2, r.u32DateTime = 9, r.anWaypoint[0] = (U16)i, r.anWaypoint[1] = (U16)(i + 1);
    T_NAV_NVRAM_vSaveRoute(&r, i, TRUE);
    const auto t = FullTrack((S32)i * 100000);
    T_NAV_NVRAM_vSaveTrack(t.get(), i, TRUE);
    TRAILIX x = {};
    x.tHeader.nCount = NAV_TRAILIX_POINTS, x.tHeader.u32DateTime = 3;
    strcpy(x.tHeader.sName, "TX");
    T_NAV_NVRAM_vSaveTrailix(&x, i, TRUE);
  }
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  T_NAV_vInitTracksWaypointsRoutes();
}

void BM_WaypointSave(benchmark::State& state)
{
  Unit();
  WAYPOINT w = Spot(7);
  for (auto _ : state) {
    w.u32DateTime++;
    T_NAV_NVRAM_vSaveWaypoint(&w, 7, TRUE);
  }
}
BENCHMARK(BM_WaypointSave)->Unit(benchmark::kMillisecond);

void BM_TrackSave(benchmark::State& state)
{
  Unit();
  const auto t = FullTrack(0);
  for (auto _ : state) T_NAV_NVRAM_vSaveTrack(t.get(), 3, TRUE);
}
BENCHMARK(BM_TrackSave)->Unit(benchmark::kMillisecond);

void BM_CurrentTrackAppend(benchmark::State& state)
{
  Unit();
  T_NAV_NVRAM_vEraseCurrentTrack();
  auto t = std::make_unique<TRACK>();
  memset(t.get(), 0, sizeof(TRACK));
  U_NAV_vClearTrack(&t->tHeader);
  S32 x = 0;
  for (auto _ : state) {
    U_NAV_vAddTrackPoint(t.get(), POINT{x += 5, 100}, 100, FALSE);
    const U16 last = (U16)((t->tHeader.u16FirstDelta + t->tHeader.u16Count + NAV_TRACK_DELTAS - 1) % NAV_TRACK_DELTAS);
    T_NAV_NVRAM_vAddCurrentTrackPoint(t.get(), last, last, FALSE);
  }
}
BENCHMARK(BM_CurrentTrackAppend)->Unit(benchmark::kMicrosecond);

void BM_StartUpFromFullFlash(benchmark::State& state)
{
  FullFlash();
  for (auto _ : state) T_NAV_vInitTracksWaypointsRoutes();
}
BENCHMARK(BM_StartUpFromFullFlash)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StreamOutAndIn(benchmark::State& state)
{
  FullFlash();
  std::vector<std::vector<U8>> pieces;
  size_t bytes = 0;
  for (auto _ : state) {
    pieces.clear();
    T_NAV_DATA_vFillBufferInit();
    U8 piece[NAV_DATA_SEGMENT];
    while (U32 n = T_NAV_DATA_u32FillBufferSegment(piece, nullptr)) pieces.emplace_back(piece, piece + n);
    T_NAV_DATA_vSaveBufferInit();
    for (auto& p : pieces) {
      p.resize(NAV_DATA_SEGMENT, 0);
      T_NAV_DATA_vSaveBufferSegment(NAV_DATA_SEGMENT, p.data(), nullptr);
    }
    T_NAV_DATA_vSaveBufferFree();
    bytes += pieces.size() * NAV_DATA_SEGMENT * 2;
  }
  state.SetBytesProcessed((int64_t)bytes);
}
BENCHMARK(BM_StreamOutAndIn)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
