// Language choice and the string functions shared by narrow and wide texts.
//
// In the 22 narrow languages a text is an 8-bit string in the unit's own code page; in the
// five wide languages it is 16-bit code units, each stored high byte first, ended by a zero
// unit. Both travel through char pointers and every length or bound is in bytes. The
// functions act as the standard byte-string calls in a narrow language and on code units in
// a wide one (or when the caller forces wide mode).
#pragma once

#include "l_types.h"

typedef enum tag_LANGUAGE {
  LANGUAGE_ENGLISH = 0,
  LANGUAGE_DANISH = 1,
  LANGUAGE_DUTCH = 2,
  LANGUAGE_FINNISH = 3,
  LANGUAGE_FRENCH = 4,
  LANGUAGE_GERMAN = 5,
  LANGUAGE_GREEK = 6,
  LANGUAGE_HUNGARIAN = 7,
  LANGUAGE_ITALIAN = 8,
  LANGUAGE_NORWEGIAN = 9,
  LANGUAGE_POLISH = 10,
  LANGUAGE_PORTUGUESE = 11,
  LANGUAGE_SPANISH = 12,
  LANGUAGE_SWEDISH = 13,
  LANGUAGE_CZECH = 14,
  LANGUAGE_CROATIAN = 15,
  LANGUAGE_RUSSIAN = 16,
  LANGUAGE_BULGARIAN = 17,
  LANGUAGE_ESTONIAN = 18,
  LANGUAGE_LATVIAN = 19,
  LANGUAGE_LITHUANIAN = 20,
  LANGUAGE_TURKISH = 21,
  LANGUAGE_JAPANESE = 22,
  LANGUAGE_KOREAN = 23,
  LANGUAGE_CHINESE_SIMPLIFIED = 24,
  LANGUAGE_CHINESE_TRADITIONAL = 25,
  LANGUAGE_ENGLISH_UNICODE = 26,
  // old numbers still found in stored data
  LANGUAGE_CROATIAN_OBSOLETE = 1,
  LANGUAGE_RUSSIAN_OBSOLETE = 2
} LANGUAGE;

enum { NUMBER_OF_LANGUAGES = 27, FIRST_UNICODE_LANGUAGE = LANGUAGE_JAPANESE };

// A user-visible text: one string per language, indexed by nCurrentLanguage().
typedef const char* ARRAY_OF_STRING_PTRS[NUMBER_OF_LANGUAGES];

// The 16-bit form (high byte first, two zero bytes at the end) of a narrow text, made at
// compile time: U_WSTRING_pcWide<"Depth">() is the wide "Depth".
template <unsigned N>
struct U_WSTRING_WIDE_TEXT {
  char acText[2 * N];
  constexpr U_WSTRING_WIDE_TEXT(const char (&s)[N]) : acText{}
  {
    for (unsigned i = 0; i < N; ++i) acText[2 * i + 1] = s[i];
  }
};
template <U_WSTRING_WIDE_TEXT W>
constexpr const char* U_WSTRING_pcWide(void)
{
  return W.acText;
}

// A text table of one English text: the narrow text for the 8-bit languages, its wide form
// for the Unicode languages (FIRST_UNICODE_LANGUAGE on), as the text functions read them.
#define U_WSTRING_TEXT27(s)                                                                              \
  {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, U_WSTRING_pcWide<s>(),                 \
   U_WSTRING_pcWide<s>(), U_WSTRING_pcWide<s>(), U_WSTRING_pcWide<s>(), U_WSTRING_pcWide<s>()}

// Glyph sets of the fonts; the narrow code page differs between FONT_SET_1 and FONT_SET_2.
typedef enum { FONT_SET_1 = 0, FONT_SET_2 = 1, FONT_SET_3 = 2, FONT_SET_4 = 3 } FONT_SET;
extern const FONT_SET g_eFontSet[NUMBER_OF_LANGUAGES];

// The settings item 'SLNG' when it is valid and below 27, else English (0).
int nCurrentLanguage(void);

// Follows 'SLNG' into the wide/narrow flag; the menu task calls it at start and on changes.
void U_WSTRING_vUpdateCurrentLanguage(void);
BOOLEAN U_WSTRING_bIsUnicodeLanguage(void);

// Functions with bForceUnicode work wide when it is TRUE or the language is wide. u32MaxLen
// (M) is a bound in bytes, 0 meaning none; in wide mode odd bounds round down to whole units.
U32 U_WSTRING_u32w_strlen(const char* pString, BOOLEAN bForceUnicode);
// Wide: copies at most M bytes; terminates unless exactly M bytes were copied (M even), so
// the destination needs M bytes (M even) or M + 1 (M odd).
void U_WSTRING_vw_strncpy(char* pDest, const char* pSource, U32 u32MaxLen, BOOLEAN bForceUnicode);
// Appends by the rule of U_WSTRING_vw_strncpy (M counts the appended bytes).
void U_WSTRING_vw_strncat(char* pDest, const char* pSource, U32 u32MaxLen, BOOLEAN bForceUnicode);
// Wide: first differing code unit (unsigned difference) within the longer length, bound M.
S32 U_WSTRING_s32w_strncmp(const char* pSource1, const char* pSource2, U32 u32MaxLen);
char* U_WSTRING_pw_strchr(const char* pSource, S32 sChar);
char* U_WSTRING_pw_strstr(const char* pS1, const char* pS2);

// Narrow to wide: each byte c becomes the unit 0x00 c; a source that already looks wide is
// copied as a wide string. Narrow mode: strcpy / strncpy.
void U_WSTRING_vAscii2Unicode(char* pUnicode, const char* pASCII, U32 u32MaxLen, BOOLEAN bForceUnicode);
void U_WSTRING_vAscii2UnicodeCat(char* pUnicode, const char* pASCII, U32 u32MaxLen);
// Wide to narrow: units up to 0xFE keep their value, full-width ASCII and the ideographic
// blank become ASCII, U+FDD0..U+FDFF vanish, anything else becomes '_'. With M of 2 or more
// the result holds at most M bytes with its terminator.
void U_WSTRING_vUnicode2Ascii(char* pASCII, const char* pUnicode, U32 u32MaxLen, BOOLEAN bForceUnicode);
// In a wide language widens a narrow text in place (at most 1,023 bytes of it); pString must
// hold twice its length plus two bytes. A text that already looks wide is left as it is.
void U_WSTRING_vReplaceNarrowWithWide(char* pString);

// Case-blind search (u_wstring_find.cpp): the first place in pText where pFind stands, or none;
// an empty pFind is found at the start. 8-bit: characters equal when they differ at most in
// bit 0x20. Current text form: wide units below 256 compared by their lower-case forms.
char* stristr(const char* pText, const char* pFind);
char* U_WSTRING_pw_stristr(const char* pText, const char* pFind);

BOOLEAN U_WSTRING_bIsStringNull(const char* pString);
// TRUE when u16Unicode is u16Char or its full-width form.
BOOLEAN U_WSTRING_bIsCharEqual(U16 u16Unicode, U16 u16Char);

// Builds pUnicodeOut from the wide template pUnicodeIn, putting argument i at the i-th
// placeholder ('#' or its full-width form; with bBraceBracketed also '{', and the template
// is skipped past the next '}' after each substitution). bFixedWidth: an argument of n
// characters also replaces n template units. The caller's output buffer must be large enough.
void U_WSTRING_vReplaceCrossHatchWithWString(const char* pUnicodeIn, char* pUnicodeOut,
                                             const char* const* pArgStrings, int nArgCount,
                                             BOOLEAN bFixedWidth, BOOLEAN bBraceBracketed);
// The same with narrow arguments: at most 10 are used, each cut to 15 characters.
void U_WSTRING_vReplaceCrossHatchWithNString(const char* pUnicodeIn, char* pUnicodeOut,
                                             const char* const* pArgStrings, int nArgCount,
                                             BOOLEAN bFixedWidth, BOOLEAN bBraceBracketed);
