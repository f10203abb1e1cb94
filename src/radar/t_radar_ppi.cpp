// The radar picture on screen (see the header): palette rows of 256 colours for both families,
// so that the transfer is one lookup a pixel whatever the sample, and the transfer itself.
#include "t_radar_ppi.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <array>

#include "g_circle.h"
#include "g_line.h"

enum : S32 {
  SCREEN_LAST_COLUMN = 799,
  SCREEN_LINES = 480,
  DATA_BOX_OFFSET = 160,  // the data-box column; the centre moves half of it right
};

typedef std::array<COLOR, 256> PALETTE_ROW;

// Pulse radar: [palette 1 .. 3][sample 0 .. 8]; entry 8 is the blanked sector's colour.
static const COLOR s_aRadarColorPalette[RADAR_PULSE_PALETTES + 1][9] = {
    {0},
    {0, 0xFFE2, 0xFFE2, 0xFFE2, 0xFFE2, 0xFFE2, 0xFFE2, 0x4F2B, 0xC618},
    {0, 0x23E5, 0x23E5, 0x23E5, 0x6705, 0x6705, 0x6705, 0xFFE5, 0xC618},
    {0, 0x43A2, 0x45E2, 0x4765, 0xFF05, 0xFFE5, 0xC005, 0xF800, 0xC618},
};

// Chirp radar: each palette a ramp from weak to strong echoes through these samples' colours.
static const U8 s_au8ChirpStops[7] = {1, 16, 32, 64, 128, 192, 255};
static const COLOR s_aChirpStopColours[RADAR_CHIRP_PALETTES][7] = {
    {0x04D3, 0x17FE, 0x97EE, 0xFEE0, 0xFAE0, 0xF800, 0xF800},  // blue, green, yellow to red
    {0x0471, 0x169A, 0x5FFF, 0xA7F4, 0xFFE0, 0xF800, 0x7800},  // blue, cyan, yellow, red to dark red
    {0xDB60, 0xCBA0, 0xDC00, 0xF580, 0xFFA0, 0xFF40, 0xFF40},  // orange to yellow
    {0xFEC0, 0xFDE0, 0xF520, 0xEB80, 0xD841, 0xD001, 0x9880},  // yellow to dark red
    {0x0A61, 0x0AE1, 0x0B61, 0x0460, 0x0660, 0x07E0, 0x07E0},  // dark to bright green
};

static U32 s_pulseRow(U32 u32Palette) { return u32Palette >= 1 && u32Palette <= RADAR_PULSE_PALETTES ? u32Palette : 1; }
static U32 s_chirpRow(U32 u32Palette) { return u32Palette >= 1 && u32Palette <= RADAR_CHIRP_PALETTES ? u32Palette : 1; }

COLOR T_RADAR_colorPulseSample(U32 u32Palette, U8 u8Sample)
{
  return s_aRadarColorPalette[s_pulseRow(u32Palette)][u8Sample <= 8 ? u8Sample : 7];
}

// Each 5/6/5 channel in a straight line from colour a (t = 0) to colour b (t = n).
static COLOR s_blend(COLOR a, COLOR b, U32 t, U32 n)
{
  auto channel = [&](int shift, U32 mask) {
    const S32 ca = (S32)(a >> shift & mask), cb = (S32)(b >> shift & mask);
    return (U32)(ca + (cb - ca) * (S32)t / (S32)n) << shift;
  };
  return (COLOR)(channel(11, 31) | channel(5, 63) | channel(0, 31));
}

static std::array<PALETTE_ROW, RADAR_CHIRP_PALETTES + 1> s_makeChirpRows(void)
{
  std::array<PALETTE_ROW, RADAR_CHIRP_PALETTES + 1> rows{};
  for (U32 p = 1; p <= RADAR_CHIRP_PALETTES; ++p)
    for (U32 k = 0; k + 1 < 7; ++k) {
      const U32 from = s_au8ChirpStops[k], to = s_au8ChirpStops[k + 1];
      for (U32 s = from; s <= to; ++s)
        rows[p][s] = s_blend(s_aChirpStopColours[p - 1][k], s_aChirpStopColours[p - 1][k + 1], s - from, to - from);
    }
  return rows;
}

const COLOR* T_RADAR_pChirpPalette(U32 u32Palette)
{
  static const std::array<PALETTE_ROW, RADAR_CHIRP_PALETTES + 1> rows = s_makeChirpRows();
  return rows[s_chirpRow(u32Palette)].data();
}

// The pulse palette widened to every byte a sample may hold.
static const COLOR* s_pulseRowOf(U32 u32Palette)
{
  static const std::array<PALETTE_ROW, RADAR_PULSE_PALETTES + 1> rows = [] {
    std::array<PALETTE_ROW, RADAR_PULSE_PALETTES + 1> r{};
    for (U32 p = 1; p <= RADAR_PULSE_PALETTES; ++p)
      for (U32 s = 0; s < 256; ++s) r[p][s] = T_RADAR_colorPulseSample(p, (U8)s);
    return r;
  }();
  return rows[s_pulseRow(u32Palette)].data();
}

enum : COLOR { RING_COLOUR = 0xFFFF, HEADING_LINE_COLOUR = 0x0700 };

void T_RADAR_vDrawRangeRings(BITMAP* pBitmap, const POINT* pCentre, U32 u32Rings)
{
  if (u32Rings == 0) return;
  const U32 step = (U32)SCREEN_LINES / u32Rings;
  for (U32 i = 1; i <= u32Rings; ++i) {
    G_CIRCLE_vDraw(pBitmap, RING_COLOUR, pCentre, step * i - 1);
    G_CIRCLE_vDraw(pBitmap, RING_COLOUR, pCentre, step * i);
  }
}

void T_RADAR_vDrawHeadingLine(BITMAP* pBitmap, const POINT* pCentre, PIXEL s32Top)
{
  for (PIXEL x : {pCentre->x - 1, pCentre->x}) {
    const POINT from = {x, pCentre->y}, to = {x, s32Top};
    G_LINE_vDraw(pBitmap, HEADING_LINE_COLOUR, &from, &to);
  }
}

void T_RADAR_vDrawBackground(BITMAP* pBitmap, const RADAR_BACKGROUND* b)
{
  G_BMP_vSet(pBitmap, 0);
  if (b->bChirp) {
    if (b->bHeadingVectorOn) T_RADAR_vDrawHeadingLine(pBitmap, &b->Centre, b->s32Top);
    return;
  }
  if (b->bRangeRingsOn) T_RADAR_vDrawRangeRings(pBitmap, &b->Centre, b->u32Rings);
  T_RADAR_vDrawHeadingLine(pBitmap, &b->Centre, b->s32Top);
}

void T_RADAR_vCopyBackground(BITMAP* pFrame, const BITMAP* pBackground, PIXEL s32Left, PIXEL s32Right)
{
  const S32 wide = pFrame->pixels_wide < pBackground->pixels_wide ? pFrame->pixels_wide : pBackground->pixels_wide;
  const S32 high = pFrame->pixels_high < pBackground->pixels_high ? pFrame->pixels_high : pBackground->pixels_high;
  if (s32Left < 0) s32Left = 0;
  if (s32Right > wide - 1) s32Right = wide - 1;
  if (s32Left > s32Right) return;
  if (s32Left == 0 && s32Right == wide - 1 && pFrame->__u32PixelWidthOfBuffer == pBackground->__u32PixelWidthOfBuffer &&
      pFrame->pixels_high_full_screen == high && pBackground->pixels_high_full_screen == high) {
    memcpy(G_BMP_pLogical(pFrame, 0, high - 1), G_BMP_pLogical(pBackground, 0, high - 1),
           (size_t)pFrame->__u32PixelWidthOfBuffer * (size_t)high * sizeof(COLOR));
    return;
  }
  for (PIXEL y = 0; y < high; ++y)
    memcpy(G_BMP_pLogical(pFrame, s32Left, y), G_BMP_pLogical(pBackground, s32Left, y),
           (size_t)(s32Right - s32Left + 1) * sizeof(COLOR));
}

// The largest dx with dx * dx + dy * dy within the dial's radius squared.
static S32 s_halfChord(S32 dy)
{
  const S32 left = RADAR_DIAL_RADIUS * RADAR_DIAL_RADIUS - dy * dy;
  S32 dx = (S32)sqrt((double)left);
  while (dx * dx > left) --dx;
  while ((dx + 1) * (dx + 1) <= left) ++dx;
  return dx;
}

// One screen line from `count` picture samples `step` bytes apart; a sample of 0 leaves the pixel.
static void s_line(COLOR* out, const U8* in, size_t step, S32 count, const COLOR* palette)
{
  S32 j = 0;
  for (; j + 4 <= count; j += 4, in += 4 * step) {
    const U8 a = in[0], b = in[step], c = in[2 * step], d = in[3 * step];
    if (a) out[j] = palette[a];
    if (b) out[j + 1] = palette[b];
    if (c) out[j + 2] = palette[c];
    if (d) out[j + 3] = palette[d];
  }
  for (; j < count; ++j, in += step)
    if (*in) out[j] = palette[*in];
}

void T_RADAR_vDrawPicture(BITMAP* pFrame, const RADAR_PPI_PLACE* pPlace, const RADAR_IMAGE_DATA_STRUCT* pPicture,
                          BOOLEAN bChirp, U32 u32Palette)
{
  const S32 M = bChirp ? 639 : 511, size = bChirp ? (S32)RADAR_CHIRP_PICTURE : (S32)RADAR_PULSE_PICTURE;
  const COLOR* palette = bChirp ? T_RADAR_pChirpPalette(u32Palette) : s_pulseRowOf(u32Palette);
  const S32 W = pPlace->s32Width, H = pPlace->s32Height < SCREEN_LINES ? pPlace->s32Height : SCREEN_LINES;
  const S32 offset = pPlace->bBesideDataBoxes ? DATA_BOX_OFFSET : 0, half = offset + (W - offset) / 2;
  S32 x0 = pPlace->s32CentreX - half, col0 = M - half;
  if (col0 < 0) x0 -= col0, col0 = 0;
  const S32 row0 = M - H / 2;
  // The columns j that land on the screen, inside the frame and inside the picture.
  const S32 lastX = pFrame->pixels_wide - 1 < SCREEN_LAST_COLUMN ? pFrame->pixels_wide - 1 : SCREEN_LAST_COLUMN;
  S32 jFirst = x0 < 0 ? -x0 : 0, jEnd = W;
  if (jEnd > lastX - x0 + 1) jEnd = lastX - x0 + 1;
  if (jEnd > size - col0) jEnd = size - col0;
  if (jFirst >= jEnd) return;
  for (S32 i = 0; i < H; ++i) {
    const PIXEL y = pPlace->s32Bottom + i;
    const S32 row = row0 + i, dy = row - M;
    if (y < 0 || y >= pFrame->pixels_high || row < 0 || row >= size || dy > RADAR_DIAL_RADIUS ||
        dy < -RADAR_DIAL_RADIUS)
      continue;
    // The line's part inside the dial: image columns M - half .. M + half of its chord.
    const S32 chord = s_halfChord(dy);
    const S32 j0 = std::max(jFirst, M - chord - col0), j1 = std::min(jEnd, M + chord - col0 + 1);
    if (j0 >= j1) continue;
    COLOR* out = G_BMP_pLogical(pFrame, x0 + j0, y);
    if (bChirp) s_line(out, &pPicture->Data.u8ChirpImageLayout[row][col0 + j0], 1, j1 - j0, palette);
    else s_line(out, &pPicture->Data.u8ImageLayout[col0 + j0][row], RADAR_PULSE_PICTURE, j1 - j0, palette);
  }
}
