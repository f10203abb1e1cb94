// Clipping of a closed polygon of integer vertices against an inclusive axis-aligned
// rectangle (nLeft <= x <= nRight, nBottom <= y <= nTop), in one pass through four stages.
// Vertices are (x, y) pairs of signed 32-bit integers, consecutive in one array.
#pragma once

#include "gp_gl.h"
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

// A closed ring of vertices (y counted from the bottom, the first point not repeated at the
// end) clipped edge by edge to the fill's screen box, repeated points merged, and handed to the
// fill closed (its first point repeated) by gr_PolyFillAddVertices. GP_SUCCESS when fewer than
// two points remain, else the fill's result (GR_EDGES_FULL when its edge table is full).
ERRORCODE U_POLY_eClipSegment(GL_POLYFILL_PTR fill, const POINT* pVertices, S32 nVertices);
