// Steps shared by the sensor tasks.
#include "t_sensor.h"

#include "h_memory.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "u_shutdown.h"

void T_SENSOR_vPublishMailbox(FOURCHARID key, MBOX mbox, const char* pcTakenText)
{
  if (H_DATABASE_bUpdateEverythingU32(key, (U32)mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, pcTakenText);
    U_RESET_vReset(FALSE, FALSE);
  }
}

void T_SENSOR_vWaitForItem(FOURCHARID key, TICKS ticks)
{
  while (!H_DATABASE_bFetch(key, nullptr, nullptr, nullptr)) {
    L_TASK_Deactivate();
    L_CLOCK_Sleep(ticks);
    L_TASK_Activate();
  }
}

U32 T_SENSOR_u32WaitForAlarmMailbox(void)
{
  U32 mbox = 0;
  while (!H_DATABASE_bFetchU32(FCC("TALR"), &mbox, nullptr, nullptr)) L_CLOCK_Sleep(1);
  return mbox;
}

void T_SENSOR_vRaiseAlarm(U32 u32Mailbox, ALARM_PRIORITY ePriority, const char* pcText, TONE_SEQUENCE eTone)
{
  if (u32Mailbox == 0) return;
  auto* m = (ALARM_SET_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(ALARM_SET_MESSAGE));
  if (!m) return;
  m->header.Cmd = CMD_ID_SET_ALARM;
  m->Priority = ePriority;
  m->pMessageString = pcText;
  m->InitialToneID = eTone;
  if (L_MBOX_Send((MBOX)u32Mailbox, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

void T_SENSOR_vClearAlarm(U32 u32Mailbox, ALARM_PRIORITY ePriority)
{
  if (u32Mailbox == 0) return;
  auto* m = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(ALARM_CLEAR_MESSAGE));
  if (!m) return;
  m->header.Cmd = CMD_ID_CLEAR_ALARM;
  m->Priority = ePriority;
  if (L_MBOX_Send((MBOX)u32Mailbox, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

U32 T_SENSOR_u32DerivedTimeOut(U32 u32RawTimeOut)
{
  return u32RawTimeOut == 0 ? 1 : u32RawTimeOut * 2;
}
