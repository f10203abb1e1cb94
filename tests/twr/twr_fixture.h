// Test support for the navigation store: the service layer and an empty settings database once
// per program, a store rebuilt (from empty flash) for each case, records written straight into
// their slots.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_utils.h"
#include "lsvc_fixture.h"
#include "t_nav_calls.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr.h"
#include "t_nav_twr_int.h"
#include "t_nav_network.h"
#include "t_nav_twr_list.h"
#include "t_nav_twr_seam.h"
#include "temp_dir.h"

namespace twr_test {

// The data directory of this test program: a private host root, made on first use.
inline std::string DataDir()
{
  static std::string root;
  if (root.empty()) {
    root = test_support::MakeTempDir("ornax-twr");
    HP_SetRoot(root.c_str());
    const std::string data = root + "/usr/korvel";
    setenv("KORVEL_CWD", data.c_str(), 1);
    mkdir((root + "/usr").c_str(), 0755);
    mkdir(data.c_str(), 0755);
  }
  return L_UTILS_cpGetPathnamePtr();
}

inline std::string FlashPath(const char* dir, U32 index) { return DataDir() + "/" + dir + "/" + std::to_string(index); }
inline bool FlashHas(const char* dir, U32 index)
{
  struct stat st;
  return stat(FlashPath(dir, index).c_str(), &st) == 0;
}
// Empty flash directories and the current track forgotten, as on a new unit.
inline void EmptyFlash()
{
  DataDir();
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  T_NAV_NVRAM_vResetForTest();
}

using db_test::EmptyDatabase;

inline void SetU32(FOURCHARID id, U32 v) { H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
inline void SetS32(FOURCHARID id, S32 v) { H_DATABASE_bUpdateEverythingS32(id, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
inline U32 U32Item(FOURCHARID id)
{
  U32 v = 0xDEADBEEF;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

inline WAYPOINT Record(U32 status, BOOLEAN notShared = FALSE, const char* name = "SPOT", POINT pt = {100, 200})
{
  WAYPOINT w = {};
  w.u8Status = status & 0x3F;
  w.bWpNotShared = notShared;
  w.u8Icon = 3;
  w.u16Depth = 1234;
  w.u32DateTime = 777;
  w.pt = pt;
  strncpy(w.sName, name, sizeof w.sName);
  return w;
}

// Slots from..to of table 0 hold records of the kind; the counts and hashes follow.
inline void Fill(S32 from, S32 to, BOOLEAN notShared, U32 status = NAV_STATUS_WAYPOINT)
{
  for (S32 s = from; s <= to; s++) *T_NAV_pGetWaypoint((U32)s) = Record(status, notShared);
  T_NAV_TWR_vHashWaypoints();
}

// The notices the store gave the network layer.
struct Notice {
  U32 address, index, count, op;
  bool operator==(const Notice&) const = default;
};
inline std::vector<Notice> g_notices;
inline void RecordNotice(U32 address, U16 index, U16 count, const WAYPOINT*, U32 op) { g_notices.push_back({address, index, count, op}); }
inline size_t Notices(U32 op)
{
  size_t n = 0;
  for (const Notice& x : g_notices) n += x.op == op;
  return n;
}
inline const U32 kOwnAddress = 0x0A000002;  // 10.0.0.2

// Table 0 emptied of the group tree the start-up builds (and its files), the layout recounted:
// the store's own cases work on bare tables.
inline void WithoutTree()
{
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) *T_NAV_pGetWaypoint(s) = {};
  T_NAV_TWR_vHashWaypoints();
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  EmptyFlash();
}

class Store : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    EmptyDatabase();
    SetU32(FCC("CCST"), 3);  // normal run: the files are written
    EmptyFlash();
    T_NAV_TWR_vRegisterCalls(nullptr);
    T_NAV_TWR_bDisableShareLockSeperator(FALSE);
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    for (U32 t = 0; t < NAV_WAYPOINT_TABLES; t++)
      for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) *T_NAV_pGetWaypoint(t * 4096 + s) = {};
    T_NAV_vInitTracksWaypointsRoutes();
    WithoutTree();
    T_NAV_TWR_vInitialScan();  // no marks or declutter values of an earlier case
    T_NAV_NETWORK_vSetForTest(kOwnAddress, RecordNotice);
    g_notices.clear();
    T_NAV_CALLS_vClear();
  }
};

}  // namespace twr_test
