// Wrapping 64-bit arithmetic of the renderer's fixed-point formats, which are defined to wrap:
// done unsigned so that a wrap is never a signed overflow; and the 16-bit pixel store into the
// frame buffers, which are held as 32-bit words. Included only inside this folder.
#pragma once

#include <string.h>

#include "l_types.h"

static inline S64 ts_Mul64(S64 a, S64 b) {
  return static_cast<S64>(static_cast<U64>(a) * static_cast<U64>(b));
}
static inline S64 ts_Add64(S64 a, S64 b) {
  return static_cast<S64>(static_cast<U64>(a) + static_cast<U64>(b));
}
static inline S64 ts_Sub64(S64 a, S64 b) {
  return static_cast<S64>(static_cast<U64>(a) - static_cast<U64>(b));
}
static inline S64 ts_Shl64(S64 a, int bits) {
  return static_cast<S64>(static_cast<U64>(a) << bits);
}
static inline S32 ts_Low32(S64 a) { return static_cast<S32>(static_cast<U64>(a)); }
static inline S32 ts_Add32(S32 a, S32 b) {
  return static_cast<S32>(static_cast<U32>(a) + static_cast<U32>(b));
}
static inline S32 ts_Mul32(S32 a, S32 b) {
  return static_cast<S32>(static_cast<U32>(a) * static_cast<U32>(b));
}
static inline S32 ts_Neg32(S32 a) { return static_cast<S32>(0u - static_cast<U32>(a)); }

static inline void ts_Put16(U32* buffer, S32 index, U16 pixel) {
  memcpy(reinterpret_cast<U8*>(buffer) + static_cast<ptrdiff_t>(index) * 2, &pixel, 2);
}

// Element of texel (col, row) of a 512 x 512 texture stored in 16 x 16 tiles, 32 to a tile row.
static inline S32 ts_TexelIndex(S32 col, S32 row) {
  return ((row >> 4) << 13) | ((col >> 4) << 8) | ((row & 15) << 4) | (col & 15);
}
