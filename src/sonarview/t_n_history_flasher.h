// The circular flasher of ice fishing: the dial descriptor, its depth labels, the radial cursor,
// the ring of the newest ping, and the switch between ice-fishing and open-water mode.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "u_view.h"

typedef enum { MAJOR_TICK_WITH_LABEL = 0, MINOR_TICK_WITH_LABEL = 1, TINY_TICK = 2 } TICK_STYLE;
typedef enum {
  JUST_TOP_LEFT = 0,
  JUST_TOP_CENTER = 1,
  JUST_TOP_RIGHT = 2,
  JUST_RIGHT_CENTER = 3,
  JUST_BOTTOM_RIGHT = 4,
  JUST_BOTTOM_CENTER = 5,
  JUST_BOTTOM_LEFT = 6,
  JUST_LEFT_CENTER = 7,
  JUST_CENTER_CENTER = 8,
} TICK_JUSTIFICATION;

enum { FLASHER_TICKS = 10, FLASHER_SECTORS = 1024, FLASHER_ZOOM_POSITIONS = 10 };

typedef struct {
  POINT Start, Finish;
  U32 Style;          // TICK_STYLE
  U32 Justification;  // TICK_JUSTIFICATION
} TICKMARK;

typedef struct {
  PIXEL CenterX, CenterY;
  TICKMARK TickMark[FLASHER_TICKS];
  U32 au32CircleRadii[3];
  U8 au8LineThickness[3];
} CIRCULAR_FLASHER_DESCRIPTOR;

extern CIRCULAR_FLASHER_DESCRIPTOR FlasherDescriptor;

// Held cursor key, written by the sonar key handler (1 towards 0, 5 towards 1023, 0 none) with
// its draw counter; the zoom and cursor state itself lives in T_N_HISTORY_tTask.
extern U8 s_u8FlasherCursorPressed;
extern U8 s_u8cursor_counter;

void T_N_HISTORY_vCircularFlasherSetup(BOOLEAN bIceMode);

// Draw callbacks.
void T_N_HISTORY_vDrawCircularFlasher(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawSonarFlasherSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawZoomSonarFlasherSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// Mode switch: menu actions and the answers of their confirmation box.
void T_N_HISTORY_vActionIceFishing(void);
void T_N_HISTORY_vActionOpenWater(void);
void T_N_HISTORY_vChangeToIceFishing(void);
void T_N_HISTORY_vChangeToOpenWater(void);

// Pieces of the drawing, for the cursor key handler and the tests.
// The ten label depths, in display digits, for the range and the zoom state.
void T_N_HISTORY_vFlasherLabelValues(U32 u32Upper, U32 u32Lower, BOOLEAN bZoom, U32 u32ZoomPos, float afOut[FLASHER_TICKS]);
// One draw's step of a held cursor key.
void T_N_HISTORY_vStepFlasherCursor(void);
// The depth under cursor position P (display digits).
float T_N_HISTORY_fFlasherCursorDepth(U32 u32Upper, U32 u32Lower, BOOLEAN bZoom, U32 u32ZoomPos, U32 u32Position);
// Lower-left anchor of a label w wide and h high at the tick; a tick style or justification
// out of range (a damaged stored descriptor) is logged and taken as the nearest valid one.
// FALSE when the tick carries no label.
BOOLEAN T_N_HISTORY_bPlaceFlasherLabel(const TICKMARK* pTick, S32 w, S32 h, POINT* pOut);
// The 1024 ring samples from the resampled range (zoomed: 2048 values).
void T_N_HISTORY_vFillFlasherRing(const U8* pu8Range, U32 u32ZoomPos, U8 au8Ring[FLASHER_SECTORS]);
