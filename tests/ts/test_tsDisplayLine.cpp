// Line strips: the Bresenham walk, its bounds, and the near-plane and border clipping.
#include <set>
#include <string.h>
#include <utility>

#include "ts_fixture.h"

namespace {

constexpr U16 kInk = 0xF81F;

class tsDisplayLine : public TsDisplayFixture {
 protected:
  void SetUp() override {
    TsDisplayFixture::SetUp();
    memset(back_.data(), 0, back_.size() * 4);
    tsDisplay_SetVertexBuffers(d(), tv_, sv_, 4);
    tsMatrix_Identity(&d()->Combine);  // w is 1 everywhere: clip x is normalised x
    tsDisplay_SetColor(d(), 0xABCD0000u | kInk);
  }
  U16 Pixel(int x, int y) {
    U16 p;
    memcpy(&p, reinterpret_cast<const U8*>(back_.data()) + (y * 800 + x) * 2, 2);
    return p;
  }
  std::set<std::pair<int, int>> Inked() {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 800; ++x) {
        if (Pixel(x, y) == kInk) out.insert({x, y});
        else EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
      }
    }
    return out;
  }
  void Line(S32 x1, S32 y1, S32 x2, S32 y2) {
    tsVertex a{}, b{};
    a.x = x1;
    a.y = y1;
    b.x = x2;
    b.y = y2;
    tsDisplay_DrawLine(d(), &a, &b, d()->CurColor);
  }
  // A segment between (east, north) vertex positions, in vertex units (2048 = 1.0 at w 1).
  void Segment(S32 e1, S32 n1, S32 e2, S32 n2) {
    const S32 verts[6] = {e1, n1, 0, e2, n2, 0};
    const S32 tex[4] = {};
    tsDisplay_VertexPointer(d(), 3, 5, 12, verts);
    tsDisplay_TexCoordPointer(d(), 2, 5, 8, tex);
    d()->RenderMode = tsRM_FULL;
    const S32 visible = tsDisplay_ProcessVertices(d(), 0, 2);
    d()->RenderMode = tsRM_FLAT;
    const S32 indices[2] = {0, 1};
    if (visible) tsDisplay_DrawLineStrip(d(), 1, indices);
  }
  static std::set<std::pair<int, int>> Row(int y, int from, int to) {
    std::set<std::pair<int, int>> out;
    for (int x = from; x <= to; ++x) out.insert({x, y});
    return out;
  }

  tsTVertex tv_[4];
  tsVertex sv_[4];
};

TEST_F(tsDisplayLine, BresenhamCoversTheFirstEndButNotTheSecond) {
  Line(10 << 16, 10 << 16, 15 << 16, 12 << 16);
  const std::set<std::pair<int, int>> shallow = {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}};
  EXPECT_EQ(Inked(), shallow);
}

TEST_F(tsDisplayLine, VerticalAndReversedSegments) {
  Line(5 << 16, 0, 5 << 16, 4 << 16);
  EXPECT_EQ(Inked(), (std::set<std::pair<int, int>>{{5, 0}, {5, 1}, {5, 2}, {5, 3}}));
  memset(back_.data(), 0, back_.size() * 4);
  Line(20 << 16, 8 << 16, 17 << 16, 5 << 16);  // a diagonal drawn toward up-left
  EXPECT_EQ(Inked(), (std::set<std::pair<int, int>>{{20, 8}, {19, 7}, {18, 6}}));
}

TEST_F(tsDisplayLine, SamePixelDrawsNothingAndEndsAreClampedToTheView) {
  Line((3 << 16) + 10, 3 << 16, (3 << 16) + 60000, (3 << 16) + 5);
  EXPECT_TRUE(Inked().empty());
  Line(790 << 16, 5 << 16, 800 << 16, 5 << 16);
  Line(3 << 16, 470 << 16, 3 << 16, 480 << 16);
  std::set<std::pair<int, int>> want = Row(5, 790, 798);
  for (int y = 470; y < 479; ++y) want.insert({3, y});
  EXPECT_EQ(Inked(), want);
}

TEST_F(tsDisplayLine, UnclippedSegmentGoesStraightToTheScreen) {
  // normalised x -0.5 to 0.5 on the middle row: pixels 200 to 599
  Segment(-1024, 1024, 1024, 1024);
  EXPECT_EQ(Inked(), Row(240, 200, 599));
}

TEST_F(tsDisplayLine, LeftCrossingIsCutAtTheBorder) {
  Segment(-4096, 1024, 0, 1024);
  EXPECT_EQ(Inked(), Row(240, 0, 399));
}

TEST_F(tsDisplayLine, RightCrossingKeepsTheSegmentsDirection) {
  // from beyond the right border back to x 0.5: drawn from column 799, its end (600) left out
  Segment(4096, 1024, 1024, 1024);
  EXPECT_EQ(Inked(), Row(240, 601, 799));
}

TEST_F(tsDisplayLine, EndBehindTheViewerIsCutAtTheNearPlane) {
  // z from -1 to 1 while x goes from -0.5 to 0.5: the cut at z 0 is at x 0
  Segment(-1024, -2048, 1024, 2048);
  EXPECT_EQ(Inked(), Row(240, 400, 599));
}

TEST_F(tsDisplayLine, FarPlaneRejectsButDoesNotCut) {
  Segment(-1024, 4096, 1024, 5000);
  EXPECT_TRUE(Inked().empty());
  Segment(-1024, 1024, 1024, 4096);  // one end beyond: drawn whole
  EXPECT_EQ(Inked(), Row(240, 200, 599));
}

TEST_F(tsDisplayLine, StripJoinsItsSegmentsWithoutRedrawingTheJoints) {
  const S32 verts[9] = {-1024, 1024, 0, 0, 1024, 0, 0, 1024, -256};
  const S32 tex[6] = {};
  tsDisplay_VertexPointer(d(), 3, 5, 12, verts);
  tsDisplay_TexCoordPointer(d(), 2, 5, 8, tex);
  tsDisplay_SetVertexBuffers(d(), tv_, sv_, 3);
  d()->RenderMode = tsRM_FULL;  // the last vertex is 0.125 below: 30 rows down
  ASSERT_EQ(tsDisplay_ProcessVertices(d(), 0, 3), 1);
  const S32 indices[3] = {0, 1, 2};
  tsDisplay_DrawLineStrip(d(), 2, indices);
  std::set<std::pair<int, int>> want = Row(240, 200, 399);
  for (int y = 240; y < 270; ++y) want.insert({400, y});
  EXPECT_EQ(Inked(), want);
}

}  // namespace
