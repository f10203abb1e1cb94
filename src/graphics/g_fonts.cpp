// String and font entry points: drawing, outlines, single characters, widths and vertical
// metrics, all through the TrueType renderer. In the 16-bit mode a string may start with a
// reference to a waypoint-kind name, shown in the current language.
#include "g_fonts.h"

#include "g_truetype.h"
#include "g_wptnames.h"
#include "l_utils.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// The name referred to by a leading U+FDD0..U+FDED, or null. *ppRest is the text after it when
// that is to be drawn too, else null.
static const char* s_pWaypointName(const char* pString, U32 u32Bytes, const char** ppRest) {
  const U8* p = (const U8*)pString;
  *ppRest = nullptr;
  if (u32Bytes < 2 || p[0] != 0xFD || (U8)(p[1] + 0x30) > 0x1D) return nullptr;
  const U8 idx = (U8)(p[1] + 0x30);
  if (u32Bytes > 2 && (p[2] != 0 || p[3] != 0)) *ppRest = pString + 2;
  return (*G_WPTNAMES_apNames[idx])[nCurrentLanguage()];
}

void G_STRING_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont, const char* pString) {
  if (pString == nullptr) return;
  if (U_WSTRING_bIsUnicodeLanguage()) {
    const U32 u32Bytes = U_WSTRING_u32w_strlen(pString, FALSE);
    if (u32Bytes == 0) return;
    const char* pRest;
    const char* pName = s_pWaypointName(pString, u32Bytes, &pRest);
    if (pName != nullptr) {
      G_TRUETYPE_M_vPut(pDest, pName, pAnchor, colorFont, pFont);
      if (pRest != nullptr) G_TRUETYPE_M_vPut(pDest, pRest, pAnchor, colorFont, pFont);
      return;
    }
  }
  G_TRUETYPE_M_vPut(pDest, pString, pAnchor, colorFont, pFont);
}

void G_STRING_vPutWithOutline(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                              const char* pString, COLOR colorOutline) {
  if (pAnchor == nullptr) return;
  static const S32 s_aOffsets[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
  for (const auto& o : s_aOffsets) {
    POINT at = {pAnchor->x + o[0], pAnchor->y + o[1]};
    G_STRING_vPut(pDest, colorOutline, &at, pFont, pString);
  }
  G_STRING_vPut(pDest, colorFont, pAnchor, pFont, pString);
}

U32 G_STRING_u32GetWidth(const FONT_DEF* pFont, const char* pString) {
  if (pString == nullptr) return 0;
  if (U_WSTRING_bIsUnicodeLanguage()) {
    const U32 u32Bytes = U_WSTRING_u32w_strlen(pString, FALSE);
    if (u32Bytes == 0) return 0;
    const char* pRest;
    const char* pName = s_pWaypointName(pString, u32Bytes, &pRest);
    if (pName != nullptr)
      return G_TRUETYPE_M_u32GetWidth(pName, pFont) + (pRest != nullptr ? G_TRUETYPE_M_u32GetWidth(pRest, pFont) : 0);
  }
  return G_TRUETYPE_M_u32GetWidth(pString, pFont);
}

U32 G_STRING_u32GetHeight(const FONT_DEF* pFont) { return G_FONTS_u32GetHeight(pFont); }

// One character as a string in the form of the current mode (spare zero bytes keep 16-bit reads inside).
static void s_vOneChar(U8 c, char out[4]) {
  const bool bWide = U_WSTRING_bIsUnicodeLanguage();
  out[0] = bWide ? 0 : (char)c;
  out[1] = bWide ? (char)c : 0;
  out[2] = out[3] = 0;
}

void G_FONTS_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont, U8 ucCharacter) {
  if (pAnchor == nullptr || pFont == nullptr) {
    ERROR_error("g_fonts.cpp", 82, "G_FONTS_vPut received bad pointer");
    U_RESET_vReset(FALSE, FALSE);
  }
  char one[4];
  s_vOneChar(ucCharacter, one);
  G_TRUETYPE_M_vPut(pDest, one, pAnchor, colorFont, pFont);
}

U32 G_FONTS_u32GetWidth(const FONT_DEF* pFont, U8 ucCharacter) {
  if (pFont == nullptr) return 0;
  char one[4];
  s_vOneChar(ucCharacter, one);
  return G_TRUETYPE_M_u32GetWidth(one, pFont);
}

U32 G_FONTS_u32GetHeight(const FONT_DEF* pFont) {
  if (pFont == nullptr) return 0;
  if (U_WSTRING_bIsUnicodeLanguage()) return (pFont->u32Height * 60 / 2) / 19;
  return pFont->u32Height * 60 / 44;
}

U32 G_FONTS_u32GetCoreHeight(const FONT_DEF* pFont) { return pFont == nullptr ? 0 : pFont->u32Height * 60 / 44; }

U32 G_FONTS_u32GetAscenderHeight(const FONT_DEF* pFont) {
  if (pFont == nullptr) return 0;
  const U32 h = G_FONTS_u32GetHeight(pFont);
  return pFont->u32Ascender > h ? pFont->u32Ascender - h : 0;  // never a wrapped huge height
}

U32 G_FONTS_u32GetDescenderHeight(const FONT_DEF* pFont) { return pFont == nullptr ? 0 : pFont->u32Descender; }
U32 G_FONTS_u32GetMaxWidth(const FONT_DEF* pFont) { return pFont == nullptr ? 0 : pFont->u32MaxWidth; }
U32 G_FONTS_u32GetInterCharSpacing(const FONT_DEF* pFont) { return pFont == nullptr ? 0 : pFont->u32InterCharSpacing; }
