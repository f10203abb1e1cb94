// Inside the alarm task's module: the calls between the alarm list (t_alarm.cpp), the
// count-down timer (t_alarm_timer.cpp) and the neighbours they reach (t_alarm_nbr.cpp).
#pragma once

#include "u_alarm.h"
#include "u_keyboard.h"
#include "u_view.h"

enum { ALARM_KEYS_ALL_BUT_POWER = 0x3FE, ALARM_TIMER_DIALOG_KEYS = 0x3EE };

// The "Alarms" menu tab as the alarm and tone tasks name it.
extern const char* const (&T_ALARM_TEXT_Alarms)[27];  // the menu task's "Alarms" tab

// Timer: loads 'STAW', registers the two menu actions at start.
void T_ALARM_TIMER_vStart(void);
BOOLEAN T_ALARM_TIMER_bDialogUp(void);   // the setup dialog is open
BOOLEAN T_ALARM_TIMER_bConfirmUp(void);  // the expiry confirmation is up
void T_ALARM_TIMER_vHandleKey(const MSG_KEY_CHANGE* pMsg);
void T_ALARM_TIMER_vFactoryReset(void);

// NMEA 2000 alarm settings: the menus follow 'SNID' and 'CCST' (once per change); the factory
// values of the thresholds.
void T_ALARM_vRegisterMenu(void);
void T_ALARM_vResetN2kSettings(void);

