// The speed task (task 9, mailbox M_SPEED under 'TSPD'): reads the paddle wheel once a second,
// publishes the calibrated water speed 'ISTW' and the boat speed 'ISPD' (GPS speed over ground
// 'ISOG' when valid), keeps the trip log ('STLD' metres, 'STLT' seconds, average 'ITLS') and
// provides the trip-log data box, published as 'BTLX'.
#pragma once

#include "l_mbox.h"
#include "t_info.h"

void T_SPEED_vMain(void);
// Writes 'SCAS', the unit settings and 'SFSP': at P_DEFAULT_SETTING (stored values win), at
// P_NORMAL when forced.
void T_SPEED_vSetDefaultSettings(BOOLEAN bForce);
// The "Triplog Reset" action (menu task): trip distance and time back to 0.
void T_SPEED_vResetTripLog(void);
// The trip-log data box, drawn at its lower-left anchor.
void IBRF_vRenderTripLogInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);

// Test support: start-up after the mailbox is published (no timer), one mail, one poll-timer
// tick, and the milliseconds the next tick counts as elapsed (0: the real clock).
void T_SPEED_vSetup(void);
void T_SPEED_vHandleMail(GENERIC_MESSAGE* pMail);
void T_SPEED_vOnTimer(void);
void T_SPEED_vSetElapsedForTest(U32 u32Ms);
