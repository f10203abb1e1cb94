// Navigation task: one once-a-second update while navigating a 50-point route, recording the
// track every tick and walking the AIS table. Goal: under 1 ms a tick on one core (200 AIS
// targets once the NMEA task's table stands behind the walk; until then the table is empty).
// The chart overlay of one 800 x 480 pane with 3,000 local waypoints (and 9,000 of peers once
// the store holds peers' tables), a full current track, 10 stored tracks and 50 routes: under
// 20 ms on one core, the navigation-data lock held no longer.
// 500 AIS targets (moving, labelled, a third in alarm) on one chart pane: under 5 ms on one core.
// A highway frame with rings, grid, route, a full current track and 100 waypoints, and its
// compass: under 20 ms on one core. The overlay, the AIS targets and the highway frame report
// `pixels`: what one drawing writes on a cleared pane.
// A whole waypoint table shared with a peer unit, encoded, sent over loopback, checked and stored:
// under 5 ms on one core (run as root: the loopback is a private network namespace's).
// The nav data manager: a 3,150-item group (the root with the peers' waypoints) built and
// sorted A to Z: under 20 ms; the icon order's name pass over it: under 100 ms; the window drawn
// at 800 x 480 (the navigation-data lock held): under 5 ms, all on one core. The library's qsort
// and std::sort of the same 3,150 name keys are measured beside them. A waypoint twin looked for
// over 3,000 full local slots (none matching): under 50 us; a shared group of 500 waypoints
// copied to the locked half (the navigation-data lock held): under 100 ms, both on one core.
// The nav data manager's search over 2,400 local waypoints in 240 groups and 50 routes of 50
// (what the shared slot table of waypoints and group slots holds beside them): by name under
// 20 ms, by distance under 40 ms (the navigation-data lock held), on one core; a route's
// information window drawn under 2 ms. They run before the copy: they replace the overlay's store.
// A planned circle recomputed (360 great-circle points and their conversions, the nearest point,
// both halves): under 0.2 ms on one core.
// "Chart Info": a list of 286 lines filled, long ones wrapped, under 2 ms; a one-day tide graph
// drawn under 3 ms; each navigation data box under 0.5 ms (all on one core).
// The manager's edit window of 12 rows with the character editor open, drawn at 800 x 480: under
// 1 ms; 500 waypoint names of a chart overlay measured and drawn: under 2 ms (both on one core).
// "AIS List" drawn over a full AIS table (150 targets, the table's size): under 3 ms; a 12,000-entry
// fishing-spot lake list filtered and sorted by name: under 20 ms, both on one core.
// The nav edit dialogs of the current track's and the new tracks' appearance, the track,
// waypoint and route editors, the route and track pickers, the route information (50 legs) and
// the options box, each drawn at 800 x 480 with the dialogs' lock held: under 1 ms on one core.
// The nav data manager's bulk work over a full store (3,000 local waypoints, all linked): a
// selection of 1,000 deleted with the garbage collection from the root under 200 ms; 500 items
// moved between two groups under 100 ms (both on one core). They run after the others but the
// copy, on a store of their own.
// The store's files go in a host root of the program's own in the temporary directory, removed
// at its end. The bulk operations sync once each (the file system, then the directories they
// changed), but on a PC disk shared with other writers that sync and the thousand unlinks and
// renames after it wait on the disk's journal: with TMPDIR on a tmpfs (/dev/shm) the wall time
// is the unit's work.
#include <benchmark/benchmark.h>

#include <math.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_setup.h"
#include "bench_drawn.h"
#include "g_bmp.h"
#include "g_truetype.h"
#include "h_database.h"
#include "gsocket.h"
#include "h_memory.h"
#include "hp_udp.h"
#include "chart_metres.h"
#include "t_nav_ais_draw.h"
#include "t_nav_conf.h"
#include "t_nav_edit.h"
#include "t_nmea_ais.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_network_share_wire.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_track.h"
#include "t_nav_group.h"
#include "t_nav_group_bulk.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "t_nav_notice.h"
#include "t_nav_edit.h"
#include "t_nav_draw_int.h"
#include "t_nav_highway.h"
#include "t_nav_info.h"
#include "t_nav_info_int.h"
#include "t_nav_infobox.h"
#include "u_chart_generic.h"
#include "t_nav_overlay.h"
#include "lsvc_fixture.h"
#include "t_nav_task.h"
#include "u_convert.h"

namespace {

void Setup()
{
  static bool done = [] {
    bench_setup::ServiceLayer("bench-nav");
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

// Stored tracks of the overlay: 10 of 2,000 points each crossing the pane.
TRACK_V3 s_aStored[10];

void OverlaySetup(POINT centre)
{
  static bool done = [centre] {
    G_TRUETYPE_bInit();
    T_NAV_vInitTracksWaypointsRoutes();
    U16 index[3000];
    for (U32 i = 0; i < 3000; i++) {
      WAYPOINT w = {};
      w.u8Status = 1, w.u8Icon = (U8)(i % 83);
      w.pt = POINT{centre.x - 3000 + (S32)((i * 7919) % 6000), centre.y - 2000 + (S32)((i * 104729) % 4000)};
      snprintf(w.sName, sizeof w.sName, "WPT %u", i);
      index[i] = T_NAV_nAddWaypoint(&w, FALSE);
      T_NAV_GROUP_vSetWaypointVisible(index[i]);  // drawn: in a visible group
    }
    // 3,000 waypoints in each of the three peer tables.
    for (int table = 1; table < NAV_WAYPOINT_TABLES; table++)
      for (U32 i = 0; i < 3000; i++) {
        WAYPOINT w = {};
        w.u8Status = 1, w.u8Icon = (U8)((i + table) % 83);
        w.pt = POINT{centre.x - 3000 + (S32)((i * 6007 + table * 331) % 6000), centre.y - 2000 + (S32)((i * 7727 + table) % 4000)};
        snprintf(w.sName, sizeof w.sName, "P%d %u", table, i);
        T_NAV_TWR_nAddNetworkWaypoint(0xFFFF, &w, table);
      }
    for (U32 r = 0; r < NAV_MAX_ROUTES; r++) {
      ROUTE* route = T_NAV_pGetRoute(r);
      for (U32 k = 0; k < NAV_ROUTE_POINTS; k++) route->anWaypoint[k] = index[(r * 53 + k * 17) % 3000];
      route->nCount = NAV_ROUTE_POINTS;
      snprintf(route->sName, sizeof route->sName, "Route %u", r);
    }
    U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
    for (U32 i = 0; g_NAV_CurrentTrack.tHeader.u16Count < NAV_TRACK_DELTAS; i++)
      U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{centre.x - 2000 + (S32)(i % 4000), centre.y + (S32)(i % 97) * 3}, 0, FALSE);
    // Stored in flash, where the overlay loads them from, their headers in the store for the
    // visible-track scan.
    T_NAV_NVRAM_vInit();
    for (U32 t = 0; t < 10; t++) {
      U_NAV_vClearTrack(&s_aStored[t].tHeader);
      for (S32 i = 0; i < 2000; i++)
        U_NAV_vAddTrackPoint(&s_aStored[t], POINT{centre.x - 1000 + i, centre.y - 900 + (S32)t * 180 + (i % 50)}, 0, FALSE);
      T_NAV_NVRAM_vSaveTrack(&s_aStored[t], t, TRUE);
      *T_NAV_pGetTrackHeader(t) = s_aStored[t].tHeader;
      T_NAV_bSetTrackStyle(t, t % 4);
      T_NAV_bSetTrackColor(t, t);
    }
    auto u32 = [](const char* k, U32 v) {
      H_DATABASE_bUpdateEverythingU32(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    };
    u32("SNWP", 1), u32("SNUP", 1), u32("SCCP", 3), u32("SUDS", 33), u32("SNCP", 3);
    return true;
  }();
  (void)done;
}

void BM_ChartOverlay(benchmark::State& state)
{
  Setup();
  const POINT centre = {-9346000, 4072000};
  OverlaySetup(centre);
  std::vector<U32> pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  NAV_VIEW_INFO v = {};
  v.pBitmap = bmp;
  gr_InitGC(&v.GrContext, PIXELDIM{SCREEN_WIDTH, SCREEN_HEIGHT}, (VSCREENPTR)pixels.data());
  gr_ResetRotationContext(&v.RotContext);
  v.ptBoatMM = v.ptCenterMM = v.ptOffsetCenterMM = centre;
  v.CenterOffset = POINT{400, 240};
  v.nWindowWidth = SCREEN_WIDTH, v.nWindowHeight = SCREEN_HEIGHT;
  v.nChartScale = 14, v.nPixelsPerMMM = 1 << (32 - 14);
  const auto draw = [&] { T_NAV_vDrawChartOverlay(&v, TRUE, TRUE); };
  for (auto _ : state) {
    memset(pixels.data(), 0, pixels.size() * sizeof(U32));
    draw();
  }
  state.counters["pixels"] = (double)BenchPixelsDrawn16(pixels.data(), (size_t)SCREEN_WIDTH * SCREEN_HEIGHT, draw);
}
BENCHMARK(BM_ChartOverlay)->Unit(benchmark::kMillisecond);

// ---- The nav data manager over the overlay's store ----
void GroupSetup()
{
  Setup();
  OverlaySetup(POINT{-9346000, 4072000});
}

void BM_GroupBuildAndSort(benchmark::State& state)
{
  GroupSetup();
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  for (auto _ : state) T_NAV_GROUP_bEnterGroup(root, 0xFFFF);
  NAV_GROUP_VIEW v;
  T_NAV_GROUP_vGetView(&v);
  state.counters["items"] = v.u16ListCount;
}
BENCHMARK(BM_GroupBuildAndSort)->Unit(benchmark::kMillisecond);

void BM_GroupIconOrder(benchmark::State& state)
{
  GroupSetup();
  T_NAV_GROUP_bEnterGroup((U16)T_NAV_GROUP_DATA_nGetRootGroup(), 0xFFFF);
  for (auto _ : state) T_NAV_GROUP_vSortByOrder(SORTBY_ICON);
}
BENCHMARK(BM_GroupIconOrder)->Unit(benchmark::kMillisecond);

void BM_GroupDraw(benchmark::State& state)
{
  GroupSetup();
  G_TRUETYPE_bInit();
  T_NAV_GROUP_vSetup();
  std::vector<U32> pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  WINDOW_SPECIFICATION spec{};
  spec.drawWindow = WINDOW_LOCATION{0, SCREEN_HEIGHT - 1, SCREEN_WIDTH - 1, 0};
  for (auto _ : state) T_NAV_GROUP_vRender(bmp, &spec);
  T_NAV_GROUP_vShutdown();
}
BENCHMARK(BM_GroupDraw)->Unit(benchmark::kMillisecond);

void BM_GroupFindWaypoint(benchmark::State& state)
{
  GroupSetup();
  WAYPOINT probe = *T_NAV_pGetWaypoint(2999);
  probe.u32DateTime ^= 0x5A5A5A5Au;  // equal to none: the whole table is compared
  for (auto _ : state) benchmark::DoNotOptimize(T_NAV_GROUP_u16FindWaypoint(&probe));
}
BENCHMARK(BM_GroupFindWaypoint)->Unit(benchmark::kMicrosecond);

// The same name keys (the peers' waypoint names where they lie) by the two library sorts.
struct NameKey {
  const char* name;
  U16 link;
};
std::vector<NameKey> NameKeys()
{
  std::vector<NameKey> keys;
  for (U32 i = 0; i < 3150; i++) keys.push_back({T_NAV_pGetWaypoint(0x1000 | (i % 3000))->sName, (U16)i});
  return keys;
}
int CmpName(const void* a, const void* b)
{
  return strncmp(((const NameKey*)a)->name, ((const NameKey*)b)->name, NAV_NAME_SIZE);
}

void BM_GroupKeysQsort(benchmark::State& state)
{
  GroupSetup();
  const std::vector<NameKey> keys = NameKeys();
  for (auto _ : state) {
    std::vector<NameKey> k = keys;
    qsort(k.data(), k.size(), sizeof k[0], CmpName);
    benchmark::DoNotOptimize(k.data());
  }
}
BENCHMARK(BM_GroupKeysQsort)->Unit(benchmark::kMicrosecond);

void BM_GroupKeysStdSort(benchmark::State& state)
{
  GroupSetup();
  const std::vector<NameKey> keys = NameKeys();
  for (auto _ : state) {
    std::vector<NameKey> k = keys;
    std::sort(k.begin(), k.end(), [](const NameKey& a, const NameKey& b) { return strncmp(a.name, b.name, NAV_NAME_SIZE) < 0; });
    benchmark::DoNotOptimize(k.data());
  }
}
BENCHMARK(BM_GroupKeysStdSort)->Unit(benchmark::kMicrosecond);

void BM_AisTargets(benchmark::State& state)
{
  Setup();
  G_TRUETYPE_bInit();
  const POINT centre = {-9346000, 4072000};
  std::vector<ais_DeviceInfo> targets(500);
  for (U32 i = 0; i < targets.size(); i++) {
    ais_DeviceInfo& d = targets[i];
    d = ais_DeviceInfo{};
    const POINT p{centre.x - 700 + (S32)((i * 7919) % 1400), centre.y - 400 + (S32)((i * 104729) % 800)};
    MMToDegrees(p, &d.aisInfo.Latitude, &d.aisInfo.Longitude);
    d.aisInfo.MMSI = 366000000 + i, d.aisInfo.ShipType = (UCHAR)(20 + i % 70);
    d.aisInfo.Cog = (i * 37) % 360, d.aisInfo.Sog = 2 + i % 20, d.aisInfo.TCPA = (double)(i % 7);
    d.aisInfo.validityFlag[COG_FLAG_INDEX] = TRUE;
    d.bAisAlarmActive = i % 3 == 0;
  }
  auto u32 = [](const char* k, U32 v) {
    H_DATABASE_bUpdateEverythingU32(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  };
  u32("SLBL", 1), u32("STCL", 300), u32("IDTM", 1000);
  std::vector<U32> pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  NAV_VIEW_INFO v = {};
  v.pBitmap = bmp;
  gr_InitGC(&v.GrContext, PIXELDIM{SCREEN_WIDTH, SCREEN_HEIGHT}, (VSCREENPTR)pixels.data());
  gr_ResetRotationContext(&v.RotContext);
  v.ptBoatMM = v.ptCenterMM = v.ptOffsetCenterMM = centre;
  v.CenterOffset = POINT{400, 240};
  v.nWindowWidth = SCREEN_WIDTH, v.nWindowHeight = SCREEN_HEIGHT;
  v.nChartScale = 12, v.nPixelsPerMMM = 1 << (32 - 12);
  const auto draw = [&] {
    for (ais_DeviceInfo& d : targets) T_NAV_vRenderAIS(&d, &v, FALSE);
  };
  for (auto _ : state) {
    memset(pixels.data(), 0, pixels.size() * sizeof(U32));
    draw();
  }
  state.counters["pixels"] = (double)BenchPixelsDrawn16(pixels.data(), (size_t)SCREEN_WIDTH * SCREEN_HEIGHT, draw);
}
BENCHMARK(BM_AisTargets)->Unit(benchmark::kMillisecond);

void BM_HighwayFrame(benchmark::State& state)
{
  Setup();
  G_TRUETYPE_bInit();
  const POINT centre = {-9346000, 4072000};
  static bool done = [centre] {
    T_NAV_vInitTracksWaypointsRoutes();
    g_NAV_CurrentRoute = ROUTE{};
    for (U32 i = 0; i < 100; i++) {
      WAYPOINT w = {};
      w.u8Status = 1;
      w.pt = POINT{centre.x - 1500 + (S32)((i * 7919) % 3000), centre.y - 200 + (S32)((i * 104729) % 3000)};
      snprintf(w.sName, sizeof w.sName, "WPT %u", i);
      const U16 index = T_NAV_nAddWaypoint(&w, FALSE);
      if (i < 20) g_NAV_CurrentRoute.anWaypoint[g_NAV_CurrentRoute.nCount++] = index;
    }
    U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
    for (U32 i = 0; g_NAV_CurrentTrack.tHeader.u16Count < NAV_TRACK_DELTAS; i++)
      U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{centre.x - 1000 + (S32)(i % 2000), centre.y + (S32)(i % 97) * 20}, 0, FALSE);
    auto u32 = [](const char* k, U32 v) {
      H_DATABASE_bUpdateEverythingU32(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    };
    auto f = [](const char* k, float v) {
      H_DATABASE_bUpdateEverythingFloat(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    };
    u32("INIP", 5), u32("SNCP", 3), u32("ITWP", g_NAV_CurrentRoute.anWaypoint[3]), u32("IGWP", g_NAV_CurrentRoute.anWaypoint[6]);
    f("SNGA", 15), f("SNAO", 50), f("SNAA", 40), f("TRLX", 30);
    return true;
  }();
  (void)done;
  std::vector<U32> pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  NAV_VIEW_INFO v = {};
  v.pBitmap = bmp;
  gr_InitGC(&v.GrContext, PIXELDIM{SCREEN_WIDTH, SCREEN_HEIGHT}, (VSCREENPTR)pixels.data());
  gr_ResetRotationContext(&v.RotContext);
  v.ptBoatMM = v.ptCenterMM = v.ptOffsetCenterMM = centre;
  v.CenterOffset = POINT{400, 470};
  v.nWindowWidth = SCREEN_WIDTH, v.nWindowHeight = SCREEN_HEIGHT;
  v.nChartScale = 12, v.nPixelsPerMMM = 629146;  // 0.6 pixels a metre
  v.nEyeOffsetMM = 600, v.nHorizonMM = 2400;
  const auto draw = [&] {
    T_NAV_vDrawHighwayOverlay(&v);
    T_NAV_vDrawHighwayCompass(&v);
  };
  for (auto _ : state) {
    memset(pixels.data(), 0, pixels.size() * sizeof(U32));
    draw();
  }
  state.counters["pixels"] = (double)BenchPixelsDrawn16(pixels.data(), (size_t)SCREEN_WIDTH * SCREEN_HEIGHT, draw);
}
BENCHMARK(BM_HighwayFrame)->Unit(benchmark::kMillisecond);

void BM_PlannedCircle(benchmark::State& state)
{
  Setup();
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 4072000, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ILON"), -9346000, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 45.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  const POINT centre = {-9346000, 4072100};
  T_NAV_bInitializeCircleMode(&centre);
  if (!T_NAV_bUpdateCircleModeRaidus(30.0, FALSE, &g_NAV_CircleModePlanning, TRUE)) state.SkipWithError("no plan");
  for (auto _ : state) benchmark::DoNotOptimize(T_NAV_bUpdateCircleModeRaidus(30.0, FALSE, &g_NAV_CircleModePlanning, TRUE));
}
BENCHMARK(BM_PlannedCircle)->Unit(benchmark::kMicrosecond);

// The loopback interface of a network namespace of the program's own, made before anything
// looks at the network (run as root); the PC's own network is never used.
const bool g_bPrivateNetwork = unshare(CLONE_NEWNET) == 0 && system("ip link set lo up") == 0;

// A TCP connection over that loopback interface: the sending unit's end and the receiving one's,
// with buffers that hold a whole slice.
struct Loopback {
  GSOCKET send = {-1, {}, 0, FALSE, FALSE}, receive = {-1, {}, 0, FALSE, FALSE};
  bool Open()
  {
    if (!g_bPrivateNetwork) return false;
    const U32 lo = HP_UDP_u32ParseAddress("127.0.0.1");
    GSOCKET listen;
    if (!GSOCKET_bCreate(&listen, lo, 53990, TRUE, 1, FALSE) || !GSOCKET_bCreate(&send, 0, 0, FALSE, 0, FALSE))
      return false;
    const int buffer = 1 << 20;
    setsockopt(send.nSocket, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(listen.nSocket, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    send.Address = {lo, 53990, 0, 0};
    const bool ok = GSOCKET_bConnect(&send) && GSOCKET_bAccept(&listen, &receive, FALSE);
    GSOCKET_bClose(&listen);
    return ok;
  }
};

// A whole table shared with a peer: 3,000 records encoded into the 84,020-byte slice and composed
// as a message, sent over loopback TCP and received whole by the message layer's own routines,
// then checked, decoded and stored in the peer's table as the receiving unit does. Goal: under
// 5 ms on one core.
void BM_ShareWholeTable(benchmark::State& state)
{
  Setup();
  static Loopback link;
  if (link.receive.nSocket < 0 && !link.Open()) {
    state.SkipWithError("no loopback of a private network namespace (run as root)");
    return;
  }
  const U32 peer = 0x0A000002;
  T_NAV_NETWORK_vSetForTest(0x0A000001, nullptr);
  T_NAV_NETWORK_nAddPeer(peer);
  static WAYPOINT sent[NAV_WAYPOINTS_PER_TABLE], received[NAV_WAYPOINTS_PER_TABLE];
  for (U32 i = 0; i < NAV_WAYPOINTS_PER_TABLE; i++) {
    sent[i] = WAYPOINT{};
    sent[i].u8Status = NAV_STATUS_WAYPOINT;
    sent[i].pt = POINT{-9346000 + (S32)i * 10, 4072000};
    snprintf(sent[i].sName, sizeof sent[i].sName, "W%04u", (unsigned)i);
  }
  DynamicWaypointArraySlice slice = {NAV_NETWORK_OP_ADD, 0, NAV_WAYPOINTS_PER_TABLE, {NAV_WAYPOINTS_PER_TABLE, sent}};
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, HP_UDP_u32ParseAddress("127.0.0.1"), NAV_NETWORK_PORT);
  for (auto _ : state) {
    GMSG_INFO out, in;
    const bool sentOk = GMSG_bCompose(&out, &to, &to, GMSG_ID_NAV_RECEIVE_DATA, &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE,
                                      &slice, 0, GMSG_TOKEN_NONE, 0, FALSE, 0) &&
                        GMSG_bSendSocket(&out, &link.send, FALSE);
    GMSG_bFree(&out);
    DynamicWaypointArraySlice got;
    if (!sentOk || !GMSG_bReceiveSocket(&link.receive, &in) || in.pMsgHeader->u32MsgSize != 84020 ||
        !T_NAV_SHARE_bDecodeSlice((const U8*)in.pRawMsg, in.pMsgHeader->u32MsgSize, &got, received, nullptr)) {
      state.SkipWithError("slice not taken");
      GMSG_bFree(&in);
      break;
    }
    T_NAV_NETWORK_bSetWaypointData(peer, 0, NAV_WAYPOINTS_PER_TABLE, received, NAV_NETWORK_OP_ADD);
    GMSG_bFree(&in);
  }
  T_NAV_NETWORK_vSetForTest(0, nullptr);
}
BENCHMARK(BM_ShareWholeTable)->Unit(benchmark::kMillisecond);

void BM_InfoListFill(benchmark::State& state)
{
  Setup();
  G_TRUETYPE_bInit();
  const std::string longText = "a chart object's description long enough to be wrapped over two or three lines "
                               "of the information box, as harbour notes are";
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);  // the line list of the vendor charts
  size_t lines = 0;
  for (auto _ : state) {
    T_NAV_INFO_vSetup(0, TRUE);
    for (int i = 0; i < 300; i++) {
      const std::string t = i % 4 == 0 ? longText : "Depth: " + std::to_string(i);
      char* line = (char*)H_MEMORY_pvMalloc(t.size() + 2);
      memcpy(line, t.c_str(), t.size() + 1);
      line[t.size() + 1] = 0;
      if (!T_NAV_INFO_bAddChartInfoLine(i % 4 == 0 ? "Description: " : nullptr, line, TRUE, 0)) break;
    }
    lines = g_NAV_Info.nCount;
    T_NAV_INFO_vReset(0);
  }
  state.counters["lines"] = (double)lines;
}
BENCHMARK(BM_InfoListFill)->Unit(benchmark::kMillisecond);

void BM_InfoTideGraph(benchmark::State& state)
{
  Setup();
  G_TRUETYPE_bInit();
  std::vector<U32> pixels(NAV_INFO_GRAPH_W * NAV_INFO_GRAPH_H / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(NAV_INFO_GRAPH_W, NAV_INFO_GRAPH_H, &header, pixels.data());
  std::vector<float> h(240);
  for (size_t i = 0; i < h.size(); i++) h[i] = 1.2f + 0.9f * sinf((float)i / 19.0f);
  for (auto _ : state) T_NAV_INFO_bDrawBrenmarSamples(bmp, TRUE, h.data(), nullptr, 240, 1718971200, 0, nullptr);
}
BENCHMARK(BM_InfoTideGraph)->Unit(benchmark::kMillisecond);

void BM_InfoBoxes(benchmark::State& state)
{
  Setup();
  G_TRUETYPE_bInit();
  auto f = [](const char* k, float v) {
    H_DATABASE_bUpdateEverythingFloat(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  };
  f("ILTD", 34.3f), f("ILND", -84.0f);
  H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), 1718971200, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  void (*const boxes[])(BITMAP*, POINT*, VIB_DIRECTION, U32) = {
      IBRF_vRenderPositionInfoBox, IBRF_vRenderTimeDateInfoBox, IBRF_vRenderTimeOnlyInfoBox,
      IBRF_vRenderSunriseSunsetInfoBox, IBRF_vRenderMoonPhaseInfoBox, IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox,
      IBRF_vRenderTimeToGoOverSpeedInfoBox, IBRF_vRenderWayPointOverTimeToGoInfoBox,
      IBRF_vRenderDistanceTraveledOverElapsedTimeInfoBox, IBRF_vRenderDistanceToGoOverTimeToGoInfoBox,
      IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox, IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox,
      IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox,
      IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox, IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox};
  const size_t which = (size_t)state.range(0);
  std::vector<U32> pixels(200 * 120 / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(200, 120, &header, pixels.data());
  for (auto _ : state) {
    POINT at = {10, 10};
    boxes[which](bmp, &at, VIBD_UP, 0);
  }
}
BENCHMARK(BM_InfoBoxes)->DenseRange(0, 14)->Unit(benchmark::kMicrosecond);

// ---- The edit window and the names of the overlay ----
const ARRAY_OF_STRING_PTRS kEditRow = U_WSTRING_TEXT27("Latitude"), kEditWaypointTitle = U_WSTRING_TEXT27("Edit Waypoint");

void BM_EditWindowDraw(benchmark::State& state)
{
  GroupSetup();
  G_TRUETYPE_bInit();
  static char texts[10][16];
  static char values[2] = {5, 1};
  std::vector<EDIT_FIELD> rows(13);
  for (int i = 0; i < 10; i++) {
    snprintf(texts[i], sizeof texts[i], "Row %d text", i);
    rows[(size_t)i].name = kEditRow, rows[(size_t)i].type = EDIT_TYPE_CHAR, rows[(size_t)i].string_len = 11;
    rows[(size_t)i].value_string = texts[i], rows[(size_t)i].candidate_mask = "CCCCCCCCCCC";
    rows[(size_t)i].highlight = -1;
  }
  rows[10].name = kEditRow, rows[10].type = EDIT_TYPE_YESNO, rows[10].string_len = 1;
  rows[10].value_string = &values[1], rows[10].candidate_mask = "B", rows[10].highlight = -1;
  rows[11].name = kEditRow, rows[11].type = EDIT_TYPE_SAVE, rows[11].candidate_mask = "", rows[11].highlight = -1;
  POPUP_EDIT_WINDOW win{};
  win.parent.strTitle = kEditWaypointTitle;
  win.parent.ptAnchor = POINT{200, 10};
  win.parent.nWidth = 420, win.parent.nHeight = 460;
  win.pEditFields = rows.data();
  win.u32Index = 0xFFFF;
  T_NAV_GROUP_vEditWindowOpen(&win);
  rows[0].highlight = 0;
  for (int i = 0; i < 2; i++) {  // the cursor into the first row's name: the editor opens
    MSG_KEY_CHANGE m{};
    m.key = KEY_BIT_CURSOR, m.state = KEY_DOWN, m.count = 1, m.cursor = CURSOR_EAST;
    T_NAV_GROUP_bEditWindowHandleKeys(&win.parent, &m);
  }
  std::vector<U32> pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  for (auto _ : state) T_NAV_GROUP_vEditWindowDraw(&win.parent, bmp);
  state.counters["editor"] = T_NAV_GROUP_bEditMenuChange() ? 1 : 0;
}
BENCHMARK(BM_EditWindowDraw)->Unit(benchmark::kMicrosecond);

void BM_WaypointNames(benchmark::State& state)
{
  Setup();
  G_TRUETYPE_bInit();
  std::vector<std::string> names(500);
  for (size_t i = 0; i < names.size(); i++) names[i] = "WPT " + std::to_string(1000 + i);
  std::vector<U32> pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  const FONT_DEF* font = NAV_DRAW_pFont14();
  U32 width = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < names.size(); i++) {
      width += T_NAV_EDIT_u32GetWidthWaypointName(font, names[i].c_str());
      POINT at = {(S32)((i * 37) % 700), (S32)(20 + (i * 53) % 440)};
      T_NAV_EDIT_vRenderWyptRteTrkName(bmp, NAV_DRAW_color(35 /* white */), &at, font, names[i].c_str());
    }
  }
  benchmark::DoNotOptimize(width);
}
BENCHMARK(BM_WaypointNames)->Unit(benchmark::kMicrosecond);

// The fishing-spot lake records the lake-list benchmark sorts (the fish-search library's place).
std::vector<std::string> g_benchLakes;

void BM_AisTargetList(benchmark::State& state)
{
  Setup();
  G_TRUETYPE_bInit();
  L_MUTEX_LockWait(RES_AIS_DATA);
  *g_NMEA_pAisTable = AISPOOL{};
  for (U32 i = 0; i < AIS_MAX_TARGETS; i++) {
    ais_DeviceInfo& d = g_NMEA_pAisTable->TargetStruct[i];
    d.aisInfo.validTarget = TRUE;
    d.aisInfo.MMSI = 366000000 + i, d.aisInfo.ShipType = (UCHAR)(20 + i % 70);
    snprintf((char*)d.aisInfo.Name, sizeof d.aisInfo.Name, "VESSEL NUMBER %u", (unsigned)i);
    d.aisInfo.validityFlag[NAME_FLAG_INDEX] = d.aisInfo.validityFlag[COG_FLAG_INDEX] = TRUE;
    d.aisInfo.validityFlag[SOG_FLAG_INDEX] = d.aisInfo.validityFlag[SHIPPOS_FLAG_INDEX] = TRUE;
    d.aisInfo.Cog = (i * 37) % 360, d.aisInfo.Sog = 2 + i % 20, d.aisInfo.TCPA = (double)(i % 70);
    d.ReceiveLastTime = (UT_TIMEOFS)(1700000000 + i);
  }
  g_NMEA_pAisTable->NumOfTargets = AIS_MAX_TARGETS;
  L_MUTEX_Unlock(RES_AIS_DATA);
  if (!T_NAV_vAisTargetListSetup()) {
    state.SkipWithError("the list did not open");
    return;
  }
  std::vector<U32> pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  for (auto _ : state) T_NAV_vAisRenderTargetList(bmp, nullptr);
  T_NAV_EDIT_vResetState();
}
BENCHMARK(BM_AisTargetList)->Unit(benchmark::kMillisecond);

void BM_LakeListBuildAndSort(benchmark::State& state)
{
  Setup();
  g_benchLakes.clear();
  for (U32 i = 0; i < 12000; i++) {
    char name[40];
    snprintf(name, sizeof name, "%s Lake %05u", (i % 2) ? "north" : "North", (unsigned)((i * 7919) % 12000));
    g_benchLakes.push_back(name);
  }
  static U16 indexes[12000];
  for (auto _ : state) T_NAV_EDIT_vGetSortedLakeLists(NAV_LAKELIST_SORT_BY_M_R, indexes, 1);
  g_benchLakes.clear();
}
BENCHMARK(BM_LakeListBuildAndSort)->Unit(benchmark::kMillisecond);

// ---- the nav edit dialogs ----
void EditNoop(U32) {}
void EditRouteNoop(U32, BOOLEAN) {}
const ARRAY_OF_STRING_PTRS kEditTitle = U_WSTRING_TEXT27("Edit");

void EditSetup()
{
  static bool done = [] {
    Setup();
    G_TRUETYPE_bInit();
    ROUTE* r = T_NAV_pGetRoute(0);
    *r = g_NAV_CurrentRoute;
    strncpy(r->sName, "Shore Run", sizeof r->sName);
    r->u32DateTime = 1753648200;
    TRACK_HEADER_V3* t = T_NAV_pGetTrackHeader(0);
    *t = TRACK_HEADER_V3{};
    t->u16Count = 400;
    t->u32DateTime = 1753648200;
    strncpy(t->sName, "Morning Drift", sizeof t->sName - 1);
    return true;
  }();
  (void)done;
}

// 0 current track, 1 new tracks, 2 track editor, 3 waypoint editor, 4 route editor, 5 route
// picker, 6 track picker, 7 route information, 8 options box.
void BM_EditDialogDraw(benchmark::State& state)
{
  EditSetup();
  T_NAV_EDIT_vResetState();
  switch (state.range(0)) {
    case 0: T_NAV_EDIT_vCurrentTrackAppearanceSetup(); break;
    case 1: T_NAV_EDIT_vTrackDefaultsSetup(); break;
    case 2: T_NAV_EDIT_vEditTrackSetup(0, EditNoop, EditNoop, kEditTitle); break;
    case 3: T_NAV_EDIT_vEditWaypointSetup(g_NAV_CurrentRoute.anWaypoint[0], EditNoop, EditNoop, kEditTitle); break;
    case 4: T_NAV_EDIT_vEditRouteSetup(0, EditNoop, EditNoop, kEditTitle); break;
    case 5: T_NAV_EDIT_bSelectRouteSetup(TRUE, EditRouteNoop, nullptr, kEditTitle); break;
    case 6: T_NAV_EDIT_bSelectTrackSetup(EditNoop, nullptr, kEditTitle); break;
    case 7: T_NAV_EDIT_vRouteInfoSetup(0, kEditTitle); break;
    default:
      T_NAV_CONF_vShowOptions("Route", nullptr, "Navigate the route from its first waypoint to its last one?", "Cancel",
                              "Navigate", nullptr, nullptr);
      break;
  }
  std::vector<U32> pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  WINDOW_SPECIFICATION spec{};
  spec.currentLayer = CHART_VIEW_PRIORITY;
  spec.drawWindow = WINDOW_LOCATION{0, SCREEN_HEIGHT - 1, SCREEN_WIDTH - 1, 0};
  const bool box = state.range(0) == 8;
  if (!box && T_NAV_EDIT_eState() == NAV_EDIT_NONE) state.SkipWithError("the dialog did not open");
  for (auto _ : state) {
    if (box) T_NAV_CONF_vRender(bmp, &spec);
    else T_NAV_EDIT_vRender(bmp, &spec);
  }
  T_NAV_EDIT_vResetState();
  T_NAV_CONF_vReset(0);
}
BENCHMARK(BM_EditDialogDraw)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);
// ---- The nav data manager's bulk work (after the overlay's: it collects their store) ----
U16 BulkGroup(const char* name)
{
  GROUP_HEADER h = {};
  h.u8Status = NAV_STATUS_GROUP_HEADER;
  h.u32DateTime = 5;
  h.u16FirstBodyIndex = 0xFFFF;
  h.u16ParentIndex = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  strncpy(h.sName, name, sizeof h.sName);
  const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
  T_NAV_GROUP_DATA_bAddLink(h.u16ParentIndex, g);
  return g;
}

// Every free local slot filled with a waypoint linked into the group; the waypoints made.
std::vector<U16> FillInto(U16 group, U32 max)
{
  std::vector<U16> made;
  for (U32 i = 0; i < max; i++) {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT, w.u32DateTime = 1000 + i;
    w.pt = POINT{-9346000 + (S32)(i * 17 % 5000), 4072000 + (S32)(i * 31 % 5000)};
    snprintf(w.sName, sizeof w.sName, "B%u", i);
    const U16 index = T_NAV_nAddWaypoint(&w, FALSE);
    if (index == 0xFFFF) break;
    T_NAV_GROUP_DATA_bAddLink(group, index);
    made.push_back(index);
  }
  return made;
}

size_t ItemCount(U16 group)
{
  size_t n = 0;
  T_NAV_GROUP_vForEachItem(group, [](void* p, U16) -> BOOLEAN { return ++*(size_t*)p, TRUE; }, &n);
  return n;
}

void BulkSetup(U16* keep, U16* bulk)
{
  Setup();
  T_NAV_NOTICE_vSetForTest(nullptr, [] {});  // no second's wait for the busy notice
  // A store of their own, whatever an earlier run left in the flash files, and no route navigated.
  static bool s_fresh = [] {
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_NVRAM_vErase();
    T_NAV_vInitTracksWaypointsRoutes();
    g_NAV_CurrentRoute = ROUTE{};
    L_MUTEX_Unlock(RES_NAV_DATA);
    return true;
  }();
  (void)s_fresh;
  static U16 s_keep = BulkGroup("Keep"), s_bulk = BulkGroup("Bulk");
  *keep = s_keep, *bulk = s_bulk;
  for (U16 g : {s_keep, s_bulk}) {  // emptied, and the store collected
    std::vector<U16> items;
    T_NAV_GROUP_vForEachItem(
        g, [](void* p, U16 w) -> BOOLEAN { return ((std::vector<U16>*)p)->push_back(w), TRUE; }, &items);
    for (U16 w : items) T_NAV_GROUP_DATA_bRemoveLink(g, w);
  }
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
}

void Choose(const std::vector<U16>& items, U16 from)
{
  NAV_GROUP_STATE* g = T_NAV_GROUP_pState();
  g->u16SelectedCount = 0;
  for (U16 w : items) {
    g->au16SelectedIDs[g->u16SelectedCount] = w;
    g->au16SelectedIDParents[g->u16SelectedCount++] = from;
  }
}

void BM_GroupDeleteSelection(benchmark::State& state)
{
  U16 keep, bulk;
  BulkSetup(&keep, &bulk);
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<U16> chosen = FillInto(bulk, 1000);
    FillInto(keep, 3000);  // the rest of the store, kept
    Choose(chosen, bulk);
    state.ResumeTiming();
    T_NAV_GROUP_vDeleteSelectedItemsEx();
    if (T_NAV_GROUP_pState()->u16SelectedCount || ItemCount(bulk)) state.SkipWithError("not deleted");
  }
  state.counters["deleted"] = 1000;
}
BENCHMARK(BM_GroupDeleteSelection)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GroupMove(benchmark::State& state)
{
  U16 keep, bulk;
  BulkSetup(&keep, &bulk);
  const std::vector<U16> items = FillInto(bulk, 500);
  FillInto(keep, 3000);
  NAV_GROUP_STATE* g = T_NAV_GROUP_pState();
  bool there = false;
  for (auto _ : state) {
    state.PauseTiming();
    Choose(items, there ? keep : bulk);
    g->bCutSelectedItems = 1;
    g->eMode = MODE_PASTE;
    T_NAV_GROUP_bEnterGroup(there ? bulk : keep, 0xFFFF);
    state.ResumeTiming();
    T_NAV_GROUP_vPasteSelectedItems();
    there = !there;
  }
  std::vector<U16> held;  // the last paste's target holds every item
  T_NAV_GROUP_vForEachItem(
      there ? keep : bulk, [](void* p, U16 w) -> BOOLEAN { return ((std::vector<U16>*)p)->push_back(w), TRUE; }, &held);
  state.counters["items"] = (double)items.size();
  state.counters["moved"] = (double)std::count_if(items.begin(), items.end(), [&](U16 w) {
    return std::find(held.begin(), held.end(), w) != held.end();
  });
}
BENCHMARK(BM_GroupMove)->Unit(benchmark::kMillisecond)->Iterations(6);

// ---- The nav data manager's search (last: a store of its own) ----
void SearchSetup()
{
  static bool done = [] {
    Setup();
    G_TRUETYPE_bInit();
    T_NAV_vInitTracksWaypointsRoutes();
    const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
    const POINT centre = {-9346000, 4072000};
    std::vector<U16> points;
    for (U32 g = 0; g < 240; g++) {
      GROUP_HEADER h = {};
      h.u8Status = NAV_STATUS_GROUP_HEADER;
      h.u32DateTime = 1000 + g;
      h.u16FirstBodyIndex = 0xFFFF;
      snprintf(h.sName, sizeof h.sName, "Group %u", g);
      const U16 group = T_NAV_GROUP_DATA_nNewGroup(&h);
      T_NAV_GROUP_DATA_bAddLink(root, group);
      for (U32 i = 0; i < 10; i++) {
        WAYPOINT w = {};
        w.u8Status = 1, w.u8Icon = (U8)((g * 10 + i) % 83), w.u32DateTime = 2000 + g * 10 + i;
        w.pt = POINT{centre.x - 30000 + (S32)(((g * 10 + i) * 7919) % 60000), centre.y + (S32)(((g * 10 + i) * 104729) % 40000)};
        snprintf(w.sName, sizeof w.sName, "WPT %u", g * 10 + i);
        const U16 index = T_NAV_nAddWaypoint(&w, FALSE);
        T_NAV_GROUP_DATA_bAddLink(group, index);
        points.push_back(index);
      }
    }
    for (U32 r = 0; r < NAV_MAX_ROUTES; r++) {
      ROUTE* route = T_NAV_pGetRoute(r);
      *route = ROUTE{};
      for (U32 k = 0; k < NAV_ROUTE_POINTS; k++) route->anWaypoint[k] = points[(r * 53 + k * 17) % points.size()];
      route->nCount = NAV_ROUTE_POINTS;
      route->u32DateTime = 5000 + r;
      snprintf(route->sName, sizeof route->sName, "Route %u", r);
      T_NAV_GROUP_DATA_bAddLink(root, (U16)(0x8800 | r));
    }
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), centre.y, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), centre.x, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NEVER_STALE);
    return true;
  }();
  (void)done;
}

void BM_GroupSearchByName(benchmark::State& state)
{
  SearchSetup();
  SEARCHBYMODE c{};
  strcpy(c.sName, "pt 1");
  for (auto _ : state) T_NAV_GROUP_vSearchData(&c, SEARCHBY_NAME);
  NAV_GROUP_VIEW v;
  T_NAV_GROUP_vGetView(&v);
  state.counters["results"] = v.u16ListCount;
}
BENCHMARK(BM_GroupSearchByName)->Unit(benchmark::kMillisecond);

void BM_GroupSearchByDistance(benchmark::State& state)
{
  SearchSetup();
  SEARCHBYMODE c{};
  c.fDistanceMin = 5;
  c.fDistanceMax = 10;
  for (auto _ : state) T_NAV_GROUP_vSearchData(&c, SEARCHBY_DISTANCE);
  NAV_GROUP_VIEW v;
  T_NAV_GROUP_vGetView(&v);
  state.counters["results"] = v.u16ListCount;
}
BENCHMARK(BM_GroupSearchByDistance)->Unit(benchmark::kMillisecond);

void BM_RouteInfoDraw(benchmark::State& state)
{
  SearchSetup();
  NAV_GROUP_STATE& g = *T_NAV_GROUP_pState();
  g.au16ShowItemIDs[0] = 0x8800;
  g.u16ShowItemsCount = 1;
  g.u16HighlightIndex = 0;
  T_NAV_GROUP_vRouteInfo(0);
  std::vector<U32> pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, pixels.data());
  POPUP_WINDOW* w = g.pPopupWindow;
  for (auto _ : state) w->pDrawFunc(w, bmp);
  g.pPopupWindow = nullptr;
}
BENCHMARK(BM_RouteInfoDraw)->Unit(benchmark::kMicrosecond);

// Last: it builds a store of its own (a shared group of 500 waypoints) before each copy.
void BM_GroupCopyToLocked(benchmark::State& state)
{
  Setup();
  for (auto _ : state) {
    state.PauseTiming();
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_NVRAM_vErase();
    T_NAV_vInitTracksWaypointsRoutes();
    const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
    GROUP_HEADER h = {};
    h.u8Status = NAV_STATUS_GROUP_HEADER;
    h.u32DateTime = 7;
    h.u16ParentIndex = root;
    h.u16FirstBodyIndex = 0xFFFF;
    strcpy(h.sName, "Lake");
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    T_NAV_GROUP_DATA_bAddLink(root, g);
    std::vector<U16> items;
    for (U32 i = 0; i < 500; i++) {
      WAYPOINT w = {};
      w.u8Status = NAV_STATUS_WAYPOINT;
      w.u32DateTime = 1000 + i;
      w.pt = POINT{(S32)(-9346000 + 40 * i), 4072000};
      snprintf(w.sName, sizeof w.sName, "W%u", (unsigned)i);
      items.push_back(T_NAV_nAddWaypoint(&w, FALSE));
    }
    T_NAV_GROUP_DATA_bAddLinks(g, items.data(), (U32)items.size());
    state.ResumeTiming();
    benchmark::DoNotOptimize(T_NAV_GROUP_u16CopySelectedGroupContent(g, root, TRUE));
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
}
BENCHMARK(BM_GroupCopyToLocked)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

U32 U_VUSK_u32NumberOfRecords(void) { return (U32)g_benchLakes.size(); }
BOOLEAN U_VUSK_bIsRecordValid(U32 u32Index) { return u32Index < g_benchLakes.size(); }
char* U_VUSK_pGetLakeName(U32 u32Index) { return u32Index < g_benchLakes.size() ? g_benchLakes[u32Index].data() : nullptr; }

BENCHMARK_MAIN();
