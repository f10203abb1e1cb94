// Pictures of the cursor readout, waypoint bar and overlays, drawn from simple shapes at compile
// time: cursors, autopilot marks, moon phases, the sunrise mark and the probe marks.
#include <array>

#include "g_iconart.h"
#include "t_info_readout.h"

namespace {
enum Shape { CROSS, RING_CROSS, BOAT_ARROW, PAUSE, FLAG, DISC, MOON_NEW, MOON_FIRST, MOON_THIRD, SUN, WAVE, PROBE };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }

// Tells whether pixel (x, y) belongs to shape s in a w by h picture. Doubling keeps the centre of
// an even size in whole numbers: with w = 28, x = 13 gives -1 and x = 14 gives 1.
constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  const int cx = 2 * x - (w - 1), cy = 2 * y - (h - 1);  // doubled offsets from the centre
  // R is the radius in the same doubled units and comes from the width alone; comparing squares
  // avoids a root.
  const int r2 = cx * cx + cy * cy, R = w - 1;
  switch (s) {
    // An odd width makes cx even, so the upright line is one pixel wide; an even width would make
    // it two.
    case CROSS: return iabs(cx) <= 1 || iabs(cy) <= 1;
    case RING_CROSS: return (r2 <= R * R && r2 >= (R - 4) * (R - 4)) || iabs(cx) <= 1 || iabs(cy) <= 1;
    case BOAT_ARROW: return iabs(cx) * h <= y * w && y > 2;
    case PAUSE: return (iabs(cx) >= 4 && iabs(cx) <= 12) && y > 4 && y < h - 4;
    case FLAG: return (x >= 4 && x <= 6) || (x > 6 && y > h / 2 && x - 6 < (h - y));
    case DISC: return r2 <= R * R;
    case MOON_NEW: return r2 <= R * R && r2 >= (R - 3) * (R - 3);
    // The half with cx >= 0 is filled and the other keeps only a rim; MOON_THIRD mirrors it.
    case MOON_FIRST: return r2 <= R * R && (cx >= 0 || r2 >= (R - 3) * (R - 3));
    case MOON_THIRD: return r2 <= R * R && (cx <= 0 || r2 >= (R - 3) * (R - 3));
    case SUN: return (cy >= 0 && r2 <= (R / 2) * (R / 2)) || iabs(cy) <= 1;
    // The level flips every 4 columns: at height 20 it covers rows 11 and 12, then 7 and 8.
    case WAVE: return iabs(cy - ((x / 4) % 2 == 0 ? 4 : -4)) <= 2;
    // At 20 by 32 this is a stem 6 columns wide, widened to 10 columns on rows 0 to 3.
    case PROBE: return iabs(cx) <= 5 || (cy < -(h - 8) && iabs(cx) <= 9);
  }
  return false;
}

}  // namespace

G_ICONART_SHAPE_ICON(Cursor_icon, inside, CROSS, 21, 21, 0, 0, 0);
G_ICONART_SHAPE_ICON(Waypointcursor_icon, inside, RING_CROSS, 25, 25, 255, 200, 0);
G_ICONART_SHAPE_ICON(CorvioNav_icon, inside, BOAT_ARROW, 40, 40, 0, 200, 255);
G_ICONART_SHAPE_ICON(CorvioNavPaused_icon, inside, PAUSE, 40, 40, 255, 200, 0);
G_ICONART_SHAPE_ICON(trailixStart_icon, inside, FLAG, 44, 44, 0, 220, 0);
G_ICONART_SHAPE_ICON(trailixEnd_icon, inside, FLAG, 44, 44, 230, 0, 0);
G_ICONART_SHAPE_ICON(rec_active_icon, inside, DISC, 24, 24, 230, 0, 0);
G_ICONART_SHAPE_ICON(QZ_Moon_Phase_New, inside, MOON_NEW, 28, 28, 255, 255, 255);
G_ICONART_SHAPE_ICON(QZ_Moon_Phase_First, inside, MOON_FIRST, 28, 28, 255, 255, 255);
G_ICONART_SHAPE_ICON(QZ_Moon_Phase_Full, inside, DISC, 28, 28, 255, 255, 255);
G_ICONART_SHAPE_ICON(QZ_Moon_Phase_Third, inside, MOON_THIRD, 28, 28, 255, 255, 255);
G_ICONART_SHAPE_ICON(QZ_Sunrise_Sunset_Icon_Ornax_9, inside, SUN, 32, 24, 255, 190, 0);
G_ICONART_SHAPE_ICON(QZ_Sunrise_Sunset_Icon_Ornax_9_White, inside, SUN, 32, 24, 255, 255, 255);
// The black and white pictures share shape and size, so s_mark can swap them without moving the
// mark.
G_ICONART_SHAPE_ICON(WSVGA_Pellor_Probrix_Overlay_Surface_Icon_Black, inside, WAVE, 32, 20, 0, 0, 0);
G_ICONART_SHAPE_ICON(WSVGA_Pellor_Probrix_Overlay_Surface_Icon_White, inside, WAVE, 32, 20, 255, 255, 255);
G_ICONART_SHAPE_ICON(WSVGA_Pellor_Probrix_Overlay_Probe_Icon_Black, inside, PROBE, 20, 32, 0, 0, 0);
G_ICONART_SHAPE_ICON(WSVGA_Pellor_Probrix_Overlay_Probe_Icon_White, inside, PROBE, 20, 32, 255, 255, 255);
