// The state machine of a speed alarm with a local and a remote source: raised when the speed
// reaches the set point, cleared as soon as it drops below; a cancelled alarm is armed again only
// once the speed falls 0.2 mph below the set point; raises are held back for a while after a
// cancel or a retraction. Speeds in metres per second. The owner posts the alarm mail.
#pragma once

#include <atomic>

#include "l_types.h"
#include "u_alarm.h"

typedef enum { SPEED_ALARM_ACTIVE = 0, SPEED_ALARM_MANUALLY_CANCELLED = 1, SPEED_ALARM_CLEARED = 2 } SPEED_ALARM_STATE;

struct U_SPEED_ALARM {
  // Raise (ACTIVE) or clear (any other state) the alarm of a source (0 local, 1 remote).
  void (*pfnPost)(int nSource, SPEED_ALARM_STATE eState);
  std::atomic<SPEED_ALARM_STATE> state[2] = {SPEED_ALARM_CLEARED, SPEED_ALARM_CLEARED};
  std::atomic<U32> u32NextAvailable{0};  // millisecond counter before which no raise comes
  U32 (*pfnNowMs)(void) = nullptr;       // tests; else the free-running millisecond counter
};

// A set point below 0.1 turns the alarm off (one clear if it was raised or cancelled).
void U_SPEED_ALARM_vCompare(U_SPEED_ALARM* pAlarm, int nSource, float fSpeed, float fSetPoint);
// Clears a raised or cancelled alarm, with its mail.
void U_SPEED_ALARM_vClear(U_SPEED_ALARM* pAlarm, int nSource);
// The user cancelled: no raise again until re-armed, and none within u32HoldMs (0 keeps the time).
void U_SPEED_ALARM_vCancel(U_SPEED_ALARM* pAlarm, int nSource, U32 u32HoldMs);
// The user answered to retract: the local alarm is cleared (no mail) and held off for u32HoldMs.
void U_SPEED_ALARM_vRetracted(U_SPEED_ALARM* pAlarm, U32 u32HoldMs);
U32 U_SPEED_ALARM_u32Now(const U_SPEED_ALARM* pAlarm);

// What a speed alarm's mail says, per source (0 local, 1 remote).
struct U_SPEED_ALARM_MAIL {
  ALARM_PRIORITY aePriority[2];
  const char* const* apcText[2];  // 27-language texts
  const TONE_BURST* pInitialTone;
  const TONE_BURST* pReminderTone;
  ALARM_FUNCTION apfnCancel[2];
};

// Raises (ACTIVE) or clears (any other state) the alarm at the alarm task ('TALR'): the raise at
// normal priority with the custom tones, the clear at high priority. Nothing without a mailbox.
void U_SPEED_ALARM_vPostMail(const U_SPEED_ALARM_MAIL* pMail, int nSource, SPEED_ALARM_STATE eState);
