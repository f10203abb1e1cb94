// Plain built-in pictures made at compile time where the unit's artwork does not exist yet:
// one colour, opaque wherever the shape's test says a pixel is inside, clear elsewhere.
#pragma once

#include <array>

#include "g_icon.h"

constexpr int G_ICONART_iAbs(int v) { return v < 0 ? -v : v; }

// inside(x, y, width, height) -> bool; the picture is RGBA, rows from the bottom.
template <int W, int H, typename Inside>
constexpr std::array<U8, W * H * 4> G_ICONART_Picture(Inside inside, U8 r, U8 g, U8 b)
{
  std::array<U8, W * H * 4> a{};
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      U8* p = &a[(size_t)(y * W + x) * 4];
      p[0] = r, p[1] = g, p[2] = b, p[3] = inside(x, y, W, H) ? 255 : 0;
    }
  return a;
}

// One shape of a set whose test inside(shape, x, y, width, height) tells all its shapes apart.
template <int W, int H, typename Shape>
constexpr std::array<U8, W * H * 4> G_ICONART_ShapePicture(bool (*inside)(Shape, int, int, int, int), Shape s, U8 r,
                                                           U8 g, U8 b)
{
  return G_ICONART_Picture<W, H>([inside, s](int x, int y, int w, int h) { return inside(s, x, y, w, h); }, r, g, b);
}

// Defines the ICON `name` over a picture made by G_ICONART_Picture.
#define G_ICONART_ICON(name, px, w, h) \
  const ICON name = {px.data(), nullptr, w, h, ICON_PNG_IMAGE32, (U32)px.size(), 0}

// Defines the ICON `name` over a w x h picture of `shape` in colour (r, g, b) made by the set's
// test `inside`, and beside it that picture, `name`_px, which only its own file sees.
#define G_ICONART_SHAPE_ICON(name, inside, shape, w, h, r, g, b)                      \
  constexpr auto name##_px = G_ICONART_ShapePicture<w, h>(inside, shape, r, g, b); \
  G_ICONART_ICON(name, name##_px, w, h)
