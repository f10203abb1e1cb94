// The view record of one chart pane: how the pane maps chart metres to its pixels for one
// frame. The chart views fill it; the chart front end renders from it and the navigation
// overlays draw through it.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "u_nav.h"

typedef struct tag_NAV_VIEW_INFO {
  BITMAP* pBitmap;         // the window's picture
  POINT ptCenterMM;        // view centre in chart metres (x east, y north)
  POINT ptOffsetCenterMM;  // the centre moved by the vessel offset
  POINT CenterOffset;      // pixel of the picture's centre
  S32 nChartRotation;      // degrees
  float fHeading;          // degrees
  GP_ROTCONTEXT RotContext;
  S32 nWindowWidth, nWindowHeight;
  S32 nPixelsPerMMM;       // pixels per 2^20 chart metres
  float fPixelsPerMM;      // pixels per chart metre
  S32 nChartScale;         // chart scale index
  BOOLEAN bOldEyes;        // the easy-view text setting
} NAV_VIEW_INFO;
