// The magnifying windows of the side-looking and down-looking imaging panes: a picture around
// the sonar cursor rebuilt from the stored raw columns at two, four or six times the pitch,
// interpolated between pings, framed and kept inside the pane.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "s_grayscale.h"
#include "u_view.h"

typedef struct {
  BOOLEAN bActive;
  BOOLEAN bForceUpdate;  // refill at the next update even with the same cursor and factor
  S32 s32Width, s32Height;
  S32 s32LeftEdge, s32RightEdge, s32TopEdge;
  S32 s32TopOffset;
  S32 s32BottomEdge;
  S32 s32ZoomWidth, s32ZoomHeight;
  S32 s32ZoomFactor;
  POINT ptWindow;  // lower-left pixel of the picture on the screen
  POINT ptCursor;  // the cursor point the picture was built for
  BITMAP* pBitmap;
  LAYER_ID eView;
  const GRAYSCALE_TABLE* pGrayScaleTable;
} SI_ZOOM_WINDOW_TYPE;

extern SI_ZOOM_WINDOW_TYPE SiZoomWin, DiZoomWin;

// History task start: each picture a cleared 320 x 240 bitmap, closed, due for a refill.
void T_N_HISTORY_vInitZoomWindows(void);

// After an imaging pane is drawn (view task): TRUE while the window is open.
BOOLEAN T_N_HISTORY_bUpdateSiZoomWindow(WINDOW_SPECIFICATION_POINTER psWindowSpec);
BOOLEAN T_N_HISTORY_bUpdateDiZoomWindow(WINDOW_SPECIFICATION_POINTER psWindowSpec);

// One row of side samples from raw column u32Index of both side beams: the left beam's samples
// from the start of the row up to s32LCPixel - 1 with depth growing to the left, the right
// beam's from s32RCPixel with depth growing to the right, each over its span of raw sample
// offsets and sharpened across rows when the side filter is on. Rows are at most 400 wide.
void T_N_HISTORY_vBuildSiZoomRow(U32 u32Index, U8* u8ZoomRow, S32 s32LCPixel, S32 s32RCPixel, S32 s32WindowWidth,
                                 S32 s32MinDepthL, S32 s32MaxDepthL, S32 s32MinDepthR, S32 s32MaxDepthR,
                                 BOOLEAN bLeftBeamActive, BOOLEAN bRightBeamActive);

// The cursor readout layer draws them over everything: TRUE (and the factor) when drawn; FALSE
// and 0 when closed or when the current pane is not of the window's kind.
BOOLEAN T_N_HISTORY_bDrawSiZoomWindow(BITMAP* pBitmap, U32* pu32ZoomFactor);
BOOLEAN T_N_HISTORY_bDrawDiZoomWindow(BITMAP* pBitmap, U32* pu32ZoomFactor);
