// The ping data director: where a filled descriptor goes - the network clients of its source,
// the processing task (CMD_ID_SONAR_PROCESS_PING to M_PROCESS), or back to Q_PING. The
// descriptor belongs to the director from the call on.
#pragma once

#include "h_ping.h"

typedef enum {
  NETWORK_SONAR_PROCESS = 0,        // an ordinary ping
  NETWORK_SONAR_PROCESS_BLANK = 1,  // a blank column for the ping's beam
  NETWORK_SONAR_PROCESS_3D = 2,
} networkSonarProcessType;

// CMD_ID_BLANK_SCROLL_PING: the processing task scrolls an empty column for Beam.
typedef struct {
  GENERIC_MESSAGE header;
  BEAM Beam;
  U32 u32TransmitFrequencyHertz;
} MSG_BLANK_SCROLL_PING;

void X_pingDataDirector(NET_SOURCE_TYPE eNetSourceType, BOOLEAN isRecordPlayback,
                        networkSonarProcessType processType, PING_DESCRIPTOR* pReturn1);
// The sender of the pings this unit shares: T_N_PING_bSendToNetworkDestinations, unless a test
// installs its own (null: that one again).
typedef BOOLEAN (*PING_NETWORK_SENDER)(U32 processType, PING_DESCRIPTOR* pPing, NET_SOURCE_TYPE eNetSourceType);
void T_N_PING_DIRECTOR_vSetNetworkSender(PING_NETWORK_SENDER pfnSender);
// The source of a beam: 0 and 1 2-D, 2 and 3 side-looking, 4 down-looking, others 2-D.
NET_SOURCE_TYPE T_N_PING_eGetNetSourceType(BEAM Beam);
