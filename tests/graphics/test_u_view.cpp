// Layer registration calls: requests a task holds back are sent once the outermost hold ends,
// for each layer and window what its last requests do, removals before registrations; other
// tasks' requests go at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "u_view.h"

namespace u_view_test {

void DrawA(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void DrawB(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}

struct Mail {
  CMD_ID cmd;
  S32 layer, window;
  DRAW_FUNCTION* draw;
  FOURCHARID splitKey;
  bool operator==(const Mail&) const = default;
};

Mail Reg(S32 layer, S32 window, DRAW_FUNCTION* draw, FOURCHARID splitKey = 0)
{
  return {CMD_ID_REGISTER_LAYER, layer, window, draw, splitKey};
}
Mail Unreg(S32 layer, S32 window) { return {CMD_ID_UNREGISTER_LAYER, layer, window, nullptr, 0}; }

void PrintTo(const Mail& m, std::ostream* os)
{
  *os << (m.cmd == CMD_ID_REGISTER_LAYER ? "reg " : "unreg ") << m.layer << "/" << m.window;
}

std::vector<Mail> Drain()
{
  std::vector<Mail> out;
  for (RTXCMSG* m = L_MBOX_Receive(M_VIEW); m; m = L_MBOX_Receive(M_VIEW)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
    if (g->Cmd == CMD_ID_REGISTER_LAYER) {
      const MSG_REGISTER_LAYER* r = (const MSG_REGISTER_LAYER*)g;
      out.push_back(Reg(r->layer, r->eLocation, r->pDrawFunction, r->fcidSplitControl));
    } else {
      const MSG_UNREGISTER_LAYER* u = (const MSG_UNREGISTER_LAYER*)g;
      out.push_back(Unreg(u->layer, u->eLocation));
    }
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

void Full(LAYER_ID layer, DRAW_FUNCTION* draw)
{
  U_VIEW_bRegisterLayer(draw, layer, USED_BY_NONE, 0, FCC("SVSO"), TRUE, nullptr, nullptr, nullptr);
}
void Split(LAYER_ID layer, SPLIT_WINDOW_TYPE w, FOURCHARID key)
{
  U_VIEW_bRegisterLayerSplit(DrawA, layer, USED_BY_NONE, 0, FCC("SVS2"), TRUE, nullptr, nullptr, nullptr, w, key);
}

void PublishView() { H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE); }

struct HeldViewRequests : ::testing::Test {
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    PublishView();
  }
  void SetUp() override { Drain(); }
};

// Held requests: for each layer and window what the last ones do, once, the removals first;
// without a hold every request goes.
TEST_F(HeldViewRequests, EachLayerAndWindowOnceWithItsLastRequest)
{
  Full(SONAR_VIEW_PRIORITY, DrawA);
  U_VIEW_bUnRegisterLayer(SONAR_VIEW_PRIORITY);
  Full(SONAR_VIEW_PRIORITY, DrawA);
  ASSERT_EQ(3u, Drain().size());  // without a hold every request goes

  {
    const U_VIEW_HOLD hold;
    for (int i = 0; i < 3; i++) {  // a task that takes everything away and brings back some, again and again
      U_VIEW_bUnRegisterLayer(SONAR_VIEW_PRIORITY);
      U_VIEW_bUnRegisterLayer(SONAR_ZOOM_VIEW_PRIORITY);
      U_VIEW_bUnRegisterLayer(SONAR_DUAL_BEAM_VIEW_PRIORITY);
      Full(SONAR_VIEW_PRIORITY, i < 2 ? DrawA : DrawB);
      Full(SONAR_DUAL_BEAM_VIEW_PRIORITY, DrawA);
    }
    Full(CHART_VIEW_PRIORITY, DrawA);        // registered alone
    Full(RADAR_VIEW_PRIORITY, DrawA);        // and taken away again
    U_VIEW_bUnRegisterLayer(RADAR_VIEW_PRIORITY);
    EXPECT_TRUE(Drain().empty());
  }
  EXPECT_EQ(Drain(), (std::vector<Mail>{Unreg(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW),
                                        Unreg(SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW),
                                        Unreg(SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW),
                                        Unreg(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW),
                                        Reg(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, DrawB),
                                        Reg(SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, DrawA),
                                        Reg(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, DrawA)}));
  for (LAYER_ID l : {SONAR_VIEW_PRIORITY, SONAR_DUAL_BEAM_VIEW_PRIORITY, CHART_VIEW_PRIORITY}) U_VIEW_bUnRegisterLayer(l);
  Drain();
}

// Both windows of a split view that change go away before either comes back: a pane joins a
// view only with the split key of the view it joins.
TEST_F(HeldViewRequests, ASplitViewChangesAsAWhole)
{
  Split(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SZD2"));
  Split(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZD2"));
  Drain();
  {
    const U_VIEW_HOLD hold;
    for (SPLIT_WINDOW_TYPE w : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) {
      U_VIEW_bUnRegisterLayerSplit(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, w);
      Split(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, w, FCC("SZDH"));
    }
  }
  const LAYER_ID v = DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY;
  EXPECT_EQ(Drain(), (std::vector<Mail>{Unreg(v, SPLIT_LEFT_WINDOW), Unreg(v, SPLIT_RIGHT_WINDOW),
                                        Reg(v, SPLIT_LEFT_WINDOW, DrawA, FCC("SZDH")),
                                        Reg(v, SPLIT_RIGHT_WINDOW, DrawA, FCC("SZDH"))}));
  for (SPLIT_WINDOW_TYPE w : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) U_VIEW_bUnRegisterLayerSplit(v, w);
  Drain();
}

TEST_F(HeldViewRequests, OutermostHoldSendsAndOtherTasksAreNotHeld)
{
  {
    const U_VIEW_HOLD outer;
    {
      const U_VIEW_HOLD inner;
      Full(CHART_VIEW_PRIORITY, DrawA);
    }
    EXPECT_TRUE(Drain().empty());
    std::thread([] { Full(RADAR_VIEW_PRIORITY, DrawA); }).join();
    EXPECT_EQ(Drain(), (std::vector<Mail>{Reg(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, DrawA)}));
    // Without the view task's mailbox nothing is taken, held or not.
    H_DATABASE_vDeleteEntry(FCC("TVUE"));
    EXPECT_FALSE(U_VIEW_bRegisterLayer(DrawA, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE, nullptr, nullptr, nullptr));
    PublishView();
  }
  EXPECT_EQ(Drain(), (std::vector<Mail>{Reg(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, DrawA)}));
  for (LAYER_ID l : {CHART_VIEW_PRIORITY, RADAR_VIEW_PRIORITY}) U_VIEW_bUnRegisterLayer(l);
  Drain();
}

}  // namespace u_view_test
