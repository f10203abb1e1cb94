// The UDP receive task (50): up to ten receive slots, each a UDP socket on a port, joined to a
// multicast group or plain UDP (a group text beginning with "0"). A segmented slot takes the
// send task's 1,040-byte segments and puts each message together again; every whole message
// goes to the slot's mailbox as it is (raw slots) or to the message task as a composed message
// of that mailbox. Other tasks reach the slots only by mail (M_SUDPIN).
#pragma once

#include "gmsg.h"
#include "l_mbox.h"
#include "t_sudp_out.h"

enum {
  SUDP_RECEIVE_SLOTS = 10,
  SUDP_RECEIVE_BUFFER_BYTES = 1350,
  SUDP_GROUP_TEXT_BYTES = 16,
  // The largest message put together: a whole unit-network message.
  SUDP_MAX_PARTS = (int)GMSG_MAX_MESSAGE_BYTES / (int)SUDP_SEGMENT_PAYLOAD_BYTES,
};

typedef enum : U32 {
  SUDP_RECEIVE_WAIT_START = 0,
  SUDP_RECEIVE_READ_MESSAGE = 1,
  SUDP_RECEIVE_HAVE_MESSAGE = 2,  // not used
  SUDP_RECEIVE_NEW_MESSAGE = 3,   // not used
} SUDP_RECEIVE_STATE_TYPE;

typedef struct {
  int readSocket;  // -1 when free
  int port;
  SUDP_RECEIVE_STATE_TYPE state;
  U8* messageBuffer;  // the message being put together
  U32 messagePartSequenceNumber;
  U32 messageTotalPartsCount;
  U32 messageTotalSize;
  U32 thisMessageSequenceNumber;     // of the segment just read
  U32 currentMessageSequenceNumber;  // of the message being put together
  U32 packetCount;                   // segments taken into it
  U32 isRaw;
  U32 isMultiPacket;
  U32 mailBox;
  char mcastAddress[SUDP_GROUP_TEXT_BYTES];  // "0.0.0.0" when free
  S32 s32Registered;                         // 0 joined; -1 not joined or to be joined again
  U32 uiSourceType;
} sudpReceiverContextType;

// CMD_ID_SUDP_IN_REGISTER to M_SUDPIN.
typedef struct {
  GENERIC_MESSAGE GenericMessage;
  U32 doRegister;  // open (or re-join) a slot, else close it
  U32 port;
  U32 mailBox;        // receives the messages
  U32 isRaw;          // deliver the bytes as they are
  U32 isMultiPacket;  // expect segments
  U32 uiSourceType;   // one slot per source
  char mcastAddress[SUDP_GROUP_TEXT_BYTES];
} MSG_SUDP_IN_REGISTER;

// CMD_ID_SUDP_IN_RECEIVE to a raw slot's mailbox; the receiver frees the bytes.
typedef struct {
  GENERIC_MESSAGE GenericMessage;
  U8* cpMessageBody;
  U32 u32MessageLength;
  U32 u32Port;
  char mcastAddress[SUDP_GROUP_TEXT_BYTES];
} MSG_SUDP_IN_RECEIVE;

// Asks the task by mail to join (bJoin) or leave the segmented stream sent to group pcGroup
// (dotted text) on u32Port, its whole records handed raw to u32MailBox; a source type has one
// slot, so joining another group of it leaves the old one.
void T_SUDP_IN_vRequestStream(BOOLEAN bJoin, const char* pcGroup, U32 u32Port, U32 u32MailBox, U32 u32SourceType);
// The same for a group given as an address, first octet in the least significant byte.
void T_SUDP_IN_vRequestStreamAt(BOOLEAN bJoin, U32 u32Group, U32 u32Port, U32 u32MailBox, U32 u32SourceType);

// Every slot free.
void T_SUDP_IN_vInit(void);
// CMD_ID_SUDP_IN_REGISTER and CMD_ID_SUDP_IN_MULTICAST_RESET; anything else is ignored.
void T_SUDP_IN_vHandleMail(GENERIC_MESSAGE* pMail);
// One datagram read on slot n.
void T_SUDP_IN_vProcessDatagram(U32 n, const U8* pu8Datagram, U32 u32Length);
// One turn of the task's loop: joins groups still to join, waits up to u32WaitMs for the slots'
// sockets, reads every readable one, then takes one mail of M_SUDPIN if there is one.
void T_SUDP_IN_vRound(U32 u32WaitMs);
// A slot as it stands (tests and the task dump); null past the last.
const sudpReceiverContextType* T_SUDP_IN_pSlot(U32 n);
void T_SUDP_IN_vMain(void);
