// Feature search over the generator's search card: the ten nearest points in batches, lines by
// segments and by vertices, areas with a hole, and points by uniqid over the chart's maps.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include "ch2_reader.h"

namespace ch2_search_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 4;
const SINT M = 2048;  // the middle of map A in map units

struct Card {
  CHARTCONFIG2 config{CHART, TRUE, 2, ADDRESSBLOCK2{0, 1023}};
  MAPHEADER2 headers[4]{};
  MAPDIRECTORY2 dir{0, 4, headers};
  MAPCONTEXT2 map{};
  Card()
  {
    Use({{CHART, SearchCard()}});
    g_files.blockChart = CHART;
    g_files.blockEnd = 1023;
    ch2_ClearMapDirectory(&dir);
    EXPECT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&config, &dir, nullptr));
    // map A at scaling 14 (a map unit a view pixel), its view round M
    ch2_SetMapHeader(&map, &headers[0]);
    ch2_SetAllLayersOn(&map);
    EXPECT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&map, 14, 1024, 768));
    BOOL bCentred = FALSE;
    EXPECT_EQ(CH2_SUCCESS, ch2_CalcMapView(&map, Abs(M, M), 0, &bCentred));
    ch2_CalcChartView(&map);
    map.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
  }
  static POINT Abs(SINT u, SINT v) { return POINT{u << 14, v << 14}; }
  POINT Metres(SINT u, SINT v) const
  {
    POINT mm{};
    ch2_PixelToMeter(&map, Abs(u, v), &mm);
    return mm;
  }
};

SEARCHCONTEXT2 Search(POINT at, UINT16 valflag = 0, FLOAT maxDistance = 0)
{
  SEARCHCONTEXT2 s;
  memset(&s, 0, sizeof s);
  s.sCriteria.lLongitudeCoordinates = at.x;
  s.sCriteria.lLatitudeCoordinates = at.y;
  s.sCriteria.usVALFLAG = valflag;
  s.sCriteria.fMaxDistance = maxDistance;
  return s;
}

ULONG Uid(const MAPCONTEXT2& m, FEATURECONTEXT2& f)
{
  ATTRIBUTEINFO2 a{};
  if (ch2_GetSpecificAttribute(&m, &f, &a, 191) != CH2_SUCCESS) return 0;
  return a.uAttributeValue.ulUnsignedInteger;
}

TEST(ChartSearch, TwelvePointsInBatchesOfTen)
{
  Card c;
  SEARCHCONTEXT2 s = Search(c.Metres(M, M));
  FEATURECONTEXT2 f{};
  std::vector<ULONG> ids;
  std::vector<ERRORCODE> results;
  for (int call = 0; call < 13; call++) {
    const ERRORCODE e = ch2_FindPoint(&c.map, 88, &f, &s, call == 0, FALSE, FALSE);
    results.push_back(e);
    if (e == CH2_SUCCESS) ids.push_back(Uid(c.map, f));
    if (call == 0) {
      // the batch's distances agree with the distance function
      const POINT p{f.sFeatureRecordInfo.lLongitudeCoordinates, f.sFeatureRecordInfo.lLatitudeCoordinates};
      FLOAT d = 0;
      ch2_LinearDistance(nullptr, p, c.Metres(M, M), TRUE, &d);
      EXPECT_EQ(d, s.fDistanceTable[0]);
      for (int i = 1; i < 10; i++) EXPECT_LT(s.fDistanceTable[i - 1], s.fDistanceTable[i]);
    }
  }
  std::vector<ULONG> want;
  for (ULONG i = 101; i <= 112; i++) want.push_back(i);
  EXPECT_EQ(want, ids);
  EXPECT_EQ(CH2_WARN_END_OF_FEATURES, results[12]);
  EXPECT_EQ(10, s.iSameDistNum);  // the eleventh came from a follow-on batch
}

TEST(ChartSearch, CriteriaLimitsAndSoundings)
{
  Card c;
  FEATURECONTEXT2 f{};
  // two points at one distance: walk order
  SEARCHCONTEXT2 s = Search(c.Metres(M, M));
  ASSERT_EQ(CH2_SUCCESS, ch2_FindPoint(&c.map, 92, &f, &s, TRUE, FALSE, FALSE));
  EXPECT_EQ(201u, Uid(c.map, f));
  ASSERT_EQ(CH2_SUCCESS, ch2_FindPoint(&c.map, 92, &f, &s, FALSE, FALSE, FALSE));
  EXPECT_EQ(202u, Uid(c.map, f));
  EXPECT_EQ(s.fDistanceTable[0], s.fDistanceTable[1]);
  // a context never started
  SEARCHCONTEXT2 fresh = Search(c.Metres(M, M));
  EXPECT_EQ(CH2_ERR_SEARCH_NOT_STARTED, ch2_FindPoint(&c.map, 0, &f, &fresh, FALSE, FALSE, FALSE));

  // the lone point 0.6 NM from the position
  POINT lone = c.Metres(M - 800, M), from{};
  ASSERT_TRUE(ch2_bAccepted(nv_PolarToGeographic(lone, 0.6, 90.0, &from)));
  struct Row {
    const char* what;
    UCHAR layer;
    UINT16 valflag;
    FLOAT maxDistance;
    POINT at;
    ERRORCODE result;
    ULONG uid;
  };
  const Row rows[] = {
      {"0.5 NM: not found", 64, 0, 0.5, from, CH2_WARN_END_OF_FEATURES, 0},
      {"0.7 NM: found", 64, 0, 0.7, from, CH2_SUCCESS, 401},
      {"no limit: found", 64, 0, 0, from, CH2_SUCCESS, 401},
      {"VALFLAG 0: the plain point at the position, not the sounding", 140, 0, 0, c.Metres(M, M), CH2_SUCCESS, 302},
      {"VALFLAG 1: the sounding", 140, 1, 0, c.Metres(M, M), CH2_SUCCESS, 301},
      {"VALFLAG 2: either, walk order", 140, 2, 0, c.Metres(M, M), CH2_SUCCESS, 301},
  };
  for (const Row& r : rows) {
    SEARCHCONTEXT2 k = Search(r.at, r.valflag, r.maxDistance);
    FEATURECONTEXT2 g{};
    EXPECT_EQ(r.result, ch2_FindPoint(&c.map, r.layer, &g, &k, TRUE, FALSE, FALSE)) << r.what;
    if (r.uid != 0) {
      EXPECT_EQ(r.uid, Uid(c.map, g)) << r.what;
    }
  }
  // VALFLAG 1 over every layer: only the sounding, no plain point
  SEARCHCONTEXT2 k = Search(c.Metres(M, M), 1);
  int found = 0;
  for (BOOL first = TRUE; ch2_FindPoint(&c.map, 0, &f, &k, first, FALSE, FALSE) == CH2_SUCCESS; first = FALSE) {
    EXPECT_EQ(301u, Uid(c.map, f));
    found++;
  }
  EXPECT_EQ(1, found);
  // a class and an id as criteria
  k = Search(c.Metres(M, M));
  k.sCriteria.ulUNIQID = 107;
  ASSERT_EQ(CH2_SUCCESS, ch2_FindPoint(&c.map, 0, &f, &k, TRUE, FALSE, FALSE));
  EXPECT_EQ(107u, Uid(c.map, f));
  EXPECT_EQ(CH2_WARN_END_OF_FEATURES, ch2_FindPoint(&c.map, 0, &f, &k, FALSE, FALSE, FALSE));
}

TEST(ChartSearch, LinesBySegmentsAndByVertices)
{
  Card c;
  struct Row {
    SINT mode;
    std::vector<ULONG> uids;
    std::vector<double> distances;  // view pixels
  };
  const Row rows[] = {
      {0, {502, 501}, {hypot(50, 30), 100}},  // 503's box does not hold the position
      {1, {502, 501, 503}, {hypot(50, 30), hypot(54, 100), hypot(952, 952)}},  // 501's long move is split at -73, 54 ...
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    SEARCHCONTEXT2 s = Search(c.Metres(M, M), 1);
    FEATURECONTEXT2 f{};
    std::vector<ULONG> uids;
    for (BOOL first = TRUE; ch2_FindLine(&c.map, 0, &f, &s, first, FALSE, FALSE, r.mode) == CH2_SUCCESS; first = FALSE)
      uids.push_back(Uid(c.map, f));
    EXPECT_EQ(0, s.sCriteria.usVALFLAG);  // set by the line search
    EXPECT_EQ(r.uids, uids);
    for (size_t i = 0; i < r.distances.size(); i++) EXPECT_NEAR(r.distances[i], s.fDistanceTable[i], 1.5) << i;
  }
  // a limit in view pixels
  SEARCHCONTEXT2 s = Search(c.Metres(M, M), 0, 80);
  FEATURECONTEXT2 f{};
  ASSERT_EQ(CH2_SUCCESS, ch2_FindLine(&c.map, 0, &f, &s, TRUE, FALSE, FALSE, 0));
  EXPECT_EQ(502u, Uid(c.map, f));
  EXPECT_EQ(CH2_WARN_END_OF_FEATURES, ch2_FindLine(&c.map, 0, &f, &s, FALSE, FALSE, FALSE, 0));
}

TEST(ChartSearch, AreasWithAHole)
{
  Card c;
  FEATURECONTEXT2 f{};
  // in the hole: not found
  SEARCHCONTEXT2 s = Search(c.Metres(M, M));
  EXPECT_EQ(CH2_WARN_END_OF_FEATURES, ch2_FindArea(&c.map, 0, &f, &s, TRUE, FALSE, FALSE, 0));
  // in the square outside the hole: found with distance 0
  s = Search(c.Metres(M + 200, M));
  ASSERT_EQ(CH2_SUCCESS, ch2_FindArea(&c.map, 0, &f, &s, TRUE, FALSE, FALSE, 0));
  EXPECT_EQ(602u, Uid(c.map, f));
  EXPECT_EQ(0.0, s.fDistanceTable[0]);
  EXPECT_EQ(CH2_WARN_END_OF_FEATURES, ch2_FindArea(&c.map, 0, &f, &s, FALSE, FALSE, FALSE, 0));
  // mode 1: the first area of the walk, though 602's box holds the position
  s = Search(c.Metres(M, M));
  ASSERT_EQ(CH2_SUCCESS, ch2_FindArea(&c.map, 0, &f, &s, TRUE, FALSE, FALSE, 1));
  EXPECT_EQ(601u, Uid(c.map, f));
  FLOAT d = 0;
  ch2_LinearDistance(nullptr, c.Metres(M, M), c.Metres(3000, 3000), TRUE, &d);
  EXPECT_NEAR(d, s.fDistanceTable[0], 0.001);
  EXPECT_EQ(CH2_WARN_END_OF_FEATURES, ch2_FindArea(&c.map, 0, &f, &s, FALSE, FALSE, FALSE, 1));

  // the inside test itself
  struct Row {
    SINT u, v;
    FLOAT result;
  };
  const Row rows[] = {{M, M, -1.0}, {M + 200, M, 0.0}, {M - 290, M + 290, 0.0}, {M + 400, M, -1.0}, {M + 99, M, -1.0}};
  for (const Row& r : rows) {
    LAYERCONTEXT2 l{};
    FLOAT got = 9;
    for (BOOL first = TRUE; ch2_GetLayer(&c.map, &l, first) == CH2_SUCCESS; first = FALSE)
      if (l.sLayerInformation.ucLayerCode == 62)
        while (ch2_GetFeature(&c.map, &l, &f, 0) == CH2_SUCCESS)
          if (Uid(c.map, f) == 602) ch2_PointInsidePolygon(&c.map, &l, &f, POINT{r.u - (c.map.sMapView.sPointScreenOrg.x >> 14), r.v - (c.map.sMapView.sPointScreenOrg.y >> 14)}, &got);
    EXPECT_EQ(r.result, got) << r.u - M << "," << r.v - M;
  }
}

TEST(ChartSearch, ByUniqueId)
{
  Card c;
  MAPCONTEXT2 m{};
  FEATURECONTEXT2 f{};
  // inside a layer group whose box is far from (0, 0): found all the same
  ASSERT_EQ(CH2_SUCCESS, ch2_FindPointByID(CHART, &c.dir, 105, &m, &f));
  EXPECT_EQ(0, m.sMapHeader.iMapId);
  EXPECT_EQ(105u, Uid(m, f));
  EXPECT_EQ(0, m.sMapView.sLeftBottomInMM.x);  // the view stays cleared
  ASSERT_EQ(CH2_SUCCESS, ch2_FindPointByID(CHART, &c.dir, 401, &m, &f));  // outside any group
  ASSERT_EQ(CH2_SUCCESS, ch2_FindPointByID(CHART, &c.dir, 502, &m, &f));  // a line: no filter
  // with the area's view filter on a view with no pixels, lines and areas are not delivered
  EXPECT_EQ(CH2_WARN_FEATURE_NOT_FOUND,
            ch2_FindPointByIDInArea(CHART, c.headers[0].slLeftInMercatorMeters, c.headers[0].slBottomInMercatorMeters,
                                    c.headers[0].slRightInMercatorMeters, c.headers[0].slTopInMercatorMeters, &c.dir, 502, &m, &f));
  ASSERT_EQ(CH2_SUCCESS, ch2_FindPointByID(CHART, &c.dir, 701, &m, &f));
  EXPECT_EQ(1, m.sMapHeader.iMapId);
  g_files.reads.clear();
  EXPECT_EQ(CH2_WARN_FEATURE_NOT_FOUND, ch2_FindPointByID(CHART, &c.dir, 99999, &m, &f));
  EXPECT_FALSE(ReadOutside(0, (UINT32)SearchCard().size()));
  EXPECT_EQ(CH2_WARN_FEATURE_NOT_FOUND, ch2_FindPointByID(CHART + 1, &c.dir, 105, &m, &f));  // no map of that chart

  // in an area: only the maps meeting it
  const MAPHEADER2& b = c.headers[1];
  ASSERT_EQ(CH2_SUCCESS, ch2_FindPointByIDInArea(CHART, b.slLeftInMercatorMeters + 10, b.slBottomInMercatorMeters + 10,
                                                 b.slRightInMercatorMeters - 10, b.slTopInMercatorMeters - 10, &c.dir, 105, &m, &f));
  EXPECT_EQ(1, m.sMapHeader.iMapId);
  const MAPHEADER2& a = c.headers[0];
  const POINT mid = c.Metres(M, M);
  EXPECT_EQ(CH2_WARN_FEATURE_NOT_FOUND,
            ch2_FindPointByIDInArea(CHART, mid.x - 5000, mid.y - 5000, mid.x + 5000, mid.y + 5000, &c.dir, 701, &m, &f));
  ASSERT_EQ(CH2_SUCCESS, ch2_FindPointByIDInArea(CHART, a.slLeftInMercatorMeters, a.slBottomInMercatorMeters,
                                                 a.slRightInMercatorMeters, a.slTopInMercatorMeters, &c.dir, 110, &m, &f));
  EXPECT_EQ(110u, Uid(m, f));

  // several ids: until all are found or ten are held
  static MULTIPLESEARCHRESULT2 r;
  memset(&r, 0, sizeof r);
  const ULONG three[] = {103, 401, 302};
  EXPECT_EQ(CH2_SUCCESS, ch2_FindPointByMultipeIDsInArea(CHART, a.slLeftInMercatorMeters, a.slBottomInMercatorMeters,
                                                         a.slRightInMercatorMeters, a.slTopInMercatorMeters, &c.dir, three,
                                                         3, &r));
  EXPECT_EQ(3u, r.ulCount);
  std::vector<ULONG> got;
  for (UINT32 i = 0; i < r.ulCount; i++) got.push_back(Uid(r.sMap[i], r.sFeature[i]));
  EXPECT_EQ((std::vector<ULONG>{103, 302, 401}), got) << "walk order: layer 88, then 140 and 64 after the group";
  memset(&r, 0, sizeof r);
  const ULONG many[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112};
  EXPECT_EQ(CH2_SUCCESS, ch2_FindPointByMultipeIDsInArea(CHART, a.slLeftInMercatorMeters, a.slBottomInMercatorMeters,
                                                         a.slRightInMercatorMeters, a.slTopInMercatorMeters, &c.dir, many,
                                                         12, &r));
  EXPECT_EQ(10u, r.ulCount);
  memset(&r, 0, sizeof r);
  EXPECT_EQ(CH2_WARN_FEATURE_NOT_FOUND,
            ch2_FindPointByMultipeIDsInArea(CHART, a.slLeftInMercatorMeters, a.slBottomInMercatorMeters, a.slRightInMercatorMeters,
                                            a.slTopInMercatorMeters, &c.dir, many + 11, 0, &r));
}

TEST(ChartSearch, BatchHandling)
{
  SEARCHCONTEXT2 s;
  memset(&s, 0, sizeof s);
  FEATURECONTEXT2 f[12]{};
  for (int i = 0; i < 12; i++) f[i].usLengthOfAttributeData = (UINT16)i;
  ch2_InitNearest(&s, TRUE);
  const FLOAT d[] = {5, 3, 3, 9, 1, 7, 2, 8, 6, 4, 0.5, 10};
  for (int i = 0; i < 12; i++) ch2_AddNewNearest(&s, TRUE, d[i], &f[i]);
  EXPECT_EQ(10, s.iNearestCount);
  const FLOAT want[] = {0.5, 1, 2, 3, 3, 4, 5, 6, 7, 8};
  for (int i = 0; i < 10; i++) EXPECT_EQ(want[i], s.fDistanceTable[i]) << i;
  EXPECT_EQ(1, s.sNearestTable[3].usLengthOfAttributeData);  // equal distances keep their order
  EXPECT_EQ(2, s.sNearestTable[4].usLengthOfAttributeData);
  // a follow-on batch passes over ten at or below 8 (+0.0001)
  ch2_InitNearest(&s, FALSE);
  EXPECT_EQ(8.0, s.fMaxDist);
  for (int i = 0; i < 12; i++) ch2_AddNewNearest(&s, FALSE, d[i], &f[i]);
  EXPECT_EQ(2, s.iNearestCount);
  EXPECT_EQ(9.0, s.fDistanceTable[0]);
  EXPECT_EQ(10.0, s.fDistanceTable[1]);
}

}  // namespace ch2_search_test
