// Name alphabets and name drawing: the characters the cursor key steps a name through in each
// language, the waypoint kind words a Korean or Chinese name may begin with, and the measuring
// and drawing of waypoint, route and track names, whole or not at all.
#include <string.h>

#include "g_wptnames.h"
#include "t_nav_edit.h"

enum {
  KIND_FIRST = 0xFDD0,
  KIND_NONE = 0xFDFF,  // the end entry: a kind slot without a word
  KIND_UNKNOWN_WIDTH = 2,
  RENDER_CHARS = 40,                // longest name drawn, in characters
  NARROW_COPY_BYTES = 20,           // the 8-bit form that is drawn, with its end
  RENDER_BYTES = 2 * RENDER_CHARS + 2,
};

// ---- The alphabets, in stepping order (bytes above 0x7F and below 0x20 are glyphs of the
// unit's own code page) ----

static const char s_acEnglish[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -/+";
static const char s_acDanishNorwegian[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5" "abcdefghijklmnopqrstuvwxyz\xE6\xF8\xE5" "0123456789 -/+";
static const char s_acDutch[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xE0\xE1\xE2\xE4\xE8\xE9\xEA\xED\xEE\xEF\xF3\xF4\xF6\xFA\xFB\xFC" "0123456789 -/+";
static const char s_acFinnishSwedish[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC5\xC4\xD6" "abcdefghijklmnopqrstuvwxyz\xE5\xE4\xF6" "0123456789 -/+";
static const char s_acFrench[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xC0\xC2\xC7\xC8\xC9\xCA\xCE\xCF\xD4\xDB\xE0\xE2\xE7\xE8\xE9\xEA\xEE\xEF\xF4\xFB" "0123456789 -/+";
static const char s_acGerman[] = "A\xC4" "BCDEFGHIJKLMNO\xD6PQRSTU\xDCVWXYZa\xE4" "bcdefghijklmno\xF6pqrs\xDFtu\xFCvwxyz0123456789 -/+";
static const char s_acGreek[] = "AB;@EZH\x5CIK`MN\x7FO\x81P\x83T\x93\x94X\x96\x97\x9F\xA0\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAB\xAC\xAD\xAE\xAF\xB0\xB1\xB3\xB4\xB5\xB6\xB7\xB8\xB9" "0123456789 -/+";
static const char s_acHungarian[] = "A\xC1" "BCDE\xC9" "FGHI\xCDJKLMNO\xD3\xD6PQRSTU\xDA\xDCVWXYZa\xE1" "bcde\xE9" "fghi\xEDjklmno\xF3\xF6pqrstu\xFA\xFCvwxyz0123456789 -/+";
static const char s_acItalian[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xC0\xC8\xC9\xCC\xCD\xCE\xD3\xDA\xE0\xE8\xE9\xED\xEE\xF3\xFA" "0123456789 -/+";
static const char s_acPolish[] = "A\x84" "BC\x86" "DE\x88" "FGHIJKL\x8AMN\x8CO\xD3PQRS\x8ETUVWXYZ\x90\xD9" "a\x85" "bc\x87" "de\x89" "fghijkl\x8Bmn\x8Do\xF3pqrs\x8Ftuvwxyz\x91\xDE" "0123456789 -/+";
static const char s_acPortuguese[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xC0\xC1\xC2\xC3\xC7\xC9\xCA\xCD\xD3\xD4\xD5\xDA\xDC\xE0\xE1\xE2\xE3\xE7\xE9\xEA\xED\xF3\xF4\xF5\xFA\xFC" "0123456789 -/+";
static const char s_acSpanish[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xC1\xC9\xD1\xD3\xDA\xE1\xE9\xF1\xF3\xFA" "0123456789 -/+";
static const char s_acCzech[] = "A\xC1" "BCD\xFE" "E\xC9\xF9" "FGH\xCDIJKLMN\xF7O\xD3PQR\xF2S\xF0T\xECU\xDA\xEBVWXY*Z\x1F" "a\xE1" "bc\x1E" "d\x1C" "e\xE9\x1B" "fgh\xEDijklmn\x19o\xF3pqr\x18s\x17t\x16u\xFA\x15vwxy\x14z\x13" "0123456789 -/+";
static const char s_acCroatian[] = "ABC$\x86" "D[EFGHIJKLMNOPRS&TUVZ;abc<\x87" "d\x5C" "efghijklmnoprs>tuvz@0123456789 -/+";
static const char s_acRussian[] = "]_`|~\x7F\x81\x82\x83\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F\xA0\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAB\xAC\xAD\xAE\xAF\xB0\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBB\xBC\xBD\xBE\xCB\xD0\xD2\xD5\xD7\xD9\xDD\xDE\xEB\xEC\xF0\xF2\xF7\xF9" "0123456789 -/+";
static const char s_acBulgarian[] = "]_`|~\x7F\x81\x82\x83\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F\xA0\xA2\xA3\xA4\xA6\xA8\xA9\xAB\xAC\xAD\xAE\xAF\xB0\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBB\xBC\xBD\xBE\xCB\xD0\xD2\xD5\xD7\xD9\xDD\xDE\xEB\xF0\xF7\xF9" "0123456789 +/-";
static const char s_acEstonian[] = "ABCDEFGHIJKLMNOPQRSTUV\xD5W\xC4\xD6\xDCXYZabcdefghijklmnopqrstuv\xF4\xE4\xF6\xFCxyz0123456789 -/+";
static const char s_acLatvian[] = "A\x08" "BCDE\x1D" "FG\x09HI&JK\x0BL]MN\x0COPRS\xF0TU_VZ\x1F" "a~bc\x1E" "de\x80" "fg\x92hi\x95jk\x03l\x04mn\x05oprs\x17tu\x06vz\x13" "0123456789 -/+";
static const char s_acLithuanian[] = "A\x84" "BCDE\x88$FGHI[YJKLMNOPRS\xF0TU|_VZ\x1F" "a\x85" "bc\x1E" "de\x89\x82" "fghi\x02yjklmnoprs\x17tu\x07\x06vz\x13" "0123456789 -/+";
static const char s_acTurkish[] = "ABC\xC7" "DEFG\x0EHI\x10JKLMNO\xD6PRS\x12TU\xDCVYZabc\xE7" "defg\x0Fh\x11ijklmno\xF6prs\x1Atu\xFCvyz0123456789 -/+";

// Katakana, their voiced and small forms, then the digits and the four signs.
static constexpr U16 s_au16Japanese[] = {
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB,
    0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC,
    0x30ED, 0x30EF, 0x30F2, 0x30F3, 0x30AC, 0x30AE, 0x30B0, 0x30B2, 0x30B4, 0x30B6, 0x30B8, 0x30BA, 0x30BC, 0x30BE,
    0x30C0, 0x30C2, 0x30C5, 0x30C7, 0x30C9, 0x30D0, 0x30D3, 0x30D6, 0x30D9, 0x30DC, 0x30D1, 0x30D4, 0x30D7, 0x30DA,
    0x30DD, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x0020, 0x002D, 0x002F, 0x002B, 0};

// The 16-bit text tables store code units high byte first.
template <size_t N>
struct WIDE_ALPHABET {
  char ac[2 * N];
  constexpr WIDE_ALPHABET(const U16 (&units)[N]) : ac{}
  {
    for (size_t i = 0; i < N; i++) ac[2 * i] = (char)(units[i] >> 8), ac[2 * i + 1] = (char)(units[i] & 0xFF);
  }
};
static constexpr WIDE_ALPHABET s_wJapanese(s_au16Japanese);
static const char* const s_pcWideEnglish = U_WSTRING_pcWide<"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -/+">();

static const ARRAY_OF_STRING_PTRS s_Alphabet = {
    s_acEnglish,    s_acDanishNorwegian, s_acDutch,      s_acFinnishSwedish, s_acFrench,     s_acGerman,
    s_acGreek,      s_acHungarian,       s_acItalian,    s_acDanishNorwegian, s_acPolish,    s_acPortuguese,
    s_acSpanish,    s_acFinnishSwedish,  s_acCzech,      s_acCroatian,       s_acRussian,    s_acBulgarian,
    s_acEstonian,   s_acLatvian,         s_acLithuanian, s_acTurkish,        s_wJapanese.ac, s_pcWideEnglish,
    s_pcWideEnglish, s_pcWideEnglish,    s_pcWideEnglish};

// ---- Stepping ----

static U16 s_u16Unit(const char* p) { return (U16)(((U8)p[0] << 8) | (U8)p[1]); }

static U32 s_language(U32 u32Language) { return u32Language < NUMBER_OF_LANGUAGES ? u32Language : (U32)LANGUAGE_ENGLISH; }

// The characters of an alphabet as 16-bit units: a 16-bit text unit by unit, an 8-bit one byte
// by byte. n is the count.
static U32 s_units(U32 u32Language, U16* pOut, U32 u32Room)
{
  const char* a = s_Alphabet[u32Language];
  U32 n = 0;
  if (u32Language >= FIRST_UNICODE_LANGUAGE) {
    for (; n < u32Room && s_u16Unit(a + 2 * n) != 0; n++) pOut[n] = s_u16Unit(a + 2 * n);
  } else {
    for (; n < u32Room && a[n] != 0; n++) pOut[n] = (U8)a[n];
  }
  return n;
}

static U16 s_step(const U16* pSet, U32 n, U16 c, BOOLEAN bNext)
{
  for (U32 i = 0; i < n; i++) {
    if (pSet[i] != c) continue;
    if (bNext) return i + 1 < n ? pSet[i + 1] : pSet[0];
    return i > 0 ? pSet[i - 1] : pSet[n - 1];
  }
  return bNext ? pSet[0] : pSet[n - 1];
}

// 8-bit stepping in a 16-bit language keeps the alphabet's characters below 256, so that a
// byte is never stepped to a zero or to half of a wide character.
static char s_stepNarrow(U32 u32Language, char c, BOOLEAN bNext)
{
  U16 set[128];
  U32 n = s_units(s_language(u32Language), set, 128), kept = 0;
  for (U32 i = 0; i < n; i++)
    if (set[i] < 256) set[kept++] = set[i];
  return kept == 0 ? c : (char)s_step(set, kept, (U8)c, bNext);  // a zero byte is in no alphabet
}

static U16 s_stepWide(U32 u32Language, U16 c, BOOLEAN bNext)
{
  const U32 lang = nCurrentLanguage() == LANGUAGE_ENGLISH ? (U32)LANGUAGE_CHINESE_SIMPLIFIED : s_language(u32Language);
  U16 set[128];
  const U32 n = s_units(lang, set, 128);
  return s_step(set, n, c, bNext);
}

char T_NAV_cNextCharInAlphabet(U32 u32Language, char c) { return s_stepNarrow(u32Language, c, TRUE); }
char T_NAV_cPrevCharInAlphabet(U32 u32Language, char c) { return s_stepNarrow(u32Language, c, FALSE); }
U16 T_NAV_u16NextWCharInAlphabet(U32 u32Language, U16 c) { return s_stepWide(u32Language, c, TRUE); }
U16 T_NAV_u16PrevWCharInAlphabet(U32 u32Language, U16 c) { return s_stepWide(u32Language, c, FALSE); }

const char* T_NAV_EDIT_pcAlphabet(U32 u32Language) { return s_Alphabet[s_language(u32Language)]; }

// ---- Waypoint kind words ----

static const CHINESE_WPT_TYPE* s_kinds(void)
{
  static const struct KINDS {
    CHINESE_WPT_TYPE a[T_NAV_EDIT_KIND_ENTRIES];
    KINDS()
    {
      for (U32 i = 0; i < G_WPTNAMES_COUNT; i++) a[i] = CHINESE_WPT_TYPE{G_WPTNAMES_apNames[i], (U16)(KIND_FIRST + i)};
      a[G_WPTNAMES_COUNT] = CHINESE_WPT_TYPE{nullptr, KIND_NONE};
    }
  } s_ChineseWaypoint;
  return s_ChineseWaypoint.a;
}

const CHINESE_WPT_TYPE* T_NAV_EDIT_sGetChineseWyptType(U8 u8Index)
{
  return &s_kinds()[u8Index < T_NAV_EDIT_KIND_ENTRIES ? u8Index : T_NAV_EDIT_KIND_ENTRIES - 1];
}

U8 T_NAV_EDIT_u8GetChineseWyptIndex(U16 u16Code)
{
  U8 i = 0;
  while (s_kinds()[i].u16Id != KIND_NONE && s_kinds()[i].u16Id != u16Code) i++;
  return i;
}

U16 T_NAV_EDIT_u16NextChineseWaypoint(U16 u16Code)
{
  const U8 i = T_NAV_EDIT_u8GetChineseWyptIndex(u16Code);
  return i == T_NAV_EDIT_KIND_ENTRIES - 1 ? (U16)KIND_FIRST : s_kinds()[i + 1].u16Id;
}

U16 T_NAV_EDIT_u16PrevChineseWaypoint(U16 u16Code)
{
  const U8 i = T_NAV_EDIT_u8GetChineseWyptIndex(u16Code);
  if (i == T_NAV_EDIT_KIND_ENTRIES - 1) return s_kinds()[i - 1].u16Id;
  return i == 0 ? (U16)KIND_NONE : s_kinds()[i - 1].u16Id;
}

// The word of a kind code in the current language; null for a code no entry has.
static const char* s_kindWord(U16 u16Code)
{
  const U8 i = T_NAV_EDIT_u8GetChineseWyptIndex(u16Code);
  const CHINESE_WPT_TYPE* k = T_NAV_EDIT_sGetChineseWyptType(i);
  return k->sName ? (*k->sName)[nCurrentLanguage()] : nullptr;
}

U32 T_NAV_EDIT_u32GetWidthChineseWypt(const FONT_DEF* pFont, U16 u16Code)
{
  const char* w = s_kindWord(u16Code);
  return w ? G_STRING_u32GetWidth(pFont, w) : (U32)KIND_UNKNOWN_WIDTH;
}

void T_NAV_EDIT_vPutChineseWypt(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont, U16 u16Code)
{
  const char* w = s_kindWord(u16Code);
  if (w) G_STRING_vPut(pBitmap, color, pAnchor, pFont, w);
  else pAnchor->x += KIND_UNKNOWN_WIDTH;
}

// ---- Measuring and drawing names ----

static BOOLEAN s_bKindLanguage(void)
{
  const int l = nCurrentLanguage();
  return l == LANGUAGE_KOREAN || l == LANGUAGE_CHINESE_SIMPLIFIED || l == LANGUAGE_CHINESE_TRADITIONAL;
}

U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pName)
{
  if (pName == nullptr) return 0;
  if (!s_bKindLanguage() || !U_WSTRING_bIsUnicodeLanguage()) return G_STRING_u32GetWidth(pFont, pName);
  const U16 first = s_u16Unit(pName);
  if (first == 0) return 0;
  return T_NAV_EDIT_u32GetWidthChineseWypt(pFont, first) + G_STRING_u32GetWidth(pFont, pName + 2);
}

// The 16-bit form of a name in a buffer of the caller's: a 16-bit name is copied unit by unit, an
// 8-bit one widened byte by byte, both cut to RENDER_CHARS characters.
static BOOLEAN s_bLooksWide(const char* pName)
{
  const U16 first = s_u16Unit(pName);
  return pName[0] == 0 || (first >= 0x30A0 && first <= 0x30FF) || (first >= 0xFDD0 && first <= 0xFDFF) || first >= 0xFF00;
}

static void s_widen(const char* pName, char out[RENDER_BYTES])
{
  const U8* p = (const U8*)pName;
  const BOOLEAN wide = s_bLooksWide(pName);
  U32 n = 0;
  for (; n < RENDER_CHARS; n++) {
    const U16 u = wide ? s_u16Unit(pName + 2 * n) : p[n];
    if (u == 0) break;
    out[2 * n] = (char)(u >> 8), out[2 * n + 1] = (char)(u & 0xFF);
  }
  out[2 * n] = out[2 * n + 1] = 0;
}

static BOOLEAN s_bAnchorInside(const BITMAP* b, const POINT* p)
{
  return p->x >= b->s32ClipLeft && p->x <= b->s32ClipRight && p->y >= b->s32ClipBottom && p->y <= b->s32ClipTop;
}

// The text the name drawing puts for pName (in one of the caller's buffers) and the width its
// right-edge test takes.
static const char* s_drawnName(const FONT_DEF* pFont, const char* pName, char wide[RENDER_BYTES],
                               char narrow[NARROW_COPY_BYTES], U32* pWidth)
{
  if (U_WSTRING_bIsUnicodeLanguage()) {
    s_widen(pName, wide);
    const char* from = wide;
    const U16 first = s_u16Unit(wide);
    if (nCurrentLanguage() == LANGUAGE_JAPANESE && first >= KIND_FIRST && first <= KIND_NONE) from += 2;
    *pWidth = T_NAV_EDIT_u32GetWidthWaypointName(pFont, from);
    return from;
  }
  *pWidth = G_STRING_u32GetWidth(pFont, pName);
  // A 16-bit name left from a wide language is narrowed from a bounded copy.
  const char* from = pName;
  if (s_bLooksWide(pName)) s_widen(pName, wide), from = wide;
  U_WSTRING_vUnicode2Ascii(narrow, from, NARROW_COPY_BYTES - 1, TRUE);
  narrow[NARROW_COPY_BYTES - 1] = 0;
  return narrow;
}

U32 T_NAV_EDIT_u32DrawnNameWidth(const FONT_DEF* pFont, const char* pName)
{
  if (pName == nullptr) return 0;
  char wide[RENDER_BYTES], narrow[NARROW_COPY_BYTES];
  U32 width;
  s_drawnName(pFont, pName, wide, narrow, &width);
  return width;
}

void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pName)
{
  if (pBitmap == nullptr || pAnchor == nullptr || pName == nullptr) return;
  pAnchor->y += 3;
  if (!s_bAnchorInside(pBitmap, pAnchor)) return;
  char wide[RENDER_BYTES], narrow[NARROW_COPY_BYTES];
  U32 width;
  const char* text = s_drawnName(pFont, pName, wide, narrow, &width);
  if (pAnchor->x + (S32)width > pBitmap->s32ClipRight) return;
  G_STRING_vPut(pBitmap, color, pAnchor, pFont, text);
}
