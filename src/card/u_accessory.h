// Accessory code download: Modbus register frames (read holding registers, preset multiple
// registers), their register values, the Modbus ASCII LRC, and the block-by-block download of a
// program image into an accessory. The serial exchange belongs to the accessory communication
// task published under 'TACC': each frame goes to it in a MSG_SEND_2_ACCESSORY mail, and it
// mails the same message back to the reply mailbox with the answer in the frame's buffer.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

typedef enum {
  ERROR_TIMEOUT = 1, ERROR_LRC = 2, ERROR_BAD_CHR = 3, ERROR_NO_TERMINATOR = 4,
  ERROR_OVERRUN_ON_INPUT = 5, ERROR_OVERRUN_ON_CONVERT = 6, ERROR_INTERNAL_ERROR = 7,
  ERROR_BAD_ID = 8, ERROR_NO_ERROR = 9, ERROR_NOT_SENT = 10,
} ACC_COMM_ERROR;

typedef enum { DESTINATION_BIG_ENDIAN = 1, DESTINATION_LITTLE_ENDIAN = 2 } DESTINATION_ENDIAN_MODE;
typedef enum { DOWNLOAD_RUNNING = 1, DOWNLOAD_FAIL = 2, DOWNLOAD_SUCCESS = 3 } E_STATUS;

enum {
  ACCESSORY_READ_HOLDING_REGISTERS = 3,
  ACCESSORY_PRESET_MULTIPLE_REGISTERS = 16,
  ACCESSORY_READ_REQUEST_BYTES = 6,
  ACCESSORY_PRESET_HEADER_BYTES = 7,
  ACCESSORY_BLOCK0_IMAGE_BYTES = 60,
  ACCESSORY_BLOCK_IMAGE_BYTES = 64,
};

// CMD_ID_SEND_2_ACCESSORY
typedef struct {
  GENERIC_MESSAGE header;
  U8* pu8Transmit;
  U32 u32TxCount;
  U8* pu8Receive;
  U32 u32RxCount;
  ACC_COMM_ERROR error;
  MBOX replyMailbox;
  U32 private1;  // the caller's, returned unchanged
  U32 private2;
} MSG_SEND_2_ACCESSORY;

// Polls 'TACC' every 8 ms until it is published; blocks until then.
MBOX U_ACCESSORY_mboxFetchAccessoryTaskMailbox(void);

// A preset multiple registers frame of n registers (2n + 7 bytes, allocated): address, 16, the
// count and the byte count filled; the start register is the caller's.
U8* U_ACCESSORY_pu8GetTxMessageBuffer(S32 s32Registers, U8 u8Address);
void U_ACCESSORY_vInsertRegister(U8* pu8Frame, U32 u32Index, U16 u16Value);
void U_ACCESSORY_vInsertRegister32(U8* pu8Frame, U32 u32Index, U32 u32Value);
void U_ACCESSORY_vInsertRegisterFloat(U8* pu8Frame, U32 u32Index, const F32* pf32Value);
// Register values of a read reply (register i at bytes 3 + 2i on).
U16 U_ACCESSORY_vExtractRegister(const U8* pu8Reply, U32 u32Index);
U32 U_ACCESSORY_vExtractRegister32(const U8* pu8Reply, U32 u32Index);
F32 U_ACCESSORY_vExtractRegisterFloat(const U8* pu8Reply, U32 u32Index);
// n 16-bit words of pu8Source into the frame's data from register u32Start on, their two bytes
// exchanged for a little-endian accessory.
void U_ACCESSORY_vStuffBuffer(U8* pu8Frame, const U8* pu8Source, U32 u32Start, U32 u32Words,
                              DESTINATION_ENDIAN_MODE eEndian);
// Two's complement of the 8-bit byte sum, as 32 bits (the low byte is the Modbus ASCII LRC).
U32 U_ACCESSORY_u32CalculateLRC(const U8* pu8Bytes, U32 u32Length);

// Mails, at normal priority without acknowledgement. The frame goes out and its answer comes
// back in the same buffer.
void U_ACCESSORY_vSendTransmitMessage(U8* pu8Frame, U32 u32Private1, U32 u32Private2, MBOX mboxDestination,
                                      MBOX mboxReply);
void U_ACCESSORY_vSendReceiveMessage(U32 u32Private1, U32 u32Private2, MBOX mboxDestination, MBOX mboxReply,
                                     U16 u16StartRegister, S32 s32Registers, U8 u8Address);
void U_ACCESSORY_vSend2Accessory(MSG_SEND_2_ACCESSORY* pMsg, MBOX mboxDestination, MBOX mboxReply);
// No communication error and no exception bit in the reply's function byte.
BOOLEAN U_ACCESSORY_bTransmitGood(const MSG_SEND_2_ACCESSORY* pMsg);

// Starts a download (waits for 'TACC') and returns its control record, or null for an image
// that cannot be sent whole (shorter than block 0 or of odd length: nothing is sent then).
void* U_ACCESSORY_pvStartCodeDownload(U8 u8Address, const U8* pu8Image, U32 u32Size, MBOX mboxHost,
                                      U32 u32FirstWord, U32 u32ResponseCode, DESTINATION_ENDIAN_MODE eEndian);
// One step for a mail returned to the host mailbox: frees the mail and its buffer, and the
// control record once it returns DOWNLOAD_FAIL or DOWNLOAD_SUCCESS. Blocks 250 ms before a
// retry and 2 s after the switch to program mode.
E_STATUS U_ACCESSORY_eProcessProgramming(void* pvControl, MSG_SEND_2_ACCESSORY* pMsg);

// Tests: the waits divided by u32Divisor (0 or 1 restores them).
void U_ACCESSORY_vSetDelayDivisorForTest(U32 u32Divisor);
