// "Chart Info": the framed box over the chart that lists what lies at the cursor or the boat
// (position, waypoint, chart objects, ports and services, tide and current stations with a
// one-day graph, an AIS vessel) or shows a panoramic photo. Opened by the navigation task, filled
// by the chart information task, drawn by the view task through its layer; the three meet in one
// state under RES_NAV_INFO (a nested lock).
//
// Two modes, chosen at open: the list of labelled text lines of the vendor charts and lake maps,
// and the entry list (texts and positions with icons) of the in-house engine; an AIS target
// within 10 nautical miles of the cursor opens the line list on the in-house engine too.
#pragma once

#include "g_bmp.h"
#include "gp_navig.h"
#include "l_types.h"
#include "u_keyboard.h"
#include "u_view.h"

enum {
  NAV_INFO_MAX_LINES = 286, NAV_INFO_MAX_ENTRIES = 256, NAV_INFO_LINE_BYTES = 88,
  NAV_INFO_GRAPH_W = 460, NAV_INFO_GRAPH_H = 180
};

// Opens the view (any earlier one is closed first); u32Photo non-zero opens it for a photo.
// The second argument is not used.
void T_NAV_INFO_vSetup(U32 u32Photo, BOOLEAN bIsChart);
// Fills the open view for a point in chart metres and the same point in degrees.
void T_NAV_INFO_vFill(const POINT* pptMM, const POSITION* ppos);
// Closes the view under its lock (the argument is not used).
void T_NAV_INFO_vReset(U32 u32Priority);
// The close itself; the caller holds RES_NAV_INFO.
void T_NAV_INFO_vResetState(void);
// TRUE when the key was the view's.
BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Draw function of NAV_INFO_LAYER.
DRAW_FUNCTION T_NAV_INFO_vRender;
// Draws the shown graph again (the palette changed).
void T_NAV_INFO_vRedrawGraph(void);
// Appends a line to the line list, wrapping it to the box; FALSE when the view is closed or
// full. With bMalloced the text is handed over (H_MEMORY) and freed here in every case.
BOOLEAN T_NAV_INFO_bAddChartInfoLine(const char* sLineLeft, char* sLine, BOOLEAN bMalloced, S32 nIndent);
// TRUE while the view is open in either mode.
BOOLEAN T_NAV_INFO_bIsOpen(void);

// The scroll tab under a list: up and down marks by what lies beyond the visible rows.
void T_NAV_vDrawScrollTab(BITMAP* pBitmap, S32 x, S32 y, S32 nWidth, BOOLEAN bUp, BOOLEAN bDown);
