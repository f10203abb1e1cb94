// The linked vendor table over a real chart file of the vendor chart writer, read through the
// block cache: the features of a layer code, their kinds and points, and their attributes.
#include <gtest/gtest.h>

#include "chart_cards.h"
#include "chart_fixture.h"
#include "gen_vendorchart.h"
#include "t_chart_vendor.h"
#include "u_chart_cache.h"

using namespace chart_test;

namespace chart_vendor_walk_test {

class VendorWalk : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
  }
  void TearDown() override
  {
    U_CHART_CACHE_vInit();
    ChartTest::TearDown();
  }
};

TEST_F(VendorWalk, FeaturesVectorsAndAttributesOfTheSampleChart)
{
  const vendorchart::Bytes card = vendorchart::SampleCard();
  ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + "SAMPLE.NV2", std::vector<unsigned char>(card.begin(), card.end())));
  const U32 id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, (std::string(kCharts) + "SAMPLE.NV2").c_str(), CHART_FILETYPE_NV2);
  ASSERT_NE(0xFFFFFFFFu, id);
  AsTask(CHART3DTASK, [&] {
    if (setjmp(*U_CHART_CACHE_pJumpBuffer())) {
      ADD_FAILURE() << "read error";
      return;
    }
    const CHARTCONFIG2 config = {(SINT)id, TRUE, 2, ADDRESSBLOCK2{0xFFFFFFFF, 0}};
    static MAPHEADER2 headers[4];
    MAPDIRECTORY2 dir = {0, 4, headers};
    ASSERT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&config, &dir, nullptr));
    static MAPCONTEXT2 m;
    m = MAPCONTEXT2{};
    ch2_SetMapHeader(&m, &headers[0]);
    m.sMapView.sLeftBottomInMM = POINT{headers[0].slLeftInMercatorMeters, headers[0].slBottomInMercatorMeters};
    m.sMapView.sRightTopInMM = POINT{headers[0].slRightInMercatorMeters, headers[0].slTopInMercatorMeters};
    m.sVideoSize = VIDEOMEMORYSIZE2{8192, 8192};  // every feature of the map in the drawing
    m.sChartView.iZoomLevel = 4;
    const T_CHART_VENDOR* v = T_CHART_pLinkedVendor();
    const std::pair<S32, U32> counts[] = {{38, 2}, {62, 5}, {61, 5}, {88, 7}, {140, 5}, {99, 0}};
    for (auto [code, n] : counts) EXPECT_EQ(n, v->u32Features(&m, code)) << code;
    // the depth areas: areas with their outline, DRVAL1 in tenths made whole metres
    T_CHART_FEATURE f;
    ASSERT_TRUE(v->bFeature(&m, 38, 1, &f));
    EXPECT_EQ(VENDOR_FEATURE_AREA, f.eType);
    EXPECT_EQ(41, f.s32ObjectType);
    EXPECT_GT(f.u32Points, 3u);
    U32 values[15] = {};
    EXPECT_EQ(1u, v->u32Attribute(&m, 38, 0, 82, values, 15));
    EXPECT_EQ(10u, values[0]);
    EXPECT_EQ(0u, v->u32Attribute(&m, 38, 1, 83, values, 15));  // DRVAL2 stored unknown
    EXPECT_FALSE(v->bFeature(&m, 38, 2, &f));
    // the light among the navigation aids: its colours, its name's text id
    ASSERT_TRUE(v->bFeature(&m, 88, 1, &f));
    EXPECT_EQ(VENDOR_FEATURE_POINT, f.eType);
    EXPECT_EQ(71, f.s32ObjectType);
    EXPECT_EQ(1u, f.u32Points);
    EXPECT_EQ(2u, v->u32Attribute(&m, 88, 1, 72, values, 15));
    EXPECT_EQ((std::vector<U32>{1, 3}), std::vector<U32>(values, values + 2));
    EXPECT_EQ(1u, v->u32Attribute(&m, 88, 1, 109, values, 1));
    EXPECT_EQ(10u, values[0]);
    EXPECT_EQ(0u, v->u32Attribute(&m, 88, 0, 72, values, 15));  // the buoy has no colour in its data
    // coast lines: lines with points
    ASSERT_TRUE(v->bFeature(&m, 61, 0, &f));
    EXPECT_EQ(VENDOR_FEATURE_LINE, f.eType);
    EXPECT_GT(f.u32Points, 1u);
    // a map context of a chart that is not open has none
    static MAPCONTEXT2 closed;
    closed = m;
    closed.sMapHeader.iChartDeviceId = (SINT)id + 1;
    EXPECT_EQ(0u, v->u32Features(&closed, 38));
  });
}

}  // namespace chart_vendor_walk_test
