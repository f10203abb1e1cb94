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
#include "t_chart_seam.h"
#include "u_chart_generic.h"
#include "u_convert.h"
#include "u_view.h"
#include "temp_dir.h"
#include "vendor_palette.h"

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

// The navigation side's answers for a chart pane of the chart view or of a chart pair, neither
// drawing over the chart nor holding a live map.
inline const T_CHART_NAV_CALLS kChartPaneNav = {
    .pfnRegisterChartDetailMenuItem = nullptr,
    .pfnIsChartPlusChartLeftView = nullptr,
    .pfnIsMyChartView = IsChart,
    .pfnIsMyChartMainView = [](LAYER_ID e, SPLIT_WINDOW_TYPE) -> BOOLEAN { return IsChart(e); },
    .pfnIsMyChartCursorView = [](LAYER_ID e, SPLIT_WINDOW_TYPE) -> BOOLEAN { return IsChart(e); },
    .pfnIsMyChartPlusChartView = [](LAYER_ID e) -> BOOLEAN { return e == CHART_PLUS_CHART_VIEW_PRIORITY ? TRUE : FALSE; },
    .pfnIsMyChartPlusChartLeftView = [](LAYER_ID, SPLIT_WINDOW_TYPE) -> BOOLEAN { return FALSE; },
    .pfnIsSonarCursorView = nullptr,
    .pfnDrawChartOverlay = nullptr,
    .pfnSetNavUIError = nullptr,
    .pfnClearNavUIError = nullptr,
    .pfnScaleBarLengths = nullptr,
    .pfnRenderLiveMap = nullptr,
    .pfnLiveMapMark = nullptr,
    .pfnWillRenderLiveMapColorBar = nullptr,
    .pfnLiveMapChanged = nullptr,
};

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

// The port-service pictures that the navigation task registers (bitmap types 10 to 12), as the
// chart's tests stand them in: squares of palette entry 12 with a white border, the port 25
// pixels, the tide and the current station 20.
inline void CHART_TEST_vRegisterSitePictures(void)
{
  static std::vector<U8> port, station;
  auto square = [](std::vector<U8>& v, SINT n) {
    const SINT row = (n + 1) / 2;
    v.assign((size_t)row * n, 0xCC);
    for (SINT i = 0; i < n; i++)
      for (SINT j = 0; j < n; j++)
        if (i == 0 || j == 0 || i == n - 1 || j == n - 1) {
          U8& b = v[(size_t)i * row + j / 2];
          b = (j & 1) ? (U8)((b & 0xF0) | 0x0F) : (U8)((b & 0x0F) | 0xF0);
        }
  };
  square(port, 25), square(station, 20);
  gr_InitBitmap(nullptr, port.data(), GR_BITMAP_PORT, PIXELDIM{25, 25}, 325);
  gr_InitBitmap(nullptr, station.data(), GR_BITMAP_TIDE, PIXELDIM{20, 20}, 200);
  gr_InitBitmap(nullptr, station.data(), GR_BITMAP_CURRENT, PIXELDIM{20, 20}, 200);
}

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
    VENDOR_PALETTE_vInstall();  // as the platform set-up does
    CHART_TEST_vRegisterSitePictures();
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
