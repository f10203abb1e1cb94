// The anchors' speed alarm: raised while an anchor is down and the boat reaches the set point
// (metres per second), a question offering to retract them. The Bluetooth task decides when it
// applies and compares; the alarm task draws it and takes its answer.
#pragma once

#include "g_bmp.h"
#include "u_keyboard.h"
#include "u_speed_alarm.h"
#include "u_view.h"

typedef enum { VAREK_SPEED_SOURCE_LOCAL_SPEED = 0, VAREK_SPEED_SOURCE_REMOTE_SPEED = 1 } VAREK_SPEED_SOURCE;

void U_VAREK_SPEEDALARM_vInitSpeedAlarms(void);
// Any source other than 0 counts as remote; a set point below 0.1 turns the alarm off.
void U_VAREK_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(VAREK_SPEED_SOURCE eSpeedSource, float fCurrentSpeed,
                                                             float fAlarmSetPoint);
void U_VAREK_SPEEDALARM_vClearSpeedAlarm(VAREK_SPEED_SOURCE eSpeedSource);
void U_VAREK_SPEEDALARM_vPostSpeedAlarmMessage(VAREK_SPEED_SOURCE eSpeedSource, SPEED_ALARM_STATE AlarmState);
void U_VAREK_SPEEDALARM_vAlarmCancelledCallback(void);
void U_VAREK_SPEEDALARM_vRemoteAlarmCancelledCallback(void);
// "Yes": the anchors retracted, the alarm cleared and held off for 10 s. FALSE.
BOOLEAN U_VAREK_SPEEDALARM_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
void U_VAREK_SPEEDALARM_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Test support.
SPEED_ALARM_STATE U_VAREK_SPEEDALARM_eState(VAREK_SPEED_SOURCE eSpeedSource);
void U_VAREK_SPEEDALARM_vSetClockForTest(U32 (*pfnNowMs)(void));
void U_VAREK_SPEEDALARM_vResetForTest(void);
