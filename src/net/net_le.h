// Little-endian readers and writers of the unit-network byte images (private to src/net).
#pragma once

#include "l_types.h"

namespace net_le {

inline void Put16(U8* p, U16 v)
{
  p[0] = (U8)v;
  p[1] = (U8)(v >> 8);
}

inline void Put32(U8* p, U32 v)
{
  for (int i = 0; i < 4; ++i) p[i] = (U8)(v >> (8 * i));
}

inline void Put64(U8* p, U64 v)
{
  for (int i = 0; i < 8; ++i) p[i] = (U8)(v >> (8 * i));
}

inline U16 Get16(const U8* p) { return (U16)(p[0] | p[1] << 8); }

inline U32 Get32(const U8* p) { return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24; }

inline U64 Get64(const U8* p) { return (U64)Get32(p) | (U64)Get32(p + 4) << 32; }

}  // namespace net_le
