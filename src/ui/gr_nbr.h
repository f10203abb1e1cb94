// Vendor chart library, least form of its drawing context: a pen over a 16-bit pixel buffer with
// a colour (palette entry or RGB565), a drawing tool, a pixel size, a dash pattern, a clip area
// and the small bitmaps it prints; and its rotation context. Owned by the vendor chart library,
// which replaces this module; until then every call draws through the graphics library.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

enum {
  GR_COLOR_RGB565 = 0x80000000u,  // a colour with this bit set is an RGB565 value, else a palette entry
  GR_PALETTE_SIZE = 64,
  GR_TOOL_PEN = 0,                // one-pixel pen
  GR_TOOL_BRUSH = 1,              // a brush as wide as the pixel size
  GR_PATTERN_SHORT_DASH = 49,
  GR_BITMAP_CRUMB_CURRENT = 4,    // breadcrumb of the current track
  GR_BITMAP_CRUMB_STORED = 5,     // breadcrumb of a stored track
  GR_BITMAP_PORT = 10,            // the port-service symbols: a port, a tide and a current station
  GR_BITMAP_TIDE = 11,
  GR_BITMAP_CURRENT = 12,
};

typedef struct {
  U16* pBuffer;
  S32 nWidth, nHeight;
  BOOLEAN bPatternOn;
  S32 nZoomX, nZoomY;
  S32 nDirection;
  S32 nTranspFlag, nTranspColor;
  BITMAP bitmap;  // the pixels as the graphics library takes them; its clip is the clip area
  POINT ptPen;
  U32 u32Color;
  S32 nDrawingTool;
  S32 nPixelSize;
  S32 nPatternType;
  S32 nPatternIndex;  // phase of the dash pattern, carried from one line to the next
} GR_CONTEXT;

void gr_InitGC(GR_CONTEXT* pGC, S32 nWidth, S32 nHeight, U16* pBuffer);
void gr_SetPatternStatus(GR_CONTEXT* pGC, BOOLEAN bOn);
void gr_SetBitmapZoom(GR_CONTEXT* pGC, S32 nHorizontal, S32 nVertical);
void gr_SetBitmapDirection(GR_CONTEXT* pGC, S32 nDirection);
void gr_SetTranspAttr(GR_CONTEXT* pGC, S32 nFlag, S32 nColor);

// Clip area, all edges inclusive, y counted upward.
void gr_SetClipArea(GR_CONTEXT* pGC, S32 nLeft, S32 nBottom, S32 nRight, S32 nTop);
// A palette entry (0 to 63), or an RGB565 value with GR_COLOR_RGB565 set.
void gr_SetColor(GR_CONTEXT* pGC, U32 u32Color);
void gr_SetDrawingTool(GR_CONTEXT* pGC, S32 nTool);
void gr_SetPixelSize(GR_CONTEXT* pGC, S32 nSize);
// Pattern type (49: short dash) and the index of its first step; the pattern is drawn while on.
void gr_SetPatternType(GR_CONTEXT* pGC, S32 nType, S32 nIndex);
void gr_ResetPattern(GR_CONTEXT* pGC);
void gr_MoveTo(GR_CONTEXT* pGC, S32 x, S32 y);
// A line from the pen to (x, y) in the colour, tool, size and pattern set; the pen moves there.
void gr_LineTo(GR_CONTEXT* pGC, S32 x, S32 y);
// Prints bitmap n (4, 5: the breadcrumbs; 10 to 12 the port-service symbols, placeholders of
// 27 x 27 and 21 x 21 pixels) with its lower-left corner at the pen.
void gr_PrintBitmapWithType(GR_CONTEXT* pGC, S32 nBitmap, S32 nType);
// The colour a context colour stands for.
COLOR gr_ColorOf(U32 u32Color);
