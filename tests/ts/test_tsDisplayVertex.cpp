// Vertex transform: batches, clip codes, screen vertices, point projection and the inverse
// row and column queries.
#include <string.h>

#include "h_memory.h"
#include "ts_fixture.h"

namespace {

class tsDisplayVertex : public TsDisplayFixture {
 protected:
  void SetUp() override {
    TsDisplayFixture::SetUp();
    tsDisplay_SetVertexBuffers(d(), tv_, sv_, 8);
    memset(tv_, 0x5A, sizeof tv_);
    memset(sv_, 0x5A, sizeof sv_);
    tsMatrix_Identity(&d()->Combine);
  }
  // The 3-D chart view's set-up: its perspective and a camera 100 units up, 23 degrees down.
  void ChartCamera(S32 pitch = 245396, S32 yaw = 5000) {
    tsDisplay_MatrixMode(d(), TS_PROJECTION);
    tsDisplay_LoadIdentity(d());
    tsDisplay_Perspective(d(), 35.0f, 800.0f / 480.0f, 0.1f, 10000.0f);
    tsDisplay_MatrixMode(d(), TS_MODELVIEW);
    const S32 centre[3] = {0, 100 << 16, 0};
    tsMatrix cam;
    tsMatrix_Set(&cam, yaw, pitch, 0, centre);
    tsDisplay_LoadMatrixx(d(), &cam);
    tsDisplay_CombineMatrices(d());
  }
  S32 Process(const S32* verts, const S32* tex, S32 start, S32 end) {
    tsDisplay_VertexPointer(d(), 3, 5, 12, verts);
    tsDisplay_TexCoordPointer(d(), 2, 5, 8, tex);
    return tsDisplay_ProcessVertices(d(), start, end);
  }

  tsTVertex tv_[8];
  tsVertex sv_[8];
};

TEST_F(tsDisplayVertex, ProjectPointCentresTheOriginAndClampsToTheBorder) {
  struct Case {
    S32 x, z;  // east and altitude, 16.16
    S32 sx, sy;
  };
  const Case cases[] = {
      {0, 0, 400, 240},       {2 << 16, 0, 800, 240},  {-2 << 16, 0, 0, 240},
      {1 << 15, 0, 600, 240}, {0, 1 << 15, 400, 120},  {0, -5 << 16, 400, 480},
  };
  for (const Case& c : cases) {
    S32 sx = -1, sy = -1;
    EXPECT_EQ(tsDisplay_ProjectPoint(d(), c.x, 0, c.z, &sx, &sy), 1);
    EXPECT_EQ(sx, c.sx) << c.x << "," << c.z;
    EXPECT_EQ(sy, c.sy) << c.x << "," << c.z;
  }
}

TEST_F(tsDisplayVertex, PointsAtWZeroAreNeitherProjectedNorVisible) {
  memset(&d()->Combine, 0, sizeof d()->Combine);
  S32 sx = 7, sy = 9;
  EXPECT_EQ(tsDisplay_ProjectPoint(d(), 0, 0, 0, &sx, &sy), 0);
  EXPECT_EQ(sx, 7);
  EXPECT_EQ(sy, 9);
  EXPECT_EQ(tsDisplay_ClipCheck(d(), 0, 0, 0, 0), 0);
}

TEST_F(tsDisplayVertex, ClipCheckTestsOnlyTheMaskedPlanes) {
  // behind the viewer (north -1) and beyond the right plane
  EXPECT_EQ(tsDisplay_ClipCheck(d(), 5 << 16, -1 << 16, 0, 0), 1);
  EXPECT_EQ(tsDisplay_ClipCheck(d(), 0, -1 << 16, 0, TS_CLIP_NEAR), 0);
  EXPECT_EQ(tsDisplay_ClipCheck(d(), 5 << 16, 1 << 15, 0, TS_CLIP_NEAR), 1);
  EXPECT_EQ(tsDisplay_ClipCheck(d(), 5 << 16, 1 << 15, 0, TS_CLIP_RIGHT), 0);
  EXPECT_EQ(tsDisplay_ClipCheck(d(), 0, 2 << 16, 0, TS_CLIP_FAR), 0);
  EXPECT_EQ(tsDisplay_ClipCheck(d(), 1 << 16, 1 << 16, -1 << 16, 0x3F), 1);  // on the planes
}

TEST_F(tsDisplayVertex, EmptyBatchIsSkippedWithoutWriting) {
  const S32 verts[3] = {};
  const S32 tex[2] = {};
  tsTVertex before[8];
  memcpy(before, tv_, sizeof tv_);
  EXPECT_EQ(Process(verts, tex, 0, 0), 0);
  EXPECT_EQ(Process(verts, tex, 2, 1), 0);
  EXPECT_EQ(memcmp(before, tv_, sizeof tv_), 0);
}

TEST_F(tsDisplayVertex, BatchIsSkippedOnlyWhenAllVerticesShareAPlane) {
  // vertex units are 1/32 of a single point: 2048 north is 1.0
  const S32 behind[12] = {0, -100, 0, 10, -200, 0, -10, -300, 0, 0, -1, 0};
  const S32 tex[8] = {};
  EXPECT_EQ(Process(behind, tex, 0, 4), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tv_[i].clip, TS_CLIP_NEAR);
  // one vertex inside, the others outside different planes
  const S32 mixed[12] = {0, 100, 0, 4096, 100, 0, -4096, 100, 0, 0, -100, 0};
  EXPECT_EQ(Process(mixed, tex, 0, 4), 1);
  EXPECT_EQ(tv_[0].clip, 0);
  EXPECT_EQ(tv_[1].clip, TS_CLIP_RIGHT);
  EXPECT_EQ(tv_[2].clip, TS_CLIP_LEFT);
  EXPECT_EQ(tv_[3].clip, TS_CLIP_NEAR);
  EXPECT_EQ(sv_[1].x, 0);
  EXPECT_EQ(sv_[1].y, 0);
}

TEST_F(tsDisplayVertex, VisibleVertexIsDividedAndMappedToTheScreen) {
  // east 0.5 (1024 x 32 / 65536), north 0.25 at w 1
  const S32 verts[6] = {1024, 512, 0, 0, 0, 0};
  const S32 tex[4] = {0, 0, 0xFFFF, 0xFFFF};
  ASSERT_EQ(Process(verts, tex, 0, 2), 1);
  EXPECT_EQ(tv_[0].x, 32768);
  EXPECT_EQ(tv_[0].z, 16384);
  EXPECT_EQ(tv_[0].w, 65536);
  EXPECT_EQ(sv_[0].w, 65536);
  EXPECT_EQ(sv_[0].iw, 65536);
  EXPECT_EQ(sv_[0].x, 600 << 16);
  EXPECT_EQ(sv_[0].y, 240 << 16);
  // the texture's first row lies at the input v = 0xFFFF edge
  EXPECT_EQ(sv_[0].u, 0);
  EXPECT_EQ(sv_[0].v, 0xFFFF);
  EXPECT_EQ(sv_[1].u, 0xFFFF);
  EXPECT_EQ(sv_[1].v, 0);
  EXPECT_EQ(tv_[1].v, 0);
}

TEST_F(tsDisplayVertex, WZeroVertexCarriesOnlyItsOwnBit) {
  d()->Combine.m[3][3] = 0;
  const S32 verts[3] = {5000, -7000, 0};
  const S32 tex[2] = {};
  EXPECT_EQ(Process(verts, tex, 0, 1), 0);
  EXPECT_EQ(tv_[0].clip, TS_CLIP_W_ZERO);
}

TEST_F(tsDisplayVertex, FlatModeIgnoresTheAltitude) {
  ChartCamera();
  const S32 low[3] = {100, 600000, 0};
  const S32 high[3] = {100, 600000, 50000};
  const S32 tex[2] = {};
  ASSERT_EQ(Process(low, tex, 0, 1), 1);
  const tsTVertex tLow = tv_[0];
  const tsVertex sLow = sv_[0];
  Process(high, tex, 0, 1);
  EXPECT_EQ(memcmp(&tLow, &tv_[0], sizeof tLow), 0);
  EXPECT_EQ(memcmp(&sLow, &sv_[0], sizeof sLow), 0);
  d()->RenderMode = tsRM_FULL;
  Process(high, tex, 0, 1);
  EXPECT_LT(sv_[0].y, sLow.y);  // higher points lie higher on the screen
}

TEST_F(tsDisplayVertex, StartVertexSelectsTheLaterEntries) {
  const S32 verts[6] = {0, 0, 0, 1024, 512, 0};
  const S32 tex[4] = {1, 2, 300, 400};
  Process(verts, tex, 1, 2);
  EXPECT_EQ(tv_[0].x, 32768);
  EXPECT_EQ(tv_[0].u, 300);
  EXPECT_EQ(tv_[0].v, 0xFFFF - 400);
}

TEST_F(tsDisplayVertex, ShortArraysAreGrownAndTheUsersLeftAlone) {
  tsDisplay_SetVertexBuffers(d(), tv_, sv_, 2);
  const S32 verts[12] = {0, 100, 0, 1, 100, 0, 2, 100, 0, 3, 100, 0};
  const S32 tex[8] = {};
  memset(tv_, 0x5A, sizeof tv_);
  EXPECT_EQ(Process(verts, tex, 0, 4), 1);
  EXPECT_NE(d()->TVerts, tv_);
  EXPECT_NE(d()->SVerts, sv_);
  EXPECT_EQ(d()->TVertCount, 4);
  EXPECT_EQ(d()->SVertCount, 4);
  EXPECT_EQ(d()->TVerts[3].x, 3 * 32);
  EXPECT_EQ(tv_[0].clip, 0x5A5A5A5A);
  // growing again replaces the renderer's own arrays
  const S32 more[24] = {};
  const S32 moreTex[16] = {};
  Process(more, moreTex, 0, 8);
  EXPECT_EQ(d()->TVertCount, 8);
  H_MEMORY_vFree(d()->TVerts);
  H_MEMORY_vFree(d()->SVerts);
}

TEST_F(tsDisplayVertex, RowAndColumnQueriesInvertTheProjection) {
  ChartCamera(245396, 0);  // with a heading, a ground point's row depends on its east too
  for (S32 row : {94, 125, 479}) {
    S32 north = 0x7EEEEEEE;
    tsDisplay_CalcZ(d(), row, 0, 0, &north);
    ASSERT_NE(north, 0x7EEEEEEE);
    S32 sx, sy;
    ASSERT_EQ(tsDisplay_ProjectPoint(d(), 0, north, 0, &sx, &sy), 1);
    EXPECT_NEAR(sy, row, 1) << "row " << row;
    for (S32 column : {0, 799}) {
      S32 east = 0x7EEEEEEE;
      tsDisplay_CalcX(d(), column, &east, 0, north);
      ASSERT_NE(east, 0x7EEEEEEE);
      ASSERT_EQ(tsDisplay_ProjectPoint(d(), east, north, 0, &sx, &sy), 1);
      // far away 1/w = 2^32 / w keeps few bits (139 at row 94): the projection is off by pixels
      EXPECT_NEAR(sx, column, row < 200 ? 4 : 1) << "row " << row << " column " << column;
      EXPECT_NEAR(sy, row, 1) << "row " << row << " column " << column;
    }
  }
}

TEST_F(tsDisplayVertex, VanishingLineLeavesTheOutputUnchanged) {
  ChartCamera(0);  // level: the ground vanishes on the middle row
  S32 north = 12345;
  tsDisplay_CalcZ(d(), 240, 0, 0, &north);
  EXPECT_EQ(north, 12345);
  // a level view straight along the east axis: no column sees past its own vanishing point
  memset(&d()->Combine, 0, sizeof d()->Combine);
  S32 east = 678;
  tsDisplay_CalcX(d(), 400, &east, 0, 0);
  EXPECT_EQ(east, 678);
  d()->ViewScaleY = 0;  // a view without height
  tsDisplay_CalcZ(d(), 0, 0, 0, &north);
  EXPECT_EQ(north, 12345);
}

}  // namespace
