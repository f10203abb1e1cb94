// Run-length codecs: nibble streams of the palette icons and the general byte codec.
#include "u_rle.h"

#include <cstring>

static const int s_nMaxNibbleRun = 128;
static const unsigned int s_uMaxByteRun = 32768;

// ---- nibble reader ----

static U8 s_u8ReadNibble(NIBBLE_RLE_STATE* pState) {
  if (pState->pu8End != nullptr && pState->pu8Data >= pState->pu8End) {
    pState->bOverrun = TRUE;
    return 0;
  }
  U8 u8Byte = *pState->pu8Data;
  if (pState->bHighNibble) {
    pState->bHighNibble = FALSE;
    return u8Byte >> 4;
  }
  pState->bHighNibble = TRUE;
  pState->pu8Data++;
  return u8Byte & 0x0F;
}

void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE* pState, const U8* pu8Data) {
  pState->pu8Data = pu8Data;
  pState->pu8End = nullptr;
  pState->bOverrun = FALSE;
  pState->bHighNibble = TRUE;
  pState->u8Marker = s_u8ReadNibble(pState);
  pState->u8Nibble = 0;
  pState->nRepeat = 0;
}

void U_RLE_NIBBLE_vInitBounded(NIBBLE_RLE_STATE* pState, const U8* pu8Data, U32 u32Size) {
  pState->pu8Data = pu8Data;
  pState->pu8End = pu8Data + u32Size;
  pState->bOverrun = FALSE;
  pState->bHighNibble = TRUE;
  pState->u8Marker = s_u8ReadNibble(pState);
  pState->u8Nibble = 0;
  pState->nRepeat = 0;
}

U8 U_RLE_NIBBLE_u8GetNext(NIBBLE_RLE_STATE* pState) {
  if (pState->nRepeat > 0) {
    pState->nRepeat--;
    return pState->u8Nibble;
  }
  U8 v = s_u8ReadNibble(pState);
  pState->u8Nibble = v;
  if (v != pState->u8Marker) return v;
  int k0 = s_u8ReadNibble(pState);
  pState->nRepeat = k0;
  if (k0 >= 8) pState->nRepeat = (k0 - 8) * 16 + s_u8ReadNibble(pState);
  if (pState->nRepeat <= 2) {
    pState->u8Nibble = pState->u8Marker;
    return pState->u8Marker;
  }
  pState->u8Nibble = s_u8ReadNibble(pState);
  return pState->u8Nibble;
}

void U_RLE_NIBBLE_vDecompress(U8* pu8Long, const U8* pu8Short, int nLength, int nShortSize) {
  if (nLength < 1) return;
  if (nShortSize < 1) {
    memset(pu8Long, 0, (size_t)nLength);
    return;
  }
  NIBBLE_RLE_STATE state;
  U_RLE_NIBBLE_vInitBounded(&state, pu8Short, (U32)nShortSize);
  for (int i = 0; i < nLength; i++) {
    U8 hi = U_RLE_NIBBLE_u8GetNext(&state);
    U8 lo = U_RLE_NIBBLE_u8GetNext(&state);
    if (state.bOverrun) {
      memset(pu8Long + i, 0, (size_t)(nLength - i));
      return;
    }
    pu8Long[i] = (U8)(hi << 4 | lo);
  }
}

BOOLEAN U_RLE_NIBBLE_bVerify(const U8* pu8Long, const U8* pu8Short, int nLength, int nShortSize) {
  if (nLength < 1) return TRUE;
  if (nShortSize < 1) return FALSE;
  NIBBLE_RLE_STATE state;
  U_RLE_NIBBLE_vInitBounded(&state, pu8Short, (U32)nShortSize);
  for (int i = 0; i < 2 * nLength; i++) {
    U8 expected = (i & 1) ? (pu8Long[i / 2] & 0x0F) : (pu8Long[i / 2] >> 4);
    U8 v = U_RLE_NIBBLE_u8GetNext(&state);
    if (state.bOverrun || v != expected) return FALSE;
  }
  return TRUE;
}

// ---- nibble encoder ----

typedef struct {
  U8* pu8Out;
  int nWritten;  // nibbles written
  int nLimit;    // nibbles at which the output is no longer shorter than the input
} s_NIBBLE_WRITER;

// FALSE once the output has grown to the size of the input.
static bool s_bPutNibble(s_NIBBLE_WRITER* pW, U8 v) {
  if (pW->nWritten >= pW->nLimit) return false;
  U8* p = pW->pu8Out + pW->nWritten / 2;
  if ((pW->nWritten & 1) == 0)
    *p = (U8)((*p & 0x0F) | (v << 4));
  else
    *p = (U8)((*p & 0xF0) | (v & 0x0F));
  pW->nWritten++;
  return pW->nWritten < pW->nLimit;
}

static U8 s_u8NibbleAt(const U8* pu8Long, int i) {
  return (i & 1) ? (pu8Long[i / 2] & 0x0F) : (pu8Long[i / 2] >> 4);
}

static U8 s_u8LeastFrequentNibble(const U8* pu8Long, int nNibbles) {
  int counts[16] = {0};
  for (int i = 0; i < nNibbles; i++) counts[s_u8NibbleAt(pu8Long, i)]++;
  U8 best = 0;
  for (U8 v = 1; v < 16; v++)
    if (counts[v] < counts[best]) best = v;
  return best;
}

// Writes one run of j values r; false when the output has stopped shrinking.
static bool s_bPutNibbleRun(s_NIBBLE_WRITER* pW, U8 marker, U8 r, int j) {
  if (j > 3) {
    int n = j - 1;
    if (!s_bPutNibble(pW, marker)) return false;
    if (j <= 8) {
      if (!s_bPutNibble(pW, (U8)n)) return false;
    } else {
      if (!s_bPutNibble(pW, (U8)(8 + n / 16))) return false;
      if (!s_bPutNibble(pW, (U8)(n % 16))) return false;
    }
    return s_bPutNibble(pW, r);
  }
  if (r == marker) return s_bPutNibble(pW, marker) && s_bPutNibble(pW, (U8)(j - 1));
  for (int k = 0; k < j; k++)
    if (!s_bPutNibble(pW, r)) return false;
  return true;
}

int U_RLE_NIBBLE_nCompress(const U8* pu8Long, U8* pu8Short, int nLength) {
  if (nLength < 1) return 1;
  const int nNibbles = 2 * nLength;
  const U8 marker = s_u8LeastFrequentNibble(pu8Long, nNibbles);
  s_NIBBLE_WRITER w = {pu8Short, 0, nNibbles};
  if (!s_bPutNibble(&w, marker)) return -1;
  int i = 0;
  while (i < nNibbles) {
    U8 r = s_u8NibbleAt(pu8Long, i);
    int j = 1;
    while (i + j < nNibbles && j < s_nMaxNibbleRun && s_u8NibbleAt(pu8Long, i + j) == r) j++;
    // refused once the output reaches the input size, even on the last nibble needed
    if (!s_bPutNibbleRun(&w, marker, r, j)) return -1;
    i += j;
  }
  return (w.nWritten + 1) / 2;
}

// ---- byte codec ----

static unsigned char s_ucLeastFrequentByte(const unsigned char* in, unsigned int insize) {
  unsigned int counts[256] = {0};
  for (unsigned int i = 0; i < insize; i++) counts[in[i]]++;
  unsigned int best = 0;
  for (unsigned int v = 1; v < 256; v++)
    if (counts[v] < counts[best]) best = v;
  return (unsigned char)best;
}

static unsigned int s_uPutByteRun(unsigned char* out, unsigned char marker, unsigned char s,
                                  unsigned int L) {
  unsigned int n = 0;
  if (L <= 3) {
    if (s == marker) {
      out[n++] = marker;
      out[n++] = (unsigned char)(L - 1);
    } else {
      while (n < L) out[n++] = s;
    }
    return n;
  }
  out[n++] = marker;
  if (L - 1 < 128) {
    out[n++] = (unsigned char)(L - 1);
  } else {
    out[n++] = (unsigned char)(((L - 1) / 256) | 0x80);
    out[n++] = (unsigned char)((L - 1) % 256);
  }
  out[n++] = s;
  return n;
}

int U_RLE_Compress(unsigned char* in, unsigned char* out, unsigned int insize) {
  if (insize == 0) return 0;
  const unsigned char marker = s_ucLeastFrequentByte(in, insize);
  unsigned int o = 0;
  out[o++] = marker;
  unsigned int i = 0;
  while (i < insize) {
    unsigned int L = 1;
    while (i + L < insize && L < s_uMaxByteRun && in[i + L] == in[i]) L++;
    o += s_uPutByteRun(out + o, marker, in[i], L);
    i += L;
  }
  return (int)o;
}

unsigned int U_RLE_Uncompress(unsigned char* in, unsigned char* out, unsigned int insize,
                              unsigned int outsize) {
  if (insize == 0) return 0;
  const unsigned char marker = in[0];
  unsigned int i = 1, o = 0;
  while (i < insize) {
    unsigned char c = in[i++];
    if (c != marker) {
      if (o >= outsize) return o;
      out[o++] = c;
      continue;
    }
    if (i >= insize) return o;
    unsigned int k = in[i++];
    unsigned int count;
    unsigned char s = marker;
    if (k <= 2) {
      count = k + 1;
    } else {
      if (k & 0x80) {
        if (i >= insize) return o;
        k = (k & 0x7F) * 256 + in[i++];
      }
      if (i >= insize) return o;
      s = in[i++];
      count = k + 1;
    }
    if (count > outsize - o) return o;
    memset(out + o, s, count);
    o += count;
  }
  return o;
}
