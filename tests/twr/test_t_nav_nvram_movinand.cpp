// Compiled alone: its helpers have the names of another test file's of this folder.
// Navigation files in flash: the file images, the loader's handling of foreign and damaged
// files, the current-track files and power cuts during saves.
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "h_safefile.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_later.h"
#include "small_medium.h"
#include "twr_fixture.h"
#include "u_nav.h"
#include "temp_dir.h"

using namespace twr_test;

namespace {

std::vector<U8> Bytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
}
void Plant(const std::string& path, const std::vector<U8>& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}
std::vector<U8> Header(U8 type, U8 version, U16 index, U32 mark = NAV_FILE_MARK)
{
  return {(U8)mark, (U8)(mark >> 8), (U8)(mark >> 16), (U8)(mark >> 24), type, version, (U8)index, (U8)(index >> 8)};
}
std::vector<U8> WaypointFile(U16 index, const WAYPOINT& w, U8 version = 3, U32 mark = NAV_FILE_MARK, U8 type = 2)
{
  std::vector<U8> b = Header(type, version, index, mark);
  const U8* p = (const U8*)&w;  // the test runs little-endian: the record's own bytes
  b.insert(b.end(), p, p + sizeof w);
  return b;
}
std::string CurrentTrack(int n) { return DataDir() + "/cr_track/track." + std::to_string(n); }
long SizeOf(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

struct Tables {
  std::vector<TRACK_HEADER> tracks = std::vector<TRACK_HEADER>(NAV_MAX_TRACKS);
  std::vector<WAYPOINT> waypoints = std::vector<WAYPOINT>(NAV_WAYPOINTS_PER_TABLE);
  std::vector<ROUTE> routes = std::vector<ROUTE>(NAV_MAX_ROUTES);
  std::vector<TRAILIX> trailixs = std::vector<TRAILIX>(NAV_MAX_TRAILIX);
  S32 maxWaypoint = 0, maxTrailix = 0;
};
// A restart's scan into empty tables.
Tables Scan()
{
  Tables t;
  T_NAV_NVRAM_vScan(t.tracks.data(), t.waypoints.data(), &t.maxWaypoint, t.routes.data());
  T_NAV_NVRAM_vScanTrailix(t.trailixs.data(), &t.maxTrailix);
  return t;
}
// A restart as the store makes it: its directories first (a swap a power cut stopped is
// finished or undone), then the scan.
Tables Restart()
{
  T_NAV_NVRAM_vInit();
  return Scan();
}
ino_t Inode(const std::string& path)
{
  struct stat st = {};
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

ROUTE Route(U32 count, const char* name)
{
  ROUTE r = {};
  r.nCount = count;
  r.bRtNotShared = 1;
  r.u32DateTime = 4242;
  strncpy(r.sName, name, sizeof r.sName);
  for (U32 i = 0; i < NAV_ROUTE_POINTS; i++) r.anWaypoint[i] = (U16)(100 + i);
  return r;
}
TRAILIX Trailix(U32 count)
{
  TRAILIX t = {};
  t.tHeader.nCount = count;
  strcpy(t.tHeader.sName, "Loop");
  t.tHeader.u64UID = (U64)TWR_TYPE_TRAILIX << 44 | 3;
  for (U32 i = 0; i < NAV_TRAILIX_POINTS; i++) t.aTrackPoints[i] = POINT{(S32)i * 10, -(S32)i};
  return t;
}

// The files of the cases alone: the root group the start-up wrote is gone.
class NavFiles : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    EmptyFlash();
  }
};

TEST_F(NavFiles, FileImagesAndTheirLimits)
{
  WAYPOINT w = Record(NAV_STATUS_WAYPOINT, TRUE);
  T_NAV_NVRAM_vSaveWaypoint(&w, 2998, FALSE);
  const std::vector<U8> b = Bytes(FlashPath("wpts", 2998));
  ASSERT_EQ(36u, b.size());
  const std::vector<U8> start = {0x10, 0x42, 0x02, 0x00, 0x02, 0x03, 0xB6, 0x0B, 0x81};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), b.begin()));

  static TRACK track;
  track.tHeader.u16Count = 7;
  track.aDeltas[NAV_TRACK_DELTAS - 1] = TRACK_DELTA{-3, 4, 500};
  const ROUTE r = Route(3, "Bay");
  const TRAILIX t = Trailix(5);
  T_NAV_NVRAM_vSaveRoute(&r, 49, FALSE);
  T_NAV_NVRAM_vSaveTrack(&track, 49, FALSE);
  T_NAV_NVRAM_vSaveTrailix(&t, 49, FALSE);
  const struct {
    const char* dir;
    long size;
    U8 type, version;
  } kinds[] = {{"routes", 136, 3, 3}, {"tracks", 131080, 1, 3}, {"trailixs", 3080, 4, 1}};
  for (const auto& k : kinds) {
    const std::vector<U8> f = Bytes(FlashPath(k.dir, 49));
    ASSERT_EQ(k.size, (long)f.size()) << k.dir;
    EXPECT_EQ(k.type, f[4]) << k.dir;
    EXPECT_EQ(k.version, f[5]) << k.dir;
    EXPECT_EQ(49, f[6] | f[7] << 8) << k.dir;
  }
  const std::vector<U8> tf = Bytes(FlashPath("tracks", 49));  // a delta: its three words, low byte first
  const size_t last = (size_t)NAV_FILE_HEADER + NAV_TRACK_HEADER_IMAGE + 6 * (NAV_TRACK_DELTAS - 1);
  EXPECT_EQ((std::vector<U8>{0xFD, 0xFF, 0x04, 0x00, 0xF4, 0x01}), std::vector<U8>(tf.begin() + last, tf.begin() + last + 6));
  const Tables loaded = Scan();
  EXPECT_EQ(0, memcmp(&w, &loaded.waypoints[2998], sizeof w));
  EXPECT_EQ(2999, loaded.maxWaypoint);
  EXPECT_EQ(0, memcmp(&r, &loaded.routes[49], sizeof r));
  EXPECT_EQ(0, memcmp(&track.tHeader, &loaded.tracks[49], sizeof track.tHeader));
  EXPECT_EQ(0, memcmp(&t, &loaded.trailixs[49], sizeof t));
  EXPECT_EQ(50, loaded.maxTrailix);
  TRACK* full = T_NAV_NVRAM_pLoadTrack(49);
  EXPECT_EQ(0, memcmp(&track, full, sizeof track));
  T_NAV_NVRAM_vReleaseTrack();
  EXPECT_EQ(0, T_NAV_NVRAM_pLoadTrack(12)->tHeader.u16Count) << "a missing file is an empty track";
  T_NAV_NVRAM_vReleaseTrack();

  // past the last slot of each kind nothing is written
  T_NAV_NVRAM_vSaveWaypoint(&w, 3000, TRUE);
  T_NAV_NVRAM_vSaveRoute(&r, 50, TRUE);
  T_NAV_NVRAM_vSaveTrack(&track, 50, TRUE);
  T_NAV_NVRAM_vSaveTrailix(&t, 50, TRUE);
  for (const char* dir : {"wpts", "routes", "tracks", "trailixs"}) EXPECT_FALSE(FlashHas(dir, dir[0] == 'w' ? 3000 : 50));
  struct stat st;
  ASSERT_EQ(0, stat((DataDir() + "/wpts").c_str(), &st));
  EXPECT_EQ(0755u, st.st_mode & 0777);
  ASSERT_EQ(0, stat(FlashPath("wpts", 2998).c_str(), &st));
  EXPECT_EQ(0644u, st.st_mode & 0777);
}

TEST_F(NavFiles, PointOfSaleWritesOnlyWhenForced)
{
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT);
  const ROUTE r = Route(2, "R");
  T_NAV_NVRAM_vSaveWaypoint(&w, 1, FALSE);
  T_NAV_NVRAM_vSaveRoute(&r, 1, FALSE);
  SetU32(FCC("CCST"), 6);
  T_NAV_NVRAM_vSaveWaypoint(&w, 2, FALSE);
  T_NAV_NVRAM_vDeleteWaypoint(1, FALSE);
  T_NAV_NVRAM_vDeleteRoute(1, FALSE);
  EXPECT_FALSE(FlashHas("wpts", 2));
  EXPECT_TRUE(FlashHas("wpts", 1));
  EXPECT_TRUE(FlashHas("routes", 1));
  T_NAV_NVRAM_vSaveWaypoint(&w, 2, TRUE);
  T_NAV_NVRAM_vDeleteWaypoint(1, TRUE);
  EXPECT_TRUE(FlashHas("wpts", 2));
  EXPECT_FALSE(FlashHas("wpts", 1));
  H_DATABASE_vDeleteEntry(FCC("CCST"));
  T_NAV_NVRAM_vSaveWaypoint(&w, 3, FALSE);
  EXPECT_FALSE(FlashHas("wpts", 3)) << "an unknown state writes nothing";
}

TEST_F(NavFiles, LoaderTakesTheHeadersSlotAndDropsDamagedFiles)
{
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "Reef");
  std::vector<U8> shortFile = WaypointFile(7, w);
  shortFile.resize(20);
  std::vector<U8> routeFile = Header(3, 3, 4);
  routeFile.resize(136);
  routeFile[8] = 60;  // 60 points in a record of 50
  const struct {
    const char* dir;
    const char* name;
    std::vector<U8> bytes;
    bool stays;
  } files[] = {
      {"wpts", "5", WaypointFile(9, w), true},                     // the header names the slot
      {"wpts", "6", WaypointFile(6, w, 3, 0x00024211), false},     // wrong format mark
      {"wpts", "3000", WaypointFile(3000, w), false},              // index out of range
      {"wpts", "8", WaypointFile(8, w, 3, NAV_FILE_MARK, 7), true},  // a foreign type stays
      {"wpts", "10", WaypointFile(10, w, 3, NAV_FILE_MARK, 3), true},  // a route in wpts stays
      {"wpts", "7", shortFile, false},                              // shorter than its record
      {"wpts", "11", {0x10, 0x42}, false},                          // no whole header
      {"wpts", "12.new", WaypointFile(12, w), false},               // a save cut short
      {"routes", "4", routeFile, true},
      {"tracks", "2", Header(1, 3, 2), false},                      // a track without its deltas
  };
  for (const auto& f : files) Plant(DataDir() + "/" + f.dir + "/" + f.name, f.bytes);
  const Tables t = Scan();
  for (const auto& f : files) {
    struct stat st;
    EXPECT_EQ(f.stays, stat((DataDir() + "/" + f.dir + "/" + f.name).c_str(), &st) == 0) << f.dir << "/" << f.name;
  }
  EXPECT_STREQ("Reef", t.waypoints[9].sName);
  EXPECT_EQ(10, t.maxWaypoint);
  for (U32 s : {5u, 6u, 7u, 8u, 10u, 12u}) EXPECT_EQ(0, t.waypoints[s].u8Status) << s;
  EXPECT_EQ(50u, t.routes[4].nCount) << "a count beyond the capacity is the capacity";
  EXPECT_EQ(0, t.tracks[2].u16Count);
}

TEST_F(NavFiles, OldAnchorixWaypointIsMendedAndRewritten)
{
  WAYPOINT ax = Record(NAV_STATUS_WAYPOINT, FALSE, "AX12");
  ax.u8Icon = BAD_ICE_HOLE_ICON;
  WAYPOINT other = Record(NAV_STATUS_WAYPOINT, FALSE, "Bx");
  other.u8Icon = BAD_ICE_HOLE_ICON;
  Plant(FlashPath("wpts", 4), WaypointFile(4, ax, 2));
  Plant(FlashPath("wpts", 5), WaypointFile(5, other, 2));
  Plant(FlashPath("wpts", 6), WaypointFile(6, ax, 3));
  T_NAV_vInitTracksWaypointsRoutes();
  EXPECT_EQ(CORVIO_ANCHORIX_ICON, T_NAV_pGetWaypoint(4)->u8Icon);
  EXPECT_EQ(BAD_ICE_HOLE_ICON, T_NAV_pGetWaypoint(5)->u8Icon);
  EXPECT_EQ(BAD_ICE_HOLE_ICON, T_NAV_pGetWaypoint(6)->u8Icon) << "only version 2 is mended";
  EXPECT_EQ(3, Bytes(FlashPath("wpts", 4))[5]);
  EXPECT_EQ(3, Bytes(FlashPath("wpts", 5))[5]);
  EXPECT_EQ(CORVIO_ANCHORIX_ICON, Bytes(FlashPath("wpts", 4))[9]);
}

// ---- Current track ----
// Adds a point and appends its new ring entries, as the navigation task does.
void Recording(TRACK* t, POINT p, U16 depth, BOOLEAN gap)
{
  const TRACK_HEADER& h = t->tHeader;
  const U32 first = (h.u16Count + h.u16FirstDelta + NAV_TRACK_DELTAS - 1u) % NAV_TRACK_DELTAS;
  U_NAV_vAddTrackPoint(t, p, depth, gap);
  const U16 lastRaw = (U16)(h.u16Count + h.u16FirstDelta - 2);
  if (lastRaw == 0xFFFF) return T_NAV_NVRAM_vAddCurrentTrackPoint(t, (U16)first, 0xFFFF, FALSE);
  const U32 last = lastRaw % NAV_TRACK_DELTAS;
  S32 count = (S32)((last + NAV_TRACK_DELTAS - first) % NAV_TRACK_DELTAS) + 1;
  for (U32 i = first; count > 0;) {
    const BOOLEAN g = U_NAV_bTrackDeltaIsGapPoint(t, (U16)i);
    T_NAV_NVRAM_vAddCurrentTrackPoint(t, (U16)i, (U16)last, g);
    i = (i + (g ? 3 : 1)) % NAV_TRACK_DELTAS;
    count -= g ? 3 : 1;
  }
}

struct Walked {
  POINT p;
  U16 depth;
  TRACKPOINT_TYPE kind;
  bool operator==(const Walked& o) const { return p.x == o.p.x && p.y == o.p.y && depth == o.depth && kind == o.kind; }
};
std::vector<Walked> Walk(TRACK* t)
{
  std::vector<Walked> out;
  U16 it = 0, depth = 0;
  POINT p = {};
  TRACKPOINT_TYPE k;
  while ((k = U_NAV_eScanTrack(t, &it, &p, &depth)) != TRACKPOINT_INVALID) out.push_back({p, depth, k});
  return out;
}

class CurrentTrackFiles : public Store {
 protected:
  static TRACK s_track, s_replayed;
  void SetUp() override
  {
    Store::SetUp();
    U_NAV_vClearTrack(&s_track.tHeader);
    U_NAV_vClearTrack(&s_replayed.tHeader);
  }
};
TRACK CurrentTrackFiles::s_track, CurrentTrackFiles::s_replayed;

TEST_F(CurrentTrackFiles, AFullFileRollsOverToTrack1)
{
  for (S32 i = 0; i <= NAV_TRACK_DELTAS; i++) Recording(&s_track, POINT{i * 3, 100}, (U16)i, FALSE);
  EXPECT_EQ(131020, SizeOf(CurrentTrack(2)));
  EXPECT_EQ(-1, SizeOf(CurrentTrack(1)));
  Recording(&s_track, POINT{NAV_TRACK_DELTAS * 3 + 2, 100}, 9, FALSE);
  EXPECT_EQ(131020, SizeOf(CurrentTrack(1)));
  const std::vector<U8> b = Bytes(CurrentTrack(2));
  ASSERT_EQ(10u, b.size()) << "a new file begins with its base";
  EXPECT_EQ(0xFFE3, b[0] | b[1] << 8);
  EXPECT_EQ(9, b[8]);
}

TEST_F(CurrentTrackFiles, AGapAsTheFirstPointWritesItsFlag)
{
  Recording(&s_track, POINT{1000, 2000}, 5, FALSE);
  T_NAV_NVRAM_vResetForTest();  // as after a restart without files
  H_SAFEFILE_vUnlink(CurrentTrack(2).c_str());
  Recording(&s_track, POINT{1100, 2050}, 0x1234, TRUE);
  const std::vector<U8> b = Bytes(CurrentTrack(2));
  const std::vector<U8> want = {0x4C, 0x04, 0, 0, 0x02, 0x08, 0, 0, 0x34, 0x12,  // base 1100, 2050
                                0xFF, 0x7F, 0xFF, 0x7F, 0x34, 0x12, 0x00, 0x80, 0x00, 0x80, 0x34, 0x12,
                                0x01, 0x00, 0x01, 0x00, 0x34, 0x12};
  EXPECT_EQ(want, b);
  T_NAV_NVRAM_vScanCurrentTrack(&s_replayed);
  const std::vector<Walked> w = Walk(&s_replayed);
  ASSERT_EQ(1u, w.size());
  EXPECT_EQ(1100, w[0].p.x);
}

TEST_F(CurrentTrackFiles, ReplayGivesTheWalkOfTheRingThatWroteThem)
{
  for (S32 i = 0; i < 23000; i++) {
    const bool gap = i % 997 == 500;
    const S32 jump = i % 1500 == 700 ? 90000 : 0;  // a long step: split into several points
    Recording(&s_track, POINT{20038000 + i * 7 + jump, -15433000 + (i % 50) * 3}, (U16)(i * 13), gap);
  }
  ASSERT_GT(SizeOf(CurrentTrack(1)), 0);
  T_NAV_NVRAM_vResetForTest();
  T_NAV_NVRAM_vScanCurrentTrack(&s_replayed);
  EXPECT_EQ(Walk(&s_track), Walk(&s_replayed));
  EXPECT_EQ(s_track.tHeader.u16Count, s_replayed.tHeader.u16Count);

  // appending goes on at the end of the replayed file
  const long before = SizeOf(CurrentTrack(2));
  Recording(&s_replayed, POINT{s_replayed.tHeader.ptLast.x + 5, s_replayed.tHeader.ptLast.y}, 1, FALSE);
  EXPECT_EQ(before + 6, SizeOf(CurrentTrack(2)));
}

TEST_F(CurrentTrackFiles, DamagedFilesAtStart)
{
  for (S32 i = 0; i < 5; i++) Recording(&s_track, POINT{i * 10, 0}, 1, FALSE);
  ASSERT_EQ(0, rename(CurrentTrack(2).c_str(), CurrentTrack(1).c_str()));
  // a track.2 whose base lies beyond the map: removed, the track is track.1 alone
  std::vector<U8> bad = {0, 0, 0, 0, 0xEF, 0x7E, 0xEB, 0x00, 0, 0, 6, 0, 6, 0, 1, 0};  // y 15,433,199
  Plant(CurrentTrack(2), bad);
  T_NAV_NVRAM_vScanCurrentTrack(&s_replayed);
  EXPECT_EQ(-1, SizeOf(CurrentTrack(2)));
  EXPECT_EQ(Walk(&s_track), Walk(&s_replayed));

  // a file that begins with a gap marker is removed too
  std::vector<U8> gapFirst = {0xFF, 0x7F, 0xFF, 0x7F, 0, 0, 0x00, 0x80, 0x00, 0x80, 1, 0, 1, 0, 0, 0};
  Plant(CurrentTrack(2), gapFirst);
  T_NAV_NVRAM_vScanCurrentTrack(&s_replayed);
  EXPECT_EQ(-1, SizeOf(CurrentTrack(2)));

  // a file cut inside a record replays its whole records; the next append cuts the rest
  std::vector<U8> cut = Bytes(CurrentTrack(1));
  ASSERT_EQ(34u, cut.size());
  cut.resize(31);
  Plant(CurrentTrack(1), {});
  Plant(CurrentTrack(2), cut);
  T_NAV_NVRAM_vScanCurrentTrack(&s_replayed);
  EXPECT_EQ(4, s_replayed.tHeader.u16Count);
  Recording(&s_replayed, POINT{100, 0}, 1, FALSE);
  EXPECT_EQ(34, SizeOf(CurrentTrack(2)));

  // a file with only its base restores that point
  Plant(CurrentTrack(1), {});
  Plant(CurrentTrack(2), {0x10, 0, 0, 0, 0x20, 0, 0, 0, 0, 0});
  T_NAV_NVRAM_vScanCurrentTrack(&s_replayed);
  ASSERT_EQ(1, s_replayed.tHeader.u16Count);
  EXPECT_EQ(0x20, s_replayed.tHeader.ptFirst.y);
}

TEST_F(CurrentTrackFiles, OnlyTheNormalRunReadsOrErases)
{
  Recording(&s_track, POINT{1, 1}, 1, FALSE);
  Recording(&s_track, POINT{2, 2}, 1, FALSE);
  SetU32(FCC("CCST"), 5);
  T_NAV_NVRAM_vEraseCurrentTrack();
  T_NAV_NVRAM_vScanCurrentTrack(&s_replayed);
  EXPECT_EQ(16, SizeOf(CurrentTrack(2)));
  EXPECT_EQ(0, s_replayed.tHeader.u16Count);
  SetU32(FCC("CCST"), 3);
  T_NAV_NVRAM_vEraseCurrentTrack();
  EXPECT_EQ(-1, SizeOf(CurrentTrack(2)));
  Recording(&s_track, POINT{3, 3}, 1, FALSE);
  EXPECT_EQ(10, SizeOf(CurrentTrack(2))) << "after an erase the next point is a base";
}

// ---- Power cuts ----
// After setup, cuts the power at points through op (the first operations, inside the bytes,
// the end) and checks after each restart that seen finds the old (0) or the new (1) state.
template <typename Setup, typename Op, typename Seen>
void CutEverywhere(const char* what, Setup setup, Op op, Seen seen)
{
  setup();
  H_SAFEFILE_lCutPowerAfterForTest(1L << 40);
  op();
  const long total = (1L << 40) - H_SAFEFILE_lCutPowerAfterForTest(-1);
  std::vector<long> cuts;
  for (long n = 0; n < 20; n++) cuts.push_back(n);                      // the first operations
  for (long n = 20; n < total - 20; n += total / 40 + 1) cuts.push_back(n);  // inside the bytes
  for (long n = total - 20; n <= total; n++) cuts.push_back(n);          // syncs and the rename
  int sawOld = 0, sawNew = 0;
  for (long n : cuts) {
    setup();
    H_SAFEFILE_lCutPowerAfterForTest(n);
    op();
    H_SAFEFILE_lCutPowerAfterForTest(-1);
    const int s = seen(Restart());
    if (n == total) {
      EXPECT_EQ(1, s) << what;
    }
    ASSERT_TRUE(s == 0 || s == 1) << what << ": power cut after " << n << " of " << total;
    (s ? sawNew : sawOld)++;
  }
  EXPECT_GT(sawOld, 0) << what;
  EXPECT_GT(sawNew, 0) << what;
}

template <typename T>
int OldOrNew(const T& seen, const T& oldOne, const T& newOne)
{
  return !memcmp(&seen, &oldOne, sizeof seen) ? 0 : !memcmp(&seen, &newOne, sizeof seen) ? 1 : -1;
}

TEST_F(NavFiles, PowerCutLeavesTheOldOrTheNewObject)
{
  const WAYPOINT neighbour = Record(NAV_STATUS_WAYPOINT, FALSE, "Stay");
  T_NAV_NVRAM_vSaveWaypoint(&neighbour, 3, FALSE);
  auto same = [&](const Tables& t, int s) { return memcmp(&t.waypoints[3], &neighbour, sizeof neighbour) ? -1 : s; };

  const WAYPOINT oldW = Record(NAV_STATUS_WAYPOINT, FALSE, "Old"), newW = Record(NAV_STATUS_WAYPOINT, TRUE, "New");
  CutEverywhere(
      "waypoint", [&] { T_NAV_NVRAM_vSaveWaypoint(&oldW, 8, FALSE); }, [&] { T_NAV_NVRAM_vSaveWaypoint(&newW, 8, FALSE); },
      [&](const Tables& t) { return same(t, OldOrNew(t.waypoints[8], oldW, newW)); });
  CutEverywhere(
      "delete", [&] { T_NAV_NVRAM_vSaveWaypoint(&oldW, 8, FALSE); }, [&] { T_NAV_NVRAM_vDeleteWaypoint(8, FALSE); },
      [&](const Tables& t) { return same(t, t.waypoints[8].u8Status ? OldOrNew(t.waypoints[8], oldW, oldW) : 1); });

  const ROUTE oldR = Route(2, "Old"), newR = Route(40, "New");
  CutEverywhere(
      "route", [&] { T_NAV_NVRAM_vSaveRoute(&oldR, 2, FALSE); }, [&] { T_NAV_NVRAM_vSaveRoute(&newR, 2, FALSE); },
      [&](const Tables& t) { return same(t, OldOrNew(t.routes[2], oldR, newR)); });

  const TRAILIX oldT = Trailix(3), newT = Trailix(300);
  CutEverywhere(
      "Trailix", [&] { T_NAV_NVRAM_vSaveTrailix(&oldT, 2, FALSE); }, [&] { T_NAV_NVRAM_vSaveTrailix(&newT, 2, FALSE); },
      [&](const Tables& t) { return same(t, OldOrNew(t.trailixs[2], oldT, newT)); });

  static TRACK oldK, newK;
  oldK.tHeader.u16Count = 5;
  newK.tHeader.u16Count = 9;
  newK.aDeltas[9] = TRACK_DELTA{1, 2, 3};
  CutEverywhere(
      "track", [&] { T_NAV_NVRAM_vSaveTrack(&oldK, 3, FALSE); }, [&] { T_NAV_NVRAM_vSaveTrack(&newK, 3, FALSE); },
      [&](const Tables& t) {
        const int s = OldOrNew(t.tracks[3], oldK.tHeader, newK.tHeader);
        const TRACK* loaded = T_NAV_NVRAM_pLoadTrack(3);
        const int whole = OldOrNew(*loaded, oldK, newK);
        T_NAV_NVRAM_vReleaseTrack();
        return same(t, s == whole ? s : -1);
      });

  // a bulk: its saves share one sync, and each object is still old or new at every cut
  const WAYPOINT old9 = Record(NAV_STATUS_WAYPOINT, FALSE, "Old9"), new9 = Record(NAV_STATUS_WAYPOINT, FALSE, "New9");
  CutEverywhere(
      "bulk",
      [&] {
        T_NAV_NVRAM_vSaveWaypoint(&oldW, 8, FALSE);
        T_NAV_NVRAM_vSaveWaypoint(&old9, 9, FALSE);
        T_NAV_NVRAM_vSaveTrack(&oldK, 3, FALSE);
      },
      [&] {
        T_NAV_NVRAM_vSetBulkSave(TRUE);
        T_NAV_NVRAM_vSaveWaypoint(&newW, 8, FALSE);
        T_NAV_NVRAM_vSaveTrack(&newK, 3, FALSE);
        T_NAV_NVRAM_vSaveWaypoint(&new9, 9, FALSE);
        T_NAV_NVRAM_vSetBulkSave(FALSE);
      },
      [&](const Tables& t) {
        const int w8 = OldOrNew(t.waypoints[8], oldW, newW), w9 = OldOrNew(t.waypoints[9], old9, new9);
        const int k = OldOrNew(t.tracks[3], oldK.tHeader, newK.tHeader);
        return w8 < 0 || w9 < 0 || k < 0 ? -1 : same(t, w9);
      });
}

// A bulk is the old store or the new one whole at the restart after a power cut at any of its
// steps: its renames in a directory that keeps a file it does not save, its swap of a fresh
// directory and its deletes go together or not at all.
TEST_F(NavFiles, ABulkIsTheOldStoreOrTheNewOneWholeAtEveryCut)
{
  const WAYPOINT stay = Record(NAV_STATUS_WAYPOINT, FALSE, "Stay"), oldW = Record(NAV_STATUS_WAYPOINT, FALSE, "Old");
  const WAYPOINT newW = Record(NAV_STATUS_WAYPOINT, TRUE, "New");
  const ROUTE oldR = Route(2, "Old"), newR = Route(40, "New");
  const std::string blocker = DataDir() + "/routes.old";
  bool blocked = false;
  auto setup = [&] {
    std::filesystem::remove(blocker);  // else the start would take it for a set-aside directory
    EmptyFlash();
    if (blocked) Plant(blocker, {1});
    T_NAV_NVRAM_vSaveWaypoint(&stay, 3, FALSE);  // wpts is not swapped: its files are renamed
    for (U32 s : {8u, 9u, 12u}) T_NAV_NVRAM_vSaveWaypoint(&oldW, s, FALSE);
    T_NAV_NVRAM_vSaveRoute(&oldR, 2, FALSE);
  };
  auto bulk = [&] {
    T_NAV_NVRAM_vSetBulkSave(TRUE);
    for (U32 s : {8u, 9u, 10u, 11u}) T_NAV_NVRAM_vSaveWaypoint(&newW, s, FALSE);
    T_NAV_NVRAM_vDeleteWaypoint(12, FALSE);
    T_NAV_NVRAM_vSaveRoute(&newR, 1, FALSE);  // routes is swapped
    T_NAV_NVRAM_vDeleteRoute(2, FALSE);
    T_NAV_NVRAM_vSetBulkSave(FALSE);
  };
  auto same = [](const Tables& a, const Tables& b) {
    auto eq = [](const auto& x, const auto& y) { return !memcmp(x.data(), y.data(), x.size() * sizeof x[0]); };
    return eq(a.waypoints, b.waypoints) && eq(a.routes, b.routes) && eq(a.tracks, b.tracks);
  };
  for (bool b : {false, true}) {
    blocked = b;
    SCOPED_TRACE(blocked ? "the swap's rename fails: its files are moved one by one" : "renames and a swap");
    setup();
    const Tables before = Restart();
    H_SAFEFILE_lCutPowerAfterForTest(1L << 40);
    bulk();
    const long total = (1L << 40) - H_SAFEFILE_lCutPowerAfterForTest(-1);
    const Tables after = Restart();
    ASSERT_FALSE(same(before, after));
    int sawOld = 0, sawNew = 0;
    for (long n = 0; n <= total; n++) {
      setup();
      H_SAFEFILE_lCutPowerAfterForTest(n);
      bulk();
      H_SAFEFILE_lCutPowerAfterForTest(-1);
      const Tables seen = Restart();
      ASSERT_TRUE(same(seen, before) || same(seen, after)) << "power cut after " << n << " of " << total;
      (same(seen, after) ? sawNew : sawOld)++;
      ASSERT_TRUE(same(Restart(), seen)) << "a second start after the cut after " << n;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    std::filesystem::remove(blocker);
  }
}

// A bulk whose directories hold only files it saves swaps each in whole (a new directory, its
// files made under their own names): a power cut anywhere leaves each directory all old or
// all new at the restart, and a file saved unchanged is never lost. Ended for a reload, its
// scan finds what reading the files back finds.
TEST_F(NavFiles, ABulkIntoAFreshDirectorySwapsItInWhole)
{
  const WAYPOINT same = Record(NAV_STATUS_WAYPOINT, FALSE, "Same"), oldW = Record(NAV_STATUS_WAYPOINT, FALSE, "Old");
  const WAYPOINT newW = Record(NAV_STATUS_WAYPOINT, TRUE, "New");
  static TRACK newK;
  newK.tHeader.u16Count = 9;
  newK.aDeltas[9] = TRACK_DELTA{1, 2, 3};
  const ROUTE newR = Route(3, "New");
  auto setup = [&] {
    EmptyFlash();
    T_NAV_NVRAM_vSaveWaypoint(&oldW, 8, FALSE);
    T_NAV_NVRAM_vSaveWaypoint(&same, 11, FALSE);
  };
  auto bulk = [&] {
    T_NAV_NVRAM_vSetBulkSave(TRUE);
    for (U32 s : {8u, 9u, 10u}) T_NAV_NVRAM_vSaveWaypoint(&newW, s, FALSE);
    T_NAV_NVRAM_vSaveWaypoint(&same, 11, FALSE);
    T_NAV_NVRAM_vSaveTrack(&newK, 4, FALSE);
    T_NAV_NVRAM_vSaveRoute(&newR, 1, FALSE);
    T_NAV_NVRAM_vEndBulkForReload();
  };
  const WAYPOINT none = {};
  auto seen = [&](const Tables& t) {
    const int w = OldOrNew(t.waypoints[8], oldW, newW), w9 = OldOrNew(t.waypoints[9], none, newW);
    const int w10 = OldOrNew(t.waypoints[10], none, newW), k = OldOrNew(t.tracks[4], TRACK_HEADER{}, newK.tHeader);
    const int r = OldOrNew(t.routes[1], ROUTE{}, newR);
    const bool kept = !memcmp(&t.waypoints[11], &same, sizeof same);
    return kept && w == w9 && w == w10 && k >= 0 && r >= 0 ? w : -1;
  };
  CutEverywhere("fresh bulk", setup, bulk, [&](const Tables& t) { return seen(t) == seen(Scan()) ? seen(t) : -1; });

  setup();
  const ino_t before = Inode(DataDir() + "/wpts");
  bulk();
  EXPECT_NE(before, Inode(DataDir() + "/wpts")) << "swapped";
  EXPECT_EQ(1, seen(Restart()));
  for (const char* left : {"/wpts.new", "/wpts.old", "/tracks.new", "/routes.old"}) EXPECT_EQ(0u, Inode(DataDir() + left)) << left;
}

// Where the swap cannot be made the files are put in place one by one: a directory holding a
// file the bulk leaves alone, or a failing swap rename (a file in the set-aside name's place).
TEST_F(NavFiles, ABulkThatCannotSwapPutsEachFileInPlace)
{
  const WAYPOINT stay = Record(NAV_STATUS_WAYPOINT, FALSE, "Stay"), newW = Record(NAV_STATUS_WAYPOINT, TRUE, "New");
  const std::string wpts = DataDir() + "/wpts", blocker = wpts + ".old";
  for (bool foreignFile : {true, false}) {
    SCOPED_TRACE(foreignFile ? "a file the bulk does not save" : "the swap's rename fails");
    EmptyFlash();
    if (foreignFile) T_NAV_NVRAM_vSaveWaypoint(&stay, 3, FALSE);
    else Plant(blocker, {1});
    const ino_t before = Inode(wpts);
    T_NAV_NVRAM_vSetBulkSave(TRUE);
    for (U32 s : {8u, 9u}) T_NAV_NVRAM_vSaveWaypoint(&newW, s, FALSE);
    T_NAV_NVRAM_vSetBulkSave(FALSE);
    EXPECT_EQ(before, Inode(wpts));
    const Tables t = Restart();
    EXPECT_EQ(0, memcmp(&t.waypoints[8], &newW, sizeof newW));
    EXPECT_EQ(0, memcmp(&t.waypoints[9], &newW, sizeof newW));
    EXPECT_EQ(foreignFile, !memcmp(&t.waypoints[3], &stay, sizeof stay));
    EXPECT_EQ(0u, Inode(wpts + ".new"));
    std::filesystem::remove(blocker);
  }
}

// An object whose file already holds its bytes is not written again; a changed one is.
TEST_F(NavFiles, AnUnchangedObjectIsNotRewritten)
{
  auto inode = [] {
    struct stat st = {};
    stat(FlashPath("wpts", 8).c_str(), &st);
    return st.st_ino;
  };
  WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "Same");
  T_NAV_NVRAM_vSaveWaypoint(&w, 8, FALSE);
  const ino_t first = inode();
  T_NAV_NVRAM_vSaveWaypoint(&w, 8, FALSE);
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  T_NAV_NVRAM_vSaveWaypoint(&w, 8, FALSE);
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  EXPECT_EQ(first, inode());
  w.u16Depth = 7;
  T_NAV_NVRAM_vSaveWaypoint(&w, 8, FALSE);
  EXPECT_NE(first, inode());
  EXPECT_EQ(7, Scan().waypoints[8].u16Depth);
}

// What a bulk held is gone with an erase inside it, and a delete in a bulk drops its save.
TEST_F(NavFiles, ABulkForgetsWhatIsErasedOrDeleted)
{
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "Held");
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  T_NAV_NVRAM_vSaveWaypoint(&w, 9, FALSE);
  T_NAV_NVRAM_vSaveWaypoint(&w, 10, FALSE);
  T_NAV_NVRAM_vDeleteWaypoint(10, FALSE);
  EXPECT_FALSE(FlashHas("wpts", 9)) << "held until the end";
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  EXPECT_TRUE(FlashHas("wpts", 9));
  EXPECT_FALSE(FlashHas("wpts", 10));
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  T_NAV_NVRAM_vSaveWaypoint(&w, 11, FALSE);
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  EXPECT_FALSE(FlashHas("wpts", 11));
  EXPECT_FALSE(FlashHas("wpts", 9));
}

// A bulk on a medium too small for it puts none of its saves in place and deletes nothing: the
// store is the one before it, file for file. A bulk that fits saves and deletes as asked.
TEST_F(NavFiles, ABulkThatDoesNotFitLeavesTheStoreAsItWas)
{
  SmallMedium flash(DataDir(), 128);  // 32 files of a page
  if (!flash.ok) GTEST_SKIP() << "no mount namespace of our own here";
  T_NAV_NVRAM_vInit();
  auto files = [] {
    std::map<std::string, std::vector<U8>> all;
    for (const auto& e : std::filesystem::directory_iterator(DataDir() + "/wpts")) all[e.path().filename()] = Bytes(e.path());
    return all;
  };
  WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "Old");
  for (U32 i = 0; i < 10; i++) T_NAV_NVRAM_vSaveWaypoint(&w, i, FALSE);
  const auto before = files();
  ASSERT_EQ(10u, before.size());
  w.u16Depth = 99;
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  for (U32 i = 0; i < 3; i++) T_NAV_NVRAM_vDeleteWaypoint(i, FALSE);
  for (U32 i = 3; i < 100; i++) T_NAV_NVRAM_vSaveWaypoint(&w, i, FALSE);
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  EXPECT_FALSE(T_NAV_NVRAM_bLastBulkStored());
  EXPECT_TRUE(before == files()) << files().size() << " files";
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  for (U32 i = 0; i < 3; i++) T_NAV_NVRAM_vDeleteWaypoint(i, FALSE);
  for (U32 i = 3; i < 12; i++) T_NAV_NVRAM_vSaveWaypoint(&w, i, FALSE);
  EXPECT_TRUE(FlashHas("wpts", 0)) << "deleted at the end";
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  EXPECT_TRUE(T_NAV_NVRAM_bLastBulkStored());
  EXPECT_EQ(9u, files().size());
  EXPECT_FALSE(FlashHas("wpts", 0));
  EXPECT_EQ(99, Scan().waypoints[11].u16Depth);
}

// A bulk's end opens each directory once: one the host guard refuses (a link out of the host
// root) gets nothing, and a link planted in a new file's place is not followed. A bulk that
// cannot write all its objects puts none of them in place.
TEST_F(NavFiles, ABulkWritesNothingOutsideTheHostRoot)
{
  const test_support::TempDir outsideDir("ornax-twr-out");
  const std::string& outside = outsideDir.path();
  const std::string routes = DataDir() + "/routes";
  ASSERT_EQ(rmdir(routes.c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), routes.c_str()), 0);
  ASSERT_EQ(symlink((outside + "/victim").c_str(), (FlashPath("wpts", 12) + ".new").c_str()), 0);
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "Bulk");
  ROUTE r = {};
  r.nCount = 1;
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  T_NAV_NVRAM_vSaveWaypoint(&w, 12, FALSE);
  T_NAV_NVRAM_vSaveWaypoint(&w, 13, FALSE);
  T_NAV_NVRAM_vSaveRoute(&r, 3, FALSE);
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  EXPECT_FALSE(FlashHas("wpts", 12));
  EXPECT_FALSE(FlashHas("wpts", 13));
  EXPECT_FALSE(T_NAV_NVRAM_bLastBulkStored());
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(DataDir() + "/wpts")) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"12.new"}) << "no new file of the bulk left";
  EXPECT_EQ(unlink((FlashPath("wpts", 12) + ".new").c_str()), 0) << "the link itself stays in place";
  ASSERT_EQ(unlink(routes.c_str()), 0);
  ASSERT_EQ(mkdir(routes.c_str(), 0755), 0);
}

}  // namespace
