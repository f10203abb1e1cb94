// Small steps the sensor tasks (battery, speed, water temperature) share: publishing their
// mailbox, waiting for an item to appear, and raising or withdrawing a simple alarm.
#pragma once

#include "h_database.h"
#include "u_alarm.h"

// Publishes mbox under key; a key someone else holds is fatal (logged with text, unit reset).
void T_SENSOR_vPublishMailbox(FOURCHARID key, MBOX mbox, const char* pcTakenText);
// Polls every `ticks` until the item exists (the task counts as inactive while it sleeps).
void T_SENSOR_vWaitForItem(FOURCHARID key, TICKS ticks);
// The alarm task's mailbox once it has published 'TALR' (polled every 1 ms).
U32 T_SENSOR_u32WaitForAlarmMailbox(void);
// An alarm with a text, a first tone and nothing else; mailed at NORMAL_PRIORITY.
void T_SENSOR_vRaiseAlarm(U32 u32Mailbox, ALARM_PRIORITY ePriority, const char* pcText, TONE_SEQUENCE eTone);
void T_SENSOR_vClearAlarm(U32 u32Mailbox, ALARM_PRIORITY ePriority);
// Time-out of an item published from a raw item: twice the raw one, 1 when that is 0.
U32 T_SENSOR_u32DerivedTimeOut(U32 u32RawTimeOut);
