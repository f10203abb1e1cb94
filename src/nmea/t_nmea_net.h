// The NMEA task's network GPS service (server and client, see t_nmea_net.cpp).
#pragma once

#include "gmsg.h"
#include "l_mbox.h"
#include "t_nmea.h"

enum : GMSG_ID_TYPE {
  GMSG_ID_NMEA_REQUEST_DATA = 0x160001,
  GMSG_ID_NMEA_SEND_DIAG_GPS_DATA = 0x160002,
  GMSG_ID_NMEA_SEND_CHART_GPS_DATA = 0x160003,
};

enum : U32 {
  NMEA_SERVICE_PORT = SERVICE_PORT_QZ_NMEA_BASE,  // 50560
  NMEA_SERVER_TIMEOUT_MS = 10000,
  NMEA_SERVICE_SEL_GPS = 4,         // the discovery client's GPS entry
  NMEA_GPS_SOURCE_LOST_DIALOG = 14, // its "source lost" dialog
  // 'SGPP' (the GPS override): the network, the local external and internal receivers.
  NMEA_GPS_OVERRIDE_NETWORK = 14,
  NMEA_GPS_OVERRIDE_EXTERNAL = 6,
  NMEA_GPS_OVERRIDE_INTERNAL = 7,
};

// On the wire the version word 1 and the two fields, 32 bits little-endian each.
typedef struct {
  U32 registerFlag;  // 1 subscribe, 0 end
  U32 source;        // GPS_SOURCE_ID
} NMEA_REQUEST_DATA_TYPE;
extern const G_DATA_TYPE DT_NMEA_REQUEST_DATA;

// Registers the task's mailbox with the message layer once the address is ready (task start,
// 'IERD'); then the other calls work.
void T_NMEA_vSetupNetworkService(void);
// CMD_ID_GMSG_RECEIVE, CMD_ID_NETWORK_REGISTER_4DATA, CMD_ID_GMSG_DISCONNECT,
// CMD_ID_CLIENT_MONITOR_TIMEOUT and CMD_ID_SERVER_MONITOR_TIMEOUT of the NMEA task.
void T_NMEA_vHandleNetworkMail(GENERIC_MESSAGE* pMail);
// 'CVEW' changed: the server is asked for the new view's sentence set.
void T_NMEA_vNetworkViewChanged(S32 eView);
// Shutdown: the subscription ends.
void T_NMEA_vNetworkShutdown(void);
// TRUE when a subscribed client of that receiver is in diagnostic mode.
BOOLEAN T_NMEA_bClientWantsDiagGPSMode(GPS_SOURCE_ID eSourceID);
BOOLEAN T_NMEA_bUsingNetworkServer(void);
