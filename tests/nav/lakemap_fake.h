// The lake-map library as the navigation tests answer it: the tracks of a contour request,
// their points and depths from a table the test fills, and what was asked (each call noted,
// T_NAV_CALLS_u32Count).
#pragma once

#include <vector>

#include "l_mutex.h"
#include "l_task.h"
#include "t_nav_calls.h"
#include "t_nav_lakemap.h"

namespace nav_test {

struct LakeMapFake {
  FTC_CONTOUR* pRequestResult = nullptr;  // TVMCorvioRequestTrack
  std::vector<FTC_POINT> lakeTrack;       // GetFTCTrack (empty: NULL)
  std::vector<S32> lakeDepths;            // GetFTCTrackDepths
  bool bLakeDepthsNull = false;
  // what was asked
  FTC_CONTOUR* pRequestObject = nullptr;
  int s32RequestOption = 0, s32RequestWidth = 0, nSmooth = -1, nWantDepths = -1;
  double dRequestOffset = 0, dRequestLon = 0, dRequestLat = 0;
  std::vector<FTC_CONTOUR*> cleared;  // every TVMCorvioClear argument
  FTC_CONTOUR* pHighlighted = nullptr;
  FTC_CONTOUR* pSelection = nullptr;
  int nUnit = -1;  // the last ClSetUnitType
  int nCalls = 0, nCallsUnlocked = 0;  // calls, and those made without both chart locks held
};

inline LakeMapFake& LakeMap()
{
  static LakeMapFake& f = *new LakeMapFake;
  return f;
}

// Every call counted, and whether the caller held the picture and chart-sources locks.
inline void LakeMapCalled()
{
  LakeMapFake& f = LakeMap();
  f.nCalls++;
  const TASK me = L_TASK_GetID(0);
  if (L_MUTEX_GetOwnerTaskID(RES_TVM_QZIMAGE) != me || L_MUTEX_GetOwnerTaskID(RES_CHART_GENERIC) != me)
    f.nCallsUnlocked++;
}

inline const T_NAV_LAKEMAP_LIBRARY g_fakeLakeMap = {
    [](FTC_CONTOUR* o, int option, double lon, double lat, double, double, double offset, int knots, int smooth,
       int depths) -> FTC_CONTOUR* {
      LakeMapCalled();
      T_NAV_CALLS_vNote("TVMCorvioRequestTrack");
      LakeMapFake& f = LakeMap();
      f.pRequestObject = o;
      f.s32RequestOption = option;
      f.dRequestLon = lon;
      f.dRequestLat = lat;
      f.dRequestOffset = offset;
      f.s32RequestWidth = knots;
      f.nSmooth = smooth;
      f.nWantDepths = depths;
      return f.pRequestResult;
    },
    [](FTC_CONTOUR* o) {
      LakeMapCalled();
      T_NAV_CALLS_vNote("TVMCorvioClear");
      LakeMap().cleared.push_back(o);
    },
    [](FTC_CONTOUR* o, FTC_RGBQUAD, int) {
      LakeMapCalled();
      T_NAV_CALLS_vNote("TVMCorvioEnableSelectedContourHighlight");
      LakeMap().pHighlighted = o;
      return o;
    },
    [](FTC_CONTOUR* o, const FTC_RGBQUAD*, int, int) {
      LakeMapCalled();
      T_NAV_CALLS_vNote("TVMCorvioEnableSelectionImage");
      LakeMap().pSelection = o;
      return o ? 1 : 0;
    },
    [](const FTC_CONTOUR*, int* n) -> const FTC_POINT* {
      LakeMapCalled();
      const LakeMapFake& f = LakeMap();
      *n = (int)f.lakeTrack.size();
      return f.lakeTrack.empty() ? nullptr : f.lakeTrack.data();
    },
    [](FTC_CONTOUR*, int* n) -> const S32* {
      LakeMapCalled();
      const LakeMapFake& f = LakeMap();
      *n = (int)f.lakeDepths.size();
      return f.bLakeDepthsNull ? nullptr : f.lakeDepths.data();
    },
    [](int unit) {
      LakeMapCalled();
      T_NAV_CALLS_vNote("ClSetUnitType");
      LakeMap().nUnit = unit;
    },
};

// Fresh answers, the fake in place of the library.
inline void InstallLakeMapFake()
{
  LakeMap() = LakeMapFake{};
  T_NAV_LAKEMAP_vSetLibraryForTest(&g_fakeLakeMap);
}

}  // namespace nav_test
