// Plain pictures of the NMEA 2000 gauge pages until their artwork exists (one colour a row, the
// arc fill a plain ring, the ticks one record a pixel), at the sizes the pages are laid out for.
#include "nmea2k_art.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

namespace {

template <int W, int H, U8 R, U8 G, U8 B, U8 A>
struct Plain32 {
  U8 data[H * 8] = {};
  constexpr Plain32()
  {
    for (int row = 0; row < H; row++) {
      U8* p = data + row * 8;
      p[0] = R, p[1] = G, p[2] = B, p[3] = A;
      p[4] = IMAGE32_RUN_ESCAPE_RED, p[5] = (U8)((W - 1) & 0xFF), p[6] = (U8)((W - 1) >> 8), p[7] = 0;
    }
  }
};

// One record a pixel, for pictures drawn turned (the rotation reads no runs).
template <int W, int H, U8 R, U8 G, U8 B>
struct Solid32 {
  U8 data[W * H * 4] = {};
  constexpr Solid32()
  {
    for (int i = 0; i < W * H; i++) data[i * 4] = R, data[i * 4 + 1] = G, data[i * 4 + 2] = B, data[i * 4 + 3] = 0xFF;
  }
};

// A ring of the picture's width as diameter (inner radius R0 in pixels), centred on the picture's
// top-middle half-circle as the arc gauges use it; clear outside. At most five runs a row.
template <int W, int H, int R0, U8 R, U8 G, U8 B>
struct Ring32 {
  U8 data[H * 5 * 8] = {};
  int bytes = 0;
  constexpr Ring32()
  {
    const int r = W / 2, cx = W / 2, cy = H - r;  // centre in picture rows from the bottom
    for (int row = 0; row < H; row++) {
      int col = 0;
      while (col < W) {
        const auto inside = [&](int c) {
          const int dx = c - cx, dy = row - cy, d2 = dx * dx + dy * dy;
          return d2 <= r * r && d2 >= R0 * R0;
        };
        const bool in = inside(col);
        int end = col + 1;
        while (end < W && inside(end) == in) end++;
        U8* p = data + bytes;
        p[0] = in ? R : 0, p[1] = in ? G : 0, p[2] = in ? B : 0, p[3] = in ? 0xFF : 0;
        bytes += 4;
        if (end - col > 1) {
          p[4] = IMAGE32_RUN_ESCAPE_RED, p[5] = (U8)((end - col - 1) & 0xFF), p[6] = (U8)((end - col - 1) >> 8), p[7] = 0;
          bytes += 4;
        }
        col = end;
      }
    }
  }
};

template <int W, int H, COLOR C>
struct Plain16 {
  COLOR data[H * 3] = {};
  constexpr Plain16()
  {
    for (int row = 0; row < H; row++) data[row * 3] = C, data[row * 3 + 1] = IMAGE_RUN_ESCAPE, data[row * 3 + 2] = (COLOR)(W - 1);
  }
};

constexpr Plain16<800, 480, 0x0846> s_background{};  // dark blue-grey
constexpr Plain16<800, 480, 0x10A2> s_dataBackground{};  // dark grey
constexpr Ring32<257, 204, 100, 0xF0, 0x90, 0x20> s_fill{};
constexpr Plain32<800, 480, 0, 0, 0, 0> s_overlay{};  // clear
constexpr Plain32<2, 80, 0xC0, 0xC0, 0xC0, 0xFF> s_spacer{};
constexpr Solid32<10, 10, 0xFF, 0xFF, 0xFF> s_major{};
constexpr Solid32<5, 5, 0xB0, 0xB0, 0xB0> s_minor{};

constexpr Plain16<800, 480, 0x0883> s_engBackground{};
constexpr Plain32<207, 234, 0x30, 0xB0, 0x40, 0xFF> s_leftBar{};
constexpr Plain32<207, 234, 0x30, 0x90, 0xD0, 0xFF> s_rightBar{};
constexpr Ring32<257, 176, 100, 0xF0, 0x90, 0x20> s_smallFill{};
constexpr Ring32<638, 302, 289, 0xE0, 0x40, 0x30> s_portFill{};
constexpr Ring32<471, 238, 205, 0x30, 0xC0, 0xE0> s_starFill{};
constexpr Ring32<636, 316, 288, 0xE0, 0x40, 0x30> s_oneFill{};
constexpr Solid32<8, 144, 0xFF, 0x30, 0x30> s_outerNeedle{};
constexpr Solid32<8, 144, 0x30, 0xE0, 0xFF> s_innerNeedle{};
constexpr Solid32<6, 313, 0xFF, 0x30, 0x30> s_oneNeedle{};
constexpr Plain32<34, 29, 0xFF, 0xC0, 0x00, 0xFF> s_lamp{};

}  // namespace

LEAST_FORM extern const IMAGE Q5_6_G_background = {s_background.data, nullptr, 800, 480, 0, sizeof s_background.data};
LEAST_FORM extern const IMAGE Q5_6_d_background = {s_dataBackground.data, nullptr, 800, 480, 0, sizeof s_dataBackground.data};
LEAST_FORM extern const IMAGE32 Q5_6_sgaugefill = {s_fill.data, nullptr, 257, 204, 0, (U32)s_fill.bytes};
LEAST_FORM extern const IMAGE32 Q5_6_gauge_merged_a = {s_overlay.data, nullptr, 800, 480, 0, sizeof s_overlay.data};
LEAST_FORM extern const IMAGE32 Q5_6_d_unitspacer = {s_spacer.data, nullptr, 2, 80, 0, sizeof s_spacer.data};
LEAST_FORM extern const IMAGE32 Q5_6_sgauge_Major_tick = {s_major.data, nullptr, 10, 10, 0, sizeof s_major.data};
LEAST_FORM extern const IMAGE32 Q5_6_sgauge_Minor_tick = {s_minor.data, nullptr, 5, 5, 0, sizeof s_minor.data};
LEAST_FORM extern const IMAGE Q5_6_eng_background = {s_engBackground.data, nullptr, 800, 480, 0, sizeof s_engBackground.data};
LEAST_FORM extern const IMAGE32 Q5_6_eng_Lbgfill = {s_leftBar.data, nullptr, 207, 234, 0, sizeof s_leftBar.data};
LEAST_FORM extern const IMAGE32 Q5_6_eng_Rbgfill = {s_rightBar.data, nullptr, 207, 234, 0, sizeof s_rightBar.data};
LEAST_FORM extern const IMAGE32 Q5_6_ENGgaugefill = {s_smallFill.data, nullptr, 257, 176, 0, (U32)s_smallFill.bytes};
LEAST_FORM extern const IMAGE32 Q5_6_eng_portfill = {s_portFill.data, nullptr, 638, 302, 0, (U32)s_portFill.bytes};
LEAST_FORM extern const IMAGE32 Q5_6_eng_starfill = {s_starFill.data, nullptr, 471, 238, 0, (U32)s_starFill.bytes};
LEAST_FORM extern const IMAGE32 Q5_6_eng_1engfill = {s_oneFill.data, nullptr, 636, 316, 0, (U32)s_oneFill.bytes};
LEAST_FORM extern const IMAGE32 Q900_compassHDG = {s_outerNeedle.data, nullptr, 8, 144, 0, sizeof s_outerNeedle.data};
LEAST_FORM extern const IMAGE32 Q900_compassCOG = {s_innerNeedle.data, nullptr, 8, 144, 0, sizeof s_innerNeedle.data};
LEAST_FORM extern const IMAGE32 Q5_6_1eng_Pointer = {s_oneNeedle.data, nullptr, 6, 313, 0, sizeof s_oneNeedle.data};
LEAST_FORM extern const IMAGE32 Q5_6_eng_cel = {s_lamp.data, nullptr, 34, 29, 0, sizeof s_lamp.data};
LEAST_FORM extern const IMAGE32 Q500_600_2eng_merged_a = {s_overlay.data, nullptr, 800, 480, 0, sizeof s_overlay.data};
LEAST_FORM extern const IMAGE32 Q500_600_1eng_merged_a = {s_overlay.data, nullptr, 800, 480, 0, sizeof s_overlay.data};
