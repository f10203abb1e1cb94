// A stored Trailix under the chart cursor: the search for it, its hot list "Trailix" (edit,
// delete, navigate to its start or end with the autopilot, move, copy), the guard that keeps the
// Trailix the autopilot follows unchanged, and the move/copy mode with its working copy
// (g_NAV_tMoveCopyTrlx) shifted by 'IPID' and 'IPIO'. Menu actions run in the menu task.
#pragma once

#include "l_types.h"

U32 T_NAV_nCursorTrailix(void);
// The Trailix near the cursor, 0xFFFF none.
U16 T_NAV_nNearByCursorTrailix(void);
// 'ICIT' and the hot list "Trailix" of the current view (0xFFFF takes it away).
void T_NAV_vUpdateCursorTrailix(U32 u32Trailix);
BOOLEAN T_NAV_CORVIO_bIsTrailixUnderNavigation(U32 u32Index);
void T_NAV_vEditCursorTrailix(void);
void T_NAV_vDeleteCursorTrailix(void);
void T_NAV_vNavigateToStartCursorTrailix(void);
void T_NAV_vNavigateToEndCursorTrailix(void);
void T_NAV_vGoToCursorTrailix_NavToStart(void);
void T_NAV_vGoToCursorTrailix_NavToEnd(void);
void T_NAV_vShowMoveCursorTrailixMenu(void);
void T_NAV_vShowCopyCursorTrailixMenu(void);
void T_NAV_vInitMoveCopyTrailix(void);
void T_NAV_vResetMoveCopyTrailix(void);
// 'IPID' or 'IPIO' changed while the mode is on: the working copy is the source Trailix moved by
// 'IPIO' metres towards 'IPID' degrees (clockwise from north).
void T_NAV_vShiftMoveCopyTrailix(void);
void T_NAV_vMoveCursorTrailix(void);
void T_NAV_vCopyCursorTrailix(void);
