// Processor-level helpers: block copy, byte swap, base-36 digits of settings-file names, chroma merge.
#pragma once

#include "l_types.h"

void* DD_UTIL_Memcpy(void* dst, const void* src, int len);
U32 DD_UTIL_EndianSwap(U32 x);
// Value of a base-36 digit character ('0'-'9', 'A'-'Z'); anything else 0. Taken modulo 128.
U32 DD_UTIL_XlatCapNumeric(U32 c);
// Base-36 digit of v: '0' + v below 10, 'A' + (v - 10) from 10 on.
U32 DD_UTIL_FormCapNumeric(U32 v);
// Where a destination pixel equals key, takes the source pixel; exactly count pixels.
U16* Neon_ChromaBlit16(U16* dst, const U16* src, int count, U16 key);

// Font-set and palette hooks that have nothing to do on this platform.
void U_FONTS_vSelectFontSet(int language);
void U_PALETTE_vChangePalette(void);
void U_PALETTE_vRegisterMenuItem(void);
