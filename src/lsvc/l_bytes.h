// Byte-order readers and writers of every file, wire and device format. A field is read and
// written byte by byte in its stated order, so the 32-bit board and the 64-bit PC make and read
// the same bytes whatever the processor's own order. Each call reads or writes exactly the bytes
// its name says, from any alignment; none fails.
#pragma once

#include "l_types.h"

inline U16 L_BYTES_u16GetLE(const U8* p) { return (U16)(p[0] | p[1] << 8); }
inline U32 L_BYTES_u32GetLE(const U8* p) { return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24; }
inline U64 L_BYTES_u64GetLE(const U8* p) { return (U64)L_BYTES_u32GetLE(p) | (U64)L_BYTES_u32GetLE(p + 4) << 32; }

// A little-endian field of n bytes, n from 0 to 4.
inline U32 L_BYTES_u32GetLEn(const U8* p, U32 n)
{
  U32 v = 0;
  for (U32 i = n; i-- > 0;) v = v << 8 | p[i];
  return v;
}

inline U16 L_BYTES_u16GetBE(const U8* p) { return (U16)(p[0] << 8 | p[1]); }
inline U32 L_BYTES_u24GetBE(const U8* p) { return (U32)p[0] << 16 | (U32)p[1] << 8 | (U32)p[2]; }
inline U32 L_BYTES_u32GetBE(const U8* p) { return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | (U32)p[3]; }

// The writers take the low bytes of v: a 16-bit field of a U32 value keeps its low half.
inline void L_BYTES_vPut16LE(U8* p, U32 v)
{
  p[0] = (U8)v;
  p[1] = (U8)(v >> 8);
}

inline void L_BYTES_vPut32LE(U8* p, U32 v)
{
  for (int i = 0; i < 4; ++i) p[i] = (U8)(v >> (8 * i));
}

inline void L_BYTES_vPut64LE(U8* p, U64 v)
{
  for (int i = 0; i < 8; ++i) p[i] = (U8)(v >> (8 * i));
}

inline void L_BYTES_vPut16BE(U8* p, U32 v)
{
  p[0] = (U8)(v >> 8);
  p[1] = (U8)v;
}

inline void L_BYTES_vPut24BE(U8* p, U32 v)
{
  for (int i = 0; i < 3; ++i) p[i] = (U8)(v >> (16 - 8 * i));
}

inline void L_BYTES_vPut32BE(U8* p, U32 v)
{
  for (int i = 0; i < 4; ++i) p[i] = (U8)(v >> (24 - 8 * i));
}
