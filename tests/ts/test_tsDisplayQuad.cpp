// Textured quads: trivial rejection, clipping, the row and column coverage rules and sampling.
#include <string.h>

#include "ts_fixture.h"

namespace {

// Each texel names itself: column in bits 0 to 8, row (mod 64) in bits 9 to 14, never 0.
U16 Named(int col, int row) { return static_cast<U16>(0x8000 | col | ((row & 63) << 9)); }
int ColumnOf(U16 texel) { return texel & 511; }

// The span step 2^32 / width keeps few bits (163 for 400 pixels): mid-span columns drift by a
// texel or two, rows (exact per row in a view straight down) do not.
void ExpectNearTexel(U16 texel, int col, int row) {
  EXPECT_NEAR(ColumnOf(texel), col, 2) << std::hex << texel;
  const int dRow = (((texel >> 9) & 63) - (row & 63) + 64) % 64;  // rows are kept mod 64
  EXPECT_TRUE(dRow <= 1 || dRow == 63) << std::hex << texel;
}

class tsDisplayQuad : public TsDisplayFixture {
 protected:
  void SetUp() override {
    TsDisplayFixture::SetUp();
    memset(back_.data(), 0, back_.size() * 4);
    texture_.resize(512 * 512);
    for (int row = 0; row < 512; ++row) {
      for (int col = 0; col < 512; ++col) {
        texture_[((row >> 4) << 13) | ((col >> 4) << 8) | ((row & 15) << 4) | (col & 15)] =
            Named(col, row);
      }
    }
    d()->CurTexturePtr = texture_.data();
    tsDisplay_SetVertexBuffers(d(), tv_, sv_, 4);
    // a view straight down: normalised x = east, y = -north, z 0.5, w 1
    memset(&d()->Combine, 0, sizeof d()->Combine);
    d()->Combine.m[0][0] = 65536;
    d()->Combine.m[2][1] = -65536;
    d()->Combine.m[3][2] = 32768;
    d()->Combine.m[3][3] = 65536;
  }
  U16 Pixel(int x, int y) {
    U16 p;
    memcpy(&p, reinterpret_cast<const U8*>(back_.data()) + (y * 800 + x) * 2, 2);
    return p;
  }
  int Drawn() {
    int n = 0;
    for (int i = 0; i < 800 * 480; ++i) n += Pixel(i % 800, i / 800) != 0;
    return n;
  }
  // A tile from (-h, -h) to (h, h) in vertex units (1024 = 0.5) with the chart view's corner
  // order and texture coordinates: south-west, south-east, north-west, north-east.
  S32 Tile(S32 h = 1024, S32 east = 0) {
    const S32 verts[12] = {east - h, -h, 0, east + h, -h, 0, east - h, h, 0, east + h, h, 0};
    const S32 tex[8] = {0, 0, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF};
    tsDisplay_VertexPointer(d(), 3, 5, 12, verts);
    tsDisplay_TexCoordPointer(d(), 2, 5, 8, tex);
    const S32 visible = tsDisplay_ProcessVertices(d(), 0, 4);
    const S32 indices[4] = {0, 1, 3, 2};
    tsDisplay_DrawTextureQuad(d(), 4, indices);
    return visible;
  }
  void Edge(S32 y1, S32 y2) {
    tsVertex a{}, b{};
    a.y = y1;
    b.y = y2;
    a.iw = b.iw = 65536;
    tsDisplay_CalcScans(d(), &a, &b);
  }

  std::vector<U16> texture_;
  tsTVertex tv_[4];
  tsVertex sv_[4];
};

TEST_F(tsDisplayQuad, InsideQuadCoversItsRectangleWithTheNorthWestTexelFirst) {
  EXPECT_EQ(Tile(), 1);
  EXPECT_EQ(Drawn(), 400 * 240);
  EXPECT_NE(Pixel(200, 120), 0);
  EXPECT_EQ(Pixel(199, 120), 0);
  EXPECT_EQ(Pixel(200, 119), 0);
  EXPECT_NE(Pixel(599, 359), 0);
  EXPECT_EQ(Pixel(600, 359), 0);
  EXPECT_EQ(Pixel(599, 360), 0);
  EXPECT_EQ(Pixel(200, 120), Named(0, 0));  // the north edge has input v 0xFFFF, flipped to 0
  ExpectNearTexel(Pixel(400, 240), 256, 256);
  for (const tsScanInfo& s : d()->Scans) ASSERT_EQ(s.points, 0);
}

TEST_F(tsDisplayQuad, QuadOutsideOnePlaneLeavesEverythingUntouched) {
  d()->Scans[100].points = 7;
  const std::vector<tsScanInfo> before(d()->Scans, d()->Scans + 480);
  d()->MinScan = 11;
  d()->MaxScan = 22;
  EXPECT_EQ(Tile(512, 4096), 0);  // wholly beyond the right border
  EXPECT_EQ(Drawn(), 0);
  EXPECT_EQ(memcmp(before.data(), d()->Scans, sizeof d()->Scans), 0);
  EXPECT_EQ(d()->MinScan, 11);
  EXPECT_EQ(d()->MaxScan, 22);
}

TEST_F(tsDisplayQuad, CornerAtWZeroDropsTheQuad) {
  d()->Combine.m[0][3] = -131072;  // w = 1 - 2 x east: 0 on the east edge
  Tile();
  EXPECT_EQ(tv_[1].clip, TS_CLIP_W_ZERO);
  EXPECT_EQ(Drawn(), 0);
}

TEST_F(tsDisplayQuad, NearPlaneCutsWhereZIsZero) {
  d()->Combine.m[0][2] = 65536;  // z = east: the western half is in front of the near plane
  d()->Combine.m[3][2] = 0;
  Tile();
  EXPECT_EQ(Drawn(), 200 * 240);
  EXPECT_EQ(Pixel(399, 200), 0);
  ExpectNearTexel(Pixel(400, 120), 256, 0);
}

TEST_F(tsDisplayQuad, QuadLargerThanTheViewIsClippedToIt) {
  Tile(8192);  // normalised -4 to 4 both ways
  EXPECT_EQ(Drawn(), 800 * 480);
  // the texture's centre stays at the screen's centre
  ExpectNearTexel(Pixel(400, 240), 256, 256);
}

TEST_F(tsDisplayQuad, RowsCoveredFollowTheHalfOpenRule) {
  struct Case {
    S32 y1, y2;
    S32 first, end;
  };
  const Case cases[] = {
      {10 << 16, 20 << 16, 10, 20},
      {(10 << 16) + 32768, (20 << 16) + 32768, 11, 21},
      {470 << 16, 600 << 16, 470, 480},  // rows stop at the last one
      {-5 << 16, 2 << 16, 0, 2},
  };
  for (const Case& c : cases) {
    d()->MinScan = 480;
    d()->MaxScan = 0;
    memset(d()->Scans, 0, sizeof d()->Scans);
    Edge(c.y2, c.y1);  // either end first
    EXPECT_EQ(d()->MinScan, c.first);
    EXPECT_EQ(d()->MaxScan, c.end);
    for (int row = 0; row < 480; ++row) {
      EXPECT_EQ(d()->Scans[row].points, row >= c.first && row < c.end ? 1 : 0) << row;
    }
  }
}

TEST_F(tsDisplayQuad, SpanColumnsFollowTheHalfOpenRule) {
  struct Case {
    S32 points, x1, x2;
    int from, to;  // pixels filled, from > to for none
  };
  const Case cases[] = {
      {2, 3 << 16, 7 << 16, 3, 6},
      {2, (3 << 16) + 1, 7 << 16, 4, 6},
      {2, 5 << 16, 5 << 16, 1, 0},
      {1, 3 << 16, 3 << 16, 1, 0},
  };
  for (const Case& c : cases) {
    memset(back_.data(), 0, back_.size() * 4);
    tsScanInfo& s = d()->Scans[5];
    s = tsScanInfo{};
    s.points = c.points;
    s.x1 = c.x1;
    s.x2 = c.x2;
    s.z1 = S64{65536} << 24;  // w 1
    d()->MinScan = 5;
    d()->MaxScan = 6;
    EXPECT_EQ(tsDisplay_DrawScans(d()), 0);
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(Pixel(x, 5) != 0, x >= c.from && x <= c.to) << "x " << x << " from " << c.x1;
    }
    EXPECT_EQ(s.points, 0);
  }
}

}  // namespace
