// Lake-map texts at a point: the depth under or near it, then the largest lake; the depth at a
// point as a number. Points come from the generator's own pixel values.
#include <math.h>

#include "TvmObjText.h"
#include "lakecard_fixture.h"

using namespace cl_test;

namespace {

class AtPoint : public Card {
 protected:
  void SetUp() override
  {
    Card::SetUp();
    ASSERT_NE(0, Open(LakeCard("plain")));
    MaxNamesPerTile = 10;  // as a render's name pass leaves it
  }
  // The generator's pixel value at level g under the whole-metre point (x, y), offset by pixels.
  static int Pixel(int g, int x, int y, int dx = 0, int dy = 0)
  {
    const double m = lakecard::MetresPerPixel(g);
    const double px = floor((x - lakecard::kOriginE) / m) + dx, py = floor((y - lakecard::kOriginN) / m) + dy;
    return lakecard::PixelAt(g, lakecard::kOriginE + (px + 0.5) * m, lakecard::kOriginN + (py + 0.5) * m);
  }
  static bool Contour(int v) { return v >= 9; }
  std::vector<std::string> Texts(int x, int y, double radius, double scale, std::vector<int>* kinds, int size = 40)
  {
    std::vector<std::string> out;
    OBJTEXTENUMREC* h;
    EXPECT_EQ(1, TVMBeginEnumObjectsText(x, y, radius, scale, &h));
    char text[64];
    for (int n = 0; n < 5 && TVMEnumNextObjectText(h, text, size); ++n) {
      out.push_back(text);
      kinds->push_back(h->kind);
    }
    TVMEndEnumObjectsText(h);
    return out;
  }
};

}  // namespace

TEST_F(AtPoint, SingleDepthThenTheLake)
{
  int x = 500010;
  const int y = 5000010;
  while (!Contour(Pixel(8, x, y)) && x > 499800) --x;
  ASSERT_TRUE(Contour(Pixel(8, x, y)));
  const int depth = 5 * (Pixel(8, x, y) - 9);
  std::vector<int> kinds;
  const int free = ClFreeMemorySize();
  const auto got = Texts(x, y, 120, 0.25, &kinds);
  EXPECT_EQ(free, ClFreeMemorySize());
  ASSERT_EQ(2u, got.size());  // the third call gives 0
  EXPECT_EQ(std::to_string(depth) + " feet ", got[0]);
  EXPECT_EQ(1, kinds[0]);
  EXPECT_EQ("BOWL LAKE", got[1]);
  EXPECT_EQ(0, kinds[1]);
}

TEST_F(AtPoint, SingleDepthNearBeatsTheRangeUnderThePoint)
{
  int x = 500010, y = 5000010;
  bool found = false;
  for (x = 499990; x > 499800 && !found; --x) {
    if (Contour(Pixel(8, x, y)) || Pixel(8, x, y) == 0) continue;
    for (int dx = 1; dx < 5 && !found; ++dx)
      for (int dy = 1; dy < 5 && !found; ++dy)
        found = Contour(Pixel(8, x, y, dx, dy)) || Contour(Pixel(8, x, y, -dx, dy)) ||
                Contour(Pixel(8, x, y, dx, -dy)) || Contour(Pixel(8, x, y, -dx, -dy));
  }
  ASSERT_TRUE(found);
  ++x;
  std::vector<int> kinds;
  const auto got = Texts(x, y, 2.5, 0.25, &kinds);  // a radius of 10 pixels
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(1, kinds[0]) << got[0];
  EXPECT_EQ(std::string::npos, got[0].find(" to "));
}

TEST_F(AtPoint, CoarserThanTheDepthLevelsGivesTheLake)
{
  std::vector<int> kinds;
  const auto got = Texts(500000, 5000000, 100, 4, &kinds);
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ("BOWL LAKE", got[0]);
}

TEST_F(AtPoint, SizeZeroSkipsTheDepthSearch)
{
  std::vector<int> kinds;
  const auto got = Texts(500250, 5000000, 2.5, 0.25, &kinds, 0);
  for (int k : kinds) EXPECT_EQ(0, k);
}

TEST_F(AtPoint, DepthAsANumber)
{
  ASSERT_EQ(3, Pixel(6, 500250, 5000000));  // band 2: 10 to 15 feet
  const double p[2] = {500250.2, 5000000.4};
  EXPECT_DOUBLE_EQ(12.5, GetDepthAtPoint(p));
  const double land[2] = {500400, 5000000};
  EXPECT_DOUBLE_EQ(0, GetDepthAtPoint(land));
  int x = 500010;
  while (!Contour(Pixel(6, x, 5000010)) && x > 499800) --x;
  const double line[2] = {(double)x, 5000010};
  EXPECT_DOUBLE_EQ(5 * (Pixel(6, x, 5000010) - 9), GetDepthAtPoint(line));
}
