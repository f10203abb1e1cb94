// The navigation task's keyboard and chart cursor: the key dispatcher, the cursor that moves in
// growing steps, snaps onto waypoints and Trailix ends and publishes its position ('ICLT',
// 'ICLN', 'ICTD', 'ICND', 'ICBH', 'ICBD'), the cursor waypoint 'ICWP' with its hot list, the
// chart zoom keys and the map offset.
// The key calls run in the navigation task; the map-offset and hot-list actions in the menu task.
#pragma once

#include "g_bmp.h"
#include "h_keyboard.h"
#include "l_types.h"
#include "u_keyboard.h"

enum { NAV_CURSOR_SNAP_MS = 600, NAV_MARK_SHORT_MS = 1499 };

// Every key mail of mailbox 16 (the loop frees it).
void T_NAV_vHandleKeys(const MSG_KEY_CHANGE* pMessage);
// Moves, turns or snaps the cursor; also the delayed snap, with the saved release.
void T_NAV_vHandleCursor(CURSOR_POSITION cursor, U32 u32Count, KEY_STATE state);
// 'ICAC' true and EXIT registered for mailbox 16 (nothing when already active).
void T_NAV_vMakeCursorActive(void);
// 'ICAC' false, EXIT released, no cursor waypoint and no cursor Trailix.
void T_NAV_vMakeCursorInactive(void);
// 'ICWP' and the hot list "Waypoint" of the current pane (0xFFFF: none), and the thumbnail.
void T_NAV_vUpdateCursorWaypoint(U32 u32Waypoint);
// The cursor put at a point and published; bad click without the boat's values.
void T_NAV_vMoveCursorToWaypoint(const POINT* pptCursorMM);
// Main-menu actions of "Chart" (menu task).
void T_NAV_vSetMapOffset(void);
void T_NAV_vClearMapOffset(void);
// Registers "Set Map Offset" or "Clear Map Offset" of the "Chart" tab by the offset in force.
void T_NAV_vUpdateMapOffsetMenu(void);
// The same at the first detection, only on the outside vendor's chart source (else neither).
void T_NAV_vRegisterMapOffsetMenu(void);
// The snapshot thumbnail found for the cursor waypoint (null: none) and whether the overlay is
// asked to show it.
const void* T_NAV_CURSOR_pThumbnail(void);
BOOLEAN T_NAV_CURSOR_bRegisterThumbnailLayer(void);
// The request to show the thumbnail layer, cleared as it is taken.
BOOLEAN T_NAV_CURSOR_bTakeThumbnailLayerRequest(void);
// Tests: every static back to its start value.
void T_NAV_CURSOR_vResetForTest(void);
