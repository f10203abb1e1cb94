// Calls the 2-D sonar views take from their neighbours, declared together: the full redraw and
// the history copy (sonar history), the column resampling, grey-scale categorisation, newest ping
// and fish symbols (sonar chain) and the downrigger item map (Bluetooth accessories).
#pragma once

#include "g_bmp.h"
#include "h_ping.h"
#include "t_n_history_int.h"
#include "t_n_process_accum.h"  // the real-time column of a beam
#include "u_convert.h"

// Sonar history: rebuilds a window from its stored columns; copies the newest columns of a
// sideways history so that the newest lands at x = u32XOffset.
void vTotalScreenUpdate(SONAR_WINDOW* pSonarWindow, U32 u32ScreenHeight, U32 u32Width, POST_PROCESS_MODE BottomView,
                        BOOLEAN bFloorholdZoom);
void vCopyHistoryToBitmap(BITMAP* pBmp, SONAR_HISTORY* pHistory, U32 u32DestinationWidthInPixels, U32 u32XOffset);

// Sonar chain.
#include "s_fresamp.h"
#include "s_grayscale.h"

