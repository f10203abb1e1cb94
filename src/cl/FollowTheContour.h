// Track types of the lake-map library: plane points, finished track points and the
// follow-the-contour object that picks, traces and turns a depth contour into a track; and the
// calls through which the navigation task drives it. Objects come from the library heap; a
// handle that is no longer one (cleared, or of a heap since released) is refused by every call.
// Not locked: callers serialise every call with the chart renders.
#pragma once

#include "l_types.h"

typedef struct {
  double x, y;  // easting and northing in metres, or longitude and latitude in degrees
} DPOINT;

typedef struct {
  S32 x, y;
} CL_POINT;

// A finished track point: longitude and latitude x 1,000,000, truncated.
typedef struct {
  S32 x, y;
} FTC_POINT;

typedef struct {
  U8 rgbBlue, rgbGreen, rgbRed, rgbReserved;
} FTC_RGBQUAD;

typedef struct {
  S32 iMode;
  DPOINT dptRequest;
  S32 iSearchScale;
  FTC_RGBQUAD abSelection[2];
  S32 iSelectionArg1;
  S32 iSelectionArg2;
  S32 iTraceCapacity;
  CL_POINT* pTrace;
  S32 iDirection;
  double dblSpacing;
  double dblOffset;
  S32 iKnotWindow;
  S32 iSmoothWindow;
  S32 bHighlight;
  S32 iMaxTrackPoints;
  S32 iPointCount;
  FTC_POINT* pTrackPoints;
  S32* piPointDepths;
  S32* piDepthsOut;
  S32 bNotFound;
  char szDepthText[32];
  S32 bContinuous;
  S32 aiAzimuth[2];
  S32 aiDeeperSide[2];
  S32 aiUserSide[2];
  S32 iTraceCount;
  DPOINT dptStart;
  DPOINT dptLast;
  DPOINT dptPrevious;
  U8 aucContourColor[4];
  DPOINT dptDirA;
  DPOINT dptDirB;
  DPOINT* pdptTrack;
  DPOINT* pdptOffsetTrack;
  S32 iRawCount;
  S32 iOffsetCount;
  S32 iGridLevel;
  S32 iTileId;
  S32 iStartX, iStartY;
  CL_POINT aptStep[2][8];
  S32 aiStepTile[2][8];
  U8 aucStepColor[2][8];
  S32 aiSteps[2];
  S32 iSplit;
  CL_POINT ptHalfLoop;
} FTC_CONTOUR;

// The contour nearest a point (UTM metres of the card's zone) picked and traced; NULL when none
// is in reach. pickText gets "%d feet" (32 bytes); the pairs the direction answers.
FTC_CONTOUR* TVMCorvioInit(double easting, double northing, double displayScale, int maxTrackPoints,
                           double trackPointSpacing, char* pickText, int* pnPickDepth, int pnAzimuthFromStart[2],
                           int pnDeeperFlag[2], int pnUserPicked[2]);
// The picked contour drawn by chart renders in two colours (direction 1, direction 2); 0 for no
// object.
int TVMCorvioEnableSelectionImage(FTC_CONTOUR* object, const FTC_RGBQUAD colours[2], int width, int dashed);
// The object's track drawn highlighted by chart renders (NULL: nothing drawn); the object.
FTC_CONTOUR* TVMCorvioEnableSelectedContourHighlight(FTC_CONTOUR* object, FTC_RGBQUAD colour, int width);
// A copy with an empty trace outline and no finished track; it owns its own traced track.
FTC_CONTOUR* CloneCorvio(const FTC_CONTOUR* object);
// A new finished track object (the one passed in is not changed) or NULL: options 1 and 2 along
// direction 1 or 2, 3 and 4 extended from the end forwards or backwards (4 negates the offset),
// 5 a new offset of the same trace, 6 and 7 continued forwards or backwards from the track point
// nearest (longitude, latitude). Option 0 names no direction: NULL. The two unnamed values are
// not used.
FTC_CONTOUR* TVMCorvioRequestTrack(FTC_CONTOUR* object, int option, double longitude, double latitude, double,
                                   double, double offset, int knotWindow, int smoothWindow, int wantDepths);
void TVMCorvioClear(FTC_CONTOUR* object);
const FTC_POINT* GetFTCTrack(const FTC_CONTOUR* object, int* count);
// Tenths of feet with the lake-level offset, negatives 0; NULL for a track built without depths.
const S32* GetFTCTrackDepths(FTC_CONTOUR* object, int* count);
int IsFTCTrackContinuous(const FTC_CONTOUR* object);

// ---- inside the library

// The mode of the processing pass before the last (-1 before the first).
extern S32 lastOpt;
// 1 while the object is one the library handed out and has not cleared.
int TVMCorvioIsLive(const FTC_CONTOUR* object);
// The selection object every chart render attaches, NULL when none is live.
FTC_CONTOUR* TVMCorvioSelection(void);
// The metres per pixel of the grid a contour is searched and traced on.
double TVMCorvioResolution(void);
