// Mesh refinement and point queries over the generated lake: full refinement covers a tile
// exactly at the generator's heights, budgets and index slots, the indexed forms against the
// list forms, texture coordinates of the fixed forms, queries on and between grid points, and
// profiles over a tile and over a dataset.
#include <math.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "CDamCamera.h"
#include "CDamMesh.h"
#include "dam_fixture.h"
#include "source_path.h"

using namespace dam_test;

namespace {

const int kCells = gen_terrain::kGridSize - 1;

class Mesh : public Terrain {
 protected:
  void SetUp() override
  {
    Terrain::SetUp();
    DamCamera_DamCamera(&gDamCamera);
    gDamCamera.exaggeration = 16;  // 2.0
    gDamCamera.screenError = 0;    // every node refined
  }
  // Tile (tx, ty) of the plain lake, loaded.
  DamTile* Tile(int tx, int ty)
  {
    if (!gDatasetMgr.isOpen && !Open(Lake("plain"))) return nullptr;
    return Loaded(gen_terrain::TileNumber(gen_terrain::Options{}, tx, ty));
  }
  std::vector<IPoint3d> verts = std::vector<IPoint3d>(200000);
};

S64 Area2(const IPoint3d& a, const IPoint3d& b, const IPoint3d& c)
{
  return ((S64)b.x - a.x) * ((S64)c.y - a.y) - ((S64)b.y - a.y) * ((S64)c.x - a.x);
}

}  // namespace

TEST_F(Mesh, FullRefinementCoversTheTileAtTheLakesHeights)
{
  DamTile* t = Tile(2, 1);
  ASSERT_NE(nullptr, t);
  const int n = DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, nullptr, (S32)verts.size());
  ASSERT_GT(n, 0);
  ASSERT_EQ(0, n % 3);
  const S64 step = t->gridStep;
  S64 area = 0;
  for (int i = 0; i < n; i += 3) area += std::llabs(Area2(verts[i], verts[i + 1], verts[i + 2]));
  EXPECT_EQ(2 * (kCells * step) * (kCells * step), area);  // doubled: the plan areas sum to the tile's
  std::set<std::pair<S32, S32>> corners;
  for (int i = 0; i < n; i++) {
    const IPoint3d& v = verts[i];
    ASSERT_GE(v.x, t->x0);
    ASSERT_LE(v.x, t->x1);
    ASSERT_GE(v.y, t->y0);
    ASSERT_LE(v.y, t->y1);
    EXPECT_EQ(0, (v.x - t->x0) % step);
    const S32 want = (16 * gen_terrain::HeightFixed(v.x / 8.0, v.y / 8.0)) >> 3;
    EXPECT_NEAR(want, v.z, 2) << v.x / 8.0 << "," << v.y / 8.0;
    corners.insert({v.x, v.y});
  }
  EXPECT_GT(corners.size(), (size_t)(kCells + 1) * 4);  // finer than the tile's edges
}

TEST_F(Mesh, BudgetsAndTheIndexedForms)
{
  DamTile* t = Tile(1, 2);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(0, DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, nullptr, 3));  // no triangle fits
  EXPECT_EQ(6, DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, nullptr, 7));  // both trees' first
  const int n = DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, nullptr, (S32)verts.size());
  const std::vector<IPoint3d> list(verts.begin(), verts.begin() + n);

  std::vector<S32> idx(100000, -1);
  S32 count = -1;
  DamIndexDesc d = {idx.data(), (S32)idx.size(), &count};
  const int m = DamTile_RefineTileStrip_Fix(t, verts.data(), nullptr, nullptr, (S32)verts.size(), &d);
  ASSERT_EQ(n, count);  // one index per list vertex
  ASSERT_LT(m, n);
  for (int i = 0; i < n; i++) {
    ASSERT_GE(idx[i], 0);
    ASSERT_LT(idx[i], m);
    EXPECT_EQ(list[i].x, verts[idx[i]].x) << i;
    EXPECT_EQ(list[i].y, verts[idx[i]].y) << i;
    EXPECT_EQ(list[i].z, verts[idx[i]].z) << i;
  }
  // two triangles sharing an edge: 3 new vertices, then 1
  EXPECT_EQ((std::vector<S32>{0, 1, 2}), std::vector<S32>(idx.begin(), idx.begin() + 3));
  EXPECT_EQ(1, std::count_if(idx.begin() + 3, idx.begin() + 6, [](S32 i) { return i == 3; }));
  EXPECT_EQ(2, std::count_if(idx.begin() + 3, idx.begin() + 6, [](S32 i) { return i < 3; }));
  // index slots run out as the budget does: only while more than 3 are left
  d.capacity = 4;
  EXPECT_EQ(3, DamTile_RefineTileStrip_Fix(t, verts.data(), nullptr, nullptr, (S32)verts.size(), &d));
  EXPECT_EQ(3, count);
  d.capacity = 3;
  EXPECT_EQ(0, DamTile_RefineTileStrip_Fix(t, verts.data(), nullptr, nullptr, (S32)verts.size(), &d));
}

TEST_F(Mesh, FloatFormsConvertPositionsNormalsWaterAndTextureCoordinates)
{
  DamTile* t = Tile(3, 1);
  ASSERT_NE(nullptr, t);
  const int budget = 30000;
  const int n = DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, nullptr, budget);
  std::vector<F32> f(3 * budget), normals(3 * budget), water(budget), uv(2 * budget);
  ASSERT_EQ(n, DamTile_RefineTileMesh(t, f.data(), normals.data(), water.data(), uv.data(), budget));
  for (int i = 0; i < n; i++) {
    EXPECT_FLOAT_EQ(verts[i].x / 8.0f, f[3 * i]);
    EXPECT_FLOAT_EQ(verts[i].y / 8.0f, f[3 * i + 1]);
    EXPECT_FLOAT_EQ(verts[i].z / 8.0f, f[3 * i + 2]);
    const F32 gx = (f[3 * i] - t->x0 / 8.0f) / (F32)gen_terrain::kGridStep;
    EXPECT_NEAR(gx / kCells, uv[2 * i], 1e-6);
    const F32 len = std::sqrt(normals[3 * i] * normals[3 * i] + normals[3 * i + 1] * normals[3 * i + 1] +
                              normals[3 * i + 2] * normals[3 * i + 2]);
    EXPECT_NEAR(1.0f, len, 1e-4);
    // water 0.5 m everywhere: depth below it, none above it
    const F32 h = f[3 * i + 2] / 2.0f;
    EXPECT_NEAR(std::max(0.0f, (F32)gen_terrain::kWaterLevel - h), water[i], 0.25f) << h;
  }
}

TEST_F(Mesh, FixedTextureCoordinatesOfTheGridEdges)
{
  DamTile* t = Tile(0, 0);
  ASSERT_NE(nullptr, t);
  std::vector<S32> uv(2 * verts.size());
  const int n = DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, uv.data(), (S32)verts.size());
  std::vector<S32> idx(3 * verts.size());
  S32 count = 0;
  DamIndexDesc d = {idx.data(), (S32)idx.size(), &count};
  std::vector<IPoint3d> sv(verts.size());
  std::vector<S32> suv(2 * verts.size());
  const int m = DamTile_RefineTileStrip_Fix(t, sv.data(), nullptr, suv.data(), (S32)sv.size(), &d);
  std::set<S32> listLow, listHigh, stripLow, stripHigh;
  for (int i = 0; i < n; i++) {
    if (verts[i].y == t->y0) listLow.insert(uv[2 * i + 1]);
    if (verts[i].y == t->y1) listHigh.insert(uv[2 * i + 1]);
    if (verts[i].x == t->x1) {
      EXPECT_EQ(65535, uv[2 * i]);
    }
  }
  for (int i = 0; i < m; i++) {
    if (sv[i].y == t->y0) stripLow.insert(suv[2 * i + 1]);
    if (sv[i].y == t->y1) stripHigh.insert(suv[2 * i + 1]);
  }
  EXPECT_EQ(std::set<S32>{65536}, listLow);
  EXPECT_EQ(std::set<S32>{1}, listHigh);
  EXPECT_EQ(std::set<S32>{0}, stripLow);
  EXPECT_EQ(std::set<S32>{65535}, stripHigh);
}

TEST_F(Mesh, ScreenErrorRefinesNearTheViewerAndFrustumDropsWhatIsBehind)
{
  DamTile* t = Tile(2, 2);
  ASSERT_NE(nullptr, t);
  const int full = DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, nullptr, (S32)verts.size());
  gDamCamera.screenError = 24;
  // viewer over the tile's south-west corner looking north-east
  gDamCamera.position[0] = t->x0, gDamCamera.position[1] = t->y0, gDamCamera.position[2] = 8 * 40;
  DamCamera_SetViewDirection(&gDamCamera, 1, 1, -0.4f);
  const int seen = DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, nullptr, (S32)verts.size());
  ASSERT_GT(seen, 0);
  EXPECT_LT(seen, full);
  // the triangles near the viewer are smaller than those far off
  S64 nearArea = 0, farArea = 0;
  int nearCount = 0, farCount = 0;
  for (int i = 0; i < seen; i += 3) {
    const S64 cx = (verts[i].x + verts[i + 1].x + verts[i + 2].x) / 3 - t->x0;
    const S64 cy = (verts[i].y + verts[i + 1].y + verts[i + 2].y) / 3 - t->y0;
    const S64 a = std::llabs(Area2(verts[i], verts[i + 1], verts[i + 2]));
    if (cx + cy < kCells * t->gridStep / 2) nearArea += a, nearCount++;
    if (cx + cy > 3 * kCells * t->gridStep / 2) farArea += a, farCount++;
  }
  ASSERT_GT(nearCount, 0);
  ASSERT_GT(farCount, 0);
  EXPECT_LT(nearArea / nearCount, farArea / farCount);
  // 2 km off, looking away from the tile: the roots are leaves outside the frustum
  gDamCamera.position[0] = t->x0 - 8 * 2000, gDamCamera.position[1] = t->y0 - 8 * 2000;
  DamCamera_SetViewDirection(&gDamCamera, -1, -1, 0);
  EXPECT_EQ(6, DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, nullptr, (S32)verts.size()));
}

TEST_F(Mesh, PointQueries)
{
  DamTile* t = Tile(4, 1);
  ASSERT_NE(nullptr, t);
  damFixed h = 0, w = 0;
  F32 normal[3] = {0, 0, 0};
  // on grid points: the lake's height there
  for (int gx : {0, 5, 17, 64})
    for (int gy : {0, 9, 40, 64}) {
      const S32 x = t->x0 + gx * t->gridStep, y = t->y0 + gy * t->gridStep;
      ASSERT_EQ(1, DamTile_GetMeshValue(t, x, y, 1, &h, &w, normal)) << gx << "," << gy;
      EXPECT_NEAR(gen_terrain::HeightFixed(x / 8.0, y / 8.0), h, 1);
      EXPECT_EQ(1, DamTile_GetMeshValue(t, x - t->x0, y - t->y0, 2, &h, nullptr, nullptr));
      EXPECT_EQ(1, DamTile_GetMeshValue(t, gx * 8, gy * 8, 3, &h, nullptr, nullptr));
    }
  EXPECT_EQ(0, DamTile_GetMeshValue(t, 0, 0, 4, &h, nullptr, nullptr));
  EXPECT_EQ(0, DamTile_GetMeshValue(t, -8, 0, 3, &h, nullptr, nullptr));
  // between grid points: within the corners of the triangle holding the point
  for (int k = 0; k < 200; k++) {
    const S32 px = (k * 37) % (kCells * 8), py = (k * 101 + 3) % (kCells * 8);
    DamFace f;
    const int tree = DamTree_GetMeshValue(&t->trees[0], px, py, &h, &w, normal, &f) ? 0 : 1;
    if (tree == 1) {
      ASSERT_EQ(1, DamTree_GetMeshValue(&t->trees[1], px, py, &h, &w, normal, &f)) << px << "," << py;
    }
    const damFixed lo = std::min({f.z[0], f.z[1], f.z[2]}), hi = std::max({f.z[0], f.z[1], f.z[2]});
    EXPECT_GE(h, lo - 1);
    EXPECT_LE(h, hi + 1);
    EXPECT_EQ(std::max(0, 4 - h), w);  // water 0.5 m
    EXPECT_NEAR(1.0f, std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]), 1e-4);
    F32 face[16];
    ASSERT_EQ(1, DamTile_GetFace2D(t, px, py, face));
    EXPECT_LE(face[12] * 8, px);
    EXPECT_GE(face[14] * 8, px);
    EXPECT_FLOAT_EQ(face[2] - face[0], face[6]);
  }
  // the diagonal the two trees share is answered by tree 0
  const DamTree& t0 = t->trees[0];
  const S32 mx = (t0.lx + t0.rx) * 4, my = (t0.ly + t0.ry) * 4;
  DamFace f0;
  EXPECT_EQ(1, DamTree_GetMeshValue(&t->trees[0], mx, my, &h, nullptr, nullptr, &f0));
  damFixed h1 = 0;
  EXPECT_EQ(1, DamTree_GetMeshValue(&t->trees[1], mx, my, &h1, nullptr, nullptr, nullptr));
  damFixed ht = 0;
  EXPECT_EQ(1, DamTile_GetMeshValue(t, mx, my, 3, &ht, nullptr, nullptr));
  EXPECT_EQ(h, ht);
}

TEST_F(Mesh, ProfilesOverATileStopAtTheFirstPointOutside)
{
  DamTile* t = Tile(1, 1);
  ASSERT_NE(nullptr, t);
  const F32 x0 = t->x0 / 8.0f, y0 = t->y0 / 8.0f;
  const std::vector<F32> xs = {x0 + 10, x0 + 400, x0 + 100, x0 + 600, x0 + 20};
  const std::vector<F32> ys = {y0 + 300, y0 + 10, y0 + 100, y0 + 50, y0 + 20};
  std::vector<S32> heights(5, -7);
  int i = 0;
  DamTile_GetZProfile(t, xs.data(), ys.data(), 5, heights.data(), &i);
  EXPECT_EQ(3, i);
  for (int k = 0; k < 3; k++) EXPECT_NEAR(gen_terrain::HeightFixed(xs[k], ys[k]), heights[k], 4) << k;
  EXPECT_EQ(-7, heights[3]);
  i = 4;
  DamTile_GetZProfile(t, xs.data(), ys.data(), 5, heights.data(), &i);
  EXPECT_EQ(5, i);
  EXPECT_EQ(-7, heights[3]);
}

TEST_F(Mesh, ADatasetProfileLoadsAndReleasesItsOwnTiles)
{
  gen_terrain::Options o;
  o.name = "WIDE";
  o.tilesX = 10, o.tilesY = 7;
  const std::string charts = Lake("wide", o);
  ASSERT_TRUE(Open(charts, "WIDE"));
  ASSERT_EQ(70, gDatasetMgr.tileCount);
  const int before = gen_terrain::TileNumber(o, 3, 3);
  ASSERT_NE(nullptr, Loaded(before));
  // one sample in every tile's middle, row by row, then a point outside every tile
  std::vector<F32> xs, ys;
  for (int ty = 0; ty < 7; ty++)
    for (int tx = 0; tx < 10; tx++)
      xs.push_back((F32)((tx + 0.3) * gen_terrain::kTileMetres)), ys.push_back((F32)((ty + 0.6) * gen_terrain::kTileMetres));
  xs.push_back(-100), ys.push_back(-100);
  std::vector<S32> heights(xs.size(), -7);
  EXPECT_EQ(1, DatasetMgr_GetZProfile(&gDatasetMgr, xs.data(), ys.data(), (int)xs.size(), heights.data()));
  for (size_t k = 0; k + 1 < xs.size(); k++) EXPECT_NEAR(gen_terrain::HeightFixed(xs[k], ys[k]), heights[k], 4) << k;
  EXPECT_EQ(0, heights.back());
  EXPECT_EQ(1, gDatasetMgr.loadedCount);
  EXPECT_NE(nullptr, DatasetMgr_Tile(&gDatasetMgr, before));
  DatasetMgr_CloseDataset(&gDatasetMgr);

  // a tile that cannot be loaded ends the walk, the heights after it unwritten
  const std::string copy = NewDir("wide-cut") + "CHARTS/";
  std::filesystem::copy(Real(charts), Real(copy), std::filesystem::copy_options::recursive);
  ASSERT_TRUE(Open(copy, "WIDE"));
  char path[DAM_PATH];
  U64 record = 0;
  DatasetMgr_GetTileFileInfo(&gDatasetMgr, gen_terrain::TileNumber(o, 5, 0), path, &record);
  std::filesystem::resize_file(Real(path), 50);
  std::fill(heights.begin(), heights.end(), -7);
  EXPECT_EQ(0, DatasetMgr_GetZProfile(&gDatasetMgr, xs.data(), ys.data(), (int)xs.size(), heights.data()));
  EXPECT_NE(-7, heights[4]);
  EXPECT_EQ(-7, heights[5]);
  EXPECT_EQ(0, gDatasetMgr.loadedCount);
}

// A fuzzed tile record (8,466 bytes) of 12 levels whose nodes name the same records as their
// children: a tree of 2^24 paths in a few blocks, which took minutes to walk. The walk goes no
// deeper than the tile's levels and ends once no triangle can be emitted: the budget is filled
// with the halves of level-12 nodes, none of the degenerate triangles of deeper ones.
TEST_F(Mesh, RecordsThatShareTheirChildrenAreRefinedNoDeeperThanTheTilesLevels)
{
  const std::string charts = LakeCopy("shared-children");
  WriteReal(Real(charts + "3D/T001.dam"),
            ReadReal(source_path::Source("tests/fixtures/dam_tile_records_sharing_their_children.dam")));
  ASSERT_TRUE(Open(charts));
  DamTile* t = Loaded(1);
  ASSERT_NE(nullptr, t);
  ASSERT_EQ(12, t->levelCount);
  std::vector<S32> idx(3 * 4000);
  S32 count = 0;
  const DamIndexDesc d = {idx.data(), (S32)idx.size(), &count};
  for (bool indexed : {false, true}) {
    const int n = indexed ? DamTile_RefineTileStrip_Fix(t, verts.data(), nullptr, nullptr, 4000, &d)
                          : DamTile_RefineTileMesh_Fix(t, verts.data(), nullptr, nullptr, 4000);
    ASSERT_GT(n, 3000) << indexed;
    const int corners = indexed ? count : n;
    int flat = 0;
    for (int i = 0; i + 2 < corners; i += 3) {
      const auto at = [&](int k) { return verts[indexed ? idx[(size_t)k] : k]; };
      flat += Area2(at(i), at(i + 1), at(i + 2)) == 0;
    }
    EXPECT_EQ(0, flat) << "of " << corners / 3 << " triangles, indexed " << indexed;
  }
}
