// The lake list of the lake-map cards for the navigation screens (name, county, position, size
// and area of each lake, read from the "lakelist.txt" of the catalogue's layers), beside the
// fish-search lake list that the same queries answer for a type other than 0; and the queries
// that go to the open lake map: object texts around a position, the start of follow-the-contour
// selection and the chart-select lake closest to the boat.
#pragma once

#include "FollowTheContour.h"
#include "l_types.h"
#include "u_nav.h"

enum { LAKE_LIST_TARNVALE = 0 };

typedef struct {
  char cLakeName[64];
  char cCounty[64];
  double dLat, dLon;
  U32 u32Width, u32Height, u32Acres;
  BOOLEAN bDelvora;  // a high-definition map
} TKLakeListItem;

// Rebuilds the lake-map lake list from the catalogue (navigation task, no lock). TRUE.
BOOLEAN U_CHART_GENERIC_bLoadTKLakeList(void);
// The lake-map queries answer while the lake-map library is the chart source; each holds
// RES_CHART_GENERIC while it reads.
U32 U_CHART_GENERIC_nLakeListGetNumberOfRecords(U32 u32Type);
BOOLEAN U_CHART_GENERIC_bLakeListIsRecordValid(U32 u32Index, U32 u32Type);
const char* U_CHART_GENERIC_pcLakeListGetName(U32 u32Index, U32 u32Type);
BOOLEAN U_CHART_GENERIC_bLakeListIsHiDef(U32 u32Index);
// "%s County", or the county alone for a lake without area; empty for an invalid index. The
// buffer is overwritten by the next call.
const char* U_CHART_GENERIC_pcLakeListGetInfo1(U32 u32Index);
// The area ("Hi-Def Delvora, %.0f Acres" or "%.0f Acres"), empty without one.
const char* U_CHART_GENERIC_pcLakeListGetInfo2(U32 u32Index);
double U_CHART_GENERIC_dLakeListGetLatitude(U32 u32Index);
double U_CHART_GENERIC_dLakeListGetLongitude(U32 u32Index);
// The chart scale level that shows the whole lake, 8 to 31; 0 when the lake map is not shown.
S32 U_CHART_GENERIC_s32LakeListGetChartScale(U32 u32Index);

// Object texts of the open lake map around a position, one line at a time.
BOOLEAN U_CHART_GENERIC_bEnumChartInfoBegin(double dLatitude, double dLongitude);
const char* U_CHART_GENERIC_pcEnumChartInfoNext(void);
void U_CHART_GENERIC_pcEnumChartInfoEnd(void);
// Starts follow-the-contour selection at a position: the library's contour object, NULL without
// a lake map or a contour in reach.
FTC_CONTOUR* U_CHART_GENERIC_vTVMPilotInit(double dLatitude, double dLongitude, int maxTrackPoints, double trackPointSpacing,
                                  char* pickText, int* pnPickDepth, int* pnazimuthFromStart, int* pndeeperFlag,
                                  int* pnuserPicked);
// The base and overlay layers of the chart-select lake closest to the boat; -1 without a
// catalogue, else 0.
int U_CHART_GENERIC_vFindClosestLake(U32* pu32Base, S32* ps32Overlay);

// The distance between two chart-metre points that the closest-lake choice uses; the
// navigation task installs its own at start-up (until then: the straight distance).
typedef float (*CHART_DISTANCE_FN)(POINT ptA, POINT ptB);
void U_CHART_GENERIC_vSetDistanceFunction(CHART_DISTANCE_FN pfnDistance);
