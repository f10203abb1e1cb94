// Navigation alarms and notes: when the off-course, drift, past-waypoint, arrival, autopilot and
// AIS alarms are raised and cleared at the alarm task (mailbox under 'TALR'), their texts and
// tones, and the error and note messages with their time-outs. No task and no lock of its own:
// the updates run in the navigation (and autopilot) task, the dismissals in the alarm task.
#pragma once

#include "ais.h"
#include "g_bmp.h"
#include "l_types.h"
#include "u_wstring.h"

typedef void (*NAV_ARRIVAL_COMPLETE_FN)(void);
// Called once when the arrival or past-waypoint alarm ends, with the callback that marks it done.
typedef void (*NAV_ARRIVAL_FN)(NAV_ARRIVAL_COMPLETE_FN pfnComplete);

void T_NAV_ALARM_vInit(void);  // every alarm at rest, no note
// The periodic update of the navigation task; it also advances the tick and the note time-out.
void T_NAV_vUpdateAlarms(BOOLEAN bOffCourse, BOOLEAN bDrift, BOOLEAN bPastWaypoint, BOOLEAN bArrival,
                         NAV_ARRIVAL_FN pfnArrival);
void T_NAV_vUpdateCorvioAlarms(BOOLEAN bArrival, BOOLEAN bOffCourse);
// One target's collision alarm; called with RES_AIS_DATA held.
void T_NAV_vUpdateAisAlarm(BOOLEAN bAisAlarm, ais_DeviceInfo* pAisInfo);

void T_NAV_vSetNavUIError(const char* const* pMessageText);
void T_NAV_vClearNavUIError(void);
// The first part between braces (narrow texts) or each '#' (16-bit texts) takes sParam; the
// note goes after 5 ticks, or nUINoteCountdown.
void T_NAV_vSetNavUINote(const char* const* pMessageText, const char* sParam, BOOLEAN bParamWyptName);
void T_NAV_vSetNavUINoteWithTimeout(const char* const* pMessageText, const char* sParam, S32 nUINoteCountdown,
                                    BOOLEAN bParamWyptName);
void T_NAV_ALARM_vSetNavUIRawNote(const char* pString);
void T_NAV_ALARM_vSetNavUIRawNoteWithTimeout(const char* pString, S32 nUINoteCountdown);

// Dismissal callbacks (the alarm task calls them).
void T_NAV_vOffCourseAlarmCancelled(void);
void T_NAV_vDriftAlarmCancelled(void);
void T_NAV_vKxOffCourseAlarmCancelled(void);
void T_NAV_vKxArrivalAlarmCancelled(void);
void T_NAV_vPastWaypointAlarmCancelled(void);
void T_NAV_vArrivalAlarmCancelled(void);
void T_NAV_vPastWaypointAlarmCancelledComplete(void);
void T_NAV_vArrivalAlarmCancelledComplete(void);
void T_NAV_vUIErrorCancelled(void);
void T_NAV_vUINoteCancelled(void);
void T_NAV_vAisAlarmCancelled(void);

// The AIS target nearest to a point (Mercator metres), at most fMaxDistNM away (any distance
// for 0 or less); the later one on a tie; FALSE with AIS off. No store lock.
BOOLEAN T_NAV_bFindNearbyAisTarget(POINT* ptMM, double fMaxDistNM, ais_DeviceInfo** ppAisInfo);
