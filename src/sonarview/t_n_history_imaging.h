// The imaging panes: the side-looking pane (both beams around a centre line, the boat at the
// top, newest line at the top), the down-looking panes and the panes that stack a down, 2-D
// and side image in one window. Draw callbacks of the view task; the routines and state the
// panes share.
#pragma once

#include "g_bmp.h"
#include "g_icon.h"
#include "l_types.h"
#include "u_view.h"

// ---- draw callbacks (DRAW_FUNCTION) ----
void T_N_HISTORY_vDrawVerticalScrollView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawDownScanvue(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawDownScanvueSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawDownScanvueSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawDownScanvueHalfHorizontal(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawSplit2DAndDownScanvue(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawSidescanSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawSidescanDownScanvueSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// The 360-source mark at (x + 2, s_u32MSSIconYoffset + 2 + y) while the 360 head serves as
// the side-looking source.
void T_N_HISTORY_vDrawSIDIMssIcon(BITMAP* pBitmap, U32 u32PosX, U32 u32PosY);
// Whether the pane being drawn owns the sonar cursor.
BOOLEAN bCursorAppearsInThisWindow(const WINDOW_SPECIFICATION* pWindow);

// The stacked pane of views 38, 41 and 42 drawn last (SPLIT_LEFT_WINDOW upper, right lower).
extern SPLIT_WINDOW_TYPE s_eHorizontalWindowSplit;

// Boat pictures of the side pane: turned towards a target in 10-degree steps, the plain
// side-looking boat and the boat of the other imaging transducers.
enum { SIDE_BOAT_ICONS = 36 };
extern const ICON* const bBoatIcon[SIDE_BOAT_ICONS];
extern const ICON c2_SI_boat_icon;
extern const ICON Ornax_12_360_boat_icon;

