// The water temperature task's door to the unit network: registration of its message map, the
// list of units that asked for readings, the four server monitors, and the two messages in
// their wire form. Until the unit-network layer exists this seam stands in for it: the address
// counts as ready, registration and sends succeed, and sent messages go to a sink (none by
// default) in the bytes the serializer would put on the wire.
#pragma once

#include "gmsg_address.h"
#include "l_types.h"
#include "t_alarm_gmsg.h"

enum {
  GMSG_ID_STATUS = 1,
  GMSG_ID_TEMP_REQUEST_DATA = 0x170001,
  GMSG_ID_TEMP_RECEIVE_DATA = 0x170002,
  TEMP_SERVICE_PORT = 50624,
  TEMP_MESSAGE_VERSION = 1,
  TEMP_MESSAGE_BYTES = 12,  // version word and two 32-bit fields, little-endian
  TEMP_DESTINATIONS = 16,
  TEMP_SERVERS = 4,
  TEMP_SERVER_TIMEOUT_MS = 60000,
};

// Mail between the temperature task and the unit network's source selection.
typedef struct {
  GENERIC_MESSAGE header;  // CMD_ID_NETWORK_REGISTER_4DATA
  BOOLEAN bRegister;
  U32 ip;
  U32 port;
  U32 userData;       // bit 0: sensor of the server; / 64: channel number 0..3
  U32 userDataLocal;  // not used by this task
} NETWORK_REGISTER_4DATA_MESSAGE;

enum { SERVICE_SEL_TEMP1 = 5, DIA_TEMP1_SOURCE_LOST = 15 };
typedef enum : U32 {
  CONNECTION_LOST_REG_FAILED = 2,
  CONNECTION_LOST_TIMEOUT = 3,
  CONNECTION_LOST_DISCONNECT = 4
} CONNECTION_LOST_REASON;

typedef struct {
  GENERIC_MESSAGE header;  // CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE
  GMSG_ADDRESS sServerAddress;
  U32 eService;
} NETWORK_SERVER_CONNECT_MESSAGE;

typedef struct {
  GENERIC_MESSAGE header;  // CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE
  U32 u32SourceEnum;
  GMSG_ADDRESS sServerAddress;
  CONNECTION_LOST_REASON eConnectionLostReason;
} NETWORK_SERVER_CONNECTION_LOST_MESSAGE;

typedef struct {
  U32 registerFlag;  // 1 register, 0 unregister
  U32 u32UserData;   // bit 0: sensor wanted; / 64: the requester's channel number
} tempRequestDataType;

typedef struct {
  U32 u32UserData;
  F32 fTempCelsius;
} tempNetworkDataType;

// Units that asked for this unit's readings, each with its user data.
typedef struct {
  BOOLEAN abUsed[TEMP_DESTINATIONS];
  GMSG_ADDRESS aAddress[TEMP_DESTINATIONS];
  U32 au32UserData[TEMP_DESTINATIONS];
} TEMP_DESTINATION_LIST;

BOOLEAN T_TEMP_GMSG_bAddressReady(void);
BOOLEAN T_TEMP_GMSG_bRegister(void);
// Adds (an address with the same user data is not listed twice; FALSE when full) or removes.
BOOLEAN T_TEMP_GMSG_bDestination(TEMP_DESTINATION_LIST* pList, const GMSG_ADDRESS* pAddress, U32 u32UserData,
                                 BOOLEAN bAdd);

void T_TEMP_GMSG_vEncodeRequest(const tempRequestDataType* p, U8 au8Out[TEMP_MESSAGE_BYTES]);
void T_TEMP_GMSG_vEncodeData(const tempNetworkDataType* p, U8 au8Out[TEMP_MESSAGE_BYTES]);
// FALSE for a payload of the wrong size or version.
BOOLEAN T_TEMP_GMSG_bDecodeRequest(const U8* pu8, U32 u32Length, tempRequestDataType* p);
BOOLEAN T_TEMP_GMSG_bDecodeData(const U8* pu8, U32 u32Length, tempNetworkDataType* p);

// Hands a message to the sending task: TRUE when it was taken (the sink, if any, sees it).
BOOLEAN T_TEMP_GMSG_bSend(const GMSG_ADDRESS* pDest, U32 u32MsgId, const U8* pu8, U32 u32Length, U32 u32TimeOutMs);
void T_TEMP_GMSG_vDisconnect(const GMSG_ADDRESS* pAddress);

// Server monitors: active ones report CMD_ID_SERVER_MONITOR_TIMEOUT to M_WTEMP after 60 s of
// silence (the unit-network layer's timer; nothing fires in this seam).
void T_TEMP_GMSG_vMonitorActive(U32 n, const GMSG_ADDRESS* pServer, BOOLEAN bActive);
void T_TEMP_GMSG_vMonitorReceived(U32 n);
BOOLEAN T_TEMP_GMSG_bMonitorActive(U32 n);

typedef BOOLEAN (*TEMP_GMSG_SINK)(const GMSG_ADDRESS* pDest, U32 u32MsgId, const U8* pu8, U32 u32Length);
void T_TEMP_GMSG_vSetSink(TEMP_GMSG_SINK pfnSink);
