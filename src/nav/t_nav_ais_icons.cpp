// The AIS target pictures, drawn from simple shapes at compile time (see the header): the hull of
// each class has its own marking, so that the classes tell apart in every colour.
#include "t_nav_ais_icons.h"

#include "g_iconart.h"

namespace {
enum Shape { DREDGE, CARGO, PASSENGER, TUG, LAW, TOW, SAIL, UNKNOWN, RING, XMARK };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }
constexpr int sq(int v) { return v * v; }

// A hull, bow up, on 2/3 of the width; pixels with y from the bottom.
constexpr bool hull(int x, int y, int w, int h)
{
  const int cx = iabs(2 * x - (w - 1));
  if (y < 1 || y > h - 2) return false;
  const int body = w * 2 / 3, shoulder = h * 5 / 8;
  return y < shoulder ? cx <= body : cx * (h - 2 - shoulder) <= body * (h - 2 - y);
}

// The marking cut out of the hull: what tells one class from another.
constexpr bool marking(Shape s, int x, int y, int w, int h)
{
  const int cx = iabs(2 * x - (w - 1)), mid = h / 2;
  switch (s) {
    case DREDGE: return cx <= 2 && y >= 3 && y <= h - 6;                     // a keel line
    case CARGO: return (y == mid || y == mid - 4 || y == mid + 4) && cx <= 6; // hatches
    case PASSENGER: return sq(cx) + sq(2 * (y - mid)) <= 36 && sq(cx) + sq(2 * (y - mid)) >= 9;  // a ring
    case TUG: return y >= 3 && y <= 6 && cx <= 8;                            // a fender at the stern
    case LAW: return iabs(cx - 2 * iabs(y - mid)) <= 1 && iabs(y - mid) <= 4; // a chevron
    case TOW: return iabs(y - 4) <= 1 || (cx <= 1 && y <= mid);             // a tow bar
    case SAIL: return x >= w / 2 - 1 && x <= w / 2 && y >= 4;               // a mast
    case UNKNOWN: return cx <= 1 && (y <= mid - 3 || (y >= mid && y <= mid + 1));  // a mark of doubt
    default: return false;
  }
}

// The same ships seen from above and behind, as the bird's-eye view shows them: a low hull
// with a superstructure, the class marking across it.
constexpr bool astern(Shape s, int x, int y, int w, int h)
{
  const int cx = iabs(2 * x - (w - 1));
  const bool body = y >= 1 && y <= h / 2 && cx <= (w - 2) - (h / 2 - y);
  const bool top = y > h / 2 && y <= h - 2 && cx <= w / 3;
  return (body || top) && !(s != UNKNOWN && y == h / 4 && cx <= 2 * ((int)s + 1)) && !(s == UNKNOWN && cx <= 1 && y > h / 2);
}

constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  if (s == RING) {
    const int r = sq(2 * x - (w - 1)) + sq(2 * y - (h - 1));
    return r <= sq(w - 1) && r >= sq(w - 5);
  }
  if (s == XMARK) return iabs(x - y) <= 1 || iabs(x + y - (w - 1)) <= 1;
  return hull(x, y, w, h) && !marking(s, x, y, w, h);
}
}  // namespace

#define NAV_AIS_ICONS(cls, shape, r, g, b)                                  \
  G_ICONART_SHAPE_ICON(cls##_boat_0, inside, shape, 20, 30, r, g, b);       \
  G_ICONART_SHAPE_ICON(cls##_boat_grey0, inside, shape, 20, 30, 140, 140, 140); \
  G_ICONART_SHAPE_ICON(cls##_boat_red0, inside, shape, 20, 30, 230, 20, 20)
NAV_AIS_ICONS(dredge, DREDGE, 230, 200, 0);
NAV_AIS_ICONS(cargo, CARGO, 20, 160, 40);
NAV_AIS_ICONS(passenger, PASSENGER, 30, 90, 230);
NAV_AIS_ICONS(tug, TUG, 240, 130, 0);
NAV_AIS_ICONS(law, LAW, 20, 20, 120);
NAV_AIS_ICONS(tow, TOW, 140, 80, 30);
NAV_AIS_ICONS(sail, SAIL, 250, 250, 250);
NAV_AIS_ICONS(unknown, UNKNOWN, 200, 60, 200);
#undef NAV_AIS_ICONS
#define NAV_AIS_BIRDS_EYE(cls, shape, r, g, b)                                          \
  G_ICONART_SHAPE_ICON(cls##_boat_birds_eye, astern, shape, 24, 16, r, g, b);           \
  G_ICONART_SHAPE_ICON(cls##_boat_birds_eye_grey, astern, shape, 24, 16, 140, 140, 140); \
  G_ICONART_SHAPE_ICON(cls##_boat_birds_eye_red, astern, shape, 24, 16, 230, 20, 20)
NAV_AIS_BIRDS_EYE(dredge, DREDGE, 230, 200, 0);
NAV_AIS_BIRDS_EYE(cargo, CARGO, 20, 160, 40);
NAV_AIS_BIRDS_EYE(passenger, PASSENGER, 30, 90, 230);
NAV_AIS_BIRDS_EYE(tug, TUG, 240, 130, 0);
NAV_AIS_BIRDS_EYE(law, LAW, 20, 20, 120);
NAV_AIS_BIRDS_EYE(tow, TOW, 140, 80, 30);
NAV_AIS_BIRDS_EYE(sail, SAIL, 250, 250, 250);
NAV_AIS_BIRDS_EYE(unknown, UNKNOWN, 200, 60, 200);
#undef NAV_AIS_BIRDS_EYE
G_ICONART_SHAPE_ICON(AIS_circle, inside, RING, 12, 12, 10, 10, 10);
G_ICONART_SHAPE_ICON(red_x_icon, inside, XMARK, 13, 13, 255, 40, 0);

static const ICON* const s_apIcons[NAV_AIS_CLASSES][3] = {
    {&dredge_boat_0, &dredge_boat_grey0, &dredge_boat_red0},
    {&cargo_boat_0, &cargo_boat_grey0, &cargo_boat_red0},
    {&passenger_boat_0, &passenger_boat_grey0, &passenger_boat_red0},
    {&tug_boat_0, &tug_boat_grey0, &tug_boat_red0},
    {&law_boat_0, &law_boat_grey0, &law_boat_red0},
    {&tow_boat_0, &tow_boat_grey0, &tow_boat_red0},
    {&sail_boat_0, &sail_boat_grey0, &sail_boat_red0},
    {&unknown_boat_0, &unknown_boat_grey0, &unknown_boat_red0},
};

static const ICON* const s_apBirdsEye[NAV_AIS_CLASSES][3] = {
    {&dredge_boat_birds_eye, &dredge_boat_birds_eye_grey, &dredge_boat_birds_eye_red},
    {&cargo_boat_birds_eye, &cargo_boat_birds_eye_grey, &cargo_boat_birds_eye_red},
    {&passenger_boat_birds_eye, &passenger_boat_birds_eye_grey, &passenger_boat_birds_eye_red},
    {&tug_boat_birds_eye, &tug_boat_birds_eye_grey, &tug_boat_birds_eye_red},
    {&law_boat_birds_eye, &law_boat_birds_eye_grey, &law_boat_birds_eye_red},
    {&tow_boat_birds_eye, &tow_boat_birds_eye_grey, &tow_boat_birds_eye_red},
    {&sail_boat_birds_eye, &sail_boat_birds_eye_grey, &sail_boat_birds_eye_red},
    {&unknown_boat_birds_eye, &unknown_boat_birds_eye_grey, &unknown_boat_birds_eye_red},
};

NAV_AIS_CLASS T_NAV_eAisClass(U32 t)
{
  if ((t >= 20 && t <= 29) || t == 33 || t == 34 || t == 38 || t == 39 || (t >= 54 && t <= 59)) return NAV_AIS_DREDGE;
  if ((t >= 40 && t <= 49) || t == 53 || (t >= 70 && t <= 89)) return NAV_AIS_CARGO;
  if (t == 30 || t == 37 || (t >= 60 && t <= 69)) return NAV_AIS_PASSENGER;
  if (t == 50 || t == 52) return NAV_AIS_TUG;
  if (t == 35) return NAV_AIS_LAW;
  if (t == 31 || t == 32) return NAV_AIS_TOW;
  if (t == 36) return NAV_AIS_SAIL;
  return NAV_AIS_UNKNOWN;
}

const ICON* T_NAV_pAisIcon(NAV_AIS_CLASS eClass, NAV_AIS_STATE eState, BOOLEAN bBirdsEye)
{
  const U32 c = (U32)eClass < NAV_AIS_CLASSES ? (U32)eClass : (U32)NAV_AIS_UNKNOWN;
  const U32 s = (U32)eState <= NAV_AIS_ALARM ? (U32)eState : (U32)NAV_AIS_NORMAL;
  return bBirdsEye ? s_apBirdsEye[c][s] : s_apIcons[c][s];
}
