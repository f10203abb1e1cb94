// The task table: numbered tasks as detached POSIX threads, their bookkeeping, and the per-task
// mutex and condition on which every service-layer wait sleeps.
#include "l_task.h"

#include <errno.h>
#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "l_lock.h"
#include "l_options.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"

static const size_t STACK_EXTRA = 16384;
#ifdef KORVEL_HOST
// Host libraries and the sanitizers need far more stack than the board's tasks ask for.
static const size_t STACK_MIN = 1024 * 1024;
#else
static const size_t STACK_MIN = 0;
#endif
static const int TASK_ROWS = MAINTHREAD;  // rows 1..74

struct TASK_INFO {
  TASK_PARAM TaskParam;  // priority replaced by the converted operating-system priority
  std::atomic<pthread_t> ThreadID;
  std::atomic<int> kernelTid;
  pthread_mutex_t TaskMutex;  // recursive
  pthread_condattr_t TaskCondAttr;
  pthread_cond_t TaskCond;  // on CLOCK_MONOTONIC
  std::atomic<S32> active_count;
  std::atomic<U64> activ_time;  // service-layer clock, nanoseconds
  std::atomic<U64> accum_time;
  bool startSignalled;  // under s_startLock: this row's new thread runs
};

static TASK_INFO* s_rows;  // index = task number; 0 unused
static pthread_mutex_t s_startLock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t s_startCond = PTHREAD_COND_INITIALIZER;
static thread_local TASK_INFO* s_myRow;  // the calling thread's row while it is a table task
// Set once a search found the calling thread in no row, or in row 74 as the thread that made the
// table: a thread never becomes a table task later (task threads record themselves first), so
// it stays 74.
static thread_local bool s_notATask;
// Ending a thread unwinds its stack. An unwind that starts at an instruction other than a call,
// in a frame with objects to destroy or that must not throw, stops the process (std::terminate),
// so another task's L_TASK_Terminate ends a thread only inside one of the blocking calls of the
// service layer's waits (L_TASK_iWaitCond and its kin below, where every frame above waits at a
// call), and otherwise at the next such call the thread makes.
static thread_local volatile sig_atomic_t s_endable;
static thread_local volatile sig_atomic_t s_endAsked;
// Held from taking a task's thread id to sending it SIGUSR2, and by a task thread clearing its
// id at its end: the signal never reaches a thread that has gone, nor one that took its id over.
static pthread_mutex_t s_endLock = PTHREAD_MUTEX_INITIALIZER;

static TASK_INFO* s_table(void) { return __atomic_load_n(&s_rows, __ATOMIC_ACQUIRE); }

static bool s_valid(TASK task) { return task >= 1 && task <= TASK_ROWS; }

// 0 = the caller.
static TASK s_resolve(TASK task) { return task == 0 ? L_TASK_GetID(0) : task; }

static PRIORITY s_convertPriority(PRIORITY p)
{
  int level = 100 - (int)p;
  int max = sched_get_priority_max(SCHED_OTHER);
  if (level <= 0 || max <= 0) return 0;
  if (level >= max) return (PRIORITY)(max - 1);
  int min = sched_get_priority_min(SCHED_OTHER);
  return (PRIORITY)std::max(level, min);
}

static int s_policy(PRIORITY osPriority) { return osPriority != 0 ? SCHED_FIFO : SCHED_OTHER; }

static void s_initRow(TASK_INFO* row)
{
  L_LOCK_vInit(&row->TaskMutex, true);
  pthread_condattr_init(&row->TaskCondAttr);
  pthread_condattr_setclock(&row->TaskCondAttr, CLOCK_MONOTONIC);
  pthread_cond_init(&row->TaskCond, &row->TaskCondAttr);
}

static void s_copyParams(TASK_INFO* rows, const TASK_PARAM* params)
{
  for (int t = 1; t <= NUM_TASKS; t++) {
    if (rows[t].ThreadID.load() != 0) continue;
    rows[t].TaskParam = params[t - 1];
    rows[t].TaskParam.TParamPriority = s_convertPriority(params[t - 1].TParamPriority);
  }
}

static void s_deactivateRow(TASK_INFO* row)
{
  row->active_count.fetch_sub(1);
  U64 now = L_CLOCK_qwGetTimeInNans();
  U64 since = row->activ_time.load();
  if (now > since) row->accum_time.fetch_add(now - since);
}

// The row's thread id is already cleared, so the row comes from the thread itself.
[[noreturn]] static void s_end(void)
{
  if (s_myRow != nullptr) {
    s_deactivateRow(s_myRow);
    L_TIMER_vGiveBackOf((TASK)(s_myRow - s_table()));  // no wait of this task delivers them now
  }
  pthread_exit(nullptr);
}

// Only another task's termination comes here; see L_TASK_Terminate.
static void s_onTerminateSignal(int)
{
  if (s_endable) s_end();
  s_endAsked = 1;
}

// Makes the rows once; the calling thread becomes task 74.
static TASK_INFO* s_createTable(void)
{
  static pthread_mutex_t createLock = PTHREAD_MUTEX_INITIALIZER;
  pthread_mutex_lock(&createLock);
  TASK_INFO* rows = s_table();
  if (rows == nullptr) {
    rows = new TASK_INFO[TASK_ROWS + 1]();
    for (int t = 1; t <= TASK_ROWS; t++) s_initRow(&rows[t]);
    rows[MAINTHREAD].active_count = 1;
    rows[MAINTHREAD].activ_time = L_CLOCK_qwGetTimeInNans();
    rows[MAINTHREAD].ThreadID = pthread_self();
    rows[MAINTHREAD].kernelTid = (int)syscall(SYS_gettid);
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = s_onTerminateSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGUSR2, &sa, nullptr);
    __atomic_store_n(&s_rows, rows, __ATOMIC_RELEASE);
  }
  pthread_mutex_unlock(&createLock);
  return rows;
}

ERC TASK_Init(const TASK_PARAM* params)
{
  if (params == nullptr) return -lsTASK_PARAMS;
  TASK_INFO* rows = s_createTable();
  // The initialising thread is the first thread, also when a wait made the rows earlier.
  rows[MAINTHREAD].ThreadID = pthread_self();
  rows[MAINTHREAD].kernelTid = (int)syscall(SYS_gettid);
  s_copyParams(rows, params);
  return 0;
}

// ---- start ----

static void s_applySchedule(const TASK_INFO* row)
{
  PRIORITY prio = row->TaskParam.TParamPriority;
  if (prio == 0) return;
  struct sched_param sp = {};
  sp.sched_priority = prio;
  pthread_setschedparam(pthread_self(), s_policy(prio), &sp);
}

static void* s_kickOff(void* arg)
{
  TASK_INFO* row = (TASK_INFO*)arg;
  row->ThreadID = pthread_self();
  s_myRow = row;
  row->kernelTid = (int)syscall(SYS_gettid);
  row->active_count.fetch_add(1);
  row->activ_time = L_CLOCK_qwGetTimeInNans();
  pthread_detach(pthread_self());
  s_applySchedule(row);
  // Several starters may wait at once (a task just started can start others before its own
  // starter has woken): each waits for its own row, so everyone is woken.
  pthread_mutex_lock(&s_startLock);
  row->startSignalled = true;
  pthread_cond_broadcast(&s_startCond);
  pthread_mutex_unlock(&s_startLock);
  row->TaskParam.TParamStartFunction();
  s_deactivateRow(row);
  pthread_mutex_lock(&s_endLock);
  pthread_t self = pthread_self();
  row->ThreadID.compare_exchange_strong(self, 0);  // a restart may have the row already
  pthread_mutex_unlock(&s_endLock);
  return nullptr;
}

static ERC s_prepareAttr(pthread_attr_t* attr, const TASK_INFO* row)
{
  // The thread library owns the stack, so a task restarted right after it ended never shares
  // a stack with its previous thread while that one is still unwinding.
  size_t stack = std::max<size_t>(row->TaskParam.TParamStackSize + STACK_EXTRA, STACK_MIN);
  PRIORITY prio = row->TaskParam.TParamPriority;
  struct sched_param sp = {};
  sp.sched_priority = prio;
  if (pthread_attr_init(attr) != 0) return -lsTASK_PARAMS;
  if (pthread_attr_setstacksize(attr, stack) != 0 || pthread_attr_setschedpolicy(attr, s_policy(prio)) != 0 ||
      pthread_attr_setschedparam(attr, &sp) != 0) {
    pthread_attr_destroy(attr);
    return -lsTASK_PARAMS;
  }
  return 0;
}

ERC L_TASK_Start(TASK task)
{
  TASK_INFO* rows = s_table();
  if (rows == nullptr || task < 1 || task > NUM_TASKS) return -lsTASK_INVALID;
  if (task_disabled[task - 1]) return 0;
  TASK_INFO* row = &rows[task];
  if (row->TaskParam.TParamStartFunction == nullptr) return -lsTASK_PARAMS;
  if (row->ThreadID.load() != 0) return -lsTASK_START;  // one thread per task number
  L_SEMA_vForgetWaitsOf(task);
  pthread_attr_t attr;
  ERC rc = s_prepareAttr(&attr, row);
  if (rc != 0) return rc;
  pthread_mutex_lock(&s_startLock);
  row->startSignalled = false;
  pthread_t thread;
  int created = pthread_create(&thread, &attr, s_kickOff, row);
  pthread_attr_destroy(&attr);
  if (created != 0) {
    pthread_mutex_unlock(&s_startLock);
    return -lsTASK_START;
  }
  char name[16];
  snprintf(name, sizeof name, "%s", str_tasks[task]);
  pthread_setname_np(thread, name);
  L_TASK_Deactivate();
  while (!row->startSignalled) pthread_cond_wait(&s_startCond, &s_startLock);
  L_TASK_Activate();
  pthread_mutex_unlock(&s_startLock);
  return 0;
}

// ---- identity and priority ----

TASK L_TASK_GetID(pthread_t thread)
{
  TASK_INFO* rows = s_table();
  if (rows == nullptr) return MAINTHREAD;
  bool self = thread == 0;
  if (self) {
    TASK_INFO* mine = s_myRow;
    thread = pthread_self();
    if (mine != nullptr && pthread_equal(mine->ThreadID.load(std::memory_order_relaxed), thread))
      return (TASK)(mine - rows);
    if (s_notATask) return MAINTHREAD;
  }
  for (int t = 1; t <= TASK_ROWS; t++) {
    if (!pthread_equal(rows[t].ThreadID.load(std::memory_order_relaxed), thread)) continue;
    if (self && t == MAINTHREAD) s_notATask = true;  // the thread that made the table: 74 for good
    return t;
  }
  if (self) s_notATask = true;
  return MAINTHREAD;
}

S32 L_TASK_GetPriority(TASK task)
{
  TASK_INFO* rows = s_table();
  task = s_resolve(task);
  if (rows == nullptr || !s_valid(task)) return -lsTASK_INVALID;
  return 100 - (S32)rows[task].TaskParam.TParamPriority;
}

ERC L_TASK_SetPriority(TASK task, PRIORITY priority)
{
  TASK_INFO* rows = s_table();
  task = s_resolve(task);
  if (rows == nullptr || !s_valid(task)) return -lsTASK_INVALID;
  TASK_INFO* row = &rows[task];
  if (priority != 0) row->TaskParam.TParamPriority = s_convertPriority(priority);
  pthread_t thread = row->ThreadID.load();
  if (thread == 0) return 0;
  PRIORITY os = row->TaskParam.TParamPriority;
  struct sched_param sp = {};
  sp.sched_priority = os;
  return pthread_setschedparam(thread, s_policy(os), &sp) == 0 ? 0 : -lsTASK_PARAMS;
}

// Ending ourselves from a signal handler could leave a lock held mid-call; end here instead.
[[noreturn]] static void s_endSelf(TASK_INFO* row)
{
  pthread_mutex_lock(&s_endLock);
  pthread_t self = pthread_self();
  row->ThreadID.compare_exchange_strong(self, 0);
  pthread_mutex_unlock(&s_endLock);
  s_end();
}

ERC L_TASK_Terminate(TASK task)
{
  TASK_INFO* rows = s_table();
  if (rows == nullptr) return -lsTASK_INVALID;
  // A table task ending itself, also one whose end another task has asked for already.
  if (task == 0 && s_myRow != nullptr) s_endSelf(s_myRow);
  task = s_resolve(task);
  if (!s_valid(task)) return -lsTASK_INVALID;
  TASK_INFO* row = &rows[task];
  if (pthread_equal(row->ThreadID.load(), pthread_self())) s_endSelf(row);
  pthread_mutex_lock(&s_endLock);
  pthread_t thread = row->ThreadID.exchange(0);
  if (thread != 0) pthread_kill(thread, SIGUSR2);
  pthread_mutex_unlock(&s_endLock);
  return 0;
}

BOOLEAN L_TASK_bIsRunning(TASK task)
{
  TASK_INFO* rows = s_table();
  return rows != nullptr && s_valid(task) && rows[task].ThreadID.load() != 0;
}

// ---- bookkeeping ----

static TASK_INFO* s_callerRow(void)
{
  TASK_INFO* rows = s_table();
  return rows ? &rows[L_TASK_GetID(0)] : nullptr;
}

void L_TASK_Activate(void)
{
  TASK_INFO* row = s_callerRow();
  if (row == nullptr) return;
  row->active_count.fetch_add(1);
  row->activ_time = L_CLOCK_qwGetTimeInNans();
}

void L_TASK_Deactivate(void)
{
  TASK_INFO* row = s_callerRow();
  if (row != nullptr) s_deactivateRow(row);
}

// ---- wait primitive ----

static void s_lockRow(TASK_INFO* row) { L_LOCK_vLock(&row->TaskMutex); }
static int s_afterWait(TASK_INFO* row, int rc) { return L_LOCK_iRecover(&row->TaskMutex, rc); }

static TASK_INFO* s_row(TASK task)
{
  TASK_INFO* rows = s_table();
  task = s_resolve(task);
  return rows != nullptr && s_valid(task) ? &rows[task] : nullptr;
}

void L_TASK_vEnsureTable(void)
{
  if (s_table() == nullptr) s_createTable();
}

ERC L_TASK_LockMutex(TASK task)
{
  // Waits work before TASK_Init (early start-up, tests of single modules): the rows are made
  // here, without any task parameters.
  if (s_table() == nullptr) s_createTable();
  TASK_INFO* row = s_row(task);
  if (row == nullptr) return -lsTASK_INVALID;
  s_lockRow(row);
  return 0;
}

ERC L_TASK_UnlockMutex(TASK task)
{
  TASK_INFO* row = s_row(task);
  if (row == nullptr) return -lsTASK_INVALID;
  pthread_mutex_unlock(&row->TaskMutex);
  return 0;
}

ERC L_TASK_SignalConditional(TASK task)
{
  TASK_INFO* row = s_row(task);
  if (row == nullptr) return -lsTASK_INVALID;
  if (row->ThreadID.load() == 0) return 0;
  // Passing the mutex orders this wake after a waiter's last check of its list; waking after
  // the unlock spares the woken task from blocking at once on the mutex we hold.
  s_lockRow(row);
  pthread_mutex_unlock(&row->TaskMutex);
  // A table task's condition has one waiter, its own thread; every helper thread shares task
  // 74's condition, so all of them are woken and each one re-checks its own list.
  if (row == &s_table()[MAINTHREAD])
    pthread_cond_broadcast(&row->TaskCond);
  else
    pthread_cond_signal(&row->TaskCond);
  return 0;
}

ERC L_TASK_WaitConditional(TASK task)
{
  TASK_INFO* row = s_row(task);
  if (row == nullptr) return -lsTASK_INVALID;
  L_TASK_Deactivate();
  s_afterWait(row, L_TASK_iWaitCond(&row->TaskCond, &row->TaskMutex, nullptr));
  L_TASK_Activate();
  return 0;
}

ERC L_TASK_WaitConditionalTimed(TASK task, const struct timespec* deadline)
{
  TASK_INFO* row = s_row(task);
  if (row == nullptr || deadline == nullptr) return -lsTASK_INVALID;
  L_TASK_Deactivate();
  int rc = s_afterWait(row, L_TASK_iWaitCond(&row->TaskCond, &row->TaskMutex, deadline));
  L_TASK_Activate();
  return rc == ETIMEDOUT ? -lsTIMEOUT : 0;
}

// ---- where a task may be ended ----

void L_TASK_vEndPoint(void)
{
  if (s_endAsked) s_end();
}

// Set before the check: an end asked in between finds the flag set and ends the thread at once.
static void s_enterWait(void)
{
  s_endable = 1;
  if (s_endAsked) s_end();
}

static void s_leaveWait(void) { s_endable = 0; }

int L_TASK_iWaitCond(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* deadline)
{
  s_enterWait();
  int rc = deadline ? pthread_cond_timedwait(cond, mutex, deadline) : pthread_cond_wait(cond, mutex);
  s_leaveWait();
  return rc;
}

int L_TASK_iWaitMutex(pthread_mutex_t* mutex, const struct timespec* deadline)
{
  s_enterWait();
  int rc = deadline ? pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, deadline) : pthread_mutex_lock(mutex);
  s_leaveWait();
  return rc;
}

long L_TASK_lWaitFutex(U32* word, U32 value, const struct timespec* deadline)
{
  s_enterWait();
  long rc = syscall(SYS_futex, word, FUTEX_WAIT_BITSET_PRIVATE, value, deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
  s_leaveWait();
  return rc;
}

int L_TASK_iSleep(struct timespec* left)
{
  s_enterWait();
  int rc = nanosleep(left, left);
  s_leaveWait();
  return rc;
}

// ---- dump ----

static void s_splitMicros(U64 nanos, int* seconds, int* micros)
{
  U64 us = nanos / 1000;
  *seconds = (int)(us / 1000000);
  *micros = (int)(us % 1000000);
}

// Active time of a row, counting a spell in progress once per active_count.
static U64 s_activeNanos(const TASK_INFO* row, U64 now)
{
  U64 total = row->accum_time.load();
  S32 active = row->active_count.load();
  U64 since = row->activ_time.load();
  if (active > 0 && now > since) total += (U64)active * (now - since);
  return total;
}

void L_TASK_Debug(void)
{
  TASK_INFO* rows = s_table();
  U64 now = L_CLOCK_qwGetTimeInNans();
  U64 total = 0;
  for (int t = 1; rows != nullptr && t <= TASK_ROWS; t++) total += s_activeNanos(&rows[t], now);
  int rs, ru, as, au;
  s_splitMicros(now, &rs, &ru);
  s_splitMicros(total, &as, &au);
  log_me("run time %d.%06d accumulated time %d.%06d", rs, ru, as, au);
  log_me("task information (%d total)", TASK_ROWS);
  for (int t = 1; rows != nullptr && t <= TASK_ROWS; t++) {
    const TASK_INFO* row = &rows[t];
    U64 active = s_activeNanos(row, now);
    int percent = total == 0 ? -1 : (int)(active * 100 / total);
    int s, u;
    s_splitMicros(active, &s, &u);
    int tid = row->ThreadID.load() != 0 ? row->kernelTid.load() : 0;
    log_me("  %02d %s: active %d time (%d%%) %d.%06d priority %d pthread ID #%d mutex.lock %d", t, str_tasks[t],
           (int)row->active_count.load(), percent, s, u, (int)row->TaskParam.TParamPriority, tid,
           row->TaskMutex.__data.__lock);
  }
}
