// Layer registration calls: requests a task holds back are sent as the changes they make to the
// view task's layers, removals before registrations as they were asked for, and only once the
// outermost hold ends; other tasks' requests go at once.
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

TEST_F(HeldViewRequests, OnlyWhatChangesIsSent)
{
  Full(SONAR_VIEW_PRIORITY, DrawA);
  Full(SONAR_ZOOM_VIEW_PRIORITY, DrawA);
  Split(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SZS2"));
  Split(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZS2"));
  U_VIEW_bUnRegisterLayer(SONAR_DUAL_BEAM_VIEW_PRIORITY);
  ASSERT_EQ(5u, Drain().size());  // without a hold every request goes

  U_VIEW_vHoldRequests();
  U_VIEW_bUnRegisterLayer(SONAR_VIEW_PRIORITY);
  U_VIEW_bUnRegisterLayer(SONAR_ZOOM_VIEW_PRIORITY);
  U_VIEW_bUnRegisterLayerSplit(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW);
  U_VIEW_bUnRegisterLayerSplit(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW);
  U_VIEW_bUnRegisterLayer(SONAR_DUAL_BEAM_VIEW_PRIORITY);  // already removed
  U_VIEW_bUnRegisterLayer(DOWNSCANVUE_VIEW_PRIORITY);      // never asked for here: another may have it
  Full(SONAR_VIEW_PRIORITY, DrawA);                        // as it was
  Full(SONAR_ZOOM_VIEW_PRIORITY, DrawB);                   // another draw function
  Split(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SZS2"));
  Split(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZS2"));
  EXPECT_TRUE(Drain().empty());
  U_VIEW_vSendHeldRequests();
  EXPECT_EQ(Drain(), (std::vector<Mail>{Unreg(SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW),
                                        Unreg(DOWNSCANVUE_VIEW_PRIORITY, SPLIT_FULL_WINDOW),
                                        Reg(SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, DrawB)}));

  // The same change again is no change.
  U_VIEW_vHoldRequests();
  U_VIEW_bUnRegisterLayer(SONAR_ZOOM_VIEW_PRIORITY);
  Full(SONAR_ZOOM_VIEW_PRIORITY, DrawB);
  U_VIEW_vSendHeldRequests();
  EXPECT_TRUE(Drain().empty());
  for (LAYER_ID l : {SONAR_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY}) U_VIEW_bUnRegisterLayer(l);
  for (SPLIT_WINDOW_TYPE w : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW})
    U_VIEW_bUnRegisterLayerSplit(SONAR_SIDESCAN_PLUS_2D_PRIORITY, w);
  Drain();
}

// Both windows of a split view that change go away before either comes back: a pane joins a
// view only with the split key of the view it joins.
TEST_F(HeldViewRequests, ASplitViewChangesAsAWhole)
{
  Split(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SZD2"));
  Split(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SZD2"));
  Drain();
  U_VIEW_vHoldRequests();
  for (SPLIT_WINDOW_TYPE w : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW})
    U_VIEW_bUnRegisterLayerSplit(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, w);
  for (SPLIT_WINDOW_TYPE w : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) Split(DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, w, FCC("SZDH"));
  U_VIEW_vSendHeldRequests();
  const LAYER_ID v = DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY;
  EXPECT_EQ(Drain(), (std::vector<Mail>{Unreg(v, SPLIT_LEFT_WINDOW), Unreg(v, SPLIT_RIGHT_WINDOW),
                                        Reg(v, SPLIT_LEFT_WINDOW, DrawA, FCC("SZDH")),
                                        Reg(v, SPLIT_RIGHT_WINDOW, DrawA, FCC("SZDH"))}));
  for (SPLIT_WINDOW_TYPE w : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) U_VIEW_bUnRegisterLayerSplit(v, w);
  Drain();
}

TEST_F(HeldViewRequests, OutermostHoldSendsAndOtherTasksAreNotHeld)
{
  U_VIEW_vHoldRequests();
  U_VIEW_vHoldRequests();
  Full(CHART_VIEW_PRIORITY, DrawA);
  U_VIEW_vSendHeldRequests();
  EXPECT_TRUE(Drain().empty());
  std::thread([] { Full(RADAR_VIEW_PRIORITY, DrawA); }).join();
  EXPECT_EQ(Drain(), (std::vector<Mail>{Reg(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, DrawA)}));
  // Without the view task's mailbox nothing is taken, held or not.
  H_DATABASE_vDeleteEntry(FCC("TVUE"));
  EXPECT_FALSE(U_VIEW_bRegisterLayer(DrawA, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE, nullptr, nullptr, nullptr));
  PublishView();
  U_VIEW_vSendHeldRequests();
  EXPECT_EQ(Drain(), (std::vector<Mail>{Reg(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, DrawA)}));
  U_VIEW_vSendHeldRequests();  // unmatched: nothing
  for (LAYER_ID l : {CHART_VIEW_PRIORITY, RADAR_VIEW_PRIORITY}) U_VIEW_bUnRegisterLayer(l);
  Drain();
}

}  // namespace u_view_test
