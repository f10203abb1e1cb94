// Automatic lower depth range of the sonar views: the deepest recent depth, in the user's unit,
// plus 15 % of the screen below the bottom, snapped to the standard ranges of the unit.
#pragma once

#include "l_types.h"
#include "u_convert.h"

// The lower range for a whole depth in feet, metres or fathoms; 11 for any other unit.
U16 S_DEPTH_u16SelectDepthRange(U16 u16DepthInAnyUnits, UNIT_TYPE uUnits);
// In ice-fishing mode the range follows the depth without snapping.
void S_DEPTH_vSetIceMode(BOOLEAN bIceMode);
