// The network ping receive task (task 61, mailbox M_NETPING): while the unit has a network
// address it owns the sharing sockets, hands received messages to the ping task, receives the
// ping streams of the servers this unit takes sources from and hands each ping to processing,
// watches servers and clients for silence, and - until service discovery exists - registers
// the 2-D source with the unit it is given as its sonar server, falling back to this unit's
// own sonar when that server goes silent.
#pragma once

#include "gmsg_address.h"
#include "l_types.h"

void T_NET_PING_RECEIVE_vMain(void);
// The receive side's twin of the ping task's source update.
void T_NET_PING_RECEIVE_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType);
// The server monitor of a source: active while the source is shown from that server; a
// server silent for SONAR_SERVER_SILENCE_MS is reported to the ping task as lost.
void T_NET_PING_RECEIVE_vServerMonitor(U32 u32Source, const GMSG_ADDRESS* pServer, BOOLEAN bActive);
void T_NET_PING_RECEIVE_vServerHeard(U32 u32Source);
// After the ping task forgot a lost server: the sources it served come from this unit again.
void T_NET_PING_RECEIVE_vServerLost(void);
// The transducer of a server's source, as its pings last named it (0: none seen).
void T_NET_PING_RECEIVE_vServerTransducer(U32 u32Source, U32 u32Transducer);
U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32 u32Ip, U32 u32Port, U32 u32Source);

enum { SONAR_SERVER_SILENCE_MS = 5000, SONAR_CLIENT_SILENCE_MS = 15000, SONAR_REQUEST_RETRY_MS = 2000,
       SONAR_CHOICE_DELAY_MS = 1000 };
