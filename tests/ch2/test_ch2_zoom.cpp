// Map zoom, view and chart view, and the metre-pixel conversions, on map contexts set by hand.
#include <gtest/gtest.h>
#include <math.h>

#include "gp2chart.h"

namespace ch2_zoom_test {

// A map of 4096 x 4096 map units (67,108,864 absolute pixels each way), iMaxScale 17.
MAPCONTEXT2 Map(SLONG left = 1000000, SLONG bottom = 5000000, SLONG right = 1011132, SLONG top = 5015700, SINT maxScale = 17)
{
  MAPCONTEXT2 m{};
  ch2_ClearMapHeader(&m);
  ch2_ClearMapZoom(&m);
  MAPHEADER2& h = m.sMapHeader;
  h.iChartDeviceId = 1, h.iMapId = 0, h.iMaxScale = maxScale;
  // The default corners span 11,132 m by 15,700 m, so a metre is about 6,028 absolute pixels
  // across and 4,274 up. The two axes have different ratios, which shows up a mix of x and y.
  h.slLeftInMercatorMeters = left, h.slBottomInMercatorMeters = bottom;
  h.slRightInMercatorMeters = right, h.slTopInMercatorMeters = top;
  h.slResolutionX = h.slResolutionY = 4096 * 16384;
  h.fMinField = 0.1;
  h.sEnvLim = LIMITS2{6, 14};
  return m;
}

TEST(ChartZoom, TheZoomOfAScale)
{
  MAPCONTEXT2 m = Map();
  // With no drawing size given, the size follows from the scale alone: 512 x 2^3 = 4096 both ways.
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&m, 3, 0, 0));
  EXPECT_EQ(512 * 8, m.sMapZoom.slGCSizeX);
  EXPECT_EQ(512 * 8, m.sMapZoom.slGCSizeY);
  EXPECT_EQ(4194304, m.sMapZoom.slMsize);
  // the whole map: 512 x 2^iMaxScale both ways whatever the drawing
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&m, 17, 1024, 768));
  // 512 x 2^17 is 67,108,864, the same as the map's resolution, so at this scale the drawing
  // covers the whole map and the 1024 x 768 passed in has no effect.
  EXPECT_EQ(512 << 17, m.sMapZoom.slGCSizeX);
  EXPECT_EQ(512 << 17, m.sMapZoom.slGCSizeY);
  MAPCONTEXT2 twelve = Map(1000000, 5000000, 1011132, 5015700, 12);
  EXPECT_EQ(CH2_WARN_SCALE_ABOVE_LIMIT, ch2_CalcMapZoom(&twelve, 13, 1024, 768));
  // A scale above iMaxScale is a warning, not an error: 13 is brought down to 12 and the zoom is
  // still worked out.
  EXPECT_EQ(12, twelve.sMapZoom.iScaling);
  EXPECT_EQ(CH2_WARN_SCALE_NEGATIVE, ch2_CalcMapZoom(&twelve, -1, 1024, 768));
  // Scale -1 halves the drawing: fEle is 2^-1 = 0.5, which makes 1024 x 768 into 512 x 384. It too
  // is reported as a warning with usable results.
  EXPECT_EQ(0.5, twelve.sMapZoom.fEle);
  EXPECT_EQ(512, twelve.sMapZoom.slGCSizeX);
  EXPECT_EQ(384, twelve.sMapZoom.slGCSizeY);
}

TEST(ChartZoom, ZeroDivisorsAreRefused)
{
  struct Case {
    const char* what;
    SLONG left, bottom, right, top, resX, resY;
  };
  const SLONG res = 4096 * 16384;
  // Each case makes just one divisor zero, a side of the map in metres or a resolution, so a check
  // left out for one of them fails under its own name.
  const Case cases[] = {{"top equal to bottom", 0, 5000, 1000, 5000, res, res},
                        {"left equal to right", 1000, 0, 1000, 5000, res, res},
                        {"X resolution 0", 0, 0, 1000, 5000, 0, res},
                        {"Y resolution 0", 0, 0, 1000, 5000, res, 0}};
  for (const Case& c : cases) {
    MAPCONTEXT2 m = Map(c.left, c.bottom, c.right, c.top);
    // Map() has a fixed resolution, so the case's values are written over it afterwards.
    m.sMapHeader.slResolutionX = c.resX;
    m.sMapHeader.slResolutionY = c.resY;
    POINT p{1, 1};
    EXPECT_EQ(CH2_ERR_ZERO_DIVISOR, ch2_CalcMapZoom(&m, 3, 0, 0)) << c.what;
    EXPECT_EQ(CH2_ERR_ZERO_DIVISOR, ch2_PixelToMeter(&m, POINT{5, 5}, &p)) << c.what;
    // In the first two cases 500 also lies outside the map's metres, yet the zero divisor is the
    // expected answer, ahead of any warning about the position.
    EXPECT_EQ(CH2_ERR_ZERO_DIVISOR, ch2_MeterToPixel(&m, POINT{500, 500}, &p)) << c.what;
  }
}

TEST(ChartZoom, PixelsAndMetres)
{
  MAPCONTEXT2 m = Map();
  const MAPHEADER2& h = m.sMapHeader;
  POINT p{};
  EXPECT_EQ(CH2_SUCCESS, ch2_PixelToMeter(&m, POINT{0, 0}, &p));
  EXPECT_EQ(h.slLeftInMercatorMeters, p.x);
  EXPECT_EQ(h.slBottomInMercatorMeters, p.y);
  // The far edge belongs to the map: a pixel equal to the resolution gives exactly the right and
  // top metres, without a warning.
  EXPECT_EQ(CH2_SUCCESS, ch2_PixelToMeter(&m, POINT{h.slResolutionX, h.slResolutionY}, &p));
  EXPECT_EQ(h.slRightInMercatorMeters, p.x);
  EXPECT_EQ(h.slTopInMercatorMeters, p.y);
  // One pixel to the left is less than a thousandth of a metre, so the result in whole metres is
  // still the left edge although the position is reported as outside.
  EXPECT_EQ(CH2_WARN_OUTSIDE_MAP, ch2_PixelToMeter(&m, POINT{-1, 0}, &p));
  EXPECT_EQ(h.slLeftInMercatorMeters, p.x);  // still written
  EXPECT_EQ(CH2_SUCCESS, ch2_MeterToPixel(&m, POINT{h.slRightInMercatorMeters, h.slTopInMercatorMeters}, &p));
  EXPECT_EQ(h.slResolutionX, p.x);
  EXPECT_EQ(h.slResolutionY, p.y);
  // The metre limit is tested from both sides: 15433199 is an error that zeroes the point, while
  // 15433198 is only outside this map and still gets a pixel above the top.
  EXPECT_EQ(CH2_ERR_LATITUDE_RANGE, ch2_MeterToPixel(&m, POINT{1005000, 15433199}, &p));
  EXPECT_EQ(0, p.x);
  EXPECT_EQ(0, p.y);
  EXPECT_EQ(CH2_WARN_OUTSIDE_MAP, ch2_MeterToPixel(&m, POINT{1005000, 15433198}, &p));
  EXPECT_GT(p.y, h.slResolutionY);
  EXPECT_EQ(CH2_ERR_LONGITUDE_RANGE, ch2_MeterToPixel(&m, POINT{20038301, 0}, &p));
}

TEST(ChartZoom, AMapAcrossTheDateLine)
{
  // 20,030,000 east to -20,030,000: 16,600 m across 180 degrees
  MAPCONTEXT2 m = Map(20030000, 0, -20030000, 16600);
  POINT p{};
  const SLONG res = m.sMapHeader.slResolutionX;
  // Seven eighths of 16,600 m is 14,525 m. The date line is 8,300 m from the left edge, so the
  // point lies 6,225 m beyond it, at about -20,032,075.
  EXPECT_EQ(CH2_SUCCESS, ch2_PixelToMeter(&m, POINT{res - res / 8, 0}, &p));
  EXPECT_LT(p.x, 0);
  EXPECT_NEAR(-20030000 - 2075, p.x, 1);
  POINT back{};
  EXPECT_EQ(CH2_SUCCESS, ch2_MeterToPixel(&m, p, &back));
  // The point was rounded to whole metres on the way, and one metre is about 4,043 pixels on this
  // map, hence the tolerance of 4096.
  EXPECT_NEAR(res - res / 8, back.x, 4096);
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&m, 3, 0, 0));
  // The width must be taken across the date line as 16,600 m; right minus left would give
  // -40,060,000.
  EXPECT_NEAR(16600.0 / res, m.sMapZoom.fMmPixX, 1e-9);
}

TEST(ChartZoom, TheViewAndTheChartView)
{
  MAPCONTEXT2 m = Map();
  ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&m, 14, 1024, 768));
  BOOL bCentred = FALSE;
  const POINT centre{m.sMapHeader.slResolutionX / 2, m.sMapHeader.slResolutionY / 2};
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcMapView(&m, centre, 0, &bCentred));
  EXPECT_TRUE(bCentred);
  // Half the drawing's 1024 pixels, each 16384 absolute pixels at this scale, lies to the left of
  // the centre.
  EXPECT_EQ(centre.x - 512 * 16384, m.sMapView.sPointScreenOrg.x);
  EXPECT_EQ(centre.x, m.sMapView.sPointMiddle.x);
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcChartView(&m));
  EXPECT_EQ(0, m.sChartView.iScaling);
  // The chart view counts in map units of 16384 absolute pixels: (33,554,432 - 8,388,608) >> 14 =
  // 1536.
  EXPECT_EQ((UINT32)(centre.x - 512 * 16384) >> 14, m.sChartView.ulViewOrigX);
  EXPECT_EQ(1024u, m.sChartView.ulViewSizeX);
  // a view at the map's corner is clamped, not centred
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcMapView(&m, POINT{0, 0}, 0, &bCentred));
  EXPECT_FALSE(bCentred);
  // Centring on the corner would put the origin at -8,388,608; it is held at 0, and bCentred tells
  // the caller that the wanted point is not in the middle.
  EXPECT_EQ(0, m.sMapView.sPointScreenOrg.x);
  EXPECT_EQ(m.sMapHeader.slLeftInMercatorMeters, m.sMapView.sLeftBottomInMM.x);
  // the grid reference: the corners' mean in minutes of arc, down to a multiple of the step
  ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapView(&m, centre, 0, &bCentred));
  const MAPVIEW2& mv = m.sMapView;
  const POINT mean{(mv.sLeftBottomInMM.x + mv.sRightTopInMM.x) / 2, (mv.sLeftBottomInMM.y + mv.sRightTopInMM.y) / 2};
  POSITION deg{};
  ASSERT_EQ(GP_SUCCESS, nv_MeterToDegr(&mean, &deg));
  // floor goes down for negative values too, so a western longitude moves further west to its grid
  // line. With a step of 0.5, 30.7 minutes becomes 30.5 and -30.7 becomes -31.
  EXPECT_EQ(floor(deg.lat * 60 / mv.fGridStep) * mv.fGridStep, mv.sGridMiddle.lat);
  EXPECT_EQ(floor(deg.lon * 60 / mv.fGridStep) * mv.fGridStep, mv.sGridMiddle.lon);
  DOUBLE k = 0;
  // The correction is taken at the unrounded mean latitude, not at the grid middle.
  nv_DistCorrection(deg.lat, &k);
  EXPECT_EQ(k, mv.fGridKlat);
  // the relative pixels of the middle, the view at the corner
  ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapView(&m, POINT{0, 0}, 0, &bCentred));
  POINT v{};
  // The view's origin is 0 after the clamp, so the relative pixel is just the absolute one divided
  // by 2^14, here 512.
  ch2_RelativePixels(&m, POINT{512 << 14, 384 << 14}, &v);
  EXPECT_EQ(512 << 14 >> 14, v.x);
}

TEST(ChartZoom, AViewAcrossTheDateLineTakesItsGridMiddleAt180)
{
  MAPCONTEXT2 m = Map(20030000, 0, -20030000, 16600);
  ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&m, 14, 1024, 768));
  BOOL bCentred = FALSE;
  const POINT centre{m.sMapHeader.slResolutionX / 2, m.sMapHeader.slResolutionY / 2};
  ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapView(&m, centre, 0, &bCentred));
  // These two assertions make sure that the view really spans 180 degrees. Its left edge is then
  // positive and its right edge negative, and their plain mean would be near 0, on the other side
  // of the earth.
  ASSERT_GE(m.sMapView.sLeftBottomInMM.x, 0);
  ASSERT_LT(m.sMapView.sRightTopInMM.x, 0);
  POSITION deg{};
  const POINT edge{20038299, 0};
  nv_MeterToDegr(&edge, &deg);
  EXPECT_EQ(floor(deg.lon * 60 / m.sMapView.fGridStep) * m.sMapView.fGridStep, m.sMapView.sGridMiddle.lon);
}

TEST(ChartZoom, DegreesAndPixels)
{
  MAPCONTEXT2 m = Map();
  const MAPHEADER2& h = m.sMapHeader;
  POSITION corner{};
  const POINT lb{h.slLeftInMercatorMeters, h.slBottomInMercatorMeters};
  ASSERT_EQ(GP_SUCCESS, nv_MeterToDegr(&lb, &corner));
  POINT p{-9, -9};
  EXPECT_EQ(CH2_SUCCESS, ch2_DegrToPixel(&m, &corner, &p));
  EXPECT_NEAR(0, p.x, 16384);  // within a metre
  EXPECT_NEAR(0, p.y, 16384);
  const POSITION far{85.0, 10.0};
  EXPECT_EQ(NV_LAT_RANGE, ch2_DegrToPixel(&m, &far, &p));  // the metre step's error unchanged
  GEOGRAPHIC g{};
  ASSERT_EQ(GP_SUCCESS, nv_MetersToGeographic(&lb, &g));
  EXPECT_EQ(CH2_SUCCESS, ch2_GeographicToPixel(&m, &g, &p));
  EXPECT_NEAR(0, p.x, 16384);
  POSITION back{};
  ch2_PixelToDegr(&m, POINT{0, 0}, &back);
  // Exact equality is possible because pixel 0,0 converts to the very corner metres that gave
  // corner, so both go through the same metres-to-degrees step.
  EXPECT_EQ(corner.lat, back.lat);
  EXPECT_EQ(corner.lon, back.lon);
  // 16384 pixels are more than a metre here, enough to survive the rounding to whole metres and
  // move the longitude west.
  ch2_PixelToDegr(&m, POINT{-16384, 0}, &back);  // off the map: still converted
  EXPECT_LT(back.lon, corner.lon);
  GEOGRAPHIC gb{};
  ch2_PixelToGeographic(&m, POINT{0, 0}, &gb);
  EXPECT_EQ(g.LatDeg, gb.LatDeg);
  EXPECT_EQ(g.LonMin, gb.LonMin);
}

TEST(ChartZoom, DistancesAndTheAutomaticRange)
{
  POINT equator{}, north{}, east{};
  const POSITION a{0, 0}, b{1, 0}, c{0, 1};
  nv_DegrToMeter(&a, &equator);
  nv_DegrToMeter(&b, &north);
  nv_DegrToMeter(&c, &east);
  FLOAT d = -1;
  // With TRUE the points are already in metres, so no map is needed and the context may be null;
  // with FALSE, further down, they are absolute pixels and the map is required. One degree of
  // latitude is about 60 nautical miles.
  EXPECT_TRUE(ch2_bAccepted(ch2_LinearDistance(nullptr, equator, north, TRUE, &d)));
  EXPECT_NEAR(60.0, d, 0.5);
  EXPECT_TRUE(ch2_bAccepted(ch2_LinearDistance(nullptr, equator, equator, TRUE, &d)));
  EXPECT_EQ(0.0, d);
  EXPECT_EQ(NV_POINT_RANGE, ch2_LinearDistance(nullptr, equator, POINT{0, 15433300}, TRUE, &d));
  EXPECT_EQ(0.0, d);
  // absolute pixels go through the map's conversion first
  MAPCONTEXT2 m = Map();
  FLOAT dm = 0, dp = 0;
  POINT mA{}, mB{};
  ch2_PixelToMeter(&m, POINT{0, 0}, &mA);
  // A quarter of the map's width and half of its height, about 2,783 m by 7,850 m.
  ch2_PixelToMeter(&m, POINT{1 << 24, 1 << 25}, &mB);
  ch2_LinearDistance(nullptr, mA, mB, TRUE, &dm);
  EXPECT_TRUE(ch2_bAccepted(ch2_LinearDistance(&m, POINT{0, 0}, POINT{1 << 24, 1 << 25}, FALSE, &dp)));
  // The distances match exactly because the pixels are first turned into the same whole metres.
  EXPECT_EQ(dm, dp);
  EXPECT_GT(dp, 0.0);

  struct Case {
    const char* what;
    POINT lb, rt;
    FLOAT fMin;
    SINT iSize;
    ERRORCODE e;
    FLOAT fRange;
  };
  // A square of one degree has sides of about 60 miles: half is 30, rounded up to 32. A drawing of
  // 256 instead of 512 doubles that to 64, and a minimum of 100 replaces it. A single point gives
  // the minimum with a warning.
  const Case cases[] = {
      {"a single point", equator, equator, 0.25, 512, CH2_WARN_ZERO_RANGE, 0.25},
      {"one degree square: half 30 to 32", equator, POINT{east.x, north.y}, 0.25, 512, CH2_SUCCESS, 32},
      {"half a drawing: doubled", equator, POINT{east.x, north.y}, 0.25, 256, CH2_SUCCESS, 64},
      {"a larger minimum", equator, POINT{east.x, north.y}, 100, 512, CH2_SUCCESS, 100},
  };
  for (const Case& k : cases) {
    // No valid range is negative, so a call that writes nothing is noticed.
    FLOAT r = -1;
    EXPECT_EQ(k.e, ch2_AutoRange(k.lb.x, k.lb.y, k.rt.x, k.rt.y, k.fMin, k.iSize, &r)) << k.what;
    EXPECT_EQ(k.fRange, r) << k.what;
  }
  FLOAT r = -1;
  EXPECT_EQ(CH2_SUCCESS, ch2_AutoRange(equator.x, equator.y, east.x, north.y, 0.25, -1, &r));  // ends
  // A size of -1 must not keep the call running for ever; it returns success with an infinite
  // range, so callers cannot rely on the code alone.
  EXPECT_TRUE(isinf(r));
  EXPECT_EQ(NV_POINT_RANGE, ch2_AutoRange(0, 0, 10, 15433300, 1, 512, &r));
  // r still held infinity from the call before, so the zero shows that a failed call writes its
  // result.
  EXPECT_EQ(0.0, r);
}

TEST(ChartZoom, RangeFunctions)
{
  // The expected step is the float 0.1f widened to double, which is not equal to the double 0.1.
  EXPECT_EQ((double)0.1f, ch2_RoundGridStep(0.0));
  EXPECT_EQ(1.0, ch2_RoundGridStep(3.0));
  EXPECT_EQ(2400.0, ch2_RoundGridStep(1000000.0));
  EXPECT_EQ((double)0.1f, ch2_RoundGridStep(0.001));
  FLOAT f = 9;
  EXPECT_EQ(CH2_SUCCESS, ch2_RoundToMileFrac(1.26, 0.25, &f));
  // 1.26 is 5.04 quarters, which comes to 5 x 0.25 = 1.25.
  EXPECT_EQ(1.25, f);
  EXPECT_EQ(CH2_ERR_BAD_FRACTION, ch2_RoundToMileFrac(1.26, 0, &f));
  EXPECT_EQ(0.0, f);
  EXPECT_EQ(CH2_SUCCESS, ch2_RoundRange(3.0, &f));
  EXPECT_NEAR(4.0, f, 1e-6);
  EXPECT_EQ(CH2_ERR_ZERO_DIVISOR, ch2_CalcRatio(1.0, 0.0, &f));
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcRatio(1.0, -4.0, &f));
  // The sign is dropped: 1 / -4 gives 0.25.
  EXPECT_EQ(0.25, f);
}

TEST(ChartZoom, ALineCrossesTheView)
{
  MAPCONTEXT2 m = Map();
  // The intersection is tested on corners set by hand, so no zoom or view has to be calculated
  // first.
  m.sMapView.sPointLeftBottom = POINT{0, 0};
  m.sMapView.sPointRightTop = POINT{100, 100};
  POINT a{-1, -1}, b{-1, -1};
  // The line is given by slope and intercept: y = 0 * x + 40 meets the left side at (0, 40) and
  // the right side at (100, 40).
  EXPECT_EQ(CH2_SUCCESS, ch2_ViewIntersection(&m, 0.0, 40.0, &a, &b));
  EXPECT_EQ(0, a.x);
  EXPECT_EQ(40, a.y);
  EXPECT_EQ(100, b.x);
  EXPECT_EQ(40, b.y);
  // The points are set back to -1 so that the next checks can see them untouched: a line at y =
  // 140 misses the view, which is still a success, and a caller must look at the points to find
  // out.
  a = b = POINT{-1, -1};
  EXPECT_EQ(CH2_SUCCESS, ch2_ViewIntersection(&m, 0.0, 140.0, &a, &b));
  EXPECT_EQ(-1, a.x);
  EXPECT_EQ(-1, b.x);
  // a diagonal through the corners
  EXPECT_EQ(CH2_SUCCESS, ch2_ViewIntersection(&m, 1.0, 0.0, &a, &b));
  EXPECT_EQ(0, a.x);
  EXPECT_EQ(100, b.y);
}

TEST(ChartZoom, ViewTests)
{
  MAPCONTEXT2 m = Map();
  m.sMapView.sPointLeftBottom = POINT{0, 0};
  m.sMapView.sPointRightTop = POINT{100, 100};
  BOOL b = FALSE;
  // The margin of 5 shrinks the view to 5..95 with its limits included, so (5, 95) is inside and x
  // = 4 is not.
  ch2_IsPointInsideView(&m, POINT{5, 95}, 5, &b);
  EXPECT_TRUE(b);
  ch2_IsPointInsideView(&m, POINT{4, 50}, 5, &b);
  EXPECT_FALSE(b);
  ch2_IsSegmentOutsideView(&m, POINT{-5, 10}, POINT{-1, 90}, 0, &b);
  EXPECT_TRUE(b);
  // One end lies inside the view, so the segment cannot be outside; in the case above both ends
  // are left of x = 0.
  ch2_IsSegmentOutsideView(&m, POINT{-5, 10}, POINT{50, 90}, 0, &b);
  EXPECT_FALSE(b);
}

}  // namespace ch2_zoom_test
