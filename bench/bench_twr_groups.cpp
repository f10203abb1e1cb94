// Navigation groups: the visible-group query for the 3,000 waypoints of one overlay frame (the
// table renewed once, as after a change), and one garbage collection of a full table: up to 2,700
// waypoints in 30 groups below the root. Goals: the frame's queries under 5 ms, the
// collection under 50 ms, one core. (Release build, one core: about 1 ms and 0.1 ms.)
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <string.h>

#include "bench_setup.h"
#include "h_database.h"
#include "lsvc_fixture.h"
#include "t_nav_group_data.h"
#include "t_nav_twr.h"

namespace {

// Table 0 takes as many of n distinct waypoints as its shared half holds, filed in 30 groups,
// every third group hidden. No flash files are written: the unit state is unknown.
void FullTree(U32 n)
{
  bench_setup::ServiceLayer();
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) *T_NAV_pGetWaypoint(s) = WAYPOINT{};
  T_NAV_TWR_vHashWaypoints();
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  T_NAV_GROUP_DATA_bBuildRootGroup();
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  U16 groups[30];
  for (U32 g = 0; g < 30; g++) {
    GROUP_HEADER h = {};
    h.u8Status = NAV_STATUS_GROUP_HEADER;
    h.bHide = g % 3 == 2;
    h.u16FirstBodyIndex = 0xFFFF;
    snprintf(h.sName, sizeof h.sName, "G%u", (unsigned)g);
    groups[g] = T_NAV_GROUP_DATA_nNewGroup(&h);
    T_NAV_GROUP_DATA_bAddLink(root, groups[g]);
  }
  for (U32 i = 0; i < n; i++) {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.u32DateTime = 1 + i;
    w.pt = {(S32)i * 50, (S32)i * 30};
    snprintf(w.sName, sizeof w.sName, "B%u", (unsigned)i);
    const U16 index = T_NAV_nAddWaypoint(&w, TRUE);
    T_NAV_GROUP_DATA_bAddLink(groups[i % 30], index);
  }
}

void BM_VisibleQueryOneFrame(benchmark::State& state)
{
  FullTree(2700);
  for (auto _ : state) {
    T_NAV_GROUP_DATA_vTreeChanged();
    U32 visible = 0;
    for (U16 i = 0; i < NAV_WAYPOINTS_PER_TABLE; i++) visible += T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(i);
    benchmark::DoNotOptimize(visible);
    state.counters["visible"] = visible;
  }
}
BENCHMARK(BM_VisibleQueryOneFrame)->Unit(benchmark::kMillisecond);

void BM_CollectFullTable(benchmark::State& state)
{
  FullTree(2700);
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  for (auto _ : state) T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root);
  state.counters["kept"] = T_NAV_TWR_nGetWaypointCount();
}
BENCHMARK(BM_CollectFullTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
