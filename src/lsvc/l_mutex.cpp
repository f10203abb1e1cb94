// Nested mutexes: the service layer counts the nesting, and a plain POSIX mutex is held while the
// row has an owner. The nesting belongs to the holding thread (its kernel thread id), the task
// number is what the row reports: every thread that is no task reads as MAINTHREAD, and two of
// them must not take one another's hold for their own.
#include "l_mutex.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "l_lock.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"

struct MUTEX_INFO {
  std::atomic<TASK> OwningTaskID;  // 0 = free
  std::atomic<pid_t> OwningThread; // 0 = free
  U32 NestLevel;                   // touched only by the owner
  std::atomic<U32> Waiting;        // tasks in a blocking lock of it
  pthread_mutex_t MutexStruct;
};

enum LockMode { LOCK_TRY, LOCK_WAIT, LOCK_UNTIL };

static MUTEX_INFO* s_rows;  // index = number; 0 unused

static pid_t s_thread(void)
{
  static thread_local pid_t tid = (pid_t)syscall(SYS_gettid);
  return tid;
}

static MUTEX_INFO* s_row(MUTEX mutex)
{
  MUTEX_INFO* rows = __atomic_load_n(&s_rows, __ATOMIC_ACQUIRE);
  return rows != nullptr && mutex >= 1 && mutex <= NUM_MUTEXES ? &rows[mutex] : nullptr;
}

ERC MUTEX_Init(void)
{
  if (__atomic_load_n(&s_rows, __ATOMIC_ACQUIRE) != nullptr) return 0;
  MUTEX_INFO* rows = new MUTEX_INFO[NUM_MUTEXES + 1]();
  for (int i = 1; i <= NUM_MUTEXES; i++) L_LOCK_vInit(&rows[i].MutexStruct, false);
  __atomic_store_n(&s_rows, rows, __ATOMIC_RELEASE);
  return 0;
}

// A task in a blocking lock, counted also when L_TASK_Terminate ends it there (its thread unwinds).
struct WaitCount {
  explicit WaitCount(std::atomic<U32>& n) : n_(n) { n_.fetch_add(1); }
  ~WaitCount() { n_.fetch_sub(1); }
  WaitCount(const WaitCount&) = delete;
  WaitCount& operator=(const WaitCount&) = delete;
  std::atomic<U32>& n_;
};

static int s_acquire(MUTEX_INFO* row, LockMode mode, const struct timespec* deadline)
{
  // A free mutex is taken at once: the task never waits, so it stays active (no clock reads).
  const int now = pthread_mutex_trylock(&row->MutexStruct);
  if (mode == LOCK_TRY || now != EBUSY) return now;
  L_TASK_Deactivate();
  int rc;
  {
    const WaitCount counted(row->Waiting);
    while ((rc = L_TASK_iWaitMutex(&row->MutexStruct, mode == LOCK_WAIT ? nullptr : deadline)) == EINTR) {
    }
  }
  L_TASK_Activate();
  return rc;
}

// A holder that died (a task ended by L_TASK_Terminate) leaves its nesting behind: start afresh.
static bool s_take(MUTEX_INFO* row, LockMode mode, const struct timespec* deadline)
{
  int rc = s_acquire(row, mode, deadline);
  if (rc == EOWNERDEAD) row->NestLevel = 0;
  return L_LOCK_iRecover(&row->MutexStruct, rc) == 0;
}

static ERC s_lock(MUTEX mutex, LockMode mode, const struct timespec* deadline)
{
  MUTEX_INFO* row = s_row(mutex);
  if (row == nullptr) return -lsMUTEX_INVALID;
  if (mode != LOCK_TRY) L_TASK_vEndPoint();
  const pid_t me = s_thread();
  if (row->OwningThread.load() != me) {
    if (!s_take(row, mode, deadline)) return -lsMUTEX_BUSY;
    row->OwningThread.store(me);
    row->OwningTaskID.store(L_TASK_GetID(0));
  }
  return row->NestLevel++ == 0 ? 0 : -lsMUTEX_NESTED;
}

ERC L_MUTEX_Lock(MUTEX mutex) { return s_lock(mutex, LOCK_TRY, nullptr); }
ERC L_MUTEX_LockWait(MUTEX mutex) { return s_lock(mutex, LOCK_WAIT, nullptr); }

ERC L_MUTEX_LockTime(MUTEX mutex, TICKS ticks)
{
  struct timespec deadline;
  L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
  return s_lock(mutex, LOCK_UNTIL, &deadline);
}

ERC L_MUTEX_Unlock(MUTEX mutex)
{
  MUTEX_INFO* row = s_row(mutex);
  if (row == nullptr) return -lsMUTEX_INVALID;
  if (row->OwningThread.load() != s_thread() || row->NestLevel == 0) return -lsMUTEX_BUSY;
  if (--row->NestLevel != 0) return -lsMUTEX_NESTED;
  row->OwningTaskID.store(0);
  row->OwningThread.store(0);
  pthread_mutex_unlock(&row->MutexStruct);
  return 0;
}

ERC L_MUTEX_UnlockToWaiter(MUTEX mutex)
{
  const ERC rc = L_MUTEX_Unlock(mutex);
  MUTEX_INFO* row = s_row(mutex);
  if (rc != 0 || row == nullptr) return rc;
  // A woken waiter takes the mutex within microseconds; the caller gives up its processor meanwhile.
  const U64 end = L_CLOCK_qwGetTimeInMicros() + 10000;
  while (row->Waiting.load() != 0 && row->OwningThread.load() == 0 && L_CLOCK_qwGetTimeInMicros() < end) sched_yield();
  return rc;
}

TASK L_MUTEX_GetOwnerTaskID(MUTEX mutex)
{
  MUTEX_INFO* row = s_row(mutex);
  return row != nullptr ? row->OwningTaskID.load() : -lsMUTEX_INVALID;
}

U32 L_MUTEX_u32Waiting(MUTEX mutex)
{
  MUTEX_INFO* row = s_row(mutex);
  return row != nullptr ? row->Waiting.load() : 0;
}

void L_MUTEX_Debug(void)
{
  MUTEX_INFO* rows = __atomic_load_n(&s_rows, __ATOMIC_ACQUIRE);
  log_me("mutex information (%d total)", rows ? NUM_MUTEXES : 0);
  for (int i = 1; rows != nullptr && i <= NUM_MUTEXES; i++) {
    TASK owner = rows[i].OwningTaskID.load();
    log_me("  %02d %s: task #%d (%s) nest %d mutex.lock %d", i, str_mutexes[i], (int)owner,
           get_task_name((U32)owner), (int)rows[i].NestLevel, rows[i].MutexStruct.__data.__lock);
  }
}
