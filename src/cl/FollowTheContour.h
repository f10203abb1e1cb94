// Track types of the lake-map library: plane points, finished track points and the
// follow-the-contour object that picks, traces and turns a depth contour into a track.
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
