// The lake-map chart library's interface: its types, the heap the caller hands it and the Cl
// calls through which the chart front end opens a card and renders it. Pictures are 8-bit
// palettised with rows bottom-up (row 0 is the southern row). Not locked: callers serialise
// every call (the chart-sources mutex).
#pragma once

#include "ClMalloc.h"
#include "FollowTheContour.h"
#include "l_types.h"

typedef int CL_BOOL;

typedef struct {
  U8 ucRed, ucGreen, ucBlue;
} ClColor;

typedef struct {
  S32 nColorCount;
  ClColor colors[256];
} ClPalette;

// Owned by the caller: one palette index per pixel, rows bottom-up, iWidth bytes a row.
typedef struct {
  S32 iWidth;
  S32 iHeight;
  U8* pData;
} ClBitmap;

typedef void* ClInstanceHandle;
typedef void* ClEnumTextHandle;

typedef struct {
  double dblLatitude;
  double dblLongitude;
  double dblScale;  // metres per pixel; a render corrects it in place for the UTM grid
  CL_BOOL bIsNorthUp;
  S32 iHeadingRotation;
  S32 iLakeLevelOffset;
  S32 iHighLightTKLakes;
  S32 iSeamless;
  S32 iWantDepthColors;
  S32 iWantContourLines;
  S32 iHighlightDepth;
  S32 iHighlightDepthRange;
  CL_BOOL bShowSafetyDepths;
  S32 iSafetyDepth;
} ClRenderChartParams;

typedef enum {
  clError_Success = 0,
  clError_InvalidLatLon = 1,
  clError_ChartMemAlloc = 2,
  clError_ChartDbAccess = 3,
  clError_ChartFileIo = 4,
  clError_IconMemAlloc = 5,
  clError_TextMemAlloc = 6,
  clError_FontFileIo = 7,
  clError_FontFileMissing = 8,
  clError_FontFileEmpty = 9,
  clError_FontFileInvalid = 10,
  clError_FileIo = 11,
  clError_MemAlloc = 12,
  clError_ChartRenderAbort = 13
} ClError;

// The abort callback of a render, called with the instance while tiles are painted and with the
// render context in the upright pass, and the caller's argument: non-zero stops the render.
typedef int (*CL_ABORT_CALLBACK)(void* context, int argument);

// The card of a mount path ("TvaleMap/" is added; NULL opens "TvaleMap/" of the working
// directory) opened; NULL when the heap refuses or the card cannot be opened. A path of more
// than 118 characters cannot be opened.
ClInstanceHandle ClCreateInstance(const char* cardPath);
// The instance re-opened on another card, keeping its picture: the card's zone, or 0 for a NULL
// handle or a card that cannot be opened, after which the handle is gone (freed).
int ClCreatePath(ClInstanceHandle instance, const char* cardPath);
void ClDestroyInstance(ClInstanceHandle instance);
// The name of the card of a mount path; 1 when read.
CL_BOOL ClChartCardName(const char* cardPath, char* name, int size);
// The palette of the last render's output, the same object for the life of the instance. 0.
int ClGetChartPalette(ClInstanceHandle instance, ClPalette** out);
// Renders the view into out->pData; params->dblScale is corrected in place for the UTM grid.
ClError ClRenderChart(ClInstanceHandle instance, ClRenderChartParams* params, ClBitmap* out,
                      CL_ABORT_CALLBACK callback, int callbackArgument);
// The output pixel (x east, y north from the bottom row) of a position in a size[0] x size[1]
// output rendered with params; 0 and (0, 0) without a picture or a position to convert.
int ClCalcPixelCoord(ClInstanceHandle instance, const ClRenderChartParams* params, const int size[2],
                     double latitude, double longitude, int* x, int* y);
double ClAdjustToClosestScale(double scale);
// The card's UTM easting and northing of a position in a zone (outputs unchanged on failure). 0.
int GeoToBitmapCoord(double latitude, double longitude, int zone, int* easting, int* northing);
// Follow-the-contour selection at a position: the contour object, or NULL.
FTC_CONTOUR* ClTVMPilotInit(ClInstanceHandle instance, double latitude, double longitude, double displayScale,
                            int maxTrackPoints, double trackPointSpacing, char* pickText, int* pnPickDepth,
                            int pnAzimuthFromStart[2], int pnDeeperFlag[2], int pnUserPicked[2]);
// The texts at a position: the depth there, then the largest lake's name; radius in metres,
// scale in metres per pixel.
CL_BOOL ClBeginEnumObjectsText(ClInstanceHandle instance, double latitude, double longitude, double radius,
                               double scale, ClEnumTextHandle* out);
CL_BOOL ClEnumNextObjectText(ClEnumTextHandle handle, char* buffer, int size);
void ClEndEnumObjectsText(ClEnumTextHandle handle);
// 1 or 2 (an overlay layer), 3 or another kind of layer.
void ClSetLayerType(int type);
// The unit of depth texts: 0 feet, 1 metres, 2 fathoms.
void ClSetUnitType(int unit);
void SetOverlayInProgressTK(int overlay);
// 1 when the open card's depths are quarter metres.
int IsDepthoraMetric(void);
