// The downriggers as the sonar views see them, through calls the Bluetooth accessories install
// at start-up: the downrigger that carries a label ('1' to '4'), whether it is connected, and this
// unit's settings key for one of its controller items. Until installed no downrigger is
// connected.
#pragma once

#include "l_types.h"

typedef struct {
  U32 (*pfnDeviceIdFromLabel)(int nLabel);
  BOOLEAN (*pfnDeviceConnected)(U32 u32DeviceId);
  FOURCHARID (*pfnMappedItem)(FOURCHARID fcidController, U32 u32DeviceId);
} T_N_HISTORY_DOWNRIGGER_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_N_HISTORY_vSetDownriggerCalls(const T_N_HISTORY_DOWNRIGGER_CALLS* pCalls);
U32 T_N_HISTORY_u32DownriggerOfLabel(int nLabel);
BOOLEAN T_N_HISTORY_bDownriggerConnected(U32 u32DeviceId);
// 'SNUL' until installed.
FOURCHARID T_N_HISTORY_fcidDownriggerItem(FOURCHARID fcidController, U32 u32DeviceId);
