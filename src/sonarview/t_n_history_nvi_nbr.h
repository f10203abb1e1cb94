// Types and calls the 360 pane's navigation view record takes from neighbours not built yet:
// the vendor chart library's drawing and rotation contexts, the navigation task's view record
// and its overlay of the 360 pane. The least forms are weak, in t_n_history_nvi_nbr.cpp; each
// goes when its owner builds the real one.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

// Vendor chart library: a drawing context over a 16-bit pixel buffer.
typedef struct {
  U16* pBuffer;
  S32 nWidth, nHeight;
  BOOLEAN bPatternOn;
  S32 nZoomX, nZoomY;
  S32 nDirection;
  S32 nTranspFlag, nTranspColor;
} GR_CONTEXT;

// Vendor chart library: a rotation (GP_ROTCONTEXT, u_nav.h).
#include "u_nav.h"

void gr_InitGC(GR_CONTEXT* pGC, S32 nWidth, S32 nHeight, U16* pBuffer);
void gr_SetPatternStatus(GR_CONTEXT* pGC, BOOLEAN bOn);
void gr_SetBitmapZoom(GR_CONTEXT* pGC, S32 nHorizontal, S32 nVertical);
void gr_SetBitmapDirection(GR_CONTEXT* pGC, S32 nDirection);
void gr_SetTranspAttr(GR_CONTEXT* pGC, S32 nFlag, S32 nColor);
// Angle 0: sine 0, cosine 1024.
void gr_ResetRotationContext(GP_ROTCONTEXT* pRot);
// The angle brought into (-180, 180], kept in radians; sine and cosine times 1024, truncated.
void gr_SetRotationAngle(GP_ROTCONTEXT* pRot, double dDegrees);

// Navigation task: how one pane maps chart metres to its pixels for one frame (the fields
// the 360 pane sets).
typedef struct tag_NAV_VIEW_INFO {
  BITMAP* pBitmap;
  GR_CONTEXT GrContext;
  POINT ptCenterMM;    // chart metres at CenterOffset: the boat
  POINT CenterOffset;  // screen pixel of the picture's centre
  float fHeading;      // degrees
  GP_ROTCONTEXT RotContext;
  S32 nWindowWidth, nWindowHeight;
  S32 nPixelsPerMMM;   // fPixelsPerMM times 2^20
  float fPixelsPerMM;  // pixels per chart metre
} NAV_VIEW_INFO;

// Navigation task: the waypoints, tracks and routes over the 360 pane through its view record.
void T_NAV_vDrawSweepOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane);
