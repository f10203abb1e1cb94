// IMAGE32 streams built in tests: records appended row by row, with run escapes.
#pragma once

#include <vector>

#include "g_image.h"

struct Picture {
  std::vector<U8> bytes;
  S32 w, h;
  Picture(S32 width, S32 height) : w(width), h(height) {}
  Picture& px(U8 r, U8 g, U8 b, U8 a) {
    bytes.insert(bytes.end(), {r, g, b, a});
    return *this;
  }
  Picture& run(U16 n) { return px(IMAGE32_RUN_ESCAPE_RED, (U8)(n & 0xFF), (U8)(n >> 8), 0); }
  Picture& fill(U8 r, U8 g, U8 b, U8 a) {
    for (S32 i = 0; i < w * h; i++) px(r, g, b, a);
    return *this;
  }
  // sized: the stream's length is given to the drawing routines
  IMAGE32 image(bool sized = true) const {
    return IMAGE32{bytes.data(), nullptr, w, h, 5, sized ? (U32)bytes.size() : 0};
  }
};
