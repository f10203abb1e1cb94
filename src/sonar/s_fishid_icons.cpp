// Fish symbols, drawn from simple shapes at compile time until the unit's artwork exists: an
// oval body with a tail, in three sizes; the colour fish of beam 0, the plain ones of beam 1,
// the side-looking ones facing away from the boat, and the upright ones of the vertical views.
#include <array>

#include "g_iconart.h"
#include "s_fishid.h"

namespace {
enum Facing { FACE_LEFT, FACE_RIGHT, FACE_UP };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }

// Body over the front four fifths of the length, a forked tail behind it.
constexpr bool inside(Facing f, int x, int y, int w, int h)
{
  int len = f == FACE_UP ? h : w, across = f == FACE_UP ? w : h;
  int along = f == FACE_UP ? y : (f == FACE_LEFT ? x : w - 1 - x);
  int off = 2 * (f == FACE_UP ? x : y) - (across - 1);  // doubled offset from the middle line
  int body = len * 4 / 5, tail = len - body;
  if (along < body) {
    int c = 2 * along - (body - 1);
    return c * c * across * across + off * off * body * body <= body * body * across * across;
  }
  return iabs(off) * tail <= (along - body + 1) * across;
}

#define FISH_ICON(name, facing, w, h, r, g, b)                                                              \
  constexpr auto name##_px =                                                                                \
      G_ICONART_Picture<w, h>([](int x, int y, int pw, int ph) { return inside(facing, x, y, pw, ph); }, r, g, b); \
  G_ICONART_ICON(name, name##_px, w, h)
}  // namespace

FISH_ICON(SmfishClr_icon, FACE_LEFT, 14, 8, 255, 200, 0);
FISH_ICON(MedfishClr_icon, FACE_LEFT, 18, 10, 255, 200, 0);
FISH_ICON(LrgfishClr_icon, FACE_LEFT, 22, 12, 255, 200, 0);
FISH_ICON(Smfish_icon, FACE_LEFT, 14, 8, 230, 230, 230);
FISH_ICON(Medfish_icon, FACE_LEFT, 18, 10, 230, 230, 230);
FISH_ICON(Lrgfish_icon, FACE_LEFT, 22, 12, 230, 230, 230);
FISH_ICON(fish_scl_icon, FACE_LEFT, 14, 8, 255, 140, 0);
FISH_ICON(fish_mcl_icon, FACE_LEFT, 18, 10, 255, 140, 0);
FISH_ICON(fish_lcl_icon, FACE_LEFT, 22, 12, 255, 140, 0);
FISH_ICON(fish_scr_icon, FACE_RIGHT, 14, 8, 255, 140, 0);
FISH_ICON(fish_mcr_icon, FACE_RIGHT, 18, 10, 255, 140, 0);
FISH_ICON(fish_lcr_icon, FACE_RIGHT, 22, 12, 255, 140, 0);
FISH_ICON(VertFishS_icon, FACE_UP, 8, 14, 255, 140, 0);
FISH_ICON(VertFishM_icon, FACE_UP, 10, 18, 255, 140, 0);
FISH_ICON(VertFishL_icon, FACE_UP, 12, 22, 255, 140, 0);

const ICON* const FishIconsHorizontal[15] = {
    &SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon, &Smfish_icon,   &Medfish_icon,
    &Lrgfish_icon,   &fish_scl_icon,   &fish_mcl_icon,   &fish_lcl_icon, &fish_scr_icon,
    &fish_mcr_icon,  &fish_lcr_icon,   nullptr,          nullptr,        nullptr};
const ICON* const FishIconsVertical[15] = {
    &SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon, &Smfish_icon,    &Medfish_icon,
    &Lrgfish_icon,   &VertFishS_icon,  &VertFishM_icon,  &VertFishL_icon, &VertFishS_icon,
    &VertFishM_icon, &VertFishL_icon,  nullptr,          nullptr,         nullptr};
