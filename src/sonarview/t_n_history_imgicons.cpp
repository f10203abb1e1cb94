// Plain pictures of the side pane's boats until their artwork exists: an arrow head seen
// from above, pointing up for the plain boats and turned clockwise for the target boats.
#include <utility>

#include "g_iconart.h"
#include "t_n_history_imaging.h"

namespace {

// sin of 0, 10, ... 350 degrees, times 1000.
constexpr int kSin[36] = {0,    174,  342,  500,  643,  766,  866,  940,  985,  1000, 985,  940,
                          866,  766,  643,  500,  342,  174,  0,    -174, -342, -500, -643, -766,
                          -866, -940, -985, -1000, -985, -940, -866, -766, -643, -500, -342, -174};
constexpr int cosOf(int i) { return kSin[(i + 9) % 36]; }

// Inside an upward arrow head of the picture after turning the point back by step i.
template <int I>
constexpr bool turned(int x, int y, int w, int h)
{
  const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;  // twice the offset from the centre
  const int u = (dx * cosOf(I) - dy * kSin[I]) / 1000, v = (dx * kSin[I] + dy * cosOf(I)) / 1000;
  return v <= h - 4 && v >= -(h - 4) && G_ICONART_iAbs(u) <= (h - 4 - v) / 2;
}
constexpr bool plain(int x, int y, int w, int h) { return turned<0>(x, y, w, h); }
constexpr bool hull(int x, int y, int w, int h)
{
  return plain(x, y, w, h) || (y > 1 && y < h / 2 && x > w / 3 && x < w - 1 - w / 3);
}

constexpr auto plainPx = G_ICONART_Picture<24, 24>(plain, 255, 255, 255);
constexpr auto hullPx = G_ICONART_Picture<24, 24>(hull, 255, 200, 0);

template <int I>
constexpr auto px = G_ICONART_Picture<24, 24>(turned<I>, 255, 255, 255);
template <int I>
constexpr ICON icon = {px<I>.data(), nullptr, 24, 24, ICON_PNG_IMAGE32, (U32)px<I>.size(), 0};

template <int... I>
constexpr auto table(std::integer_sequence<int, I...>)
{
  return std::array<const ICON*, sizeof...(I)>{&icon<I>...};
}
constexpr auto s_aBoats = table(std::make_integer_sequence<int, SIDE_BOAT_ICONS>{});

}  // namespace

extern const ICON c2_SI_boat_icon = {plainPx.data(), nullptr, 24, 24, ICON_PNG_IMAGE32, (U32)plainPx.size(), 0};
extern const ICON Ornax_12_360_boat_icon = {hullPx.data(), nullptr, 24, 24, ICON_PNG_IMAGE32, (U32)hullPx.size(), 0};
extern const ICON* const bBoatIcon[SIDE_BOAT_ICONS] = {
#define B(n) s_aBoats[n], s_aBoats[n + 1], s_aBoats[n + 2], s_aBoats[n + 3]
    B(0), B(4), B(8), B(12), B(16), B(20), B(24), B(28), B(32)
#undef B
};
