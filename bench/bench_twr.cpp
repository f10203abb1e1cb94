// Navigation store and geometry: one waypoint added (and deleted again) in bulk mode into a
// table of 2,900, the compaction of a full table, a million rotated Mercator-to-pixel
// conversions, the full duplicate and declutter rescan of 3,000 own and 9,000 peer waypoints and
// sorting those 12,000 by distance. Goals: the add under 20 us, the compaction under 10 ms, the
// conversions under 10 ms, the rescan under 100 ms, the sort under 30 ms, one core.
#include <benchmark/benchmark.h>

#include <math.h>
#include <string.h>

#include <vector>

#include "bench_setup.h"
#include "h_database.h"
#include "lsvc_fixture.h"
#include "t_nav_twr.h"
#include "t_nav_twr_list.h"
#include "u_nav.h"

namespace {

WAYPOINT Record(BOOLEAN notShared)
{
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.bWpNotShared = notShared;
  w.u32DateTime = 1;
  w.pt = {1000, 2000};
  strcpy(w.sName, "BENCH");
  return w;
}

// Shared records in 0..nShared, not-shared ones from nLocked to nTop, the layout counted.
void Table(S32 nShared, S32 nLocked, S32 nTop)
{
  bench_setup::ServiceLayer();
  for (S32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    WAYPOINT* w = T_NAV_pGetWaypoint((U32)s);
    *w = s <= nShared ? Record(FALSE) : s >= nLocked && s <= nTop ? Record(TRUE) : WAYPOINT{};
  }
  T_NAV_TWR_vHashWaypoints();
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
}

void BM_BulkAddInto2900(benchmark::State& state)
{
  Table(1449, 1550, 2999 - 1 - 1);  // 1,450 shared and 1,448 not-shared plus the one added
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  const WAYPOINT w = Record(FALSE);
  for (auto _ : state) {
    const U16 i = T_NAV_nAddWaypoint(&w, TRUE);
    benchmark::DoNotOptimize(i);
    T_NAV_bDeleteWaypoint(i, FALSE);
  }
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
}
BENCHMARK(BM_BulkAddInto2900);

void BM_CompactFullTable(benchmark::State& state)
{
  for (auto _ : state) {
    state.PauseTiming();
    Table(1400, 1405, 2900);
    state.ResumeTiming();
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
  }
}
BENCHMARK(BM_CompactFullTable)->Unit(benchmark::kMillisecond);

void BM_MillionRotatedPixels(benchmark::State& state)
{
  const double a = 30 * M_PI / 180;
  GP_ROTCONTEXT rot{};
  rot.AngleRad = a, rot.IntSinAngle = (S32)lrint(sin(a) * 1024), rot.IntCosAngle = (S32)lrint(cos(a) * 1024);
  const POINT offset = {400, 240};
  std::vector<POINT> in(1000000), out(in.size());
  for (size_t i = 0; i < in.size(); i++) in[i] = POINT{(S32)(i % 2000) * 37 - 37000, (S32)(i / 2000) * 53 - 26000};
  for (auto _ : state) {
    for (size_t i = 0; i < in.size(); i++) {
      out[i] = in[i];
      U_NAV_vConvertMMToPixel(&out[i], &rot, &offset, 1 << 20);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MillionRotatedPixels)->Unit(benchmark::kMillisecond);

// 3,000 own and 9,000 peer waypoints scattered over a lake-sized area.
void FourFullTables()
{
  Table(-1, NAV_WAYPOINTS_PER_TABLE, -1);
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  U32 seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int t = 0; t < NAV_WAYPOINT_TABLES; t++)
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
      WAYPOINT w = Record(FALSE);
      w.pt = {(S32)(next() % 200000), (S32)(next() % 200000)};
      w.u32DateTime = 1 + s;
      if (t == 0)
        *T_NAV_pGetWaypoint(s) = w;
      else
        T_NAV_TWR_nAddNetworkWaypoint(s, &w, t);
    }
  T_NAV_TWR_vHashWaypoints();  // counts table 0
  H_DATABASE_bUpdateEverythingS32(FCC("SNCS"), 15, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
  H_DATABASE_bUpdateEverythingS32(FCC("SNCL"), 15, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
}

void BM_RescanTwelveThousand(benchmark::State& state)
{
  FourFullTables();
  for (auto _ : state) T_NAV_TWR_vInitialScan();
}
BENCHMARK(BM_RescanTwelveThousand)->Unit(benchmark::kMillisecond);

void BM_SortTwelveThousandByDistance(benchmark::State& state)
{
  FourFullTables();
  std::vector<U16> list(4 * NAV_WAYPOINTS_PER_TABLE);
  U32 n = 0;
  for (auto _ : state) T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_BY_DISTANCE, &n, list.data(), FALSE, TRUE);
  state.counters["listed"] = n;
}
BENCHMARK(BM_SortTwelveThousandByDistance)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
