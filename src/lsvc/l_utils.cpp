// Logging, the process-stopping paths, the fatal-error record and small process utilities.
#include "l_utils.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "hp_path.h"
#include "omapfbvideoout.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"

// The file names and line numbers the stopping paths report, as the unit has always logged them.
static const char s_utilsFile[] = "./Working/LSVC/l_utils";
static const int LINE_WATCHDOG = 181;
static const int LINE_SIGNAL = 206;
static const int LINE_QUIT = 314;
static const int LINE_BAIL = 345;

static const size_t LOG_TEXT_MAX = 256;
static const size_t FATAL_LINE_MAX = 128;
static const unsigned DUMP_FREEZE_SECONDS = 60;
#ifdef KORVEL_HOST
// Host libraries and the sanitizers need far more stack than the board's helpers get.
static const size_t SIMPLE_THREAD_STACK = 1024 * 1024;
#else
static const size_t SIMPLE_THREAD_STACK = 24576;
#endif

static pthread_mutex_t s_lineLock = PTHREAD_MUTEX_INITIALIZER;
static pthread_once_t s_firstCall = PTHREAD_ONCE_INIT;
static std::atomic<FILE*> s_out{nullptr};
static std::atomic<U32> s_prevLineMs{0};
static std::atomic<U32> s_lastLoggedMs{0};
// The thread that is dumping (helper threads all count as task 74, so the thread is kept).
static std::atomic<bool> s_dumping{false};
static pthread_t s_dumpThread;
static std::atomic<bool> s_watchdogStarted{false};
static std::atomic<bool> s_quitTimerStarted{false};
static std::atomic<L_UTILS_EXIT_FN> s_orderlyExit{nullptr};
static std::atomic<bool> s_exiting{false};
static const int ORDERLY_EXIT_SECONDS = 20;
static U32 s_lastSysDate;
static char* s_dataDir;

static FILE* s_stream(void)
{
  FILE* f = s_out.load();
  return f ? f : stdout;
}

static void s_formatLine(char* line, size_t size, const char* text)
{
  U32 now = lm_gettime(nullptr);
  U32 prev = s_prevLineMs.exchange(now);
  U32 delta = now - prev;
  TASK task = L_TASK_GetID(0);
  snprintf(line, size, "%5d.%03d %5d.%03d %2d %s %s\r\n", (int)(delta / 1000), (int)(delta % 1000),
           (int)(now / 1000), (int)(now % 1000), (int)task, get_task_name((U32)task), text);
}

static void s_writeLine(const char* text)
{
  char line[LOG_TEXT_MAX + 64];
  pthread_mutex_lock(&s_lineLock);
  s_formatLine(line, sizeof line, text);
  FILE* f = s_stream();
  fputs(line, f);
  fflush(f);
  if (opt_fsync) fsync(fileno(f));
  s_lastLoggedMs.store(lm_gettime(nullptr));
  pthread_mutex_unlock(&s_lineLock);
}

// Switches the output to standard error and makes the caller the dumping task; the
// other tasks' log calls then pause so the dump is not interleaved.
static bool s_beginDump(void)
{
  bool no = false;
  if (!s_dumping.compare_exchange_strong(no, true)) return false;
  s_dumpThread = pthread_self();
  s_out.store(stderr);
  return true;
}

void L_UTILS_vDumpAll(void)
{
  L_TASK_Debug();
  L_TIMER_Debug();
  L_SEMA_Debug();
  L_QUEUE_Debug();
  L_MUTEX_Debug();
  L_MBOX_Debug();
  L_MEM_Debug();
}

void L_UTILS_vSetOrderlyExit(L_UTILS_EXIT_FN fn) { s_orderlyExit.store(fn); }

static pthread_mutex_t s_exitLock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t s_exitDone = PTHREAD_COND_INITIALIZER;
static bool s_exitFinished = false;

static void* s_orderlyExitThread(void* arg)
{
  ((L_UTILS_EXIT_FN)arg)();
  pthread_mutex_lock(&s_exitLock);
  s_exitFinished = true;
  pthread_cond_signal(&s_exitDone);
  pthread_mutex_unlock(&s_exitLock);
  return nullptr;
}

// Runs the registered orderly exit once, in a thread of its own (the caller may be a task the
// shutdown waits on), and waits for it a bounded time: a stop never hangs on a stuck task.
static void s_runOrderlyExit(void)
{
  L_UTILS_EXIT_FN fn = s_orderlyExit.exchange(nullptr);
  if (!fn) return;
  s_dumping.store(false);  // tasks that log while shutting down must not freeze
  s_writeLine("orderly exit: shutting the tasks down");
  if (!L_UTILS_threadCreateSimpleThread("exit", s_orderlyExitThread, (void*)fn)) return;
  struct timespec until;
  clock_gettime(CLOCK_REALTIME, &until);
  until.tv_sec += ORDERLY_EXIT_SECONDS;
  pthread_mutex_lock(&s_exitLock);
  while (!s_exitFinished)
    if (pthread_cond_timedwait(&s_exitDone, &s_exitLock, &until) == ETIMEDOUT) break;
  const bool done = s_exitFinished;
  pthread_mutex_unlock(&s_exitLock);
  if (!done) s_writeLine("orderly exit: not finished in time");
}

// Signals are taken by a thread of their own (sigwaitinfo), never in a handler, so the
// dumps and the exit run where locks and stdio are safe to use.
static void* s_signalThread(void*)
{
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  for (;;) {
    siginfo_t info;
    int sig = sigwaitinfo(&set, &info);
    if (sig < 0) continue;
    if (s_exiting.exchange(true)) lm_exit(s_utilsFile, LINE_SIGNAL, 2);  // a second stop: at once
    if (sig == SIGINT && s_beginDump()) L_UTILS_vDumpAll();
    s_runOrderlyExit();
    lm_exit(s_utilsFile, LINE_SIGNAL, 2);
  }
  return nullptr;
}

static void s_installSignalHandling(void)
{
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  pthread_t thread;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, SIMPLE_THREAD_STACK);
  if (pthread_create(&thread, &attr, s_signalThread, nullptr) == 0) pthread_setname_np(thread, "signals");
  pthread_attr_destroy(&attr);
  s_out.store(stdout);
}

static void s_sleepSeconds(unsigned seconds)
{
  struct timespec left = {(time_t)seconds, 0};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// Watchdog: stops the process when no line was logged for a whole period.
static void* lm_debug(void*)
{
#ifdef KORVEL_HOST
  log_me("[%d]%s: real-time priority not used on the host", __LINE__, __func__);
#else
  struct sched_param sp = {98};
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
#endif
  int round = 0;
  U32 prevSeen = s_lastLoggedMs.load();
  for (;;) {
    struct timespec left = {(time_t)debug_seconds, 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
      fprintf(stderr, "%d: after sleep %d remaining (last=%d prev=%d)\n", round, (int)left.tv_sec,
              (int)s_lastLoggedMs.load(), (int)prevSeen);
    }
    U32 last = s_lastLoggedMs.load();
    fprintf(stderr, "%d: after sleep %d remaining (last=%d prev=%d)\n", round++, 0, (int)last, (int)prevSeen);
    if (last == prevSeen && s_beginDump()) {
      L_UTILS_vDumpAll();
      lm_exit(s_utilsFile, LINE_WATCHDOG, 3);
    }
    prevSeen = last;
  }
  return nullptr;
}

static void s_quit(void)
{
  // Another thread is already dumping on its way out: wait here for the exit.
  if (s_exiting.exchange(true) || !s_beginDump()) for (;;) pause();
  L_UTILS_vDumpAll();
  s_writeLine("quit seconds expired");
  s_runOrderlyExit();
  lm_exit(s_utilsFile, LINE_QUIT, 4);
}

// The quit time also holds when nothing logs any more: a thread waits for it.
static void* s_quitTimer(void*)
{
  for (;;) {
    U64 now = lm_gettime(nullptr);
    if (now >= quit_seconds) break;
    U64 left = quit_seconds - now;
    struct timespec ts = {(time_t)(left / 1000), (long)(left % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
  }
  s_quit();
  return nullptr;
}

static void s_checkQuitAndWatchdog(void)
{
  if (s_exiting.load()) return;
  if (quit_seconds != 0 && (U64)lm_gettime(nullptr) >= quit_seconds) s_quit();
  bool no = false;
  if (quit_seconds != 0 && s_quitTimerStarted.compare_exchange_strong(no, true))
    L_UTILS_threadCreateSimpleThread("quit", s_quitTimer, nullptr);
  no = false;
  if (debug_seconds != 0 && s_watchdogStarted.compare_exchange_strong(no, true))
    L_UTILS_threadCreateSimpleThread("lm_debug", lm_debug, nullptr);
}

void log_me(const char* fmt, ...)
{
  if (s_dumping.load() && !pthread_equal(s_dumpThread, pthread_self())) s_sleepSeconds(DUMP_FREEZE_SECONDS);
  pthread_once(&s_firstCall, s_installSignalHandling);
  if (opt_nolog) {
    s_prevLineMs.store(lm_gettime(nullptr));
  } else {
    char text[LOG_TEXT_MAX];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    s_writeLine(text);
  }
  if (!s_dumping.load()) s_checkQuitAndWatchdog();
}

void bail_out(const char* fmt, ...)
{
  pthread_once(&s_firstCall, s_installSignalHandling);
  char text[LOG_TEXT_MAX];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  s_writeLine(text);
  lm_exit(s_utilsFile, LINE_BAIL, 1);
}

void lm_exit(const char* file, int line, int status)
{
  char text[LOG_TEXT_MAX];
  snprintf(text, sizeof text, "exit from file %s line #%d status %d", file, line, status);
  if (!opt_nolog) s_writeLine(text);
  HP_FB_vFlushScreen();  // the host's picture of the screen shows the last page
  fflush(stdout);
  fflush(stderr);
  // Other tasks are still running: leave without static destructors pulling state from under them.
  _exit(status);
}

void ERROR_error(const char* file, int line, const char* description)
{
  char path[512];
  char text[FATAL_LINE_MAX];
  snprintf(path, sizeof path, "%s/FATAL.LOG", L_UTILS_cpGetPathnamePtr());
  snprintf(text, sizeof text, "error: %s in %s at %d%c", description, file, line, '\n');
  int fd = -1;
  if (HP_bMayWrite(path)) fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    int err = errno;
    log_me(" Error opening %s, Result = %d, error %d, %s", path, fd, err, strerror(err));
  } else {
    time_t now = time(nullptr);
    char stamp[32];
    ctime_r(&now, stamp);  // 24 characters and a newline
    dprintf(fd, "%s%s", stamp, text);
    close(fd);
  }
  log_me("%s", text);
}

void __rt_raise(void)
{
  ERROR_error("./Working/SOURCE/Error", 514, "rt_raise");
  lm_exit(__FILE__, __LINE__, 10);
}

U32 lm_gettime(struct timeval* tv)
{
  U64 us = L_CLOCK_qwGetTimeInMicros();
  if (tv) {
    tv->tv_sec = (time_t)(us / 1000000);
    tv->tv_usec = (suseconds_t)(us % 1000000);
  }
  return (U32)(us / 1000);
}

struct SimpleThreadStart {
  void* (*entry)(void*);
  void* arg;
};

static void* s_simpleThreadMain(void* p)
{
  SimpleThreadStart start = *(SimpleThreadStart*)p;
  free(p);
  pthread_detach(pthread_self());
  return start.entry(start.arg);
}

pthread_t L_UTILS_threadCreateSimpleThread(const char* name, void* (*entry)(void*), void* arg)
{
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, SIMPLE_THREAD_STACK);
  if (rc != 0) {
    log_me("pthread_attr_setstack result = %d, %d, %s", rc, rc, strerror(rc));
    pthread_attr_destroy(&attr);
    return 0;
  }
  SimpleThreadStart* start = (SimpleThreadStart*)malloc(sizeof *start);
  start->entry = entry;
  start->arg = arg;
  pthread_t thread = 0;
  rc = pthread_create(&thread, &attr, s_simpleThreadMain, start);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    log_me("pthread_create result = %d, %d, %s", rc, rc, strerror(rc));
    free(start);
    return 0;
  }
  char shortName[16];
  snprintf(shortName, sizeof shortName, "%s", name);
  pthread_setname_np(thread, shortName);
  log_me("pthread_create (%s): %d", name, (int)thread);
  return thread;
}

void L_UTILS_vSetSysDate(U32 secondsSince1970)
{
  S64 diff = (S64)secondsSince1970 - (S64)s_lastSysDate;
  if (diff > -3600 && diff < 3600) return;
  s_lastSysDate = secondsSince1970;
  time_t t = (time_t)secondsSince1970;
  struct tm tm;
  gmtime_r(&t, &tm);
  char cmd[96];
  snprintf(cmd, sizeof cmd, "date -u -s %4d.%02d.%02d-%02d:%02d:%02d > /dev/null", tm.tm_year + 1900,
           tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  HP_System(cmd);
}

const char* L_UTILS_cpGetPathnamePtr(void)
{
  static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
  pthread_mutex_lock(&lock);
  if (!s_dataDir) s_dataDir = strdup(HP_DataDir());
  pthread_mutex_unlock(&lock);
  return s_dataDir;
}

void show_linux_priority(const char* name)
{
  static std::atomic<bool> first{true};
  if (first.exchange(false))
    log_me("sched priorities min %d max %d", sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO));
  int policy;
  struct sched_param sp;
  if (pthread_getschedparam(pthread_self(), &policy, &sp) == 0)
    log_me("priority for \"%s\" is %d policy %d", name, sp.sched_priority, policy);
  else
    log_me("could not get priority for \"%s\"", name);
}

char* itoa(int value, char* out, int radix)
{
  if (radix < 2 || radix > 36) {
    out[0] = '\0';
    return out;
  }
  char digits[40];
  int n = 0;
  // Work in unsigned so the most negative value does not overflow.
  unsigned long v = value < 0 ? 0UL - (unsigned long)(long)value : (unsigned long)value;
  do {
    unsigned d = (unsigned)(v % (unsigned)radix);
    digits[n++] = (char)(d < 10 ? '0' + d : 'A' + d - 10);
    v /= (unsigned)radix;
  } while (v != 0);
  char* p = out;
  if (value < 0) *p++ = '-';
  while (n > 0) *p++ = digits[--n];
  *p = '\0';
  return out;
}

long atoh(const char* text)
{
  unsigned long total = 0;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'z') v = 10 + c - 'a';
    else if (c >= 'A' && c <= 'Z') v = 10 + c - 'A';
    else break;
    total = (total << 4) + (unsigned long)v;
  }
  return (long)total;
}

void rtxcbug(void) {}

void L_UTILS_vResetForTest(void)
{
  s_dumping.store(false);
  s_watchdogStarted.store(false);
  s_quitTimerStarted.store(false);
  s_lastSysDate = 0;
  free(s_dataDir);
  s_dataDir = nullptr;
}
