// The autopilot's mail to the navigation task (CMD_ID_NAV_CORVIO, t_nav_corvio.h): contour
// following asked for or reported, the followed or recorded Trailix, the heading menu. Each
// sender posts one mail and keeps nothing: a record or point it is handed passes to the
// navigation task with the mail (freed when the mail cannot go); out of memory the event is
// dropped. Any task may call them.
#pragma once

#include "g_bmp.h"  // POINT
#include "l_types.h"
#include "t_nav_twr.h"  // TRAILIX

// ---- Contour following ----
// Follow the selected contour (the first option also the Bluetooth remote's circle at the boat).
void U_NAV_CORVIO_vFollowContour_1(void);
void U_NAV_CORVIO_vFollowContour_2(void);
void U_NAV_CORVIO_vExtendFTC(void);
void U_NAV_CORVIO_vReverseFTC(void);
void U_NAV_CORVIO_vEndFTC(void);
// The motor's contour path started, extended, at a new offset or reversed.
void U_NAV_CORVIO_vOnFTCStarted(TRAILIX* pContour);
void U_NAV_CORVIO_vOnFTCExtended(TRAILIX* pContour);
void U_NAV_CORVIO_vOnFTCNewOffset(TRAILIX* pContour);
void U_NAV_CORVIO_vOnFTCReversed(TRAILIX* pContour);
void U_NAV_CORVIO_vOnFTCEnded(void);
// One of the four above by its sub-command (NAV_IP_FTC_NOTIFY_START, _EXTEND, _NEW_OFFSET, _REVERSE).
void U_NAV_CORVIO_vFTCNotify(int eSubCmd, TRAILIX* pContour);

// ---- Trailix ----
void U_NAV_CORVIO_vTrlxNavStarted(TRAILIX* pTrailix, BOOLEAN bToStart, U16 u16Target, S32 eTrlxType);
void U_NAV_CORVIO_vTrlxNavReversed(BOOLEAN bToStart, U16 u16Target);
void U_NAV_CORVIO_vTrlxNavEnded(void);
void U_NAV_CORVIO_vTrlxRecordingStarted(POINT tStart);
void U_NAV_CORVIO_vTrlxRecordPoint(POINT tPoint);
void U_NAV_CORVIO_vTrlxRecordingEnded(void);
void U_NAV_CORVIO_vTrlxRecordingSync(TRAILIX* pTrailix);

// ---- Menu: the floating menu that adjusts the autopilot heading ----
void U_NAV_CORVIO_vDisplayAutopilotAdjustMenu(void);
