// Test support: the service-layer tables set up once per test program, and table tasks whose
// bodies a test supplies.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <utility>

#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "test_wait.h"

namespace lsvc_test {

inline std::function<void()> g_bodies[NUM_TASKS + 1];
inline std::atomic<int> g_finished[NUM_TASKS + 1];

template <int N>
void s_entry()
{
  if (g_bodies[N]) g_bodies[N]();
  g_finished[N].fetch_add(1);
}

template <int... N>
constexpr auto s_makeTable(std::integer_sequence<int, N...>)
{
  return std::array<TASK_PARAM, sizeof...(N)>{TASK_PARAM{1024, 100, &s_entry<N + 1>}...};
}

inline const std::array<TASK_PARAM, NUM_TASKS> g_table = s_makeTable(std::make_integer_sequence<int, NUM_TASKS>{});

// Sets every table up in the order main uses; later calls do nothing more.
inline void InitServiceLayer()
{
  MUTEX_Init();
  SEMA_Init();
  MEM_Init();
  TIMER_Init();
  MBOX_Init();
  QUEUE_Init();
  TASK_Init(g_table.data());
}

// Starts table task n with body; returns what L_TASK_Start returns.
inline ERC StartTask(TASK n, std::function<void()> body)
{
  g_bodies[n] = std::move(body);
  return L_TASK_Start(n);
}

// Waits (bounded) until task n's body has returned `times` times in all.
inline bool WaitFinished(TASK n, int times = 1)
{
  return test_support::Eventually([&] { return g_finished[n].load() >= times; });
}

// Ends table task n, one that never returns, once it idles in a wait on sema, and returns once it
// has left that wait: a later suite of the same process may read its mailbox or start it again.
inline bool EndTask(TASK n, SEMA idlesOn)
{
  if (!test_support::Eventually([&] { return L_SEMA_GetWaitingTaskID(idlesOn) == n; })) return false;
  if (L_TASK_Terminate(n) != 0) return false;
  return test_support::Eventually([&] { return L_SEMA_GetWaitingTaskID(idlesOn) != n; });
}

}  // namespace lsvc_test
