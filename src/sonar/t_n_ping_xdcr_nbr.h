// The headers of the calls the transducer change and the 360 sweep settings make into their
// neighbours (sonar sharing, the unit network, the transducer menus, the sonar history).
#pragma once

#include "h_ping.h"

// Sonar sharing (the announcement, the served beams, the remote 360 watch, the source
// identities and the keep-alive timer) and the composite down-looking mode.
#include "t_n_ping_net.h"
#include "t_n_ping_net_int.h"
#include "t_n_ping_net_nbr.h"

// Unit network: this unit's multicast group for a source (NET_SOURCE_TYPE or a CHIRP source
// of s_transducer.h); this unit's own 360 transducer in the network source list; the server
// monitor.
#include "t_ethernet.h"
#include "t_ethernet_sources.h"
#include "u_server_monitor.h"

// The transducer menus (imaging frequencies, 360 views and settings) are declared there.
#include "s_transducer_nbr.h"

// Sonar history: the 360 sweeping setting; the "Resume Full Sweep" item; the "Isolate Sweep
// Area" action.
U32 T_N_HISTORY_u32GetSweepingSetting(void);
void T_N_HISTORY_vSetSweepingSetting(U32 u32Setting, BOOLEAN bViewOnly);
void T_N_HISTORY_vUnRegisterResumeFullSweep(void);
void T_N_HISTORY_vSetIsolateSweepArea(void);
