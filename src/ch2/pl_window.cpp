// The presentation's window record, layer and group switches, and the window transform.
#include "pl_window.h"

#include <string.h>

#include "pl_util.h"

// Fills the window record, switches groups and layers, and maps chart-view points to window
// pixels. The record only borrows the context, rotation and centre points, so they must outlive
// it, and a change to a centre point affects the next transform. Both transform entry points share
// one routine and differ in when they rotate.
void pltr_InitWL(PLTK_WINDOWINFO* w, GR_CONTEXT* gc, GP_ROTCONTEXT* rot, POINT* rel, POINT* pixel)
{
  // Leaves all groups off and both callbacks null until they are set.
  memset(w, 0, sizeof *w);
  w->ptrGC = gc;
  w->plReOeData.pChRotContext = rot;
  w->ptrCenterRel = rel;
  w->ptrCenterPixel = pixel;
}

GR_CONTEXT* plur_GetChartAreaGC(const PLTK_WINDOWINFO* w) { return w->ptrGC; }

void plt_SetLayerOnOff(PLTK_WINDOWINFO* w, MAPCONTEXT2* m, SINT mode, const UCHAR* const* groups, const UCHAR* const* layers)
{
  if (mode == PL_LAYERS_ALL || groups == nullptr || layers == nullptr) {
    pl_CreekBedsOn(TRUE);
    pl_NatureOfSeabedOn(FALSE);
    for (BOOL& g : w->pltGroupOn) g = TRUE;
    ch2_SetAllLayersOn(m);
    return;
  }
  for (BOOL& g : w->pltGroupOn) g = FALSE;
  for (const UCHAR* const* l = groups; *l != nullptr; l++)
    for (const UCHAR* p = *l; *p != 0xFF; p++)
      if (*p < PL_USER_GROUPS) w->pltGroupOn[*p] = TRUE;  // a group past the record switches nothing
  // A refusal here leaves the map's layers as they are, though the record's groups have already
  // changed.
  if (!ch2_bAccepted(ch2_SetAllLayersOff(m))) return;
  for (const UCHAR* const* l = layers; *l != nullptr; l++)
    for (const UCHAR* p = *l; *p != 0x00; p++)
      if (!ch2_bAccepted(ch2_SetLayerOn(m, *p))) return;
}

static ERRORCODE s_transform(const PLTK_WINDOWINFO* w, const GP_ROTCONTEXT* rot, SLONG* x, SLONG* y, bool rotate, BOOL oldEyes)
{
  // The difference of two 32-bit coordinates can need 33 bits, and doubling one more.
  S64 dx = (S64)*x - w->ptrCenterRel->x, dy = (S64)*y - w->ptrCenterRel->y;
  // Doubling comes before the centre pixel is added, so the centre stays put: with centre (100,
  // 100) at pixel (200, 150), point (110, 95) lands unrotated on (220, 140).
  if (oldEyes) dx *= 2, dy *= 2;
  const auto clamp = [](S64 v) { return (SINT)(v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -0x7FFFFFFF ? -0x7FFFFFFF : v); };
  SINT rx = clamp(dx), ry = clamp(dy);
  if (rotate) {
    const ERRORCODE e = gr_RotatePoint(rot, rx, ry, &rx, &ry);
    // Returns before x and y are written, so a point that fails to rotate keeps its chart
    // coordinates.
    if (!ch2_bAccepted(e)) return e;
  }
  *x = clamp((S64)rx + w->ptrCenterPixel->x);
  *y = clamp((S64)ry + w->ptrCenterPixel->y);
  return 0x80000000u;
}

ERRORCODE plr_RotateVectorialData(const PLTK_WINDOWINFO* w, const GP_ROTCONTEXT* rot, SLONG* p, SINT n, BOOL bRotate, BOOL bOldEyes)
{
  // The cast drops the fraction, so an angle of 0.9 degrees counts as none. This argument only
  // decides whether to rotate; the turning uses the window's own context.
  const bool rotate = bRotate && rot != nullptr && (SINT)(rot->AngleRad * 57.29577951308) != 0;
  for (SINT i = 0; i < n; i++) {
    const ERRORCODE e = s_transform(w, w->plReOeData.pChRotContext, &p[2 * i], &p[2 * i + 1], rotate, bOldEyes);
    // Points before the failing one are already in pixels, so the same array cannot simply be
    // passed again.
    if (!ch2_bAccepted(e)) return e;
  }
  return 0x80000000u;
}

ERRORCODE plr_RotatePointOnChartArea(const PLTK_WINDOWINFO* w, POINT s, BOOL bRotate, BOOL bOldEyes, POINT* out)
{
  // Works on copies, so out is written only on success.
  SLONG x = s.x, y = s.y;
  const ERRORCODE e = s_transform(w, w->plReOeData.pChRotContext, &x, &y, bRotate != FALSE, bOldEyes);
  if (!ch2_bAccepted(e)) return e;
  out->x = x;
  out->y = y;
  return e;
}
