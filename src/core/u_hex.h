// Bytes as hexadecimal text (two characters per byte, high nibble first, upper case), for the
// PC-connect protocol and the SD card identification.
#pragma once

#include "l_types.h"

// Writes 2 * u32Count characters for u32Count bytes; no terminator.
void U_HEX_v2ASCII(const U8* u8Input, char* u8Output, U32 u32Count);
// Reads 2 * u32Count characters into u32Count bytes: up to "9" a character counts as its value
// minus "0", any other upper-cased as its code minus 55, so both cases of "a" to "f" work; other
// characters are not rejected. A text that ends early is not read past its terminator: the
// missing digits count as 0.
void U_HEX_v2Hex(const char* pInput, U8* pOutput, U32 u32Count);
