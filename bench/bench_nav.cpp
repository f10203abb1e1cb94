// Navigation task: one once-a-second update while navigating a 50-point route, recording the
// track every tick and walking the AIS table. Goal: under 1 ms a tick on one core (200 AIS
// targets once the NMEA task's table stands behind the walk; until then the table is empty).
#include <benchmark/benchmark.h>

#include <math.h>

#include "h_database.h"
#include "lsvc_fixture.h"
#include "t_nav_task.h"
#include "u_convert.h"

namespace {

void Setup()
{
  static bool done = [] {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_vInit();
    const POINT start = {-9346000, 4072000};
    g_NAV_CurrentRoute = ROUTE{};
    for (U32 i = 0; i < NAV_ROUTE_POINTS; i++) {
      WAYPOINT w = {};
      w.u8Status = NAV_STATUS_WAYPOINT;
      w.pt = POINT{start.x + (S32)(i * 400), start.y + (S32)((i % 2) * 300)};
      g_NAV_CurrentRoute.anWaypoint[i] = T_NAV_nAddWaypoint(&w, FALSE);
    }
    g_NAV_CurrentRoute.nCount = NAV_ROUTE_POINTS;
    auto u32 = [](const char* k, U32 v) {
      H_DATABASE_bUpdateEverythingU32(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    };
    auto f = [](const char* k, float v) {
      H_DATABASE_bUpdateEverythingFloat(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    };
    u32("CCST", 3), u32("INIP", 25), u32("IDWP", g_NAV_CurrentRoute.anWaypoint[25]);
    u32("IOWP", g_NAV_CurrentRoute.anWaypoint[24]), u32("SNTI", 1), u32("IPFI", 2), u32("IDTM", 1000), u32("SAIS", 1);
    f("TRLX", 80), f("ISOG", 2.5f), f("IHDG", 80), f("SNAO", 50), f("SNAA", 20), f("IDEP", 12.5f);
    u32("SNCM", 0), u32("CCNC", 0), f("CNDA", 100), u32("IDLT", 4072000), u32("IDLN", (U32)-9346000);
    return true;
  }();
  (void)done;
}

void BM_NavTick(benchmark::State& state)
{
  Setup();
  S32 step = 0;
  for (auto _ : state) {
    step += 10;  // far enough for a track point every tick
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 4072000 + (step % 20000), P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                    DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), -9346000 + 9000, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NEVER_STALE);
    T_NAV_vPeriodicUpdate();
  }
}
BENCHMARK(BM_NavTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
