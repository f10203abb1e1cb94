// The sonar views' calls into the Bluetooth accessories' downrigger profile.
#include "t_n_history_downriggers.h"

#include <atomic>

// Forwards three downrigger queries to a function table held in one atomic pointer, answering with
// a default (0, FALSE or 'SNUL') while the table or the wanted entry is null.
static std::atomic<const T_N_HISTORY_DOWNRIGGER_CALLS*> s_pCalls{nullptr};

void T_N_HISTORY_vSetDownriggerCalls(const T_N_HISTORY_DOWNRIGGER_CALLS* pCalls) { s_pCalls.store(pCalls); }

U32 T_N_HISTORY_u32DownriggerOfLabel(int nLabel)
{
  // Loaded once into p, so the null tests and the call use the same table even if another is
  // installed meanwhile.
  const T_N_HISTORY_DOWNRIGGER_CALLS* p = s_pCalls.load();
  return p != nullptr && p->pfnDeviceIdFromLabel != nullptr ? p->pfnDeviceIdFromLabel(nLabel) : 0;
}

BOOLEAN T_N_HISTORY_bDownriggerConnected(U32 u32DeviceId)
{
  const T_N_HISTORY_DOWNRIGGER_CALLS* p = s_pCalls.load();
  return p != nullptr && p->pfnDeviceConnected != nullptr ? p->pfnDeviceConnected(u32DeviceId) : FALSE;
}

FOURCHARID T_N_HISTORY_fcidDownriggerItem(FOURCHARID fcidController, U32 u32DeviceId)
{
  const T_N_HISTORY_DOWNRIGGER_CALLS* p = s_pCalls.load();
  return p != nullptr && p->pfnMappedItem != nullptr ? p->pfnMappedItem(fcidController, u32DeviceId) : FCC("SNUL");
}
