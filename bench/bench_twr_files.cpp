// Navigation files in flash, the card and the record stream: one waypoint save and one track
// save with their sync, one current-track append, the store's start-up from 3,000 slot files
// (waypoints and the group tree) and 50 of each other kind, and that full store (about 6.8 MB)
// exported to a card and imported into a fresh unit, and streamed out and in again. Goals: the
// waypoint save under 2 ms, the track save under 10 ms, the append under 1 ms, the start-up
// under 300 ms, the export under 2 s, the import under 3 s, the stream at 50 MB/s either way,
// one core. The files go to a private host root in /tmp: the speed of the PC's own disk, not
// the unit's flash, so BM_DiskFloor times the same replace of one small file with plain system
// calls (write, fsync, rename) as the disk's own share of a save, and BM_FreshBulkFloor the
// file work of the stream into a fresh unit.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dd_sd.h"
#include "empty_database.h"
#include "h_database.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_mmc_storage.h"
#include "t_nav_data.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_trailix.h"
#include "u_nav.h"

namespace {

std::string g_root;

void Unit()
{
  static bool once = [] {
    lsvc_test::InitServiceLayer();
    char tmpl[] = "/tmp/ornax-bench-twr-XXXXXX";
    static std::string root = mkdtemp(tmpl);
    g_root = root;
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

// Flash and store nearly full: 2,400 waypoints and the group tree linking everything in the
// 3,000 slots, 40 routes (room left for what a fresh unit holds when they are imported), 50
// full tracks and 50 Trailixs.
void FullFlash()
{
  Unit();
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  for (U32 s = 0; s < 2400; s++) {
    const WAYPOINT w = Spot(s);
    T_NAV_NVRAM_vSaveWaypoint(&w, s, TRUE);
  }
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    ROUTE r = {};
    r.nCount = 2, r.u32DateTime = 9 + i, r.anWaypoint[0] = (U16)i, r.anWaypoint[1] = (U16)(i + 1);
    if (i < 40) T_NAV_NVRAM_vSaveRoute(&r, i, TRUE);  // the shared routes' region of a fresh unit
    const auto t = FullTrack((S32)i * 100000);
    snprintf(t->tHeader.sName, sizeof t->tHeader.sName, "T%02u", (unsigned)i);
    T_NAV_NVRAM_vSaveTrack(t.get(), i, TRUE);
    TRAILIX x = {};
    x.tHeader.nCount = NAV_TRAILIX_POINTS, x.tHeader.u32DateTime = 3;
    x.tHeader.u64UID = (U64)TWR_TYPE_TRAILIX << 44 | (i + 1);  // as a unit's first start leaves it
    snprintf(x.tHeader.sName, sizeof x.tHeader.sName, "TX%02u", (unsigned)i);
    T_NAV_NVRAM_vSaveTrailix(&x, i, TRUE);
  }
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  T_NAV_vInitTracksWaypointsRoutes();  // no root yet: the tree is built and links everything
}

// A card in slot 0, mounted as the card task mounts it.
void InsertCard()
{
  const std::string entry = g_root + "/sys/class/mmc_host/mmc0/mmc0:0001";
  std::filesystem::create_directories(entry + "/block/mmcblk0");
  for (const char* d : {"/dev/mmcblk0p1", "/mnt/mmc0", "/mnt/mmc1"}) std::filesystem::create_directories(g_root + d);
  auto put = [](const std::string& path, const char* text) {
    FILE* f = fopen(path.c_str(), "w");
    fputs(text, f);
    fclose(f);
  };
  put(entry + "/cid", "01\n");
  put(entry + "/type", "SD\n");
  put(g_root + "/dev/mmcblk0", "");
  DD_SD_bInitCard(0);
  // the card module's choice of card, as its table gives it: slot 0, its directory made
  static MMC_STORAGE_CALLS calls = {};
  calls.pfnDeviceMakeDirectory = [](const char* const* ppDirs, const U32*) -> char* {
    const std::string board = std::string("/mnt/mmc0/") + ppDirs[0];
    mkdir(HP_Path(board.c_str()).c_str(), 0777);
    return strdup(board.c_str());
  };
  T_MMC_vInstallStorageCalls(&calls);
}

// The replace of one 36-byte file by plain system calls: the disk's share of a waypoint save.
void BM_DiskFloor(benchmark::State& state)
{
  Unit();
  const std::string path = g_root + "/usr/korvel/wpts/floor", next = path + ".new";
  U8 bytes[36] = {1};
  for (auto _ : state) {
    bytes[1]++;
    const int fd = open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(write(fd, bytes, sizeof bytes));
    fsync(fd);
    close(fd);
    rename(next.c_str(), path.c_str());
  }
  unlink(path.c_str());
}
BENCHMARK(BM_DiskFloor)->Unit(benchmark::kMillisecond);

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
  for (auto _ : state) {
    t->tHeader.u32DateTime++;  // a changed track: the file is written
    T_NAV_NVRAM_vSaveTrack(t.get(), 3, TRUE);
  }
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

// The full store streamed out in pieces.
std::vector<std::vector<U8>> StreamOut()
{
  std::vector<std::vector<U8>> pieces;
  T_NAV_DATA_vFillBufferInit();
  U8 piece[NAV_DATA_SEGMENT];
  while (U32 n = T_NAV_DATA_u32FillBufferSegment(piece, nullptr)) {
    pieces.emplace_back(piece, piece + n);
    pieces.back().resize(NAV_DATA_SEGMENT, 0);
  }
  return pieces;
}
void StreamIn(const std::vector<std::vector<U8>>& pieces)
{
  T_NAV_DATA_vSaveBufferInit();
  for (const auto& p : pieces) T_NAV_DATA_vSaveBufferSegment(NAV_DATA_SEGMENT, p.data(), nullptr);
  T_NAV_DATA_vSaveBufferFree();
}

// Out and back into the same unit (a PC reads the store and writes it back): the objects the
// stream leaves as they were are not written again.
void BM_StreamOutAndIn(benchmark::State& state)
{
  FullFlash();
  size_t bytes = 0;
  for (auto _ : state) {
    const auto pieces = StreamOut();
    StreamIn(pieces);
    bytes += pieces.size() * NAV_DATA_SEGMENT * 2;
  }
  state.SetBytesProcessed((int64_t)bytes);
}
BENCHMARK(BM_StreamOutAndIn)->Unit(benchmark::kMillisecond)->Iterations(2);

// Empty flash and store, outside the timing.
void FreshUnit(benchmark::State& state)
{
  state.PauseTiming();
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  T_NAV_vInitTracksWaypointsRoutes();
  state.ResumeTiming();
}

// Into a unit with empty flash: every object written.
void BM_StreamIntoAFreshUnit(benchmark::State& state)
{
  FullFlash();
  const auto pieces = StreamOut();
  for (auto _ : state) {
    FreshUnit(state);
    StreamIn(pieces);
  }
  state.SetBytesProcessed((int64_t)(state.iterations() * pieces.size() * NAV_DATA_SEGMENT));
}
BENCHMARK(BM_StreamIntoAFreshUnit)->Unit(benchmark::kMillisecond)->Iterations(2);

// The file work of that stream by plain system calls, the disk's and kernel's own share: the
// same files (50 tracks, 40 routes, 2,613 slots in three directories) in directories emptied
// outside the timing, then, as the store's directory swap does it, each directory's files
// made and written in a new sibling directory, one sync of the file system, each directory
// set aside and the new one renamed into its place, the data directory synced, the set-aside
// ones removed, and each track file read back as the store's reload reads it (the reload
// takes the other files' images from the bulk that just wrote them).
void BM_FreshBulkFloor(benchmark::State& state)
{
  Unit();
  const std::string base = g_root + "/usr/korvel/floor";
  struct Dir {
    const char* name;
    int files;
    size_t size;
  };
  static U8 bytes[131080];
  const Dir dirs[] = {{"tracks", 50, sizeof bytes}, {"routes", 40, 136}, {"wpts", 2613, 36}};
  mkdir(base.c_str(), 0755);
  const int baseFd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const Dir& d : dirs) mkdirat(baseFd, d.name, 0755);
  for (auto _ : state) {
    state.PauseTiming();
    for (const Dir& d : dirs) {
      const int fd = openat(baseFd, d.name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      for (int i = 0; i < d.files; i++) unlinkat(fd, std::to_string(i).c_str(), 0);
      close(fd);
    }
    fsync(baseFd);
    state.ResumeTiming();
    for (const Dir& d : dirs) {
      const std::string fresh = std::string(d.name) + ".new";
      mkdirat(baseFd, fresh.c_str(), 0755);
      const int dirFd = openat(baseFd, fresh.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      for (int i = 0; i < d.files; i++) {
        const int fd = openat(dirFd, std::to_string(i).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(write(fd, bytes, d.size));
        close(fd);
      }
      close(dirFd);
    }
    syncfs(baseFd);
    for (const Dir& d : dirs) {
      const std::string old = std::string(d.name) + ".old";
      renameat(baseFd, d.name, baseFd, old.c_str());
      renameat(baseFd, (std::string(d.name) + ".new").c_str(), baseFd, d.name);
    }
    fsync(baseFd);
    for (const Dir& d : dirs) unlinkat(baseFd, (std::string(d.name) + ".old").c_str(), AT_REMOVEDIR);
    const int tracksFd = openat(baseFd, dirs[0].name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < dirs[0].files; i++) {
      const int fd = openat(tracksFd, std::to_string(i).c_str(), O_RDONLY | O_CLOEXEC);
      struct stat st;
      benchmark::DoNotOptimize(fstat(fd, &st));
      benchmark::DoNotOptimize(read(fd, bytes, 64));
      close(fd);
    }
    close(tracksFd);
  }
  close(baseFd);
  std::filesystem::remove_all(base);
}
BENCHMARK(BM_FreshBulkFloor)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ExportFullStore(benchmark::State& state)
{
  FullFlash();
  InsertCard();
  for (auto _ : state) T_NAV_DATA_vExportAllTracksWaypointsRoutes();
}
BENCHMARK(BM_ExportFullStore)->Unit(benchmark::kMillisecond)->Iterations(2);

// The card of the export above into a unit with empty flash.
void BM_ImportFullStore(benchmark::State& state)
{
  Unit();
  for (auto _ : state) {
    FreshUnit(state);
    T_NAV_DATA_vDoImportFromMMC();
  }
  S32 waypoints = 0;
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) waypoints += T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_WAYPOINT;
  state.counters["waypoints"] = waypoints;
}
BENCHMARK(BM_ImportFullStore)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
