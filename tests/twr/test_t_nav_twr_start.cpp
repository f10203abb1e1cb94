// Compiled alone: its helpers have the names of another test file's of this folder.
// The store's start-up on records planted in flash: the start-up's repairs and the
// default-name counter are seen on the loaded tables.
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

}  // namespace
