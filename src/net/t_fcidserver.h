// The settings-item server (task 70, mailbox M_FCIDSERVER published under 'TFSM', port 51072):
// any unit may ask another for the current value of one of its settings or live-data items by
// its key; the server answers such questions and passes the answers to this unit's questions on
// to the discovery client and the ping task.
#pragma once

#include "gmsg.h"
#include "l_types.h"
#include "u_gmsg.h"

// GMSG_ID_FCID_REQUEST_DATA: 12 bytes serialized (version 1, key, address).
typedef struct {
  FOURCHARID fcid;  // the item asked for
  U32 u32IP;        // the asked unit, first octet in the top byte
} fcidRequestDataType;

// GMSG_ID_FCID_RECEIVE_DATA: 17 bytes serialized (version 1, key, address, value, validity).
typedef struct {
  FOURCHARID fcid;
  U32 u32IP;    // copied from the question: the unit that answered
  U32 u32Val;   // the item as a 32-bit word
  BOOLEAN bValid;  // the item exists and is valid
} fcidReceiveDataType;

extern const G_DATA_TYPE DT_FCID_REQUEST_DATA, DT_FCID_RECEIVE_DATA;

// Asks the unit at u32IP (first octet in the top byte) for the item; the calling task waits
// until the message task has sent it. A failed send is not reported: no answer comes. Only the
// first answer to it, from a connection of that address, is passed on.
void T_FCIDSERVER_vRequestData(FOURCHARID fcid, U32 u32IP);

// TRUE for the items other units ask for (their versions, models, GPS, run times, supply,
// names, temperature and sonar state); any other key is answered 0 and not valid.
BOOLEAN T_FCIDSERVER_bAnswerable(FOURCHARID fcid);
// Message handlers; both TRUE. An answer to no open question of this unit, or from another
// address than the one asked, is dropped (logged once per sender in a row).
BOOLEAN T_FCIDSERVER_bHandleDataRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_FCIDSERVER_bHandleDataReceive(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);

// Where the answers of 'SSPM' go: the ping task's remote information (installed from src/app;
// none installed: dropped).
typedef void (*T_FCIDSERVER_PING_INFO_FP)(FOURCHARID fcid, S32 s32Value);
void T_FCIDSERVER_vSetPingInfo(T_FCIDSERVER_PING_INFO_FP pfnPingInfo);

// The start once 'IERD' is valid and TRUE: publishes the mailbox and registers it on the port.
void T_FCIDSERVER_vStart(void);
// One mail of the mailbox (the caller frees it).
void T_FCIDSERVER_vHandleMail(GENERIC_MESSAGE* pMail);
// Task entry: waits for the address, then serves for ever.
void T_FCIDSERVER_vMain(void);
