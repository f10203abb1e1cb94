// XMODEM-CRC / XMODEM-1K transfers over a serial port's byte queues (port n: transmit queue
// 2n + 1, receive queue 2n + 2). One transfer at a time (RES_XMODEM, held for the whole
// transfer); it runs in the calling task's thread and blocks it until the transfer ends.
#pragma once

#include <stddef.h>

#include "l_types.h"

enum {
  XMODEM_SOH = 0x01, XMODEM_STX = 0x02, XMODEM_EOT = 0x04, XMODEM_ACK = 0x06,
  XMODEM_NAK = 0x15, XMODEM_CAN = 0x18, XMODEM_CRC_MODE = 0x43, XMODEM_PAD = 0x1A,
  XMODEM_BLOCK_BYTES = 1024, XMODEM_SHORT_BLOCK_BYTES = 128,
};

// Fills the buffer (room for XMODEM_BLOCK_BYTES) with the next data; 0 ends the data.
typedef U32 (*XMODEM_FILL_FN)(U8* pu8Buffer, void* pParam);
// One checked block of u32Count bytes; FALSE cancels the transfer (the peer gets CAN). The
// last call of every reception has the count 0 and no data; its result is not used.
typedef BOOLEAN (*XMODEM_BLOCK_FN)(U32 u32Count, U8* pu8Data, void* pParam);

// Sends s32Size bytes of pu8Buffer, or with pfnFill the blocks it fills into pu8Buffer, as
// 1,024-byte blocks (the last padded with 0x1A). TRUE when the receiver acknowledged the end.
BOOLEAN U_XMODEM_bTransmit(U8 u8Port, U8* pu8Buffer, S32 s32Size, XMODEM_FILL_FN pfnFill, void* pParam);
// Receives in CRC mode. Without pfnBlock the blocks are stored one after another in
// pu8Buffer (*ps32Size bytes of room) and *ps32Size becomes the total; with it, each block is
// handed on through pu8Buffer (room for a whole block) and *ps32Size becomes the last block's
// size. TRUE when the sender ended as XMODEM ends (EOT, NAK, the second EOT acknowledged; also
// with no block at all); a cancel, a silence or the PC's next command after the first EOT, or a
// sender that stops (no header or no whole block within 5 s, whatever else comes), gives FALSE.
BOOLEAN U_XMODEM_bReceive(U8 u8Port, U8* pu8Buffer, S32* ps32Size, XMODEM_BLOCK_FN pfnBlock, void* pParam);
// The sender's end of a reception, before the end is acknowledged: TRUE when what came is kept.
typedef BOOLEAN (*XMODEM_KEEP_FN)(void* pParam);
// The same reception, with the sender told it succeeded only once pfnKeep kept what came: the
// last EOT is acknowledged after pfnKeep gave TRUE; after FALSE every EOT is answered with NAK
// until the sender gives up, and the reception gives FALSE. pfnKeep is called only at the
// sender's end; the last call of pfnBlock (count 0) comes after it.
BOOLEAN U_XMODEM_bReceiveAndKeep(U8 u8Port, U8* pu8Buffer, S32* ps32Size, XMODEM_BLOCK_FN pfnBlock, XMODEM_KEEP_FN pfnKeep,
                                 void* pParam);
// The byte that ended the last transfer's wait to start or to end without being the transfer's
// own (the PC gave up on the transfer, or was done with it, and its next command began: its
// "#"), for the caller's line receiver; -1 when none. Taken once. Two CAN from a receiver that
// never started end a transmission's wait as well, without a byte.
int U_XMODEM_nTakeStrayByte(void);
// Eight CAN on the current transfer's port.
void U_XMODEM_vAbortReceive(void);

// The block check value: CRC-16 (polynomial 0x1021, initial 0, no reflection) of the bytes,
// the value the augmented register gives after two more zero bytes.
U16 U_XMODEM_u16Crc(const U8* pu8Data, size_t nBytes);
// Continues such a CRC over more bytes.
U16 U_XMODEM_u16CrcUpdate(U16 u16Crc, const U8* pu8Data, size_t nBytes);

// Tests: the time limits in ticks (start waits, answers, the line's silence), 0 restores them.
void U_XMODEM_vSetTimeScaleForTest(U32 u32Divisor);
