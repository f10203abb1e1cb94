// Palettes and palettised bitmaps of the lake-map library: palettes that grow as colours are
// used, 8-bit BMP symbol files, the rotation of the work picture into the caller's output and
// the scaled copies of tiles and symbols with colour remapping. Every bitmap stores its rows
// bottom-up; the rectangles of the scaled copies are top-down (left, top, right, bottom, the
// right and bottom edges excluded).
#pragma once

#include <stdio.h>

#include "ChartLib.h"
#include "l_bytes.h"
#include "tvmveltr.h"

typedef struct {
  ClPalette palette;
  S32 iWidth;
  S32 iHeight;
  U8* pData;  // iWidth x iHeight palette indices from the library heap; NULL: nothing held
} ClPalBitmap;

// The colour map of one copy: for each source index the destination index, and which are mapped.
typedef struct {
  U8 aucIndex[256];
  U32 aulMapped[8];
} ClPaletteMap;

// Packed colours: red in bits 0-7, green 8-15, blue 16-23; the top byte is ignored.
inline U32 ClPackColor(U8 red, U8 green, U8 blue) { return red | (U32)green << 8 | (U32)blue << 16; }

void PaletteCopy(ClPalette* dst, const ClPalette* src);
void PaletteClear(ClPalette* palette);
void PaletteMapInit(ClPaletteMap* map);
// 1 with the first equal entry's index, or the colour appended; 0 (and index 0) when full.
int PaletteColorAdd(ClPalette* palette, U32 colour, int* index);
int PaletteColorIndexGet(ClPalette* palette, ClPaletteMap* map, U32 colour, int sourceIndex, U8* out);
void PaletteCopyFromRgbQuad(ClPalette* palette, const CL_RGBQUAD* quads, int n);
CL_RGBQUAD* PaletteCopyToRgbQuad(CL_RGBQUAD* quads, int max, const ClPalette* palette);

void BmInit(ClPalBitmap* bitmap);
int BmCreate(ClPalBitmap* bitmap, int width, int height, const ClPalette* palette);
void BmDestroy(ClPalBitmap* bitmap);
void BmClear(ClPalBitmap* bitmap, int index);
int BmIsValid(const ClPalBitmap* bitmap);
// 0, or clError_FileIo (not an 8-bit uncompressed BMP that the file holds whole) or
// clError_MemAlloc; on an error the bitmap holds no pixels.
int BmLoad(ClPalBitmap* bitmap, const char* path);
// The picture moved by dx columns east and dy rows south (top-down), what it uncovers set to index.
void BmShift(ClPalBitmap* bitmap, int dx, int dy, int index);
void BmRotateCopy(const ClPalBitmap* bitmap, int cx, int cy, int degrees, U8* out, int outWidth, int outHeight);

// The scaled copies below write only inside this rectangle (top-down) until it is reset (NULL).
void BmSetCopyWindow(const MNMXCORL* window);
// A copy of the source rectangle onto the target rectangle, which may reach out of the bitmap:
// each target pixel samples the source as it would with the whole rectangle inside.
int TransparentStretchQZBits(ClPalBitmap* bitmap, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                             const U8* src, int srcRows, int srcColumns, int srcColorCount,
                             const CL_RGBQUAD* srcColors, int transparent, const CL_RGBQUAD* key);
void ClipRectangles(MNMXCORL* src, MNMXCORL* dst, int srcRows, int srcColumns, int dstRows, int dstColumns,
                    int xStep, int yStep);
void ClipRectanglesOZ(MNMXCORL* src, MNMXCORL* dst, int srcRows, int srcColumns, int dstRows, int dstColumns,
                      int xStep, int yStep);

int IsByteSwapNeeded(void);
U16* swap16(U16* p);
U32* swap32(U32* p);
S16 cl_freadS16(FILE* file);
S32 cl_freadS32(FILE* file);
double cl_freadF64(FILE* file);
// Little-endian fields of a record in memory.
inline S32 ClGetS32(const U8* p) { return (S32)L_BYTES_u32GetLE(p); }
inline S16 ClGetS16(const U8* p) { return (S16)L_BYTES_u16GetLE(p); }
double ClGetF64(const U8* p);
