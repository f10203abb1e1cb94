// Shared routines of the chart presentation: the creek-bed and seabed switches, a layer code's
// style index, pen set-up and reset, and polylines of a vector buffer.
#pragma once

#include "gp2chart.h"
#include "gp_gl.h"

typedef UINT32 WL_COLOR;  // bit 31 clear: a palette index; set: RGB565 in the low 16 bits

// One border or line style: colour, line pattern of pattern table 0 (0 solid), width, mode.
typedef struct {
  WL_COLOR LineColor;
  UCHAR LineType;
  UCHAR PixelSize;
  UCHAR Mode;
} LINE_DATA;

constexpr WL_COLOR PL_LAND_FILL_COLOUR = 3;  // the land layer's fill
constexpr WL_COLOR PL_NIGHT_COLOUR = 15;     // black features at night

// The switches the seabed area style reads (creek beds on and nature of seabed off at first).
void pl_CreekBedsOn(BOOL bOn);
BOOL pl_AreCreekBedsOn(void);
void pl_NatureOfSeabedOn(BOOL bOn);
BOOL pl_IsNatureOfSeabedOn(void);

// The per-layer style index of a layer code (the code shifted right by 2).
SINT plu_GetIndex(UCHAR ucLayerCode);
// Mode, tool by pixel size (1 the pen, larger the brush), size and colour; a pattern only when
// the index is not 99 and the type or index is not 0. The first failing call's result.
ERRORCODE plu_PrepareWLForDrawing(GR_CONTEXT* pGC, UCHAR ucMode, SINT iPixelSize, WL_COLOR ulColour, PTTRNTYPE eType,
                                  PTTRNTABLENDX ucIndex);
// Mode 0, the pen, size 1, no pattern.
ERRORCODE plu_ResetWL(GR_CONTEXT* pGC);
// The polyline of a vector buffer (its count of values, two a point, at most the buffer's);
// afterwards no pattern. The first failing call's result.
ERRORCODE plur_DrawLineBuffer(GR_CONTEXT* pGC, const MAPDATA2* pBuffer);
// Pen set-up for one style: its mode, size and colour, pattern type 0 and its line type.
ERRORCODE plr_PrepareWLForDrawingLines(const LINE_DATA* pLine, GR_CONTEXT* pGC);
