// Service-layer latencies: a mail round trip between two tasks, and a semaphore ping-pong; the
// processor time of a cycling timer's expiries taken by a task waiting on it (as the keyboard
// poll is), the timer thread's and the task's together.
// The round trip is measured against a plain mailbox of a mutex, a condition variable and a
// queue doing the same (allocate, send, wake, receive, free, answer), in the same program; the
// "ratio" counter is ours over the plain one. Run pinned to one core: goal at most 1.0 and
// under 8 us per round trip.
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "bench_peer.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"

static const MBOX ECHO_MBOX = M_INFO;
static const SEMA ECHO_SEMA = SEMA_MBOX_INFO;
static const MBOX REPLY_MBOX = M_SPEED;
static const SEMA REPLY_SEMA = SEMA_MBOX_SPEED;
static const SEMA PING_SEMA = SEMA_USER_TEST;
static const SEMA PONG_SEMA = SEMA_TEST_PARAMS;
static const SEMA TICK_SEMA = SEMA_TIMER_NAV;
static const SEMA TICKS_DONE_SEMA = SEMA_TIMER_SPEED;
static const int TICKS_A_ROUND = 100;

// Task 10: answers every mail with a fresh one, freeing what it received.
static void s_echoTask(void)
{
  const SEMA waits[] = {ECHO_SEMA, 0};
  for (;;) {
    L_SEMA_WaitMultiple(waits);
    while (RTXCMSG* msg = L_MBOX_Receive(ECHO_MBOX)) {
      GENERIC_MESSAGE* in = (GENERIC_MESSAGE*)msg;
      CMD_ID cmd = in->Cmd;
      H_MEMORY_vDumpMail(msg);
      GENERIC_MESSAGE* out = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *out);
      out->Cmd = cmd;
      L_MBOX_Send(REPLY_MBOX, &out->msghdr, NORMAL_PRIORITY, 0);
    }
  }
}

// Task 9: answers every ping semaphore with a pong.
static void s_pongTask(void)
{
  for (;;) {
    if (L_SEMA_Wait(PING_SEMA) == 0) L_SEMA_Signal(PONG_SEMA);
  }
}

// Task 11: for each signal of TICK_SEMA's go, takes TICKS_A_ROUND expiries of a 1 ms cycling
// timer of its own on TICK_SEMA, then signals TICKS_DONE_SEMA.
static std::atomic<bool> s_tickRound{false};
static void s_tickTask(void)
{
  L_TIMER_Start(nullptr, 1, 1, TICK_SEMA);
  for (;;) {
    L_SEMA_Wait(TICK_SEMA);
    if (!s_tickRound.exchange(false)) continue;
    for (int i = 0; i < TICKS_A_ROUND; i++) L_SEMA_Wait(TICK_SEMA);
    L_SEMA_Signal(TICKS_DONE_SEMA);
  }
}

static void s_idle(void) {}

static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  opt_nolog = TRUE;
  static TASK_PARAM table[NUM_TASKS];
  for (TASK_PARAM& row : table) row = {1024, 100, s_idle};
  table[10 - 1].TParamStartFunction = s_echoTask;
  table[9 - 1].TParamStartFunction = s_pongTask;
  table[11 - 1].TParamStartFunction = s_tickTask;
  MUTEX_Init();
  SEMA_Init();
  MEM_Init();
  TIMER_Init();
  MBOX_Init();
  QUEUE_Init();
  TASK_Init(table);
  H_MEMORY_vInit();
  L_MBOX_DefineSema(ECHO_MBOX, ECHO_SEMA);
  L_MBOX_DefineSema(REPLY_MBOX, REPLY_SEMA);
  L_TASK_Start(10);
  L_TASK_Start(9);
  L_TASK_Start(11);
}

// The peer: a plain mailbox, and a thread answering each mail with a fresh one.
struct PlainMailbox {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<void*> mail;
  void send(void* m)
  {
    {
      std::lock_guard<std::mutex> g(lock);
      mail.push_back(m);
    }
    arrived.notify_one();
  }
  void* receive()
  {
    std::unique_lock<std::mutex> g(lock);
    arrived.wait(g, [&] { return !mail.empty(); });
    void* m = mail.front();
    mail.pop_front();
    return m;
  }
};

// Never destroyed: the answering thread waits on them until the process ends.
static PlainMailbox& s_plainEcho = *new PlainMailbox;
static PlainMailbox& s_plainReply = *new PlainMailbox;

static void s_startPlainAnswerer()
{
  static bool started = false;
  if (started) return;
  started = true;
  std::thread([] {
    for (;;) {
      std::free(s_plainEcho.receive());
      s_plainReply.send(std::malloc(sizeof(GENERIC_MESSAGE)));
    }
  }).detach();
}

static void s_plainRoundTrip()
{
  s_plainEcho.send(std::malloc(sizeof(GENERIC_MESSAGE)));
  std::free(s_plainReply.receive());
}

static void s_mailRoundTrip()
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *m);
  m->Cmd = CMD_ID_USER_TEST;
  L_MBOX_Send(ECHO_MBOX, &m->msghdr, NORMAL_PRIORITY, 0);
  L_SEMA_Wait(REPLY_SEMA);
  while (RTXCMSG* reply = L_MBOX_Receive(REPLY_MBOX)) H_MEMORY_vDumpMail(reply);
}

static void BM_PlainMailboxRoundTrip(benchmark::State& state)
{
  s_startPlainAnswerer();
  for (auto _ : state) s_plainRoundTrip();
}
BENCHMARK(BM_PlainMailboxRoundTrip)->UseRealTime();

// One iteration: allocate and send, the echo task wakes, receives, frees and answers; we wake
// on our mailbox semaphore, receive and free the answer.
static void BM_MailRoundTrip(benchmark::State& state)
{
  s_setUp();
  s_startPlainAnswerer();
  for (auto _ : state) s_mailRoundTrip();
  // in batches of 200 round trips, so that each timed sample spans many hand-overs
  auto batch = [](void (*f)()) {
    return [f] {
      for (int i = 0; i < 200; i++) f();
    };
  };
  state.counters["ratio"] = BENCH_dMedianRatio(batch(s_mailRoundTrip), batch(s_plainRoundTrip), 21);
}
BENCHMARK(BM_MailRoundTrip)->UseRealTime();

// One iteration: two signal-to-wake hand-overs between two threads.
static void BM_SemaphorePingPong(benchmark::State& state)
{
  s_setUp();
  for (auto _ : state) {
    L_SEMA_Signal(PING_SEMA);
    L_SEMA_Wait(PONG_SEMA);
  }
}
BENCHMARK(BM_SemaphorePingPong)->UseRealTime();

static double s_processSeconds(void)
{
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

// One iteration: TICKS_A_ROUND expiries of task 11's 1 ms timer (about 100 ms of wall time,
// reported as such); "cpu_us" is the whole process's processor time per expiry, the timer
// thread's included. Run pinned to one core.
static void BM_CyclingTimerExpiry(benchmark::State& state)
{
  s_setUp();
  double cpu = 0;
  for (auto _ : state) {
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = s_processSeconds();
    s_tickRound = true;
    L_SEMA_Wait(TICKS_DONE_SEMA);
    cpu += s_processSeconds() - cpu0;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count());
  }
  state.counters["cpu_us"] = 1e6 * cpu / ((double)state.iterations() * TICKS_A_ROUND);
}
BENCHMARK(BM_CyclingTimerExpiry)->UseManualTime()->Iterations(30);

static void BM_MallocFree(benchmark::State& state)
{
  s_setUp();
  for (auto _ : state) {
    void* p = H_MEMORY_pvMalloc(48);
    benchmark::DoNotOptimize(p);
    H_MEMORY_vFree(p);
  }
}
BENCHMARK(BM_MallocFree);

BENCHMARK_MAIN();
