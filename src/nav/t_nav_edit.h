// The nav edit dialogs (one open at a time, drawn on their own layer), the name alphabets
// and the drawing of waypoint, route and track names: what other modules call.
#pragma once

#include "l_types.h"

// ---- Name alphabets and name drawing ----

#include "g_fonts.h"
#include "u_wstring.h"

// Stepping a name character with the cursor key: the character after (before) c in the
// language's alphabet, wrapping at its ends; a character not in it (the zero byte included)
// steps to the first (last) one. A language above 26 counts as English.
char T_NAV_cNextCharInAlphabet(U32 u32Language, char c);
char T_NAV_cPrevCharInAlphabet(U32 u32Language, char c);
// The same over 16-bit characters: while the current language is English the shared 16-bit
// English alphabet, else the alphabet of the language passed (an 8-bit one as units below 256).
U16 T_NAV_u16NextWCharInAlphabet(U32 u32Language, U16 c);
U16 T_NAV_u16PrevWCharInAlphabet(U32 u32Language, U16 c);
// The language's name alphabet: 8-bit for languages 0 to 21, 16-bit (high byte first) from 22.
const char* T_NAV_EDIT_pcAlphabet(U32 u32Language);

// Waypoint kind words: a Korean or Chinese waypoint name's first 16-bit unit is a kind code
// 0xFDD0..0xFDED, shown as the word, or 0xFDFF for none (the end entry, index 30, no word).
typedef struct {
  const ARRAY_OF_STRING_PTRS* sName;  // null in the end entry
  U16 u16Id;
} CHINESE_WPT_TYPE;
enum { T_NAV_EDIT_KIND_ENTRIES = 31 };
const CHINESE_WPT_TYPE* T_NAV_EDIT_sGetChineseWyptType(U8 u8Index);  // an index above 30 gives the end entry
U8 T_NAV_EDIT_u8GetChineseWyptIndex(U16 u16Code);                    // 30 for a code no entry has
// The 31-step cycle of a kind slot; an unknown code steps to 0xFDD0 forward, 0xFDED backward.
U16 T_NAV_EDIT_u16NextChineseWaypoint(U16 u16Code);
U16 T_NAV_EDIT_u16PrevChineseWaypoint(U16 u16Code);
// The kind word's width in the current language; 2 for a code no entry has.
U32 T_NAV_EDIT_u32GetWidthChineseWypt(const FONT_DEF* pFont, U16 u16Code);
// Draws the kind word and advances the anchor; an unknown code only moves it 2 pixels.
void T_NAV_EDIT_vPutChineseWypt(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont, U16 u16Code);

// A name's width: in Korean and Chinese its kind word (2 when the first unit is no kind code)
// plus the rest, elsewhere the text's width.
U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pName);
// Draws a waypoint, route or track name 3 pixels above the anchor (the anchor moves), whole or not
// at all: nothing when the anchor is outside the clip rectangle or the name would pass its right
// edge. The name (8-bit or 16-bit, at most 40 characters drawn) is not changed.
void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pName);



// ---- Dialog frame: state, opening and closing, drawing and keys ----



// ---- Pickers, lake lists, the point action fly-out, AIS limits and target list ----



// ---- Track appearance, track, waypoint and route editors, pickers and route information ----


