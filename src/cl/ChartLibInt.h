// The lake-map library's instance record and its module-wide settings, shared inside the
// library only.
#pragma once

#include "ChartLib.h"
#include "FollowTheContour.h"
#include "PalBitmap.h"

typedef struct {
  char szPath[128];
  ClPalBitmap bitmap;
  S32 lUTMZone;
  S32 bHavePicture;
  double dblPictureScale;
} ClInstance;

// The abort callback of a render: non-zero stops it.
typedef int (*CL_ABORT_CALLBACK)(void* context, int argument);

extern S32 g_eLayerType;
extern S32 g_bRenderingOverlay;
extern S32 g_eUnitType;
extern S32 isMetricEncoded;
extern FTC_CONTOUR* CorvioCreateSelectionImage;
