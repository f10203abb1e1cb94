// Fonts as the text routines take them, and the string entry points the rest of the system calls
// to draw and lay out user-interface text. Every font is a TrueType face at a nominal size 1..161;
// strings are 8-bit, or 16-bit big-endian while a 16-bit language is selected.
#pragma once

#include "g_bmp.h"

// One glyph of a bitmap font (no drawing routine uses bitmap fonts).
typedef struct tag_CHAR_DESC {
  const U8* pBuffer;
  U32 u32Width;
} CHAR_DESC;

typedef struct tag_FONT_DEF {
  union {
    const CHAR_DESC* const* ppCharDesc;
    const void* pu8TTFdata;  // size tables: the size record; font-file records: the file bytes
  };
  U32 u32Height;            // nominal size; 0 in a font-file record
  U32 u32Ascender;          // line height in pixels
  U32 u32Descender;         // depth below the baseline, positive
  U32 u32MaxWidth;          // largest advance; a font-file record holds the file's byte size
  U32 u32InterCharSpacing;  // 0 in every font of the system
} FONT_DEF;

// Draws the string from the left end of its baseline and advances pAnchor->x to its end.
// A null string draws nothing; in the 16-bit mode a leading U+FDD0..U+FDED stands for a
// waypoint-kind name in the current language.
void G_STRING_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont, const char* pString);
// Four outline copies at the diagonal neighbours, then the text; the anchor advances once.
void G_STRING_vPutWithOutline(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                              const char* pString, COLOR colorOutline);
U32 G_STRING_u32GetWidth(const FONT_DEF* pFont, const char* pString);
U32 G_STRING_u32GetHeight(const FONT_DEF* pFont);

// One character (in the 16-bit mode the low byte of a 16-bit character). A null anchor or font
// is a fatal error.
void G_FONTS_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont, U8 ucCharacter);
U32 G_FONTS_u32GetWidth(const FONT_DEF* pFont, U8 ucCharacter);
// Line height: size * 60 / 44 (8-bit mode) or (size * 60 / 2) / 19 (16-bit mode).
U32 G_FONTS_u32GetHeight(const FONT_DEF* pFont);
// size * 60 / 44: the pixel size at which the size is rendered.
U32 G_FONTS_u32GetCoreHeight(const FONT_DEF* pFont);
U32 G_FONTS_u32GetAscenderHeight(const FONT_DEF* pFont);
U32 G_FONTS_u32GetDescenderHeight(const FONT_DEF* pFont);
U32 G_FONTS_u32GetMaxWidth(const FONT_DEF* pFont);
U32 G_FONTS_u32GetInterCharSpacing(const FONT_DEF* pFont);
