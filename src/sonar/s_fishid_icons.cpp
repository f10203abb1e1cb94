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
}  // namespace

G_ICONART_SHAPE_ICON(SmfishClr_icon, inside, FACE_LEFT, 14, 8, 255, 200, 0);
G_ICONART_SHAPE_ICON(MedfishClr_icon, inside, FACE_LEFT, 18, 10, 255, 200, 0);
G_ICONART_SHAPE_ICON(LrgfishClr_icon, inside, FACE_LEFT, 22, 12, 255, 200, 0);
G_ICONART_SHAPE_ICON(Smfish_icon, inside, FACE_LEFT, 14, 8, 230, 230, 230);
G_ICONART_SHAPE_ICON(Medfish_icon, inside, FACE_LEFT, 18, 10, 230, 230, 230);
G_ICONART_SHAPE_ICON(Lrgfish_icon, inside, FACE_LEFT, 22, 12, 230, 230, 230);
G_ICONART_SHAPE_ICON(fish_scl_icon, inside, FACE_LEFT, 14, 8, 255, 140, 0);
G_ICONART_SHAPE_ICON(fish_mcl_icon, inside, FACE_LEFT, 18, 10, 255, 140, 0);
G_ICONART_SHAPE_ICON(fish_lcl_icon, inside, FACE_LEFT, 22, 12, 255, 140, 0);
G_ICONART_SHAPE_ICON(fish_scr_icon, inside, FACE_RIGHT, 14, 8, 255, 140, 0);
G_ICONART_SHAPE_ICON(fish_mcr_icon, inside, FACE_RIGHT, 18, 10, 255, 140, 0);
G_ICONART_SHAPE_ICON(fish_lcr_icon, inside, FACE_RIGHT, 22, 12, 255, 140, 0);
G_ICONART_SHAPE_ICON(VertFishS_icon, inside, FACE_UP, 8, 14, 255, 140, 0);
G_ICONART_SHAPE_ICON(VertFishM_icon, inside, FACE_UP, 10, 18, 255, 140, 0);
G_ICONART_SHAPE_ICON(VertFishL_icon, inside, FACE_UP, 12, 22, 255, 140, 0);

const ICON* const FishIconsHorizontal[15] = {
    &SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon, &Smfish_icon,   &Medfish_icon,
    &Lrgfish_icon,   &fish_scl_icon,   &fish_mcl_icon,   &fish_lcl_icon, &fish_scr_icon,
    &fish_mcr_icon,  &fish_lcr_icon,   nullptr,          nullptr,        nullptr};
const ICON* const FishIconsVertical[15] = {
    &SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon, &Smfish_icon,    &Medfish_icon,
    &Lrgfish_icon,   &VertFishS_icon,  &VertFishM_icon,  &VertFishL_icon, &VertFishS_icon,
    &VertFishM_icon, &VertFishL_icon,  nullptr,          nullptr,         nullptr};
