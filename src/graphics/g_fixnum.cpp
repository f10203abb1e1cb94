// Fixed-width numbers: every character is drawn alone at a private anchor that advances by the
// width table measured at set-up, so digits line up whatever the value.
#include "g_fixnum.h"

#include "g_truetype.h"
#include "u_wstring.h"

enum { FIXNUM_SETS = 3, FIXNUM_SIZES = 256 };
static S32 s_s32FixedWidths[FIXNUM_SETS][FIXNUM_SIZES];
static const double s_dDecimalScale = 0.7;

// "0" with spare zero bytes: in the 16-bit mode it reads as one character, U+3000.
static const char s_acZero[4] = {'0', 0, 0, 0};

void G_FIXNUM_vMeasureWidths(BOOLEAN bUnicodeFace) {
  for (int s = 0; s < FIXNUM_SIZES; s++) {
    const bool bSize = s >= 1 && s <= TTF_SIZE_161;
    s_s32FixedWidths[0][s] = bSize ? (S32)G_TRUETYPE_u32GetWidth(s_acZero, (U32)s, TTF_STYLE_BOLD) : 0;
    s_s32FixedWidths[1][s] = bSize ? (S32)G_TRUETYPE_u32GetWidth(s_acZero, (U32)s, TTF_STYLE_REGULAR) : 0;
    s_s32FixedWidths[2][s] = bSize && bUnicodeFace ? (S32)G_TRUETYPE_M_u32GetWidth(s_acZero, &arialuni_fonts[0][s]) : 0;
  }
}

static bool s_bFixedChar(U8 c) { return (c >= '0' && c <= '9') || c == '/' || c == '-'; }

// A one-character string in the form the text routines read in the current mode.
static void s_vOneChar(U8 c, bool bWide, char out[4]) {
  out[0] = bWide ? 0 : (char)c;
  out[1] = bWide ? (char)c : 0;
  out[2] = out[3] = 0;
}

static int s_nSet(bool bWide, U32 u32FontStyle) { return bWide ? 2 : (u32FontStyle == TTF_STYLE_REGULAR ? 1 : 0); }

void G_TRUETYPE_vPutNumWidthFixed(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText,
                                  U32 u32Height, U32 u32FontStyle) {
  if (pText == nullptr || pAnchor == nullptr || u32Height >= FIXNUM_SIZES) return;
  const bool bWide = U_WSTRING_bIsUnicodeLanguage();
  const int set = s_nSet(bWide, u32FontStyle);
  POINT at = *pAnchor;
  U32 size = u32Height;
  for (const U8* p = (const U8*)pText;; p++) {
    char one[4];
    s_vOneChar(*p, bWide, one);
    if (*p == '.') size = (U32)(u32Height * s_dDecimalScale);
    G_TRUETYPE_vPut(pBmp, one, &at, colorText, size, u32FontStyle);
    if (s_bFixedChar(*p)) {
      at.x += s_s32FixedWidths[set][size];
    } else if (*p == '.') {
      at.x += s_s32FixedWidths[set][size] / 2;
    } else {
      const char narrow[4] = {(char)*p, 0, 0, 0};
      at.x += (S32)G_TRUETYPE_u32GetWidth(narrow, u32Height, u32FontStyle);
    }
    if (*p == 0) break;
  }
}

U32 G_TRUETYPE_u32GetWidthNumWidthFixed(const char* pText, U32 u32Height, U32 u32FontStyle) {
  if (pText == nullptr || u32Height >= FIXNUM_SIZES) return 0;
  const bool bWide = U_WSTRING_bIsUnicodeLanguage();
  const int set = s_nSet(bWide, u32FontStyle);
  S32 w = 0;
  U32 size = u32Height;
  bool bNumeric = true;  // only digits, slashes, minus signs and points so far
  for (const U8* p = (const U8*)pText;; p++) {
    if (s_bFixedChar(*p)) {
      w += s_s32FixedWidths[set][size];
    } else if (*p == '.' && bNumeric) {
      size = (U32)(u32Height * s_dDecimalScale);
      w += s_s32FixedWidths[set][size] / 2;
    } else {
      if (*p != '.') bNumeric = false;
      char one[4];
      s_vOneChar(*p, bWide, one);
      w += (S32)G_TRUETYPE_u32GetWidth(one, u32Height, u32FontStyle);
    }
    if (*p == 0) break;
  }
  return w > 0 ? (U32)w : 0;
}
