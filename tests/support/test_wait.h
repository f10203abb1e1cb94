// Waiting in tests that run tasks: a condition polled until it holds, and a signal taken off
// its semaphore.
#pragma once

#include <functional>

#include "l_timer.h"
#include "l_sema.h"

namespace test_support {

// Polls pred every 2 ms until it holds or ms milliseconds have passed. Two cores running the
// sanitized suite side by side can take seconds for what a quiet machine does in milliseconds,
// so the default is generous: only a failing test waits it out.
inline bool Eventually(const std::function<bool()>& pred, int ms = 10000)
{
  for (int waited = 0; waited < ms; waited += 2) {
    if (pred()) return true;
    L_CLOCK_Sleep(2);
  }
  return pred();
}

// TRUE when sema was signalled since the last look; the signal is taken (key clicks and the like).
inline bool TakeSignal(SEMA sema)
{
  const bool signalled = L_SEMA_GetWaitingTaskID(sema) == -lsSEMA_DONE;
  L_SEMA_SetPending(sema);
  return signalled;
}

}  // namespace test_support
