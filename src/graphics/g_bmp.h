// 16-bit RGB565 bitmaps: the drawing surface of every picture, single pixels, fills and block copies.
// Logical coordinates: x to the right from column 0, y upwards from the bottom row. Buffer rows
// are stored top row first: logical (x, y) is word x + stride * (pixels_high_full_screen - 1 - y).
#pragma once

#include "gp_types.h"  // POINT, the pixel and chart-metre point shared with the vendor library
#include "l_types.h"

typedef U16 COLOR;   // bits 15..11 red, 10..5 green, 4..0 blue
typedef S32 PIXEL;

typedef struct tag_BITMAP {
  U32* pBuffer;  // pixels are 16-bit COLOR values; fills write two per word
  S32 pixels_wide;
  S32 pixels_high;
  PIXEL s32ClipLeft;  // clip rectangle, all edges inclusive
  PIXEL s32ClipTop;
  PIXEL s32ClipRight;
  PIXEL s32ClipBottom;
  S32 pixels_wide_full_screen;
  S32 pixels_high_full_screen;  // buffer rows are counted from this height
  PIXEL s32ClipLeft_full_screen;
  PIXEL s32ClipTop_full_screen;
  PIXEL s32ClipRight_full_screen;
  PIXEL s32ClipBottom_full_screen;
  U32 __u32PixelWidthOfBuffer;   // row stride in pixels (width rounded up to even)
  U32 __u32PixelHeightOfBuffer;  // height rounded up to even
} BITMAP;

enum { SCREEN_WIDTH = 800, SCREEN_HEIGHT = 480 };
// Transparency argument of G_BMP_vCopyPhysicalToLogical meaning "no transparent colour".
enum { G_BMP_NO_TRANSPARENCY = 0xFFFE };

// Header and buffer are allocated when not given; a failed buffer allocation leaves pBuffer null.
// Returns null only when no header could be had.
BITMAP* G_BUFFERS_pCreateBitmap(U32 u32Width, U32 u32Height, BITMAP* pBitmap, U32* pu32Buffer);
void G_BUFFERS_vFreeBitmap(BITMAP* pBitmap);
BITMAP* G_BUFFERS_pCreateFullScreenBitmap(void);
void G_BUFFERS_vFreeFullScreenBitmap(BITMAP* pBitmap);
BITMAP* G_BUFFERS_pCreateFullScreenBitmapHeader(void);
void G_BUFFERS_vFreeFullScreenBitmapHeader(BITMAP* pBitmap);

// Clipped to the clip rectangle.
void G_PIXEL_vPut(BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color);
// Clipped; u8Alpha is the share of the old pixel in 256ths (0 writes color).
void G_PIXEL_vPutAlpha(BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color, U8 u8Alpha);
// Physical coordinates (column, buffer row from the top), no test.
void G_PIXEL_vPutDirect(BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color);
COLOR G_PIXEL_colorGetPhysicalPixel(BITMAP* pSrc, PIXEL nX, PIXEL nY);

// Fills the whole buffer, padding included; ignores the clip rectangle.
void G_BMP_vSet(BITMAP* pDest, COLOR color);
// Stores n copies of the word w from p (4-byte aligned) on, in wide aligned stores.
void G_BMP_vFillWords(U32* p, size_t n, U32 w);
// n pixels of one colour from p on (any 2-byte address).
void G_BMP_vFillRow(COLOR* p, S32 n, COLOR color);
// Copies u32Length pixels from each of the source's rows; indices are column + stride * row.
void G_BMP_vCopyRegion(BITMAP* pbitmapSource, BITMAP* pbitmapDestination, PIXEL pixSource,
                       PIXEL pixDestination, U32 u32Length);
// Unclipped rectangle copy between lower-left corners; the caller keeps both inside their buffers.
void G_BMP_vPlaceLogicalOnLogical(BITMAP* pDestBitmap, const POINT* pLogicalDest, BITMAP* pSrcBitmap,
                                  const POINT* pLogicalSrc, U32 u32Width, U32 u32Height);
// Physical top-left block of the source to a logical lower-left block of the destination,
// clipped per pixel; source pixels equal to colorTransparency (unless 0xFFFE) are skipped.
void G_BMP_vCopyPhysicalToLogical(BITMAP* pDestBitmap, const POINT* pLogicalDest, BITMAP* pSrcBitmap,
                                  const POINT* pSrc, U32 u32Width, U32 u32Height,
                                  COLOR colorTransparency);

// Inline helpers shared by the drawing modules.
static inline bool G_BMP_bInClip(const BITMAP* p, PIXEL x, PIXEL y) {
  return x >= p->s32ClipLeft && x <= p->s32ClipRight && y >= p->s32ClipBottom && y <= p->s32ClipTop;
}
static inline COLOR* G_BMP_pLogical(const BITMAP* p, PIXEL x, PIXEL y) {
  return (COLOR*)p->pBuffer + (S64)x + (S64)p->__u32PixelWidthOfBuffer * (p->pixels_high_full_screen - 1 - y);
}
// Background-weight blend: old keeps a/256 of each 5/6/5 channel.
static inline COLOR G_BMP_colorBlendWeight(COLOR n, COLOR o, U32 a) {
  U32 r = (((U32)(n >> 11) * (256 - a)) + ((U32)(o >> 11) * a)) >> 8;
  U32 g = (((U32)((n >> 5) & 63) * (256 - a)) + ((U32)((o >> 5) & 63) * a)) >> 8;
  U32 b = (((U32)(n & 31) * (256 - a)) + ((U32)(o & 31) * a)) >> 8;
  return (COLOR)(r << 11 | g << 5 | b);
}
