// Keys and cursor of the sonar views: the key registrations that follow the view, the key
// map of the sonar history task, and the sonar cursor with the live items it publishes
// ('ICAC', 'ICPX', 'ICPY', 'ICCD', 'ICDP', 'ICLN', 'ICLT', 'ICND', 'ICTD', 'ICLV', 'ICCV').
// Everything runs in the history task, except that the "Show Cursor" menu action switches the
// cursor on from the menu task.
#pragma once

#include "g_bmp.h"
#include "h_ping.h"
#include "u_keyboard.h"
#include "u_view.h"

void vHandleKeys(const MSG_KEY_CHANGE* pMessage);
// UNKNOWN_VIEW / UNKNOWN_SPLIT: the current view and pane.
void vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// CURSOR for this task's views, presses and releases, unless it is registered already.
void T_N_HISTORY_vRegisterCursorKeys(void);
// On a change of view or pane (view task): CURSOR for the ice flasher cursor in a flasher pane.
void vCheckFlasherCursorKeys(LAYER_ID eNewView);
void T_N_HISTORY_vSetCursorActive(void);
void vMakeCursorInactive(void);
void vUpdateSonarCursorPositionHorizScroll(S32 s32RightPixel);
void vUpdateSonarCursorPositionVerticalScroll(void);
void vUpdateCursorDepthHorizScroll(void);
void vUpdateCursorNavData(SONAR_PING_LOCATION location);
// 'CICZ': one step of the ice flasher zoom.
void T_N_HISTORY_vFlasherZoomChanged(U32 u32Value);

extern BOOLEAN s_bShowCursor;  // set by "Show Cursor", cleared when EXIT turns the cursor off
extern POINT s_CurrentCursorPosition;
extern BOOLEAN s_bZoomKeysRegistered, s_bSiZoomKeysRegistered, s_bDIZoomKeysRegistered, s_bInfoKeyRegistered;
extern BOOLEAN s_bFlasherCursorRegistered;
extern U32 s_u32CursorWaypoint;  // 0xFFFF: none
