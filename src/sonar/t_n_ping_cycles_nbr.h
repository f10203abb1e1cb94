// Calls the ping cycles, the ping list, the depth search and the data director make into
// neighbouring subsystems (sonar history, unit network, sonar sharing) in the least form pinging needs until those modules exist. Each is weak.
#pragma once

#include "h_ping.h"
#include "u_view.h"

// Sonar history (subsystem 7): whether a view is a sweeping (360) view.
BOOLEAN T_N_HISTORY_bIsSweepingView(LAYER_ID view);

// Unit network (subsystem 22): the next network destination after pPrevious (null: the first);
// null when there is none. The director's sender to the destinations of a source.
void* U_NETWORKDEST_gapNext(void* pPrevious);
BOOLEAN T_N_PING_bSendToNetworkDestinations(U32 u32ProcessType, PING_DESCRIPTOR* pPing, NET_SOURCE_TYPE eSource);

// Sonar sharing (client side): makes source u16Index local (client state and ping list).
void T_N_PING_vSwitchToLocalSonar(U16 u16Index);
void T_N_PING_vUpdateSonarSource(S32 s32Value, U16 u16Index);
