// The alarm task (task 21, mailbox M_ALARM published under 'TALR'): holds at most one alarm
// per ALARM_PRIORITY, shows the most serious one on ALARM_LAYER, sounds its first and reminder
// tones through the tone task, takes its acknowledgement by key and tells peer units when an
// alarm goes. It also owns the count-down timer of the "Alarms" menu tab.
#pragma once

#include "t_alarm_gmsg.h"
#include "u_alarm.h"
#include "u_view.h"

void T_ALARM_vMain(void);

// A peer's removal, GMSG_ID_ALARM_RECEIVE_DATA of the alarm task's message map (runs in the
// alarm task); TRUE in every case.
BOOLEAN T_ALARM_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
// ALARM_LAYER's draw function (view task).
void vDrawCurrentAlarm(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// ---- count-down timer ----

// Advances the timer and refreshes 'ITAW'; the info task calls it once a second.
void T_ALARM_vCheckTimer(void);
// Menu actions: "Timer Setup", "Start Timer" and "Stop Timer".
void T_ALARM_vInitTimer(void);
void T_ALARM_vStartTimer(void);
void T_ALARM_vClearTimer(void);
// ALARM_TIMER_LAYER and ALARM_TIMER_WARNING_LAYER.
void T_ALARM_vDrawTimer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_ALARM_vDrawTimerWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Test support: what the alarm task holds and shows, and the timer's state.
S32 T_ALARM_s32ShownAlarm(void);
// The statement of the alarm or note shown in the pop-up, narrow; FALSE when none shows (or the
// shown one draws its own picture, the speed alarms).
BOOLEAN T_ALARM_bShownStatement(char* pcOut, U32 u32Size);
U32 T_ALARM_u32ActiveAlarms(void);
BOOLEAN T_ALARM_bListed(ALARM_PRIORITY ePriority);
typedef struct {
  U32 u32Duration;  // seconds
  U32 u32Hours, u32Minutes, u32Seconds;
  BOOLEAN bLaunched, bDisplayed, bToConfirm, bExitWarning;
  U32 u32Row;
} ALARM_TIMER_STATE;
void T_ALARM_vTimerState(ALARM_TIMER_STATE* pState);
// Test support: the millisecond clock the timer reads (NULL: the free-running timer).
void T_ALARM_vSetTimerClockForTest(U32 (*pfnNowMs)(void));
