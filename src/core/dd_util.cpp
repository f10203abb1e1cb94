#include "dd_util.h"

#include <string.h>

void* DD_UTIL_Memcpy(void* dst, const void* src, int len)
{
  // The C library's copy is vectorised on both the board and the PC.
  if (len > 0) memcpy(dst, src, (size_t)len);
  return dst;
}

U32 DD_UTIL_EndianSwap(U32 x)
{
  U32 t = x ^ ((x >> 16) | (x << 16));
  t &= ~0x00FF0000u;
  return ((x >> 8) | (x << 24)) ^ (t >> 8);
}

U32 DD_UTIL_XlatCapNumeric(U32 c)
{
  c %= 128;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 0;
}

U32 DD_UTIL_FormCapNumeric(U32 v)
{
  return v < 10 ? '0' + v : 'A' + (v - 10);
}

U16* Neon_ChromaBlit16(U16* dst, const U16* src, int count, U16 key)
{
  // Exactly count pixels: rounding up to whole vectors would run past both rows.
  for (int i = 0; i < count; ++i)
    if (dst[i] == key) dst[i] = src[i];
  return dst;
}

void U_FONTS_vSelectFontSet(int) {}
void U_PALETTE_vChangePalette(void) {}
void U_PALETTE_vRegisterMenuItem(void) {}
