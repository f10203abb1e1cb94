// CRC-16 with the polynomial 0x1021: the table-driven augmented register used for waypoint
// hashes, broadcast packets and XMODEM, and the table-less CCITT form kept for byte streams.
// The caller owns the register; nothing here keeps state.
#pragma once

#include "l_types.h"

// One step of the augmented register: the byte enters at the low end, the byte that leaves
// the top selects the table entry.
U16 U_CRC16_u16CrcByte(U8 u8_DataByte, U16 u16_Crc);
// Feeds u16_NumberBytes bytes through the register in place; bInitCrcFlag first clears it.
void U_CRC16_vCrc16(U16* u16_Crc, const U8* u8_DataPtr, U16 u16_NumberBytes, BOOLEAN bInitCrcFlag);
// Feeds one 16-bit value, high byte first.
void U_CRC16_vCrcU16HighLow(U16* u16_Crc, const U16* u16_DataPtr, BOOLEAN bInitCrcFlag);

// CRC-16/CCITT-FALSE (initial 0xFFFF, no reflection, no final XOR) of length bytes.
U16 ccittcrc_Calculate(const U8* data, U16 length);
// Continues that CRC from crc over length more bytes.
U16 ccittcrc_Update(const U8* data, U16 length, U16 crc);
