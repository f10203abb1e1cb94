// The in-house engine's chart data: the base maps and detail maps of the internal chart
// directory, the two SD slots and a card mounted for a map-data update, with their version
// records; the version queries; the safe replacement of the internal base map from a card; and
// the chart-information search at a position. Also the table of engine calls that this data,
// the lake list and the lake-map queries make (a test installs fakes).
#pragma once

#include "l_types.h"
#include "TavSarnovaInterfaceTide.h"
#include "u_chart_data_nbr.h"

enum { BRENMAR_BASEMAP_PART = 590843 };

typedef struct {
  S32 (*s32CheckTavFile)(const char* pcFileName);
  void (*rGetVersions)(TavMapDataInfo* pInfo, const char* pcFileName);
  BOOLEAN (*bProximitySearch)(double dLatitude, double dLongitude, double dRadius, double dMetresPerPixel,
                              int nTimeShift);
  CL_BOOL (*ClBeginEnumObjectsText)(ClInstanceHandle, double, double, double, double, ClEnumTextHandle*);
  CL_BOOL (*ClEnumNextObjectText)(ClEnumTextHandle, char*, int);
  void (*ClEndEnumObjectsText)(ClEnumTextHandle);
  FTC_CONTOUR* (*ClTVMPilotInit)(ClInstanceHandle, double, double, double, int, double, char*, int*, int*, int*, int*);
} U_CHART_DATA_ENGINE;

// Null: back to the linked engines.
void U_CHART_GENERIC_vSetDataEngineForTest(const U_CHART_DATA_ENGINE* pEngine);
const U_CHART_DATA_ENGINE* U_CHART_GENERIC_pDataEngine(void);
// Tests: every place forgotten, no update running.
void U_CHART_GENERIC_vResetBrenmarDataForTest(void);

// ---- discovery (chart task; no lock)

// Start-up discovery: the internal base map; TRUE when it or a detail map is present.
BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(int nArgument);
// Looks for a base map in a directory (a board path ending in "/") and records it under the
// place the directory names; the validity of the last file examined, FALSE when the
// directory cannot be listed.
BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath(const char* pcDirectory);
// Looks for a detail map in a slot directory.
BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BqChartDataInPath(const char* pcDirectory);

// ---- predicates and numbers ("/mnt/mmc0/" and "/mnt/mmc1/" name the slots)

BOOLEAN U_CHART_GENERIC_bHasBrenmarData(void);
BOOLEAN U_CHART_GENERIC_bHasBrenmarBasemap(const char* pcPath);
BOOLEAN U_CHART_GENERIC_bHasBrenmarMap(const char* pcPath);
U32 U_CHART_GENERIC_u32GetBrenmarDataBasemapPartNumber(const char* pcPath);
U32 U_CHART_GENERIC_u32GetBrenmarDataBasemapVersionNumber(const char* pcPath);
U32 U_CHART_GENERIC_u32GetBrenmarDataBasemapSoftwareNumber(const char* pcPath);
U32 U_CHART_GENERIC_u32GetBrenmarDataCurrentPartNumber(void);
U32 U_CHART_GENERIC_u32GetBrenmarDataCurrentVersionNumber(void);
U32 U_CHART_GENERIC_u32GetBrenmarDataCurrentSoftwareNumber(void);
const char* U_CHART_GENERIC_pcGetBrenmarDataCurrentSoftwareNumber(void);
S32 U_CHART_GENERIC_s32GetBrenmarBaseMapPartNumber(void);
// The engine needs no start-up call here.
U32 U_CHART_GENERIC_u32InitBrenmarLibrary(void);

// ---- map-data update (card task, under RES_CHART_GENERIC)

// Progress 0; the update directory's base map forgotten.
U32 U_CHART_GENERIC_u32InitUpdateMapdata(void);
// Replaces the internal base map with the one of a card mounted at "/mnt/mmc_ext4/"; the old
// files stay when the card holds none or a copy fails. Returns 0.
U32 U_CHART_GENERIC_u32UpdateBrenmarEmbeddedData(const char* pcDirectory);
// 0 to 100; 100 only once the new base map is in place.
U32 U_CHART_GENERIC_u32GetUpdateMapdataPercent(void);
// Removes the internal chart files. Returns 0.
int U_CHART_GENERIC_DeleteAllChartFile(void);
// Copies the update directory's base map under temporary names, checks every copy for its full
// size, and only then replaces the internal chart files; 0 when replaced or nothing to copy,
// -1 when a copy failed (the old files stay, the temporary ones are removed).
int U_CHART_GENERIC_CopyAllChartFile(const char* pcDirectory);

// ---- chart information at a position (under RES_CHART_GENERIC)

// FALSE without a search when the chart's pixel density 'ICPM' is not valid.
BOOLEAN U_CHART_GENERIC_bBrenmarInfo(double dLatitude, double dLongitude);
// The engine's time for tides and currents (GPS seconds); TRUE when that changed what it draws.
BOOLEAN U_CHART_GENERIC_bSetBrenmarGPSTimeInSec(U32 u32Seconds);
// The results of the last search, passed through to the engine's entries unchanged (its texts
// stay valid until the entry's next call; nothing is freed here).
U32 U_CHART_GENERIC_u32GetTotalBrenmarItem(void);
BOOLEAN U_CHART_GENERIC_bBrenmarInfoFindTideStation(BOOLEAN* pbTide);
ICON* U_CHART_GENERIC_pGetBrenmarInfo(U32 u32Index, U32* pu32AttribCount, double* pdLatitude, double* pdLongitude);
char* U_CHART_GENERIC_pcBrenmarInfoAttrib(U32 u32Item, U32 u32Attribute, U32* pu32Length);
char* U_CHART_GENERIC_pcBrenmarInfoName(U32 u32Item, U32* pu32Length);
char* U_CHART_GENERIC_pcBrenmarInfoFeatureType(U32 u32Item, U32* pu32Length);
char* U_CHART_GENERIC_pcBrenmarInfoDescription(U32 u32Item, U32* pu32Length);
char* U_CHART_GENERIC_pcBrenmarInfoCredit(U32 u32Item, U32* pu32Length);
BOOLEAN U_CHART_GENERIC_bBrenmarInfoCurrent(U32 u32Item, BRENMARINFO* pNow, BRENMARINFO* pSlack, BRENMARINFO* pEbbFlood,
                                            U32* pu32Count);
BOOLEAN U_CHART_GENERIC_bBrenmarInfoTide(U32 u32Item, BRENMARINFO* pNow, BRENMARINFO* pHighLow, S32* ps32Count);
// The chosen station's day curve and current samples between two times; always TRUE (the
// samples' count tells what was found). The station id is the chosen station's already.
BOOLEAN U_CHART_GENERIC_bGetBrenmarTideInfo(int s32Start, int s32End, BRENMARTIDE* pTides, int* ps32Count);
BOOLEAN U_CHART_GENERIC_bGetBrenmarCurrentInfo(U32 u32StationId, int s32Start, int s32End, BRENMARCURRENT* pCurrents,
                                               int* ps32Count);
// The engine keeps its result texts itself: nothing to release.
void U_CHART_GENERIC_vFreeBrenmarInfo(void);
// The search radius (25 pixels) and metres per pixel at a position for the pixel density
// 'ICPM'; FALSE when 'ICPM' is not valid.
BOOLEAN U_CHART_GENERIC_bSearchRange(double dLatitude, double dLongitude, double* pdRadius, double* pdMetresPerPixel);
