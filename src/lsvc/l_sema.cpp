// Binary semaphores and the one wait routine behind L_SEMA_Wait, its timed forms and
// L_SEMA_WaitMultiple. A waiter marks every listed semaphore with its task and its thread's
// wake word, then sleeps on that word; a signal wakes the one thread recorded on the
// semaphore, and enters the kernel only when that thread is asleep there.
#include "l_sema.h"

#include <errno.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "l_lock.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"

static const U8 STATE_WAITING = 0x01;
static const U8 STATE_SIGNALLED = 0x02;
static const size_t SMALL_LIST = 32;

// A thread's wake word: 0 armed, 1 woken, 2 asleep in the kernel. Words are never freed: one
// a signaller read just before its thread left only gives a spurious wake to the thread that
// has it next, which re-checks its list and sleeps again.
struct WAKER {
  std::atomic<U32> word{0};
  WAKER* pNext = nullptr;
};
static_assert(sizeof(std::atomic<U32>) == sizeof(U32), "the kernel waits on the word itself");

static std::mutex s_wakerLock;
static WAKER* s_pFreeWakers;

struct WAKER_HOLD {
  WAKER* p;
  WAKER_HOLD()
  {
    std::lock_guard<std::mutex> lock(s_wakerLock);
    p = s_pFreeWakers ? s_pFreeWakers : new WAKER;
    if (p == s_pFreeWakers) s_pFreeWakers = p->pNext;
  }
  ~WAKER_HOLD()
  {
    std::lock_guard<std::mutex> lock(s_wakerLock);
    p->pNext = s_pFreeWakers;
    s_pFreeWakers = p;
  }
};
static thread_local WAKER_HOLD s_myWaker;

static long s_futex(std::atomic<U32>* word, int op, U32 value, const struct timespec* deadline)
{
  return syscall(SYS_futex, reinterpret_cast<U32*>(word), op, value, deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
}

static void s_wake(WAKER* w)
{
  if (w->word.exchange(1) == 2) s_futex(&w->word, FUTEX_WAKE_PRIVATE, 1, nullptr);
}

struct SEMA_INFO {
  std::atomic<U8> u8SemaState;
  std::atomic<TASK> WaitingTaskID;
  std::atomic<WAKER*> pWaker;  // of the waiting thread
  U64 u64FireTimestamp;
  pthread_mutex_t SemaMutex;
};

static SEMA_INFO* s_rows;  // index = number; 0 unused

static SEMA_INFO* s_table(void) { return __atomic_load_n(&s_rows, __ATOMIC_ACQUIRE); }
static bool s_inRange(SEMA sema) { return sema >= 1 && sema <= NUM_SEMAS; }

static SEMA_INFO* s_row(SEMA sema)
{
  SEMA_INFO* rows = s_table();
  return rows != nullptr && s_inRange(sema) ? &rows[sema] : nullptr;
}

ERC SEMA_Init(void)
{
  if (s_table() != nullptr) return 0;
  SEMA_INFO* rows = new SEMA_INFO[NUM_SEMAS + 1]();
  for (int i = 1; i <= NUM_SEMAS; i++) L_LOCK_vInit(&rows[i].SemaMutex, false);
  __atomic_store_n(&s_rows, rows, __ATOMIC_RELEASE);
  return 0;
}

ERC L_SEMA_Signal(SEMA sema) { return L_SEMA_SignalStamped(sema, L_CLOCK_qwGetTimeInNans()); }

ERC L_SEMA_SignalStamped(SEMA sema, U64 stampNanos)
{
  SEMA_INFO* row = s_row(sema);
  if (row == nullptr) return -lsSEMA_INVALID;
  L_LOCK_vLock(&row->SemaMutex);
  U8 state = row->u8SemaState.load();
  if (state & STATE_SIGNALLED) {
    pthread_mutex_unlock(&row->SemaMutex);
    return -lsSEMA_OVERRUN;
  }
  row->u64FireTimestamp = stampNanos;
  row->u8SemaState.store(state | STATE_SIGNALLED);
  WAKER* waiter = (state & STATE_WAITING) ? row->pWaker.load() : nullptr;
  pthread_mutex_unlock(&row->SemaMutex);
  // Woken outside the row's mutex, which the waiter takes again as soon as it runs. A waiter
  // that has left meanwhile only re-checks its list.
  if (waiter != nullptr) s_wake(waiter);
  return 0;
}

ERC L_SEMA_SignalMultiple(const SEMA* list)
{
  if (list == nullptr || s_table() == nullptr) return -lsSEMA_INVALID;
  bool any = false;
  for (const SEMA* p = list; *p != 0; p++) {
    if (!s_inRange(*p)) continue;
    any = true;
    L_SEMA_Signal(*p);
  }
  return any ? 0 : -lsSEMA_INVALID;
}

// ---- waiting ----

// The in-range numbers of a wait list, sorted and without repeats: the semaphore mutexes are
// always taken in ascending order, so two tasks waiting on overlapping lists cannot deadlock.
struct WaitSet {
  SEMA small[SMALL_LIST];
  std::vector<SEMA> large;
  SEMA* ids = small;
  size_t count = 0;
};

static bool s_buildSet(const SEMA* list, WaitSet* set)
{
  size_t n = 0;
  for (const SEMA* p = list; *p != 0; p++) n += s_inRange(*p) ? 1 : 0;
  if (n == 0) return false;
  if (n > SMALL_LIST) {
    set->large.resize(n);
    set->ids = set->large.data();
  }
  for (const SEMA* p = list; *p != 0; p++) {
    if (s_inRange(*p)) set->ids[set->count++] = *p;
  }
  std::sort(set->ids, set->ids + set->count);
  set->count = (size_t)(std::unique(set->ids, set->ids + set->count) - set->ids);
  return true;
}

static void s_lockSet(SEMA_INFO* rows, const WaitSet& set)
{
  for (size_t i = 0; i < set.count; i++) L_LOCK_vLock(&rows[set.ids[i]].SemaMutex);
}

static void s_unlockSet(SEMA_INFO* rows, const WaitSet& set)
{
  for (size_t i = set.count; i-- > 0;) pthread_mutex_unlock(&rows[set.ids[i]].SemaMutex);
}

static bool s_anySignalled(SEMA_INFO* rows, const WaitSet& set)
{
  for (size_t i = 0; i < set.count; i++) {
    if (rows[set.ids[i]].u8SemaState.load() & STATE_SIGNALLED) return true;
  }
  return false;
}

static void s_markWaiting(SEMA_INFO* rows, const WaitSet& set, TASK me, WAKER* w)
{
  for (size_t i = 0; i < set.count; i++) {
    SEMA_INFO* row = &rows[set.ids[i]];
    row->WaitingTaskID.store(me);
    row->pWaker.store(w);
    row->u8SemaState.fetch_or(STATE_WAITING);
  }
}

static void s_dropMark(SEMA_INFO* row)
{
  row->u8SemaState.fetch_and((U8)~STATE_WAITING);
  row->WaitingTaskID.store(0);
  row->pWaker.store(nullptr);
}

static void s_clearWaiting(SEMA_INFO* rows, const WaitSet& set)
{
  for (size_t i = 0; i < set.count; i++) s_dropMark(&rows[set.ids[i]]);
}

// A waiting mark left by a task that was ended inside its wait is dropped: the task can
// never take the semaphore. Called with the row's mutex held.
static bool s_hasLiveWaiter(SEMA_INFO* row)
{
  if (!(row->u8SemaState.load() & STATE_WAITING)) return false;
  if (L_TASK_bIsRunning(row->WaitingTaskID.load())) return true;
  s_dropMark(row);
  return false;
}

// Among the signalled semaphores, the one signalled first; equal stamps keep the one listed first.
static SEMA s_takeOldest(SEMA_INFO* rows, const SEMA* list)
{
  SEMA chosen = 0;
  U64 stamp = 0;
  for (const SEMA* p = list; *p != 0; p++) {
    if (!s_inRange(*p) || !(rows[*p].u8SemaState.load() & STATE_SIGNALLED)) continue;
    if (chosen == 0 || rows[*p].u64FireTimestamp < stamp) {
      chosen = *p;
      stamp = rows[*p].u64FireTimestamp;
    }
  }
  if (chosen != 0) rows[chosen].u8SemaState.fetch_and((U8)~STATE_SIGNALLED);
  return chosen;
}

static bool s_before(const struct timespec& a, const struct timespec& b)
{
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Sleeps on the caller's wake word until a listed semaphore is signalled or the deadline passes,
// waking at the next expiry of the timers this wait delivers (timerDue, ~0 for none) to signal it.
// The word is armed before the list is checked: a signal after the check finds it armed or
// asleep, never missed.
static ERC s_sleep(SEMA_INFO* rows, const WaitSet& set, WAKER* w, const struct timespec* deadline, TASK me,
                   U64 timerDue)
{
  ERC rc = 0;
  L_TASK_Deactivate();
  for (;;) {
    w->word.store(0);
    if (s_anySignalled(rows, set)) break;
    U32 armed = 0;
    if (!w->word.compare_exchange_strong(armed, 2)) continue;  // woken meanwhile
    const struct timespec* until = deadline;
    struct timespec expiry;
    bool forTimer = false;
    if (timerDue != ~0ull) {
      L_CLOCK_vDeadlineAt(&expiry, timerDue);
      forTimer = deadline == nullptr || s_before(expiry, *deadline);
      if (forTimer) until = &expiry;
    }
    if (L_TASK_lWaitFutex(reinterpret_cast<U32*>(&w->word), 2, until) == -1 && errno == ETIMEDOUT) {
      if (forTimer) {
        w->word.store(0);  // the expiry's own signal then wakes nobody
        timerDue = L_TIMER_qwTakeOverForWait(me, set.ids, set.count);
        continue;
      }
      if (!s_anySignalled(rows, set)) rc = -lsTIMEOUT;
      break;
    }
  }
  L_TASK_Activate();
  return rc;
}

static SEMA s_wait(const SEMA* list, const struct timespec* deadline)
{
  L_TASK_vEndPoint();
  SEMA_INFO* rows = s_table();
  WaitSet set;
  if (rows == nullptr || list == nullptr || !s_buildSet(list, &set)) return -lsSEMA_INVALID;
  L_TASK_vEnsureTable();
  TASK me = L_TASK_GetID(0);
  // Before the list is looked at: an expiry that fell due while the task was busy is signalled
  // with its due time, and so taken in the order it would have been.
  const U64 timerDue = L_TIMER_qwTakeOverForWait(me, set.ids, set.count);
  s_lockSet(rows, set);
  for (size_t i = 0; i < set.count; i++) {
    if (s_hasLiveWaiter(&rows[set.ids[i]])) {
      s_unlockSet(rows, set);
      L_TIMER_qwTakeOverForWait(me, nullptr, 0);  // gives its timers back: this wait never runs
      return -lsSEMA_WAIT_CONFLICT;
    }
  }
  // Signalled already: taken without sleeping and without marking anything.
  if (s_anySignalled(rows, set)) {
    SEMA result = s_takeOldest(rows, list);
    s_unlockSet(rows, set);
    return result;
  }
  WAKER* w = s_myWaker.p;
  s_markWaiting(rows, set, me, w);
  s_unlockSet(rows, set);
  ERC rc = s_sleep(rows, set, w, deadline, me, timerDue);
  s_lockSet(rows, set);
  SEMA result = rc == 0 ? s_takeOldest(rows, list) : rc;
  s_clearWaiting(rows, set);
  s_unlockSet(rows, set);
  return result;
}

static ERC s_waitOne(SEMA sema, const struct timespec* deadline)
{
  if (!s_inRange(sema)) return -lsSEMA_INVALID;
  SEMA list[2] = {sema, 0};
  SEMA rc = s_wait(list, deadline);
  return rc > 0 ? 0 : rc;
}

ERC L_SEMA_Wait(SEMA sema) { return s_waitOne(sema, nullptr); }

ERC L_SEMA_WaitTicks(SEMA sema, TICKS ticks)
{
  struct timespec deadline;
  L_CLOCK_PrepTimeoutTicks(&deadline, ticks);
  return s_waitOne(sema, &deadline);
}

ERC L_SEMA_WaitSeconds(SEMA sema, U32 seconds)
{
  struct timespec deadline;
  L_CLOCK_PrepTimeoutSeconds(&deadline, seconds);
  return s_waitOne(sema, &deadline);
}

SEMA L_SEMA_WaitMultiple(const SEMA* list) { return s_wait(list, nullptr); }

// ---- state ----

ERC L_SEMA_SetPending(SEMA sema)
{
  SEMA_INFO* row = s_row(sema);
  if (row == nullptr) return -lsSEMA_INVALID;
  L_LOCK_vLock(&row->SemaMutex);
  if (!s_hasLiveWaiter(row)) row->u8SemaState.store(0);
  pthread_mutex_unlock(&row->SemaMutex);
  return 0;
}

ERC L_SEMA_SetPendingMultiple(const SEMA* list)
{
  if (list == nullptr || s_table() == nullptr) return -lsSEMA_INVALID;
  for (const SEMA* p = list; *p != 0; p++) {
    if (s_inRange(*p)) L_SEMA_SetPending(*p);
  }
  return 0;
}

TASK L_SEMA_GetWaitingTaskID(SEMA sema)
{
  SEMA_INFO* row = s_row(sema);
  if (row == nullptr) return -lsSEMA_INVALID;
  L_LOCK_vLock(&row->SemaMutex);
  s_hasLiveWaiter(row);
  U8 state = row->u8SemaState.load();
  TASK result = (state & STATE_WAITING) ? row->WaitingTaskID.load()
                : (state & STATE_SIGNALLED) ? -lsSEMA_DONE
                                            : -lsSEMA_PENDING;
  pthread_mutex_unlock(&row->SemaMutex);
  return result;
}

void L_SEMA_vForgetWaitsOf(TASK task)
{
  L_TIMER_vGiveBackOf(task);
  SEMA_INFO* rows = s_table();
  if (rows == nullptr) return;
  for (SEMA s = 1; s <= NUM_SEMAS; s++) {
    SEMA_INFO* row = &rows[s];
    L_LOCK_vLock(&row->SemaMutex);
    if ((row->u8SemaState.load() & STATE_WAITING) && row->WaitingTaskID.load() == task) s_dropMark(row);
    pthread_mutex_unlock(&row->SemaMutex);
  }
}

void L_SEMA_Debug(void)
{
  static const char* const stateNames[] = {"pending", "waiting", "done", "reset"};
  SEMA_INFO* rows = s_table();
  log_me("semaphore information (%d total)", rows ? NUM_SEMAS : 0);
  for (int i = 1; rows != nullptr && i <= NUM_SEMAS; i++) {
    U8 state = rows[i].u8SemaState.load() & 3;
    TASK waiter = rows[i].WaitingTaskID.load();
    log_me("  %03d %s: %s task #%d (%s) mutex.lock %d", i, str_semaphores[i], stateNames[state], (int)waiter,
           get_task_name((U32)waiter), rows[i].SemaMutex.__data.__lock);
  }
}
