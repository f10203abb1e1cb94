// Depth alarm state machine and its alarm mail.
#include "s_depthalarm.h"

#include <atomic>

#include "h_memory.h"
#include "l_timer.h"
#include "u_wstring.h"

// Turns depths and set points into set and clear mail for the alarm task, with one state per
// source: cleared, active or manually cancelled. Both compare functions feed s_vStep, which stores
// the new state and then posts through vPostDepthAlarmMessage and s_vPost. The set mail carries a
// cancel callback that writes the same state from the alarm task, so the states are atomic.
#define TEXT27(s) U_WSTRING_TEXT27(s)

// The comparison in s_vStep is strict: an alarm near its set point is held at 5000 ms after the
// last trigger and may clear at 5001.
enum { DEPTH_ALARM_HOLD_MS = 5001 };

// Indexed by nCurrentLanguage(), which must stay below 27.
static const char* const Depth_Alarm[27] = TEXT27("Depth Alarm");
static const char* const Remote_Depth_Alarm[27] = TEXT27("Remote Depth Alarm");
static const char* const ShallowWater2[27] = TEXT27("Shallow Water2");
static const char* const Deep_Water[27] = TEXT27("Deep Water");

// Three quick high tones, then one every time the reminder comes round.
const TONE_BURST g_tDepthAlarmTone = {1, 3, {{{4140, 2070, 1380}, 150, 50}}, 0};
const TONE_BURST g_tDepthAlarmReminderTone = {1, 2, {{{4140, 2070, 1380}, 150, 50}}, 2000};

// Written by the processing task and by the cancel callbacks in the alarm task.
static std::atomic<DEPTH_ALARM_STATE> s_bAlarmActive[2] = {DEPTH_ALARM_CLEARED, DEPTH_ALARM_CLEARED};
static std::atomic<U32> TimeLastTriggered{0};
static U32 (*s_pfnNowMs)(void) = nullptr;

static U32 s_u32Now(void) { return s_pfnNowMs ? s_pfnNowMs() : (U32)L_CLOCK_qwGetTimeInTicks(); }

// Any source other than the local one maps to 1, so the result is a valid index into
// s_bAlarmActive.
static int s_nSource(DEPTH_SOURCE e) { return e == DEPTH_SOURCE_LOCAL_DEPTH ? 0 : 1; }

// A cancelled alarm stays silent while the depth remains on the alarm side, because s_vStep raises
// an alarm from the cleared state alone.
static void vAlarmCancelledCallback(void) { s_bAlarmActive[0].store(DEPTH_ALARM_MANUALLY_CANCELLED); }
static void vRemoteAlarmCancelledCallback(void) { s_bAlarmActive[1].store(DEPTH_ALARM_MANUALLY_CANCELLED); }

static void s_vPost(DEPTH_SOURCE eSource, DEPTH_ALARM_STATE eState, DB_TEXT_TABLE pAlarmMsg, DB_TEXT_TABLE pDefault)
{
  U32 u32Mbox = 0;
  // Looked up before anything is allocated, so a missing mailbox entry needs no clean-up.
  if (!H_DATABASE_bFetchU32(FCC("TALR"), &u32Mbox, nullptr, nullptr)) return;
  BOOLEAN bLocal = s_nSource(eSource) == 0;
  GENERIC_MESSAGE* pMsg;
  if (eState == DEPTH_ALARM_ACTIVE) {
    ALARM_SET_MESSAGE* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    p->header.Cmd = CMD_ID_SET_ALARM;
    p->Priority = bLocal ? DEPTH_ALARM : REMOTE_DEPTH_ALARM;
    p->pMessageString = (pAlarmMsg ? pAlarmMsg : pDefault)[nCurrentLanguage()];
    p->InitialToneID = TONE_USE_CUSTOM;
    p->pInitialCustomTone = &g_tDepthAlarmTone;
    p->ReminderToneID = TONE_USE_CUSTOM;
    p->pReminderCustomTone = &g_tDepthAlarmReminderTone;
    p->pFunctionAlarmCancel = bLocal ? vAlarmCancelledCallback : vRemoteAlarmCancelledCallback;
    pMsg = &p->header;
  } else {
    ALARM_CLEAR_MESSAGE* p = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    p->header.Cmd = CMD_ID_CLEAR_ALARM;
    p->Priority = bLocal ? DEPTH_ALARM : REMOTE_DEPTH_ALARM;
    pMsg = &p->header;
  }
  // A mail that was sent belongs to the receiver; a failed send leaves it here to be freed.
  // Freeing through pMsg needs header to be at the start of both message types.
  if (L_MBOX_Send((MBOX)u32Mbox, &pMsg->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(pMsg);
}

void vPostDepthAlarmMessage(DEPTH_SOURCE eDepthSource, DEPTH_ALARM_STATE AlarmState, DB_TEXT_TABLE pAlarmMsg)
{
  s_vPost(eDepthSource, AlarmState, pAlarmMsg, s_nSource(eDepthSource) == 0 ? Depth_Alarm : Remote_Depth_Alarm);
}

// One step; bDeep reverses the comparison (the alarm is for water at or deeper than the set point).
static void s_vStep(DEPTH_SOURCE eSource, float fDepth, float fSetPoint, BOOLEAN bDeep, DB_TEXT_TABLE pText)
{
  std::atomic<DEPTH_ALARM_STATE>& s = s_bAlarmActive[s_nSource(eSource)];
  if (fSetPoint == 0.0f) {
    if (s.load() == DEPTH_ALARM_ACTIVE) {
      s.store(DEPTH_ALARM_CLEARED);
      vPostDepthAlarmMessage(eSource, DEPTH_ALARM_CLEARED, pText);
    }
    return;
  }
  // Each depth on the alarm side renews the trigger time, even with the alarm already active or
  // cancelled, so the hold runs from the last such depth.
  if (bDeep ? fDepth >= fSetPoint : fDepth <= fSetPoint) {
    TimeLastTriggered.store(s_u32Now());
    if (s.load() == DEPTH_ALARM_CLEARED) {
      s.store(DEPTH_ALARM_ACTIVE);
      vPostDepthAlarmMessage(eSource, DEPTH_ALARM_ACTIVE, pText);
    }
    return;
  }
  // Leaving the alarm side re-arms a cancelled alarm at once, without band or hold time, and needs
  // no clear mail.
  if (s.load() == DEPTH_ALARM_MANUALLY_CANCELLED) {
    s.store(DEPTH_ALARM_CLEARED);
    return;
  }
  // Ten feet of hysteresis, 3.048 m. With a shallow set point of 3 m, a depth of 5 m keeps the
  // alarm until the hold time ends, while 7 m is beyond 6.048 m and clears it at once.
  float fBand = (float)dConvertToInternal(10.0, D_DEPTH, U_FEET);
  BOOLEAN bNear = bDeep ? fDepth >= fSetPoint - fBand : fDepth <= fSetPoint + fBand;
  // The unsigned difference stays right when the 32-bit clock wraps.
  if (bNear && s_u32Now() - TimeLastTriggered.load() < DEPTH_ALARM_HOLD_MS) return;
  if (s.load() == DEPTH_ALARM_ACTIVE) {
    s.store(DEPTH_ALARM_CLEARED);
    vPostDepthAlarmMessage(eSource, DEPTH_ALARM_CLEARED, pText);
  }
}

void S_DEPTHALARM_vInitDepthAlarms(void) {}

void S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                       float fAlarmSetPoint)
{
  s_vStep(eDepthSource, fCurrentDepth, fAlarmSetPoint, FALSE, nullptr);
}

void S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                        float fShallowAlarmSetPoint, float fDeepAlarmSetPoint)
{
  s_vStep(eDepthSource, fCurrentDepth, fShallowAlarmSetPoint, FALSE, ShallowWater2);
  s_vStep(eDepthSource, fCurrentDepth, fDeepAlarmSetPoint, TRUE, Deep_Water);
}

DEPTH_ALARM_STATE S_DEPTHALARM_eState(DEPTH_SOURCE eDepthSource) { return s_bAlarmActive[s_nSource(eDepthSource)].load(); }

// A null pointer returns to the system clock.
void S_DEPTHALARM_vSetClockForTest(U32 (*pfnNowMs)(void)) { s_pfnNowMs = pfnNowMs; }
