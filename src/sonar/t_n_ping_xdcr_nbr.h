// Calls the transducer change and the 360 sweep settings make into modules not built yet:
// sonar sharing (the ping task's server and client side), the unit network and the sonar
// history. Each has a weak least form in t_n_ping_xdcr_nbr.cpp that its
// owner's module replaces.
#pragma once

#include "h_ping.h"
#include "l_timer.h"

// Sonar sharing: announce a new transducer to every network client; put the beams of the
// served sources into the ping list; ask a networked 360 for its mode and keep it watched.
void T_N_PING_vSendTransducerChange(U32 u32TransducerId);
void T_N_PING_vSelectNetworkPingMode(void);
void T_N_PING_vCheckRemote360State(void);
// Per sonar source, the identity (low 24 bits of the MAC) of the unit chosen for it; all ones
// for none. The keep-alive timer of a networked 360 (null until the sharing allocates it).
extern U32 s_u32SonarSourceMAC[NUM_SONAR_SOURCES];
extern TIMER_INFO* s_pZ360NetworkKeepaliveTimer;

// Unit network: this unit's multicast group for a source (NET_SOURCE_TYPE or a CHIRP source
// of s_transducer.h); this unit's own 360 transducer in the network source list; a sign of
// life from a watched server.
void T_ETHERNET_vGetMulticastIpAddress(U32 eSource, U32* pu32Address);
void T_ETHERNET_vAddLocalZorb360Source(U32 u32Transducer);
void U_SERVER_MONITOR_vReceivedMessage(U32 u32Handle);

// The transducer menus (imaging frequencies, 360 views and settings) are declared there.
#include "s_transducer_nbr.h"

// Sonar history: whether the down-looking picture comes from a side-looking transducer; the
// 360 sweeping setting; the "Resume Full Sweep" item; the "Isolate Sweep Area" action.
void T_N_HISTORY_vSetCompositeDIMode(void);
U32 T_N_HISTORY_u32GetSweepingSetting(void);
void T_N_HISTORY_vSetSweepingSetting(U32 u32Setting, BOOLEAN bViewOnly);
void T_N_HISTORY_vUnRegisterResumeFullSweep(void);
void T_N_HISTORY_vSetIsolateSweepArea(void);
