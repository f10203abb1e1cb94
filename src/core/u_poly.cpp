// Polygon clipping: left, right, top and bottom stages in a pipeline through which each
// vertex flows as soon as it is read, then the emit stage that builds the result.
#include "u_poly.h"

#include <math.h>

#include <vector>

namespace {

enum { STAGE_LEFT, STAGE_RIGHT, STAGE_TOP, STAGE_BOTTOM, STAGE_EMIT };

struct VERTEX {
  S32 x;
  S32 y;
};

struct VERTEX_LIST {
  S32 count;
  VERTEX point[U_POLY_MAX_VERTICES];
};

// One stage: its boundary, the first vertex it received (for the closing edge) and the
// previous one.
struct POLY_STAGE {
  S32 nBound;
  VERTEX first;
  VERTEX prev;
};

struct POLY_CLIP_CONTEXT {
  VERTEX_LIST vlResult;
  BOOLEAN bOverflow;
  BOOLEAN bInClosing;    // passing on the crossing point of a closing edge
  BOOLEAN bLastClosing;  // the last result vertex came from one
  POLY_STAGE stage[4];
};

}  // namespace

static void s_vNext(POLY_CLIP_CONTEXT* pCtx, int nStage, VERTEX v);

// The coordinate a stage tests: x for left and right, y for top and bottom.
static inline S64 s_llCoord(int nStage, VERTEX v)
{
  return (nStage == STAGE_LEFT || nStage == STAGE_RIGHT) ? v.x : v.y;
}

static inline S64 s_llOther(int nStage, VERTEX v)
{
  return (nStage == STAGE_LEFT || nStage == STAGE_RIGHT) ? v.y : v.x;
}

static BOOLEAN s_bInside(int nStage, VERTEX v, S32 nBound)
{
  const S64 c = s_llCoord(nStage, v);
  return (nStage == STAGE_LEFT || nStage == STAGE_BOTTOM) ? c >= nBound : c <= nBound;
}

static VERTEX s_Make(int nStage, S64 c, S64 o)
{
  if (nStage == STAGE_LEFT || nStage == STAGE_RIGHT) {
    return VERTEX{(S32)c, (S32)o};
  }
  return VERTEX{(S32)o, (S32)c};
}

static VERTEX s_Clamp(int nStage, VERTEX v, S32 nBound)
{
  return s_bInside(nStage, v, nBound) ? v : s_Make(nStage, nBound, s_llOther(nStage, v));
}

// Passes the point where the edge p -> v crosses the boundary, when the two lie strictly on
// opposite sides. The interpolation is done in 64 bits and truncates toward zero.
static void s_vCrossing(POLY_CLIP_CONTEXT* pCtx, int nStage, VERTEX p, VERTEX v)
{
  const S64 b = pCtx->stage[nStage].nBound;
  const S64 pc = s_llCoord(nStage, p), vc = s_llCoord(nStage, v);
  if ((pc < b && b < vc) || (vc < b && b < pc)) {
    const S64 po = s_llOther(nStage, p), vo = s_llOther(nStage, v);
    const S64 o = vo + ((b - vc) * (po - vo)) / (pc - vc);
    s_vNext(pCtx, nStage + 1, s_Make(nStage, b, o));
  }
}

static void s_vEmit(POLY_CLIP_CONTEXT* pCtx, VERTEX v)
{
  VERTEX_LIST* pList = &pCtx->vlResult;
  if (pList->count > 0) {
    const VERTEX last = pList->point[pList->count - 1];
    if (last.x == v.x && last.y == v.y) {
      return;
    }
  }
  if (pList->count == U_POLY_MAX_VERTICES) {
    pCtx->bOverflow = TRUE;
    return;
  }
  pList->point[pList->count++] = v;
  pCtx->bLastClosing = pCtx->bInClosing;
}

// The first vertex: the stage remembers it and passes on its projection into the half-plane.
static void s_vFirst(POLY_CLIP_CONTEXT* pCtx, int nStage, VERTEX v)
{
  if (nStage == STAGE_EMIT) {
    s_vEmit(pCtx, v);
    return;
  }
  POLY_STAGE* pStage = &pCtx->stage[nStage];
  pStage->first = v;
  pStage->prev = v;
  s_vFirst(pCtx, nStage + 1, s_Clamp(nStage, v, pStage->nBound));
}

static void s_vNext(POLY_CLIP_CONTEXT* pCtx, int nStage, VERTEX v)
{
  if (nStage == STAGE_EMIT) {
    s_vEmit(pCtx, v);
    return;
  }
  POLY_STAGE* pStage = &pCtx->stage[nStage];
  s_vCrossing(pCtx, nStage, pStage->prev, v);
  if (s_bInside(nStage, v, pStage->nBound)) {
    s_vNext(pCtx, nStage + 1, v);
  }
  pStage->prev = v;
}

// After the last vertex: an outside last vertex is projected onto the boundary like the first,
// and the closing edge back to the first vertex gets its crossing point too, so a ring whose
// closing edge enters the rectangle keeps the area on its inside.
static void s_vFinish(POLY_CLIP_CONTEXT* pCtx, int nStage)
{
  if (nStage == STAGE_EMIT) {
    return;
  }
  POLY_STAGE* pStage = &pCtx->stage[nStage];
  if (!s_bInside(nStage, pStage->prev, pStage->nBound)) {
    s_vNext(pCtx, nStage + 1, s_Clamp(nStage, pStage->prev, pStage->nBound));
  }
  pCtx->bInClosing = TRUE;
  s_vCrossing(pCtx, nStage, pStage->prev, pStage->first);
  pCtx->bInClosing = FALSE;
  s_vFinish(pCtx, nStage + 1);
}

// A closing-edge crossing that lands on the first result vertex only restates the implied
// closing edge; a repeat that the caller's own vertices made is kept.
static void s_vDropClosingRepeat(POLY_CLIP_CONTEXT* pCtx)
{
  VERTEX_LIST* pList = &pCtx->vlResult;
  if (pList->count >= 2 && pCtx->bLastClosing) {
    const VERTEX first = pList->point[0], last = pList->point[pList->count - 1];
    if (first.x == last.x && first.y == last.y) {
      pList->count--;
    }
  }
}

S32 U_POLY_nClipTo(S32 nLeft, S32 nRight, S32 nTop, S32 nBottom, const S32* pzzVertices,
                   const S32 izzNoVertices, S32* pzzResult, const S32 izzCapacity)
{
  if (pzzVertices == nullptr || pzzResult == nullptr || izzNoVertices <= 0) {
    return 0;
  }
  POLY_CLIP_CONTEXT ctx;
  ctx.vlResult.count = 0;
  ctx.bOverflow = FALSE;
  ctx.bInClosing = FALSE;
  ctx.bLastClosing = FALSE;
  ctx.stage[STAGE_LEFT].nBound = nLeft;
  ctx.stage[STAGE_RIGHT].nBound = nRight;
  ctx.stage[STAGE_TOP].nBound = nTop;
  ctx.stage[STAGE_BOTTOM].nBound = nBottom;

  s_vFirst(&ctx, STAGE_LEFT, VERTEX{pzzVertices[0], pzzVertices[1]});
  for (S32 i = 1; i < izzNoVertices; i++) {
    s_vNext(&ctx, STAGE_LEFT, VERTEX{pzzVertices[2 * i], pzzVertices[2 * i + 1]});
  }
  s_vFinish(&ctx, STAGE_LEFT);
  s_vDropClosingRepeat(&ctx);

  const S32 count = ctx.vlResult.count;
  if (count < 2 || ctx.bOverflow || count > izzCapacity) {
    return 0;
  }
  for (S32 i = 0; i < count; i++) {
    pzzResult[2 * i] = ctx.vlResult.point[i].x;
    pzzResult[2 * i + 1] = ctx.vlResult.point[i].y;
  }
  return count;
}

S32 U_POLY_nClip(S32 nLeft, S32 nRight, S32 nTop, S32 nBottom, S32* pzzVertices,
                 const S32 izzNoVertices, const S32 izzCapacity)
{
  return U_POLY_nClipTo(nLeft, nRight, nTop, nBottom, pzzVertices, izzNoVertices, pzzVertices,
                        izzCapacity);
}

// ---- a ring of any length against the fill's screen box, for the area fill

namespace {

// One side of the box: x >= bound (left), x <= bound (right), y >= bound (bottom), y <= bound (top).
struct BOX_SIDE {
  bool bX, bLow;
  S64 bound;
  bool Inside(const POINT& p) const
  {
    const S64 c = bX ? p.x : p.y;
    return bLow ? c >= bound : c <= bound;
  }
  // The point where the edge a-b meets the side, rounded to the nearest whole pixel.
  POINT Crossing(const POINT& a, const POINT& b) const
  {
    const S64 ac = bX ? a.x : a.y, bc = bX ? b.x : b.y, ao = bX ? a.y : a.x, bo = bX ? b.y : b.x;
    const double t = (double)(bound - ac) / (double)(bc - ac);
    const S64 o = llround((double)ao + t * (double)(bo - ao));
    return bX ? POINT{(SLONG)bound, (SLONG)o} : POINT{(SLONG)o, (SLONG)bound};
  }
};

void s_clipSide(const BOX_SIDE& side, const std::vector<POINT>& in, std::vector<POINT>* out)
{
  out->clear();
  for (size_t i = 0; i < in.size(); i++) {
    const POINT& a = in[i == 0 ? in.size() - 1 : i - 1];
    const POINT& b = in[i];
    const bool ia = side.Inside(a), ib = side.Inside(b);
    if (ia != ib) out->push_back(side.Crossing(a, b));
    if (ib) out->push_back(b);
  }
}

}  // namespace

// The working rings of a drawing thread, kept between calls so that a frame allocates nothing
// once they have grown to its longest ring; a ring longer than this gives its room back after use.
constexpr size_t KEPT_RING_POINTS = 1 << 16;

ERRORCODE U_POLY_eClipSegment(GL_POLYFILL_PTR fill, const POINT* pVertices, S32 nVertices)
{
  if (!fill || !pVertices || nVertices < 2) return GP_SUCCESS;
  const GL_BOUNDINGBOX& box = fill->polyctx.scrbox;
  // The screen box spans (0, 0) to (width - 1, height - 1): counted from the bottom its rows
  // cover the same range.
  const BOX_SIDE sides[4] = {{true, true, box.xmin}, {true, false, box.xmax}, {false, true, box.ymin}, {false, false, box.ymax}};
  thread_local std::vector<POINT> t_ring, t_next;
  std::vector<POINT>& ring = t_ring;
  std::vector<POINT>& next = t_next;
  // A ring wholly inside the box comes through every side as it is.
  const POINT* pIn = pVertices;
  size_t n = (size_t)nVertices;
  for (S32 i = 0; i < nVertices; i++) {
    const POINT& p = pVertices[i];
    if (p.x >= box.xmin && p.x <= box.xmax && p.y >= box.ymin && p.y <= box.ymax) continue;
    ring.assign(pVertices, pVertices + nVertices);
    for (const BOX_SIDE& side : sides) {
      s_clipSide(side, ring, &next);
      ring.swap(next);
      if (ring.empty()) break;
    }
    pIn = ring.data(), n = ring.size();
    break;
  }
  next.clear();
  for (size_t i = 0; i < n; i++)
    if (next.empty() || pIn[i].x != next.back().x || pIn[i].y != next.back().y) next.push_back(pIn[i]);
  while (next.size() > 1 && next.back().x == next.front().x && next.back().y == next.front().y) next.pop_back();
  ERRORCODE e = GP_SUCCESS;
  if (next.size() >= 2) {
    next.push_back(next.front());
    e = gr_PolyFillAddVertices(fill, next.data(), (SINT)next.size());
  }
  if (ring.capacity() > KEPT_RING_POINTS) std::vector<POINT>().swap(ring);
  if (next.capacity() > KEPT_RING_POINTS) std::vector<POINT>().swap(next);
  return e;
}
