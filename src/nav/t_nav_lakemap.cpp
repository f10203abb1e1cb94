// The navigation task's lake-map library calls (see the header).
#include "t_nav_lakemap.h"

#include <math.h>

#include "ChartLib.h"
#include "l_mutex.h"

static const T_NAV_LAKEMAP_LIBRARY s_linked = {
    TVMCorvioRequestTrack, TVMCorvioClear, TVMCorvioEnableSelectedContourHighlight, TVMCorvioEnableSelectionImage,
    GetFTCTrack,           GetFTCTrackDepths, ClSetUnitType,
};
static const T_NAV_LAKEMAP_LIBRARY* s_pLibrary = &s_linked;

void T_NAV_LAKEMAP_vSetLibraryForTest(const T_NAV_LAKEMAP_LIBRARY* pLibrary) { s_pLibrary = pLibrary ? pLibrary : &s_linked; }

template <typename F>
static auto s_locked(F f)
{
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  const auto result = f();
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
  return result;
}

FTC_CONTOUR* T_NAV_LAKEMAP_pRequestTrack(FTC_CONTOUR* pObject, int nOption, double dLon, double dLat, float fOffset)
{
  // the knot window grows with the offset; no smoothing; the depths wanted
  const int nKnots = (int)(fabsf(fOffset) + 15.0f);
  return s_locked(
      [&] { return s_pLibrary->TVMCorvioRequestTrack(pObject, nOption, dLon, dLat, 0, 0, fOffset, nKnots, 0, 1); });
}

void T_NAV_LAKEMAP_vClear(FTC_CONTOUR* pObject)
{
  s_locked([&] {
    s_pLibrary->TVMCorvioClear(pObject);
    return 0;
  });
}

void T_NAV_LAKEMAP_vHighlight(FTC_CONTOUR* pObject, FTC_RGBQUAD colour, int nWidth)
{
  s_locked([&] { return s_pLibrary->TVMCorvioEnableSelectedContourHighlight(pObject, colour, nWidth); });
}

void T_NAV_LAKEMAP_vShowSelection(FTC_CONTOUR* pObject, const FTC_RGBQUAD colours[2], int nWidth, int bDashed)
{
  s_locked([&] { return s_pLibrary->TVMCorvioEnableSelectionImage(pObject, colours, nWidth, bDashed); });
}

const FTC_POINT* T_NAV_LAKEMAP_pTrack(FTC_CONTOUR* pObject, int* pnCount)
{
  return s_locked([&] { return s_pLibrary->GetFTCTrack(pObject, pnCount); });
}

const S32* T_NAV_LAKEMAP_pTrackDepths(FTC_CONTOUR* pObject, int* pnCount)
{
  return s_locked([&] { return s_pLibrary->GetFTCTrackDepths(pObject, pnCount); });
}

void T_NAV_LAKEMAP_vSetUnitType(int nUnit)
{
  s_locked([&] {
    s_pLibrary->ClSetUnitType(nUnit);
    return 0;
  });
}
