// The speed alarms' shared state machine.
#include "u_speed_alarm.h"

#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "u_convert.h"
#include "u_wstring.h"

U32 U_SPEED_ALARM_u32Now(const U_SPEED_ALARM* a)
{
  return a->pfnNowMs != nullptr ? a->pfnNowMs() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

static void s_clear(U_SPEED_ALARM* a, int nSource)
{
  a->state[nSource].store(SPEED_ALARM_CLEARED);  // changed before the mail goes
  a->pfnPost(nSource, SPEED_ALARM_CLEARED);
}

void U_SPEED_ALARM_vCompare(U_SPEED_ALARM* a, int nSource, float fSpeed, float fSetPoint)
{
  std::atomic<SPEED_ALARM_STATE>& s = a->state[nSource];
  if ((double)fSetPoint < 0.1) {
    if (s.load() != SPEED_ALARM_CLEARED) s_clear(a, nSource);
    return;
  }
  if (fSpeed >= fSetPoint) {
    if (U_SPEED_ALARM_u32Now(a) <= a->u32NextAvailable.load()) return;
    if (s.load() == SPEED_ALARM_CLEARED) {
      s.store(SPEED_ALARM_ACTIVE);
      a->pfnPost(nSource, SPEED_ALARM_ACTIVE);
    }
    return;
  }
  const float fBand = (float)dConvertToInternal(0.2, D_SPEED, U_MPH);
  if (fSpeed < fSetPoint - fBand && s.load() == SPEED_ALARM_MANUALLY_CANCELLED)
    s.store(SPEED_ALARM_CLEARED);  // armed again, silently
  else if (s.load() == SPEED_ALARM_ACTIVE)
    s_clear(a, nSource);
}

void U_SPEED_ALARM_vClear(U_SPEED_ALARM* a, int nSource)
{
  if (a->state[nSource].load() != SPEED_ALARM_CLEARED) s_clear(a, nSource);
}

void U_SPEED_ALARM_vCancel(U_SPEED_ALARM* a, int nSource, U32 u32HoldMs)
{
  a->state[nSource].store(SPEED_ALARM_MANUALLY_CANCELLED);
  if (u32HoldMs != 0) a->u32NextAvailable.store(U_SPEED_ALARM_u32Now(a) + u32HoldMs);
}

void U_SPEED_ALARM_vRetracted(U_SPEED_ALARM* a, U32 u32HoldMs)
{
  a->state[0].store(SPEED_ALARM_CLEARED);
  a->u32NextAvailable.store(U_SPEED_ALARM_u32Now(a) + u32HoldMs);
}

void U_SPEED_ALARM_vPostMail(const U_SPEED_ALARM_MAIL* m, int nSource, SPEED_ALARM_STATE eState)
{
  U32 u32Mbox = 0;
  if (!H_DATABASE_bFetchU32(FCC("TALR"), &u32Mbox, nullptr, nullptr)) return;
  GENERIC_MESSAGE* pMsg;
  PRIORITY priority = NORMAL_PRIORITY;
  if (eState == SPEED_ALARM_ACTIVE) {
    ALARM_SET_MESSAGE* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    if (p == nullptr) return;
    p->header.Cmd = CMD_ID_SET_ALARM;
    p->Priority = m->aePriority[nSource];
    p->pMessageString = m->apcText[nSource][nCurrentLanguage()];
    p->InitialToneID = TONE_USE_CUSTOM;
    p->pInitialCustomTone = m->pInitialTone;
    p->ReminderToneID = TONE_USE_CUSTOM;
    p->pReminderCustomTone = m->pReminderTone;
    p->pFunctionAlarmCancel = m->apfnCancel[nSource];
    pMsg = &p->header;
  } else {
    ALARM_CLEAR_MESSAGE* p = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    if (p == nullptr) return;
    p->header.Cmd = CMD_ID_CLEAR_ALARM;
    p->Priority = m->aePriority[nSource];
    pMsg = &p->header;
    priority = HIGH_PRIORITY;
  }
  if (L_MBOX_Send((MBOX)u32Mbox, &pMsg->msghdr, priority, 0) != 0) H_MEMORY_vFree(pMsg);
}
