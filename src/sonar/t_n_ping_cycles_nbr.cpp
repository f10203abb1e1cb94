// Least forms of the neighbours' calls (see the header); their owners' modules replace them.
#include "t_n_ping_cycles_nbr.h"

#include "h_database.h"
#include "u_ping.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_N_HISTORY_bIsSweepingView(LAYER_ID) { return FALSE; }

LEAST_FORM void* U_NETWORKDEST_gapNext(void*) { return nullptr; }

LEAST_FORM BOOLEAN T_N_PING_bSendToNetworkDestinations(U32, PING_DESCRIPTOR*, NET_SOURCE_TYPE) { return FALSE; }

LEAST_FORM void T_N_PING_vSwitchToLocalSonar(U16 u16Index)
{
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, u16Index);
}

LEAST_FORM void T_N_PING_vUpdateSonarSource(S32, U16) {}

