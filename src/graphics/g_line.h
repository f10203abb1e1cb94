// One-pixel, blended, thick and dashed lines in logical coordinates.
#pragma once

#include "g_bmp.h"

typedef U16 PATTERN;  // dash pattern: bit 15 is the first pixel, 1 = drawn

// Both end points included, clipped to the clip rectangle.
void G_LINE_vDraw(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd);
// Opaque horizontal lines from xa to xb (either order) on every row y0..y1: the pixels of
// G_LINE_vDraw row by row, clipped once.
void G_LINE_vDrawRows(BITMAP* pDest, COLOR color, PIXEL xa, PIXEL xb, PIXEL y0, PIXEL y1);
// Horizontal and vertical lines blended by the background weight; other lines opaque.
void G_LINE_vDrawAlpha(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd, U8 u8Alpha);
// About thickness pixels across, made of parallel one-pixel lines.
void G_LINE_vDrawThick(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd, U8 thickness);
// Dashed horizontal or vertical line clipped to the full-screen clip rectangle; the clipped
// end points are written back.
void G_LINE_vDrawPatterned(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, PATTERN pattern);
// The general (sloped) line, clipped per pixel.
void line_Draw(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd);
