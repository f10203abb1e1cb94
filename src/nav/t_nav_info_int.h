// What the modules of "Chart Info" share: the two states, the statics the drawing sets, the
// graph and photo pixel buffer, and the steps the graphs and the tests reach. Included only by
// the information view's own files and its tests.
#pragma once

#include "ais.h"
#include "g_icon.h"
#include "h_database.h"
#include "t_nav_info.h"
#include "u_nav.h"
#include "u_wstring.h"

// The line list of the vendor charts and lake maps.
typedef struct {
  BOOLEAN bActive;
  BOOLEAN bRetrievingData;  // a fill or a graph redraw runs: "Retrieving Data" is shown
  BOOLEAN bMallocedLine[NAV_INFO_MAX_LINES];
  char* sLineLeft[NAV_INFO_MAX_LINES];
  char* sLine[NAV_INFO_MAX_LINES];
  DB_TEXT_TABLE psTitle;
  U32 nIndent[NAV_INFO_MAX_LINES];
  U32 nCount;
  U32 nTop;
  U32 nLang;
  NAV_FORMAT_ENUM ePosFormat;
  void* pBluePagesTable;  // the graph station's port-services table
  S32 nSiteCode;
  BOOLEAN bGraphPresent;
  BITMAP* pGraphBitmap;
  BOOLEAN bGraphIsTideStation;
  S32 nGraphDate;  // a time within the graph's day
  S32 nLocalTimeOffset;  // the station's local offset, seconds
  BOOLEAN bPhotoActive;
  BOOLEAN bPhotoPresent;
  char* pPhotoName;
  BITMAP* pPhotoBitmap;
} NAV_INFO_STATE;

// The entry list of the in-house engine: texts (owned, two zero bytes after) and positions.
typedef struct {
  BOOLEAN bActive;
  BOOLEAN bRetrievingData;
  char* sData[NAV_INFO_MAX_ENTRIES];
  DB_TEXT_TABLE psTitle;
  BOOLEAN bPosition[NAV_INFO_MAX_ENTRIES];
  POSITION pPosition[NAV_INFO_MAX_ENTRIES];
  const ICON* pIcon[NAV_INFO_MAX_ENTRIES];
  U32 nCount;
  U32 nTop;
  U32 nLines;  // rows of the entries, counted at each draw
  U32 nLang;
  NAV_FORMAT_ENUM ePosFormat;
  BOOLEAN bGraphPresent;
  BITMAP* pGraphBitmap;
  BOOLEAN bGraphIsTideStation;
  S32 nGraphDate;
} NAV_INFO_BRENMAR_STATE;

extern NAV_INFO_STATE g_NAV_Info;
extern NAV_INFO_BRENMAR_STATE g_NAV_BrenmarInfo;
extern U32 g_NAV_INFO_u32MaxLineWidth;         // 384, or 444 beside a graph
extern S32 g_NAV_INFO_s32MaxBrenmarInfoLines;  // 8, or 5 beside a graph
extern S32 g_NAV_INFO_aPhoto[4];               // the photo's x, y, width and height
// One 800 x 480 screen at 16 bits a pixel: the graph's or the photo's pixels (one at a time).
enum { NAV_INFO_SHARED_WORDS = 800 * 480 / 2 };
extern U32 g_NAV_INFO_aSharedBitmapBuffer[NAV_INFO_SHARED_WORDS];
extern const ARRAY_OF_STRING_PTRS g_NAV_INFO_txtChartInfo, g_NAV_INFO_txtTargetInformation,
    g_NAV_INFO_txtRetrievingData, g_NAV_INFO_txtLatitude, g_NAV_INFO_txtLongitude;

// The view's keys and layer given up, its lines kept (the pilot book takes the screen); the
// caller holds RES_NAV_INFO.
void T_NAV_INFO_vTakeOffScreen(void);
// The photo rectangle for the drawable area's x origin.
void T_NAV_INFO_vPhotoRectangle(U32 x0, S32* px, S32* py, S32* pw, S32* ph);
// The line list's box: visible lines, width, height and content height.
void T_NAV_INFO_vVendorBox(U32 nCount, BOOLEAN bGraph, S32* pnVisible, S32* pnWidth, S32* pnHeight, S32* pnContent);
// The entry list's box for its rows: rows visible at once, width, height, content height.
void T_NAV_INFO_vBrenmarBox(U32 nRows, BOOLEAN bGraph, S32* pnMax, S32* pnWidth, S32* pnHeight, S32* pnContent);
BOOLEAN T_NAV_INFO_bLineExists(const char* sText);
// A narrow text added as a line, widened in the Unicode languages; its label the table's text
// and ": " after the prefix (either may be absent: a prefix alone is the whole label).
BOOLEAN T_NAV_INFO_bAddNarrowLine(DB_TEXT_TABLE label, const char* sText, S32 nIndent, const char* sLabelPrefix);
// The "Latitude" and "Longitude" lines of a position; FALSE when one was refused.
BOOLEAN T_NAV_INFO_bPositionLines(const POSITION* pPos, S32 nIndent);
// The vessel lines of a target; RES_AIS_DATA held.
void T_NAV_INFO_vFillVessel(const ais_DeviceInfo* pTarget);
// The vendor chart's objects, port-service sites and services at the point.
void T_NAV_INFO_vAddChartInfo(POINT ptMM);
// The graphs of the two modes into their state's bitmap; TRUE when one was drawn.
BOOLEAN T_NAV_INFO_bDrawGraph(void);
BOOLEAN T_NAV_INFO_bDrawBrenmarGraph(void);
// The boat picture beside the first entry when the cursor is off.
const ICON* T_NAV_INFO_pBoatIcon(void);

// One day's series as the graphs draw it: tide heights in metres, or current speeds in knots
// and directions in degrees; the sample at index i lies at x = 68 + (i * u32StepTenths) / 10.
typedef struct {
  BOOLEAN bTide;
  U32 u32Samples;
  U32 u32StepTenths;  // 40 (15 minutes) or 16 (6 minutes)
  const double* pdValue;  // heights or speeds
  const double* pdDirection;
} NAV_INFO_SERIES;
// What a drawn graph's scale came to (for the checks).
typedef struct {
  S32 nMin, nMax;
  S32 nZeroY;  // the tide graph's zero line
  S32 nNowX;
} NAV_INFO_GRAPH_SCALE;
// Draws the series into the 460 x 180 bitmap: the day of nGraphDate shifted by s32Offset
// seconds, with its date title, labels, grid, curve and now-marker.
void T_NAV_INFO_vDrawSeries(BITMAP* pBitmap, const NAV_INFO_SERIES* pSeries, S32 nGraphDate, S32 s32Offset,
                            NAV_INFO_GRAPH_SCALE* pScale);
// In-house samples: FALSE below 240, else the first 240 are drawn.
// The vendor series drawn: 97 samples 15 minutes apart from the day's local midnight.
enum { NAV_INFO_VENDOR_SAMPLES = 97 };
BOOLEAN T_NAV_INFO_bDrawBrenmarSamples(BITMAP* pBitmap, BOOLEAN bTide, const float* pfValue, const float* pfDirection,
                                       int nSamples, S32 nGraphDate, S32 s32Offset, NAV_INFO_GRAPH_SCALE* pScale);
