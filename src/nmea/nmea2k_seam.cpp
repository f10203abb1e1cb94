// The alarm calls the unit installs for the NMEA 2000 modules, and their clock.
#include "nmea2k_seam.h"

#include <atomic>

#include "h_tick.h"
#include "l_utils.h"

// Forwards alarm raises and clears to a table of function pointers set at run time, and time reads
// to a replaceable clock; the pointers are atomic, so one task may swap them while another calls.
static std::atomic<const NMEA2K_ALARM_CALLS*> s_pCalls{nullptr};
static std::atomic<bool> s_bMissingLogged{false};
static std::atomic<U32 (*)(void)> s_pfnNow{nullptr};

void NMEA2K_SEAM_vSetAlarmCalls(const NMEA2K_ALARM_CALLS* pCalls) { s_pCalls.store(pCalls); }

static void s_missing(void)
{
  // The exchange lets only the first caller log, even when two tasks get here together.
  if (!s_bMissingLogged.exchange(true)) log_me("[%d]%s: no alarm task calls installed", __LINE__, __func__);
}

BOOLEAN NMEA2K_SEAM_bRaiseAlarm(MBOX mailbox, U32 u32MailPriority, U32 priority, const char* pcText,
                                U32 u32InitialTone, U32 u32ReminderTone)
{
  // One load serves both the test and the call, so a swap in between cannot turn the tested table
  // into null.
  const NMEA2K_ALARM_CALLS* c = s_pCalls.load();
  if (c && c->pfnRaise) return c->pfnRaise(mailbox, u32MailPriority, priority, pcText, u32InitialTone, u32ReminderTone);
  s_missing();
  return FALSE;
}

BOOLEAN NMEA2K_SEAM_bClearAlarm(MBOX mailbox, U32 u32MailPriority, U32 priority)
{
  const NMEA2K_ALARM_CALLS* c = s_pCalls.load();
  if (c && c->pfnClear) return c->pfnClear(mailbox, u32MailPriority, priority);
  s_missing();
  return FALSE;
}

U32 NMEA2K_u32Now(void)
{
  U32 (*pfn)(void) = s_pfnNow.load();
  return pfn ? pfn() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

void NMEA2K_vSetClockForTest(U32 (*pfnNow)(void)) { s_pfnNow.store(pfnNow); }
