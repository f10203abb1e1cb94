// A picture of a view's meshes: the lake refined from a fixed camera through the flat interface,
// every triangle drawn as a closed line strip in perspective into an 800 x 480 picture, compared
// with the reviewed golden: fine near the viewer, coarse far off.
#include <math.h>

#include <vector>

#include "DamLib.h"
#include "canvas.h"
#include "dam_fixture.h"
#include "golden.h"

using namespace dam_test;

namespace {

struct Vec {
  double x, y, z;
};
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a)
{
  // The length must not be 0; for the side vector below this means that the view may not point
  // straight up or down.
  const double l = sqrt(Dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

// Bresenham, clipped to the picture.
void Line(Canvas& c, int x0, int y0, int x1, int y1, COLOR colour)
{
  // dy is kept negative, so one error term serves both axes and every direction.
  const int dx = abs(x1 - x0), dy = -abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  // The limit bounds the work for end points projected far outside; a line within the picture
  // needs at most 800 passes.
  for (int guard = 0; guard < 4000; guard++) {
    if (G_BMP_bInClip(c.bmp, x0, y0)) *G_BMP_pLogical(c.bmp, x0, y0) = colour;
    if (x0 == x1 && y0 == y1) break;
    // Taken once before both tests, because the first changes err. From (0,0) to (2,1) the first
    // pass moves both ways to (1,1), the second only x.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

}  // namespace

TEST(MeshPicture, TheLakeFromAFixedCamera)
{
  Root();
  ShutDownDamLib();
  // Static, so the memory is still there for the library if a failed assertion leaves the test
  // before the shutdown.
  static std::vector<U8> load(1 << 20), blocks((size_t)4096 * 4096);
  ASSERT_EQ(1, InitDamLib((U32)load.size(), load.data(), 4096, 4096, blocks.data()));
  const std::string charts = Lake("plain");
  ASSERT_EQ(1, OpenDataset((charts + "LAKE.DDS").c_str()));
  SetDataPath((charts + "3D/").c_str());
  for (int t = 0; t < GetTileNum(); t++) ASSERT_EQ(1, LoadTile(t));
  const Vec eye = {300, 200, 60}, dir = {1, 0.6, -0.25};
  SetCameraPos((F32)eye.x, (F32)eye.y, (F32)eye.z);
  SetCameraViewDirection((F32)dir.x, (F32)dir.y, (F32)dir.z);
  SetFieldOfViewParams(60, 45, 800);
  SetScreenError(3.0f);
  SetVerticalExageration(2.0f);

  int tiles[64];
  const int n = GetTilesInViewFrustum(100000.0f, tiles, 64);
  ASSERT_GT(n, 4);
  // The dataset has 32 tiles, so some must have been left out of the view.
  ASSERT_LT(n, 32);
  // Forward, right and up axes of the view; u is already of unit length because s and f are
  // perpendicular unit vectors.
  const Vec f = Unit(dir), s = Unit(Cross(f, {0, 0, 1})), u = Cross(s, f);
  // Half the width over the tangent of half the 60 degrees, about 692.8, so the edge of the view
  // meets the edge of the picture.
  const double focal = 400 / tan(M_PI / 6);
  Canvas c(800, 480, 0);
  std::vector<F32> v(3 * 20000);
  int left = 20000, triangles = 0;
  for (int i = 0; i < n && left > 3; i++) {
    // Each tile overwrites the vertices of the one before; only the allowance left is shared
    // between them.
    const int got = RefineTileMesh(tiles[i], v.data(), nullptr, nullptr, nullptr, left);
    left -= got;
    const COLOR colour = (COLOR)(0x07E0 | ((tiles[i] * 5) % 32) << 11 | (31 - (tiles[i] * 7) % 32));
    for (int k = 0; k + 2 < got; k += 3) {
      int px[3], py[3];
      bool ahead = true;
      for (int j = 0; j < 3; j++) {
        const Vec d = Sub({v[3 * (k + j)], v[3 * (k + j) + 1], v[3 * (k + j) + 2]}, eye);
        const double depth = Dot(d, f);
        // One corner too near or behind the viewer drops the whole triangle, since dividing by its
        // depth would throw it far off or mirror it.
        ahead = ahead && depth > 1;
        px[j] = (int)lround(400 + focal * Dot(d, s) / depth);
        py[j] = (int)lround(240 + focal * Dot(d, u) / depth);  // rows count up from the bottom
      }
      if (!ahead) continue;
      triangles++;
      for (int j = 0; j < 3; j++) Line(c, px[j], py[j], px[(j + 1) % 3], py[(j + 1) % 3], colour);
    }
  }
  // Makes sure that the picture compared is not nearly empty.
  EXPECT_GT(triangles, 500);
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "lake_view_meshes"));
  ShutDownDamLib();
}
