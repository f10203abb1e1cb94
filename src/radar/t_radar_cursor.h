// The radar cursor: the cursor keys move it over the radar picture; its pixel becomes a position
// through the radar's scale and the heading, published in the cursor items ('ICLN', 'ICLT',
// 'ICTD', 'ICND', 'ICLV', 'ICPX', 'ICPY', and through the navigation task 'ICBH', 'ICBD'), and
// near a stored waypoint it snaps onto it while the navigation overlay is on.
#pragma once

#include "gp_types.h"
#include "h_keyboard.h"
#include "l_types.h"

// Moves the cursor one step (bMove TRUE, creating it at the picture's centre first) or keeps its
// pixel and recomputes its position with the current heading (bMove FALSE).
void T_RADAR_vHandleCursor(CURSOR_POSITION eDirection, S32 s32Count, BOOLEAN bMove);
// The navigation task, as the boat moves: re-anchors an active cursor in a radar view.
void T_RADAR_vUpdateCursorPosition(void);
// The cursor's pixel and the waypoint it is snapped on (0xFFFF none), for the tests.
POINT T_RADAR_tCursorPixel(void);
U32 T_RADAR_u32CursorWaypoint(void);
