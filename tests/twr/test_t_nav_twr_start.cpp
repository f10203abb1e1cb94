// Own test program: the flash scans of the store's start-up are replaced by ones that hand over
// the records a case stored, so that the start-up's repairs and the default-name counter are
// seen on loaded tables.
#include "twr_fixture.h"

using namespace twr_test;

namespace {
std::vector<std::pair<U32, WAYPOINT>> g_flashWaypoints;
std::vector<std::pair<U32, TRAILIX>> g_flashTrailixs;
}  // namespace

void T_NAV_NVRAM_vScan(TRACK_HEADER*, WAYPOINT* pWaypoints, S32* pnMaxUsed, ROUTE*)
{
  for (const auto& [slot, w] : g_flashWaypoints) {
    pWaypoints[slot] = w;
    if (*pnMaxUsed < (S32)slot + 1) *pnMaxUsed = (S32)slot + 1;
  }
}

void T_NAV_NVRAM_vScanTrailix(TRAILIX* pTrailixs, S32*)
{
  for (const auto& [slot, t] : g_flashTrailixs) pTrailixs[slot] = t;
}

void T_NAV_NVRAM_vSaveTrailix(const TRAILIX*, U32, BOOLEAN) { T_NAV_CALLS_vNote("T_NAV_NVRAM_vSaveTrailix"); }

namespace {

S32 Swid()
{
  S32 v = -1;
  H_DATABASE_bFetchS32(FCC("SWID"), &v, nullptr, nullptr);
  return v;
}

class StoreStart : public Store {
 protected:
  void TearDown() override
  {
    g_flashWaypoints.clear();
    g_flashTrailixs.clear();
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
      if (c.names[i][0]) g_flashWaypoints.push_back({10 * i, Record(NAV_STATUS_WAYPOINT, FALSE, c.names[i])});
    T_NAV_vInitTracksWaypointsRoutes();
    EXPECT_EQ(c.after, Swid()) << c.names[0];
    g_flashWaypoints.clear();
  }
}

TEST_F(StoreStart, TrailixWithAFullNameOrForeignIdIsRepaired)
{
  TRAILIX t = {};
  t.tHeader.nCount = 3;
  memcpy(t.tHeader.sName, "TWELVECHARSX", 12);
  t.tHeader.u64UID = (U64)TWR_TYPE_TRAILIX << 44 | 5;
  g_flashTrailixs.push_back({4, t});
  TRAILIX good = t;
  strcpy(good.tHeader.sName, "Short");
  g_flashTrailixs.push_back({7, good});
  NAV_TWR_CALLS calls = {};
  calls.pfnGenerateTrailixUID = [](TRAILIX* p) { p->tHeader.u64UID = (U64)TWR_TYPE_TRAILIX << 44 | 99; };
  T_NAV_TWR_vRegisterCalls(&calls);
  T_NAV_vInitTracksWaypointsRoutes();
  const TRAILIX* r = T_NAV_pGetTrailix(4);
  EXPECT_STREQ("TWELVECHARS", r->tHeader.sName);
  EXPECT_EQ((U64)TWR_TYPE_TRAILIX << 44 | 99, r->tHeader.u64UID);
  EXPECT_EQ((U64)TWR_TYPE_TRAILIX << 44 | 5, T_NAV_pGetTrailix(7)->tHeader.u64UID) << "a sound one keeps its id";
  EXPECT_EQ(1u, T_NAV_CALLS_u32Count("T_NAV_NVRAM_vSaveTrailix"));
  EXPECT_EQ(2, T_NAV_TWR_u16GetTrailixCount());
  EXPECT_EQ(8, T_NAV_TWR_u16GetMaxUsedTrailix());
}

}  // namespace
