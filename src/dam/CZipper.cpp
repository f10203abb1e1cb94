// zlib helpers of the terrain library (see the header).
#include "CZipper.h"

#include <zlib.h>

int Zipper_EncodeData(const U8* src, U32 srcLen, U8* dest, U32* destLen, S16 level)
{
  uLongf n = *destLen;
  const int rc = compress2(dest, &n, src, srcLen, level);
  *destLen = (U32)n;
  return rc;
}

int Zipper_DecodeData(const U8* src, U32 srcLen, U8* dest, U32* destLen)
{
  uLongf n = *destLen;
  const int rc = uncompress(dest, &n, src, srcLen);
  *destLen = (U32)n;
  return rc;
}
