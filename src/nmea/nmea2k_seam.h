// What the NMEA 2000 sources and gauge pages need from the alarm task above them: the mail that
// raises and clears an alarm, built by a pair of calls the unit installs at start-up (the mail
// layout belongs to the alarm task). Until installed nothing is raised and the first attempt is
// logged. Also the millisecond clock of the NMEA 2000 modules, which a test may replace.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

typedef struct {
  // Sends a raise of alarm `priority` (an ALARM_PRIORITY) with the text and tones to mailbox at
  // the mail priority; the text stays the caller's. TRUE when the mail was queued.
  BOOLEAN (*pfnRaise)(MBOX mailbox, U32 u32MailPriority, U32 priority, const char* pcText, U32 u32InitialTone,
                      U32 u32ReminderTone);
  // Sends the clear of alarm `priority` to mailbox.
  BOOLEAN (*pfnClear)(MBOX mailbox, U32 u32MailPriority, U32 priority);
} NMEA2K_ALARM_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void NMEA2K_SEAM_vSetAlarmCalls(const NMEA2K_ALARM_CALLS* pCalls);
BOOLEAN NMEA2K_SEAM_bRaiseAlarm(MBOX mailbox, U32 u32MailPriority, U32 priority, const char* pcText,
                                U32 u32InitialTone, U32 u32ReminderTone);
BOOLEAN NMEA2K_SEAM_bClearAlarm(MBOX mailbox, U32 u32MailPriority, U32 priority);

// Milliseconds of the free-running timer (or of the test's clock).
U32 NMEA2K_u32Now(void);
// Tests only: the clock the NMEA 2000 modules read (null: the free-running timer).
void NMEA2K_vSetClockForTest(U32 (*pfnNow)(void));
