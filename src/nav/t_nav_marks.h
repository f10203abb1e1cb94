// The Mark key: a waypoint stored at the boat, at the chart cursor or at the sonar cursor, with
// its name and depth, or the choice of what to mark in ice mode.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

// A short press of MARK (navigation task).
void T_NAV_vHandleMarkKey(void);
// The item "Waypoint" and the direct mark: the fix checked, then the icon picker ('STOS') or
// a mark with the default icon.
void T_NAV_vHandleMarkPreCheck(void);
// A mark at the cursor (when active) or the boat with the default icon 'SWDI'.
void T_NAV_vHandleMark(void);
// The item "Vessel Position": at the boat even while the cursor is active.
void T_NAV_vHandleMarkAtPosition(void);
// A mark at the cursor or boat with this name (null: the store's default) and icon; the position
// used and whether one was found go out when asked.
void T_NAV_vHandleNamedMarkWithIcon(const char* sWaypointName, U8 u8Icon, POINT* ptMark, BOOLEAN* bMarkValid);
// A mark at *ptMark (required), which the icon picker captured before it opened.
void T_NAV_vHandleNamedMarkWithoutUpdatingPos(const char* sWaypointName, U8 u8Icon, POINT* ptMark, BOOLEAN* bMarkValid);
// The position a later mark will use (cursor unless bVesselPosition, else the boat); FALSE
// after the bad click when there is none.
BOOLEAN T_NAV_vGetPosBeforeMark(POINT* ptMark, BOOLEAN bVesselPosition);
// Closes the floating menu "Mark" when this module shows it.
void T_NAV_vRemoveMarkMenu(void);
// The autopilot's entries of the menu "Mark" (its own texts of t_nav_texts.h): pfRegister adds
// them while the menu is built and answers TRUE when it added one. None until installed.
void T_NAV_MARKS_vInstallAutopilotEntries(BOOLEAN (*pfRegister)(void));
// Tests: the menu flag back to its start value.
void T_NAV_MARKS_vResetForTest(void);
