// Chart layer settings: the row items from the default mask, a row change into 'SLAY', the
// lists of the custom level and their reuse, and when the custom level applies.
#include <gtest/gtest.h>

#include <string>

#include "chart_cards.h"
#include "chart_fixture.h"
#include "model.h"
#include "pl_util.h"
#include "t_chart_layer.h"
#include "t_chart_readb.h"

using namespace chart_test;

namespace {

class ChartLayer : public ChartTest {};

std::string Row(int r) { return std::string("JL") + char('0' + r / 10) + char('0' + r % 10); }

int Count(const UCHAR* p, size_t n, UCHAR unused)
{
  int c = 0;
  for (size_t i = 0; i < n; i++) c += p[i] != unused;
  return c;
}

TEST_F(ChartLayer, AnInternationalModelWithoutAMaskHasCreekBedsAndSeabedOff)
{
  ASSERT_FALSE(MODEL_bDomesticModel());
  T_CHART_LAYER_vSetupDatabaseItems(FALSE);
  EXPECT_EQ(~((1u << 16) | (1u << 17)), U32Item("SLAY"));
  EXPECT_FALSE(pl_AreCreekBedsOn());  // the presentation's switches follow
  EXPECT_FALSE(pl_IsNatureOfSeabedOn());
  for (int r = 0; r < CHART_LAYER_ROWS; r++) EXPECT_EQ(r != 16 && r != 17, U32Item(Row(r).c_str()) == TRUE) << Row(r);
  SetU32("SMDL", MODEL_DOMESTIC);
  T_CHART_LAYER_vSetupDatabaseItems(TRUE);
  EXPECT_EQ(0xFFFFFFFFu, U32Item("SLAY"));
  EXPECT_TRUE(pl_AreCreekBedsOn());
  EXPECT_TRUE(pl_IsNatureOfSeabedOn());
  EXPECT_EQ((U32)TRUE, U32Item("JL17"));
}

TEST_F(ChartLayer, TheCustomLevelTakesTheRowsOfTheMask)
{
  SetU32("SLAY", 0xFFFFFFFFu);
  T_CHART_LAYERS_vSetupChartDeclutterLayer();  // another level first: the custom one is built anew
  T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
  const UCHAR* g = T_CHART_LAYERS_pu8GetGroupListPointer()[0];
  const UCHAR* l = T_CHART_LAYERS_pu8GetLayerListPointer()[0];
  EXPECT_EQ(nullptr, T_CHART_LAYERS_pu8GetGroupListPointer()[1]);
  EXPECT_EQ(30, Count(g, CHART_LAYER_GROUP_BYTES, 0xFF));
  EXPECT_EQ(131, Count(l, CHART_LAYER_LAYER_BYTES, 0));
  EXPECT_EQ(19, g[29]);  // row 27, with no menu entry, still adds the seabed group

  SetU32("SLAY", 0);
  T_CHART_LAYER_vProcessLayerChange(FCC("JL27"), TRUE);
  EXPECT_EQ(1u << 27, U32Item("SLAY"));
  T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
  EXPECT_EQ(19, g[0]);
  EXPECT_EQ(0xFF, g[1]);
  EXPECT_EQ(3, Count(l, CHART_LAYER_LAYER_BYTES, 0));
  T_CHART_LAYER_vProcessLayerChange(FCC("ABCD"), FALSE);  // no row: ignored
  EXPECT_EQ(1u << 27, U32Item("SLAY"));
}

TEST_F(ChartLayer, TheSameLevelTwiceWithoutAChangeKeepsTheLists)
{
  T_CHART_LAYERS_vSetupLayers(GRP_NAVIGATION);
  UCHAR* g = T_CHART_LAYERS_pu8GetGroupListPointer()[0];
  EXPECT_EQ(12, Count(g, CHART_LAYER_GROUP_BYTES, 0xFF));
  EXPECT_EQ(13, g[0]);
  g[31] = 77;  // a mark a rebuild would clear
  T_CHART_LAYERS_vSetupLayers(GRP_NAVIGATION);
  EXPECT_EQ(77, g[31]);
  T_CHART_LAYERS_vSetupLayers(GRP_UNDERWATER);
  EXPECT_EQ(17, Count(g, CHART_LAYER_GROUP_BYTES, 0xFF));
  T_CHART_LAYERS_vSetupChartDeclutterLayer();
  EXPECT_EQ(5, g[0]);
  EXPECT_EQ(0xFF, g[1]);
  T_CHART_LAYERS_vSetupLayers(GRP_BASIC);
  EXPECT_EQ(4, Count(g, CHART_LAYER_GROUP_BYTES, 0xFF));
}

TEST_F(ChartLayer, TheCustomLevelAppliesByTheChartSelection)
{
  struct Case {
    U32 scsl;
    S32 csl0;
    bool want;
  } cases[] = {{0, -1, true}, {0, 0, true}, {0, 4, false}, {2, -1, false}, {6, 0, false}, {5, 4, true}, {1, 4, true}};
  CHARTCONFIG2 list[CHART_LIST_ENTRIES];
  MAPDIRECTORY2* dirs[CHART_LIST_ENTRIES];
  U_CHART_CACHE_vInit();
  T_CHART_READB_nInitCharts(list, dirs);  // no card: no vendor chart files in slot 0
  for (const Case& k : cases) {
    SetU32("SCSL", k.scsl);
    SetS32("CSL0", k.csl0);
    EXPECT_EQ(k.want, T_CHART_LAYER_bIsCustomNeeded() == TRUE) << k.scsl << " " << k.csl0;
  }
}

}  // namespace
