// Base64 encoding and decoding.
#include "u_base64.h"

#include <array>
#include <cstring>

#include "h_memory.h"

static constexpr char s_acAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

enum { s_PAD = 64, s_INVALID = 65 };

// Indexed by a character: the alphabet gives 0 to 63, "=" gives 64, every other byte 65.
static constexpr std::array<U8, 256> s_MakeReverse(void)
{
  std::array<U8, 256> table{};
  for (auto& v : table) v = s_INVALID;
  for (int i = 0; i < 64; i++) table[(U8)s_acAlphabet[i]] = (U8)i;
  table['='] = s_PAD;
  return table;
}

static constexpr std::array<U8, 256> s_au8Reverse = s_MakeReverse();

char* BASE64_pcEncode(const U8* pu8Buffer, int nBufferLen)
{
  if (pu8Buffer == nullptr || nBufferLen <= 0) {
    return nullptr;
  }
  const size_t len = (size_t)nBufferLen;
  char* out = (char*)H_MEMORY_pvMalloc((len + 2) / 3 * 4 + 1);
  if (out == nullptr) {
    return nullptr;
  }
  char* p = out;
  for (size_t i = 0; i < len; i += 3) {
    const size_t left = len - i;
    const U32 group = (U32)pu8Buffer[i] << 16 | (left > 1 ? (U32)pu8Buffer[i + 1] << 8 : 0) |
                      (left > 2 ? pu8Buffer[i + 2] : 0);
    *p++ = s_acAlphabet[group >> 18];
    *p++ = s_acAlphabet[(group >> 12) & 63];
    *p++ = left > 1 ? s_acAlphabet[(group >> 6) & 63] : '=';
    *p++ = left > 2 ? s_acAlphabet[group & 63] : '=';
  }
  *p = '\0';
  return out;
}

// Bytes that one group of up to four characters yields, from its second, third and fourth.
static int s_nGroupBytes(const char* pcGroup, size_t nAvail)
{
  if (nAvail < 2 || pcGroup[1] == '=') return 0;
  if (nAvail < 3 || pcGroup[2] == '=') return 1;
  if (nAvail < 4 || pcGroup[3] == '=') return 2;
  return 3;
}

U8* BASE64_pu8Decode(const char* pcInput, int* pnBufferLen)
{
  int nCount = 0;
  U8* out = nullptr;
  if (pcInput != nullptr) {
    const size_t len = strlen(pcInput);
    const size_t size = (len + 3) / 4 * 3;
    // at least one byte so that an empty text still gives a buffer the caller can free
    out = (U8*)H_MEMORY_pvMalloc(size > 0 ? size : 1);
    for (size_t i = 0; out != nullptr && i < len; i += 4) {
      const size_t avail = len - i < 4 ? len - i : 4;
      U32 v[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < avail; k++) v[k] = s_au8Reverse[(U8)pcInput[i + k]];
      const U8 bytes[3] = {(U8)(v[0] * 4 + v[1] / 16), (U8)((v[1] % 16) * 16 + v[2] / 4),
                           (U8)((v[2] % 4) * 64 + v[3])};
      const int n = s_nGroupBytes(pcInput + i, avail);
      memcpy(out + nCount, bytes, (size_t)n);
      nCount += n;
    }
  }
  if (pnBufferLen != nullptr) {
    *pnBufferLen = nCount;
  }
  return out;
}

BOOLEAN BASE64_bIsBase64(const char* pcInput)
{
  if (pcInput == nullptr) {
    return FALSE;
  }
  const size_t len = strlen(pcInput);
  if (len % 4 != 0) {
    return FALSE;
  }
  for (size_t i = 0; i < len; i++) {
    const U8 v = s_au8Reverse[(U8)pcInput[i]];
    if (v == s_INVALID || (v == s_PAD && i + 3 < len)) {
      return FALSE;
    }
  }
  return TRUE;
}
