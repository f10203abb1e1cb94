// Sonar source enabling: which registrars the enable operations call, with what, for an event
// and a transducer (a recording hook stands in for the registrars), and the menus the
// "Sonar" tab and the transducer selection get from them (read back from the menu mailbox).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "s_transducer.h"
#include "s_transducer_enable.h"
#include "s_transducer_menus.h"
#include "s_transducer_nbr.h"
#include "s_transducer_views.h"
#include "t_startup.h"
#include "u_menu.h"
#include "u_ping.h"

namespace {

std::vector<std::pair<PVFUNC, BOOLEAN>> g_calls;
void Record(PVFUNC f, BOOLEAN b) { g_calls.emplace_back(f, b); }

struct Enabling : ::testing::Test {
  void SetUp() override
  {
    static bool started = [] {
      lsvc_test::InitServiceLayer();
      H_DATABASE_vInit();
      return true;
    }();
    (void)started;
    for (U32 s = 0; s < NUM_SONAR_SOURCES; s++) {
      S_TRANSDUCER_vSetCurrentTransducer(s, 0);
      U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, (U16)s);
    }
    H_DATABASE_vDeleteEntry(FCC("TMNU"));  // no menu mail unless a test asks for it
    H_DATABASE_vDeleteEntry(FCC("YST3"));
    S_TRANSDUCER_vSetRegistrarHookForTest(Record);
    g_calls.clear();
  }
  void TearDown() override { S_TRANSDUCER_vSetRegistrarHookForTest(nullptr); }

  // The state each registrar was left in by the calls so far.
  static std::map<PVFUNC, BOOLEAN> Final()
  {
    std::map<PVFUNC, BOOLEAN> m;
    for (auto& c : g_calls) m[c.first] = c.second;
    return m;
  }
  static int Count(PVFUNC f, BOOLEAN b)
  {
    int n = 0;
    for (auto& c : g_calls) n += c.first == f && c.second == b;
    return n;
  }
  static int Count(BOOLEAN b)
  {
    int n = 0;
    for (auto& c : g_calls) n += c.second == b;
    return n;
  }
};

// The composite rows for every transducer (the sonar as a whole).
const PVFUNC kAnyComposite[] = {vMenuSensitivity,         vMenuChartSpeed,         vMenuDepthLines,
                                vMenuWaterType,           vMenuChirpConfig,        vMenuSuperUserExtras,
                                vMenuTemperatureOverlay,  vMenuDebugDepthLine,     vMenuFrequencyLabel,
                                vMenuChirpSelect,         vMenuImagingChirpSelect};
const PVFUNC kComboViews[] = {vViewDownScanvuePlusSIPlusSonar, vViewDownScanvuePlus2D, vViewSideScan2DCombo,
                              vViewDownScanvuePlusSI};

TEST_F(Enabling, TwoDTransducerRowsOnFirstUseAndAgain)
{
  S_TRANSDUCER_v2DEnable(1);
  // From no transducer: the 19 rows of every transducer are taken back, then they and the 9
  // rows of id 1 come, then sensitivity and chart speed.
  ASSERT_EQ(g_calls.size(), 19u + 30u);
  EXPECT_EQ(Count(FALSE), 19);
  EXPECT_EQ(g_calls[19], std::make_pair((PVFUNC)vView2D, (BOOLEAN)TRUE));
  EXPECT_EQ(g_calls[g_calls.size() - 2].first, (PVFUNC)vMenuSensitivity);
  EXPECT_EQ(g_calls.back().first, (PVFUNC)vMenuChartSpeed);
  EXPECT_EQ(Count(vViewDualBeamScreen, TRUE), 1);
  EXPECT_EQ(Count(vMenuConeAngleSelect, TRUE), 0);  // an ice transducer's item
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D), 1);
  // The same id again disables nothing and enables its rows again.
  g_calls.clear();
  S_TRANSDUCER_v2DEnable(1);
  EXPECT_EQ(g_calls.size(), 30u);
  EXPECT_EQ(Count(FALSE), 0);
}

TEST_F(Enabling, TwoDTransducerReplacedAndRemoved)
{
  S_TRANSDUCER_v2DEnable(1);
  g_calls.clear();
  S_TRANSDUCER_v2DEnable(27);
  // The 28 rows of id 1 go first, then the 26 of the ice transducer come, then the two items.
  EXPECT_EQ(Count(FALSE), 28);
  EXPECT_EQ(Count(TRUE), 28);
  EXPECT_EQ(g_calls[27].second, FALSE);
  EXPECT_EQ(Final()[(PVFUNC)vViewDualBeamScreen], FALSE);
  EXPECT_EQ(Final()[(PVFUNC)vMenuConeAngleSelect], TRUE);
  EXPECT_EQ(Final()[(PVFUNC)vView2D], TRUE);

  g_calls.clear();
  S_TRANSDUCER_v2DEnable(0);
  // Every one of the 195 rows, then the old id's 26 again; nothing enabled.
  EXPECT_EQ(Count(FALSE), 195 + 26);
  EXPECT_EQ(Count(TRUE), 0);
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D), 0);
}

TEST_F(Enabling, CombinedViewsNeedAllTheirSources)
{
  struct Case {
    U32 id, mask;
    std::vector<PVFUNC> on;
  } cases[] = {
      {26, 0x3, {vViewDownScanvuePlus2D}},
      {26, 0x5, {vViewSideScan2DCombo}},
      {26, 0x7, {vViewDownScanvuePlusSIPlusSonar, vViewDownScanvuePlus2D, vViewSideScan2DCombo, vViewDownScanvuePlusSI}},
      {26, 0x6, {vViewDownScanvuePlusSI}},
      {38, 0xF, {vViewDownScanvuePlusSIPlusSonar, vViewDownScanvuePlus2D, vViewSideScan2DCombo, vViewDownScanvuePlusSI}},
      {38, 0x7, {vViewDownScanvuePlus2D, vViewSideScan2DCombo}},
      {1, 0xF, {}},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    S_TRANSDUCER_vCompositeEnable(c.id, c.mask);
    auto f = Final();
    for (PVFUNC any : kAnyComposite) EXPECT_EQ(f[any], TRUE) << c.id << " " << c.mask;
    for (PVFUNC v : kComboViews) {
      bool want = false;
      for (PVFUNC o : c.on) want = want || o == v;
      EXPECT_EQ(f.count(v) && f[v], want) << c.id << " mask " << c.mask;
    }
    EXPECT_EQ(Count(FALSE), 0);
  }
}

TEST_F(Enabling, FirstGeneration360UnitAsSideSource)
{
  // Local 360 unit as side source: the combined rows with a side source are taken back.
  H_DATABASE_bUpdateValueU32(FCC("YST3"), 16, P_NORMAL);
  S_TRANSDUCER_vCompositeEnable(16, 0xF);
  auto f = Final();
  EXPECT_TRUE(f[(PVFUNC)vViewDownScanvuePlusSIPlusSonar]);  // the all-sources row stays
  EXPECT_FALSE(f[(PVFUNC)vViewSideScan2DCombo]);
  EXPECT_TRUE(f[(PVFUNC)vMenuSensitivity]);
  // Its server gone: the down-looking rows of the unit itself go at once.
  g_calls.clear();
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, SONAR_SOURCE_360);
  S_TRANSDUCER_vImagingEnable(16, SONAR_SOURCE_DI);
  EXPECT_EQ(Count(vViewDownScanvue, TRUE), 1);
  EXPECT_EQ(Count(TRUE), 2);
  f = Final();
  EXPECT_FALSE(f[(PVFUNC)vViewDownScanvue]);
  EXPECT_FALSE(f[(PVFUNC)vChartPlusDIView]);
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_DI), 16);
}

TEST_F(Enabling, ImagingChangeTakesTheOldCompositeRowsAlong)
{
  S_TRANSDUCER_vImagingEnable(26, SONAR_SOURCE_SI);
  auto f = Final();
  EXPECT_TRUE(f[(PVFUNC)vViewVerticalScroll] && f[(PVFUNC)vMenuSideScanSettingsZorb] && f[(PVFUNC)vMenuMaxDI]);
  EXPECT_EQ(Count(FALSE), (int)std::size(kAnyComposite));  // no transducer before: its rows are the any rows
  g_calls.clear();
  S_TRANSDUCER_vImagingEnable(5, SONAR_SOURCE_SI);
  f = Final();
  EXPECT_FALSE(f[(PVFUNC)vMenuSideScanSettingsZorb]);
  EXPECT_TRUE(f[(PVFUNC)vMenuSideScanSettingsNormal]);
  // Id 26's composite rows, the sonar-wide ones among them, were disabled.
  EXPECT_EQ(Count(vViewDownScanvuePlusSIPlusSonar, FALSE), 1);
  EXPECT_EQ(Count(vMenuSensitivity, FALSE), 1);
  // The 2-D source name enables just the sonar-wide composite rows.
  g_calls.clear();
  S_TRANSDUCER_vImagingEnable(5, SONAR_SOURCE_2D);
  EXPECT_EQ(g_calls.size(), std::size(kAnyComposite));
}

TEST_F(Enabling, SweepRowsAreOnlyEverAdded)
{
  S_TRANSDUCER_v360ScanvueEnable(38);
  EXPECT_EQ(g_calls.size(), 5u);
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_360), 38);
  g_calls.clear();
  S_TRANSDUCER_v360ScanvueEnable(0);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_360), 38);
  S_TRANSDUCER_vComposite360Enable(38, 0xB);
  EXPECT_EQ(Count(TRUE), 3);
  g_calls.clear();
  S_TRANSDUCER_vComposite360Enable(16, 0xB);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].first, (PVFUNC)vViewPPIDisplay2DCombo);
}

TEST_F(Enabling, SonarOffDisablesEveryRowAndEmptiesTheSlots)
{
  S_TRANSDUCER_v2DEnable(1);
  S_TRANSDUCER_vImagingEnable(26, SONAR_SOURCE_DI);
  S_TRANSDUCER_v360ScanvueEnable(38);
  g_calls.clear();
  S_TRANSDUCER_vEnable(FALSE);
  EXPECT_EQ(Count(FALSE), 63 + 6 + 4 + 195 + 73 + 84);
  EXPECT_EQ(Count(TRUE), 0);
  for (U32 s = 0; s < NUM_SONAR_SOURCES; s++) EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(s), 0) << s;
}

// ---- the menus the enabling registers itself

struct MenuMail : Enabling {
  void SetUp() override
  {
    Enabling::SetUp();
    Drain();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    for (FOURCHARID k : {FCC("SICE"), FCC("CCST"), FCC("SSMS"), FCC("SSPM"), FCC("YST2"), FCC("YST4"), FCC("SFEF")})
      H_DATABASE_vDeleteEntry(k);
  }
  void TearDown() override
  {
    H_DATABASE_vDeleteEntry(FCC("TMNU"));
    Drain();
    Enabling::TearDown();
  }
  static void Drain()
  {
    while (GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) H_MEMORY_vDumpMail(&m->msghdr);
  }
  // The selectors registered in the "Sonar" tab, by English title.
  static std::map<std::string, std::vector<U32>> SonarSelectors(int* pTabs = nullptr, int* pSwiftel = nullptr)
  {
    std::map<std::string, std::vector<U32>> out;
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      if (g->Cmd == CMD_ID_REGISTER_MENU_TAB && pTabs) (*pTabs)++;
      if (g->Cmd == CMD_ID_REGISTER_HOT_MENU && pSwiftel) (*pSwiftel)++;
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        auto* m = (MSG_ADD_MENU_ITEM*)g;
        if (m->pTabName == S_TRANSDUCER_TEXT_Sonar && m->descriptor.control == M_SELECTION_BOX) {
          const M_SELECTION_BOX_PARAMETERS& p = m->descriptor.parameters.selector;
          std::vector<U32>& v = out[m->descriptor.pMenuName[0]];
          v.assign(p.pSelectionValueArray, p.pSelectionValueArray + p.numberSelections);
          v.push_back(p.FourCharId);  // the key last
        }
      }
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    return out;
  }
};

TEST_F(MenuMail, SonarTabWithTransducerSelectionAndSwiftelMenus)
{
  int tabs = 0, swiftel = 0;
  struct Case {
    const char* what;
    U32 state;
    BOOLEAN ice;
    std::vector<U32> choices;  // then the key
  } cases[] = {
      {"open water", STATE_NORMAL_RUN, FALSE, {1, 29, 4, 19, 20, 21, 22, 24, FCC("SSTS")}},
      // the simulation files hold imaging records, which the imaging transducer 31 shows
      {"simulation", STATE_SIMULATION, FALSE, {1, 31, 29, 4, 19, 20, 21, 22, 24, FCC("SSTS")}},
      {"ice", STATE_NORMAL_RUN, TRUE, {27, 1, FCC("SSTS")}},
  };
  for (const Case& c : cases) {
    H_DATABASE_bUpdateValueU32(FCC("CCST"), c.state, P_HIGHEST);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SICE"), c.ice, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    tabs = swiftel = 0;
    S_TRANSDUCER_vEnable(FALSE);
    Drain();
    S_TRANSDUCER_vEnable(TRUE);
    auto sel = SonarSelectors(&tabs, &swiftel);
    EXPECT_EQ(tabs, 1) << c.what;
    EXPECT_EQ(swiftel, NUM_2D_VIEWS + NUM_SIDE_VIEWS + NUM_DOWN_VIEWS) << c.what;
    EXPECT_EQ(sel["Connected Transducer"], c.choices) << c.what;
  }
  // The 360 unit on its own cable: the sets of transducers it shares it with, on 'SSCS'.
  H_DATABASE_bUpdateEverythingBoolean(FCC("SICE"), FALSE, P_HIGHEST, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_HIGHEST);
  H_DATABASE_bUpdateEverythingU32(FCC("SSMS"), 38, P_HIGHEST, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SSPM"), 1, P_HIGHEST, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
  S_TRANSDUCER_vEnable(FALSE);
  Drain();
  S_TRANSDUCER_vEnable(TRUE);
  EXPECT_EQ(SonarSelectors()["Connected Transducer"], (std::vector<U32>{1, 2, 3, 4, FCC("SSCS")}));
}

// A transducer found during start-up opens the tab before simulation is chosen; the system
// entering simulation then gives the choices of simulation, without opening the tab again.
TEST_F(MenuMail, TheChoicesFollowTheSystemIntoSimulation)
{
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_STARTUP, P_HIGHEST);
  S_TRANSDUCER_vEnable(FALSE);
  Drain();
  S_TRANSDUCER_vEnable(TRUE);
  S_TRANSDUCER_v2DEnable(1);
  EXPECT_EQ(SonarSelectors()["Connected Transducer"], (std::vector<U32>{1, 29, 4, 19, 20, 21, 22, 24, FCC("SSTS")}));
  S_TRANSDUCER_vEnable(TRUE);
  EXPECT_EQ(SonarSelectors().count("Connected Transducer"), 0u) << "the same state: not registered again";
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_SIMULATION, P_HIGHEST);
  int tabs = 0;
  S_TRANSDUCER_vEnable(TRUE);
  EXPECT_EQ(SonarSelectors(&tabs)["Connected Transducer"], (std::vector<U32>{1, 31, 29, 4, 19, 20, 21, 22, 24, FCC("SSTS")}));
  EXPECT_EQ(tabs, 0);
}

TEST_F(MenuMail, SweepChirpFrequencyNotOfferedInPlayback)
{
  H_DATABASE_bUpdateEverythingU32(FCC("YST4"), 38, P_HIGHEST, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_HIGHEST);
  S_TRANSDUCER_vEnable(FALSE);
  Drain();
  S_TRANSDUCER_vEnable(TRUE);
  EXPECT_EQ(SonarSelectors()["360 CHIRP Display Frequency"],
            (std::vector<U32>{FCC("SSF4"), FCC("SSF1"), FCC("YMIF")}));
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PLAYBACK, P_HIGHEST);
  S_TRANSDUCER_vEnable(FALSE);
  Drain();
  S_TRANSDUCER_vEnable(TRUE);
  EXPECT_EQ(SonarSelectors().count("360 CHIRP Display Frequency"), 0u);
}

TEST_F(MenuMail, DIPingsAndDigitalDepthExcludeEachOther)
{
  S_TRANSDUCER_vCrossCheckDigitalDepthSource(0);
  EXPECT_EQ(SonarSelectors()["Digital Depth Source"], (std::vector<U32>{0, 1, FCC("SDDS")}));
  S_TRANSDUCER_vCrossCheckDigitalDepthSource(1);
  EXPECT_TRUE(SonarSelectors().empty());
  vDIPingsMenu(TRUE);  // 'SDDS' absent counts as 0
  EXPECT_EQ(SonarSelectors()["DI Pings"], (std::vector<U32>{0, 1, FCC("SDIP")}));
  H_DATABASE_bUpdateValueU32(FCC("SDIP"), 1, P_NORMAL);
  S_TRANSDUCER_vCrossCheckDIPingsSource(1);
  EXPECT_EQ(SonarSelectors()["DI Pings"], (std::vector<U32>{0, FCC("SDIP")}));
  U32 sdip = 9;
  H_DATABASE_bFetchU32(FCC("SDIP"), &sdip, nullptr, nullptr);
  EXPECT_EQ(sdip, 0u);
}

}  // namespace
