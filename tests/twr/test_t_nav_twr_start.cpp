// Compiled alone: its helpers have the names of another test file's of this folder.
// The store's start-up on records planted in flash: the start-up's repairs and the
// default-name counter are seen on the loaded tables.
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "small_medium.h"
#include "twr_fixture.h"

using namespace twr_test;

namespace {

S32 Swid()
{
  S32 v = -1;
  H_DATABASE_bFetchS32(FCC("SWID"), &v, nullptr, nullptr);
  return v;
}

class StoreStart : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    EmptyFlash();
  }
};

TEST_F(StoreStart, CounterFollowsTheHighestDefaultName)
{
  const struct {
    S32 swid;
    const char* names[3];
    S32 after;
  } cases[] = {
      {5, {"WP123", "WP12345", "Reef"}, 123},  // above 9,999 counts as 1
      {5, {"IC007", "WP0", "WPX1"}, 7},
      {150000, {"WP001", "", ""}, 99999},
      {0, {"", "", ""}, 0},
  };
  for (const auto& c : cases) {
    SetS32(FCC("SWID"), c.swid);
    for (U32 i = 0; i < 3; i++)
      if (c.names[i][0]) {
        const WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, c.names[i]);
        T_NAV_NVRAM_vSaveWaypoint(&w, 10 * i, FALSE);
      }
    T_NAV_vInitTracksWaypointsRoutes();
    EXPECT_EQ(c.after, Swid()) << c.names[0];
    EmptyFlash();
  }
}

TEST_F(StoreStart, TrailixWithAFullNameOrForeignIdIsRepaired)
{
  TRAILIX t = {};
  t.tHeader.nCount = 3;
  memcpy(t.tHeader.sName, "TWELVECHARSX", 12);
  t.tHeader.u64UID = (U64)TWR_TYPE_TRAILIX << 44 | 5;
  T_NAV_NVRAM_vSaveTrailix(&t, 4, FALSE);
  TRAILIX good = t;
  strcpy(good.tHeader.sName, "Short");
  T_NAV_NVRAM_vSaveTrailix(&good, 7, FALSE);
  NAV_TWR_CALLS calls = {};
  calls.pfnGenerateTrailixUID = [](TRAILIX* p) { p->tHeader.u64UID = (U64)TWR_TYPE_TRAILIX << 44 | 99; };
  T_NAV_TWR_vRegisterCalls(&calls);
  T_NAV_vInitTracksWaypointsRoutes();
  const TRAILIX* r = T_NAV_pGetTrailix(4);
  EXPECT_STREQ("TWELVECHARS", r->tHeader.sName);
  EXPECT_EQ((U64)TWR_TYPE_TRAILIX << 44 | 99, r->tHeader.u64UID);
  EXPECT_EQ((U64)TWR_TYPE_TRAILIX << 44 | 5, T_NAV_pGetTrailix(7)->tHeader.u64UID) << "a sound one keeps its id";
  EXPECT_EQ(2, T_NAV_TWR_u16GetTrailixCount());
  EXPECT_EQ(8, T_NAV_TWR_u16GetMaxUsedTrailix());
  // the repaired record was written back: the next start loads it as it is
  calls.pfnGenerateTrailixUID = [](TRAILIX* p) { p->tHeader.u64UID = (U64)TWR_TYPE_TRAILIX << 44 | 7; };
  T_NAV_TWR_vRegisterCalls(&calls);
  T_NAV_vInitTracksWaypointsRoutes();
  EXPECT_STREQ("TWELVECHARS", T_NAV_pGetTrailix(4)->tHeader.sName);
  EXPECT_EQ((U64)TWR_TYPE_TRAILIX << 44 | 99, T_NAV_pGetTrailix(4)->tHeader.u64UID);
}

// The waypoints held in the table, and the waypoint files of the flash.
int HeldWaypoints()
{
  int n = 0;
  for (U32 i = 0; i < NAV_WAYPOINTS_PER_TABLE; i++) {
    const WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(i);
    n += w != nullptr && w->u8Status == NAV_STATUS_WAYPOINT;
  }
  return n;
}
std::set<std::string> WaypointFiles()
{
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(DataDir() + "/wpts")) names.insert(e.path().filename());
  return names;
}

// A flash filled to the last byte: an added waypoint that cannot be stored is refused (the
// caller's "out of waypoint memory"), is not counted and leaves its slot free; the table holds
// what the flash holds. With room again the same add is stored.
TEST_F(StoreStart, AWaypointThatCannotBeStoredIsNotAdded)
{
  SmallMedium flash(DataDir(), 256);
  if (!flash.ok) GTEST_SKIP() << "no mount namespace of our own here";
  T_NAV_NVRAM_vInit();
  T_NAV_vInitTracksWaypointsRoutes();
  for (S32 i = 0; i < 3; i++) {
    const WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "KEPT", {1000 * i, 5});
    ASSERT_NE(NAV_NO_WAYPOINT, T_NAV_nAddWaypoint(&w, FALSE));
  }
  const int held = HeldWaypoints();
  const std::set<std::string> files = WaypointFiles();
  FILE* filler = fopen((DataDir() + "/filler").c_str(), "wb");
  ASSERT_NE(nullptr, filler);
  static char page[4096];
  while (fwrite(page, 1, sizeof page, filler) == sizeof page && fflush(filler) == 0) {
  }
  fclose(filler);
  for (S32 i = 0; i < 5; i++) {
    const WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "FULL", {50000 + 1000 * i, 7});
    EXPECT_EQ(NAV_NO_WAYPOINT, T_NAV_nAddWaypoint(&w, FALSE)) << i;
  }
  EXPECT_EQ(held, HeldWaypoints());
  EXPECT_EQ(files, WaypointFiles());
  remove((DataDir() + "/filler").c_str());
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "ROOM", {90000, 7});
  const U16 index = T_NAV_nAddWaypoint(&w, FALSE);
  ASSERT_NE(NAV_NO_WAYPOINT, index);
  EXPECT_TRUE(FlashHas("wpts", index));
  EXPECT_EQ(held + 1, HeldWaypoints());
}

// On a flash filled to the last byte a changed waypoint that cannot be stored is refused (the
// edit says so) and the slot keeps the record the flash holds; a temporary one that cannot be
// made permanent stays temporary. With room again the same change is stored.
TEST_F(StoreStart, AChangeThatCannotBeStoredLeavesTheRecordTheFlashHolds)
{
  SmallMedium flash(DataDir(), 256);
  if (!flash.ok) GTEST_SKIP() << "no mount namespace of our own here";
  T_NAV_NVRAM_vInit();
  T_NAV_vInitTracksWaypointsRoutes();
  const WAYPOINT kept = Record(NAV_STATUS_WAYPOINT, FALSE, "KEPT", {1000, 5});
  const WAYPOINT temp = Record(NAV_STATUS_TEMPORARY, FALSE, "TEMP", {3000, 5});
  const U16 index = T_NAV_nAddWaypoint(&kept, FALSE), tempIndex = T_NAV_nAddWaypoint(&temp, FALSE);
  ASSERT_NE(NAV_NO_WAYPOINT, index);
  ASSERT_NE(NAV_NO_WAYPOINT, tempIndex);
  const auto flashed = [&] {
    std::ifstream in(FlashPath("wpts", index), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = flashed();
  ASSERT_FALSE(before.empty());
  FILE* filler = fopen((DataDir() + "/filler").c_str(), "wb");
  ASSERT_NE(nullptr, filler);
  static char page[4096];
  while (fwrite(page, 1, sizeof page, filler) == sizeof page && fflush(filler) == 0) {
  }
  fclose(filler);
  WAYPOINT changed = kept;
  strcpy(changed.sName, "EDIT");
  EXPECT_FALSE(T_NAV_TWR_bSaveWaypoint(index, &changed, FALSE));
  EXPECT_STREQ(T_NAV_TWR_pStoredWaypoint(index)->sName, "KEPT");
  EXPECT_EQ(before, flashed());
  T_NAV_vMakeWaypointPermanent(tempIndex);
  EXPECT_EQ(NAV_STATUS_TEMPORARY, T_NAV_TWR_pStoredWaypoint(tempIndex)->u8Status);
  remove((DataDir() + "/filler").c_str());
  EXPECT_TRUE(T_NAV_TWR_bSaveWaypoint(index, &changed, FALSE));
  EXPECT_STREQ(T_NAV_TWR_pStoredWaypoint(index)->sName, "EDIT");
  EXPECT_NE(before, flashed());
}

}  // namespace
