// SHA-1 message digest.
#include "l_bytes.h"
#include "u_sha1.h"

#include <cstring>

static const U32 s_au32Init[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
static const U32 s_au32K[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

static inline U32 s_u32Rotl(U32 x, int n)
{
  return (x << n) | (x >> (32 - n));
}

static U32 s_u32Round(int t, U32 b, U32 c, U32 d)
{
  if (t < 20) {
    return (b & c) | (~b & d);
  }
  if (t < 40 || t >= 60) {
    return b ^ c ^ d;
  }
  return (b & c) | (b & d) | (c & d);
}

static void s_vProcessBlock(SHA1_CTX* pCtx)
{
  U32 w[80];
  for (int t = 0; t < 16; t++) {
    const U8* p = &pCtx->au8Block[t * 4];
    w[t] = L_BYTES_u32GetBE(p);
  }
  for (int t = 16; t < 80; t++) {
    w[t] = s_u32Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  }
  U32 a = pCtx->H[0], b = pCtx->H[1], c = pCtx->H[2], d = pCtx->H[3], e = pCtx->H[4];
  for (int t = 0; t < 80; t++) {
    const U32 temp = s_u32Rotl(a, 5) + s_u32Round(t, b, c, d) + e + w[t] + s_au32K[t / 20];
    e = d;
    d = c;
    c = s_u32Rotl(b, 30);
    b = a;
    a = temp;
  }
  pCtx->H[0] += a;
  pCtx->H[1] += b;
  pCtx->H[2] += c;
  pCtx->H[3] += d;
  pCtx->H[4] += e;
  pCtx->nIndex = 0;
}

// Adds u32Length bytes to the 64-bit bit count; FALSE when the count would overflow.
static BOOLEAN s_bAddLength(SHA1_CTX* pCtx, U32 u32Length)
{
  const U64 total = (U64)pCtx->u32LengthHigh << 32 | pCtx->u32LengthLow;
  const U64 add = (U64)u32Length << 3;
  if (total + add < total) {
    return FALSE;
  }
  pCtx->u32LengthLow = (U32)(total + add);
  pCtx->u32LengthHigh = (U32)((total + add) >> 32);
  return TRUE;
}

void U_SHA1_vReset(SHA1_CTX* pCtx)
{
  memcpy(pCtx->H, s_au32Init, sizeof pCtx->H);
  pCtx->u32LengthLow = 0;
  pCtx->u32LengthHigh = 0;
  pCtx->nIndex = 0;
  pCtx->bComputed = FALSE;
  pCtx->bCorrupted = FALSE;
}

void U_SHA1_vInput(SHA1_CTX* pCtx, const void* pvData, U32 u32Length)
{
  if (pCtx->bCorrupted || u32Length == 0) {
    return;
  }
  if (pCtx->bComputed || pvData == nullptr || !s_bAddLength(pCtx, u32Length)) {
    pCtx->bCorrupted = TRUE;
    return;
  }
  const U8* p = (const U8*)pvData;
  while (u32Length > 0) {
    U32 n = 64 - (U32)pCtx->nIndex;
    if (n > u32Length) {
      n = u32Length;
    }
    memcpy(&pCtx->au8Block[pCtx->nIndex], p, n);
    pCtx->nIndex += (int)n;
    p += n;
    u32Length -= n;
    if (pCtx->nIndex == 64) {
      s_vProcessBlock(pCtx);
    }
  }
}

// The 0x80 byte, zeros, and the bit length big-endian in the last 8 bytes; one extra block
// when fewer than 8 bytes are left after the 0x80.
static void s_vPad(SHA1_CTX* pCtx)
{
  pCtx->au8Block[pCtx->nIndex++] = 0x80;
  if (pCtx->nIndex > 56) {
    memset(&pCtx->au8Block[pCtx->nIndex], 0, 64 - (size_t)pCtx->nIndex);
    s_vProcessBlock(pCtx);
  }
  memset(&pCtx->au8Block[pCtx->nIndex], 0, 56 - (size_t)pCtx->nIndex);
  L_BYTES_vPut32BE(&pCtx->au8Block[56], pCtx->u32LengthHigh);
  L_BYTES_vPut32BE(&pCtx->au8Block[60], pCtx->u32LengthLow);
  s_vProcessBlock(pCtx);
}

BOOLEAN U_SHA1_bFinal(SHA1_CTX* pCtx)
{
  if (pCtx->bCorrupted || pCtx->bComputed) {
    return pCtx->bCorrupted;
  }
  s_vPad(pCtx);
  memset(pCtx->au8Block, 0, sizeof pCtx->au8Block);
  pCtx->bComputed = TRUE;
  return pCtx->bCorrupted;
}
