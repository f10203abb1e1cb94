// The NMEA 2000 sources' and gauge pages' calls handed to the layers below them, installed at
// start-up: the view task's calls into them, and the alarm mail they send (its layout belongs
// to the alarm task above them).
#include "h_memory.h"
#include "l_mbox.h"
#include "nmea2k_menus.h"
#include "nmea2k_seam.h"
#include "nmea2ksource.h"
#include "t_gauge_seam.h"
#include "u_alarm.h"

static BOOLEAN s_send(MBOX mailbox, U32 u32MailPriority, GENERIC_MESSAGE* pMail)
{
  if (L_MBOX_Send(mailbox, &pMail->msghdr, (PRIORITY)u32MailPriority, 0) == 0) return TRUE;
  H_MEMORY_vFree(pMail);
  return FALSE;
}

static BOOLEAN s_raise(MBOX mailbox, U32 u32MailPriority, U32 priority, const char* pcText, U32 u32InitialTone,
                       U32 u32ReminderTone)
{
  auto* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE));
  if (!p) return FALSE;
  *p = ALARM_SET_MESSAGE{};
  p->header.Cmd = CMD_ID_SET_ALARM;
  p->Priority = (ALARM_PRIORITY)priority;
  p->pMessageString = pcText;
  p->InitialToneID = (TONE_SEQUENCE)u32InitialTone;
  p->ReminderToneID = (TONE_SEQUENCE)u32ReminderTone;
  return s_send(mailbox, u32MailPriority, &p->header);
}

static BOOLEAN s_clear(MBOX mailbox, U32 u32MailPriority, U32 priority)
{
  auto* p = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvMalloc(sizeof(ALARM_CLEAR_MESSAGE));
  if (!p) return FALSE;
  *p = ALARM_CLEAR_MESSAGE{};
  p->header.Cmd = CMD_ID_CLEAR_ALARM;
  p->Priority = (ALARM_PRIORITY)priority;
  return s_send(mailbox, u32MailPriority, &p->header);
}

static const NMEA2K_ALARM_CALLS s_alarmCalls = {s_raise, s_clear};

static const T_GAUGE_CALLS s_gaugeCalls = {
    NMEA2kSource_bInit,
    GUI_vRegisterGatewayMenus,
    GUI_vRegisterNMEA2KUnits,
};

[[maybe_unused]] static const bool s_bInstalled =
    (NMEA2K_SEAM_vSetAlarmCalls(&s_alarmCalls), T_GAUGE_SEAM_vSetCalls(&s_gaugeCalls), true);
