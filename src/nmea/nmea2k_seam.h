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

// The alarm numbers (ALARM_PRIORITY of the alarm task; they travel between units, so they never
// change) and tones the NMEA 2000 modules raise with.
enum {
  N2K_ALARM_SHALLOW_WATER = 8,
  N2K_ALARM_DEEP_WATER = 9,
  N2K_ALARM_SOURCE_ENGINE = 35,
  N2K_ALARM_SOURCE_TANK = 36,
  N2K_ALARM_SOURCE_SPEED = 37,
  N2K_ALARM_SOURCE_DEPTH = 38,
  N2K_ALARM_SOURCE_ATTITUDE = 39,
  N2K_ALARM_SOURCE_HEADING = 40,
  N2K_ALARM_SOURCE_TEMP_AIR = 41,
  N2K_ALARM_SOURCE_TEMP_WATER = 42,
  N2K_ALARM_SOURCE_HUMIDITY = 43,
  N2K_ALARM_SOURCE_PRESSURE = 44,
  N2K_ALARM_SOURCE_WIND = 45,
  N2K_ALARM_SOURCE_ENGINE2 = 46,
  N2K_ALARM_SOURCE_TANK2 = 47,
  N2K_ALARM_SEA_TEMPERATURE_HIGH = 49,
  N2K_ALARM_SEA_TEMPERATURE_LOW = 50,
  N2K_ALARM_AIR_TEMPERATURE_HIGH = 51,
  N2K_ALARM_AIR_TEMPERATURE_LOW = 52,
  N2K_ALARM_TOTAL_FUEL = 56,
  N2K_ALARM_CHECK_ENGINE = 57,
  N2K_ALARM_ENGINE_OVER_TEMP = 58,
  N2K_ALARM_ENGINE_LOW_OIL_PRESSURE = 59,
  N2K_ALARM_ENGINE_LOW_OIL_LEVEL = 60,
  N2K_ALARM_ENGINE_LOW_FUEL_PRESSURE = 61,
  N2K_ALARM_ENGINE_LOW_SYSTEM_VOLTAGE = 62,
  N2K_ALARM_ENGINE_LOW_COOLANT_LEVEL = 63,
  N2K_ALARM_ENGINE_WATER_FLOW = 64,
  N2K_ALARM_ENGINE_CHARGE_INDICATOR = 65,
  N2K_ALARM_COUNT = 82,  // numbers are below this
};
enum { N2K_TONE_USE_CUSTOM = 0, N2K_TONE_GENERAL_ALERT = 8 };
