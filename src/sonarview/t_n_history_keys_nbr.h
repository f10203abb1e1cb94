// Calls and state the sonar keys and cursor take from neighbouring modules: the 360 sweep
// control (sonar history), the navigation task's cursor readouts and the integer navigation
// maths (u_nav.h).
#pragma once

#include "h_ping.h"
#include "l_types.h"
#include "u_nav.h"
#include "t_nav_nbr.h"

// 360 sweep control: the INFO key and the 360 cursor pan of a 360 view; heading-offset
// editing, the locked 360 position and the 360 cursor-key registration.
void T_N_HISTORY_vHandleKeyPPIInfo(void);
void T_N_HISTORY_vHandleKeyPPICursor(U32* pCount, U32* pCursor);
extern U32 s_u32360HeadingOffsetEnabled;
extern BOOLEAN s_bCursorKeysRegistered, s_bMSSRetracting;
U32 T_N_HISTORY_u32GetSweepingSetting(void);
extern S32 s_s32HeadingOffsetDegrees;  // -30..30
void T_N_HISTORY_vClearIsolateSweepArea(void);
// The sweep-area side of the keys, which works on the sweep record: EXIT while a quick sweep or
// an isolated area is being set (TRUE: the key was taken), and the cursor pad while an
// isolated area is being set.
BOOLEAN T_N_HISTORY_bHandleSweepExit(void);
void T_N_HISTORY_vIsolateAreaCursor(U32 u32Count, U32 u32Cursor);


