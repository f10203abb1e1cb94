// Depth to ping (power and cycles) and depth to listen (sample counts) from the last bottom,
// the user's ranges and the transducer; a widening search while the bottom is lost.
#pragma once

#include "l_types.h"
#include "u_convert.h"

float fLocalFindDepthToPing(float* pfDepthToListen);
// Near the surface in the ice and jigging modes both depths are shortened.
void T_N_PING_vModifyPingDepth(float* fDepthToPing, float* fDepthToListen);
BOOLEAN T_N_PING_bAutoDepthRange(float fLowerDepthSetting, UNIT_TYPE DepthUnits);
// Tests only: the search state back to its start.
void T_N_PING_vResetDepthSearchForTest(void);
