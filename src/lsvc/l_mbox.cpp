// Mailboxes: a priority-ordered list of mail records per mailbox. The arrival semaphore is
// signalled only when a mailbox goes from empty to non-empty, so a receiver drains it fully.
#include "l_mbox.h"

#include <errno.h>
#include <pthread.h>

#include "l_lock.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"

struct MBOX_INFO {
  RTXCMSG* MboxHeadPtr;
  RTXCMSG* MboxTailPtr;  // last record: most mail has the lowest priority so far and goes here
  U32 MboxCount;         // records waiting
  U32 MboxReceivers;     // tasks inside a blocking receive
  SEMA MboxSemaphore;
  pthread_mutex_t MboxMutex;  // recursive
  pthread_condattr_t MboxCondAttr;
  pthread_cond_t MboxCond;  // on CLOCK_MONOTONIC, for blocking receives
};

static MBOX_INFO* s_rows;  // index = number; 0 unused

static MBOX_INFO* s_row(MBOX mbox)
{
  MBOX_INFO* rows = __atomic_load_n(&s_rows, __ATOMIC_ACQUIRE);
  return rows != nullptr && mbox >= 1 && mbox <= NUM_MBOXES ? &rows[mbox] : nullptr;
}

static void s_initRow(MBOX_INFO* row)
{
  L_LOCK_vInit(&row->MboxMutex, true);
  pthread_condattr_init(&row->MboxCondAttr);
  pthread_condattr_setclock(&row->MboxCondAttr, CLOCK_MONOTONIC);
  pthread_cond_init(&row->MboxCond, &row->MboxCondAttr);
}

ERC MBOX_Init(void)
{
  if (__atomic_load_n(&s_rows, __ATOMIC_ACQUIRE) != nullptr) return 0;
  MBOX_INFO* rows = new MBOX_INFO[NUM_MBOXES + 1]();
  for (int i = 1; i <= NUM_MBOXES; i++) s_initRow(&rows[i]);
  __atomic_store_n(&s_rows, rows, __ATOMIC_RELEASE);
  return 0;
}

ERC L_MBOX_DefineSema(MBOX mbox, SEMA sema)
{
  MBOX_INFO* row = s_row(mbox);
  if (row == nullptr) return -lsMBOX_INVALID;
  if (sema < 0 || sema > NUM_SEMAS) return -lsSEMA_INVALID;
  L_LOCK_vLock(&row->MboxMutex);
  row->MboxSemaphore = sema;
  const bool waiting = row->MboxCount > 0;
  pthread_mutex_unlock(&row->MboxMutex);
  // Mail that came before the binding raised no signal, and later mail raises none either (the
  // mailbox is no longer empty): without this the receiver would sleep on it for ever.
  if (sema != 0 && waiting) L_SEMA_Signal(sema);
  return 0;
}

// Inserts after the last record whose priority is not greater: equal priorities keep sending order.
static void s_insert(MBOX_INFO* row, RTXCMSG* msg)
{
  RTXCMSG* head = row->MboxHeadPtr;
  if (row->MboxTailPtr->MsgPriority <= msg->MsgPriority) {
    row->MboxTailPtr->MsgNext = msg;
    row->MboxTailPtr = msg;
    return;
  }
  if (msg->MsgPriority < head->MsgPriority) {
    msg->MsgNext = head;
    row->MboxHeadPtr = msg;
    return;
  }
  RTXCMSG* at = head;
  while (at->MsgNext != nullptr && at->MsgNext->MsgPriority <= msg->MsgPriority) at = at->MsgNext;
  msg->MsgNext = at->MsgNext;
  at->MsgNext = msg;
}

ERC L_MBOX_Send(MBOX mbox, RTXCMSG* msg, PRIORITY priority, SEMA ackSema)
{
  MBOX_INFO* row = s_row(mbox);
  if (row == nullptr || msg == nullptr) return -lsMBOX_INVALID;
  msg->sema = ackSema;
  msg->MsgPriority = priority;
  msg->task = L_TASK_GetID(0);
  msg->MsgNext = nullptr;
  L_LOCK_vLock(&row->MboxMutex);
  bool wasEmpty = row->MboxHeadPtr == nullptr;
  SEMA arrival = row->MboxSemaphore;
  if (wasEmpty) {
    row->MboxHeadPtr = row->MboxTailPtr = msg;
  } else {
    s_insert(row, msg);
  }
  // one record for one blocked receiver; nobody to wake when none waits
  if (row->MboxReceivers != 0) pthread_cond_signal(&row->MboxCond);
  __atomic_add_fetch(&row->MboxCount, 1, __ATOMIC_RELAXED);
  pthread_mutex_unlock(&row->MboxMutex);
  // Signalled after the unlock so the woken receiver does not block on our mutex. Every
  // empty-to-non-empty change is still followed by a signal; at worst the receiver wakes once
  // to a mailbox it has already drained.
  if (wasEmpty && arrival > 0) L_SEMA_Signal(arrival);
  return 0;
}

enum AckWait { ACK_FOREVER, ACK_TICKS, ACK_SECONDS };

// Clears a stale acknowledgement first, so that only this record's acknowledgement ends the wait.
static ERC s_sendWait(MBOX mbox, RTXCMSG* msg, PRIORITY priority, SEMA ackSema, AckWait how, U32 amount)
{
  if (s_row(mbox) == nullptr || msg == nullptr) return -lsMBOX_INVALID;
  ERC rc = L_SEMA_SetPending(ackSema);
  if (rc != 0) return rc;
  rc = L_MBOX_Send(mbox, msg, priority, ackSema);
  if (rc != 0) return rc;
  switch (how) {
    case ACK_TICKS:
      return L_SEMA_WaitTicks(ackSema, amount);
    case ACK_SECONDS:
      return L_SEMA_WaitSeconds(ackSema, amount);
    default:
      return L_SEMA_Wait(ackSema);
  }
}

ERC L_MBOX_SendWait(MBOX mbox, RTXCMSG* msg, PRIORITY priority, SEMA ackSema)
{
  return s_sendWait(mbox, msg, priority, ackSema, ACK_FOREVER, 0);
}

ERC L_MBOX_SendWaitTicks(MBOX mbox, RTXCMSG* msg, PRIORITY priority, SEMA ackSema, TICKS ticks)
{
  return s_sendWait(mbox, msg, priority, ackSema, ACK_TICKS, ticks);
}

ERC L_MBOX_SendWaitSeconds(MBOX mbox, RTXCMSG* msg, PRIORITY priority, SEMA ackSema, U32 seconds)
{
  return s_sendWait(mbox, msg, priority, ackSema, ACK_SECONDS, seconds);
}

static RTXCMSG* s_pop(MBOX_INFO* row)
{
  RTXCMSG* msg = row->MboxHeadPtr;
  if (msg != nullptr) {
    row->MboxHeadPtr = msg->MsgNext;
    if (row->MboxHeadPtr == nullptr) row->MboxTailPtr = nullptr;
    msg->MsgNext = nullptr;
    __atomic_sub_fetch(&row->MboxCount, 1, __ATOMIC_RELAXED);
  }
  return msg;
}

static RTXCMSG* s_receive(MBOX mbox, bool wait, const struct timespec* deadline)
{
  MBOX_INFO* row = s_row(mbox);
  if (row == nullptr) return nullptr;
  if (wait) L_TASK_vEndPoint();
  L_LOCK_vLock(&row->MboxMutex);
  if (wait && row->MboxHeadPtr == nullptr) {
    L_TASK_Deactivate();
    row->MboxReceivers++;
    int rc = 0;
    while (row->MboxHeadPtr == nullptr && rc != ETIMEDOUT) {
      rc = L_LOCK_iRecover(&row->MboxMutex, L_TASK_iWaitCond(&row->MboxCond, &row->MboxMutex, deadline));
    }
    row->MboxReceivers--;
    L_TASK_Activate();
  }
  RTXCMSG* msg = s_pop(row);
  pthread_mutex_unlock(&row->MboxMutex);
  return msg;
}

U32 L_MBOX_u32Pending(MBOX mbox)
{
  MBOX_INFO* row = s_row(mbox);
  return row != nullptr ? __atomic_load_n(&row->MboxCount, __ATOMIC_RELAXED) : 0;
}

RTXCMSG* L_MBOX_Receive(MBOX mbox) { return s_receive(mbox, false, nullptr); }
RTXCMSG* L_MBOX_ReceiveWait(MBOX mbox) { return s_receive(mbox, true, nullptr); }

RTXCMSG* L_MBOX_ReceiveWaitTicks(MBOX mbox, TICKS ticks)
{
  struct timespec deadline;
  L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
  return s_receive(mbox, true, &deadline);
}

RTXCMSG* L_MBOX_ReceiveWaitSeconds(MBOX mbox, U32 seconds)
{
  struct timespec deadline;
  L_CLOCK_PrepTimeoutSeconds(&deadline, seconds);
  return s_receive(mbox, true, &deadline);
}

ERC L_MBOX_AckMessage(RTXCMSG* msg)
{
  if (msg == nullptr) return -lsMBOX_INVALID;
  return L_SEMA_Signal(msg->sema);
}

void L_MBOX_Debug(void)
{
  MBOX_INFO* rows = __atomic_load_n(&s_rows, __ATOMIC_ACQUIRE);
  log_me("mailbox information (%d total)", rows ? NUM_MBOXES : 0);
  for (int i = 1; rows != nullptr && i <= NUM_MBOXES; i++) {
    MBOX_INFO* row = &rows[i];
    // The dump may run in a signal handler: never wait for a mailbox lock here (-1 = busy).
    int count = -1;
    if (L_LOCK_iRecover(&row->MboxMutex, pthread_mutex_trylock(&row->MboxMutex)) == 0) {
      count = 0;
      for (RTXCMSG* m = row->MboxHeadPtr; m != nullptr; m = m->MsgNext) count++;
      pthread_mutex_unlock(&row->MboxMutex);
    }
    SEMA sema = row->MboxSemaphore;
    log_me("  %02d %s: sema %d (%s) count %d mutex.lock %d", i, str_mailboxes[i], (int)sema,
           get_semaphore_name((U32)sema), count, row->MboxMutex.__data.__lock);
  }
}
