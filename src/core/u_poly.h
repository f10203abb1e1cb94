// Clipping of a closed polygon of integer vertices against an inclusive axis-aligned
// rectangle (nLeft <= x <= nRight, nBottom <= y <= nTop), in one pass through four stages.
// Vertices are (x, y) pairs of signed 32-bit integers, consecutive in one array.
#pragma once

#include "l_types.h"

// Most vertices a clipped polygon may have; a larger result is refused.
enum { U_POLY_MAX_VERTICES = 128 };

// Clips the polygon of izzNoVertices vertices into pzzResult, which has room for izzCapacity
// vertices. Returns the result's vertex count when it has two or more and fits both the
// caller's room and U_POLY_MAX_VERTICES; otherwise 0, and pzzResult is untouched. pzzResult
// may be pzzVertices itself.
S32 U_POLY_nClipTo(S32 nLeft, S32 nRight, S32 nTop, S32 nBottom, const S32* pzzVertices,
                   const S32 izzNoVertices, S32* pzzResult, const S32 izzCapacity);
// Clips in place: the same as U_POLY_nClipTo with the input array as the result.
S32 U_POLY_nClip(S32 nLeft, S32 nRight, S32 nTop, S32 nBottom, S32* pzzVertices,
                 const S32 izzNoVertices, const S32 izzCapacity);

struct gl_polyfill_tag;
// One closed ring of (x, y) pairs, y from the bottom, clipped to the fill's screen box with
// repeated points merged and handed closed to the polygon fill: 0x80000000 when fewer than two
// points remain (or the clipped ring would pass U_POLY_MAX_VERTICES), else the fill's result
// (1054 when its edge table is full).
U32 U_POLY_eClipSegment(struct gl_polyfill_tag* pFill, const S32* pzzVertices, S32 izzNoVertices);
