// Word-oriented CRC-32 (polynomial 0x04C11DB7, most significant bit first, no reflection,
// no final XOR) of the track data exchanged with the trolling-motor autopilot.
#pragma once

#include "l_types.h"

// Continues the CRC from u32Crc over nLen words, each fed as its value's four bytes from bits
// 31-24 down, whatever the order in memory. From 0xFFFFFFFF this is CRC-32/MPEG-2 of the words
// written big-endian. nLen of 0 (or less) returns u32Crc.
U32 U_CRCST_u32Calc(U32 u32Crc, const U32* pu32Data, int nLen);
