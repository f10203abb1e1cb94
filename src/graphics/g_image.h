// Pictures compiled into the program: 32-bit pictures with alpha (IMAGE32) and 16-bit pictures
// (IMAGE), rows from the bottom up, runs of equal pixels packed with an escape record.
#pragma once

#include "g_bmp.h"

// IMAGE32 stream: 4-byte records red, green, blue, alpha. A record with red 0x5A and alpha 0 is a
// run escape: green (low) and blue (high) count further copies of the previous pixel record.
typedef struct tag_IMAGE32 {
  const U8* data;
  const void* mask;  // not used for drawing
  S32 s32Width;
  S32 s32Height;
  U32 eCompression;  // 5 when the record serves as a picture icon
  U32 u32DataSize;   // bytes of data; 0 when not known (compiled-in data, trusted)
} IMAGE32;

// IMAGE stream: 16-bit colours; 0xFFFF and a count word stand for copies of the row's last colour.
typedef struct tag_IMAGE {
  const COLOR* data;
  const void* mask;
  S32 s32Width;
  S32 s32Height;
  U32 eCompression;
  U32 u32DataSize;  // bytes of data; 0 when not known
} IMAGE;

enum { IMAGE32_RUN_ESCAPE_RED = 0x5A, IMAGE_RUN_ESCAPE = 0xFFFF };

// Whole picture or nothing: drawn only when it lies entirely inside the clip rectangle.
void G_IMAGE32_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft);
void G_IMAGE32_vPutBitmap(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft);
// Clipped per pixel, blend divided by 255.
void G_IMAGE32_vPutOld(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft);
// u8Top 1: lower half of the rows, 2: upper half, else all; u8Left likewise for the columns.
void G_IMAGE32_vPut_Half(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U8 u8Top,
                         U8 u8Left);
// The lowest rows, as many as the height fraction (clamped to 0..1) says.
void G_IMAGE32_PART_vPutNew(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft,
                            float fwidthPercent, float fHightPercent);
void G_IMAGE_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft);
void G_IMAGE_PART_vPutNew(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                          float fHightPercent);
// For data without escapes (one word per pixel).
void G_IMAGE_PART_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                       float fHightPercent);

// Shared with the rotation and gauge-fill routines.
typedef struct {
  U8 r, g, b, a;
} G_IMAGE32_RECORD;

static inline COLOR G_IMAGE32_colorOf(const G_IMAGE32_RECORD* p) {
  return (COLOR)((p->r >> 3) << 11 | (p->g >> 2) << 5 | (p->b >> 3));
}
// Blend of a picture pixel: shift by 8 (bShift) or division by 255; alpha 0 and 255 handled by callers.
static inline COLOR G_IMAGE32_colorBlend(const G_IMAGE32_RECORD* p, COLOR d, bool bShift) {
  const U32 a = p->a, na = 255 - a;
  const U32 sr = p->r >> 3, sg = p->g >> 2, sb = p->b >> 3;
  const U32 dr = d >> 11, dg = (d >> 5) & 63, db = d & 31;
  if (bShift) return (COLOR)(((a * sr + na * dr) >> 8) << 11 | ((a * sg + na * dg) >> 8) << 5 | ((a * sb + na * db) >> 8));
  return (COLOR)(((a * sr + na * dr) / 255) << 11 | ((a * sg + na * dg) / 255) << 5 | ((a * sb + na * db) / 255));
}

// Walks the stream of a picture: calls visit(column, row, record) for every pixel position of
// rows 0..u32Rows-1 (bottom row first). Stops early when a sized stream ends. Returns the bytes
// of the stream it read.
template <typename F>
static inline U32 G_IMAGE32_u32Walk(const IMAGE32* p, S32 s32Rows, F visit) {
  const U8* d = p->data;
  const U8* end = p->u32DataSize != 0 ? d + p->u32DataSize : nullptr;
  G_IMAGE32_RECORD prev = {0, 0, 0, 255};
  for (S32 row = 0; row < s32Rows; row++) {
    S32 col = 0;
    while (col < p->s32Width) {
      if (end != nullptr && end - d < 4) return (U32)(d - p->data);
      const G_IMAGE32_RECORD rec = {d[0], d[1], d[2], d[3]};
      d += 4;
      if (rec.r == IMAGE32_RUN_ESCAPE_RED && rec.a == 0) {
        U32 n = (U32)rec.g | (U32)rec.b << 8;
        for (; n > 0 && col < p->s32Width; n--) visit(col++, row, prev);
      } else {
        prev = rec;
        visit(col++, row, rec);
      }
    }
  }
  return (U32)(d - p->data);
}
