// Plain built-in pictures of the sonar menus until the artwork exists: the item icons and the
// thumbnails of the sonar palettes (one colour each, so that the choices tell apart).
#include "g_iconart.h"
#include "s_transducer_menus.h"

namespace {
// Draws the built-in menu pictures from arithmetic instead of stored bitmaps. A shape test decides
// for each pixel of a 16 by 16 grid whether it belongs to the figure, and every icon below pairs
// that test with one shape and one red, green and blue colour. No state is kept, so changing a
// case of the test changes every icon that uses the shape.
enum Shape { BOX, DISC, BAR, FISH, CROSS };

constexpr int iabs(int v) { return G_ICONART_iAbs(v); }

constexpr bool inside(Shape s, int x, int y, int w, int h)
{
  // Each case scales with w and h. For 16 by 16, BOX leaves a one-pixel border, BAR fills rows 5
  // to 9 (16 / 3 = 5, 32 / 3 = 10, exclusive), and DISC works in doubled coordinates because the
  // centre lies at 7.5: pixel (0, 7) gives 225 + 1 = 226, within 256, while corner (0, 0) gives
  // 450 and stays out.
  switch (s) {
    case BOX: return x >= 1 && y >= 1 && x < w - 1 && y < h - 1;
    case DISC: return iabs(2 * x - (w - 1)) * iabs(2 * x - (w - 1)) + iabs(2 * y - (h - 1)) * iabs(2 * y - (h - 1)) <= w * h;
    case BAR: return y >= h / 3 && y < 2 * h / 3;
    // The first term is a diamond that is highest at x = w / 2: rows 4 to 11 of 16 there, and
    // nothing at x = 0. The second term widens the left quarter, for example from rows 6 to 9 to
    // rows 5 to 10 at x = 3.
    case FISH: return iabs(2 * y - (h - 1)) * w <= (w - iabs(2 * x - w)) * h / 2 || (x < w / 4 && iabs(2 * y - (h - 1)) < x * 2);
    case CROSS: return iabs(x - y) <= 1 || iabs(x + y - (w - 1)) <= 1;
  }
  // Reached only by a value outside the enumerators; without it such a call would run off the end
  // of a function that must return a value.
  return false;
}

constexpr int N = 16;
}  // namespace

// The icons stand outside the unnamed namespace, because names inside it have internal linkage and
// could not be used from other source files.
G_ICONART_SHAPE_ICON(Off_icon, inside, CROSS, N, N, 200, 200, 200);
// The three fish share one outline and differ only in colour, from yellow through orange to red.
G_ICONART_SHAPE_ICON(LRMSfish_icon, inside, FISH, N, N, 255, 255, 0);
G_ICONART_SHAPE_ICON(LRMfish_icon, inside, FISH, N, N, 255, 160, 0);
G_ICONART_SHAPE_ICON(LRfish_icon, inside, FISH, N, N, 255, 60, 0);
G_ICONART_SHAPE_ICON(Floorhold_icon, inside, BAR, N, N, 160, 110, 60);
G_ICONART_SHAPE_ICON(sonarcolorpalette_icon, inside, DISC, N, N, 90, 160, 255);
G_ICONART_SHAPE_ICON(CSpd_icon, inside, BAR, N, N, 255, 255, 255);
G_ICONART_SHAPE_ICON(Sens_icon, inside, DISC, N, N, 255, 255, 255);

// Thumbnails: a box in a colour of each palette's strongest echo.
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_1, inside, BOX, N, N, 255, 0, 0);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_2, inside, BOX, N, N, 255, 128, 0);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_3, inside, BOX, N, N, 255, 255, 0);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_4, inside, BOX, N, N, 128, 255, 0);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_5, inside, BOX, N, N, 0, 255, 0);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_6, inside, BOX, N, N, 0, 255, 128);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_7, inside, BOX, N, N, 0, 255, 255);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_8, inside, BOX, N, N, 0, 128, 255);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_9, inside, BOX, N, N, 0, 0, 255);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_10, inside, BOX, N, N, 128, 0, 255);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_11, inside, BOX, N, N, 255, 0, 255);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_12, inside, BOX, N, N, 255, 0, 128);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_13, inside, BOX, N, N, 128, 128, 128);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_14, inside, BOX, N, N, 255, 255, 255);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_15, inside, BOX, N, N, 64, 64, 64);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_16, inside, BOX, N, N, 200, 150, 0);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_17, inside, BOX, N, N, 150, 200, 0);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_18, inside, BOX, N, N, 0, 150, 200);
G_ICONART_SHAPE_ICON(TwoD_Palette_Thumbnail_19, inside, BOX, N, N, 200, 0, 150);
G_ICONART_SHAPE_ICON(Flasher_Palette_Thumbnail_1, inside, DISC, N, N, 255, 0, 0);
G_ICONART_SHAPE_ICON(Flasher_Palette_Thumbnail_2, inside, DISC, N, N, 0, 255, 0);
G_ICONART_SHAPE_ICON(Flasher_Palette_Thumbnail_3, inside, DISC, N, N, 0, 0, 255);
