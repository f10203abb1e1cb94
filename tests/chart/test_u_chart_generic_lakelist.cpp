// The lake-map lake list from generated "lakelist.txt" files, its texts and chart scales, the
// closest-lake choice and the object-text search range of the open lake map.
#include <gtest/gtest.h>

#include "card_tree.h"
#include "chart_fixture.h"
#include "chart_metres.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic_lakelist.h"

using namespace chart_test;
using card_tree::Layer;
using card_tree::Meta;

namespace {

std::vector<double> g_radius;
int FakeBegin(ClInstanceHandle, double, double, double r, double, ClEnumTextHandle* h)
{
  g_radius.push_back(r);
  *h = nullptr;
  return 1;
}
const U_CHART_DATA_ENGINE g_lakeEngine = {nullptr, nullptr, nullptr, FakeBegin, nullptr, nullptr, nullptr};

class LakeListTest : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    card_tree::Clear("/mnt/mmc0");
    card_tree::Clear("/mnt/mmc1");
    U_CHART_GENERIC_vSetChartSourceForTest(CSM_TARNVALE);
    U_CHART_GENERIC_vSetDataEngineForTest(&g_lakeEngine);
    g_radius.clear();
  }
  void TearDown() override
  {
    U_CHART_GENERIC_vSetDataEngineForTest(nullptr);
    U_CHART_GENERIC_vSetDistanceFunction(nullptr);
    ChartTest::TearDown();
  }
  void Build()
  {
    BOOLEAN a, b, c, d;
    U_CHART_GENERIC_vSetupPlotvault(TRUE, TRUE, &a, &b, &c, &d);
    U_CHART_GENERIC_bLoadTKLakeList();
  }
};

TEST_F(LakeListTest, ChartSelectLakeTakesLineTwo)
{
  Layer("/mnt/mmc0/Delvora", Meta{});
  card_tree::Write("/mnt/mmc0/Delvora/tvalemap/lakelist.txt",
                   "header\n"
                   "Lake Delvora\tOrnax\t46.5 -94.25 4000 2400 1234\tDV1\n"
                   "Other Lake\tElsewhere\t40 -90 10 10 5\tXX\n");
  Build();
  ASSERT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(0), 1u);
  EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetName(0, 0), "Lake Delvora");
  EXPECT_TRUE(U_CHART_GENERIC_bLakeListIsHiDef(0));
  EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo1(0), "Ornax County");
  EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo2(0), "Hi-Def Delvora, 1234 Acres");
  EXPECT_DOUBLE_EQ(U_CHART_GENERIC_dLakeListGetLatitude(0), 46.5);
  EXPECT_DOUBLE_EQ(U_CHART_GENERIC_dLakeListGetLongitude(0), -94.25);
  EXPECT_EQ(U_CHART_GENERIC_s32LakeListGetChartScale(0), 15);
  EXPECT_FALSE(U_CHART_GENERIC_bLakeListIsRecordValid(1, 0));
  EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo1(1), "");
  // another source: the list stays but reads as empty
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  EXPECT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(0), 0u);
  EXPECT_EQ(U_CHART_GENERIC_pcLakeListGetName(0, 0), nullptr);
  EXPECT_EQ(U_CHART_GENERIC_s32LakeListGetChartScale(0), 0);
}

TEST_F(LakeListTest, CardListsManyLakesAndDropsBadLines)
{
  SetS32("CSL0", LK_COASTRIMS);
  card_tree::Write("/mnt/mmc0/DQ/tvalemap/lakelist.txt",
                   "header\n"
                   "Pond\tNowhere\t45 -93 1 1 0\t\n"
                   "no numbers here\n" +
                       std::string(300, 'L') + "\tC\t1 2 3 4 5\tDV\n" +
                       "Big Lake\tNorth\t47 -95 800 480 99\tXX\n");
  BOOLEAN a, b, c, d;
  U_CHART_GENERIC_vSetupPlotvault(FALSE, FALSE, &a, &b, &c, &d);
  U_CHART_GENERIC_vAddCard(LK_COASTRIMS, 0);
  U_CHART_GENERIC_bLoadTKLakeList();
  // the line of over 256 characters is cut, loses its numbers and is dropped; its rest is
  // passed over rather than read as a lake of its own
  ASSERT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(0), 2u);
  EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo1(0), "Nowhere");
  EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo2(0), "");
  EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetName(1, 0), "Big Lake");
  EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo2(1), "99 Acres");
  EXPECT_EQ(U_CHART_GENERIC_s32LakeListGetChartScale(0), 8) << "kept within 8 to 31";
}

TEST_F(LakeListTest, ClosestLakeAndItsAerialLayer)
{
  Meta a, b1, b2, b3;
  a.lake = "East,C,S", a.groupLakeId = "E", a.lat = 45.0, a.lon = -92.0;
  Layer("/mnt/mmc0/A", a);
  b1.lake = "West,C,S", b1.groupLakeId = "W", b1.lat = 45.0, b1.lon = -94.0, b1.type = "SI1", b1.priority = 1;
  b2 = b1, b2.type = "AER2015", b2.priority = 2;
  b3 = b1, b3.type = "2D", b3.priority = 3;
  Layer("/mnt/mmc0/B", b1);
  Layer("/mnt/mmc0/B/aer", b2);
  Layer("/mnt/mmc0/B/map", b3);
  Build();
  U32 base = 99;
  S32 overlay = 99;
  EXPECT_EQ(U_CHART_GENERIC_vFindClosestLake(&base, &overlay), 0);
  EXPECT_EQ(base, 0u) << "no boat position";
  EXPECT_EQ(overlay, -1);
  POINT boat = {};
  DegreesToMM(45.0, -93.0, &boat);  // half way
  SetS32("ILAT", boat.y);
  SetS32("ILON", boat.x);
  U_CHART_GENERIC_vSetDistanceFunction([](POINT p, POINT q) { return (float)std::abs(p.x - q.x) / 1000.0f; });
  U_CHART_GENERIC_vFindClosestLake(&base, &overlay);
  EXPECT_EQ(base, 0u) << "a tie keeps the lower group";
  EXPECT_EQ(overlay, -1);
  DegreesToMM(45.0, -93.6, &boat);
  SetS32("ILON", boat.x);
  U_CHART_GENERIC_vFindClosestLake(&base, &overlay);
  EXPECT_STREQ(U_CHART_GENERIC_pGetLayerID(base), "AER2015");
  EXPECT_STREQ(U_CHART_GENERIC_pGetLayerID((U32)overlay), "SI1");
}

TEST_F(LakeListTest, ObjectTextRadius)
{
  EXPECT_TRUE(U_CHART_GENERIC_bEnumChartInfoBegin(45.0, -93.0));
  SetS32("ICPM", 4096);
  U_CHART_GENERIC_bEnumChartInfoBegin(45.0, -93.0);
  ASSERT_EQ(g_radius.size(), 2u);
  EXPECT_EQ(g_radius[0], 20.0) << "without 'ICPM'";
  EXPECT_GT(g_radius[1], 0.0);
  EXPECT_NE(g_radius[1], 20.0);
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  EXPECT_FALSE(U_CHART_GENERIC_bEnumChartInfoBegin(45.0, -93.0));
  EXPECT_EQ(U_CHART_GENERIC_pcEnumChartInfoNext(), nullptr);
}

}  // namespace
