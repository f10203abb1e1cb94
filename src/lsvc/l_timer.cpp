// Service-layer clock and timers. Expiries arrive as SIGUSR1 from POSIX timers, sent to the
// timer thread itself, which keeps the signal blocked and takes each expiry with sigwaitinfo, so
// that it signals the semaphores outside signal context with no handler, frame or pipe between.
#include "l_timer.h"

#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"

static const int TIMER_THREAD_PRIORITY = 98;
static const U64 NANOS_PER_SECOND = 1000000000ull;

static TIMER_INFO* s_timers;  // NUM_TIMERS slots once TIMER_Init succeeded
static bool s_created[NUM_TIMERS];
static pthread_mutex_t s_allocLock = PTHREAD_MUTEX_INITIALIZER;
static std::atomic<U32> s_firedCount{0};
static std::atomic<U32> s_queuedCount{0};
static std::atomic<pid_t> s_timerThreadId{0};  // the timer thread's LWP id once it runs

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

// A timer made before the timer thread ran signals the process, and another thread may take its
// expiry: it is passed on to the timer thread unchanged. Any other SIGUSR1 is ignored.
static void s_onTimerSignal(int, siginfo_t* info, void*)
{
  if (info->si_code != SI_TIMER || info->si_value.sival_ptr == nullptr) return;
  const pid_t thread = s_timerThreadId.load(std::memory_order_acquire);
  if (thread == 0) return;
  int savedErrno = errno;
  syscall(SYS_rt_tgsigqueueinfo, getpid(), thread, SIGUSR1, info);
  errno = savedErrno;
}

// Counts the expiry. A timer's signal is not raised again while it waits, so no expiry of one
// timer is queued twice.
static void s_countExpiry(TIMER_INFO* t)
{
  s_firedCount.fetch_add(1, std::memory_order_relaxed);
  __atomic_fetch_add(&t->timer_fired_count, 1, __ATOMIC_RELAXED);
  s_queuedCount.fetch_add(1, std::memory_order_relaxed);
  __atomic_fetch_add(&t->timer_queue_count, 1, __ATOMIC_RELAXED);
  __atomic_store_n(&t->u8TimerSignal, 1, __ATOMIC_RELEASE);
}

// A one-shot timer that is still armed has not expired: the entry is an expiry of an earlier
// arming of the slot (a signal already raised, or an entry still queued, when it was armed again).
static bool s_staleOneShot(TIMER_INFO* t)
{
  struct itimerspec spec;
  return s_state(t) == TIMER_RUNNING && timer_gettime(t->TimerID, &spec) == 0 &&
         (spec.it_value.tv_sec != 0 || spec.it_value.tv_nsec != 0);
}

static void s_handleExpiry(TIMER_INFO* t)
{
  __atomic_store_n(&t->u8TimerSignal, 0, __ATOMIC_RELEASE);
  if (s_staleOneShot(t)) return;
  U8 running = TIMER_RUNNING;
  bool fire = __atomic_compare_exchange_n(&t->u8TimerState, &running, (U8)TIMER_IDLE, false, __ATOMIC_ACQ_REL,
                                          __ATOMIC_ACQUIRE) ||
              running == TIMER_CYCLING;
  SEMA sema = s_sema(t);
  if (fire && sema > 0) L_SEMA_Signal(sema);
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
  // Blocked here, the expiries signalled to this thread wait for sigwaitinfo.
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
  s_timerThreadId.store((pid_t)syscall(SYS_gettid), std::memory_order_release);
  for (;;) {
    siginfo_t info;
    if (sigwaitinfo(&usr1, &info) != SIGUSR1) {
      if (errno == EINTR) continue;
      break;
    }
    TIMER_INFO* t = (TIMER_INFO*)info.si_value.sival_ptr;
    if (info.si_code != SI_TIMER || t == nullptr) continue;
    s_countExpiry(t);
    s_handleExpiry(t);
  }
  log_me("[%d]%s: timer wait failed, errno %d", __LINE__, __func__, errno);
  return nullptr;
}

// ---- slots ----

// The signal goes to the timer thread, which waits for it: sent to the process it woke
// whichever thread the kernel chose (mostly the idle main thread), a second wake-up for every
// expiry, and interrupted the waits of the others. Before the thread runs, the process.
static bool s_createPosixTimer(TIMER_INFO* t)
{
  struct sigevent ev;
  memset(&ev, 0, sizeof ev);
  const pid_t thread = s_timerThreadId.load(std::memory_order_acquire);
  ev.sigev_notify = thread != 0 ? SIGEV_THREAD_ID : SIGEV_SIGNAL;
  ev._sigev_un._tid = thread;
  ev.sigev_signo = SIGUSR1;
  ev.sigev_value.sival_ptr = t;
  return timer_create(CLOCK_REALTIME, &ev, &t->TimerID) == 0;
}

static void s_installHandler(void)
{
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = s_onTimerSignal;
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGUSR1, &sa, nullptr);
}

static void s_disarm(TIMER_INFO* t)
{
  struct itimerspec off;
  memset(&off, 0, sizeof off);
  timer_settime(t->TimerID, 0, &off, nullptr);
  s_setState(t, TIMER_IDLE);
}

static bool s_callerOwns(const TIMER_INFO* t)
{
  return t != nullptr && s_owner(t) != 0 && s_owner(t) == L_TASK_GetID(0);
}

ERC TIMER_Init(void)
{
  if (s_timers != nullptr) return 0;
  TIMER_INFO* slots = new TIMER_INFO[NUM_TIMERS]();
  s_installHandler();
  if (L_UTILS_threadCreateSimpleThread("timer", s_timerThread, nullptr) == 0) {
    delete[] slots;
    return -lsNO_TIMER;
  }
  while (s_timerThreadId.load(std::memory_order_acquire) == 0) sched_yield();
  ERC result = 0;
  for (int i = 0; i < NUM_TIMERS; i++) {
    s_created[i] = s_createPosixTimer(&slots[i]);
    if (!s_created[i]) result = -lsNO_TIMER;
  }
  __atomic_store_n(&s_timers, slots, __ATOMIC_RELEASE);
  return result;
}

TIMER_INFO* L_TIMER_Allocate(void)
{
  TIMER_INFO* slots = __atomic_load_n(&s_timers, __ATOMIC_ACQUIRE);
  if (slots == nullptr) return nullptr;
  TASK me = L_TASK_GetID(0);
  TIMER_INFO* found = nullptr;
  pthread_mutex_lock(&s_allocLock);
  for (int i = 0; i < NUM_TIMERS && found == nullptr; i++) {
    if (s_created[i] && s_owner(&slots[i]) == 0) found = &slots[i];
  }
  if (found != nullptr) {
    s_setState(found, TIMER_IDLE);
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
  s_setState(timer, recurTicks != 0 ? TIMER_CYCLING : TIMER_RUNNING);
  struct itimerspec spec;
  L_CLOCK_StoreTimerspec(&spec, first, recurTicks);
  timer_settime(timer->TimerID, 0, &spec, nullptr);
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
  if (timer == nullptr || s_owner(timer) == 0 || s_state(timer) == TIMER_IDLE) return 0;
  struct itimerspec spec;
  if (timer_gettime(timer->TimerID, &spec) != 0) return 0;
  return L_CLOCK_ScanTimerspec(&spec);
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
  memset(timer, 0, sizeof *timer);
  if (!s_createPosixTimer(timer)) return -lsNO_TIMER;
  timer->OwningTaskID = owner;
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
