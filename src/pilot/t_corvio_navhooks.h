// The autopilot's mail to the navigation task about what the motor does (the followed or
// recorded Trailix, contour following). Each sender posts one mail and keeps nothing; out of
// memory the event is dropped. The other senders are declared with the link task's calls
// (t_corvio_nbr.h).
#pragma once

#include "g_bmp.h"  // POINT
#include "l_types.h"

void U_NAV_CORVIO_vTrlxRecordingStarted(POINT tStart);
