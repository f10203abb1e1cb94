// The terrain camera: its defaults, the frustum planes a view direction gives, the box test with
// and without a distance limit, and the visible tiles of generated datasets.
#include <math.h>

#include <vector>

#include "CDamCamera.h"
#include "DamAngle.h"
#include "dam_fixture.h"

using namespace dam_test;

namespace {

class Camera : public Terrain {
 protected:
  void SetUp() override
  {
    Terrain::SetUp();
    DamCamera_DamCamera(&cam);
  }
  DamCamera cam;
};

bool PlanesAreZero(const DamCamera& c)
{
  for (const auto& p : c.planes)
    for (S32 v : p)
      if (v != 0) return false;
  return true;
}

}  // namespace

TEST_F(Camera, DefaultsAndNoPlanesBeforeAViewDirection)
{
  EXPECT_EQ(2000, cam.position[2]);
  EXPECT_EQ(64, cam.viewDir[1]);
  EXPECT_EQ(43, cam.halfFovH);
  EXPECT_EQ(21, cam.halfFovV);
  EXPECT_EQ(64, cam.exaggeration);
  EXPECT_EQ(24, cam.screenError);
  EXPECT_EQ(4800, cam.projDistance);
  EXPECT_EQ(256, cam.w3dScale);
  EXPECT_FLOAT_EQ(-0.57735f, cam.lightDir[1]);
  EXPECT_TRUE(PlanesAreZero(cam));
  // every box of non-zero plan extents passes, wherever it is
  const IPoint3d behind = {0, -100000, 0};
  EXPECT_EQ(1, DamCamera_BoxIsInViewFrustum(&cam, &behind, 8, 8, 0, 0));
  EXPECT_EQ(0, DamCamera_BoxIsInViewFrustum(&cam, &behind, 0, 8, 0, 0));
  EXPECT_EQ(0, DamCamera_BoxIsInViewFrustum(&cam, &behind, 8, 0, 0, 0));
}

TEST_F(Camera, ViewDirectionsGiveThePlanes)
{
  DamCamera_SetViewDirection(&cam, 0, 0, -1);
  EXPECT_EQ(0, cam.viewDir[0]);
  EXPECT_EQ(0, cam.viewDir[1]);
  EXPECT_EQ(-64, cam.viewDir[2]);
  // side (-64, 0, 0), up (0, -64, 0)
  const S32 d[3] = {0, 0, -64}, r[3] = {-64, 0, 0}, u[3] = {0, -64, 0};
  const S32 sH = sinTable[43], cH = cosTable[43], sV = sinTable[21], cV = cosTable[21];
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ((-sH * d[k] - cH * r[k]) >> 8, cam.planes[0][k]) << k;
    EXPECT_EQ((-sH * d[k] + cH * r[k]) >> 8, cam.planes[1][k]) << k;
    EXPECT_EQ((-sV * d[k] + cV * u[k]) >> 8, cam.planes[2][k]) << k;
    EXPECT_EQ((-sV * d[k] - cV * u[k]) >> 8, cam.planes[3][k]) << k;
  }
  DamCamera_SetViewDirection(&cam, 0, 2, 0);  // normalised first
  EXPECT_EQ(0, cam.viewDir[0]);
  EXPECT_EQ(64, cam.viewDir[1]);
  EXPECT_EQ(0, cam.viewDir[2]);

  // looking north from the origin: a box ahead is seen, one behind or far to the side is not
  const IPoint3d ahead = {0, 8000, 2000}, behind = {0, -8000, 2000}, aside = {80000, 800, 2000};
  EXPECT_EQ(1, DamCamera_BoxIsInViewFrustum(&cam, &ahead, 80, 80, 8, 0));
  EXPECT_EQ(0, DamCamera_BoxIsInViewFrustum(&cam, &behind, 80, 80, 8, 0));
  EXPECT_EQ(0, DamCamera_BoxIsInViewFrustum(&cam, &aside, 80, 80, 8, 0));
  // a distance limit drops a far box inside the frustum; the box's margin counts
  EXPECT_EQ(0, DamCamera_BoxIsInViewFrustum(&cam, &ahead, 80, 80, 8, 7000));
  EXPECT_EQ(1, DamCamera_BoxIsInViewFrustum(&cam, &ahead, 80, 80, 8, 8000));
  EXPECT_EQ(1, DamCamera_BoxIsInViewFrustum(&cam, &ahead, 64 * 64, 80, 0, 7000));
}

TEST_F(Camera, CardSizedBoxesDoNotOverflow)
{
  DamCamera_SetViewDirection(&cam, 0, 1, 0);
  const IPoint3d far = {0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF};
  EXPECT_EQ(1, DamCamera_BoxIsInViewFrustum(&cam, &far, 1, 1, 0x7FFFFFFF, 0));
  EXPECT_EQ(0, DamCamera_BoxIsInViewFrustum(&cam, &far, -1, 1, 0x7FFFFFFF, 5));  // a negative margin
}

TEST_F(Camera, LightDirections)
{
  DamCamera_SetLightDir(&cam, 0, 0, 0);
  EXPECT_EQ(0.0f, cam.lightDir[0]);
  EXPECT_EQ(0.0f, cam.lightDir[1]);
  EXPECT_EQ(0.0f, cam.lightDir[2]);
  DamCamera_SetLightDir(&cam, 0, 3, 4);
  EXPECT_FLOAT_EQ(0.6f, cam.lightDir[1]);
  EXPECT_FLOAT_EQ(0.8f, cam.lightDir[2]);
}

TEST_F(Camera, VisibleTilesOfTheLake)
{
  for (bool supertiles : {false, true}) {
    gen_terrain::Options o;
    o.supertiles = supertiles;
    ASSERT_TRUE(Open(Lake(supertiles ? "supertiles" : "plain", o)));
    DamCamera_DamCamera(&gDamCamera);
    // no planes yet: every tile, in table or supertile order
    std::vector<int> all(64, -1);
    const int n = DamCamera_GetTilesInViewFrustum(&gDamCamera, 0, all.data(), 64);
    ASSERT_EQ(32, n);
    std::vector<int> order;
    if (supertiles) {
      for (int s = 0; s < gDatasetMgr.supertileCount; s++)
        for (int j = 0; j < gDatasetMgr.supertiles[s].tileCount; j++)
          order.push_back(gDatasetMgr.supertiles[s].tileStart + gDatasetMgr.supertiles[s].tileBase + j);
    } else {
      for (int t = 0; t < 32; t++) order.push_back(t);
    }
    EXPECT_EQ(order, std::vector<int>(all.begin(), all.begin() + n));
    int three[4] = {-1, -1, -1, -1};
    EXPECT_EQ(3, DamCamera_GetTilesInViewFrustum(&gDamCamera, 0, three, 3));
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), std::vector<int>(three, three + 3));
    EXPECT_EQ(-1, three[3]);
    EXPECT_EQ(0, DamCamera_GetTilesInViewFrustum(&gDamCamera, 0, three, 0));

    // above the lake's south-west corner looking north-east and down: the corner's tile is
    // seen, tiles behind the viewer are not
    gDamCamera.position[0] = 8 * 700, gDamCamera.position[1] = 8 * 700, gDamCamera.position[2] = 8 * 200;
    DamCamera_SetViewDirection(&gDamCamera, 1, 1, -0.3f);
    const int seen = DamCamera_GetTilesInViewFrustum(&gDamCamera, 0, all.data(), 64);
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, 32);
    const int corner = gen_terrain::TileNumber(o, 0, 0), far = gen_terrain::TileNumber(o, 7, 3);
    EXPECT_EQ(0, DamCamera_TileIsInViewFrustum(&gDamCamera, corner, 0));
    EXPECT_EQ(1, DamCamera_TileIsInViewFrustum(&gDamCamera, far, 0));
    EXPECT_EQ(0, DamCamera_TileIsInViewFrustum(&gDamCamera, far, 8 * 500));  // beyond the limit
    // a tile without plan extent is never visible
    gDatasetMgr.tilesFix[far].x1 = gDatasetMgr.tilesFix[far].x0;
    EXPECT_EQ(0, DamCamera_TileIsInViewFrustum(&gDamCamera, far, 0));
    DatasetMgr_CloseDataset(&gDatasetMgr);
  }
}
