// Texture fusing, shading, halving, mip chains and the 24-bit conversions.
#include <vector>

#include <gtest/gtest.h>

#include "tsDisplay.h"

namespace {

// Side of the square maps and of the texture, in texels.
constexpr int N = 512;

// Index of a texel in a texture stored as 16 x 16 tiles. A tile holds 256 texels and a row of 32
// tiles 8192, hence the shifts by 8 and 13. For column 17, row 40: 2 x 8192 + 1 x 256 + 8 x 16 + 1
// = 16769.
int Tiled(int col, int row) {
  return ((row >> 4) << 13) | ((col >> 4) << 8) | ((row & 15) << 4) | (col & 15);
}

// Inputs for the fusing tests, with flat zero maps that each test changes in a few places. The XOR
// gives every table index its own colour, so a texel fused from a wrong height or shade cannot
// match by accident. Entry 0 is not 0, which tells a fused texel from an untouched one.
struct Maps {
  std::vector<U8> shade = std::vector<U8>(N * N, 0);
  std::vector<U8> height = std::vector<U8>(N * N, 0);
  std::vector<U16> colors = std::vector<U16>(65536);
  std::vector<U16> texture = std::vector<U16>(N * N, 0);
  Maps() {
    for (int i = 0; i < 65536; ++i) colors[i] = static_cast<U16>(i ^ 0x5A5A);
  }
};

TEST(tsDisplayPixels, TableFusingReadsTheMapsFromTheSouthUp) {
  Maps m;
  m.height[(N - 1) * N + 0] = 128;  // last map row = north edge = texture row 0
  m.shade[(N - 1) * N + 0] = 77;
  m.height[3] = 200;  // first map row = texture row 511
  m.shade[3] = 9;
  tsDisplay_FuseShadeHeight(m.texture.data(), m.shade.data(), m.height.data(), m.colors.data());
  // Height is the high byte of the table index and shade the low byte: 128 x 256 + 77 = 32845.
  EXPECT_EQ(m.texture[Tiled(0, 0)], m.colors[128 * 256 + 77]);
  EXPECT_EQ(m.texture[Tiled(3, 511)], m.colors[200 * 256 + 9]);
  EXPECT_EQ(m.texture[Tiled(17, 40)], m.colors[0]);
}

TEST(tsDisplayPixels, PhotoFusingShadesLandAndKeepsWaterFromTheTable) {
  Maps m;
  std::vector<U16> photo(N * N, 0xFFFF);
  // Lies under the water texel, so the table colour expected there shows that the photo is ignored
  // at height 128. The photo's first row is texture row 0, whereas the maps have that row last.
  photo[0] = 0x1234;
  const int last = (N - 1) * N;
  m.height[last + 0] = 128;  // water: the table
  m.shade[last + 0] = 5;
  m.height[last + 1] = 129;  // land, brightest shade
  m.shade[last + 1] = 255;
  m.height[last + 2] = 255;  // land, darkest shade
  m.shade[last + 2] = 0;
  tsDisplay_FusePhotoShadeHeight(m.texture.data(), photo.data(), m.shade.data(), m.height.data(),
                                 m.colors.data(), 0);
  EXPECT_EQ(m.texture[Tiled(0, 0)], m.colors[128 * 256 + 5]);
  // Each channel is scaled separately: 31 x 31 / 32 gives 30 for red and blue, 63 x 31 / 32 gives
  // 61 for green.
  EXPECT_EQ(m.texture[Tiled(1, 0)], 0xF7BE);  // 31/32 of white, rounded down
  EXPECT_EQ(m.texture[Tiled(2, 0)], 0x0861);  // 2/32
}

TEST(tsDisplayPixels, EnlargedPhotoCoversTwoByTwoTexels) {
  Maps m;
  std::fill(m.height.begin(), m.height.end(), 200);
  std::fill(m.shade.begin(), m.shade.end(), 255);
  std::vector<U16> photo(256 * 256, 0);
  photo[0] = 0xFFFF;
  photo[1] = 0xF800;
  photo[256] = 0x001F;
  tsDisplay_FusePhotoShadeHeight(m.texture.data(), photo.data(), m.shade.data(), m.height.data(),
                                 m.colors.data(), 1);
  for (int row : {0, 1}) {
    for (int col : {0, 1}) EXPECT_EQ(m.texture[Tiled(col, row)], 0xF7BE) << col << "," << row;
  }
  // Photo pixel 1 covers columns 2 and 3 of rows 0 and 1, so this is its lower left texel. Pixel
  // 256 starts the second photo row and covers rows 2 and 3.
  EXPECT_EQ(m.texture[Tiled(2, 1)], 0xF000);  // 31/32 of red 31 is 30
  EXPECT_EQ(m.texture[Tiled(1, 2)], 0x001E);
}

// The land picture has half the resolution of the shade map, so pixel (x, y) takes the sample at
// column 2x, row 2y. The picture is darkened in place.
TEST(tsDisplayPixels, ShadeDarkensByEveryOtherShadeSample) {
  std::vector<U16> land(256 * 256, 0xFFFF);
  std::vector<U8> shade(N * N, 223);
  shade[0] = 0;          // row 0, column 0 -> pixel (0, 0)
  shade[2 * N + 4] = 0;  // row 2, column 4 -> pixel (2, 1)
  shade[1] = 0;          // an odd column: not read
  tsDisplay_Shade(land.data(), shade.data());
  EXPECT_EQ(land[0], 0x18E3);  // each channel x 4/32, rounded down: red 3, green 7, blue 3
  EXPECT_EQ(land[256 + 2], 0x18E3);
  EXPECT_EQ(land[1], 0xFFFF);  // shade 223: unchanged
  EXPECT_EQ(land[255 * 256 + 255], 0xFFFF);
}

// Only blocks clear of the last output column and row average four pixels. The last column copies
// the block's first pixel, and the last row averages just two side by side.
TEST(tsDisplayPixels, HalvingAveragesBlocksAndCopiesTheBorder) {
  // distinct channels per pixel; index = row x 4 + column
  const U16 src[16] = {0x0800, 0x1000, 0x0820, 0x0001,  //
                       0x1800, 0x2000, 0x0040, 0x0002,  //
                       0x0003, 0x0005, 0xF800, 0x07E0,  //
                       0x001F, 0xFFFF, 0x1234, 0x4321};
  U16 out[4] = {};
  tsDisplay_DownScale(out, 4, 4, src);
  EXPECT_EQ(out[0], 0x1000);  // red (1 + 2 + 3 + 4) / 4 = 2.5, rounded down
  EXPECT_EQ(out[1], 0x0820);  // copy of (2, 0)
  EXPECT_EQ(out[2], 0x0004);  // (0, 2) and (1, 2) only: blue (3 + 5) / 2
  EXPECT_EQ(out[3], 0xF800);  // copy of (2, 2)
}

// Half of one row is zero rows, yet one must be written. It follows the last-row rule: (2 + 4) / 2
// = 3, then a copy of column 2. The third element guards the end.
TEST(tsDisplayPixels, HalvingOneRowHighStillWritesARow) {
  const U16 src[4] = {0x0002, 0x0004, 0x0123, 0x0321};
  U16 out[3] = {0, 0, 0xBEEF};
  tsDisplay_DownScale(out, 4, 1, src);
  EXPECT_EQ(out[0], 0x0003);
  EXPECT_EQ(out[1], 0x0123);
  EXPECT_EQ(out[2], 0xBEEF);
}

TEST(tsDisplayPixels, MipChainFollowsTheBaseLevel) {
  // Room for the base and two halved levels, one directly after the other, plus a guard element
  // that a write past the last level would change.
  std::vector<U16> buf(N * N + 256 * 256 + 128 * 128 + 1, 0);
  // Averaging equal pixels returns the same colour, so each level must show 0x0841 from its first
  // element to its last, while unwritten places stay 0.
  for (int i = 0; i < N * N; ++i) buf[i] = 0x0841;
  buf.back() = 0xBEEF;
  tsDisplay_CreateMipMap(buf.data(), N, N, nullptr, 2);
  EXPECT_EQ(buf[N * N], 0x0841);
  EXPECT_EQ(buf[N * N + 256 * 256 - 1], 0x0841);
  EXPECT_EQ(buf[N * N + 256 * 256], 0x0841);
  EXPECT_EQ(buf[N * N + 256 * 256 + 128 * 128 - 1], 0x0841);
  EXPECT_EQ(buf.back(), 0xBEEF);
  tsDisplay_CreateMipMap(buf.data(), N, N, nullptr, 0);  // nothing
}

TEST(tsDisplayPixels, DownScale24SamplesEveryStepAndFlips) {
  const int W = 1024;
  std::vector<U8> src(W * W * 3, 0);
  auto put = [&](int x, int y, U8 r, U8 g, U8 b) {
    U8* p = &src[(y * W + x) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  };
  put(0, 0, 0xFF, 0, 0);
  put(1, 0, 0, 0xFF, 0);     // skipped
  put(2, 2, 0, 0, 0xFF);     // output (1, 1)
  put(1022, 1022, 0x80, 0x80, 0x80);  // output (511, 511)
  std::vector<U16> out(N * N, 0xBEEF);
  // The step is 1024 / 512 = 2 and pixels are picked, not averaged, so the green neighbour leaves
  // no trace in element 0. Grey 0x80 becomes 16, 32, 16 in 5-6-5 bits, which is 0x8410.
  tsDisplay_DownScale24(out.data(), W, W, src.data());
  EXPECT_EQ(out[0], 0xF800);
  EXPECT_EQ(out[1], 0x0000);
  EXPECT_EQ(out[N + 1], 0x001F);
  EXPECT_EQ(out[N * N - 1], 0x8410);
  tsDisplay_FlipDownScale24(out.data(), W, W, src.data());
  // Output row r now comes from row 511 - r of the unflipped result, while columns stay as they
  // were.
  EXPECT_EQ(out[(N - 1) * N], 0xF800);
  EXPECT_EQ(out[(N - 2) * N + 1], 0x001F);
  EXPECT_EQ(out[N - 1], 0x8410);
}

// Channels are shifted up and the low bits left at zero: 31 x 8 = 0xF8 and 63 x 4 = 0xFC, so white
// does not reach 0xFF. The bytes come out as red, green, blue.
TEST(tsDisplayPixels, UpScale24WidensEachChannel) {
  const U16 src[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  U8 out[12];
  tsDisplay_UpScale24(out, 2, 2, src);
  const U8 want[12] = {0xF8, 0, 0, 0, 0xFC, 0, 0, 0, 0xF8, 0xF8, 0xFC, 0xF8};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], want[i]) << i;
}

}  // namespace
