// IMAGE32 pictures rotated by any angle with bilinear filtering, drawn on one side of a line,
// or limited to the sector of a dial (the gauge fill), and the default scale ranges of the gauges.
#pragma once

#include <cstddef>

#include "g_image.h"

// Gauge sector state: the status of each quadrant of the dial.
typedef enum { EMPTY = 0, START = 1, FULL = 2, END = 3, SAME_LOW = 4, SAME_HIGH = 5 } tag_ePARTSTATUS;
typedef enum { PART0 = 0, PART1 = 1, PART2 = 2, PART3 = 3 } tag_ePART;

// As G_IMAGE32_vPutOld, each pixel record drawn only on one side of the line through pptCenter at
// u32RotatedAngle degrees.
void G_IMAGE32_PART_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft,
                         const POINT* pptCenter, U32 u32RotatedAngle);
// The gauge fill: the picture's pixels inside the dial sector from fStartAngle to fEndAngle
// (degrees; 0 points left of the centre; direction -1 grows through the top, +1 through the bottom).
void G_IMAGE32_vPutCondition(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U32 u32Radius,
                             float fStartAngle, float fEndAngle, const POINT* archor, S32 direction);
// Plain IMAGE32 data (one record per pixel) rotated counter-clockwise by dRotateAngle radians about
// pptRotateCenter (picture pixels, row 0 at the bottom), which lands on pptAnchor.
void G_IMAGE32_vPutRotated(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                           const POINT* pptRotateCenter, double dRotateAngle);
// The same for rotated picture icons: box limited to the 800 x 480 screen, channels divided by 255.
void G_IMAGE32_vPutRotatedOld(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                              const POINT* pptRotateCenter, double dRotateAngle);

// A picture turned once for drawing many times at any anchor: G_IMAGE32_vPutRotated's pixels
// without its filtering each time. Made in the caller's 8-aligned buffer when it fits there
// (about 4 bytes a pixel of the turned picture, 16 at its edges); *pBytes is the size it takes
// (also when it does not fit; 0 when the picture cannot be turned). The picture's data is read
// only here; the turn holds no other memory and is read-only once made.
typedef struct G_IMAGE32_TURN G_IMAGE32_TURN;
G_IMAGE32_TURN* G_IMAGE32_pTurn(const IMAGE32* pImage32, const POINT* pptRotateCenter, double dRotateAngle,
                                void* pBuffer, size_t capacity, size_t* pBytes);
// Draws what G_IMAGE32_vPutRotated would draw with the turn's picture, centre and angle; null: nothing.
void G_IMAGE32_vPutTurn(BITMAP* pDest, const G_IMAGE32_TURN* pTurn, const POINT* pptAnchor);

// The default dial range of a data item (a DATA_ID) in a display unit (a UNIT_TYPE), from the
// 48-row gauge range table: TRUE with the range truncated to integers; FALSE and the outputs
// untouched when the table has no row for the pair. Either output may be null.
BOOLEAN bGetRange(U32 dataId, U32 unit, S32* pMin, S32* pMax);
