// The linked vendor table over a real chart file of the vendor chart writer, read through the
// block cache: the features of a layer code, their kinds and points, and their attributes; and
// the feature search over the generator's search card with the found features in the object-info
// list, described by the engine.
#include <gtest/gtest.h>

#include "chart_cards.h"
#include "chart_fixture.h"
#include "gen_vendorchart.h"
#include "t_chart_vendor.h"
#include "u_chart_cache.h"
#include "xp_nlstr.h"
#include "xp_store.h"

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

TEST_F(VendorWalk, SearchedNavaidsGroupInTheObjectInfoList)
{
  const vendorchart::Bytes card = vendorchart::SearchCard();
  ASSERT_TRUE(WriteBoardFile(std::string(kCharts) + "SEARCH.NV2", std::vector<unsigned char>(card.begin(), card.end())));
  const U32 id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, (std::string(kCharts) + "SEARCH.NV2").c_str(), CHART_FILETYPE_NV2);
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
    ch2_SetAllLayersOn(&m);
    ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapZoom(&m, 14, 1024, 768));
    BOOL bCentred = FALSE;
    ASSERT_EQ(CH2_SUCCESS, ch2_CalcMapView(&m, POINT{2048 << 14, 2048 << 14}, 0, &bCentred));
    ch2_CalcChartView(&m);
    m.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
    POINT middle{};
    ch2_PixelToMeter(&m, POINT{2048 << 14, 2048 << 14}, &middle);
    // the navaids nearest the middle, one group after another, each in chart order
    static XP_OBJSLIST_CONTEXT list;
    xp_reset_objectinfo_list(&list);
    list.sSearchCtx = SEARCHCONTEXT2{};
    list.sSearchCtx.sCriteria.lLongitudeCoordinates = middle.x;
    list.sSearchCtx.sCriteria.lLatitudeCoordinates = middle.y;
    int found = 0;
    for (BOOL first = TRUE; ch2_FindPoint(&m, 84, &list.sFeatureCtx, &list.sSearchCtx, first, FALSE, FALSE) == CH2_SUCCESS;
         first = FALSE) {
      found++;
      ASSERT_EQ(XP_SUCCESS, xp_load_object_info(&m, &list, 1));
    }
    EXPECT_EQ(129, found);
    const XP_OBJSLIST_INFO& o = list.sObjsInfo;
    ASSERT_EQ(4, o.iMaxLines);
    struct Row {
      const char* what;
      UINT16 master;
      SINT entries;
      UCHAR slaves, light, fog, topmark, valid, members;
    };
    // a light: its class entry and seven attributes (its unknown height and unavailable range
    // are not kept)
    const Row rows[] = {
        {"a buoy and its light", 14, 3 + 8, 1, 1, 0, 0, 1, 1},
        {"a buoy with two lights: the second left out", 14, 3 + 8, 1, 1, 0, 0, 0, 2},
        {"a beacon, a fog signal and a topmark", 9, 2 + 2 + 3, 2, 0, 1, 1, 1, 2},
        {"a wreck with 120 slaves: the descriptor full", 159, 100, 120, 0, 0, 0, 1, 120},
    };
    for (SINT i = 0; i < 4; i++) {
      const Row& r = rows[i];
      const XP_OBJ_DESCR& d = o.sObjDescr[i];
      EXPECT_EQ(r.master, d.uiObjCode[0]) << r.what;
      EXPECT_EQ(r.entries, d.iMaxLines) << r.what;
      EXPECT_EQ(1, d.sMasterRelationInfo.isMaster) << r.what;
      EXPECT_EQ(r.slaves, d.sMasterRelationInfo.ucNoofSlaves) << r.what;
      EXPECT_EQ(r.light, d.sMasterRelationInfo.isLightPresent) << r.what;
      EXPECT_EQ(r.fog, d.sMasterRelationInfo.isFogSignalPresent) << r.what;
      EXPECT_EQ(r.topmark, d.sMasterRelationInfo.isTopMarkPresent) << r.what;
      EXPECT_EQ(r.valid, o.sPointLayerData[i].isValidGroup) << r.what;
      EXPECT_EQ(r.members, o.sPointLayerData[i].ucNoOfObjectsInGroup) << r.what;
    }
    // the first light's values through the getters
    SINT f1 = 0, f2 = 0, f3 = 0, f4 = 0;
    UCHAR litchr = 0;
    XP_OBJECT_VALUE colour{};
    FLOAT sigper = 0, valnmr = -1;
    xp_get_light_attrib_values(&f1, &litchr, &f2, &colour, &f3, &sigper, &f4, &valnmr, &o.sObjDescr[0]);
    EXPECT_EQ(1, f1);
    EXPECT_EQ(2, litchr);
    EXPECT_EQ(2, colour.unAttributeValue.sList.iNoInList);
    EXPECT_DOUBLE_EQ(2.5, sigper);
    EXPECT_EQ(0, f4);  // VALNMR not available: skipped when loading
    SINT at = 0, flag = 0;
    xp_search_attrib_code(71, 72, &o.sObjDescr[0], &at, &flag);  // the light's COLOUR, not the buoy's
    EXPECT_EQ(1, flag);
    EXPECT_EQ(1, o.sObjDescr[0].unObjValue[at].unAttributeValue.sList.ucAttributeListValue[0]);
    // the groups described: a buoy having its light; a beacon (no colours: its class text)
    // having its fog signal, then the topmark (no shape: its class text); 120 slaves: nothing
    const char* const described[4][2] = {
        {"Green lateral buoy having white-red flashing light with a period of 2.5 seconds.",
         "Bou\xe9" "e lat\xe9rale verte ayant un feu \xe0 \xe9" "clats blanc-rouge avec une p\xe9riode de 2.5 secondes."},
        {"Red lateral buoy having white-red flashing light with a period of 2.5 seconds.", nullptr},
        {"Beacon, special purpose/general having fog signal. Top mark", "Beacon, special purpose/general ayant un signal de brume. Top mark"},
        {"", ""},
    };
    for (SINT language : {XP_LANG_ENGLISH, XP_LANG_FRENCH}) {
      xp_Init(language, nullptr, nullptr, nullptr, PL_METERS);
      for (SINT i = 0; i < 4; i++) {
        const char* want = described[i][language == XP_LANG_ENGLISH ? 0 : 1];
        if (want == nullptr) continue;
        char out[XP_TEXT] = "";
        SINT described_flag = 1;
        EXPECT_EQ(XP_SUCCESS, xp_GetNaturalLanguageString(&o.sObjDescr[i], out, &described_flag)) << i;
        EXPECT_STREQ(want, out) << i << " " << language;
      }
    }
    xp_Init(XP_LANG_ENGLISH, nullptr, nullptr, nullptr, PL_METERS);

    // 101 features at one place: the 101st is ignored
    xp_reset_objectinfo_list(&list);
    list.sSearchCtx = SEARCHCONTEXT2{};
    list.sSearchCtx.sCriteria.lLongitudeCoordinates = middle.x;
    list.sSearchCtx.sCriteria.lLatitudeCoordinates = middle.y;
    found = 0;
    for (BOOL first = TRUE; ch2_FindPoint(&m, 96, &list.sFeatureCtx, &list.sSearchCtx, first, FALSE, FALSE) == CH2_SUCCESS;
         first = FALSE) {
      found++;
      xp_load_object_info(&m, &list, 1);
    }
    EXPECT_EQ(101, found);
    EXPECT_EQ(XP_MAX_OBJECTS, o.iMaxLines);
    EXPECT_EQ(999u, o.sObjDescr[99].unObjValue[1].unAttributeValue.ulUnsignedInteger);
  });
}

}  // namespace chart_vendor_walk_test
