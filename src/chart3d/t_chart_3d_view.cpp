// The geometry of the 3-D view for the overlays drawn into its picture: the view stack, the clip
// factors of the visible ground, projection of chart points, visibility, the clipping of chart
// lines to the visible ground, 3-D lines, and the copy of the last picture's view for other tasks.
#include <string.h>

#include "l_mutex.h"
#include "l_utils.h"
#include "t_chart_3d_int.h"
#include "tsDisplay.h"
#include "u_nav.h"
#include "u_shutdown.h"

// The copies a push makes: static, one a stack level above the base.
static NAV_VIEW_INFO s_NVICopies[CHART3D_STACK - 1];
static const S32 s_damFixedTxtCoords[8] = {0, 0, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF};

NAV_VIEW_INFO* T_CHART_3D_pTopView(void) { return g_C3D.pStack[g_C3D.nStackPtr]; }

// Saves both matrices and puts a copy of the top view on the stack, so a caller can alter view and
// matrices until the matching pop. The copy is static: the next push at the same level overwrites
// it.
NAV_VIEW_INFO* T_CHART_3D_pPush3DView(void)
{
  // The deepest push takes nStackPtr to CHART3D_STACK - 1, which uses the last entry of
  // s_NVICopies.
  if (g_C3D.nStackPtr > CHART3D_STACK - 2) {
    ERROR_error(__FILE__, __LINE__, "3D View Stack Overflow");
    U_RESET_vReset(FALSE, FALSE);
  }
  tsDisplay* m = &g_C3D.Display;
  tsDisplay_MatrixMode(m, TS_PROJECTION);
  tsDisplay_PushMatrix(m);
  tsDisplay_MatrixMode(m, TS_MODELVIEW);
  tsDisplay_PushMatrix(m);
  NAV_VIEW_INFO* below = g_C3D.pStack[g_C3D.nStackPtr];
  g_C3D.nStackPtr++;
  NAV_VIEW_INFO* top = &s_NVICopies[g_C3D.nStackPtr - 1];
  *top = *below;
  g_C3D.pStack[g_C3D.nStackPtr] = top;
  return top;
}

NAV_VIEW_INFO* T_CHART_3D_pPop3DView(void)
{
  if (g_C3D.nStackPtr < 1) {
    ERROR_error(__FILE__, __LINE__, "3D View Stack Underflow");
    U_RESET_vReset(FALSE, FALSE);
  }
  tsDisplay* m = &g_C3D.Display;
  tsDisplay_MatrixMode(m, TS_PROJECTION);
  tsDisplay_PopMatrix(m);
  tsDisplay_MatrixMode(m, TS_MODELVIEW);
  tsDisplay_PopMatrix(m);
  tsDisplay_CombineMatrices(m);
  g_C3D.pStack[g_C3D.nStackPtr] = nullptr;
  g_C3D.nStackPtr--;
  NAV_VIEW_INFO* top = g_C3D.pStack[g_C3D.nStackPtr];
  // The popped view may have had another width or eye offset; the factors are then worked out
  // again for the view now on top.
  T_CHART_3D_vCalculateClipFactors(top->nWindowWidth, top->nEyeOffsetMM);
  return top;
}

static S32 s_horizonRow(void) { return U_VIEW_eCurrentView() == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY ? 125 : 94; }

// Measures the visible ground with the heading at 0, as offsets from the chart centre. The result
// holds for every heading, provided points are rotated before they are compared with it.
void T_CHART_3D_vCalculateClipFactors(S32 s32Width, S32 s32EyeOffsetMM)
{
  if (s32Width == g_C3D.s32LastWidth && s32EyeOffsetMM == g_C3D.s32LastEyeOffsetMM) return;
  // Stored before the push because the pop below calls this function again: with the same values
  // that call returns here instead of recursing.
  g_C3D.s32LastWidth = s32Width, g_C3D.s32LastEyeOffsetMM = s32EyeOffsetMM;
  NAV_VIEW_INFO* v = T_CHART_3D_pPush3DView();
  v->fHeading = 0;
  T_CHART_3D_vUpdate3DView(v);
  const S32 lon = T_CHART_3D_s32Wrap((S64)v->ptOffsetCenterMM.x - v->ptDataOrigin.x);
  const S32 lat = (S32)((S64)v->ptOffsetCenterMM.y - v->ptDataOrigin.y);
  // Ground coordinates go in and come back as 256ths, hence the shifts by 8 below.
  const S32 right = v->nWindowWidth - 1, row = s_horizonRow(), x0 = (S32)((S64)lon * 256);
  const tsDisplay* m = &g_C3D.Display;
  S32 zh = 0, lh = 0, rh = 0, zb = 0, lb = 0, rb = 0;
  tsDisplay_CalcZ(m, row, x0, 0, &zh);
  tsDisplay_CalcX(m, 0, &lh, 0, zh);
  tsDisplay_CalcX(m, right, &rh, 0, zh);
  tsDisplay_CalcZ(m, CHART3D_HEIGHT - 1, x0, 0, &zb);
  tsDisplay_CalcX(m, 0, &lb, 0, zb);
  tsDisplay_CalcX(m, right, &rb, 0, zb);
  // Popped before the results are written, so that they land in the caller's view and not in the
  // discarded copy.
  v = T_CHART_3D_pPop3DView();
  v->nClipBottom = (zb >> 8) - lat;
  v->nClipLeftBottom = (lb >> 8) - lon;
  v->nClipRightBottom = (rb >> 8) - lon;
  v->nHorizonMM = (S32)((S64)s32EyeOffsetMM * 4);
  v->nClipLeftHorizon = (lh >> 8) - lon;
  v->nClipRightHorizon = (rh >> 8) - lon;
}

// World coordinates (metres from the data set origin) of a chart point relative to the centre.
static void s_world(const POINT* p, const POINT* pCentre, const POINT* pOrigin, S64* x, S64* y)
{
  *x = T_CHART_3D_s32Wrap((S64)T_CHART_3D_s32Wrap((S64)p->x + pCentre->x) - pOrigin->x);
  *y = (S64)p->y + pCentre->y - pOrigin->y;
}

// Replaces the chart offset in ppt with a pixel, its y flipped so that sy = 0 becomes row
// CHART3D_HEIGHT - 1. If the projection fails, ppt keeps the chart offset. A null pDisplay means
// the live display.
void T_CHART_3D_vProjectPoint(POINT* ppt, S32 nAltitude, POINT* pptOffsetCenterMM, POINT* pptDataOrigin,
                              tsDisplay* pDisplay)
{
  const tsDisplay* m = pDisplay ? pDisplay : &g_C3D.Display;
  S64 x, y;
  s_world(ppt, pptOffsetCenterMM, pptDataOrigin, &x, &y);
  S32 sx = 0, sy = 0;
  if (!tsDisplay_ProjectPoint(m, (S32)(x * 256), (S32)(y * 256), (S32)((S64)nAltitude * 256), &sx, &sy)) return;
  ppt->x = sx;
  ppt->y = CHART3D_HEIGHT - 1 - sy;
}

// Mask 0 tests only the distance to the horizon, 127 needs both the distance and the clip planes,
// and other masks test only their planes.
BOOLEAN T_CHART_3D_bIn3DView(POINT* ppt, U32 u32ClipMask, NAV_VIEW_INFO* pNVI)
{
  const BOOLEAN bNear = U_NAV_bDistanceLessThanOrEqual(*ppt, pNVI->nHorizonMM);
  if (u32ClipMask == 0) return bNear;
  S64 x, y;
  s_world(ppt, &pNVI->ptOffsetCenterMM, &pNVI->ptDataOrigin, &x, &y);
  const BOOLEAN visible = tsDisplay_ClipCheck(&g_C3D.Display, (S32)(x * 256), (S32)(y * 256), 0, u32ClipMask) ? TRUE : FALSE;
  return u32ClipMask == 127 ? (visible && bNear) : visible;
}

// Narrows a range tmin to tmax along the line, in 65536ths, edge by edge. The crossings are found
// on rotated copies, but the range is applied to the unrotated end points.
BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* ppt0, POINT* ppt1, GP_ROTCONTEXT* pRotContext, NAV_VIEW_INFO* pNVI)
{
  enum { ONE = 0x10000, NONE = 0x7FFFFFFF };
  POINT p0, p1;
  U_NAV_vRotatePoint(pRotContext, ppt0, &p0);
  U_NAV_vRotatePoint(pRotContext, ppt1, &p1);
  const NAV_VIEW_INFO* v = pNVI;
  const POINT LL = {v->nClipLeftBottom, v->nClipBottom}, LR = {v->nClipRightBottom, v->nClipBottom};
  const POINT UL = {v->nClipLeftHorizon, v->nHorizonMM}, UR = {v->nClipRightHorizon, v->nHorizonMM};
  const S32 H = v->nHorizonMM, capY = (S32)((S64)H * 887 / 1024);
  // The far limit is two chords under the horizon circle: with H = 1024, A is (-512, 887), about
  // 1024 from the centre.
  const POINT A = {-(H / 2), capY}, M = {0, H}, B = {H / 2, capY};
  S32 cross = 0, tmin, tmax;
  S32 t = U_NAV_s32LineSegmentIntersection(p0, p1, LR, UR, &cross);
  if (t == NONE) {
    tmin = 0, tmax = ONE;
  } else if (cross < 0) {
    tmin = t > 0 ? t : 0, tmax = ONE;
    if (tmin >= ONE) return FALSE;
  } else {
    tmax = t < ONE ? t : ONE, tmin = 0;
    if (tmax <= 0) return FALSE;
  }
  struct Edge {
    POINT q0, q1;
    bool bottom;
  };
  const Edge edges[4] = {{LL, UL, false}, {LL, LR, true}, {A, M, false}, {M, B, false}};
  for (const Edge& e : edges) {
    t = U_NAV_s32LineSegmentIntersection(p0, p1, e.q0, e.q1, &cross);
    if (t == NONE) continue;
    // The sign of cross tells entering from leaving. The bottom edge runs anticlockwise round the
    // area like the right one, the others clockwise, so their sign is reversed.
    const bool raisesMin = e.bottom ? cross < 0 : cross > 0;
    if (raisesMin) tmin = t > tmin ? t : tmin;
    else tmax = t < tmax ? t : tmax;
    if (tmin >= tmax) return FALSE;
  }
  const POINT P0 = *ppt0;
  const S64 dx = (S64)ppt1->x - P0.x, dy = (S64)ppt1->y - P0.y;
  if (tmin > 0) {
    // One step further in than the crossing: tmin = 0x4000 and dx = 1000 give 16385 * 1000 >> 16 =
    // 250.
    ppt0->x = (S32)(P0.x + (((S64)(tmin + 1) * dx) >> 16));
    ppt0->y = (S32)(P0.y + (((S64)(tmin + 1) * dy) >> 16));
  }
  const S64 u = tmax == ONE ? ONE : tmax - 1;
  ppt1->x = (S32)(P0.x + ((u * dx) >> 16));
  ppt1->y = (S32)(P0.y + ((u * dy) >> 16));
  return TRUE;
}

BOOLEAN T_CHART_3D_bDrawClippedLine(POINT* ppt1, S32 nAlt1, POINT* ppt2, S32 nAlt2, NAV_VIEW_INFO* pNVI)
{
  S64 x1, y1, x2, y2;
  s_world(ppt1, &pNVI->ptOffsetCenterMM, &pNVI->ptDataOrigin, &x1, &y1);
  s_world(ppt2, &pNVI->ptOffsetCenterMM, &pNVI->ptDataOrigin, &x2, &y2);
  // Eighths of a metre, the scale of the tile corners, not the 256ths used for projecting.
  const S32 verts[6] = {(S32)(x1 * 8), (S32)(y1 * 8), (S32)((S64)nAlt1 * 8),
                        (S32)(x2 * 8), (S32)(y2 * 8), (S32)((S64)nAlt2 * 8)};
  tsDisplay* m = &g_C3D.Display;
  tsDisplay_VertexPointer(m, 3, 5, 12, verts);
  tsDisplay_TexCoordPointer(m, 2, 5, 8, s_damFixedTxtCoords);
  m->RenderMode = tsRM_FULL;
  const S32 visible = tsDisplay_ProcessVertices(m, 0, 2);
  // Set back before the visibility test, so both returns leave flat mode.
  m->RenderMode = tsRM_FLAT;
  if (!visible) return FALSE;
  static const S32 indices[2] = {0, 1};
  tsDisplay_DrawLineStrip(m, 1, indices);
  return TRUE;
}

void T_CHART_3D_vSetColor(COLOR nColor) { tsDisplay_SetColor(&g_C3D.Display, nColor); }

BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, tsDisplay* pDisplay)
{
  // The lock keeps view and display from the same picture. Both are filled in even when the result
  // is FALSE, so callers must check it.
  L_MUTEX_LockWait(RES_CHART3D);
  *pNVI = g_C3D.ActiveNVI;
  *pDisplay = g_C3D.ActiveDisplay;
  const BOOLEAN valid = g_C3D.bActiveBufferValid;
  L_MUTEX_Unlock(RES_CHART3D);
  return valid;
}
