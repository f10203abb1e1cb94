// The view record of one chart pane: how the pane maps chart metres to its pixels for one
// frame. The chart views fill it; the chart front end renders from it and the navigation
// overlays draw through it.
#pragma once

#include "g_bmp.h"
#include "gp_gl.h"   // the vendor drawing and rotation contexts
#include "l_types.h"
#include "u_nav.h"

// The bitmap types the navigation task registers with the vendor raster library: the track
// points, the boat, and the port-service symbols that the chart's ports layer prints.
enum {
  GR_BITMAP_CRUMB_CURRENT = 4,  // a point of the current track, 3 x 3
  GR_BITMAP_CRUMB_STORED = 5,   // a point of a stored track, 3 x 3
  GR_BITMAP_BOAT = 8,           // the boat in eight headings and stopped, 21 x 21
  GR_BITMAP_STATIONARY_BOAT = 9,  // 16 x 16
  GR_BITMAP_PORT = 10,          // 25 x 25
  GR_BITMAP_TIDE = 11,          // 20 x 20
  GR_BITMAP_CURRENT = 12,       // 20 x 20
};

typedef struct tag_NAV_VIEW_INFO {
  BITMAP* pBitmap;          // its clip rectangle set to the pane
  GR_CONTEXT GrContext;     // the vendor context over the same pixels; overlay lines go through it
  POINT ptBoatMM;           // the vessel
  float fBoatHeading;       // the vessel's course, degrees
  POINT ptCenterMM;         // the chart metres at CenterOffset: the cursor, or the vessel
  POINT CenterOffset;       // pixel of ptCenterMM
  POINT ptOffsetCenterMM;   // ptCenterMM moved by the user's map offset
  POINT ptCenterRel;        // pixel of the chart image placed at CenterOffset
  float fHeading;           // heading of the view: the cursor's while it is active
  S32 nChartRotation;       // whole degrees, 0 = north up
  GP_ROTCONTEXT RotContext; // the same rotation
  S32 nWindowWidth;
  S32 nWindowHeight;
  S32 nChartScale;          // level 8 to 25: 2^(level - 12) metres per pixel
  S32 nPixelsPerMMM;        // pixels per 2^20 metres
  S32 nEyeOffsetMM;         // perspective: eye to the ground point under the centre
  S32 nHorizonMM;           // perspective: distance to the horizon
  POINT ptDataOrigin;       // 3-D: origin of the data set
  S32 nNumTiles;            // 3-D: terrain tiles
  S32 nClipBottom;          // perspective clip: nearest ground distance drawn
  S32 nClipLeftBottom;
  S32 nClipRightBottom;
  S32 nClipLeftHorizon;
  S32 nClipRightHorizon;
  U32 u32VerticalExaggeration;  // 3-D: 1 = none
  BOOLEAN bSummitRender;    // drawn by the 3-D renderer
  BOOLEAN bCursorActive;    // the chart cursor is active in this pane
  BOOLEAN bOldEyes;         // larger chart texts
  float fPixelsPerMM;       // radar and 360-degree panes: pixels per metre
} NAV_VIEW_INFO;
