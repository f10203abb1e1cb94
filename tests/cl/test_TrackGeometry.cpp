// Track geometry: angle normalisation, the lateral offset on straight tracks and bends, knot
// removal, smoothing, resampling, segment intersections, and the card's local correction grid
// read from LLTRAN.txt files written here.
#include <math.h>

#include "TrackGeometry.h"
#include "cl_fixture.h"

using namespace cl_test;

namespace {

class Tracks : public Heap {
 protected:
  DPOINT* Make(std::vector<DPOINT> pts)
  {
    DPOINT* p = (DPOINT*)cl_malloc((unsigned)(pts.size() * sizeof(DPOINT)));
    std::copy(pts.begin(), pts.end(), p);
    return p;
  }
  FTC_CONTOUR Object(std::vector<DPOINT> pts, double offset)
  {
    FTC_CONTOUR o = {};
    o.pdptTrack = Make(pts);
    o.iRawCount = (int)pts.size();
    o.dblOffset = offset;
    return o;
  }
  std::vector<DPOINT> Points(const DPOINT* p, int n) { return std::vector<DPOINT>(p, p + n); }
};

void ExpectPoints(const std::vector<DPOINT>& want, const std::vector<DPOINT>& got, double tol = 1e-6)
{
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(want[i].x, got[i].x, tol) << i;
    EXPECT_NEAR(want[i].y, got[i].y, tol) << i;
  }
}

bool SelfCrossing(const std::vector<DPOINT>& p)
{
  for (size_t i = 0; i + 1 < p.size(); ++i)
    for (size_t j = i + 2; j + 1 < p.size(); ++j) {
      DPOINT a1 = p[i], a2 = p[i + 1], b1 = p[j], b2 = p[j + 1], x;
      const double aa = getazmd(&a1, &a2), ab = getazmd(&b1, &b2);
      if (IntersectLines(&a1, &a2, &aa, &b1, &b2, &ab, &x) && distpd(&x, &a2) > 1e-6 && distpd(&x, &b1) > 1e-6)
        return true;
    }
  return false;
}

TEST(TrackAngles, NormalisationAndRounding)
{
  EXPECT_DOUBLE_EQ(2 * M_PI, BTWNTWOPI(-2 * M_PI));
  EXPECT_DOUBLE_EQ(0, BTWNTWOPI(0));
  EXPECT_NEAR(M_PI / 2, BTWNTWOPI(-3 * M_PI / 2), 1e-12);
  EXPECT_NEAR(M_PI, BTWNTWOPI(3 * M_PI), 1e-12);
  EXPECT_EQ(3, ININT(2.5));
  EXPECT_EQ(-3, ININT(-2.5));
  const double a = 0.1, b = 2 * M_PI - 0.1;
  EXPECT_NEAR(-0.2, DeltaAZ(&a, &b), 1e-12);
  DPOINT o = {0, 0}, n = {0, 5};
  EXPECT_EQ(90, GetAZMInDegrees(&o, &n));
}

TEST(TrackAngles, Intersections)
{
  DPOINT a1 = {0, 0}, a2 = {10, 0}, b1 = {0, 5}, b2 = {10, 5}, c1 = {5, 0}, c2 = {15, 0}, x;
  double h = 0, v = M_PI / 2;
  EXPECT_EQ(0, IntersectLines(&a1, &a2, &h, &b1, &b2, &h, &x));  // parallel
  EXPECT_EQ(0, IntersectLines(&a1, &a2, &h, &c1, &c2, &h, &x));  // collinear
  DPOINT v1 = {4, -3}, v2 = {4, 7}, s1 = {0, 0}, s2 = {10, 10};
  double diag = M_PI / 4;
  ASSERT_EQ(1, IntersectLines(&s1, &s2, &diag, &v1, &v2, &v, &x));  // one of them vertical
  EXPECT_NEAR(4, x.x, 1e-9);
  EXPECT_NEAR(4, x.y, 1e-9);
  ASSERT_EQ(1, IntersectLines(&v1, &v2, &v, &s1, &s2, &diag, &x));
  EXPECT_NEAR(4, x.x, 1e-9);
  EXPECT_NEAR(4, x.y, 1e-9);
  DPOINT far1 = {20, -3}, far2 = {20, 7};
  EXPECT_EQ(0, IntersectLines(&s1, &s2, &diag, &far1, &far2, &v, &x));  // the lines cross beyond the segments
}

TEST_F(Tracks, OffsetOfAStraightTrackAndOfARightAngle)
{
  FTC_CONTOUR o = Object({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 0);
  OffsetTrackPoints(&o);
  ExpectPoints(Points(o.pdptTrack, 4), Points(o.pdptOffsetTrack, o.iOffsetCount));
  o.dblOffset = 2;
  OffsetTrackPoints(&o);
  ExpectPoints({{0, -2}, {10, -2}, {20, -2}, {30, -2}}, Points(o.pdptOffsetTrack, o.iOffsetCount));
  // a left turn offset to the right: the outer side, three points around the corner
  FTC_CONTOUR bend = Object({{0, 0}, {10, 0}, {10, 10}}, 2);
  OffsetTrackPoints(&bend);
  const double r = 2 / sqrt(2.0);
  ExpectPoints({{0, -2}, {10, -2}, {10 + r, -r}, {12, 0}, {12, 10}}, Points(bend.pdptOffsetTrack, bend.iOffsetCount));
  // offset to the left, the inner side: one point on the bisector at the offset distance
  bend.dblOffset = -2;
  OffsetTrackPoints(&bend);
  ExpectPoints({{0, 2}, {10 - r, r}, {8, 10}}, Points(bend.pdptOffsetTrack, bend.iOffsetCount));
  FTC_CONTOUR empty = {};
  empty.iPointCount = 9;
  OffsetTrackPoints(&empty);
  EXPECT_EQ(0, empty.iPointCount);
  FTC_CONTOUR one = Object({{3, 4}}, 5);
  OffsetTrackPoints(&one);
  ExpectPoints({{3, 4}}, Points(one.pdptOffsetTrack, one.iOffsetCount));
}

TEST_F(Tracks, KnotsOfAUTurnOffsetInwardsAreCut)
{
  // a narrow U-turn: offset inwards by more than half its width, the line crosses itself
  std::vector<DPOINT> u;
  for (int i = 0; i <= 10; ++i) u.push_back({i * 5.0, 0});
  for (int i = 10; i >= 0; --i) u.push_back({i * 5.0, 6});
  FTC_CONTOUR o = Object(u, -4);  // to the left of travel: inside the U
  o.iKnotWindow = 0;
  OffsetTrackPoints(&o);
  const std::vector<DPOINT> knotted = Points(o.pdptOffsetTrack, o.iOffsetCount);
  EXPECT_TRUE(SelfCrossing(knotted));
  o.iKnotWindow = 8;
  OffsetTrackPoints(&o);
  const std::vector<DPOINT> cut = Points(o.pdptOffsetTrack, o.iOffsetCount);
  EXPECT_FALSE(SelfCrossing(cut));
  EXPECT_LT(cut.size(), knotted.size());
  // no crossings: the same points; too few points or too small a window: the input
  DPOINT* straight = Make({{0, 0}, {5, 1}, {10, 0}, {15, 1}, {20, 0}});
  EXPECT_EQ(5, RemoveKnots(5, &straight, 1, 4));
  ExpectPoints({{0, 0}, {5, 1}, {10, 0}, {15, 1}, {20, 0}}, Points(straight, 5));
  DPOINT* three = Make({{0, 0}, {5, 1}, {10, 0}});
  EXPECT_EQ(3, RemoveKnots(3, &three, 1, 4));
  EXPECT_EQ(5, RemoveKnots(5, &straight, 1, 2));
}

TEST_F(Tracks, SmoothingWindows)
{
  DPOINT* four = Make({{0, 0}, {3, 3}, {6, 0}, {9, 3}});
  EXPECT_EQ(4, SmoothTrackLine(4, &four, 2));
  ExpectPoints({{0, 0}, {3, 1}, {6, 2}, {9, 3}}, Points(four, 4));
  DPOINT* six = Make({{0, 0}, {1, 5}, {2, 0}, {3, 5}, {4, 0}, {5, 5}});
  EXPECT_EQ(6, SmoothTrackLine(6, &six, 1));
  ExpectPoints({{0, 0}, {1, 5.0 / 3}, {2, 10.0 / 3}, {3, 5.0 / 3}, {4, 10.0 / 3}, {5, 5}}, Points(six, 6));
  DPOINT* six2 = Make({{0, 0}, {1, 5}, {2, 0}, {3, 5}, {4, 0}, {5, 5}});
  EXPECT_EQ(6, SmoothTrackLine(6, &six2, 2));
  ExpectPoints({{0, 0}, {1, 5.0 / 3}, {2, 2}, {3, 3}, {4, 10.0 / 3}, {5, 5}}, Points(six2, 6));
  EXPECT_EQ(6, SmoothTrackLine(6, &six2, 0));
}

TEST_F(Tracks, ResamplingToEvenSpacing)
{
  DPOINT* one = Make({{1, 1}});
  EXPECT_EQ(1, ReSampleToOriginalSpacing(1, &one, 10, 5));
  DPOINT* none = nullptr;
  EXPECT_EQ(0, ReSampleToOriginalSpacing(0, &none, 10, 5));
  // 100 m in a line, 10 points wanted: step 10; the output fills at 90 with input left, so the
  // input's end takes the last place
  DPOINT* line = Make({{0, 0}, {40, 0}, {100, 0}});
  const int n = ReSampleToOriginalSpacing(3, &line, 10, 5);
  ASSERT_EQ(10, n);
  for (int i = 0; i < n - 1; ++i) EXPECT_NEAR(i * 10.0, line[i].x, 1e-6) << i;
  EXPECT_NEAR(100, line[9].x, 1e-6);
  // room for fewer points than the input gives: the output fills and ends on the input's end
  DPOINT* longer = Make({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  const int m = ReSampleToOriginalSpacing(5, &longer, 3, 5);
  ASSERT_EQ(3, m);
  EXPECT_NEAR(40, longer[2].x, 1e-6);
}

class LocalGrid : public Heap {
 protected:
  void SetUp() override
  {
    Heap::SetUp();
    dir = NewDir("lltran");
    snprintf(TVMPath, sizeof TVMPath, "%s", dir.c_str());
  }
  // A grid of 2 columns and 2 rows of 100 m cells from (1000, 2000); cell (1, 0) shifts by
  // (+5, -3) and turns x into y slightly.
  void Write(const std::string& headerText, int recordLength = 160)
  {
    std::string text = headerText;
    text.resize(100, ' ');
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 2; ++col) {
        const double x0 = 1000 + col * 100, y0 = 2000 + row * 100;
        char rec[200];
        snprintf(rec, sizeof rec, "  %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f", x0, y0,
                 x0 + 100, y0 + 100, x0, y0, x0 + 5, 1.0, 0.0, y0 - 3, 1.0, col == 1 ? 0.01 : 0.0, 0.0);
        std::string r = rec;
        r.resize((size_t)recordLength, ' ');
        text += r;
      }
    WriteText(dir + "LLTRAN.txt", text);
  }
  std::string dir;
};

TEST_F(LocalGrid, ACellCorrectsFromTheOldCoordinatesAndStaysHeld)
{
  Write("2 160 100 100 1000 2000");
  DPOINT p = {1150, 2020};
  ConvertUTMtoLatLon_grid(&p, 1);
  EXPECT_NEAR(1100 + 5 + 50, p.x, 1e-9);
  EXPECT_NEAR(2000 - 3 + 20 + 0.01 * 50, p.y, 1e-9);
  // the held cell serves the next point without the file
  std::filesystem::remove(Real(dir + "LLTRAN.txt"));
  DPOINT q = {1110, 2090};
  ConvertUTMtoLatLon_grid(&q, 0);
  EXPECT_NEAR(1115, q.x, 1e-9);
  EXPECT_NEAR(2087 + 0.1, q.y, 1e-9);
  // a point outside the held cell needs the file, which is gone: unchanged
  DPOINT r = {1010, 2010};
  ConvertUTMtoLatLon_grid(&r, 0);
  EXPECT_EQ(1010, r.x);
  EXPECT_EQ(2010, r.y);
}

TEST_F(LocalGrid, BadHeadersAndPointsOffTheGridLeaveThePoint)
{
  struct Case {
    const char* header;
    double x, y;
  } cases[] = {
      {"2 160 100 100 1000 2000", 900, 2050},    // west of the grid
      {"2 160 100 100 1000 2000", 1210, 2050},   // column 2 of 2 would read the next row
      {"2 160 100 100 1000 2000", 1050, 2250},   // a row past the last record
      {"2 160 0 100 1000 2000", 1050, 2050},     // no cell width
      {"2 0 100 100 1000 2000", 1050, 2050},     // no record length
      {"2 99999 100 100 1000 2000", 1050, 2050}, // records longer than the file
      {"2 160 nan 100 1000 2000", 1050, 2050},
      {"garbage", 1050, 2050},
  };
  for (const Case& c : cases) {
    Write(c.header);
    DPOINT p = {c.x, c.y};
    ConvertUTMtoLatLon_grid(&p, 1);
    EXPECT_EQ(c.x, p.x) << c.header << " " << c.x;
    EXPECT_EQ(c.y, p.y) << c.header << " " << c.x;
  }
  std::filesystem::remove(Real(dir + "LLTRAN.txt"));
  DPOINT p = {1050, 2050};
  ConvertUTMtoLatLon_grid(&p, 1);
  EXPECT_EQ(1050, p.x);
}

TEST_F(LocalGrid, ACellThatDoesNotHoldThePointLeavesIt)
{
  Write("2 160 100 100 1000 2000");
  // rewrite cell 0 to claim another area
  std::string text = ReadRealText(Real(dir + "LLTRAN.txt"));
  const std::string bad = "  5000.0 5000.0 5100.0 5100.0";
  text.replace(100, bad.size(), bad);
  WriteText(dir + "LLTRAN.txt", text);
  DPOINT p = {1050, 2050};
  ConvertUTMtoLatLon_grid(&p, 1);
  EXPECT_EQ(1050, p.x);
  EXPECT_EQ(2050, p.y);
}

}  // namespace
