// Icons: palette icons (4-bit indices, raw, packed or run-length coded, looked up in a 16-colour
// palette) and picture icons (IMAGE32), upright, by quarter turns or by any angle.
#pragma once

#include "g_bmp.h"

// Any 32-bit value may be met in data; the unknown ones draw nothing.
typedef enum : U32 {
  ICON_PADDED_BITMAPS = 0,         // pBitmap/pMask: BITMAP containers, 8 nibbles per word
  ICON_UNPADDED_BUFFERS = 1,       // nibble arrays, rows back to back; optional mask of the same kind
  ICON_TRANSPARENT_COLOR = 2,      // nibble array; pMask: one byte, the transparent index
  ICON_RLE_BUFFERS = 3,            // nibble run-length stream; optional mask stream
  ICON_RLE_TRANSPARENT_COLOR = 4,  // nibble run-length stream; pMask: the transparent index
  ICON_PNG_IMAGE32 = 5             // the record is an IMAGE32
} ICON_COMPRESSION;

// Laid out as IMAGE32 for its first six members.
typedef struct tag_ICON {
  const void* pBitmap;
  const void* pMask;  // mask data or the transparent index; may be null
  S32 nWidth;
  S32 nHeight;
  ICON_COMPRESSION eCompression;
  U32 u32BitmapSize;  // bytes behind pBitmap; 0 when not known (compiled-in data)
  U32 u32MaskSize;    // bytes behind a mask stream or array; 0 when not known
} ICON;

typedef enum { G_ICON_ROTATE_0 = 0, G_ICON_ROTATE_90 = 1, G_ICON_ROTATE_180 = 2, G_ICON_ROTATE_270 = 3 } G_ICON_ROTATION;

// Receives every drawn pixel: icon position (nX from the left, nY from the bottom row).
typedef void (*G_ICON_PUT_PIXEL)(BITMAP* pDest, const POINT* pAnchor, PIXEL nX, PIXEL nY, COLOR color,
                                 void* pExtra);

void G_ICON_vRot0PutPixel(BITMAP* pDest, const POINT* pAnchor, PIXEL nX, PIXEL nY, COLOR color, void* pExtra);
void G_ICON_vRot90PutPixel(BITMAP* pDest, const POINT* pAnchor, PIXEL nX, PIXEL nY, COLOR color, void* pExtra);
void G_ICON_vRot180PutPixel(BITMAP* pDest, const POINT* pAnchor, PIXEL nX, PIXEL nY, COLOR color, void* pExtra);
void G_ICON_vRot270PutPixel(BITMAP* pDest, const POINT* pAnchor, PIXEL nX, PIXEL nY, COLOR color, void* pExtra);

void G_ICON_vPut(BITMAP* pDest, const ICON* pIcon, const POINT* pptLowerLeft);
// Palette icons only.
void G_ICON_vPutRotated(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor, G_ICON_ROTATION eRotation);
// Radians, counter-clockwise. Palette icons turn by the nearest quarter about the anchor.
void G_ICON_vPutRotatedAngle(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                             const POINT* pptRotateCenter, double dRotateAngle);
// Decodes encodings 0 to 4; a null icon, encoding 5 or an unknown one draws nothing.
void G_ICON_vDecompressAndPutIndirect(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                                      G_ICON_PUT_PIXEL pfnPut, void* pExtra);
U32 G_ICON_u32GetWidth(const ICON* pIcon);
U32 G_ICON_u32GetHeight(const ICON* pIcon);
// The 16 colours of the palette icons (platform set-up points it at colour-table entry 80).
void G_ICON_vSetIconPalette(const COLOR* pcolorTable);
