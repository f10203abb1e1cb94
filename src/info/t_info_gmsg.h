// The unit-network door of the readout tasks that talk to other units (the alarm task and the
// water temperature task): address readiness, registration of a message map, sending, and the
// dispatch of received messages. It passes everything to the message layer; a test may put a
// sink in the layer's place, which then takes each message's payload in its wire form and
// dispatches received mail through the map its mailbox registered.
#pragma once

#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "u_gmsg.h"
#include "u_networkdest.h"

BOOLEAN T_INFO_GMSG_bAddressReady(void);
BOOLEAN T_INFO_GMSG_bRegister(MBOX Mailbox, RESOURCE Lock, SEMA Sema, const GMSG_MAP_INFO* pMap, U16 u16Port);
// bQueueOnly: U_GMSG_bSendMsgNoWait with the time-out (TRUE once queued); otherwise
// U_GMSG_bSendMsgNoReply (TRUE once handed to the message task). User token 0.
BOOLEAN T_INFO_GMSG_bSend(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                          const G_DATA_TYPE* pDataType, void* pvPayload, BOOLEAN bQueueOnly, U32 u32TimeoutMs);
BOOLEAN T_INFO_GMSG_bDisconnect(MBOX Mailbox, const GMSG_ADDRESS* pAddress);
// A CMD_ID_GMSG_RECEIVE mail: dispatched through the mailbox's map; the caller frees the mail.
void T_INFO_GMSG_vReceive(MSG_GMSG_RECEIVE* pMail);
// One the task no longer serves (after its shutdown): the message goes undispatched and the
// layer gets its reading back; the caller frees the mail.
void T_INFO_GMSG_vDrop(MSG_GMSG_RECEIVE* pMail);

// Tests only: the sink sees every message sent (the payload as the serializer writes it) and
// answers for the send; null puts the message layer back.
typedef BOOLEAN (*INFO_GMSG_SINK)(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                                  const U8* pu8Payload, U32 u32Length);
void T_INFO_GMSG_vSetSinkForTest(INFO_GMSG_SINK pfSink);
