// The waypoint indicator bar: the navigation target, the position-hold waypoint or what the
// autopilot is doing, with its icons, at the data-box layer's anchor.
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_info_readout.h"
#include "t_info_readout_nbr.h"
#include "t_info_seam.h"
#include "t_view_nav_seam.h"
#include "t_info_util.h"

static const U32 OUTLINE = 32, INSIDE = 238, TEXT = 35, TOP_EDGE = 236, RIGHT_EDGE = 239;
static const S32 MIN_HEIGHT = 47, INSTRUMENT_RAISE = 81, NAME_CHARS = 12;

typedef struct {
  char text[40];
  const ICON* target;  // may be null
  S32 targetH;         // height the target icon counts as
  const ICON* left;    // may be null
  BOOLEAN circle;
} WPT_BAR;

static COLOR s_color(U32 index) { return gCOLOR_pcolColorTable[index & 0xFF]; }

static BOOLEAN s_bNonZero(FOURCHARID id)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(id, &v, &valid, nullptr) && valid && v != 0;
}

static S32 s_w(const ICON* i) { return i ? (S32)G_ICON_u32GetWidth(i) : 0; }
static S32 s_h(const ICON* i) { return i ? (S32)G_ICON_u32GetHeight(i) : 0; }

static void s_waypoint(WPT_BAR* bar, U32 index)
{
  char name[64] = "";
  T_NAV_vCopyWaypointName(index, name, sizeof name);
  name[NAME_CHARS] = 0;
  strcpy(bar->text, name);
  bar->target = T_INFO_SEAM_pWaypointIcon(T_NAV_u8GetWaypointIcon(index));
  bar->targetH = s_h(bar->target);
}

// FALSE when there is nothing to name.
static BOOLEAN s_bTarget(WPT_BAR* bar, U32 mode, BOOLEAN pilot, BOOLEAN hold)
{
  if (s_bNonZero(FCC("INIP"))) {
    s_waypoint(bar, T_INFO_u32Setting(FCC("IDWP"), 0));
    return TRUE;
  }
  if (!pilot && mode != 4) return FALSE;
  if (hold) {
    s_waypoint(bar, T_CORVIO_u16GetAnchorixIndex());
    return TRUE;
  }
  if (mode == 0) return TRUE;
  T_CORVIO_vGetActiveStr(bar->text, sizeof bar->text);
  bar->target = mode == 2 ? &trailixEnd_icon : mode == 4 ? &rec_active_icon : mode == 1 ? &trailixStart_icon : nullptr;
  bar->targetH = s_h(bar->target) > s_h(&CorvioNav_icon) ? s_h(bar->target) : s_h(&CorvioNav_icon);
  return TRUE;
}

static const ICON* s_leftIcon(U32 mode, BOOLEAN pilot, BOOLEAN hold)
{
  if (!pilot && mode != 4) return nullptr;
  if (mode == 4 && !hold) return s_bNonZero(FCC("IPAH")) ? &Corvio_Autopilot_icon : nullptr;
  return T_CORVIO_bIsNavigationPaused() ? &CorvioNavPaused_icon : &CorvioNav_icon;
}

static S32 s_height(const WPT_BAR* bar)
{
  if (bar->left) return s_h(bar->left) >= 48 ? s_h(bar->left) : MIN_HEIGHT;
  return bar->targetH + 3 > MIN_HEIGHT ? bar->targetH + 3 : MIN_HEIGHT;
}

static S32 s_width(const WPT_BAR* bar, const FONT_DEF* f17)
{
  const S32 left = bar->left ? s_w(bar->left) - 3 : 5;
  if (bar->circle) return (bar->left ? s_w(bar->left) + 7 : 15) + s_w(&Circle_Radius_Slider_Active_Asset) + 5;
  return s_w(bar->target) + left + (S32)G_STRING_u32GetWidth(f17, bar->text) + 24;
}

static void s_box(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h, BOOLEAN filled)
{
  if (w <= 0 || h <= 0) return;
  const POINT at = {(PIXEL)x, (PIXEL)y};
  if (filled) G_BOX_vDrawFilled(b, s_color(color), &at, (U32)w, (U32)h);
  else G_BOX_vDraw(b, s_color(color), &at, (U32)w, (U32)h);
}

static void s_icon(BITMAP* b, const ICON* icon, S32 x, S32 y)
{
  if (!icon) return;
  const POINT at = {(PIXEL)x, (PIXEL)y};
  G_ICON_vPut(b, icon, &at);
}

static void s_draw(BITMAP* b, const WPT_BAR* bar, S32 x, S32 y)
{
  const FONT_DEF* f17 = T_INFO_pFont(17);
  const S32 w = s_width(bar, f17), h = s_height(bar), lw = s_w(bar->left);
  s_box(b, OUTLINE, x, y, w, h, FALSE);
  s_box(b, OUTLINE, x + 1, y + 1, w - 2, h - 2, FALSE);
  s_box(b, INSIDE, x + 2, y + 2, w - 4, h - 4, TRUE);
  s_icon(b, bar->left, x + 5, y + (h - s_h(bar->left)) / 2);
  if (bar->circle) {
    s_icon(b, &Circle_Radius_Slider_Active_Asset, x + (bar->left ? lw + 7 : 15),
           y + (h - s_h(&Circle_Radius_Slider_Active_Asset)) / 2);
  } else {
    // after the left icon, which overlaps it by 8; without one, at the left margin
    s_icon(b, bar->target, bar->left ? x + 5 + lw - 8 : x + 5, y + (h - s_h(bar->target)) / 2);
    POINT at = {(PIXEL)(x + s_w(bar->target) + lw + 10), (PIXEL)(y + (h - 23) / 2 + 2)};
    G_STRING_vPut(b, s_color(TEXT), &at, f17, bar->text);
  }
  s_box(b, INSIDE, x, y, 2, h, TRUE);
  s_box(b, TOP_EDGE, x, y + h - 1, w, 1, TRUE);
  s_box(b, INSIDE, x, y, w, 2, TRUE);
  s_box(b, RIGHT_EDGE, x + w - 1, y, 1, h, TRUE);
}

void T_INFO_vDrawInfoLayer_WaypointIndicatorBar(BITMAP* pBitmap, POINT* pptAnchor)
{
  if (!pBitmap || !pptAnchor || T_INFO_eDataBoxOption() != DATA_BOXES_ON) return;
  const U32 mode = T_INFO_u32Setting(FCC("IPMD"), 0);
  const BOOLEAN hold = T_CORVIO_bIsAnchorixActive();
  const BOOLEAN pilot = hold || s_bNonZero(FCC("IPNO"));
  WPT_BAR bar = {};
  if (!s_bTarget(&bar, mode, pilot, hold)) return;
  bar.left = s_leftIcon(mode, pilot, hold);
  bar.circle = T_INFO_SEAM_bIsFTCCircleMode();
  S32 x = pptAnchor->x, y = pptAnchor->y;
  const LAYER_ID view = (LAYER_ID)T_INFO_u32Setting(FCC("CVEW"), (U32)UNKNOWN_VIEW);
  const S32 radarBox = view == RADAR_VIEW_PRIORITY ? T_INFO_SEAM_s32RadarLeftReadoutBoxWidth() : 0;
  if (radarBox > 0) {
    x += radarBox + 7 - 3;  // the EBL/VRM 1 box is not shown by this unit's radar code yet
    y = 0;
  }
  if (T_VIEW_SEAM_bIsMyInstrumentView(view)) y += INSTRUMENT_RAISE;  // above the cross-track strip
  s_draw(pBitmap, &bar, x, y);
}
