// The navigation task's calls into the lake-map library: the follow-the-contour tracks of a
// picked contour, their highlight and selection on the chart, their points and depths, and the
// depth unit of the chart's texts. Each call takes the lake-map picture lock RES_TVM_QZIMAGE
// (104) and inside it the chart-sources lock RES_CHART_GENERIC (71), the order every chart
// render takes them in, so that none runs during a render. The library is reached through a
// table a test can replace.
#pragma once

#include "FollowTheContour.h"
#include "l_types.h"

typedef struct {
  FTC_CONTOUR* (*TVMCorvioRequestTrack)(FTC_CONTOUR*, int, double, double, double, double, double, int, int, int);
  void (*TVMCorvioClear)(FTC_CONTOUR*);
  FTC_CONTOUR* (*TVMCorvioEnableSelectedContourHighlight)(FTC_CONTOUR*, FTC_RGBQUAD, int);
  int (*TVMCorvioEnableSelectionImage)(FTC_CONTOUR*, const FTC_RGBQUAD*, int, int);
  const FTC_POINT* (*GetFTCTrack)(const FTC_CONTOUR*, int*);
  const S32* (*GetFTCTrackDepths)(FTC_CONTOUR*, int*);
  void (*ClSetUnitType)(int);
} T_NAV_LAKEMAP_LIBRARY;

// Null: back to the linked library.
void T_NAV_LAKEMAP_vSetLibraryForTest(const T_NAV_LAKEMAP_LIBRARY* pLibrary);

// A new track of a picked contour or of a track (options of the library: 1 and 2 the two
// directions, 4 backwards from the end, 5 a new offset, 6 on from the point nearest a position),
// offset to the right of travel by dOffset metres, with depths; NULL when none.
FTC_CONTOUR* T_NAV_LAKEMAP_pRequestTrack(FTC_CONTOUR* pObject, int nOption, double dLon, double dLat, float fOffset);
void T_NAV_LAKEMAP_vClear(FTC_CONTOUR* pObject);
// The object drawn highlighted by chart renders (NULL: none).
void T_NAV_LAKEMAP_vHighlight(FTC_CONTOUR* pObject, FTC_RGBQUAD colour, int nWidth);
// The picked contour drawn by chart renders, its two directions in two colours.
void T_NAV_LAKEMAP_vShowSelection(FTC_CONTOUR* pObject, const FTC_RGBQUAD colours[2], int nWidth, int bDashed);
// The track's points (x longitude, y latitude, micro-degrees) and depths (tenths of feet).
const FTC_POINT* T_NAV_LAKEMAP_pTrack(FTC_CONTOUR* pObject, int* pnCount);
const S32* T_NAV_LAKEMAP_pTrackDepths(FTC_CONTOUR* pObject, int* pnCount);
// 0 feet, 1 metres, 2 fathoms.
void T_NAV_LAKEMAP_vSetUnitType(int nUnit);
