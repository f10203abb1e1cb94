// The alarm task's door to the unit network: its message map registration, the list of peer
// units that hear alarm removals, the removal message in its wire form, and the sending and
// dispatching of it. Until the unit-network layer exists this seam stands in for it: the
// address counts as ready, registration succeeds, and sent messages go to a sink (none by
// default) in the bytes the serializer would put on the wire.
#pragma once

#include "gmsg_address.h"
#include "l_mbox.h"
#include "l_types.h"


enum {
  GMSG_ID_ALARM_RECEIVE_DATA = 0x190001,
  ALARM_SERVICE_PORT = 50752,
  ALARM_NETWORK_DESTINATIONS = 20,
  NETWORK_ALARM_MESSAGE_VERSION = 1,
  NETWORK_ALARM_MESSAGE_BYTES = 12,  // version word, activate, priority
};

// Payload of GMSG_ID_ALARM_RECEIVE_DATA; this unit only sends activate 0 (the alarm is gone).
typedef struct {
  U32 activate;
  U32 priority;
} NETWORK_ALARM_MESSAGE;

// CMD_ID_GMSG_RECEIVE as the stand-in delivers it: the message id and the payload bytes.
enum { GMSG_RECEIVE_MAX_PAYLOAD = 64 };
typedef struct {
  GENERIC_MESSAGE header;
  GMSG_ADDRESS SrcAddress;
  U32 u32MsgId;
  U32 u32Length;
  U8 au8Payload[GMSG_RECEIVE_MAX_PAYLOAD];
} MSG_GMSG_RECEIVE;

// CMD_ID_GMSG_DISCONNECT: the unit that went away.
typedef struct {
  GENERIC_MESSAGE header;
  GMSG_ADDRESS address;
} MSG_GMSG_DISCONNECT;

// Peer units, 20 slots of address and user word.
typedef struct {
  BOOLEAN abUsed[ALARM_NETWORK_DESTINATIONS];
  GMSG_ADDRESS aAddress[ALARM_NETWORK_DESTINATIONS];
} ALARM_DESTINATIONS;

BOOLEAN T_ALARM_GMSG_bAddressReady(void);
// Registers M_ALARM's message map on the alarm port.
BOOLEAN T_ALARM_GMSG_bRegister(void);
void T_ALARM_GMSG_vNewDestinations(ALARM_DESTINATIONS* pList);
// Adds (refusing a duplicate; FALSE when full) or removes an address.
BOOLEAN T_ALARM_GMSG_bDestination(ALARM_DESTINATIONS* pList, const GMSG_ADDRESS* pAddress, BOOLEAN bAdd);
// The next used slot at or after *pu32Index (which then points past it), or none.
const GMSG_ADDRESS* T_ALARM_GMSG_pNext(const ALARM_DESTINATIONS* pList, U32* pu32Index);

// Wire form: version word, activate, priority, each 32 bits little-endian.
void T_ALARM_GMSG_vEncode(const NETWORK_ALARM_MESSAGE* pMsg, U8 au8Out[NETWORK_ALARM_MESSAGE_BYTES]);
BOOLEAN T_ALARM_GMSG_bDecode(const U8* pu8Bytes, U32 u32Length, NETWORK_ALARM_MESSAGE* pMsg);

BOOLEAN T_ALARM_GMSG_bSend(const GMSG_ADDRESS* pDest, const NETWORK_ALARM_MESSAGE* pMsg);
// Dispatches received mail of the alarm message map to the handler; FALSE for anything that
// is not a well-formed alarm message (it is dropped).
BOOLEAN T_ALARM_GMSG_bHandleReceive(const MSG_GMSG_RECEIVE* pMail, BOOLEAN (*pfnHandler)(const NETWORK_ALARM_MESSAGE*));

typedef void (*ALARM_GMSG_SINK)(const GMSG_ADDRESS* pDest, U32 u32MsgId, const U8* pu8Bytes, U32 u32Length);
void T_ALARM_GMSG_vSetSink(ALARM_GMSG_SINK pfnSink);
