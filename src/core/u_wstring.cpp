// Narrow and wide (16-bit, high byte first) text functions chosen by the current language.
#include "u_wstring.h"

#include <string.h>

#include "h_database.h"

const FONT_SET g_eFontSet[NUMBER_OF_LANGUAGES] = {
    FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1,  // 0-6
    FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1, FONT_SET_1,  // 7-13
    FONT_SET_1, FONT_SET_2, FONT_SET_2, FONT_SET_2, FONT_SET_1, FONT_SET_1, FONT_SET_1,  // 14-20
    FONT_SET_1, FONT_SET_3, FONT_SET_4, FONT_SET_4, FONT_SET_4, FONT_SET_4};             // 21-26

enum { SCRATCH_SIZE = 1024, NSTRING_SLOTS = 10, NSTRING_SLOT_BYTES = 32 };

// One byte, read by every task without a lock, written only by the menu task.
static volatile BOOLEAN bUnicodeLang = FALSE;

static BOOLEAN s_bWide(BOOLEAN bForceUnicode) { return (bUnicodeLang || bForceUnicode) ? TRUE : FALSE; }

static U16 s_u16Unit(const char* p) { return (U16)(((U8)p[0] << 8) | (U8)p[1]); }

static void s_vPutUnit(char* p, U16 u) {
  p[0] = (char)(u >> 8);
  p[1] = (char)(u & 0xFF);
}

static U32 s_u32WideLen(const char* p) {
  U32 n = 0;
  while (p[n] != 0 || p[n + 1] != 0) n += 2;
  return n;
}

// A source already in wide form: its first unit is ASCII-range (first byte zero), katakana,
// a private name mark or full-width. The first byte alone settles the zero case.
static BOOLEAN s_bLooksWide(const char* p) {
  if (p[0] == 0) return TRUE;
  U16 x = s_u16Unit(p);
  return (x >= 0x30A0 && x <= 0x30FF) || (x >= 0xFDD0 && x <= 0xFDFF) || x >= 0xFF00;
}

static void s_vWideCopy(char* pDest, const char* pSource, U32 M) {
  U32 n = s_u32WideLen(pSource);
  if (M != 0 && n > M) n = M;
  n &= ~1u;
  memmove(pDest, pSource, n);
  if (M == 0 || n < M) pDest[n] = pDest[n + 1] = 0;
}

static void s_vWiden(char* pUnicode, const char* pASCII, U32 M) {
  if (s_bLooksWide(pASCII)) {
    s_vWideCopy(pUnicode, pASCII, M);
    return;
  }
  U32 n = (U32)strlen(pASCII);
  if (M != 0 && n > M / 2) n = M / 2;
  // backwards, so a destination that starts where the source does is not overrun
  for (U32 i = n; i-- > 0;) {
    pUnicode[2 * i + 1] = pASCII[i];
    pUnicode[2 * i] = 0;
  }
  if (M == 0 || n < M / 2) pUnicode[2 * n] = pUnicode[2 * n + 1] = 0;
}

static void s_vNarrowCopy(char* pDest, const char* pSource, U32 M) {
  if (M == 0)
    strcpy(pDest, pSource);
  else
    strncpy(pDest, pSource, M);
}

static void s_vNarrowCat(char* pDest, const char* pSource, U32 M) {
  if (M == 0)
    strcat(pDest, pSource);
  else
    strncat(pDest, pSource, M);
}

int nCurrentLanguage(void) {
  U32 u32Language = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("SLNG"), &u32Language, &bValid, NULL) || !bValid) return 0;
  return u32Language < NUMBER_OF_LANGUAGES ? (int)u32Language : 0;
}

void U_WSTRING_vUpdateCurrentLanguage(void) {
  bUnicodeLang = nCurrentLanguage() >= FIRST_UNICODE_LANGUAGE ? TRUE : FALSE;
}

BOOLEAN U_WSTRING_bIsUnicodeLanguage(void) { return bUnicodeLang; }

U32 U_WSTRING_u32w_strlen(const char* pString, BOOLEAN bForceUnicode) {
  return s_bWide(bForceUnicode) ? s_u32WideLen(pString) : (U32)strlen(pString);
}

void U_WSTRING_vw_strncpy(char* pDest, const char* pSource, U32 u32MaxLen, BOOLEAN bForceUnicode) {
  if (s_bWide(bForceUnicode))
    s_vWideCopy(pDest, pSource, u32MaxLen);
  else
    s_vNarrowCopy(pDest, pSource, u32MaxLen);
}

void U_WSTRING_vw_strncat(char* pDest, const char* pSource, U32 u32MaxLen, BOOLEAN bForceUnicode) {
  if (s_bWide(bForceUnicode))
    s_vWideCopy(pDest + s_u32WideLen(pDest), pSource, u32MaxLen);
  else
    s_vNarrowCat(pDest, pSource, u32MaxLen);
}

S32 U_WSTRING_s32w_strncmp(const char* pSource1, const char* pSource2, U32 u32MaxLen) {
  if (!bUnicodeLang) return u32MaxLen == 0 ? strcmp(pSource1, pSource2) : strncmp(pSource1, pSource2, u32MaxLen);
  U32 len1 = s_u32WideLen(pSource1), len2 = s_u32WideLen(pSource2);
  U32 L = len1 > len2 ? len1 : len2;
  if (u32MaxLen != 0 && L > u32MaxLen) L = u32MaxLen;
  L &= ~1u;
  // Within L the shorter text's terminator differs from the longer's unit, so the loop
  // never reads past either terminator.
  for (U32 i = 0; i < L; i += 2) {
    S32 diff = (S32)s_u16Unit(pSource1 + i) - (S32)s_u16Unit(pSource2 + i);
    if (diff != 0) return diff;
  }
  return 0;
}

char* U_WSTRING_pw_strchr(const char* pSource, S32 sChar) {
  if (!bUnicodeLang) return (char*)strchr(pSource, sChar);
  U16 c = (U16)(sChar & 0xFFFF);
  for (const char* p = pSource;; p += 2) {
    U16 u = s_u16Unit(p);
    if (u == c) return (char*)p;
    if (u == 0) return NULL;
  }
}

char* U_WSTRING_pw_strstr(const char* pS1, const char* pS2) {
  if (!bUnicodeLang) return (char*)strstr(pS1, pS2);
  U32 n2 = s_u32WideLen(pS2);
  if (n2 == 0) return (char*)pS1;
  U32 n1 = s_u32WideLen(pS1);
  for (U32 pos = 0; pos + n2 <= n1; pos += 2) {
    if (memcmp(pS1 + pos, pS2, n2) == 0) return (char*)(pS1 + pos);
  }
  return NULL;
}

void U_WSTRING_vAscii2Unicode(char* pUnicode, const char* pASCII, U32 u32MaxLen, BOOLEAN bForceUnicode) {
  if (s_bWide(bForceUnicode))
    s_vWiden(pUnicode, pASCII, u32MaxLen);
  else
    s_vNarrowCopy(pUnicode, pASCII, u32MaxLen);
}

void U_WSTRING_vAscii2UnicodeCat(char* pUnicode, const char* pASCII, U32 u32MaxLen) {
  if (bUnicodeLang)
    s_vWiden(pUnicode + s_u32WideLen(pUnicode), pASCII, u32MaxLen);
  else
    s_vNarrowCat(pUnicode, pASCII, u32MaxLen);
}

// One narrow byte for a wide unit; -1 for a unit that gives nothing.
static int s_nNarrowOf(U16 u) {
  if (u >= 0xFDD0 && u <= 0xFDFF) return -1;
  if (u <= 0x00FE) return u;
  if (u == 0x3000) return ' ';
  if (u >= 0xFF01 && u <= 0xFF5E) return (u + 0x20) & 0xFF;
  return '_';
}

void U_WSTRING_vUnicode2Ascii(char* pASCII, const char* pUnicode, U32 u32MaxLen, BOOLEAN bForceUnicode) {
  if (!s_bWide(bForceUnicode) || !s_bLooksWide(pUnicode)) {
    s_vNarrowCopy(pASCII, pUnicode, u32MaxLen);
    return;
  }
  U32 B = s_u32WideLen(pUnicode);
  // A one-byte destination holds only the terminator.
  if (u32MaxLen == 1) B = 0;
  if (u32MaxLen >= 2 && B > u32MaxLen - 1) B = u32MaxLen - 1;
  U32 out = 0;
  for (U32 i = 0; i < B; i += 2) {
    int c = s_nNarrowOf(s_u16Unit(pUnicode + i));
    if (c >= 0) pASCII[out++] = (char)c;
  }
  pASCII[out] = 0;
}

void U_WSTRING_vReplaceNarrowWithWide(char* pString) {
  if (!bUnicodeLang || pString == NULL) return;
  // Widening a text that is already wide would cut it at its first zero byte.
  if (s_bLooksWide(pString)) return;
  char scratch[SCRATCH_SIZE] = {0};  // per call: several drawing tasks convert at once
  strncpy(scratch, pString, SCRATCH_SIZE - 1);
  s_vWiden(pString, scratch, 0);
}

BOOLEAN U_WSTRING_bIsStringNull(const char* pString) {
  if (pString == NULL) return TRUE;
  if (bUnicodeLang) return (pString[0] == 0 && pString[1] == 0) ? TRUE : FALSE;
  return pString[0] == 0 ? TRUE : FALSE;
}

BOOLEAN U_WSTRING_bIsCharEqual(U16 u16Unicode, U16 u16Char) {
  return (u16Unicode == u16Char || u16Unicode == (U16)(u16Char + 0xFEE0)) ? TRUE : FALSE;
}

static BOOLEAN s_bIsPlaceholder(U16 u, BOOLEAN bBraceBracketed) {
  if (u == 0x0023 || u == 0xFF03) return TRUE;
  return (bBraceBracketed && (u == 0x007B || u == 0xFF5B)) ? TRUE : FALSE;
}

// Advances past the next closing brace; FALSE when the template ends first.
static BOOLEAN s_bSkipPastBrace(const char** ppIn) {
  for (const char* p = *ppIn;; p += 2) {
    U16 u = s_u16Unit(p);
    if (u == 0) {
      *ppIn = p;
      return FALSE;
    }
    if (u == 0x007D || u == 0xFF5D) {
      *ppIn = p + 2;
      return TRUE;
    }
  }
}

void U_WSTRING_vReplaceCrossHatchWithWString(const char* pUnicodeIn, char* pUnicodeOut,
                                             const char* const* pArgStrings, int nArgCount,
                                             BOOLEAN bFixedWidth, BOOLEAN bBraceBracketed) {
  const char* in = pUnicodeIn;
  char* out = pUnicodeOut;
  int i = 0;
  for (;;) {
    U16 u = s_u16Unit(in);
    if (u == 0) break;
    if (i >= nArgCount) {
      s_vWideCopy(out, in, 0);
      return;
    }
    if (!s_bIsPlaceholder(u, bBraceBracketed)) {
      s_vPutUnit(out, u);
      out += 2;
      in += 2;
      continue;
    }
    const char* arg = pArgStrings[i++];
    U32 n = arg ? s_u32WideLen(arg) : 0;
    memcpy(out, arg ? arg : "", n);
    out += n;
    U32 chars = n / 2;
    U32 units = (bFixedWidth && chars > 1) ? chars : 1;  // the placeholder itself at least
    for (U32 k = 0; k < units && s_u16Unit(in) != 0; ++k) in += 2;
    if (bBraceBracketed && !s_bSkipPastBrace(&in)) break;
  }
  out[0] = out[1] = 0;
}

void U_WSTRING_vReplaceCrossHatchWithNString(const char* pUnicodeIn, char* pUnicodeOut,
                                             const char* const* pArgStrings, int nArgCount,
                                             BOOLEAN bFixedWidth, BOOLEAN bBraceBracketed) {
  // Zeroed slots of 32 bytes: 15 wide characters and the terminator at most.
  char slots[NSTRING_SLOTS][NSTRING_SLOT_BYTES] = {};
  const char* wide[NSTRING_SLOTS];
  if (nArgCount > NSTRING_SLOTS) nArgCount = NSTRING_SLOTS;
  for (int i = 0; i < nArgCount; ++i) {
    const char* arg = pArgStrings[i];
    // an empty narrow argument stays an empty slot (its second byte is not the caller's)
    if (arg && arg[0] != 0) s_vWiden(slots[i], arg, NSTRING_SLOT_BYTES - 2);
    wide[i] = slots[i];
  }
  U_WSTRING_vReplaceCrossHatchWithWString(pUnicodeIn, pUnicodeOut, wide, nArgCount, bFixedWidth,
                                          bBraceBracketed);
}
