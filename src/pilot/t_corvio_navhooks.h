// The autopilot's mail to the navigation task about what the motor does (the followed or
// recorded Trailix, contour following). Each sender posts one mail and keeps nothing; out of
// memory the event is dropped. The other senders are declared with the link task's calls
// (t_corvio_nbr.h).
#pragma once

#include "g_bmp.h"  // POINT
#include "l_types.h"
#include "t_nav_twr.h"  // TRAILIX

void U_NAV_CORVIO_vTrlxRecordingStarted(POINT tStart);
// Each takes the record over (freed when the mail cannot go).
void U_NAV_CORVIO_vTrlxNavStarted(TRAILIX* pTrailix, BOOLEAN bToStart, U16 u16Target, S32 eTrlxType);
void U_NAV_CORVIO_vTrlxRecordingSync(TRAILIX* pTrailix);
// The motor's contour path: eSubCmd NAV_IP_FTC_NOTIFY_START, _EXTEND, _NEW_OFFSET or _REVERSE.
void U_NAV_CORVIO_vFTCNotify(int eSubCmd, TRAILIX* pTrailix);
