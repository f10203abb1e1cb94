// A ring clipped to the area fill's screen box and handed to the fill of the raster graphics:
// what reaches the fill, the limits, and the filled area against python3-shapely's intersection
// of the ring with the box.
// Compiled alone: its picture size W is the name of the wide-text helper of wide_fixture.h.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "u_poly.h"

namespace {

enum { W = 100, H = 80 };

struct Fill {
  std::unique_ptr<GL_POLYFILL> f{new GL_POLYFILL};
  std::vector<UINT32> mask = std::vector<UINT32>((size_t)((W + 31) / 32) * H);
  Fill()
  {
    EXPECT_EQ(gr_PolyFillInit(f.get(), PIXELDIM{W, H}, (VSCREENPTR)mask.data()), GP_SUCCESS);
    EXPECT_EQ(gr_PolyFillStart(f.get(), nullptr, 1), GP_SUCCESS);
  }
  ERRORCODE Add(const std::vector<POINT>& ring) { return U_POLY_eClipSegment(f.get(), ring.data(), (S32)ring.size()); }
  // The pixels the fill sets for what was added.
  long Area()
  {
    EXPECT_TRUE(gp_Accepted(gr_PolyFillProcess(f.get(), nullptr)));
    long n = 0;
    for (UINT32 w : mask) n += std::popcount(w);
    return n;
  }
};

// The edges in the fill's table, as (first row, end row, x at the first row) in whole pixels.
std::vector<std::string> Edges(const GL_POLYFILL& f)
{
  std::vector<std::string> out;
  for (SINT i = 0; i < f.gtblnoedges; i++)
    out.push_back(std::to_string(f.edgestable.ymin[i]) + "-" + std::to_string(f.edgestable.ymax[i]) + "@" +
                  std::to_string(f.edgestable.xval[i] / 1024));
  return out;
}

TEST(UPolyFill, ARingPartlyOutsideIsClippedToTheScreenBoxWithRepeatsMerged)
{
  // A square from (-20, 10) to (30, 40): its left part lies off the box, and its repeated
  // corner points give no extra edge.
  Fill a;
  EXPECT_EQ(a.Add({{-20, 10}, {30, 10}, {30, 10}, {30, 40}, {-20, 40}, {-20, 40}}), GP_SUCCESS);
  // rows from the top: y 40 is row 39, y 10 row 69; the left edge runs at x 0
  EXPECT_EQ(Edges(*a.f), (std::vector<std::string>{"39-69@30", "39-69@0"}));
  EXPECT_EQ(a.Area(), 30L * 30);
  // the same ring wholly inside, moved right: its own left edge
  Fill b;
  EXPECT_EQ(b.Add({{10, 10}, {30, 10}, {30, 40}, {10, 40}}), GP_SUCCESS);
  EXPECT_EQ(Edges(*b.f), (std::vector<std::string>{"39-69@30", "39-69@10"}));
}

TEST(UPolyFill, RingsOneAfterAnotherEachGiveTheirOwnEdges)
{
  // A ring of 100,000 points, most of them zigzagging below the box (longer than the room each
  // drawing thread keeps between rings), then small rings inside and across the box: nothing
  // of one ring reaches the next.
  std::vector<POINT> zigzag = {{10, 10}, {30, 10}, {30, 40}, {10, 40}};
  for (int i = 0; i < 100000; i++) zigzag.push_back({10 + i % 2, i % 2 ? -5 : -10});
  Fill a;
  EXPECT_EQ(a.Add(zigzag), GP_SUCCESS);
  EXPECT_GT(a.f->gtblnoedges, 0);
  // inside, its corners repeated and its first point repeated at the end
  Fill b;
  EXPECT_EQ(b.Add({{10, 10}, {10, 10}, {30, 10}, {30, 40}, {30, 40}, {10, 40}, {10, 10}}), GP_SUCCESS);
  EXPECT_EQ(Edges(*b.f), (std::vector<std::string>{"39-69@30", "39-69@10"}));
  Fill c;
  EXPECT_EQ(c.Add({{-20, 10}, {30, 10}, {30, 40}, {-20, 40}}), GP_SUCCESS);
  EXPECT_EQ(Edges(*c.f), (std::vector<std::string>{"39-69@30", "39-69@0"}));
}

TEST(UPolyFill, FewerThanTwoPointsLeftAddNothing)
{
  const std::vector<std::vector<POINT>> rings = {
      {{-30, -30}, {-10, -30}, {-10, -5}},         // wholly off the box
      {{-10, -10}, {0, 0}, {-10, 0}},              // touching it in one corner
      {{5, 5}},                                    // one point
      {{150, 20}, {200, 20}, {200, 60}, {150, 60}},  // wholly right of it
  };
  for (const auto& r : rings) {
    Fill f;
    EXPECT_EQ(f.Add(r), GP_SUCCESS);
    EXPECT_EQ(f.f->gtblnoedges, 0);
  }
  Fill f;
  EXPECT_EQ(U_POLY_eClipSegment(f.f.get(), nullptr, 4), GP_SUCCESS);
}

TEST(UPolyFill, AFullEdgeTableGivesItsError)
{
  Fill f;
  f.f->gtblnoedges = GL_MAX_EDGES - 3;
  EXPECT_EQ(f.Add({{10, 10}, {30, 10}, {30, 40}, {10, 40}}), GR_EDGES_FULL);
}

// Whether python3-shapely can be asked at all (python3 there and the module importable).
bool ShapelyInstalled(void)
{
  return access("/usr/bin/python3", X_OK) == 0 && system("/usr/bin/python3 -c 'import shapely' 2>/dev/null") == 0;
}

// The area of the ring's intersection with the box (0, 0)-(W - 1, H - 1) and the length of its
// outline, by python3-shapely; false, with what it said, when the helper failed.
bool ShapelyIntersection(const std::vector<POINT>& ring, double* pArea, double* pLength, std::string* error)
{
  std::string pts;
  for (const POINT& p : ring) pts += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "),";
  const std::string cmd = "/usr/bin/python3 -c 'from shapely.geometry import Polygon, box\n"
                          "g = Polygon([" + pts + "]).buffer(0).intersection(box(0, 0, " + std::to_string(W - 1) + ", " +
                          std::to_string(H - 1) + "))\nprint(g.area, g.length)' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return *error = "popen failed", false;
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, p) != nullptr) out += buf;
  const int status = pclose(p);
  if (status != 0 || sscanf(out.c_str(), "%lf %lf", pArea, pLength) != 2)
    return *error = "status " + std::to_string(status) + ": " + out, false;
  return true;
}

TEST(UPolyFill, FilledAreasOfClippedTrianglesAndConcaveRingsMatchShapely)
{
  const std::vector<std::vector<POINT>> rings = {
      {{-40, -20}, {70, 30}, {10, 120}},                                   // a triangle over three sides
      {{50, -30}, {140, 40}, {60, 100}},                                   // over the right, top and bottom
      {{20, 10}, {80, 10}, {80, 70}, {20, 70}},                            // wholly inside
      {{-30, 5}, {130, 5}, {130, 75}, {50, 30}, {-30, 75}},                // concave, cut left and right
      {{10, -50}, {40, -50}, {40, 60}, {60, 60}, {60, -50}, {90, -50}, {90, 150}, {10, 150}},  // a U over two sides
      {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}},                    // covering the whole box
  };
  if (!ShapelyInstalled()) GTEST_SKIP() << "python3-shapely is not installed (scripts/deps.sh installs it)";
  for (size_t i = 0; i < rings.size(); i++) {
    SCOPED_TRACE(i);
    double area = 0, length = 0;
    std::string error;
    ASSERT_TRUE(ShapelyIntersection(rings[i], &area, &length, &error)) << error;
    Fill f;
    ASSERT_EQ(f.Add(rings[i]), GP_SUCCESS);
    // the pixel-centre rule may take or leave a pixel along every piece of the outline
    EXPECT_NEAR((double)f.Area(), area, length) << "shapely area " << area;
  }
}

}  // namespace
