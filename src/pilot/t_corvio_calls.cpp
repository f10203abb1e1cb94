/*
 * Keeps a mutex-guarded list of noted names; taking it swaps the list out, so each name is
 * returned once.
 */
#include "t_corvio_calls.h"

#include <mutex>

static std::mutex s_callsLock;
static std::vector<std::string> s_calls;

void T_CORVIO_CALLS_vNote(const char* pcName)
{
  std::lock_guard<std::mutex> hold(s_callsLock);
  if (s_calls.size() < 4096) s_calls.push_back(pcName);
}

std::vector<std::string> T_CORVIO_CALLS_Take(void)
{
  std::lock_guard<std::mutex> hold(s_callsLock);
  std::vector<std::string> out;
  out.swap(s_calls);
  return out;
}
