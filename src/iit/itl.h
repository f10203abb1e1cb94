// The image toolkit's images and their transforms: copy of a rectangle into a rectangle (nearest,
// bilinear or same size), rotation of a whole image about two centres, and a 2 x 2 linear map,
// between 16-bit RGB565 and 24-bit RGB images (24 to 16 converts, 16 to 24 draws nothing). All
// per-pixel work is fixed point over the bilinear weight tables.
#pragma once

#include "h_memory.h"
#include "l_types.h"

// Rows packed, top row first; depth 2 is RGB565 (red in bits 11-15), depth 3 the bytes R, G, B.
typedef struct {
  U8* data;
  int width, height, depth;
  unsigned imageSize;
} ItlImage;
typedef struct {
  int left, top, width, height;
} ItlRect;

enum { ITL_NEAREST = 0, ITL_BILINEAR = 1, ITL_SAME_SIZE = 2, ITL_MAX_RECT = 8191 };
// A request above the program allocator's largest block (H_MEMORY_LARGEST_BLOCK) would be fatal,
// so the toolkit refuses it before asking.

// Bilinear weights [fy][fx] in eighths of a pixel: left-top, right-top, left-bottom,
// right-bottom, each entry's four adding up to 32; gBiLin packs them as bytes.
extern int gLT[8][8], gRT[8][8], gLB[8][8], gRB[8][8];
extern U32 gBiLin[8][8];

void itlInit(void);
// width x height x depth bytes from the program allocator (zeroed when clear); 0 when they
// cannot be had (more than its largest block is refused, not waited for).
int itlAllocateImage(ItlImage* image, int width, int height, int depth, int clear);
void itlDeallocateImage(ItlImage* image);
ItlRect* itlSetRect(ItlRect* r, int left, int top, int width, int height);
int itlRectIntersect(const ItlRect* a, const ItlRect* b, ItlRect* result);
// Clips both rectangles to their images, keeping the scale; 1 when something is left to draw.
int itlCheckRects(const ItlImage* source, const ItlImage* dest, ItlRect* sourceRect, ItlRect* destRect);
// Rectangles none: the whole image. Equal sizes use the same-size copy. 0 when nothing was drawn.
int itlCopyImage(const ItlImage* source, ItlImage* dest, const ItlRect* sourceRect, const ItlRect* destRect, int method);
// Destination offset (dx, dy) from its centre shows the source at (dx cos a - dy sin a,
// dx sin a + dy cos a) from the source centre; pixels whose source lies outside stay unchanged.
void itlRotateImage(const ItlImage* source, ItlImage* dest, int sx, int sy, int dx, int dy, float angle, int method);
// The same with the map (m0 m1; m2 m3) in place of the rotation.
void itlTransformImage(const ItlImage* source, ItlImage* dest, int sx, int sy, int dx, int dy, float m0, float m1,
                       float m2, float m3, int method);
void itlScaleRotateImage(const ItlImage* source, ItlImage* dest, int sx, int sy, int dx, int dy, float scaleX,
                         float scaleY, float angle, int method);
