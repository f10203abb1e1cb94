// Follow the contour on the generated bowl lake: the pick of the contour nearest a point with its
// depth, text and direction answers; the closed contour round the island; tracks of evenly
// spaced positions and depths, extended, reversed, re-offset and continued; the selection and
// highlight drawn by chart renders (goldens); handles that are no longer objects; and the contour
// step from one tile into the next.
#include <math.h>

#include "ChartLib.h"
#include "ChartLibInt.h"
#include "FollowTheContour.h"
#include "TrackGeometry.h"
#include "cl_golden.h"
#include "lakecard_fixture.h"

using namespace cl_test;

namespace follow {

constexpr double kGrid = 0.5;  // metres per pixel of the grid contours are searched on
constexpr int kLevel = 7;
const double kIslandE = lakecard::kLakeE + 120, kIslandN = lakecard::kLakeN + 40;

DPOINT LatLon(double e, double n)
{
  DPOINT p{e, n};
  ConvertUTMtoLatLon(&p, lakecard::kZone, 1);
  return p;
}

DPOINT Utm(const FTC_POINT& f)
{
  DPOINT p{f.x / 1e6, f.y / 1e6};
  ConvertLatLontoUTM(&p, lakecard::kZone, nullptr, 1);
  return p;
}

// The generator's pixel value of the search grid's pixel whose south-west corner is (e, n).
int PixelFrom(double e, double n) { return lakecard::PixelAt(kLevel, e + kGrid / 2, n + kGrid / 2); }
bool IsContour(int v) { return v >= 9; }
int ContourDepth(int v) { return 5 * (v - 9); }

// Degrees of a mathematical angle from a to b.
double Degrees(const DPOINT& a, const DPOINT& b)
{
  double d = atan2(b.y - a.y, b.x - a.x) * 180 / M_PI;
  return d < 0 ? d + 360 : d;
}
double AngleApart(double a, double b)
{
  const double d = fmod(fabs(a - b), 360);
  return d > 180 ? 360 - d : d;
}

struct Pick {
  FTC_CONTOUR* o = nullptr;
  char text[32] = {};
  int depth = -99, azimuth[2] = {-99, -99}, deeper[2] = {}, user[2] = {};
};

class Contour : public Heap {
 protected:
  Contour() : Heap(32u << 20) {}
  void SetUp() override
  {
    Heap::SetUp();
    TVMResetParmsForTest();
    ClSetLayerType(0);
    SetOverlayInProgressTK(0);
    ClSetUnitType(0);
    h = ClCreateInstance(MountOf(LakeCard("plain")).c_str());
    ASSERT_NE(nullptr, h);
    DepthOffset = 0;
    HazardDepth = 0;
  }
  void TearDown() override
  {
    for (FTC_CONTOUR* o : made) TVMCorvioClear(o);
    ClDestroyInstance(h);
    DepthOffset = HazardDepth = 0;
    Heap::TearDown();
  }
  static std::string MountOf(const std::string& card) { return card.substr(0, card.size() - strlen("TvaleMap/")); }
  // A pick through the interface at a UTM point of whole metres.
  Pick PickAt(double e, double n, double displayScale = 2, int maxTrackPoints = 64, double spacing = 5)
  {
    Pick p;
    const DPOINT g = LatLon(e + 0.3, n + 0.3);  // truncated to (e, n) by the pick
    p.o = ClTVMPilotInit(h, g.y, g.x, displayScale, maxTrackPoints, spacing, p.text, &p.depth, p.azimuth, p.deeper,
                         p.user);
    Keep(p.o);
    return p;
  }
  FTC_CONTOUR* Keep(FTC_CONTOUR* o)
  {
    if (o) made.push_back(o);
    return o;
  }
  void Forget(FTC_CONTOUR* o)
  {
    for (auto& m : made)
      if (m == o) m = nullptr;
  }
  FTC_CONTOUR* Track(FTC_CONTOUR* o, int option, double offset = 0, int depths = 1, double lon = 0, double lat = 0)
  {
    return Keep(TVMCorvioRequestTrack(o, option, lon, lat, 0, 0, offset, (int)(fabs(offset) + 15), 0, depths));
  }
  static std::vector<DPOINT> Points(const FTC_CONTOUR* o)
  {
    int n = -1;
    const FTC_POINT* p = GetFTCTrack(o, &n);
    std::vector<DPOINT> out;
    for (int i = 0; p && i < n; ++i) out.push_back(Utm(p[i]));
    return out;
  }
  // The west end of the lake: the first contour pixel west of 160 m from the centre on a row
  // whose pixels start at whole metres, and the whole-metre point 2 pixels west of it.
  void WestContour(double* e, double* n, int* depth)
  {
    for (double row = lakecard::kLakeN; row < lakecard::kLakeN + 10; row += 1)
      for (double x = lakecard::kLakeE - 160; x > lakecard::kLakeE - 300; x -= kGrid)
        if (IsContour(PixelFrom(x, row))) {
          if (x != floor(x)) break;
          *e = x - 2 * kGrid;
          *n = row;
          *depth = ContourDepth(PixelFrom(x, row));
          return;
        }
    FAIL() << "no contour";
  }
  ClError Render(double scale, double e, double n, int w, int hh, int heading = 0, int safety = 0)
  {
    const DPOINT p = LatLon(e, n);
    ClRenderChartParams v{};
    v.dblLatitude = p.y;
    v.dblLongitude = p.x;
    v.dblScale = scale;
    v.bIsNorthUp = heading == 0;
    v.iHeadingRotation = heading;
    v.iWantDepthColors = 4;
    v.iWantContourLines = 1;
    v.iSafetyDepth = safety;
    out.assign((size_t)w * hh, 0);
    ClBitmap b{w, hh, out.data()};
    return ClRenderChart(h, &v, &b, nullptr, 0);
  }
  ClPalBitmap Output(int w, int hh)
  {
    ClPalette* p = nullptr;
    EXPECT_EQ(0, ClGetChartPalette(h, &p));
    ClPalBitmap b{};
    if (p) b.palette = *p;
    b.iWidth = w;
    b.iHeight = hh;
    b.pData = out.data();
    return b;
  }
  // Pixels of the output in a colour.
  int CountColour(int w, int hh, U8 r, U8 g, U8 b)
  {
    const ClPalBitmap o = Output(w, hh);
    int n = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      const ClColor& c = o.palette.colors[out[i]];
      n += c.ucRed == r && c.ucGreen == g && c.ucBlue == b;
    }
    return n;
  }
  ClInstanceHandle h = nullptr;
  std::vector<FTC_CONTOUR*> made;
  std::vector<U8> out;
};

TEST_F(Contour, APickTwoPixelsFromAContourGivesItsDepthAndTheDirectionAnswers)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  EXPECT_EQ(25, depth);
  const int free = ClFreeMemorySize();
  Pick p = PickAt(e, n);
  ASSERT_NE(nullptr, p.o);
  EXPECT_EQ(depth, p.depth);
  EXPECT_STREQ("25 feet", p.text);
  EXPECT_EQ(2, p.o->iMode);
  EXPECT_EQ(0, p.o->bNotFound);
  EXPECT_EQ(kLevel, p.o->iGridLevel);
  EXPECT_NEAR(e + 2 * kGrid, p.o->dptStart.x, 1.01);  // moved onto the contour
  EXPECT_NEAR(n, p.o->dptStart.y, 1.01);
  EXPECT_NEAR(e + 2 * kGrid, p.o->dptRequest.x, 1.01);  // refreshed from the start by every pass
  // the contour runs north and south here; the deeper water lies east, the point west
  const int north = AngleApart(p.azimuth[0], 90) < 30 ? 0 : 1;
  EXPECT_LT(AngleApart(p.azimuth[north], 90), 30) << p.azimuth[0] << " " << p.azimuth[1];
  EXPECT_LT(AngleApart(p.azimuth[1 - north], 270), 30) << p.azimuth[0] << " " << p.azimuth[1];
  EXPECT_EQ(1, p.deeper[north]);
  EXPECT_EQ(-1, p.deeper[1 - north]);
  EXPECT_EQ(-1, p.user[north]);
  EXPECT_EQ(1, p.user[1 - north]);
  EXPECT_EQ(8, p.o->aiSteps[0]);
  EXPECT_EQ(8, p.o->aiSteps[1]);
  // the outline: start pixel first, direction 2 from iSplit on, with its own start again
  ASSERT_GT(p.o->iTraceCount, p.o->iSplit);
  EXPECT_EQ(p.o->pTrace[0].x, p.o->pTrace[p.o->iSplit].x);
  EXPECT_EQ(p.o->pTrace[0].y, p.o->pTrace[p.o->iSplit].y);
  TVMCorvioClear(p.o);
  Forget(p.o);
  EXPECT_EQ(free, ClFreeMemorySize());
}

TEST_F(Contour, AtOrAboveTheSafetyDepthTheDeeperSideIsReported)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  // the safety depth of the last chart render
  ASSERT_EQ(clError_Success, Render(2, lakecard::kLakeE, lakecard::kLakeN, 64, 48, 0, depth - 1));
  EXPECT_EQ(depth - 1, HazardDepth);
  Pick p = PickAt(e, n);
  ASSERT_NE(nullptr, p.o);
  EXPECT_NE(p.deeper[0], p.user[0]);
  ASSERT_EQ(clError_Success, Render(2, lakecard::kLakeE, lakecard::kLakeN, 64, 48, 0, depth));
  Pick q = PickAt(e, n);
  ASSERT_NE(nullptr, q.o);
  EXPECT_EQ(q.deeper[0], q.user[0]);
  EXPECT_EQ(q.deeper[1], q.user[1]);
  EXPECT_EQ(p.deeper[0], q.deeper[0]);
}

TEST_F(Contour, OfTwoContoursInReachTheNearestIsPicked)
{
  // the island's 5 and 10 contours lie 50 and 60 m from its centre; a search radius of 17 m
  Pick a = PickAt(kIslandE, kIslandN + 53, 16);
  ASSERT_NE(nullptr, a.o);
  EXPECT_EQ(5, a.depth) << a.text;
  Pick b = PickAt(kIslandE, kIslandN + 57, 16);
  ASSERT_NE(nullptr, b.o);
  EXPECT_EQ(10, b.depth) << b.text;
  EXPECT_STREQ("10 feet", b.text);
}

TEST_F(Contour, ADepthRangeOrALakeNameAlonePicksNothing)
{
  const int free = ClFreeMemorySize();
  // deep water 70 m from the nearest contour
  const double e = lakecard::kLakeE - 60, n = lakecard::kLakeN - 20;
  const DPOINT g = LatLon(e, n);
  ClEnumTextHandle t = nullptr;
  char text[40];
  ASSERT_EQ(1, ClBeginEnumObjectsText(h, g.y, g.x, 3, kGrid, &t));
  ASSERT_EQ(1, ClEnumNextObjectText(t, text, sizeof text));
  EXPECT_NE(nullptr, strstr(text, " to ")) << text;
  ClEndEnumObjectsText(t);
  EXPECT_EQ(nullptr, PickAt(e, n).o);
  EXPECT_EQ(free, ClFreeMemorySize());
  // on the shore, after a render has let the names through: the lake's name only
  ASSERT_EQ(clError_Success, Render(12, lakecard::kLakeE, lakecard::kLakeN, 64, 48));
  const int kept = ClFreeMemorySize();  // what the render keeps
  const DPOINT s = LatLon(lakecard::kLakeE, lakecard::kLakeN + 520);  // 320 m from the shore
  ASSERT_EQ(1, ClBeginEnumObjectsText(h, s.y, s.x, 600, kGrid, &t));
  ASSERT_EQ(1, ClEnumNextObjectText(t, text, sizeof text));
  EXPECT_STREQ("BOWL LAKE", text);
  ClEndEnumObjectsText(t);
  EXPECT_EQ(nullptr, PickAt(lakecard::kLakeE, lakecard::kLakeN + 520, 600).o);
  EXPECT_EQ(kept, ClFreeMemorySize());
}

TEST_F(Contour, ADepthThatTheLakeLevelMakesNegativePicksNothing)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  DepthOffset = -depth - 1;
  EXPECT_EQ(nullptr, PickAt(e, n).o);
  DepthOffset = -depth;
  Pick p = PickAt(e, n);
  ASSERT_NE(nullptr, p.o);
  EXPECT_STREQ("0 feet", p.text);
  EXPECT_EQ(depth, p.depth);
  DepthOffset = 3;
  EXPECT_STREQ("28 feet", PickAt(e, n).text);
}

TEST_F(Contour, OnAMetricCardThePickTextGivesWholeFeet)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  ClDestroyInstance(h);
  lakecard::Options metric;
  metric.metric = true;
  h = ClCreateInstance(MountOf(LakeCard("metric", metric)).c_str());
  ASSERT_NE(nullptr, h);
  ASSERT_EQ(1, IsDepthoraMetric());
  // 25 quarter metres are 6.25 m, 20.5 feet; the lake level's 4 quarter metres 3 feet
  Pick p = PickAt(e, n);
  ASSERT_NE(nullptr, p.o);
  EXPECT_EQ(21, p.depth);
  EXPECT_STREQ("21 feet", p.text);
  DepthOffset = 4;
  EXPECT_STREQ("24 feet", PickAt(e, n).text);
}

TEST_F(Contour, TheIslandContourClosesWithItsHalfwayPoint)
{
  Pick p = PickAt(kIslandE, kIslandN + 51);
  ASSERT_NE(nullptr, p.o);
  EXPECT_EQ(5, p.depth);
  const FTC_CONTOUR& o = *p.o;
  // halfway round: south of the island, in 1/64 metre
  ASSERT_NE(0, o.ptHalfLoop.x);
  EXPECT_NEAR(kIslandE, o.ptHalfLoop.x / 64.0, 6);
  EXPECT_NEAR(kIslandN - 50, o.ptHalfLoop.y / 64.0, 3);
  // the outline covers the loop once and is closed with its first point
  ASSERT_GT(o.iTraceCount, 4);
  EXPECT_EQ(o.pTrace[0].x, o.pTrace[o.iTraceCount - 1].x);
  EXPECT_EQ(o.pTrace[0].y, o.pTrace[o.iTraceCount - 1].y);
  double west = 1e18, east = -1e18;
  for (int i = 0; i < o.iTraceCount; ++i) {
    west = fmin(west, o.pTrace[i].x / 64.0);
    east = fmax(east, o.pTrace[i].x / 64.0);
  }
  EXPECT_NEAR(kIslandE - 50, west, 8);  // the outline reaches round the island's sides
  EXPECT_NEAR(kIslandE + 50, east, 8);
  // the directions from the north of the island: east and west
  EXPECT_LT(fmin(AngleApart(p.azimuth[0], 0), AngleApart(p.azimuth[0], 180)), 30);
  EXPECT_GT(AngleApart(p.azimuth[0], p.azimuth[1]), 150);
}

TEST_F(Contour, ATrackHasItsPointsAlongTheContourAboutTheSpacingApart)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  Pick p = PickAt(e, n, 2, 64, 5);
  ASSERT_NE(nullptr, p.o);
  for (int option : {1, 2}) {
    SCOPED_TRACE(option);
    FTC_CONTOUR* t = Track(p.o, option);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(4, t->iMode);
    EXPECT_EQ(option, t->iDirection);
    const std::vector<DPOINT> pts = Points(t);
    ASSERT_GE(pts.size(), 40u);
    EXPECT_LE(pts.size(), 64u);
    EXPECT_NEAR(0, distpd(&pts[0], &p.o->dptStart), 1.5);
    // evenly spaced; the end point replaces the last one when the points run out first
    for (size_t i = 1; i < pts.size(); ++i) {
      EXPECT_NEAR(i + 1 < pts.size() ? 5 : 7.5, distpd(&pts[i - 1], &pts[i]), i + 1 < pts.size() ? 1.0 : 2.6) << i;
      EXPECT_NEAR(depth, lakecard::Depth(pts[i].x, pts[i].y), 1.0) << i;
    }
    // along the direction the pick reported
    EXPECT_LT(AngleApart(Degrees(pts[0], pts[2]), p.azimuth[option - 1]), 30);
    EXPECT_EQ(0, IsFTCTrackContinuous(t));
    // positions as longitude and latitude x 1,000,000, truncated
    int count = 0;
    const FTC_POINT* f = GetFTCTrack(t, &count);
    const DPOINT g = LatLon(t->pdptTrack[0].x, t->pdptTrack[0].y);
    EXPECT_NEAR(g.x * 1e6, f[0].x, 40);
    EXPECT_NEAR(g.y * 1e6, f[0].y, 40);
  }
  EXPECT_EQ(2, p.o->iMode);  // the picked object is not changed
  EXPECT_EQ(0, p.o->iPointCount);
  EXPECT_EQ(nullptr, p.o->pdptTrack);
}

TEST_F(Contour, TheTrackRoundTheIslandIsContinuous)
{
  Pick p = PickAt(kIslandE, kIslandN + 51, 2, 128, 5);
  ASSERT_NE(nullptr, p.o);
  FTC_CONTOUR* t = Track(p.o, 1);
  ASSERT_NE(nullptr, t);
  // about 320 m round, resampled to the capacity: closer than the spacing
  const std::vector<DPOINT> pts = Points(t);
  EXPECT_GT(pts.size(), 120u);
  EXPECT_LE(pts.size(), 128u);
  double length = 0;
  for (int i = 1; i < t->iRawCount; ++i) length += distpd(&t->pdptTrack[i - 1], &t->pdptTrack[i]);
  EXPECT_NEAR(2 * M_PI * 50, length, 30);
  for (size_t i = 1; i + 1 < pts.size(); ++i) EXPECT_NEAR(length / 128, distpd(&pts[i - 1], &pts[i]), 0.3) << i;
  EXPECT_EQ(1, IsFTCTrackContinuous(t));
  EXPECT_LT(distpd(&t->dptStart, &t->dptLast), 10);
  // a limit shorter than the loop: not continuous
  Pick q = PickAt(kIslandE, kIslandN + 51, 2, 20, 5);
  ASSERT_NE(nullptr, q.o);
  FTC_CONTOUR* u = Track(q.o, 1);
  ASSERT_NE(nullptr, u);
  EXPECT_EQ(0, IsFTCTrackContinuous(u));
  EXPECT_LE(Points(u).size(), 20u);
  EXPECT_EQ(0, IsFTCTrackContinuous(nullptr));
}

TEST_F(Contour, AnOffsetMovesTheTrackRightAndTheBackwardExtensionNegatesIt)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  Pick p = PickAt(e, n, 2, 40, 5);
  ASSERT_NE(nullptr, p.o);
  FTC_CONTOUR* plain = Track(p.o, 1, 0);
  FTC_CONTOUR* right = Track(p.o, 1, 3);
  ASSERT_NE(nullptr, plain);
  ASSERT_NE(nullptr, right);
  EXPECT_EQ(3, right->dblOffset);
  const std::vector<DPOINT> a = Points(plain), b = Points(right);
  ASSERT_GT(a.size(), 10u);
  ASSERT_GT(b.size(), 10u);
  for (size_t i = 2; i + 2 < b.size() && i + 2 < a.size(); ++i) {
    double best = 1e9;
    for (const DPOINT& q : a) best = fmin(best, distpd(&q, &b[i]));
    EXPECT_NEAR(3, best, 1.0) << i;
    // to the right of travel: the cross product of the direction and the offset is negative
    const double dx = a[i + 1].x - a[i - 1].x, dy = a[i + 1].y - a[i - 1].y;
    const double ox = b[i].x - a[i].x, oy = b[i].y - a[i].y;
    EXPECT_LT(dx * oy - dy * ox, 0) << i;
  }
  // extended forwards: the same side; backwards: the offset negated, so the same water
  FTC_CONTOUR* on = Track(right, 3);
  FTC_CONTOUR* back = Track(right, 4);
  ASSERT_NE(nullptr, on);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(3, on->dblOffset);
  EXPECT_EQ(-3, back->dblOffset);
  EXPECT_EQ(3, right->dblOffset);  // the object passed in is not changed
  const std::vector<DPOINT> c = Points(on), d = Points(back);
  ASSERT_GT(c.size(), 10u);
  ASSERT_GT(d.size(), 10u);
  // forwards leads away from the old start, backwards back over the old track
  EXPECT_GT(distpd(&c.back(), &right->dptStart), distpd(&c.front(), &right->dptStart));
  EXPECT_LT(distpd(&d.back(), &right->dptStart), distpd(&d.front(), &right->dptStart));
  EXPECT_NEAR(0, distpd(&right->dptLast, &on->dptStart), 1.5);
  // a new offset of the same trace
  FTC_CONTOUR* left = Track(right, 5, -2);
  ASSERT_NE(nullptr, left);
  EXPECT_EQ(-2, left->dblOffset);
  EXPECT_EQ(right->iRawCount, left->iRawCount);
  EXPECT_EQ(right->iTraceCount, left->iTraceCount);
  const std::vector<DPOINT> l = Points(left);
  ASSERT_GT(l.size(), 10u);
  double best = 1e9;
  for (const DPOINT& q : a) best = fmin(best, distpd(&q, &l[5]));
  EXPECT_NEAR(2, best, 1.0);
}

TEST_F(Contour, ATrackContinuesFromItsPointNearestAPosition)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  Pick p = PickAt(e, n, 2, 40, 5);
  ASSERT_NE(nullptr, p.o);
  FTC_CONTOUR* t = Track(p.o, 1);
  ASSERT_NE(nullptr, t);
  ASSERT_GT(t->iRawCount, 20);
  const DPOINT mid = t->pdptTrack[20];
  const DPOINT g = LatLon(mid.x + 2, mid.y);
  FTC_CONTOUR* fwd = Track(t, 6, 0, 1, g.x, g.y);
  FTC_CONTOUR* bwd = Track(t, 7, 0, 1, g.x, g.y);
  ASSERT_NE(nullptr, fwd);
  ASSERT_NE(nullptr, bwd);
  EXPECT_NEAR(0, distpd(&mid, &fwd->pdptTrack[0]), 0.75);
  const std::vector<DPOINT> f = Points(fwd), b = Points(bwd);
  ASSERT_GT(f.size(), 5u);
  ASSERT_GT(b.size(), 5u);
  // forwards passes the old track's later points; backwards runs towards its start
  const DPOINT& later = t->pdptTrack[25];
  const DPOINT& earlier = t->pdptTrack[15];
  EXPECT_LT(distpd(&f[5], &later), distpd(&f[5], &earlier));
  EXPECT_LT(distpd(&b[5], &earlier), distpd(&b[5], &later));
  // no traced track to continue, or a position that is no position
  EXPECT_EQ(nullptr, Track(p.o, 6, 0, 1, g.x, g.y));
  EXPECT_EQ(nullptr, Track(t, 7, 0, 1, NAN, g.y));
}

TEST_F(Contour, TrackDepthsCarryTheLakeLevelAndNeverGoBelowZero)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  Pick p = PickAt(e, n, 2, 40, 5);
  ASSERT_NE(nullptr, p.o);
  FTC_CONTOUR* t = Track(p.o, 1);
  ASSERT_NE(nullptr, t);
  int count = 0;
  const S32* d = GetFTCTrackDepths(t, &count);
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(t->iPointCount, count);
  ASSERT_GT(count, 10);
  for (int i = 0; i < count; ++i) {
    EXPECT_GE(d[i], 10 * (depth - 5)) << i;  // the contour's depth or the middle of a range beside it
    EXPECT_LE(d[i], 10 * (depth + 5)) << i;
    EXPECT_EQ(t->piPointDepths[i], d[i]);
  }
  const std::vector<S32> base(d, d + count);
  DepthOffset = -2;
  d = GetFTCTrackDepths(t, &count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(base[i] - 20, d[i]) << i;
  DepthOffset = -depth - 10;
  d = GetFTCTrackDepths(t, &count);
  for (int i = 0; i < count; ++i) EXPECT_EQ(0, d[i]) << i;
  DepthOffset = 0;
  // without depths
  FTC_CONTOUR* bare = Track(p.o, 1, 0, 0);
  ASSERT_NE(nullptr, bare);
  count = -1;
  EXPECT_EQ(nullptr, GetFTCTrackDepths(bare, &count));
  EXPECT_EQ(bare->iPointCount, count);
  EXPECT_GT(count, 10);
  count = -1;
  EXPECT_EQ(nullptr, GetFTCTrackDepths(nullptr, &count));
  EXPECT_EQ(0, count);
}

TEST_F(Contour, OptionsThatNameNoDirectionAndNoObjectGiveNothing)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  Pick p = PickAt(e, n);
  ASSERT_NE(nullptr, p.o);
  const int free = ClFreeMemorySize();
  for (int option : {0, -1, 8, 99}) EXPECT_EQ(nullptr, Track(p.o, option)) << option;
  EXPECT_EQ(nullptr, Track(p.o, 5));  // nothing traced yet to offset again
  EXPECT_EQ(nullptr, Track(nullptr, 1));
  EXPECT_EQ(free, ClFreeMemorySize());
  int count = -1;
  EXPECT_EQ(nullptr, GetFTCTrack(nullptr, &count));
  EXPECT_EQ(0, count);
  EXPECT_EQ(0, TVMCorvioEnableSelectionImage(nullptr, nullptr, 0, 0));
  TVMCorvioClear(nullptr);
}

TEST_F(Contour, CloneOwnsItsTrackSoBothClearOnce)
{
  double e = 0, n = 0;
  int depth = 0;
  WestContour(&e, &n, &depth);
  Pick p = PickAt(e, n);
  ASSERT_NE(nullptr, p.o);
  const int free = ClFreeMemorySize();
  FTC_CONTOUR* t = Track(p.o, 1);
  ASSERT_NE(nullptr, t);
  FTC_CONTOUR* c = CloneCorvio(t);
  ASSERT_NE(nullptr, c);
  ASSERT_NE(nullptr, c->pdptTrack);
  EXPECT_NE(t->pdptTrack, c->pdptTrack);
  EXPECT_EQ(0, memcmp(t->pdptTrack, c->pdptTrack, sizeof(DPOINT) * (size_t)t->iRawCount));
  EXPECT_EQ(nullptr, c->pdptOffsetTrack);
  EXPECT_EQ(0, c->iPointCount);
  EXPECT_EQ(nullptr, c->pTrackPoints);
  EXPECT_EQ(0, c->iTraceCount == t->iTraceCount && c->pTrace == t->pTrace);
  EXPECT_NE(t->pTrace, c->pTrace);
  TVMCorvioClear(t);
  Forget(t);
  TVMCorvioClear(c);
  EXPECT_EQ(free, ClFreeMemorySize());
  // a cleared handle is no longer an object: refused, not freed again
  TVMCorvioClear(c);
  TVMCorvioClear(t);
  int count = -1;
  EXPECT_EQ(nullptr, GetFTCTrack(c, &count));
  EXPECT_EQ(0, count);
  EXPECT_EQ(nullptr, TVMCorvioRequestTrack(t, 1, 0, 0, 0, 0, 0, 15, 0, 1));
  EXPECT_EQ(nullptr, CloneCorvio(c));
}

TEST_F(Contour, TheSelectionAndTheHighlightAreDrawnByChartRenders)
{
  Pick p = PickAt(kIslandE, kIslandN + 51, 2, 128, 5);
  ASSERT_NE(nullptr, p.o);
  const FTC_RGBQUAD two[2] = {{0, 0, 255, 0}, {0, 255, 0, 0}};  // red, green
  ASSERT_EQ(1, TVMCorvioEnableSelectionImage(p.o, two, 1, 1));
  EXPECT_EQ(p.o, TVMCorvioSelection());
  ASSERT_EQ(clError_Success, Render(0.5, kIslandE, kIslandN, 320, 240));
  EXPECT_GT(CountColour(320, 240, 255, 0, 0), 100);
  EXPECT_GT(CountColour(320, 240, 0, 255, 0), 100);
  EXPECT_TRUE(GoldenMatches(Output(320, 240), "contour_picked"));
  FTC_CONTOUR* t = Track(p.o, 1, 4);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(nullptr, TVMCorvioSelection());  // a track request clears the selection
  EXPECT_EQ(t, TVMCorvioEnableSelectedContourHighlight(t, FTC_RGBQUAD{255, 0, 0, 0}, 1));  // blue
  EXPECT_EQ(1, t->bHighlight);
  ASSERT_EQ(clError_Success, Render(0.5, kIslandE, kIslandN, 320, 240, 30));
  EXPECT_GT(CountColour(320, 240, 0, 0, 255), 100);
  EXPECT_EQ(0, CountColour(320, 240, 255, 0, 0));
  EXPECT_TRUE(GoldenMatches(Output(320, 240), "contour_track_heading_30"));
  // clearing the highlighted object ends the drawing
  TVMCorvioClear(t);
  Forget(t);
  EXPECT_EQ(nullptr, TVMCorvioSelection());
  ASSERT_EQ(clError_Success, Render(0.5, kIslandE, kIslandN, 320, 240));
  EXPECT_EQ(0, CountColour(320, 240, 0, 0, 255));
  EXPECT_EQ(nullptr, TVMCorvioEnableSelectedContourHighlight(nullptr, FTC_RGBQUAD{}, 0));
}

TEST_F(Contour, HandlesOfAReleasedHeapAreRefused)
{
  Pick p = PickAt(kIslandE, kIslandN + 51);
  ASSERT_NE(nullptr, p.o);
  const FTC_RGBQUAD two[2] = {{0, 0, 255, 0}, {0, 255, 0, 0}};
  ASSERT_EQ(1, TVMCorvioEnableSelectionImage(p.o, two, 0, 0));
  void* old = nullptr;
  ClReleaseHeap(&old);
  ASSERT_EQ(1, ClSetHeap(memory.data(), (unsigned)memory.size()));
  const int free = ClFreeMemorySize();
  EXPECT_EQ(nullptr, TVMCorvioSelection());
  TVMCorvioClear(p.o);
  int count = -1;
  EXPECT_EQ(nullptr, GetFTCTrack(p.o, &count));
  EXPECT_EQ(0, count);
  EXPECT_EQ(0, TVMCorvioEnableSelectionImage(p.o, two, 0, 0));
  EXPECT_EQ(nullptr, TVMCorvioEnableSelectedContourHighlight(p.o, FTC_RGBQUAD{}, 0));
  EXPECT_EQ(free, ClFreeMemorySize());
  made.clear();
  h = nullptr;  // of the released heap too
}

// ---- the contour step from one tile into the next

class Step : public Card {
 protected:
  void SetUp() override
  {
    Card::SetUp();
    ASSERT_NE(0, Open(LakeCard("plain")));
    memset(&o, 0, sizeof o);
    o.iMode = 3;
    o.iTraceCapacity = 16;
    o.pTrace = trace;
    o.iGridLevel = kLevel;
  }
  void TearDown() override
  {
    ClearCorvioTileBuffer();
    Card::TearDown();
  }
  FTC_CONTOUR o;
  CL_POINT trace[16];
};

TEST_F(Step, AContourPixelOnATilesEastEdgeContinuesAtColumnZeroOfTheEastTile)
{
  // grid 7 cells are 128 m, 16 a row; the 25 contour crosses from cell (7, 8) of the western
  // sub-file into cell (8, 8) of the eastern one about 120 m north of the lake's centre
  const int west = 7 + 16 * 8, east = west + 1;
  int status = -1;
  IMAGETILE* t = GetTVMImageTileFromScaleAndID(kLevel, west, &o, &status, 1);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(0, status);
  ASSERT_EQ(256, t->iTileWidth);
  EXPECT_EQ(lakecard::kLakeE + 24, t->rcCell.xmx);
  int row = -1;
  for (int y = 0; y < t->iTileHeight && row < 0; ++y)
    if (t->pPixels[(size_t)y * 256 + 255] == 14) row = y;
  ASSERT_GE(row, 0);
  // the contour's colour is the picked one
  const U8 v = t->pPixels[(size_t)row * 256 + 255];
  o.aucContourColor[0] = t->palette[v].rgbBlue;
  o.aucContourColor[1] = t->palette[v].rgbGreen;
  o.aucContourColor[2] = t->palette[v].rgbRed;
  U8 colour = TVMContourIndex(t, &o);
  ASSERT_EQ(v, colour);
  int next = -1;
  for (int dy : {0, 1, -1})
    if (next < 0 && lakecard::PixelAt(kLevel, lakecard::kLakeE + 24 + kGrid / 2,
                                      t->rcCell.ymn + (row + dy + 0.5) * kGrid) == 14)
      next = row + dy;
  ASSERT_GE(next, 0);
  const int p[2] = {255, row};
  int q[2] = {256, next};
  IMAGETILE* at = t;
  const CL_POINT from = TVMTilePoint64(t, 255, row);
  ASSERT_EQ(1, GoToNextPoint(p, q, &at, &o, 1, &colour));
  ASSERT_NE(t, at);
  EXPECT_EQ(east, at->iCellID);
  EXPECT_EQ(0, q[0]);
  EXPECT_EQ(next, q[1]);
  EXPECT_EQ(TVMContourIndex(at, &o), colour);
  // the two trace points where it leaves one tile and enters the next
  ASSERT_EQ(2, o.iTraceCount);
  EXPECT_EQ(from.x, o.pTrace[0].x);
  EXPECT_EQ(from.y, o.pTrace[0].y);
  const CL_POINT to = TVMTilePoint64(at, 0, next);
  EXPECT_EQ(to.x, o.pTrace[1].x);
  EXPECT_EQ(to.y, o.pTrace[1].y);
  EXPECT_EQ(64 * (lakecard::kLakeE + 24), to.x);  // column 0 starts at the cell's west edge
  // without crossing, or with fewer than two free trace points, the step stays in its tile
  IMAGETILE* stay = t;
  int r[2] = {256, next};
  colour = TVMContourIndex(t, &o);
  EXPECT_EQ(0, GoToNextPoint(p, r, &stay, &o, 0, &colour));
  o.iTraceCount = o.iTraceCapacity - 1;
  EXPECT_EQ(0, GoToNextPoint(p, r, &stay, &o, 1, &colour));
  EXPECT_EQ(t, stay);
}

TEST_F(Step, NoCellBeyondTheGridsSides)
{
  // grid 2: 2 x 2 cells of 64 pixels; east of cell 1 the identifier 2 would be the next row's
  // first cell
  o.iGridLevel = 2;
  int status = -1;
  IMAGETILE* t = GetTVMImageTileFromScaleAndID(2, 1, &o, &status, 1);
  ASSERT_NE(nullptr, t);
  ASSERT_EQ(64, t->iTileWidth);
  ASSERT_NE(nullptr, GetTVMImageTileFromScaleAndID(2, 2, &o, &status, 1));
  for (auto e : {std::pair<int, int>{64, 0}, {64, 63}, {0, 64}, {-1, 0}}) {
    int p[2] = {e.first, e.second};
    IMAGETILE* at = t;
    EXPECT_EQ(e.first == 0 ? 1 : e.first == -1 ? 1 : 0, GetAdjoiningTile(p, &at, &o)) << e.first << " " << e.second;
  }
  // west of cell 1 is cell 0, north of it cell 3
  IMAGETILE* at = t;
  int w[2] = {-1, 5};
  ASSERT_EQ(1, GetAdjoiningTile(w, &at, &o));
  EXPECT_EQ(0, at->iCellID);
  EXPECT_EQ(63, w[0]);
  at = t;
  int n[2] = {3, 64};
  ASSERT_EQ(1, GetAdjoiningTile(n, &at, &o));
  EXPECT_EQ(3, at->iCellID);
  EXPECT_EQ(0, n[1]);
}

}  // namespace follow
