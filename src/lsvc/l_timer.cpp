// Service-layer clock and timers. The armed timers' due times are kept here; the timer thread
// sleeps on a futex until the earliest that it delivers, and a task waiting on a cycling
// timer's semaphore wakes at that timer's expiry itself (l_sema.cpp asks for the due time).
#include "l_timer.h"

#include <errno.h>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"

static const int TIMER_THREAD_PRIORITY = 98;
static const U64 NANOS_PER_SECOND = 1000000000ull;

static const U64 NEVER = ~0ull;

static TIMER_INFO* s_timers;  // NUM_TIMERS slots once TIMER_Init succeeded
static pthread_mutex_t s_allocLock = PTHREAD_MUTEX_INITIALIZER;
static std::atomic<U32> s_firedCount{0};
static std::atomic<U32> s_queuedCount{0};
static std::atomic<U32> s_threadWakes{0};

// Guards every timer's state, due time and deliverer, the list and the thread's plan.
static pthread_mutex_t s_lock = PTHREAD_MUTEX_INITIALIZER;
static std::vector<TIMER_INFO*>* s_pAll;  // the table's slots and the timers kept outside it
static U64 s_plannedNs = NEVER;          // when the timer thread wakes next
static std::atomic<U32> s_threadWord{0};  // changed (and woken) when the plan must be made again
static std::atomic<bool> s_threadRuns{false};

// ---- clock ----

static U64 s_monotonicNanos(void)
{
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (U64)ts.tv_sec * NANOS_PER_SECOND + (U64)ts.tv_nsec;
}

static U64 s_origin(void)
{
  static const U64 origin = s_monotonicNanos();
  return origin;
}

U64 L_CLOCK_qwGetTimeInNans(void)
{
  U64 origin = s_origin();
  return s_monotonicNanos() - origin;
}

U64 L_CLOCK_qwGetTimeInMicros(void) { return L_CLOCK_qwGetTimeInNans() / 1000; }
U64 L_CLOCK_qwGetTimeInMillis(void) { return L_CLOCK_qwGetTimeInNans() / 1000000; }
U64 L_CLOCK_qwGetTimeInTicks(void) { return L_CLOCK_qwGetTimeInMillis(); }

static void s_addToNow(struct timespec* deadline, U64 seconds, U64 nanos)
{
  s_origin();
  clock_gettime(CLOCK_MONOTONIC, deadline);
  U64 ns = (U64)deadline->tv_nsec + nanos;
  deadline->tv_sec += (time_t)(seconds + ns / NANOS_PER_SECOND);
  deadline->tv_nsec = (long)(ns % NANOS_PER_SECOND);
}

void L_CLOCK_PrepTimeoutTicks(struct timespec* deadline, TICKS ticks)
{
  s_addToNow(deadline, ticks / 1000, (U64)(ticks % 1000) * 1000000);
}

void L_CLOCK_PrepTimeoutSeconds(struct timespec* deadline, U32 seconds)
{
  s_addToNow(deadline, seconds, 0);
}

void L_CLOCK_StoreTimerspec(struct itimerspec* spec, TICKS startTicks, TICKS recurTicks)
{
  spec->it_value.tv_sec = (time_t)(startTicks / 1000);
  spec->it_value.tv_nsec = (long)(startTicks % 1000) * 1000000;
  spec->it_interval.tv_sec = (time_t)(recurTicks / 1000);
  spec->it_interval.tv_nsec = (long)(recurTicks % 1000) * 1000000;
}

U32 L_CLOCK_ScanTimerspec(const struct itimerspec* spec)
{
  U64 ms = (U64)spec->it_value.tv_sec * 1000 + ((U64)spec->it_value.tv_nsec + 500000) / 1000000;
  return (U32)ms;
}

void L_CLOCK_Sleep(TICKS ticks)
{
  L_TASK_vEndPoint();
  struct timespec left = {(time_t)(ticks / 1000), (long)(ticks % 1000) * 1000000};
  while (L_TASK_iSleep(&left) != 0 && errno == EINTR) {
  }
}

BOOLEAN L_CLOCK_bGatePassesAt(L_CLOCK_GATE* gate, U64 nowMs, U32 gapMs)
{
  if (gate->bPassed && nowMs - gate->qwLastPassMs < gapMs) return FALSE;
  gate->bPassed = TRUE;
  gate->qwLastPassMs = nowMs;
  return TRUE;
}

BOOLEAN L_CLOCK_bGatePasses(L_CLOCK_GATE* gate, U32 gapMs)
{
  return L_CLOCK_bGatePassesAt(gate, L_CLOCK_qwGetTimeInMillis(), gapMs);
}

// ---- expiry path ----

static U8 s_state(const TIMER_INFO* t) { return __atomic_load_n(&t->u8TimerState, __ATOMIC_ACQUIRE); }
static void s_setState(TIMER_INFO* t, U8 state) { __atomic_store_n(&t->u8TimerState, state, __ATOMIC_RELEASE); }
static SEMA s_sema(const TIMER_INFO* t) { return __atomic_load_n(&t->Semaphore, __ATOMIC_ACQUIRE); }
static TASK s_owner(const TIMER_INFO* t) { return __atomic_load_n(&t->OwningTaskID, __ATOMIC_ACQUIRE); }

void L_CLOCK_vDeadlineAt(struct timespec* deadline, U64 nanos)
{
  U64 at = s_origin() + nanos;
  deadline->tv_sec = (time_t)(at / NANOS_PER_SECOND);
  deadline->tv_nsec = (long)(at % NANOS_PER_SECOND);
}

// An expiry found at nowNs, with s_lock held: counted, the timer moved on (a cycling timer to
// its first due time after now: expiries it slept through are one, as a binary semaphore holds
// one), and its semaphore and due time added to the signals to give once s_lock is let go.
struct Expiry {
  SEMA sema;
  U64 dueNs;
};
typedef std::vector<Expiry> Expiries;

static void s_expire(TIMER_INFO* t, U64 nowNs, Expiries* out)
{
  s_firedCount.fetch_add(1, std::memory_order_relaxed);
  s_queuedCount.fetch_add(1, std::memory_order_relaxed);
  __atomic_fetch_add(&t->timer_fired_count, 1, __ATOMIC_RELAXED);
  __atomic_fetch_add(&t->timer_queue_count, 1, __ATOMIC_RELAXED);
  const U64 due = t->qwDueNs;
  if (s_state(t) == TIMER_CYCLING) {
    const U64 period = (U64)t->u32PeriodMs * 1000000ull;
    t->qwDueNs = due + period * ((nowNs - due) / period + 1);
  } else {
    s_setState(t, TIMER_IDLE);
    t->qwDueNs = 0;
    t->DeliveringTaskID = 0;
  }
  SEMA sema = s_sema(t);
  if (sema > 0) out->push_back({sema, due});
}

static void s_signal(const Expiries& list)
{
  for (const Expiry& e : list) L_SEMA_SignalStamped(e.sema, e.dueNs);
}

static bool s_armed(const TIMER_INFO* t) { return s_state(t) != TIMER_IDLE && t->qwDueNs != 0; }

// The timer thread makes its plan again (s_lock held): woken only when the new due time comes
// before the one it sleeps to.
static void s_replan(U64 dueNs)
{
  if (dueNs >= s_plannedNs) return;
  s_plannedNs = dueNs;
  s_threadWord.fetch_add(1, std::memory_order_release);
  syscall(SYS_futex, reinterpret_cast<U32*>(&s_threadWord), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

static void s_raisePriority(void)
{
#ifdef KORVEL_HOST
  log_me("[%d]%s: SCHED_FIFO %d not applied on the host", __LINE__, __func__, TIMER_THREAD_PRIORITY);
#else
  struct sched_param param = {};
  param.sched_priority = TIMER_THREAD_PRIORITY;
  int rc = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
  if (rc != 0) log_me("[%d]%s: pthread_setschedparam %d", __LINE__, __func__, rc);
#endif
}

static void* s_timerThread(void*)
{
  s_raisePriority();
  s_threadRuns.store(true, std::memory_order_release);
  Expiries due;
  pthread_mutex_lock(&s_lock);
  for (;;) {
    const U64 now = L_CLOCK_qwGetTimeInNans();
    U64 next = NEVER;
    due.clear();
    for (TIMER_INFO* t : *s_pAll) {
      if (!s_armed(t) || t->DeliveringTaskID != 0) continue;
      if (t->qwDueNs <= now) s_expire(t, now, &due);
      if (s_armed(t) && t->qwDueNs < next) next = t->qwDueNs;
    }
    s_plannedNs = next;
    const U32 word = s_threadWord.load(std::memory_order_acquire);
    pthread_mutex_unlock(&s_lock);
    s_signal(due);
    struct timespec at;
    if (next != NEVER) L_CLOCK_vDeadlineAt(&at, next);
    syscall(SYS_futex, reinterpret_cast<U32*>(&s_threadWord), FUTEX_WAIT_BITSET_PRIVATE, word,
            next != NEVER ? &at : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY);
    s_threadWakes.fetch_add(1, std::memory_order_relaxed);
    pthread_mutex_lock(&s_lock);
  }
  return nullptr;
}

// ---- taken over by waits ----

static bool s_listed(const SEMA* ids, size_t count, SEMA sema)
{
  return sema > 0 && std::binary_search(ids, ids + count, sema);
}

U64 L_TIMER_qwTakeOverForWait(TASK me, const SEMA* ids, size_t count)
{
  // Only a table task: every other thread is MAINTHREAD, and one of them may end unseen.
  if (me <= 0 || me > NUM_TASKS || __atomic_load_n(&s_timers, __ATOMIC_ACQUIRE) == nullptr) return NEVER;
  static thread_local Expiries due;  // kept: no allocation at every wait
  due.clear();
  U64 next = NEVER;
  pthread_mutex_lock(&s_lock);
  const U64 now = L_CLOCK_qwGetTimeInNans();
  for (TIMER_INFO* t : *s_pAll) {
    if (!s_armed(t)) continue;
    const bool listed = s_listed(ids, count, s_sema(t));
    if (s_owner(t) != me || s_state(t) != TIMER_CYCLING || !listed) {
      // Its deliverer waits for other semaphores now, or another task waits for its semaphore.
      if (t->DeliveringTaskID != 0 && (t->DeliveringTaskID == me || listed)) {
        t->DeliveringTaskID = 0;
        s_replan(t->qwDueNs);
      }
      continue;
    }
    t->DeliveringTaskID = me;
    if (t->qwDueNs <= now) s_expire(t, now, &due);
    if (t->qwDueNs < next) next = t->qwDueNs;
  }
  pthread_mutex_unlock(&s_lock);
  s_signal(due);
  return next;
}

void L_TIMER_vGiveBackOf(TASK task)
{
  if (task <= 0 || __atomic_load_n(&s_timers, __ATOMIC_ACQUIRE) == nullptr) return;
  pthread_mutex_lock(&s_lock);
  for (TIMER_INFO* t : *s_pAll) {
    if (t->DeliveringTaskID != task) continue;
    t->DeliveringTaskID = 0;
    if (s_armed(t)) s_replan(t->qwDueNs);
  }
  pthread_mutex_unlock(&s_lock);
}

U32 L_TIMER_u32ThreadWakes(void) { return s_threadWakes.load(std::memory_order_relaxed); }

// ---- slots ----

static void s_disarmLocked(TIMER_INFO* t)
{
  s_setState(t, TIMER_IDLE);
  t->qwDueNs = 0;
  t->u32PeriodMs = 0;
  t->DeliveringTaskID = 0;
}

static void s_disarm(TIMER_INFO* t)
{
  pthread_mutex_lock(&s_lock);
  s_disarmLocked(t);
  pthread_mutex_unlock(&s_lock);
}

static void s_list(TIMER_INFO* t)
{
  pthread_mutex_lock(&s_lock);
  if (std::find(s_pAll->begin(), s_pAll->end(), t) == s_pAll->end()) s_pAll->push_back(t);
  pthread_mutex_unlock(&s_lock);
}

static bool s_callerOwns(const TIMER_INFO* t)
{
  return t != nullptr && s_owner(t) != 0 && s_owner(t) == L_TASK_GetID(0);
}

// SIGUSR1 once carried the expiries; one sent now by anyone is ignored, as it was then.
static void s_ignoreUsr1(void)
{
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGUSR1, &sa, nullptr);
}

// A fork (a death test, a spawned helper) copies s_lock as another thread held it: the timer
// thread and every task's wait take it briefly. Taken across the fork, it is free on both sides.
static void s_lockForFork(void) { pthread_mutex_lock(&s_lock); }
static void s_unlockAfterFork(void) { pthread_mutex_unlock(&s_lock); }

ERC TIMER_Init(void)
{
  if (s_timers != nullptr) return 0;
  TIMER_INFO* slots = new TIMER_INFO[NUM_TIMERS]();
  s_ignoreUsr1();
  static bool s_forkSafe = pthread_atfork(s_lockForFork, s_unlockAfterFork, s_unlockAfterFork) == 0;
  (void)s_forkSafe;
  pthread_mutex_lock(&s_lock);
  if (s_pAll == nullptr) s_pAll = new std::vector<TIMER_INFO*>();
  for (int i = 0; i < NUM_TIMERS; i++) s_pAll->push_back(&slots[i]);
  pthread_mutex_unlock(&s_lock);
  if (L_UTILS_threadCreateSimpleThread("timer", s_timerThread, nullptr) == 0) {
    pthread_mutex_lock(&s_lock);
    s_pAll->clear();
    pthread_mutex_unlock(&s_lock);
    delete[] slots;
    return -lsNO_TIMER;
  }
  while (!s_threadRuns.load(std::memory_order_acquire)) sched_yield();
  __atomic_store_n(&s_timers, slots, __ATOMIC_RELEASE);
  return 0;
}

TIMER_INFO* L_TIMER_Allocate(void)
{
  TIMER_INFO* slots = __atomic_load_n(&s_timers, __ATOMIC_ACQUIRE);
  if (slots == nullptr) return nullptr;
  TASK me = L_TASK_GetID(0);
  TIMER_INFO* found = nullptr;
  pthread_mutex_lock(&s_allocLock);
  for (int i = 0; i < NUM_TIMERS && found == nullptr; i++) {
    if (s_owner(&slots[i]) == 0) found = &slots[i];
  }
  if (found != nullptr) {
    s_disarm(found);
    __atomic_store_n(&found->Semaphore, 0, __ATOMIC_RELEASE);
    __atomic_store_n(&found->OwningTaskID, me, __ATOMIC_RELEASE);
  }
  pthread_mutex_unlock(&s_allocLock);
  return found;
}

TIMER_INFO* L_TIMER_Start(TIMER_INFO* timer, TICKS startTicks, TICKS recurTicks, SEMA sema)
{
  if (timer == nullptr) timer = L_TIMER_Allocate();
  if (!s_callerOwns(timer)) return nullptr;
  if (s_state(timer) != TIMER_IDLE) s_disarm(timer);
  if (sema >= 0) __atomic_store_n(&timer->Semaphore, sema, __ATOMIC_RELEASE);
  SEMA current = s_sema(timer);
  if (current > 0) L_SEMA_SetPending(current);
  TICKS first = startTicks;
  if (startTicks == 0) {
    if (current > 0) L_SEMA_Signal(current);
    if (recurTicks == 0) return timer;
    first = recurTicks;
  }
  pthread_mutex_lock(&s_lock);
  timer->u32PeriodMs = recurTicks;
  timer->qwDueNs = L_CLOCK_qwGetTimeInNans() + (U64)first * 1000000ull;
  timer->DeliveringTaskID = 0;
  s_setState(timer, recurTicks != 0 ? TIMER_CYCLING : TIMER_RUNNING);
  s_replan(timer->qwDueNs);
  pthread_mutex_unlock(&s_lock);
  return timer;
}

ERC L_TIMER_Stop(TIMER_INFO* timer)
{
  if (!s_callerOwns(timer)) return -lsTIMER_ILLEGAL;
  if (s_state(timer) == TIMER_IDLE) return -lsTIMER_INACTIVE;
  s_disarm(timer);
  return 0;
}

ERC L_TIMER_Release(TIMER_INFO* timer)
{
  if (__atomic_load_n(&s_timers, __ATOMIC_ACQUIRE) == nullptr) return -lsTIMER_UNINIT;
  if (!s_callerOwns(timer)) return -lsTIMER_ILLEGAL;
  if (s_state(timer) != TIMER_IDLE) s_disarm(timer);
  pthread_mutex_lock(&s_allocLock);
  __atomic_store_n(&timer->OwningTaskID, 0, __ATOMIC_RELEASE);
  pthread_mutex_unlock(&s_allocLock);
  return 0;
}

U32 L_TIMER_GetRemaining(TIMER_INFO* timer)
{
  if (timer == nullptr || s_owner(timer) == 0) return 0;
  pthread_mutex_lock(&s_lock);
  const U64 due = s_armed(timer) ? timer->qwDueNs : 0;
  pthread_mutex_unlock(&s_lock);
  if (due == 0) return 0;
  const U64 now = L_CLOCK_qwGetTimeInNans();
  return due <= now ? 0 : (U32)((due - now + 500000) / 1000000);
}

U32 L_TIMER_GetElapsed(TICKS* since)
{
  TICKS now = (TICKS)L_CLOCK_qwGetTimeInTicks();
  if (since == nullptr) return 0;
  TICKS elapsed = now - *since;
  *since = now;
  return elapsed;
}

ERC L_TIMER_InitTimer(TIMER_INFO* timer, TASK owner)
{
  if (timer == nullptr) return -lsTIMER_ILLEGAL;
  if (__atomic_load_n(&s_timers, __ATOMIC_ACQUIRE) == nullptr) return -lsNO_TIMER;
  pthread_mutex_lock(&s_lock);
  memset(timer, 0, sizeof *timer);
  timer->OwningTaskID = owner;
  pthread_mutex_unlock(&s_lock);
  s_list(timer);
  return 0;
}

static const char* s_stateName(U8 state)
{
  static const char* const names[] = {"idle", "running", "cycling"};
  return state <= TIMER_CYCLING ? names[state] : "INVALID";
}

void L_TIMER_Debug(void)
{
  TIMER_INFO* slots = __atomic_load_n(&s_timers, __ATOMIC_ACQUIRE);
  log_me("timer information (%d total) fired %u queued %u", slots ? NUM_TIMERS : 0, s_firedCount.load(),
         s_queuedCount.load());
  for (int i = 0; slots != nullptr && i < NUM_TIMERS; i++) {
    const TIMER_INFO* t = &slots[i];
    TASK owner = s_owner(t);
    if (owner == 0) continue;
    SEMA sema = s_sema(t);
    log_me("  %02d %s: task #%d (%s) sema %d (%s) fired %u queued %u", i + 1, s_stateName(s_state(t)), (int)owner,
           get_task_name((U32)owner), (int)sema, get_semaphore_name((U32)sema), t->timer_fired_count,
           t->timer_queue_count);
  }
}
