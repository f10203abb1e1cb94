// Box requests of the sensor tasks.
#include "u_info.h"

#include <mutex>

#include "h_database.h"
#include "t_info.h"

enum { MAX_REQUESTS = 5 };

// Written by the temperature and speed tasks at their first detection, so guarded: two tasks
// must not take the same slot.
static std::mutex s_lock;
static FOURCHARID s_fcid[MAX_REQUESTS];
static U32 s_nWindow[MAX_REQUESTS];
static U32 s_nRequests = 0;

static bool s_bShown(FOURCHARID item)
{
  for (FOURCHARID key : fcidSelectionSonar) {
    U32 v = 0;
    if (H_DATABASE_bFetchU32(key, &v, nullptr, nullptr) && v == item) return true;
  }
  return false;
}

static bool s_bTakeIfFree(FOURCHARID key, FOURCHARID item)
{
  U32 v = 1;
  if (!H_DATABASE_bFetchU32(key, &v, nullptr, nullptr) || v != 0) return false;
  H_DATABASE_bUpdateValueU32(key, item, P_NORMAL);
  return true;
}

BOOLEAN U_INFO_bSelectBox(FOURCHARID fcidItemToBeDisplayed, U32 u32Desired_window)
{
  if (u32Desired_window < 1 || u32Desired_window > INFO_BOXES) return FALSE;
  if (s_bShown(fcidItemToBeDisplayed)) return TRUE;
  for (U32 i = 0; i < INFO_BOXES; i++) {
    const U32 box = (u32Desired_window - 1 + i) % INFO_BOXES;
    if (s_bTakeIfFree(fcidSelectionSonar[box], fcidItemToBeDisplayed)) return TRUE;
  }
  return FALSE;
}

BOOLEAN U_INFO_bDisplayInInfoBox(FOURCHARID fcidItemToBeDisplayed, U32 u32Desired_window)
{
  {
    std::lock_guard<std::mutex> guard(s_lock);
    if (s_nRequests >= MAX_REQUESTS) return FALSE;
    s_fcid[s_nRequests] = fcidItemToBeDisplayed;
    s_nWindow[s_nRequests] = u32Desired_window;
    s_nRequests++;
  }
  return U_INFO_bSelectBox(fcidItemToBeDisplayed, u32Desired_window);
}

void U_INFO_vReinitializeInfoBoxes(void)
{
  FOURCHARID fcid[MAX_REQUESTS];
  U32 window[MAX_REQUESTS];
  U32 n;
  {
    std::lock_guard<std::mutex> guard(s_lock);
    n = s_nRequests;
    for (U32 i = 0; i < n; i++) fcid[i] = s_fcid[i], window[i] = s_nWindow[i];
  }
  for (U32 i = 0; i < n; i++) U_INFO_bSelectBox(fcid[i], window[i]);
}
