// Plain built-in pictures of the sonar menus until the artwork exists: the item icons and the
// thumbnails of the sonar palettes (one colour each, so that the choices tell apart).
#include "g_iconart.h"
#include "s_transducer_menus.h"

namespace {
enum Shape { BOX, DISC, BAR, FISH, CROSS };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }

constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  switch (s) {
    case BOX: return x >= 1 && y >= 1 && x < w - 1 && y < h - 1;
    case DISC: return iabs(2 * x - (w - 1)) * iabs(2 * x - (w - 1)) + iabs(2 * y - (h - 1)) * iabs(2 * y - (h - 1)) <= w * h;
    case BAR: return y >= h / 3 && y < 2 * h / 3;
    case FISH: return iabs(2 * y - (h - 1)) * w <= (w - iabs(2 * x - w)) * h / 2 || (x < w / 4 && iabs(2 * y - (h - 1)) < x * 2);
    case CROSS: return iabs(x - y) <= 1 || iabs(x + y - (w - 1)) <= 1;
  }
  return false;
}

template <Shape S>
constexpr bool shape(int x, int y, int w, int h)
{
  return inside(S, x, y, w, h);
}

constexpr int N = 16;
constexpr auto s_off = G_ICONART_Picture<N, N>(shape<CROSS>, 200, 200, 200);
constexpr auto s_fishS = G_ICONART_Picture<N, N>(shape<FISH>, 255, 255, 0);
constexpr auto s_fishM = G_ICONART_Picture<N, N>(shape<FISH>, 255, 160, 0);
constexpr auto s_fishL = G_ICONART_Picture<N, N>(shape<FISH>, 255, 60, 0);
constexpr auto s_floor = G_ICONART_Picture<N, N>(shape<BAR>, 160, 110, 60);
constexpr auto s_palette = G_ICONART_Picture<N, N>(shape<DISC>, 90, 160, 255);
constexpr auto s_speed = G_ICONART_Picture<N, N>(shape<BAR>, 255, 255, 255);
constexpr auto s_sens = G_ICONART_Picture<N, N>(shape<DISC>, 255, 255, 255);

// Thumbnails: a box in a colour of each palette's strongest echo.
constexpr auto s_t1 = G_ICONART_Picture<N, N>(shape<BOX>, 255, 0, 0);
constexpr auto s_t2 = G_ICONART_Picture<N, N>(shape<BOX>, 255, 128, 0);
constexpr auto s_t3 = G_ICONART_Picture<N, N>(shape<BOX>, 255, 255, 0);
constexpr auto s_t4 = G_ICONART_Picture<N, N>(shape<BOX>, 128, 255, 0);
constexpr auto s_t5 = G_ICONART_Picture<N, N>(shape<BOX>, 0, 255, 0);
constexpr auto s_t6 = G_ICONART_Picture<N, N>(shape<BOX>, 0, 255, 128);
constexpr auto s_t7 = G_ICONART_Picture<N, N>(shape<BOX>, 0, 255, 255);
constexpr auto s_t8 = G_ICONART_Picture<N, N>(shape<BOX>, 0, 128, 255);
constexpr auto s_t9 = G_ICONART_Picture<N, N>(shape<BOX>, 0, 0, 255);
constexpr auto s_t10 = G_ICONART_Picture<N, N>(shape<BOX>, 128, 0, 255);
constexpr auto s_t11 = G_ICONART_Picture<N, N>(shape<BOX>, 255, 0, 255);
constexpr auto s_t12 = G_ICONART_Picture<N, N>(shape<BOX>, 255, 0, 128);
constexpr auto s_t13 = G_ICONART_Picture<N, N>(shape<BOX>, 128, 128, 128);
constexpr auto s_t14 = G_ICONART_Picture<N, N>(shape<BOX>, 255, 255, 255);
constexpr auto s_t15 = G_ICONART_Picture<N, N>(shape<BOX>, 64, 64, 64);
constexpr auto s_t16 = G_ICONART_Picture<N, N>(shape<BOX>, 200, 150, 0);
constexpr auto s_t17 = G_ICONART_Picture<N, N>(shape<BOX>, 150, 200, 0);
constexpr auto s_t18 = G_ICONART_Picture<N, N>(shape<BOX>, 0, 150, 200);
constexpr auto s_t19 = G_ICONART_Picture<N, N>(shape<BOX>, 200, 0, 150);
constexpr auto s_f1 = G_ICONART_Picture<N, N>(shape<DISC>, 255, 0, 0);
constexpr auto s_f2 = G_ICONART_Picture<N, N>(shape<DISC>, 0, 255, 0);
constexpr auto s_f3 = G_ICONART_Picture<N, N>(shape<DISC>, 0, 0, 255);
}  // namespace

G_ICONART_ICON(Off_icon, s_off, N, N);
G_ICONART_ICON(LRMSfish_icon, s_fishS, N, N);
G_ICONART_ICON(LRMfish_icon, s_fishM, N, N);
G_ICONART_ICON(LRfish_icon, s_fishL, N, N);
G_ICONART_ICON(Floorhold_icon, s_floor, N, N);
G_ICONART_ICON(sonarcolorpalette_icon, s_palette, N, N);
G_ICONART_ICON(CSpd_icon, s_speed, N, N);
G_ICONART_ICON(Sens_icon, s_sens, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_1, s_t1, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_2, s_t2, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_3, s_t3, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_4, s_t4, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_5, s_t5, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_6, s_t6, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_7, s_t7, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_8, s_t8, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_9, s_t9, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_10, s_t10, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_11, s_t11, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_12, s_t12, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_13, s_t13, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_14, s_t14, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_15, s_t15, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_16, s_t16, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_17, s_t17, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_18, s_t18, N, N);
G_ICONART_ICON(TwoD_Palette_Thumbnail_19, s_t19, N, N);
G_ICONART_ICON(Flasher_Palette_Thumbnail_1, s_f1, N, N);
G_ICONART_ICON(Flasher_Palette_Thumbnail_2, s_f2, N, N);
G_ICONART_ICON(Flasher_Palette_Thumbnail_3, s_f3, N, N);
