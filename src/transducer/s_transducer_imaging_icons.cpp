// Plain built-in pictures of the depth-range, imaging and 360 menus until the artwork exists:
// item icons and the imaging palette thumbnails (one colour each, so that the choices tell apart).
#include "g_iconart.h"
#include "s_mss.h"
#include "s_transducer_imaging.h"
#include "s_transducer_range.h"

namespace {
enum Shape { UP, DOWN, SIDES, RING, FRAME, BOX };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }

constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  switch (s) {
    case UP: return iabs(2 * x - (w - 1)) <= y;                     // a triangle pointing up
    case DOWN: return iabs(2 * x - (w - 1)) <= h - 1 - y;           // and down
    case SIDES: return iabs(2 * y - (h - 1)) <= iabs(2 * x - (w - 1)) / 2;
    case RING: {
      const int d = iabs(2 * x - (w - 1)) * iabs(2 * x - (w - 1)) + iabs(2 * y - (h - 1)) * iabs(2 * y - (h - 1));
      return d <= w * h && d >= w * h / 2;
    }
    case FRAME: return x == 0 || y == 0 || x == w - 1 || y == h - 1;
    case BOX: return x >= 1 && y >= 1 && x < w - 1 && y < h - 1;
  }
  return false;
}

constexpr int N = 16;
constexpr auto s_p1 = G_ICONART_ShapePicture<N, N>(inside, BOX, 255, 200, 120);
constexpr auto s_p2 = G_ICONART_ShapePicture<N, N>(inside, BOX, 200, 160, 90);
constexpr auto s_p3 = G_ICONART_ShapePicture<N, N>(inside, BOX, 120, 200, 255);
constexpr auto s_p4 = G_ICONART_ShapePicture<N, N>(inside, BOX, 220, 220, 220);
constexpr auto s_p5 = G_ICONART_ShapePicture<N, N>(inside, BOX, 100, 100, 100);
constexpr auto s_p6 = G_ICONART_ShapePicture<N, N>(inside, BOX, 255, 120, 0);
constexpr auto s_p7 = G_ICONART_ShapePicture<N, N>(inside, BOX, 0, 200, 120);
constexpr auto s_p8 = G_ICONART_ShapePicture<N, N>(inside, BOX, 200, 0, 200);
constexpr auto s_p9 = G_ICONART_ShapePicture<N, N>(inside, BOX, 255, 255, 0);
constexpr auto s_p10 = G_ICONART_ShapePicture<N, N>(inside, BOX, 0, 120, 255);
constexpr auto s_p11 = G_ICONART_ShapePicture<N, N>(inside, BOX, 255, 0, 80);
constexpr auto s_p12 = G_ICONART_ShapePicture<N, N>(inside, BOX, 80, 255, 80);
}  // namespace

G_ICONART_SHAPE_ICON(UpDepthRange_icon, inside, UP, N, N, 255, 255, 255);
G_ICONART_SHAPE_ICON(LDepRange_icon, inside, DOWN, N, N, 255, 255, 255);
G_ICONART_SHAPE_ICON(side_view, inside, SIDES, N, N, 255, 200, 0);
G_ICONART_SHAPE_ICON(SI_enhance_icon, inside, UP, N, N, 255, 200, 0);
G_ICONART_SHAPE_ICON(n360Speed_icon, inside, RING, N, N, 255, 255, 255);
G_ICONART_SHAPE_ICON(Display_icon, inside, FRAME, N, N, 255, 255, 255);

#define PALETTE_SET(prefix, suffix)                                                                                \
  G_ICONART_ICON(prefix##1##suffix, s_p1, N, N);                                                                   \
  G_ICONART_ICON(prefix##2##suffix, s_p2, N, N);                                                                   \
  G_ICONART_ICON(prefix##3##suffix, s_p3, N, N);                                                                   \
  G_ICONART_ICON(prefix##4##suffix, s_p4, N, N);                                                                   \
  G_ICONART_ICON(prefix##5##suffix, s_p5, N, N);                                                                   \
  G_ICONART_ICON(prefix##6##suffix, s_p6, N, N);                                                                   \
  G_ICONART_ICON(prefix##7##suffix, s_p7, N, N);                                                                   \
  G_ICONART_ICON(prefix##8##suffix, s_p8, N, N);                                                                   \
  G_ICONART_ICON(prefix##9##suffix, s_p9, N, N);                                                                   \
  G_ICONART_ICON(prefix##10##suffix, s_p10, N, N);                                                                 \
  G_ICONART_ICON(prefix##11##suffix, s_p11, N, N);                                                                 \
  G_ICONART_ICON(prefix##12##suffix, s_p12, N, N)

PALETTE_SET(SI_Palette_Thumbnail_, );
PALETTE_SET(DI_Palette_Thumbnail_, );
PALETTE_SET(Palette_Thumbnail_, _360);
