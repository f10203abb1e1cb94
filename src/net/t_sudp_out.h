// The UDP send task (51): sends what U_GMSG_bSendMsgNoReplyAlt hands it to a unit or a
// multicast group, as one datagram or cut into segments of 1,040 bytes: a 16-byte header
// (message sequence number, part number, part count, message length; little-endian) and
// 1,024 payload bytes, the last segment padded with zeros.
#pragma once

#include "gsocket.h"
#include "l_mbox.h"
#include "l_types.h"

enum {
  SUDP_SEGMENT_HEADER_BYTES = 16,
  SUDP_SEGMENT_PAYLOAD_BYTES = 1024,
  SUDP_SEGMENT_BYTES = SUDP_SEGMENT_HEADER_BYTES + SUDP_SEGMENT_PAYLOAD_BYTES,
};

// CMD_ID_SUDP_OUT_SEND to M_SUDPOUT. The bytes belong to the send task, which frees them.
typedef struct {
  GENERIC_MESSAGE GenericMessage;
  U8* ucpMessage;
  U32 u32MessageLength;
  U32 u32Address;  // octet order
  U32 u32Port;
  U32 u32Raw;  // not a composed message (the task does not look at it)
  U32 u32MultiPacket;  // cut into segments when not 0
} MSG_SUDP_OUT_SEND;

// Sends the message as ceil(length / 1,024) segments under message sequence number u32Sequence;
// a message of length 0 sends nothing. Returns 0.
S32 T_SUDP_OUT_s32SudpSend(const U8* pMessage, U32 u32Length, U32 u32Sequence, GSOCKET* pSocket,
                           const GSOCKET_ADDRESS* pDestination);
// Handles one mail of M_SUDPOUT on the task's socket (the task's loop, apart for tests).
void T_SUDP_OUT_vHandleMail(GENERIC_MESSAGE* pMail, GSOCKET* pSocket);
void T_SUDP_OUT_vMain(void);
