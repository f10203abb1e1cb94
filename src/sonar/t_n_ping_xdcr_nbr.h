// Calls the transducer change and the 360 sweep settings make into modules not built yet
// (the unit network, the sonar history), each with a weak least form in t_n_ping_xdcr_nbr.cpp
// that its owner's module replaces, and the headers of the neighbours' calls that exist.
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
void T_ETHERNET_vGetMulticastIpAddress(U32 eSource, U32* pu32Address);
void T_ETHERNET_vAddLocalZorb360Source(U32 u32Transducer);
#include "u_server_monitor.h"

// The transducer menus (imaging frequencies, 360 views and settings) are declared there.
#include "s_transducer_nbr.h"

// Sonar history: the 360 sweeping setting; the "Resume Full Sweep" item; the "Isolate Sweep
// Area" action.
U32 T_N_HISTORY_u32GetSweepingSetting(void);
void T_N_HISTORY_vSetSweepingSetting(U32 u32Setting, BOOLEAN bViewOnly);
void T_N_HISTORY_vUnRegisterResumeFullSweep(void);
void T_N_HISTORY_vSetIsolateSweepArea(void);
