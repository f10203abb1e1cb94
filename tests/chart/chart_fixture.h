// Test support for the chart task and the chart front end: a fresh settings database, pool and
// front end for each case, settings helpers, and mail of a mailbox as command numbers.
#pragma once

#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_sema.h"
#include "lsvc_fixture.h"
#include "t_chart.h"
#include "t_chart_geometry.h"
#include "t_chart_int.h"
#include "t_chart_load.h"
#include "u_chart_cache.h"
#include "t_chart_pool.h"
#include "u_chart_generic.h"
#include "u_convert.h"
#include "u_view.h"
#include "temp_dir.h"

namespace chart_test {

inline std::string g_root;

inline FOURCHARID Id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
inline void SetU32(const char* k, U32 v) { H_DATABASE_bUpdateEverythingU32(Id(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
inline void SetS32(const char* k, S32 v) { H_DATABASE_bUpdateEverythingS32(Id(k), v, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE); }
inline void SetFloat(const char* k, float v) { H_DATABASE_bUpdateEverythingFloat(Id(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
inline void SetBool(const char* k, bool v)
{
  H_DATABASE_bUpdateEverythingBoolean(Id(k), v ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}
inline bool Exists(const char* k) { return H_DATABASE_bFetch(Id(k), nullptr, nullptr, nullptr) == TRUE; }
inline U32 U32Item(const char* k, U32 otherwise = 0xDEADBEEF)
{
  U32 u = otherwise;
  H_DATABASE_bFetchU32(Id(k), &u, nullptr, nullptr);
  return u;
}
// The card folder the chart files are read from.
inline const std::string kCharts = "/mnt/mmc0/VAVUDIZIZ/CHARTS/";

inline bool Signalled(SEMA s) { return L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE; }

// The chart views, as the navigation side answers the chart task.
inline BOOLEAN IsChart(LAYER_ID e)
{
  return e == CHART_VIEW_PRIORITY || e == CHART_PLUS_CHART_VIEW_PRIORITY ? TRUE : FALSE;
}

inline S32 S32Item(const char* k) { return (S32)U32Item(k); }
inline float FloatItem(const char* k)
{
  F32 f = NAN;
  H_DATABASE_bFetchFloat(Id(k), &f, nullptr, nullptr);
  return f;
}

inline std::vector<CMD_ID> Drain(MBOX m)
{
  std::vector<CMD_ID> out;
  while (RTXCMSG* r = L_MBOX_Receive(m)) {
    out.push_back(((GENERIC_MESSAGE*)r)->Cmd);
    H_MEMORY_vDumpMail(r);
  }
  return out;
}

using db_test::EmptyDatabase;

class ChartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    g_root = test_support::MakeTempDir("chart-test");
    HP_SetRootWithTree(g_root.c_str());
  }
  void SetUp() override
  {
    EmptyDatabase();
    U_CONVERT_vInitialiseConversionUtility();
    U_CHART_GENERIC_vSetEnginesForTest(nullptr, nullptr, nullptr);
    U_CHART_GENERIC_vResetForTest();
    T_CHART_vResetForTest();
    T_CHART_GEOMETRY_vResetForTest();
    T_CHART_vInitPool();
    T_CHART_vSetBorderPixels(0, 0, 0, 0);
    T_CHART_LOAD_vSetHandshakeWaitForTest(0);
    U_CHART_CACHE_vLetTestThreadReadForTest(TRUE);  // the chart task's steps run in the test thread
    Drain(M_CHART);
  }
  void TearDown() override
  {
    Drain(M_CHART);
    U_CHART_GENERIC_vSetEnginesForTest(nullptr, nullptr, nullptr);
    U_CHART_GENERIC_vResetForTest();
    T_CHART_vResetForTest();
  }
};

}  // namespace chart_test
