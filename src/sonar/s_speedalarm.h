// Speed alarm of the 360-degree sweep transducer: raised when the boat goes faster than the
// set point at which the deployed transducer should be retracted (speeds in metres per
// second). The alarm task shows it as a question offering the retraction.
#pragma once

#include "u_keyboard.h"
#include "u_view.h"
#include "u_alarm.h"
#include "u_speed_alarm.h"

typedef enum { SPEED_SOURCE_LOCAL_SPEED = 0, SPEED_SOURCE_REMOTE_SPEED = 1 } SPEED_SOURCE;

extern const TONE_BURST SpeedAlarmTone;
extern const TONE_BURST SpeedAlarmReminderTone;

void S_SPEEDALARM_vInitSpeedAlarms(void);
// A set point below 0.1 turns the alarm off; any non-zero source counts as remote.
void S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE eSpeedSource, float fCurrentSpeed,
                                                       float fAlarmSetPoint);
void vPostSpeedAlarmMessage(SPEED_SOURCE eSpeedSource, SPEED_ALARM_STATE AlarmState);
// The "Yes" answer (alarm task): retract, re-arm, hold the alarm off for 10 s. FALSE.
BOOLEAN S_SPEEDALARM_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// The question box (view task, through the alarm layer).
void S_SPEEDALARM_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Test support.
SPEED_ALARM_STATE S_SPEEDALARM_eState(SPEED_SOURCE eSpeedSource);
void S_SPEEDALARM_vSetClockForTest(U32 (*pfnNowMs)(void));
