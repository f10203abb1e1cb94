// Speed alarm of the 360 sweep transducer: state machine, alarm mail and the question box.
#include "s_speedalarm.h"

#include <atomic>

#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_mutex.h"
#include "u_dialog.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

enum { CANCEL_HOLD_MS = 5000, RETRACT_HOLD_MS = 10000 };

static const char* const Speed_Alarm_1[27] = TEXT27("360 Sonar Speed Alarm has been reached.");
static const char* const Speed_Alarm_2[27] = TEXT27("Retract Sweeping Sonar?");
static const char* const Remote_Speed_Alarm[27] = TEXT27("Remote Speed Alarm");
static const char* const Confirm[27] = TEXT27("Confirm:");
static const char* const No[27] = TEXT27("No");
static const char* const Yes[27] = TEXT27("Yes");

const TONE_BURST SpeedAlarmTone = {2, 2, {{{4140, 2070, 1380}, 100, 50}, {{3670, 1390, 810}, 100, 50}}, 200};
const TONE_BURST SpeedAlarmReminderTone = {2, 1, {{{4140, 2070, 1380}, 100, 50}, {{3670, 1390, 810}, 100, 50}}, 3000};

static std::atomic<SPEED_ALARM_STATE> s_bAlarmActive[2] = {SPEED_ALARM_CLEARED, SPEED_ALARM_CLEARED};
static std::atomic<U32> TimeLastTriggered{0};
static std::atomic<U32> s_u32SpeedAlarmNextAvailableTime{0};
static U32 (*s_pfnNowMs)(void) = nullptr;

static U32 s_u32Now(void) { return s_pfnNowMs ? s_pfnNowMs() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }
static int s_nSource(SPEED_SOURCE e) { return e == SPEED_SOURCE_LOCAL_SPEED ? 0 : 1; }

static void vAlarmCancelledCallback(void)
{
  s_bAlarmActive[0].store(SPEED_ALARM_MANUALLY_CANCELLED);
  s_u32SpeedAlarmNextAvailableTime.store(s_u32Now() + CANCEL_HOLD_MS);
}

static void vRemoteAlarmCancelledCallback(void) { s_bAlarmActive[1].store(SPEED_ALARM_MANUALLY_CANCELLED); }

void T_N_HISTORY_vRetractAction(void);

void vPostSpeedAlarmMessage(SPEED_SOURCE eSpeedSource, SPEED_ALARM_STATE AlarmState)
{
  U32 u32Mbox = 0;
  if (!H_DATABASE_bFetchU32(FCC("TALR"), &u32Mbox, nullptr, nullptr)) return;
  BOOLEAN bLocal = s_nSource(eSpeedSource) == 0;
  GENERIC_MESSAGE* pMsg;
  PRIORITY priority = NORMAL_PRIORITY;
  if (AlarmState == SPEED_ALARM_ACTIVE) {
    ALARM_SET_MESSAGE* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    p->header.Cmd = CMD_ID_SET_ALARM;
    p->Priority = bLocal ? SPEED_ALARM : REMOTE_SPEED_ALARM;
    p->pMessageString = (bLocal ? Speed_Alarm_1 : Remote_Speed_Alarm)[nCurrentLanguage()];
    p->InitialToneID = TONE_USE_CUSTOM;
    p->pInitialCustomTone = &SpeedAlarmTone;
    p->ReminderToneID = TONE_USE_CUSTOM;
    p->pReminderCustomTone = &SpeedAlarmReminderTone;
    p->pFunctionAlarmCancel = bLocal ? vAlarmCancelledCallback : vRemoteAlarmCancelledCallback;
    pMsg = &p->header;
  } else {
    ALARM_CLEAR_MESSAGE* p = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    p->header.Cmd = CMD_ID_CLEAR_ALARM;
    p->Priority = bLocal ? SPEED_ALARM : REMOTE_SPEED_ALARM;
    pMsg = &p->header;
    priority = HIGH_PRIORITY;
  }
  if (L_MBOX_Send((MBOX)u32Mbox, &pMsg->msghdr, priority, 0) != 0) H_MEMORY_vFree(pMsg);
}

static void s_vClear(SPEED_SOURCE eSource, std::atomic<SPEED_ALARM_STATE>& s)
{
  s.store(SPEED_ALARM_CLEARED);
  vPostSpeedAlarmMessage(eSource, SPEED_ALARM_CLEARED);
}

void S_SPEEDALARM_vInitSpeedAlarms(void) {}

void S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE eSpeedSource, float fCurrentSpeed,
                                                       float fAlarmSetPoint)
{
  std::atomic<SPEED_ALARM_STATE>& s = s_bAlarmActive[s_nSource(eSpeedSource)];
  if (fAlarmSetPoint < 0.1f) {
    if (s.load() != SPEED_ALARM_CLEARED) s_vClear(eSpeedSource, s);
    return;
  }
  if (fCurrentSpeed >= fAlarmSetPoint) {
    if (s_u32Now() <= s_u32SpeedAlarmNextAvailableTime.load()) return;
    TimeLastTriggered.store(s_u32Now());
    if (s.load() == SPEED_ALARM_CLEARED) {
      s.store(SPEED_ALARM_ACTIVE);
      vPostSpeedAlarmMessage(eSpeedSource, SPEED_ALARM_ACTIVE);
    }
    return;
  }
  float fBand = (float)dConvertToInternal(0.2, D_SPEED, U_MPH);
  if (fCurrentSpeed < fAlarmSetPoint - fBand && s.load() == SPEED_ALARM_MANUALLY_CANCELLED)
    s.store(SPEED_ALARM_CLEARED);
  else if (s.load() == SPEED_ALARM_ACTIVE)
    s_vClear(eSpeedSource, s);
}

BOOLEAN S_SPEEDALARM_bHandleKeys(const MSG_KEY_CHANGE*)
{
  T_N_HISTORY_vRetractAction();
  s_bAlarmActive[0].store(SPEED_ALARM_CLEARED);
  s_u32SpeedAlarmNextAvailableTime.store(s_u32Now() + RETRACT_HOLD_MS);
  return FALSE;
}

void S_SPEEDALARM_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  int nLang = nCurrentLanguage();
  const FONT_DEF* pFont = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
  L_MUTEX_LockWait(RES_HISTORY);
  U_DIALOG_vDraw2SentenceDialogWithConfirm(pBitmap, Confirm[nLang], Speed_Alarm_1[nLang], Speed_Alarm_2[nLang], pFont,
                                           No[nLang], Yes[nLang], JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE,
                                           TRUE);
  L_MUTEX_Unlock(RES_HISTORY);
}

SPEED_ALARM_STATE S_SPEEDALARM_eState(SPEED_SOURCE eSpeedSource) { return s_bAlarmActive[s_nSource(eSpeedSource)].load(); }

void S_SPEEDALARM_vSetClockForTest(U32 (*pfnNowMs)(void)) { s_pfnNowMs = pfnNowMs; }
