// The chart-select handshake: 'CSLR' rebuilds the catalogue of the slots' cards and answers
// with 'CLMR'.
#include "nav_fixture.h"
#include "t_nav_chart_info.h"
#include "t_nav_hotmenu_nbr.h"
#include "t_nav_chartselect.h"
#include "u_chart_generic.h"
#include "u_chart_generic_catalogue.h"

using namespace nav_test;

namespace {

using ChartSelectHandshake = NavTask;

// With LK_UNKNOWN in both slots the old choice must not linger: 'CLMB' goes from 5 back to 0 and
// 'CLMO' to -1. 'CSL0' alone returns FALSE; the rebuild waits for 'CSLR', which is set back to 0
// once served.
TEST_F(ChartSelectHandshake, NoCardResetsTheLayerChoice)
{
  SetS32("CSL0", LK_UNKNOWN);
  SetS32("CSL1", LK_UNKNOWN);
  SetU32("CLMB", 5);
  EXPECT_FALSE(T_NAV_bHandleChartSelectItem(FCC("CSL0"), 1));
  EXPECT_TRUE(T_NAV_bHandleChartSelectItem(FCC("CSLR"), 1));
  EXPECT_EQ(U32Item("CLMR"), 1u);
  EXPECT_EQ(S32Item("CSLR"), 0);
  EXPECT_EQ(U32Item("CLMB"), 0u);
  EXPECT_EQ(S32Item("CLMO"), -1);
  EXPECT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 0u);
}

TEST_F(ChartSelectHandshake, AnAerialCardJoinsTheCatalogue)
{
  SetS32("CSL0", LK_UNKNOWN);
  SetS32("CSL1", LK_SATVIEW);
  SetU32("CLMB", 0);
  T_NAV_bHandleChartSelectItem(FCC("CSLR"), 1);
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 1u);
  EXPECT_STREQ(U_CHART_GENERIC_pGetLayerID(0), "AER");
  EXPECT_STREQ(U_CHART_GENERIC_pcLayerCacheID(0), "1AA");
  EXPECT_EQ(U32Item("CLGB"), 0u);
}

TEST_F(ChartSelectHandshake, AHotSpotCardLoadsItsLakeList)
{
  T_NAV_CHART_INFO_vResetForTest();
  T_NAV_HOTMENU_NBR_pAnswers()->abQuarrowCard[0] = TRUE;
  SetS32("CSL0", LK_UNKNOWN);
  SetS32("CSL1", LK_UNKNOWN);
  SetU32("CSD0", 1);
  SetU32("CSD1", 0);
  T_NAV_bHandleChartSelectItem(FCC("CSLR"), 1);
  EXPECT_TRUE(T_NAV_bQuarrowAvailable());
  // One load, for MMC0 only: slot 1 has neither a card answer nor 'CSD1' set, so it must not
  // trigger a second.
  EXPECT_EQ(T_NAV_CALLS_u32Count("U_VUSK_bLoadLakeList MMC0"), 1u);
  T_NAV_HOTMENU_NBR_vResetAnswers();
  T_NAV_CHART_INFO_vResetForTest();
}

}  // namespace
