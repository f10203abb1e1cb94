// The radar picture builders (see the header). Both visit one eighth of the disc, row by row
// from the rim inward, and mirror each visit into the other octants; the bearing sector of a
// pixel is found from a cotangent table, continuing from the previous pixel's sector, so that a
// pixel costs one or two comparisons and no trigonometry.
#include "t_radar_data_picture.h"

#include <math.h>

#include <array>

enum : U32 {
  SECTORS = 128,  // 1/1024 turns in an eighth of a turn
  CHIRP_X_ALONE = 4080,  // from here on the radial position reads sample 255 alone
  CHIRP_Y_LAST = 3999,   // spoke positions from here on read spoke 0 alone
};

// The cotangents of the first eighth of a turn in steps of 1/4096 turn, scaled by 65536; the
// builders use every fourth entry, one per 1/1024 turn.
static const float* s_tangentTable(void)
{
  static const std::array<float, 512> table = [] {
    std::array<float, 512> t{};
    t[0] = 2147483648.0f;
    for (int m = 1; m < 512; ++m) t[m] = (float)(65536.0 / tan(2.0 * M_PI * m / 4096.0));
    return t;
  }();
  return table.data();
}

// The sector (whole 1/1024 turns in the angle whose tangent is x / y, 0 .. 127) of pixel x > 0 of
// row y, moving on from the sector k of the pixel before it.
static U32 s_nextSector(U32 k, U32 x, U32 y, const float* fpTangentTable4096)
{
  const float q = (float)((y * 65536u) / x);
  while (k < SECTORS - 1 && q <= fpTangentTable4096[4 * (k + 1)]) ++k;
  return k;
}

// ---- Pulse ----
static void s_pulseAxes(const RADAR_RAW_DATA_STRUCT* s, U8 (*img)[RADAR_PULSE_PICTURE], U32 y, U32 p)
{
  img[511][511 + y] = s->u8Data[0][p];
  img[511 + y][511] = s->u8Data[256][p];
  img[511][511 - y] = s->u8Data[512][p];
  img[511 - y][511] = s->u8Data[768][p];
}

static void s_pulseMirrors(const RADAR_RAW_DATA_STRUCT* s, U8 (*img)[RADAR_PULSE_PICTURE], U32 x, U32 y, U32 k, U32 p)
{
  img[511 + x][511 + y] = s->u8Data[k][p];
  img[511 - x][511 + y] = s->u8Data[1023 - k][p];
  img[511 - x][511 - y] = s->u8Data[512 + k][p];
  img[511 + x][511 - y] = s->u8Data[511 - k][p];
  if (x == y) return;
  img[511 + y][511 + x] = s->u8Data[255 - k][p];
  img[511 + y][511 - x] = s->u8Data[256 + k][p];
  img[511 - y][511 - x] = s->u8Data[767 - k][p];
  img[511 - y][511 + x] = s->u8Data[768 + k][p];
}

void T_RADAR_DATA_vBuildPulsePicture(const RADAR_RAW_DATA_STRUCT* pStore, RADAR_IMAGE_DATA_STRUCT* pPicture)
{
  const float* table = s_tangentTable();
  U8(*img)[RADAR_PULSE_PICTURE] = pPicture->Data.u8ImageLayout;
  for (U32 y = 511; y >= 1; --y) {
    U32 r2 = y * y, k = 0;
    for (U32 x = 0; x <= y; ++x) {
      if (x > 0) r2 += 2 * x - 1;
      if (r2 > 512u * 512u) break;
      if (x > 0) k = s_nextSector(k, x, y, table);
      if (r2 < 4) continue;
      U32 p = (U32)sqrt((double)r2);
      if (p > 511) p = 511;
      if (x == 0) s_pulseAxes(pStore, img, y, p);
      else s_pulseMirrors(pStore, img, x, y, k, p);
    }
  }
}

// ---- Chirp ----
U8 T_RADAR_DATA_u8ChirpOctants(U32 u32LastSweep, U32 u32Sweep)
{
  const U32 o1 = (8 * (u32LastSweep % RADAR_CHIRP_SPOKES)) / RADAR_CHIRP_SPOKES;
  const U32 o2 = (8 * (u32Sweep % RADAR_CHIRP_SPOKES)) / RADAR_CHIRP_SPOKES;
  return (U8)(1u << (13 - o1) % 8 | 1u << (13 - o2) % 8);
}

U8 T_RADAR_DATA_u8Bilinear(const U8 S[RADAR_CHIRP_SPOKES][RADAR_CHIRP_SAMPLES], U32 X, U32 Y)
{
  U32 X1, X2, WX1, WX2, Y1, Y2, WY1, WY2;
  if (X > CHIRP_X_ALONE - 1) {
    X1 = X2 = 255, WX1 = 16, WX2 = 0;
  } else {
    X1 = X / 16, X2 = X1 + 1, WX2 = X % 16, WX1 = 16 - WX2;
  }
  if (Y < 249 * 16) {
    Y1 = Y / 16, Y2 = Y1 + 1, WY2 = Y % 16, WY1 = 16 - WY2;
  } else {
    Y1 = 249, Y2 = 0, WY1 = CHIRP_Y_LAST - (Y < CHIRP_Y_LAST ? Y : CHIRP_Y_LAST), WY2 = 16 - WY1;
  }
  const U32 v = WY1 * (WX1 * S[Y1][X1] + WX2 * S[Y1][X2]) + WY2 * (WX1 * S[Y2][X1] + WX2 * S[Y2][X2]);
  return v < 65536 ? (U8)(v / 256) : 255;
}

// A position in 1/16 fixed point, truncated; 0 when negative (or not a number), and held at cap,
// from which on every larger value reads the same.
static U32 s_fixed16(float f, U32 cap)
{
  if (!(f > 0.0f)) return 0;
  const float v = f * 16.0f;
  return v >= (float)cap ? cap : (U32)v;
}

typedef struct {
  const RADAR_RAW_DATA_STRUCT* store;
  U8 (*img)[RADAR_CHIRP_PICTURE];
  float f;  // pixels per sample
  float N;  // spokes per scan
  U8 mask;
} CHIRP_PASS;

// The four axis pixels at distance y; straight down reads spoke 0 alone.
static void s_chirpAxes(const CHIRP_PASS& c, U32 y)
{
  const U8(*S)[RADAR_CHIRP_SAMPLES] = c.store->u8ChirpData;
  const U32 X = s_fixed16((float)y / c.f, CHIRP_X_ALONE);
  c.img[639 + y][639] = T_RADAR_DATA_u8Bilinear(S, X, s_fixed16(0.5f * c.N, CHIRP_Y_LAST));
  c.img[639][639 + y] = T_RADAR_DATA_u8Bilinear(S, X, s_fixed16(0.75f * c.N, CHIRP_Y_LAST));
  c.img[639][639 - y] = T_RADAR_DATA_u8Bilinear(S, X, s_fixed16(0.25f * c.N, CHIRP_Y_LAST));
  U32 down = S[0][255];
  if (X < CHIRP_X_ALONE) {
    const U32 X1 = X / 16, WX2 = X % 16;
    down = (S[0][X1] * (16 - WX2) + S[0][X1 + 1] * WX2) / 16;
    if (down > 255) down = 255;
  }
  c.img[639 - y][639] = (U8)down;
}

// Pixel (x, y) of the first octant, x > 0, in the octants of the mask.
static void s_chirpOctants(const CHIRP_PASS& c, U32 x, U32 y, U32 k, U32 r2)
{
  const U8(*S)[RADAR_CHIRP_SAMPLES] = c.store->u8ChirpData;
  const float N = c.N, phi = (float)k * N / 1024.0f;
  double r = sqrt((double)r2);
  if (r > 639.0) r = 639.0;
  const U32 X = s_fixed16((float)r / c.f, CHIRP_X_ALONE);
  auto B = [&](float P) { return T_RADAR_DATA_u8Bilinear(S, X, s_fixed16(P, CHIRP_Y_LAST)); };
  if (c.mask & 0x20) c.img[639 - y][639 - x] = B(phi);
  if (c.mask & 0x10) c.img[639 - x][639 - y] = B(0.25f * N - phi);
  if (c.mask & 0x08) c.img[639 + x][639 - y] = B(0.25f * N + phi);
  if (c.mask & 0x04) c.img[639 + y][639 - x] = B(0.5f * N - phi);
  if (c.mask & 0x02) c.img[639 + y][639 + x] = B(0.5f * N + phi);
  if (c.mask & 0x01) c.img[639 + x][639 + y] = B(0.75f * N - phi);
  if (c.mask & 0x80) c.img[639 - x][639 + y] = B(0.75f * N + phi);
  if (c.mask & 0x40) c.img[639 - y][639 + x] = B(N - phi);
}

void T_RADAR_DATA_vBuildChirpPicture(const RADAR_RAW_DATA_STRUCT* pStore, U32 u32LastSweep, U32 u32Sweep,
                                     RADAR_IMAGE_DATA_STRUCT* pPicture)
{
  if (pStore->u32SamplesForRange == 0) return;  // no scale: 240 pixels over no samples
  const float* table = s_tangentTable();
  const CHIRP_PASS c = {pStore, pPicture->Data.u8ChirpImageLayout, 240.0f / (float)pStore->u32SamplesForRange,
                        (float)pStore->u32SpokesPerRev, T_RADAR_DATA_u8ChirpOctants(u32LastSweep, u32Sweep)};
  float R = c.f * (float)pStore->s32BytesInLine;
  if (!(R < 640.0f)) R = 640.0f;
  const U32 R0 = R - 2.0f > 0.0f ? (U32)(R - 2.0f) : 0;
  const U32 limit = (R0 + 2) * (R0 + 2);
  for (U32 y = R0 + 1; y >= 1; --y) {
    U32 r2 = y * y, k = 0;
    for (U32 x = 0; x <= y; ++x) {
      if (x > 0) r2 += 2 * x - 1;
      if (r2 > limit) break;
      if (x > 0) k = s_nextSector(k, x, y, table);
      if (r2 < 4) continue;
      if (x == 0) s_chirpAxes(c, y);
      else s_chirpOctants(c, x, y, k, r2);
    }
  }
}
