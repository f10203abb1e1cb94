// SHA-1 (FIPS 180-1) with a caller-owned context; used to derive identifiers of recorded tracks.
#pragma once

#include "l_types.h"

typedef struct _tag_SHA1_CTX {
  U32 H[5];             // intermediate hash; after U_SHA1_bFinal the digest, H[0] first
  U32 u32LengthLow;     // message length in bits, low word
  U32 u32LengthHigh;    // message length in bits, high word
  U8 au8Block[64];      // the block being filled
  int nIndex;           // bytes used in au8Block
  BOOLEAN bComputed;    // the digest is final
  BOOLEAN bCorrupted;   // the context is unusable
} SHA1_CTX;

void U_SHA1_vReset(SHA1_CTX* pCtx);
// Adds bytes. On a computed context, or when the bit length would overflow, the context
// becomes corrupted; on a corrupted context nothing happens.
void U_SHA1_vInput(SHA1_CTX* pCtx, const void* pvData, U32 u32Length);
// Pads and finishes the digest; returns bCorrupted, so FALSE means success. A context that
// is already computed or corrupted is left as it is.
BOOLEAN U_SHA1_bFinal(SHA1_CTX* pCtx);
