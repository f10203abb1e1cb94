/*
 * Tallies calls per name in one map that is touched only under a single lock.
 */
#include "t_nav_calls.h"

#include <map>
#include <mutex>
#include <string>

static std::mutex s_lock;
// Built on first use, so static initialisers elsewhere may already count.
static std::map<std::string, U32>& s_counts()
{
  static std::map<std::string, U32> counts;
  return counts;
}

void T_NAV_CALLS_vNote(const char* pName)
{
  std::lock_guard<std::mutex> hold(s_lock);
  ++s_counts()[pName];
}

U32 T_NAV_CALLS_u32Count(const char* pName)
{
  std::lock_guard<std::mutex> hold(s_lock);
  // Unlike indexing, find adds no entry for an unknown name.
  auto it = s_counts().find(pName);
  return it == s_counts().end() ? 0 : it->second;
}

void T_NAV_CALLS_vClear(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  s_counts().clear();
}
