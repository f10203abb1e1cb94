// Choice of the sonar transmit power by depth.
#pragma once

#include "l_types.h"

typedef enum { TXPOWER_AUTO = 0, TXPOWER_LOW = 1, TXPOWER_MED = 2, TXPOWER_HI = 3 } TXPOWER;

// Low, medium or high power for the depth to ping (never TXPOWER_AUTO); ice mode uses
// shallower bands.
TXPOWER H_XMITPOWER_eSelectTransmitPower(float fDepthInMetres, BOOLEAN bIceMode);
