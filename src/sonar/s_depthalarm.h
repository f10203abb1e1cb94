// Depth alarm: raised by mail to the alarm task when the bottom is at or shallower than the
// user's set point, withdrawn when it is clearly deeper again. The processing task calls the
// compare step with every published depth (metres); one state per source, local or remote.
#pragma once

#include "h_database.h"
#include "u_alarm.h"

typedef enum { DEPTH_SOURCE_LOCAL_DEPTH = 0, DEPTH_SOURCE_REMOTE_DEPTH = 1 } DEPTH_SOURCE;
typedef enum { DEPTH_ALARM_ACTIVE = 0, DEPTH_ALARM_MANUALLY_CANCELLED = 1, DEPTH_ALARM_CLEARED = 2 } DEPTH_ALARM_STATE;

extern const TONE_BURST g_tDepthAlarmTone;
extern const TONE_BURST g_tDepthAlarmReminderTone;

void S_DEPTHALARM_vInitDepthAlarms(void);
// A set point of 0 turns the alarm off.
void S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                       float fAlarmSetPoint);
// Set mail for DEPTH_ALARM_ACTIVE, else clear mail; pAlarmMsg NULL gives the default text.
void vPostDepthAlarmMessage(DEPTH_SOURCE eDepthSource, DEPTH_ALARM_STATE AlarmState, DB_TEXT_TABLE pAlarmMsg);
// Shallow-and-deep variant sharing one state (nothing calls it).
void S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                        float fShallowAlarmSetPoint, float fDeepAlarmSetPoint);

// Test support: the state of a source, and the millisecond clock of the hold times.
DEPTH_ALARM_STATE S_DEPTHALARM_eState(DEPTH_SOURCE eDepthSource);
void S_DEPTHALARM_vSetClockForTest(U32 (*pfnNowMs)(void));
