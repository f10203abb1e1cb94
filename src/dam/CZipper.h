// zlib over memory buffers for the terrain library: the status of zlib comes back unchanged
// (0 success).
#pragma once

#include "l_types.h"

// compress2 at the level; *destLen: in the capacity, out the bytes written.
int Zipper_EncodeData(const U8* src, U32 srcLen, U8* dest, U32* destLen, S16 level);
// uncompress; a stream that inflates past the capacity gives Z_BUF_ERROR.
int Zipper_DecodeData(const U8* src, U32 srcLen, U8* dest, U32* destLen);
