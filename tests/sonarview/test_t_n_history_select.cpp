// View and ping-mode selection: the beams pinged for a view, transducer and system state (read
// back from the ping task's list), the display beam blends of the imaging transducers, and the
// reactions of the transducer, source and system-state items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "h_memory.h"
#include "s_transducer.h"
#include "s_transducer_enable.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_select.h"
#include "t_n_history_task.h"
#include "t_n_history_task_nbr.h"
#include "t_n_ping_int.h"
#include "t_n_ping_list.h"
#include "t_startup.h"
#include "u_ping.h"
#include "test_wait.h"

using namespace sonarview_test;

namespace {

struct Selection : ::testing::Test {
  void SetUp() override
  {
    InitOnce();
    static bool model = false;
    if (!model) T_N_HISTORY_vInitSonarViewModel();
    model = true;
    // The ping task pings for itself: a 2-D and side transducer of its own, no clients.
    s_db_TransducerSelect = 5;
    s_u32ClientPingMask = s_u32NetworkPingMask = 0;
    for (U16 s = 0; s < NUM_SONAR_SOURCES; s++) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, s);
    for (FOURCHARID k : {FCC("YST3"), FCC("SSTS"), FCC("ECPM"), FCC("TMNU"), FCC("TVUE")}) H_DATABASE_vDeleteEntry(k);
    for (SONAR_WINDOW& w : SonarViewInfo.Window) w.Beam = SONAR_WINDOW_FREE;
    for (BEAM b = 0; b < NUM_BEAMS; b++) s_sBeamInfo[b].bPinging = FALSE, s_sBeamInfo[b].beamBlend = 255;
    s_sBeamInfo[0].beamBlend = s_sBeamInfo[1].beamBlend = BEAM_2D_BLEND;
  }
  static std::set<int> PingList()
  {
    BEAM beams[PING_LIST_MAX];
    const U8 n = T_N_PING_u8CopyPingList(beams);
    return std::set<int>(beams, beams + n);
  }
  static std::vector<int> Pinging()
  {
    std::vector<int> v;
    for (BEAM b = 0; b < NUM_DATA_BEAMS; b++) v.push_back(s_sBeamInfo[b].bPinging);
    return v;
  }
};

TEST_F(Selection, PingModeTable)
{
  struct Case {
    const char* what;
    U32 state, transducer2D, sources, beamSelect;
    std::vector<int> shown;  // beams of windows 0, 1, ...
    U32 side, local;         // 'YST3', 'SSTS'
    std::set<int> list;
    std::vector<int> pinging;
  } cases[] = {
      {"blended 2-D", STATE_NORMAL_RUN, 1, 0x1, 5, {5}, 0, 1, {0, 1}, {1, 1, 0, 0, 0}},
      {"high beam alone", STATE_NORMAL_RUN, 1, 0x1, 1, {1}, 0, 1, {1}, {0, 1, 0, 0, 0}},
      {"low beam in a pane", STATE_NORMAL_RUN, 1, 0x1, 1, {1, 0}, 0, 1, {0, 1}, {1, 1, 0, 0, 0}},
      {"no high beam (19)", STATE_NORMAL_RUN, 19, 0x1, 0, {0}, 0, 19, {0}, {1, 0, 0, 0, 0}},
      {"no high beam (20)", STATE_NORMAL_RUN, 20, 0x1, 5, {5}, 0, 20, {0}, {1, 0, 0, 0, 0}},
      {"side transducer", STATE_NORMAL_RUN, 26, 0x7, 1, {1}, 26, 1, {1, 2, 3}, {0, 1, 1, 1, 0}},
      {"side panes shown", STATE_NORMAL_RUN, 1, 0x5, 1, {2, 3}, 0, 1, {1, 2, 3}, {0, 1, 1, 1, 0}},
      {"down transducer", STATE_NORMAL_RUN, 15, 0x3, 1, {1}, 0, 15, {1, 4}, {0, 1, 0, 0, 1}},
      {"store demonstration", STATE_POINT_OF_SALE, 1, 0x7, 1, {1}, 0, 1, {1, 2, 3, 4}, {0, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SetUp();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), c.state, P_HIGHEST);
    S_TRANSDUCER_vSetCurrentTransducer(SONAR_SOURCE_2D, c.transducer2D);
    s_u32LocalPingMask = c.sources;
    s_beamSelect = c.beamSelect;
    for (size_t i = 0; i < c.shown.size(); i++) SonarViewInfo.Window[i].Beam = (BEAM)c.shown[i];
    if (c.side) H_DATABASE_bUpdateValueU32(FCC("YST3"), c.side, P_HIGHEST);
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), c.local, P_HIGHEST);
    vSelectPingMode();
    EXPECT_EQ(PingList(), c.list) << c.what;
    EXPECT_EQ(Pinging(), c.pinging) << c.what;
  }
}

TEST_F(Selection, SourceNotPingedKeepsItsBeams)
{
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_HIGHEST);
  S_TRANSDUCER_vSetCurrentTransducer(SONAR_SOURCE_2D, 1);
  s_sBeamInfo[2].bPinging = s_sBeamInfo[4].bPinging = TRUE;
  s_u32LocalPingMask = 0x1;
  s_beamSelect = BEAM_2D_BLEND;
  vSelectPingMode();
  EXPECT_EQ(Pinging(), (std::vector<int>{1, 1, 1, 0, 1}));
}

TEST_F(Selection, PlaybackShowsTheRecordedBeams)
{
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_HIGHEST);
  S_TRANSDUCER_vSetCurrentTransducer(SONAR_SOURCE_2D, 1);
  s_u32LocalPingMask = 0x1;
  vSelectPingMode();
  ASSERT_FALSE(PingList().empty());
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PLAYBACK, P_HIGHEST);
  s_u32ReadBeamPingMask = 0x15;
  vSelectPingMode();
  EXPECT_TRUE(PingList().empty());
  EXPECT_EQ(Pinging(), (std::vector<int>{1, 0, 1, 0, 1}));
}

// Recorded sonar may have left other tables behind: leaving playback rebuilds every imaging
// table from the unit's own settings.
TEST_F(Selection, LeavingPlaybackRebuildsTheGreyScaleTables)
{
  GRAYSCALE_TABLE* tables[] = {&StandardBeamGrayScaleTable, &SidescanGrayScaleTable[0], &SweepscanGrayScaleTable[0],
                               &DownScanvueGrayScaleTable[0]};
  const char* names[] = {"2-D", "side", "360", "down"};
  s_u32SystemState = STATE_PLAYBACK;
  for (GRAYSCALE_TABLE* t : tables) memset(t->acColor, 0, sizeof t->acColor);
  T_N_HISTORY_bHandleSelectionItem(FCC("CCST"), STATE_NORMAL_RUN);
  EXPECT_EQ(s_u32SystemState, (U32)STATE_NORMAL_RUN);
  for (size_t i = 0; i < 4; i++) {
    const COLOR* c = tables[i]->acColor;
    EXPECT_TRUE(std::any_of(c, c + 256, [](COLOR x) { return x != 0; })) << names[i] << " table not rebuilt";
  }
}

TEST_F(Selection, DisplayBeamBlends)
{
  struct Case {
    U32 down, side;
    BEAM blend1, blend2, blend3, blend4;
    BOOLEAN trueDI;
  } cases[] = {
      {15, 0, 5, 255, 255, 6, TRUE},   // its own down element
      {0, 26, 5, 6, 6, 255, FALSE},    // composed from the side beams
      {34, 34, 6, 6, 6, 255, FALSE},   // and beam 1 joins the down picture
      {1, 1, 5, 255, 255, 255, FALSE}, // no imaging: beam 1 back in the 2-D picture
  };
  for (const Case& c : cases) {
    s_db_TransducerSelectArray[SONAR_SLOT_DI] = c.down;
    s_db_TransducerSelectArray[SONAR_SLOT_SI] = c.side;
    T_N_HISTORY_vSetDIBeamBlend();
    EXPECT_EQ(s_sBeamInfo[1].beamBlend, c.blend1) << c.down << "/" << c.side;
    EXPECT_EQ(s_sBeamInfo[2].beamBlend, c.blend2) << c.down << "/" << c.side;
    EXPECT_EQ(s_sBeamInfo[3].beamBlend, c.blend3) << c.down << "/" << c.side;
    EXPECT_EQ(s_sBeamInfo[4].beamBlend, c.blend4) << c.down << "/" << c.side;
    EXPECT_EQ(s_bIsTrueDI, c.trueDI);
    EXPECT_EQ(s_sBeamInfo[2].pfBlend == nullptr, c.blend2 == 255);
  }
  EXPECT_EQ(s_sBeamInfo[0].beamBlend, BEAM_2D_BLEND);
}

TEST_F(Selection, BeamSelectionItem)
{
  T_N_HISTORY_tTask.u32SupportedBeams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
  s_db_TransducerSelectArray[SONAR_SLOT_2D] = 1;
  T_N_HISTORY_bHandleSelectionItem(FCC("YSSV"), 9);
  EXPECT_EQ(s_beamSelect, 5u);
  // A 2-D transducer with no high-frequency beam in common: the blend becomes beam 1 alone.
  T_N_HISTORY_tTask.u32SupportedBeams = 0x1;
  T_N_HISTORY_bHandleSelectionItem(FCC("YSSV"), 0);
  EXPECT_EQ(s_beamSelect, 1u);
}

TEST_F(Selection, NetworkSweepSource)
{
  s_u32SystemState = STATE_NORMAL_RUN;
  struct Case { U32 slot, mask; U8 before, after; } cases[] = {
      {38, 0x8, 0, 1}, {16, 0x8, 0, 2}, {5, 0x8, 2, 2}, {38, 0x1, 1, 0}};
  for (const Case& c : cases) {
    s_db_TransducerSelectArray[SONAR_SLOT_360] = c.slot;
    s_u8Source360 = c.before;
    T_N_HISTORY_bHandleSelectionItem(FCC("ENPM"), c.mask);
    EXPECT_EQ(s_u8Source360, c.after) << c.slot << " " << c.mask;
    EXPECT_EQ(s_db_SonarElementSelect, c.mask | T_N_HISTORY_tTask.u32LocalPingMask);
  }
  // Simulation keeps the network out.
  s_u32SystemState = STATE_SIMULATION;
  T_N_HISTORY_bHandleSelectionItem(FCC("ENPM"), 0x8);
  EXPECT_EQ(T_N_HISTORY_tTask.u32NetworkPingMask, 0u);
  s_u32SystemState = STATE_NORMAL_RUN;
  T_N_HISTORY_bHandleSelectionItem(FCC("ENPM"), 0);
}

TEST_F(Selection, IceModeChange)
{
  s_u32SystemState = STATE_NORMAL_RUN;
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_HIGHEST);
  s_bIceMode = FALSE;
  H_DATABASE_vDeleteEntry(FCC("CSIC"));
  T_N_HISTORY_bHandleSelectionItem(FCC("SICE"), 0);  // unchanged: nothing
  EXPECT_FALSE(H_DATABASE_bFetchBoolean(FCC("CSIC"), nullptr, nullptr, nullptr));
  for (const char* k : {"YST2", "YST3", "YST4"}) H_DATABASE_bUpdateValueU32(FOURCC(k[0], k[1], k[2], k[3]), 26, P_NORMAL);
  T_N_HISTORY_vSetSleepForTest(NoSleep);
  H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_HIGHEST);
  T_N_HISTORY_bHandleSelectionItem(FCC("SICE"), 1);
  EXPECT_TRUE(s_bIceMode);
  for (const char* k : {"YST2", "YST3", "YST4"}) {
    U32 v = 9;
    H_DATABASE_bFetchU32(FOURCC(k[0], k[1], k[2], k[3]), &v, nullptr, nullptr);
    EXPECT_EQ(v, 0u) << k;
  }
  BOOLEAN restart = FALSE;
  H_DATABASE_bFetchBoolean(FCC("CSIC"), &restart, nullptr, nullptr);
  EXPECT_TRUE(restart);
  H_DATABASE_bUpdateValueBoolean(FCC("SICE"), FALSE, P_HIGHEST);
  s_bIceMode = FALSE;
  T_N_HISTORY_vSetSleepForTest(nullptr);
}

TEST_F(Selection, LocalTransducerChangeWaitsForTheSwitchOver)
{
  s_u32SystemState = STATE_NORMAL_RUN;
  H_DATABASE_bUpdateValueBoolean(FCC("ISEN"), TRUE, P_HIGHEST);
  if (!s_pTransducerSelectionDelay) s_pTransducerSelectionDelay = L_TIMER_Allocate();
  ASSERT_NE(s_pTransducerSelectionDelay, nullptr);
  s_db_SonarElementSelect = SONAR_SOURCE_BIT_2D;
  s_db_TransducerSelectArray[SONAR_SLOT_2D] = 1;
  T_N_HISTORY_vUpdateAllViews();  // the first enabling applies at once
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D), 1);
  // A later local change: the 2-D slot waits for the switch-over.
  T_N_HISTORY_bHandleSelectionItem(FCC("SSTS"), 1);
  T_N_HISTORY_bHandleSelectionItem(FCC("SSTS"), 29);
  EXPECT_TRUE(T_N_HISTORY_tTask.bTransducerChanged);
  s_db_TransducerSelectArray[SONAR_SLOT_2D] = 29;
  T_N_HISTORY_vUpdateAllViews();
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D), 1);
  EXPECT_GT(L_TIMER_GetRemaining(s_pTransducerSelectionDelay), 0u);
  T_N_HISTORY_vTransducerSwitchOver();
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D), 29);
  EXPECT_EQ(L_TIMER_GetRemaining(s_pTransducerSelectionDelay), 0u);
  EXPECT_FALSE(T_N_HISTORY_tTask.bTransducerChanged);  // the next change is followed again
  // Applied: the next view update enables at once.
  s_db_TransducerSelectArray[SONAR_SLOT_2D] = 1;
  T_N_HISTORY_vUpdateAllViews();
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D), 1);
}

// The registrar hook: the real registrars, and whether any layer mail had reached the view task
// while the reaction still held RES_S_INFO.
bool g_bViewMailUnderLock = false;
void RegistrarSeeingTheViewMailbox(PVFUNC pvf, BOOLEAN bEnable)
{
  pvf(bEnable);
  g_bViewMailUnderLock = g_bViewMailUnderLock || L_MBOX_u32Pending(M_VIEW) != 0;
}

// Layer mail: (command, layer, window) each.
std::vector<std::tuple<int, int, int>> DrainViewMail()
{
  std::vector<std::tuple<int, int, int>> out;
  for (RTXCMSG* m = L_MBOX_Receive(M_VIEW); m; m = L_MBOX_Receive(M_VIEW)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
    if (g->Cmd == CMD_ID_REGISTER_LAYER) {
      const MSG_REGISTER_LAYER* r = (const MSG_REGISTER_LAYER*)g;
      out.emplace_back(g->Cmd, r->layer, r->eLocation);
    } else if (g->Cmd == CMD_ID_UNREGISTER_LAYER) {
      const MSG_UNREGISTER_LAYER* u = (const MSG_UNREGISTER_LAYER*)g;
      out.emplace_back(g->Cmd, u->layer, u->eLocation);
    }
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

// A source mask that flips back and forth (as it once did in the playback of a side-imaging
// recording) re-enables every sonar view and its menus each time, asking for every layer and
// item several times over: the view and menu tasks are sent each layer and window, and each item
// at each placement, once with its last request, a small part of what the reaction asks for, and
// only after the reaction has given RES_S_INFO back (the view task draws with it and only then
// frees the records).
TEST_F(Selection, AFlippingSourceMaskSendsEachLayerAndItemOnce)
{
  s_u32SystemState = STATE_NORMAL_RUN;
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_HIGHEST);
  H_DATABASE_bUpdateValueBoolean(FCC("ISEN"), TRUE, P_HIGHEST);
  H_DATABASE_bUpdateValueBoolean(FCC("SICE"), FALSE, P_HIGHEST);
  for (U32 s = 0; s < SONAR_SLOT_360; s++) s_db_TransducerSelectArray[s] = 31;
  s_db_TransducerSelectArray[SONAR_SLOT_360] = 0;
  Publish("TVUE", M_VIEW);
  Publish("TMNU", M_MENU);
  DrainViewMail();
  // a menu task that takes and counts the records
  static std::atomic<bool> running;
  static std::atomic<int> menuRecords;
  running = true;
  menuRecords = 0;
  std::thread menuTask([] {
    while (running || L_MBOX_u32Pending(M_MENU) > 0) {
      if (RTXCMSG* m = L_MBOX_Receive(M_MENU)) {
        menuRecords++;
        H_MEMORY_vDumpMail(m);
      } else {
        L_CLOCK_Sleep(1);
      }
    }
  });
  const auto menusTaken = [] {
    test_support::Eventually([] { return L_MBOX_u32Pending(M_MENU) == 0; });
    L_CLOCK_Sleep(5);
    return menuRecords.exchange(0);
  };
  T_N_HISTORY_vHandleNewData(FCC("ELPM"), 7);
  EXPECT_GT(DrainViewMail().size(), 10u) << "the views of the three sources";
  EXPECT_GT(menusTaken(), 100) << "their menus";
  // what a flip asks for: the selection's reaction alone, with nothing held
  T_N_HISTORY_bHandleSelectionItem(FCC("ELPM"), 6);
  const size_t asked = DrainViewMail().size();
  const int askedMenus = menusTaken();
  S_TRANSDUCER_vSetRegistrarHookForTest(RegistrarSeeingTheViewMailbox);
  g_bViewMailUnderLock = false;
  for (U32 mask : {7u, 6u, 7u, 6u}) {
    T_N_HISTORY_vHandleNewData(FCC("ELPM"), mask);
    const auto mail = DrainViewMail();
    EXPECT_FALSE(mail.empty()) << mask;
    EXPECT_LT(mail.size() * 4, asked) << mask;
    const std::set<std::tuple<int, int, int>> once(mail.begin(), mail.end());
    EXPECT_EQ(once.size(), mail.size()) << mask << ": a layer's removal or registration sent twice";
    const int menus = menusTaken();
    EXPECT_GT(menus, 0) << mask;
    EXPECT_LT(menus * 4, askedMenus) << mask << " of " << askedMenus;
  }
  EXPECT_FALSE(g_bViewMailUnderLock);
  S_TRANSDUCER_vSetRegistrarHookForTest(nullptr);
  running = false;
  menuTask.join();
  H_DATABASE_vDeleteEntry(FCC("TVUE"));
  H_DATABASE_vDeleteEntry(FCC("TMNU"));
}

}  // namespace
