// Languages of the object descriptions: English, French, Spanish, German and Italian, and the
// phrase vocabulary of each (198 rows of ISO 8859-1 text, at most 49 bytes a row, counted from
// 1). The current language is process-wide: the chart information code sets it before it
// describes objects.
#pragma once

#include "gp2readb.h"

enum { XP_PHRASE_ROWS = 198, XP_PHRASE_ROW_BYTES = 49 };
enum { XP_LANG_ENGLISH = 0, XP_LANG_FRENCH = 1, XP_LANG_SPANISH = 2, XP_LANG_GERMAN = 3, XP_LANG_ITALIAN = 4 };

// The bases of the vocabulary's groups: a row is its group's base plus an attribute value.
enum {
  XP_ROW_COLOUR_FIXED_LIGHT = 15,  // COLOUR 1 to 13
  XP_ROW_COLOUR_LIGHT = 28,
  XP_ROW_COLOUR_BUOY = 41,
  XP_ROW_COLOUR_BEACON = 54,
  XP_ROW_COLOUR_TOPMARK = 67,
  XP_ROW_COLOUR_DAYMARK = 80,
  XP_ROW_LITCHR = 92,        // LITCHR 2 to 20
  XP_ROW_LITCHR_HIGH = 88,   // LITCHR 21 to 29
  XP_ROW_CATFOG = 117,       // CATFOG 1 to 10
  XP_ROW_BUOY_CLASS = 117,   // class codes 11 to 16
  XP_ROW_BEACON_CLASS = 129, // class codes 5 to 9
  XP_ROW_CATCAM = 138,       // CATCAM 1 to 4
  XP_ROW_BOYSHP = 149,       // BOYSHP 1 to 8
  XP_ROW_BCNSHP = 157,       // BCNSHP 1 to 7
  XP_ROW_TOPSHP = 164,       // TOPSHP 1 to 33
};

extern const char* const xp_EnglishTable[XP_PHRASE_ROWS];
extern const char* const xp_FrenchTable[XP_PHRASE_ROWS];
extern const char* const xp_GermanTable[XP_PHRASE_ROWS];
extern const char* const xp_ItalianTable[XP_PHRASE_ROWS];
extern const char* const xp_SpanishTable[XP_PHRASE_ROWS];

// Selects the language's tables: 1 French, 2 Spanish, 3 German, 4 Italian, any other English.
// Always 0x80000000.
ERRORCODE xp_SetLanguage(SINT iLanguage);
SINT xp_GetLanguage(void);  // XP_LANG_...
// Replaces the current phrase-word table (198 rows). 0x80000000.
ERRORCODE xp_SetLngTable(const char* const* ppcTable);
// Row i (1 to 198) of the current phrase-word table; an empty word for any other number.
const char* xp_GetLangString(SINT i);
// Replace the current attribute-name table (228 rows, entry c naming attribute code c) and the
// current system-text table (2,857 rows: the error text, "Data not available", "Unknown", then
// the value texts); null selects the current language's own (English until translated).
// 0x80000000.
ERRORCODE xp_SetLngAttributeTable(const char* const* ppcTable);
ERRORCODE xp_SetLngSystemTextResourcesTable(const char* const* ppcTable);
// Row i (from 1) of the current attribute-name or system-text table; empty past the table.
const char* xp_GetLangAttributeString(SINT i);
const char* xp_GetLangSystemTextResourcesString(SINT i);
const char* xp_GetLangSystemTextResourcesTerminatedString(SINT i);
