// Pictures of the cursor readout, waypoint bar and overlays, drawn from simple shapes at compile
// time: cursors, autopilot marks, moon phases, the sunrise mark and the probe marks.
#include <array>

#include "g_iconart.h"
#include "t_info_readout.h"

namespace {
enum Shape { CROSS, RING_CROSS, BOAT_ARROW, PAUSE, FLAG, DISC, RING, MOON_NEW, MOON_FIRST, MOON_THIRD, SUN, WAVE, PROBE };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }

constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  const int cx = 2 * x - (w - 1), cy = 2 * y - (h - 1);  // doubled offsets from the centre
  const int r2 = cx * cx + cy * cy, R = w - 1;
  switch (s) {
    case CROSS: return iabs(cx) <= 1 || iabs(cy) <= 1;
    case RING_CROSS: return (r2 <= R * R && r2 >= (R - 4) * (R - 4)) || iabs(cx) <= 1 || iabs(cy) <= 1;
    case BOAT_ARROW: return iabs(cx) * h <= y * w && y > 2;
    case PAUSE: return (iabs(cx) >= 4 && iabs(cx) <= 12) && y > 4 && y < h - 4;
    case FLAG: return (x >= 4 && x <= 6) || (x > 6 && y > h / 2 && x - 6 < (h - y));
    case DISC: return r2 <= R * R;
    case RING: return r2 <= R * R && r2 >= (R - 6) * (R - 6);
    case MOON_NEW: return r2 <= R * R && r2 >= (R - 3) * (R - 3);
    case MOON_FIRST: return r2 <= R * R && (cx >= 0 || r2 >= (R - 3) * (R - 3));
    case MOON_THIRD: return r2 <= R * R && (cx <= 0 || r2 >= (R - 3) * (R - 3));
    case SUN: return (cy >= 0 && r2 <= (R / 2) * (R / 2)) || iabs(cy) <= 1;
    case WAVE: return iabs(cy - ((x / 4) % 2 == 0 ? 4 : -4)) <= 2;
    case PROBE: return iabs(cx) <= 5 || (cy < -(h - 8) && iabs(cx) <= 9);
  }
  return false;
}

template <int W, int H>
constexpr auto picture(Shape s, U8 r, U8 g, U8 b)
{
  return G_ICONART_Picture<W, H>([s](int x, int y, int w, int h) { return inside(s, x, y, w, h); }, r, g, b);
}

constexpr auto s_cursor = picture<21, 21>(CROSS, 0, 0, 0);
constexpr auto s_wptCursor = picture<25, 25>(RING_CROSS, 255, 200, 0);
constexpr auto s_nav = picture<40, 40>(BOAT_ARROW, 0, 200, 255);
constexpr auto s_navPaused = picture<40, 40>(PAUSE, 255, 200, 0);
constexpr auto s_start = picture<24, 30>(FLAG, 0, 220, 0);
constexpr auto s_end = picture<24, 30>(FLAG, 230, 0, 0);
constexpr auto s_rec = picture<24, 24>(DISC, 230, 0, 0);
constexpr auto s_circle = picture<40, 40>(RING, 0, 200, 255);
constexpr auto s_moonNew = picture<28, 28>(MOON_NEW, 255, 255, 255);
constexpr auto s_moonFirst = picture<28, 28>(MOON_FIRST, 255, 255, 255);
constexpr auto s_moonFull = picture<28, 28>(DISC, 255, 255, 255);
constexpr auto s_moonThird = picture<28, 28>(MOON_THIRD, 255, 255, 255);
constexpr auto s_sun = picture<32, 24>(SUN, 255, 190, 0);
constexpr auto s_sunWhite = picture<32, 24>(SUN, 255, 255, 255);
constexpr auto s_surfaceBlack = picture<32, 20>(WAVE, 0, 0, 0);
constexpr auto s_surfaceWhite = picture<32, 20>(WAVE, 255, 255, 255);
constexpr auto s_probeBlack = picture<20, 32>(PROBE, 0, 0, 0);
constexpr auto s_probeWhite = picture<20, 32>(PROBE, 255, 255, 255);
}  // namespace

#define PICTURE_ICON(name, px, w, h) G_ICONART_ICON(name, px, w, h)

PICTURE_ICON(Cursor_icon, s_cursor, 21, 21);
PICTURE_ICON(Waypointcursor_icon, s_wptCursor, 25, 25);
PICTURE_ICON(CorvioNav_icon, s_nav, 40, 40);
PICTURE_ICON(CorvioNavPaused_icon, s_navPaused, 40, 40);
PICTURE_ICON(trailixStart_icon, s_start, 24, 30);
PICTURE_ICON(trailixEnd_icon, s_end, 24, 30);
PICTURE_ICON(rec_active_icon, s_rec, 24, 24);
PICTURE_ICON(Circle_Radius_Slider_Active_Asset, s_circle, 40, 40);
PICTURE_ICON(QZ_Moon_Phase_New, s_moonNew, 28, 28);
PICTURE_ICON(QZ_Moon_Phase_First, s_moonFirst, 28, 28);
PICTURE_ICON(QZ_Moon_Phase_Full, s_moonFull, 28, 28);
PICTURE_ICON(QZ_Moon_Phase_Third, s_moonThird, 28, 28);
PICTURE_ICON(QZ_Sunrise_Sunset_Icon_Ornax_9, s_sun, 32, 24);
PICTURE_ICON(QZ_Sunrise_Sunset_Icon_Ornax_9_White, s_sunWhite, 32, 24);
PICTURE_ICON(WSVGA_Pellor_Probrix_Overlay_Surface_Icon_Black, s_surfaceBlack, 32, 20);
PICTURE_ICON(WSVGA_Pellor_Probrix_Overlay_Surface_Icon_White, s_surfaceWhite, 32, 20);
PICTURE_ICON(WSVGA_Pellor_Probrix_Overlay_Probe_Icon_Black, s_probeBlack, 20, 32);
PICTURE_ICON(WSVGA_Pellor_Probrix_Overlay_Probe_Icon_White, s_probeWhite, 20, 32);
