// The server monitor (see the header).
#include "u_server_monitor.h"

#include <string.h>

#include "h_memory.h"
#include "h_tick.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "u_gmsg.h"

// A handle is an index into this table, valid while below u32NextArrayIndex, which only grows
// after set-up. Slots, index and flag are used under RES_SRVMONITOR.
static SERVER_MONITOR_TYPE smtServerMonitorArray[SERVER_MONITOR_SLOTS];
static BOOLEAN bInitialized = FALSE;
static U32 u32NextArrayIndex = 0;
static U32 (*s_pfnNow)(void) = H_TICK_u32ReadFreeRunningTimerInMilliSeconds;

// The last slot is never handed out.
enum { ALLOCATABLE = SERVER_MONITOR_SLOTS - 1 };

static U32 s_now(void) { return s_pfnNow(); }

// Call with the lock held. The -1 of a failed allocation ends here, so a consumer that got no slot
// can still call the setters, which then do nothing.
static bool s_valid(S32 h) { return bInitialized && h >= 0 && (U32)h < u32NextArrayIndex; }

S32 U_SERVER_MONITOR_u32Allocate(void)
{
  L_MUTEX_LockWait(RES_SRVMONITOR);
  // Set up on first use inside the lock, so two tasks that allocate first cannot wipe each other's
  // slot.
  if (!bInitialized) {
    memset(smtServerMonitorArray, 0, sizeof smtServerMonitorArray);
    bInitialized = TRUE;
    u32NextArrayIndex = 0;
  }
  S32 h = -1;
  // ALLOCATABLE is 20 - 1 = 19, so handles run from 0 to 18 and the twentieth call gets -1.
  if (u32NextArrayIndex < ALLOCATABLE) {
    h = (S32)u32NextArrayIndex++;
    SERVER_MONITOR_TYPE* s = &smtServerMonitorArray[h];
    memset(s, 0, sizeof *s);
    s->u32TimeoutTimeInterval = SERVER_MONITOR_DEFAULT_INTERVAL_MS;
    s->u32LastMessageReceivedTime = s_now();
  }
  L_MUTEX_Unlock(RES_SRVMONITOR);
  return h;
}

// Runs change on the slot under the lock when the handle is valid.
template <typename Change>
static void s_change(S32 h, Change change)
{
  L_MUTEX_LockWait(RES_SRVMONITOR);
  if (s_valid(h)) change(&smtServerMonitorArray[h]);
  L_MUTEX_Unlock(RES_SRVMONITOR);
}

void U_SERVER_MONITOR_vSetActive(S32 smhHandle, BOOLEAN bActive)
{
  // Without the new stamp, a slot switched on long after its allocation would count that idle time
  // as silence.
  s_change(smhHandle, [&](SERVER_MONITOR_TYPE* s) {
    s->bActive = bActive;
    s->u32LastMessageReceivedTime = s_now();
  });
}

void U_SERVER_MONITOR_vSetUserName(S32 smhHandle, const char* pUserName)
{
  s_change(smhHandle, [&](SERVER_MONITOR_TYPE* s) { s->pUserName = pUserName; });
}

void U_SERVER_MONITOR_vSetTimeoutInterval(S32 smhHandle, U32 u32TimeoutInterval)
{
  s_change(smhHandle, [&](SERVER_MONITOR_TYPE* s) { s->u32TimeoutTimeInterval = u32TimeoutInterval; });
}

void U_SERVER_MONITOR_vSetMailbox(S32 smhHandle, MBOX mboxId)
{
  s_change(smhHandle, [&](SERVER_MONITOR_TYPE* s) { s->mboxId = mboxId; });
}

void U_SERVER_MONITOR_vSetServerAddress(S32 smhHandle, const GMSG_ADDRESS* pgaServerAddress)
{
  if (!pgaServerAddress) return;
  s_change(smhHandle, [&](SERVER_MONITOR_TYPE* s) {
    s->gaServerAddress = *pgaServerAddress;
    s->u32LastMessageReceivedTime = s_now();
  });
}

void U_SERVER_MONITOR_vReceivedMessage(S32 smhHandle)
{
  s_change(smhHandle, [&](SERVER_MONITOR_TYPE* s) { s->u32LastMessageReceivedTime = s_now(); });
}

// Sending does not wait for the receiver, so it is safe under the lock.
static bool s_sendDisconnectMessage(const SERVER_MONITOR_TYPE* s)
{
  // The caller holds the lock, so waiting for a free block would stall the tasks that stamp their
  // slots.
  MSG_GMSG_DISCONNECT* m = (MSG_GMSG_DISCONNECT*)H_MEMORY_pvMallocNoWait(sizeof(MSG_GMSG_DISCONNECT));
  if (!m) return false;
  memset(m, 0, sizeof *m);
  m->GenericMessage.Cmd = CMD_ID_SERVER_MONITOR_TIMEOUT;
  m->Mailbox = s->mboxId;
  m->Address = s->gaServerAddress;
  // A sent block belongs to the receiver; one that the mailbox refused is still ours and is freed
  // here.
  if (L_MBOX_Send(s->mboxId, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  return true;
}

void U_SERVER_MONITOR_vCheckForTimeouts(void)
{
  L_MUTEX_LockWait(RES_SRVMONITOR);
  // Read after taking the lock, under which the stamps are written, so that no stamp is newer than
  // it and looks like a huge silence.
  const U32 now = s_now();
  for (U32 i = 0; bInitialized && i < u32NextArrayIndex; ++i) {
    SERVER_MONITOR_TYPE* s = &smtServerMonitorArray[i];
    // An interval of 60000 ms lets 60000 pass and reports at 60001.
    if (!s->bActive || H_TICK_u32ElapsedTime(s->u32LastMessageReceivedTime, now) <= s->u32TimeoutTimeInterval) continue;
    // A later message only renews the stamp; vSetActive must switch the slot on again before it
    // can be reported.
    if (s_sendDisconnectMessage(s)) s->bActive = FALSE;
    s->u32LastMessageReceivedTime = now;  // a mail not allocated is tried again an interval later
  }
  L_MUTEX_Unlock(RES_SRVMONITOR);
}

BOOLEAN U_SERVER_MONITOR_bGetSlot(S32 smhHandle, SERVER_MONITOR_TYPE* pSlot)
{
  BOOLEAN found = FALSE;
  s_change(smhHandle, [&](SERVER_MONITOR_TYPE* s) {
    *pSlot = *s;
    found = TRUE;
  });
  return found;
}

void U_SERVER_MONITOR_vSetClockForTest(U32 (*pfnNowMs)(void))
{
  // Null brings the free-running timer back.
  s_pfnNow = pfnNowMs ? pfnNowMs : H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
}
