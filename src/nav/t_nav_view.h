// How one pane maps Mercator metres to its pixels for one frame: the view record every chart,
// radar, 360-degree and perspective overlay draws through, and the conversions they share.
#pragma once

#include "l_types.h"
#include "t_chart_nvi.h"  // NAV_VIEW_INFO

enum { NAV_VIEW_LIMIT_PIXELS = 800 };
static const S32 NAV_MM_CIRCUMFERENCE = 40076600, NAV_MM_HALF_CIRCUMFERENCE = 20038300;

// An x difference brought into one half circumference either side.
static inline S32 NAV_s32WrapX(S64 d)
{
  if (d > NAV_MM_HALF_CIRCUMFERENCE) d -= NAV_MM_CIRCUMFERENCE;
  else if (d < -NAV_MM_HALF_CIRCUMFERENCE) d += NAV_MM_CIRCUMFERENCE;
  return (S32)d;
}
// A position relative to the pane centre.
static inline POINT NAV_ptRelative(const NAV_VIEW_INFO* pNVI, POINT p)
{
  return POINT{NAV_s32WrapX((S64)p.x - pNVI->ptCenterMM.x), (S32)((S64)p.y - pNVI->ptCenterMM.y)};
}
// The metres that 800 pixels cover: chart panes by nPixelsPerMMM, radar panes by fPixelsPerMM.
S32 T_NAV_s32ClipLimitMM(const NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// Relative metres to a pixel of the pane, chart or radar form.
void T_NAV_vToPixel(const NAV_VIEW_INFO* pNVI, POINT* pPoint, BOOLEAN bRadar);
// Strictly inside +-limit on both axes.

static inline BOOLEAN NAV_bInside(POINT p, S32 limit)
{
  return p.x > -limit && p.x < limit && p.y > -limit && p.y < limit;
}
