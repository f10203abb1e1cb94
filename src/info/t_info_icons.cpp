// Pictures of the readouts, drawn from simple shapes at compile time: the propeller frames and
// cruise mark of the autopilot speed box, the autopilot marks, the bearing needle of the compass
// tape and the boat of the cross-track strip.
#include <array>

#include "g_iconart.h"
#include "t_info_nbr.h"

namespace {
enum Shape { PROP_A, PROP_B, PROP_C, CRUISE, PILOT, NEEDLE, BOAT, CURSOR };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }

constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  const int cx = 2 * x - (w - 1), cy = 2 * y - (h - 1);  // doubled offsets from the centre
  switch (s) {
    case PROP_A: return iabs(cx) <= 3 || (cx * cx + cy * cy <= 36);
    case PROP_B: return iabs(cy) <= 3 || (cx * cx + cy * cy <= 36);
    case PROP_C: return iabs(cx - cy) <= 4 || (cx * cx + cy * cy <= 36);
    case CRUISE: {
      const int r2 = cx * cx + cy * cy;
      return r2 <= (w - 1) * (w - 1) && r2 >= (w - 5) * (w - 5);
    }
    case PILOT: return y == 0 || y == h - 1 || x == 0 || x == w - 1 || iabs(cy) <= 2;
    case NEEDLE: return iabs(cx) * (h - 1) <= y * (w - 1);
    case CURSOR: return iabs(cx) <= 1 || iabs(cy) <= 1;
    case BOAT: return y < h - w / 2 ? iabs(cx) < w - 1 : iabs(cx) * (w / 2) <= (w - 1) * (h - 1 - y);
  }
  return false;
}

template <int W, int H>
constexpr auto picture(Shape s, U8 r, U8 g, U8 b)
{
  return G_ICONART_Picture<W, H>([s](int x, int y, int w, int h) { return inside(s, x, y, w, h); }, r, g, b);
}

constexpr auto s_propA = picture<20, 20>(PROP_A, 255, 255, 255);
constexpr auto s_propB = picture<20, 20>(PROP_B, 255, 255, 255);
constexpr auto s_propC = picture<20, 20>(PROP_C, 255, 255, 255);
constexpr auto s_cruise = picture<14, 14>(CRUISE, 0, 200, 255);
constexpr auto s_pilot = picture<44, 30>(PILOT, 255, 255, 255);
constexpr auto s_pilotLegacy = picture<44, 30>(PILOT, 255, 200, 0);
constexpr auto s_needle = picture<16, 20>(NEEDLE, 255, 200, 0);
constexpr auto s_boat = picture<20, 34>(BOAT, 0, 0, 0);
constexpr auto s_boatInverted = picture<20, 34>(BOAT, 255, 255, 255);
constexpr auto s_boatRed = picture<20, 34>(BOAT, 230, 0, 0);
constexpr auto s_whiteCursor = picture<21, 21>(CURSOR, 255, 255, 255);
}  // namespace

#define PICTURE_ICON(name, px, w, h) G_ICONART_ICON(name, px, w, h)

PICTURE_ICON(CorvioNav_prop_A_icon, s_propA, 20, 20);
PICTURE_ICON(CorvioNav_prop_B_icon, s_propB, 20, 20);
PICTURE_ICON(CorvioNav_prop_C_icon, s_propC, 20, 20);
PICTURE_ICON(Corvio_Cruise_icon, s_cruise, 14, 14);
PICTURE_ICON(Corvio_Autopilot_icon, s_pilot, 44, 30);
PICTURE_ICON(Corvio_autopilot_legacy_icon, s_pilotLegacy, 44, 30);
PICTURE_ICON(Bearing_needle_icon, s_needle, 16, 20);
PICTURE_ICON(XTE_boat_icon, s_boat, 20, 34);
PICTURE_ICON(XTE_boat_inverted_icon, s_boatInverted, 20, 34);
PICTURE_ICON(XTE_boat_red_icon, s_boatRed, 20, 34);
PICTURE_ICON(WhiteCursor_icon, s_whiteCursor, 21, 21);
