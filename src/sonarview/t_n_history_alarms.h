// Sonar alarms and notices: the 360 maintenance, retraction and deployment alarms raised and
// withdrawn by mail to the alarm task, the sonar notices withdrawn from the message-box task,
// the answers to those boxes, the reactions of the history task to the deployment, language
// and accessory-connection items, the accessory selector, the trolling-motor remote panel
// and the "Show Cursor" menu action.
#pragma once

#include "l_types.h"
#include "t_messagebox.h"
#include "u_alarm.h"
#include "u_view.h"

// History task: mails the alarm of that priority (the sonar's four texts) to the alarm task.
void T_N_HISTORY_vAlarm(ALARM_PRIORITY ePriority);
void T_N_HISTORY_vClearAlarm(ALARM_PRIORITY ePriority);
// The 7 s retract timer ran out; the 5 s deployment message is over.
void T_N_HISTORY_vRaiseRetractionAlarm(void);
void T_N_HISTORY_vClearDeploymentAlarm(void);
// Withdraws every sonar notice (history, menu and message-box tasks).
void T_N_HISTORY_vClearMessage(void);
// Notices in one pane of the current view: a plain notice, and a question whose Yes calls pfnYes.
void T_N_HISTORY_vShowLocalNotice(const char* pText, SPLIT_WINDOW_TYPE eSplit);
void T_N_HISTORY_vAskInPane(const char* pText, SPLIT_WINDOW_TYPE eSplit, MESSAGEBOX_FUNCTION pfnYes);

// OK of the second maintenance alarm (alarm task).
void T_N_HISTORY_vMaintenanceWarningAcknowledged(void);
// Tone task: an alarm tone sequence started (FALSE) or ended (TRUE).
void T_N_HISTORY_vUpdateToneState(BOOLEAN bComplete);

// History task, RES_S_INFO held: 'YMSM', 'YMSE', 'SLNG', 'SOFC' and 'IPUF'; others ignored.
void T_N_HISTORY_vNoticeItemChanged(FOURCHARID key, U32 u32Value);
// The "Virtual Remote" selector of the "Accessories" tab.
void T_N_HISTORY_vMenuVirtualRemoteSelect(BOOLEAN bEnable);
// Trolling-motor remote task: its panel opened (TRUE) or closed.
void T_N_HISTORY_vSetCorvioRemoteView(BOOLEAN bViewOn);
// Menu action of "Show Cursor" (menu task).
void T_N_HISTORY_vShowCursor(void);

// Tests only: back to the state of a fresh start.
void T_N_HISTORY_vResetAlarmsForTest(void);
