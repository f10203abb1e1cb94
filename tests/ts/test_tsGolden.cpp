// Pictures of one chart tile drawn as the 3-D chart view draws it, with a line across it.
#include <string.h>

#include "golden.h"
#include "ts_fixture.h"

namespace {

constexpr U16 kLight = 0xCE59, kDark = 0x39E7, kMark = 0xF800, kLine = 0xFFE0, kSky = 0x4A7F, kGrid = 0x07FF;
constexpr S32 kHalf = 204800;  // half a tile in vertex units: 100 single-point units

class tsGolden : public TsDisplayFixture {
 protected:
  void SetUp() override {
    TsDisplayFixture::SetUp();
    // a 32-texel checkerboard whose north-west tile of 16 x 16 texels (texel 0, 0 first) is red,
    // crossed by lines one texel wide on odd columns and rows (17 in every 32): a texel address
    // one off in either direction loses them
    texture_.resize(512 * 512);
    for (int row = 0; row < 512; ++row) {
      for (int col = 0; col < 512; ++col) {
        const bool dark = (((row >> 5) ^ (col >> 5)) & 1) != 0;
        const bool grid = (row & 31) == 17 || (col & 31) == 17;
        const U16 c = (row < 16 && col < 16) ? kMark : grid ? kGrid : dark ? kDark : kLight;
        texture_[((row >> 4) << 13) | ((col >> 4) << 8) | ((row & 15) << 4) | (col & 15)] = c;
      }
    }
    tsDisplay_SetVertexBuffers(d(), tv_, sv_, 4);
    tsDisplay_MatrixMode(d(), TS_PROJECTION);
    tsDisplay_LoadIdentity(d());
    tsDisplay_Perspective(d(), 35.0f, 800.0f / 480.0f, 0.1f, 10000.0f);
    tsDisplay_MatrixMode(d(), TS_MODELVIEW);
    tsDisplay_LoadIdentity(d());
  }
  // Camera at (east, north) single-point units and the altitude, heading in degrees.
  void Camera(double heading, S32 east, S32 north, S32 altitude) {
    const S32 centre[3] = {-east * 65536, altitude * 65536, -north * 65536};
    tsMatrix cam;
    tsMatrix_Set(&cam, static_cast<S32>(heading * 728.1778 + 0.5), 245396, 0, centre);
    tsDisplay_LoadMatrixx(d(), &cam);
    tsDisplay_CombineMatrices(d());
  }
  void Draw() {
    tsDisplay_ClearColorx(d(), kSky, 0xFFFF);
    const S32 verts[12] = {-kHalf, -kHalf, 0, kHalf, -kHalf, 0, -kHalf, kHalf, 0, kHalf, kHalf, 0};
    const S32 tex[8] = {0, 0, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF};
    tsDisplay_VertexPointer(d(), 3, 5, 12, verts);
    tsDisplay_TexCoordPointer(d(), 2, 5, 8, tex);
    d()->CurTexturePtr = texture_.data();
    const S32 quad[4] = {0, 1, 3, 2};
    if (tsDisplay_ProcessVertices(d(), 0, 4)) tsDisplay_DrawTextureQuad(d(), 4, quad);
    // the line from the south-west corner to the north-east one, with altitude counted
    const S32 line[6] = {-kHalf, -kHalf, 0, kHalf, kHalf, 0};
    tsDisplay_SetColor(d(), kLine);
    tsDisplay_VertexPointer(d(), 3, 5, 12, line);
    d()->RenderMode = tsRM_FULL;
    const S32 visible = tsDisplay_ProcessVertices(d(), 0, 2);
    d()->RenderMode = tsRM_FLAT;
    const S32 ends[2] = {0, 1};
    if (visible) tsDisplay_DrawLineStrip(d(), 1, ends);
  }
  ::testing::AssertionResult Matches(const char* name) {
    BITMAP bmp{};
    if (!G_BUFFERS_pCreateBitmap(800, 480, &bmp, d()->BackBuffer)) {
      return ::testing::AssertionFailure() << "no bitmap";
    }
    return GOLDEN_Matches(&bmp, name);
  }

  std::vector<U16> texture_;
  tsTVertex tv_[4];
  tsVertex sv_[4];
};

TEST_F(tsGolden, TileAheadOfTheCamera) {
  Camera(20.0, -60, -260, 120);
  Draw();
  EXPECT_TRUE(Matches("tile_ahead"));
}

TEST_F(tsGolden, TileAroundTheCameraCrossesTheNearAndSidePlanes) {
  Camera(45.0, -20, -40, 30);
  Draw();
  EXPECT_EQ(tv_[0].clip & TS_CLIP_NEAR, TS_CLIP_NEAR);  // the south-west corner is behind
  EXPECT_TRUE(Matches("tile_around"));
}

}  // namespace
