// Full redraw of a sonar window from its beams' column stores, the copies of a history ring
// to a screen bitmap, and the scroll direction and end fill of recorded-sonar playback.
#pragma once

#include "t_n_history_int.h"

typedef enum {
  DRAW_HISTORY_ONLY_OLDEST_STRIP = 0,  // the 4 rows at the oldest edge
  DRAW_HISTORY_EXCEPT_OLDEST_STRIP = 1,
  DRAW_HISTORY_FULL = 2,
} DRAW_HISTORY;

// Rebuilds the newest u32Width columns (the whole ring in reverse scroll) of the window, each
// u32ScreenHeight pixels long. pSonarWindow may be a draw callback's copy of a window: the ring
// position is read from the live window that owns the same bitmap.
void vTotalScreenUpdate(SONAR_WINDOW* pSonarWindow, U32 u32ScreenHeight, U32 u32Width, POST_PROCESS_MODE BottomView,
                        BOOLEAN bFloorholdZoom);
// The newest u32DestinationWidthInPixels columns of a sideways history, the newest at
// x = u32XOffset and older ones to its left. Impossible geometry is refused and logged.
void vCopyHistoryToBitmap(BITMAP* pBmp, SONAR_HISTORY* pHistory, U32 u32DestinationWidthInPixels, U32 u32XOffset);
// A history ring into the destination rectangle between the corner of the oldest, deepest
// pixel and that of the youngest, shallowest one.
void vCopyHistoryToBitmapGeneric(BITMAP* pBmp, BITMAP* pHistoryBmp, U16 u16CurrentColumn, BOOLEAN bVertical,
                                 const POINT* pDeepOldest, const POINT* pShallowYoungest, DRAW_HISTORY eDrawHistory);

BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll);
void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill);
void T_N_HISTORY_vPrepareForPlayback(void);
void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN bReverseScroll, U32 pu32TimeStamps[5]);
