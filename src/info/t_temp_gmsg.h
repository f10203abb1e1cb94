// The water temperature task's messages to other units (the request for readings and the
// reading, with their serializer descriptors), the mail it exchanges with the unit network's
// source selection, and its four server monitors (slots of the unit network's server monitor).
#pragma once

#include "t_info_gmsg.h"
#include "t_slp_client.h"  // NETWORK_REGISTER_4DATA_MESSAGE

enum : U32 {
  GMSG_ID_TEMP_REQUEST_DATA = 0x170001,
  GMSG_ID_TEMP_RECEIVE_DATA = 0x170002,
  TEMP_SERVICE_PORT = SERVICE_PORT_QZ_TEMP_BASE,  // 50624
  TEMP_SERVERS = 4,
  TEMP_SERVER_TIMEOUT_MS = 60000,
};

enum { SERVICE_SEL_TEMP1 = 5, DIA_TEMP1_SOURCE_LOST = 15 };
// On the wire each is the version word 1 and its two fields, 32 bits little-endian each.
typedef struct {
  U32 registerFlag;  // 1 register, 0 unregister
  U32 u32UserData;   // bit 0: sensor wanted; / 64: the requester's channel number
} tempRequestDataType;
extern const G_DATA_TYPE DT_TEMP_REQUEST_DATA;

typedef struct {
  U32 u32UserData;
  F32 fTempCelsius;
} tempNetworkDataType;
extern const G_DATA_TYPE DT_TEMP_NETWORK_DATA;

// Server monitors of channels 0..3: active ones report CMD_ID_SERVER_MONITOR_TIMEOUT to M_WTEMP
// after 60 s of silence (the discovery client runs the check).
void T_TEMP_GMSG_vMonitorActive(U32 n, const GMSG_ADDRESS* pServer, BOOLEAN bActive);
void T_TEMP_GMSG_vMonitorReceived(U32 n);
BOOLEAN T_TEMP_GMSG_bMonitorActive(U32 n);
