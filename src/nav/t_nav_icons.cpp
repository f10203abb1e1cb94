// The overlay's pictures, drawn from simple shapes at compile time (see the header).
#include "t_nav_icons.h"

#include "g_iconart.h"
#include "t_info_seam.h"

namespace {
enum Shape { HULL, RING_DOT, NO_FIX, BOX, ARROW, DIAMOND, DISC, SQUARE, TRIANGLE, CROSS, DOT, START,
             FLAG_R, FLAG_L, END_R, END_L, MIDDLE };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }
constexpr int sq(int v) { return v * v; }
// Distance squared from the centre, in doubled coordinates.
constexpr int r2(int x, int y, int w, int h) { return sq(2 * x - (w - 1)) + sq(2 * y - (h - 1)); }

// Whether pixel (x, y) (y from the bottom) of a w x h picture belongs to the shape.
constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  const int cx = iabs(2 * x - (w - 1));  // doubled distance from the middle column
  switch (s) {
    case HULL:  // a pointed bow up, a flat stern, a margin all round
      if (y < h / 8 || y > h - h / 10) return false;
      return y < h * 5 / 8 ? cx <= w * 2 / 5 : cx * (h - h / 10 - h * 5 / 8) <= (w * 2 / 5) * (h - h / 10 - y);
    case RING_DOT: return (r2(x, y, w, h) <= sq(w * 4 / 5) && r2(x, y, w, h) >= sq(w * 3 / 5)) || r2(x, y, w, h) <= sq(w / 5);
    case NO_FIX: return r2(x, y, w, h) <= sq(w * 4 / 5) && (iabs(x - y) <= 2 || iabs(x + y - (w - 1)) <= 2 || r2(x, y, w, h) >= sq(w * 3 / 5));
    case BOX: return true;
    case ARROW: return y >= h / 2 ? cx * (h / 2) <= (w - 2) * (h - 1 - y) : cx <= w / 4 && y >= h / 10;
    case DIAMOND: return cx * h + iabs(2 * y - (h - 1)) * w <= w * h;
    case DISC: return r2(x, y, w, h) <= sq(w - 1);
    case SQUARE: return x >= 1 && y >= 1 && x < w - 1 && y < h - 1;
    case TRIANGLE: return cx * (h - 1) <= (w - 1) * (h - 1 - y);
    case CROSS: return cx <= 2 || iabs(2 * y - (h - 1)) <= 2;
    case DOT: return r2(x, y, w, h) <= sq(w);
    case START: return r2(x, y, w, h) <= sq(w - 1) && (r2(x, y, w, h) >= sq(w - 5) || r2(x, y, w, h) <= sq(w / 3));
    case FLAG_R: return y >= h / 4 ? true : x <= y;  // the box, a pointer down to its lower-left corner
    case FLAG_L: return y >= h / 4 ? true : (w - 1 - x) <= y;
    case END_R: return sq(2 * x) + sq(2 * y - (h - 1)) * sq(w) / sq(h) <= sq(2 * w - 1);
    case END_L: return sq(2 * (w - 1 - x)) + sq(2 * y - (h - 1)) * sq(w) / sq(h) <= sq(2 * w - 1);
    case MIDDLE: return true;
  }
  return false;
}
}  // namespace

G_ICONART_SHAPE_ICON(boat_icon_0, inside, HULL, 50, 50, 235, 60, 30);
G_ICONART_SHAPE_ICON(boat_icon_0_medium, inside, HULL, 50, 50, 235, 90, 30);
G_ICONART_SHAPE_ICON(boat_icon_0_small, inside, HULL, 50, 50, 235, 120, 30);
G_ICONART_SHAPE_ICON(boat_icon_ice_0, inside, HULL, 60, 60, 40, 120, 235);
G_ICONART_SHAPE_ICON(boat_icon_ice_0_medium, inside, HULL, 60, 60, 60, 140, 235);
G_ICONART_SHAPE_ICON(boat_icon_ice_0_small, inside, HULL, 60, 60, 80, 160, 235);
G_ICONART_SHAPE_ICON(boat_icon_no_gps, inside, NO_FIX, 50, 50, 200, 200, 200);
G_ICONART_SHAPE_ICON(boat_icon_stationary, inside, RING_DOT, 50, 50, 235, 60, 30);
G_ICONART_SHAPE_ICON(Ice_icon_stationary, inside, RING_DOT, 50, 50, 40, 120, 235);
G_ICONART_SHAPE_ICON(NupBox, inside, BOX, 75, 30, 30, 40, 60);
G_ICONART_SHAPE_ICON(NupArrow, inside, ARROW, 46, 46, 230, 40, 40);

G_ICONART_SHAPE_ICON(wpt_diamond, inside, DIAMOND, 16, 16, 230, 30, 30);
G_ICONART_SHAPE_ICON(wpt_disc, inside, DISC, 16, 16, 230, 200, 0);
G_ICONART_SHAPE_ICON(wpt_square, inside, SQUARE, 16, 16, 30, 200, 60);
G_ICONART_SHAPE_ICON(wpt_triangle, inside, TRIANGLE, 16, 16, 240, 120, 0);
G_ICONART_SHAPE_ICON(wpt_cross, inside, CROSS, 16, 16, 220, 0, 0);
G_ICONART_SHAPE_ICON(wpt_remote_diamond, inside, DIAMOND, 16, 16, 150, 60, 220);
G_ICONART_SHAPE_ICON(wpt_remote_disc, inside, DISC, 16, 16, 150, 60, 220);
G_ICONART_SHAPE_ICON(wpt_remote_square, inside, SQUARE, 16, 16, 150, 60, 220);
G_ICONART_SHAPE_ICON(wpt_remote_triangle, inside, TRIANGLE, 16, 16, 150, 60, 220);
G_ICONART_SHAPE_ICON(wpt_remote_cross, inside, CROSS, 16, 16, 150, 60, 220);
G_ICONART_SHAPE_ICON(Waypoint_dctr_icon, inside, DOT, 6, 6, 230, 30, 30);
G_ICONART_SHAPE_ICON(Waypoint_dctr_remote_icon, inside, DOT, 6, 6, 150, 60, 220);
G_ICONART_SHAPE_ICON(WaypointStart_icon, inside, START, 18, 18, 20, 180, 20);

G_ICONART_SHAPE_ICON(PBox_R, inside, FLAG_R, 20, 24, 40, 40, 40);
G_ICONART_SHAPE_ICON(PBox_L, inside, FLAG_L, 20, 24, 40, 40, 40);
G_ICONART_SHAPE_ICON(PBox_End_R, inside, END_R, 6, 18, 40, 40, 40);
G_ICONART_SHAPE_ICON(PBox_End_L, inside, END_L, 6, 18, 40, 40, 40);
G_ICONART_SHAPE_ICON(PBox_Middle, inside, MIDDLE, 4, 18, 40, 40, 40);

G_ICONART_SHAPE_ICON(TrailixOffsetArrow_Up, inside, ARROW, 64, 64, 255, 140, 0);

// Icon numbers cycle through the five placeholder shapes; 30 (the man-overboard icon) is the cross.
#define NAV_ICON_ROW(a, b, c, d, e) &a, &b, &c, &d, &e
const ICON* const g_NAV_Icons_Large[NAV_LARGE_ICON_COUNT] = {
#define L NAV_ICON_ROW(wpt_diamond, wpt_disc, wpt_square, wpt_triangle, wpt_disc)
    L, L, L, L, L, L, &wpt_cross, &wpt_disc, &wpt_square, &wpt_triangle, &wpt_disc, L, L, L, L, L, L, L, L, L,
    &wpt_diamond, &wpt_disc, &wpt_square,
#undef L
};
// The readouts below draw the waypoint bar's and the cursor's icons from this table.
[[maybe_unused]] static const bool s_bIconsRegistered =
    (T_INFO_SEAM_vSetWaypointIcons(g_NAV_Icons_Large, NAV_LARGE_ICON_COUNT), true);
const ICON* const g_NAV_Icons_Remote[NAV_LARGE_ICON_COUNT] = {
#define R NAV_ICON_ROW(wpt_remote_diamond, wpt_remote_disc, wpt_remote_square, wpt_remote_triangle, wpt_remote_disc)
    R, R, R, R, R, R, &wpt_remote_cross, &wpt_remote_disc, &wpt_remote_square, &wpt_remote_triangle,
    &wpt_remote_disc, R, R, R, R, R, R, R, R, R, &wpt_remote_diamond, &wpt_remote_disc, &wpt_remote_square,
#undef R
};
#undef NAV_ICON_ROW

S32 T_NAV_nTrailixOffsetArrowDegrees(S32 k) { return ((k * 5 + 180) % 360 + 360) % 360; }
const ICON* T_NAV_pGetTrailixOffsetArrow(S32) { return &TrailixOffsetArrow_Up; }
