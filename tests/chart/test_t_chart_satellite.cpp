// The lake-map layer selection of the chart task: the satellite option a 2-D map takes over an
// aerial layer, which the overlay part is drawn with, and the reset of the selection in memory
// and in its settings items. The card is a generated lake card with its aerial layer beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "card_tree.h"
#include "chart_fakes.h"
#include "chart_fixture.h"
#include "chart_metres.h"
#include "gen_lakecard.h"
#include "g_bmp.h"
#include "t_chart_render.h"
#include "u_chart_generic_catalogue.h"
#include "vendor_fake.h"

using namespace chart_test;

namespace {

const U16 kTransparentKey = 0xF81F;
const double kLakeLat = 45.1534771834, kLakeLon = -93.0;  // UTM 500000 E, 5000000 N of zone 15

// A 2-D lake map with an aerial layer on the card in slot 0: the catalogue lists the 2-D map as
// layer 0 and the aerial layer, of the satellite group, as layer 1; the load takes the aerial
// layer as base and the 2-D map as overlay.
class SatelliteLayer : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    card_tree::Clear("/mnt/mmc0");
    std::string error;
    ASSERT_TRUE(lakecard::Write(card_tree::Real("/mnt/mmc0/TvaleMap/"), lakecard::Options{}, &error)) << error;
    ASSERT_TRUE(lakecard::Write(card_tree::Real("/mnt/mmc0/aer/Tvalemap/"), lakecard::Options{}, &error)) << error;
    SetBool("CSD0", true);
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    ASSERT_EQ(LK_TARNVALE_PLUS, S32Item("CSL0"));
  }
  void TearDown() override
  {
    card_tree::Clear("/mnt/mmc0");
    T_CHART_vLoadCharts(0);
    ChartTest::TearDown();
  }
  // The catalogue as the chart-select task builds it for the card, then the charts' reload.
  static void Load()
  {
    BOOLEAN cs0 = FALSE, cs1 = FALSE, ss0 = FALSE, ss1 = FALSE;
    U_CHART_GENERIC_vSetupPlotvault(FALSE, FALSE, &cs0, &cs1, &ss0, &ss1);
    U_CHART_GENERIC_vAddCard(LK_TARNVALE_PLUS, 0);
    T_CHART_vReloadCharts();
    ASSERT_EQ(2u, U_CHART_GENERIC_u32NumOfRecords());
    ASSERT_STREQ("2D", U_CHART_GENERIC_pGetLayerID(0));
    ASSERT_STREQ("AER", U_CHART_GENERIC_pGetLayerID(1));
  }
};

TEST_F(SatelliteLayer, ATwoDMapOverTheAerialLayerTakesTheSatelliteOption)
{
  SetS32("SCOC", 4);
  SetS32("SCRC", -1);
  Load();
  EXPECT_EQ(1u, g_CHART.u32BaseLayerIndex);
  EXPECT_EQ(0, g_CHART.s32OverlayLayerIndex);
  EXPECT_EQ(1u, g_CHART.u32SatelliteMapOption) << "the load's automatic choice";
  struct Case {
    U32 base;
    S32 overlay;
    BOOLEAN right;
    U32 option;
  } cases[] = {
      {1, 0, TRUE, 2},    // no depth colours on the right pane
      {1, 0, FALSE, 1},   // depth colours on the main pane
      {1, -1, FALSE, 0},  // no overlay
      {0, 1, FALSE, 0},   // the 2-D map as base is not of the satellite group
      {1, 1, TRUE, 0},    // an aerial overlay is not a 2-D map
  };
  for (const Case& c : cases) {
    T_CHART_vSetSatelliteLayer(c.base, c.overlay, c.right);
    EXPECT_EQ(c.option, c.right ? g_CHART.u32SatelliteMapOptionR : g_CHART.u32SatelliteMapOption)
        << c.base << " " << c.overlay << " " << (int)c.right;
  }
  g_CHART.u32SatelliteMapOption = 7;
  T_CHART_vSetSatelliteLayer(5, 0, FALSE);  // a base the catalogue does not hold
  EXPECT_EQ(7u, g_CHART.u32SatelliteMapOption);
}

// The overlay part is drawn with the satellite option: the 2-D map's land becomes the transparent
// key, so in the blended picture the aerial base shows there instead of the 2-D map's land colour.
TEST_F(SatelliteLayer, TheAerialBaseShowsThroughTheTwoDMapsLand)
{
  Load();
  ResetVendorFake();
  g_vendorHasChart = false;  // the lake map is drawn into the world view
  T_CHART_vSetVendorForTest(&g_fakeVendor);
  T_CHART_SEAM_vSetNav(&kChartPaneNav);
  T_CHART_RENDER_vResetForTest();
  SetS32("CVEW", CHART_VIEW_PRIORITY);
  SetU32("SCOR", 0);
  POINT mm{};
  DegreesToMM(kLakeLat, kLakeLon, &mm);
  SetS32("ILAT", mm.y);
  SetS32("ILON", mm.x);
  SetFloat("IHDG", 0);
  ASSERT_TRUE(g_CHART.pBaseCacheID && g_CHART.pOverlayCacheID);
  const std::string base(g_CHART.pBaseCacheID, strnlen(g_CHART.pBaseCacheID, 8));
  const std::string overlay(g_CHART.pOverlayCacheID, strnlen(g_CHART.pOverlayCacheID, 8));
  ASSERT_TRUE(T_CHART_bBackgroundRender(13, CHART_TYPE_MAIN));
  const CHART_IMAGE *pBase = nullptr, *pOverlay = nullptr, *pBlend = nullptr;
  for (U32 i = 0; i < CHART_IMAGE_COUNT; i++) {
    const CHART_IMAGE* p = T_CHART_pImage(i);
    if (p->nChartScale != 13) continue;
    const std::string id(p->PathID, strnlen(p->PathID, 8));
    if (id == base) pBase = p;
    else if (id == overlay) pOverlay = p;
    else if (id == base.substr(0, 4) + overlay.substr(0, 3) + "O") pBlend = p;
  }
  ASSERT_TRUE(pBase && pOverlay && pBlend);
  const U16* b = (const U16*)pBase->pBitmap->pBuffer;
  const U16* o = (const U16*)pOverlay->pBitmap->pBuffer;
  const U16* m = (const U16*)pBlend->pBitmap->pBuffer;
  const size_t n = (size_t)CHART_IMAGE_WIDTH * CHART_IMAGE_HEIGHT;
  size_t keys = 0, shown = 0;
  for (size_t i = 0; i < n; i++)
    if (o[i] == kTransparentKey) keys++, shown += m[i] == b[i];
  EXPECT_GT(keys, n / 4) << "the land round a lake of 600 by 400 m in a picture of about 2 km";
  EXPECT_NE(kTransparentKey, *G_BMP_pLogical(pOverlay->pBitmap, 512, 384)) << "the water at the boat keeps its colour";
  EXPECT_EQ(keys, shown) << "the base under every transparent pixel";
  EXPECT_EQ(0, std::count(b, b + n, kTransparentKey)) << "the base is drawn opaque";
  T_CHART_vSetVendorForTest(nullptr);
  T_CHART_SEAM_vSetNav(nullptr);
}

// A stored base index past the catalogue is reset in the settings too, with the overlays and the
// overlay alphas, so the next load finds a valid selection; no cache id of the old one stays.
TEST_F(SatelliteLayer, ABadStoredIndexIsResetInTheSettingsItems)
{
  SetS32("CLMB", 9);
  SetS32("CLMO", 5);
  SetS32("CLRO", 3);
  SetU32("CALT", 40);
  SetU32("CART", 60);
  SetS32("CLGB", 4);
  SetS32("CLGO", 4);
  SetS32("CLGR", 4);
  g_CHART.u8DepthoraUserDataAlpha = g_CHART.u8DepthoraUserDataAlphaR = 100;
  static const char old[] = "OLD";
  g_CHART.pOverlayCacheIDR = old;
  T_CHART_vResetLayerIndices();
  struct Item {
    const char* key;
    S32 value;
  } items[] = {{"CLMB", 0}, {"CLMO", -1}, {"CLRO", -1}, {"CALT", 0}, {"CART", 0}, {"CLGB", 0}, {"CLGO", -1}, {"CLGR", -1}};
  for (const Item& i : items) EXPECT_EQ(i.value, S32Item(i.key)) << i.key;
  EXPECT_EQ(0u, g_CHART.u32BaseLayerIndexR);
  EXPECT_EQ(-1, g_CHART.s32OverlayLayerIndexR);
  EXPECT_EQ(255, g_CHART.u8DepthoraUserDataAlpha.load());
  EXPECT_EQ(255, g_CHART.u8DepthoraUserDataAlphaR.load());
  EXPECT_EQ(nullptr, g_CHART.pOverlayCacheIDR);
  // through the load: the bad index is replaced by the automatic choice and stays valid
  SetS32("CLMB", 9);
  Load();
  EXPECT_LT(U32Item("CLMB"), 2u);
  EXPECT_EQ(1u, g_CHART.u32BaseLayerIndex);
}

}  // namespace
