// Text images of the lake-map library: the card's font list "fonts.txt" and its glyph files of
// pre-rendered characters, one size loaded at a time, and texts of several lines drawn at any
// angle, centred or not, with an optional one-pixel halo into a palettised library bitmap.
#pragma once

#include "PalBitmap.h"

typedef struct {
  S32 iSize;
  char szFile[128];
} ClFontEntry;

// iCode 0: no glyph. Pixels: iWidth bytes a row, rows bottom-up, byte 0 is ink.
typedef struct {
  S32 iCode, iOffset, iWidth, iHeight;
} ClGlyph;

typedef struct {
  ClFontEntry* pFonts;
  S32 nFonts;
  U8 ucSize;
  U8* pGlyphData;
  ClGlyph aGlyphs[97];  // 0: every character outside 32..127; 1..96: characters 32..127
  S32 iGlyphBytes;      // size of pGlyphData (every glyph lies inside it)
} ClTextImages;

// 0 or a ClError value (7 file, 6 memory, 8 size not listed, 9 empty list, 10 bad line, 12 list memory).
int TextImagesInit(ClTextImages* t, const char* cardDirectory, int size);
int TextChangeFontSize(ClTextImages* t, const char* cardDirectory, int size);
int TextImagesAreValid(const ClTextImages* t);
void TextImagesDestroy(ClTextImages* t);
// x, y top-down pixels of the bitmap, angle degrees counter-clockwise, colours packed
// (ClPackColor), haloColour 0 for none.
int TextRender(ClTextImages* t, ClPalBitmap* bitmap, const char* text, unsigned length, int centred, int x, int y,
               int angle, int unused, int colour, int haloColour);
void DrawText(ClTextImages* t, int cx, int cy, ClPalBitmap* bitmap, int x, int y, int angle, const char* text,
              unsigned length, int colourIndex);
