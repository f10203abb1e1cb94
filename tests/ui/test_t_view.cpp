// The view task as other tasks meet it: layers and views registered by mail, redraws asked
// for, and the page on display read back to check what was drawn where.
// Compiled alone: its g_frame has the name of another file's of the folder.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "display_fixture.h"
#include "lsvc_fixture.h"
#include "g_box.h"
#include "golden.h"
#include "g_color.h"
#include "h_database.h"
#include "h_display.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_task.h"
#include "t_gauge_seam.h"
#include "t_view.h"
#include "t_view_split.h"
#include "u_view.h"
#include "u_wstring.h"
#include "test_wait.h"
#include "temp_dir.h"

namespace {
using test_support::Eventually;

// ---- what the test layers draw

// Counts every draw call per user value, so a test can see which registrations were drawn.
std::mutex g_callsLock;
std::map<U32, int> g_calls;
std::atomic<U16> g_frame{0};

void s_count(U32 user)
{
  std::lock_guard<std::mutex> g(g_callsLock);
  g_calls[user]++;
}

int calls(U32 user)
{
  std::lock_guard<std::mutex> g(g_callsLock);
  return g_calls[user];
}

// Each case counts its own draws: the colours are shared between cases.
void clearCalls()
{
  std::lock_guard<std::mutex> g(g_callsLock);
  g_calls.clear();
}

// Fills its window with the colour in the user value.
void fillWindow(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  s_count(w->u32User);
  const WINDOW_LOCATION& r = w->drawWindow;
  POINT a = {r.s32ClipLeft, r.s32ClipBottom};
  G_BOX_vDrawFilled(b, (COLOR)w->u32User, &a, (U32)(r.s32ClipRight - r.s32ClipLeft + 1),
                    (U32)(r.s32ClipTop - r.s32ClipBottom + 1));
}

// A 20 x 20 box at x = the user value's high half, y = 100, in the colour of its low half.
void box(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  s_count(w->u32User);
  POINT a = {(PIXEL)(w->u32User >> 16), 100};
  G_BOX_vDrawFilled(b, (COLOR)(w->u32User & 0xFFFF), &a, 20, 20);
}

// The frame number in the bottom-right pixel: a redraw is recognised on the screen by it.
void stamp(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  G_PIXEL_vPut(b, 799, 0, (COLOR)(g_frame.fetch_add(1) + 1));
}

void fillAndStamp(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  fillWindow(b, w);
  stamp(b, w);
}

// A view that, when told to, asks for two early redraws while it is being drawn.
std::atomic<int> g_requestsToMake{0};
std::atomic<int> g_requestingDraws{0};
std::atomic<bool> g_cancelSeen{false};

void requestingView(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  g_requestingDraws++;
  fillWindow(b, w);
  if (g_requestsToMake.exchange(0) == 0) return;
  T_VIEW_vRequestExpeditedViewUpdate();
  T_VIEW_vRequestExpeditedViewUpdate();
  g_cancelSeen = T_VIEW_bViewUpdateCancelled() != FALSE;
}

U32 boxAt(int x, COLOR c) { return (U32)x << 16 | c; }

COLOR table(U32 n) { return gCOLOR_pcolColorTable[n]; }

// ---- the screen

struct ViewScreen {
  std::vector<U16> px = std::vector<U16>(800 * 480);
  COLOR at(int x, int y) const { return px[(size_t)x + 800 * (size_t)(479 - y)]; }
};

ViewScreen dump()
{
  ViewScreen s;
  H_DISPLAY_vScreenDump(s.px.data());
  return s;
}

// Asks for a redraw and returns the page shown after it (a dropped redraw is asked for again).
ViewScreen shownAfterRequest()
{
  const U16 want = (U16)(g_frame.load() + 1);
  ViewScreen s;
  for (int attempt = 0; attempt < 300; attempt++) {  // every 200 ms; a loaded machine gets a minute
    T_VIEW_vRequestExpeditedViewUpdate();
    for (int i = 0; i < 100; i++) {
      s = dump();
      if ((S16)(s.at(799, 0) - want) >= 0) return s;
      L_CLOCK_Sleep(2);
    }
  }
  ADD_FAILURE() << "no redraw reached the screen";
  return s;
}

// A page composed after everything the test did so far: a redraw already asked for may still
// start before the view task reads its mail, so the second one is the one that counts.
ViewScreen frame()
{
  shownAfterRequest();
  return shownAfterRequest();
}

// The page against its reviewed picture, the frame stamp left out.
::testing::AssertionResult matchesGolden(ViewScreen s, const char* name)
{
  s.px[800 * 480 - 1] = s.px[800 * 480 - 2];
  BITMAP b;
  G_BUFFERS_pCreateBitmap(800, 480, &b, (U32*)s.px.data());
  return GOLDEN_Matches(&b, name);
}

void setS32(FOURCHARID id, S32 v) { H_DATABASE_bUpdateEverythingS32(id, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

LAYER_ID currentView() { return U_VIEW_eCurrentView(); }

// ---- the task

bool s_viewTaskStarted = false;

void startViewTask()
{
  if (s_viewTaskStarted) return;
  s_viewTaskStarted = true;
  static const bool once = [] {
    HP_SetRoot(test_support::MakeTempDir("ornax-view").c_str());
    return true;
  }();
  (void)once;
  {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    L_MBOX_DefineSema(M_VIEW, SEMA_MBOX_VIEW);
    lsvc_test::StartTask(VIEWTASK, T_VIEW_vMain);
    ASSERT_TRUE(Eventually([] { return H_DATABASE_bFetchU32(FCC("TVUE"), nullptr, nullptr, nullptr); }));
  }
}

// The view task ends with each suite that started it: later suites of the same process start
// their own (or run the view's code without one).
void stopViewTask()
{
  if (!s_viewTaskStarted) return;
  s_viewTaskStarted = false;
  display_test::StopViewTask();
}

// Every test registers its own layers and takes them all out again at the end, so the tests
// also pass when they run one after the other in one process.
class View : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { stopViewTask(); }
  struct Reg {
    LAYER_ID layer;
    SPLIT_WINDOW_TYPE window;
  };
  std::vector<Reg> regs;

  void SetUp() override
  {
    startViewTask();
    clearCalls();
    add(stamp, VIRTUAL_DISPLAY_VIEW_LAYER, USED_BY_ALL, 0);
  }
  void TearDown() override
  {
    for (const Reg& r : regs) U_VIEW_bUnRegisterLayerSplit(r.layer, r.window);
    setS32(FCC("CMNU"), 0);
    setS32(FCC("CVAS"), SPLIT_RIGHT_WINDOW);
    T_VIEW_vCorvioVirtualRemoteView(FALSE);
    for (const Reg& r : regs) EXPECT_TRUE(Eventually([&] { return !T_VIEW_bIsLayerActive(r.layer); })) << r.layer;
  }
  void add(DRAW_FUNCTION* f, LAYER_ID layer, LAYER_ID where, U32 user, FOURCHARID key = 0)
  {
    ASSERT_TRUE(U_VIEW_bRegisterLayer(f, layer, where, user, key, TRUE, nullptr, nullptr, nullptr));
    regs.push_back({layer, SPLIT_FULL_WINDOW});
    ASSERT_TRUE(Eventually([&] { return T_VIEW_bIsLayerActive(layer); }));
  }
  void addPane(LAYER_ID layer, SPLIT_WINDOW_TYPE window, U32 user, FOURCHARID splitKey, bool horizontal = false)
  {
    auto reg = horizontal ? U_VIEW_bRegisterLayerSplitHorizontal : U_VIEW_bRegisterLayerSplit;
    ASSERT_TRUE(reg(fillWindow, layer, USED_BY_NONE, user, 0, TRUE, nullptr, nullptr, nullptr, window, splitKey));
    regs.push_back({layer, window});
    ASSERT_TRUE(Eventually([&] { return T_VIEW_bIsLayerActive(layer); }));
  }
  void show(LAYER_ID view)
  {
    T_VIEW_vSetBackgroundLayer(view);
    ASSERT_EQ(currentView(), view);
  }
};

const COLOR RED = 0xF800, GREEN = 0x07E0, BLUE = 0x001F, YELLOW = 0xFFE0, CYAN = 0x07FF, WHITE = 0xFFFF;

}  // namespace

class ViewRegistration : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { stopViewTask(); }
};

TEST_F(ViewRegistration, RefusedWhileTheViewTaskHasNoMailbox)
{
  startViewTask();
  H_DATABASE_vDeleteEntry(FCC("TVUE"));
  EXPECT_FALSE(U_VIEW_bRegisterLayer(fillWindow, SONAR_VIEW_PRIORITY, USED_BY_NONE, RED, 0, TRUE, nullptr, nullptr, nullptr));
  EXPECT_FALSE(U_VIEW_bUnRegisterLayer(SONAR_VIEW_PRIORITY));
  H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  L_CLOCK_Sleep(20);
  EXPECT_FALSE(T_VIEW_bIsLayerActive(SONAR_VIEW_PRIORITY)) << "no trace left";
}

TEST_F(View, StartsWithNoViewOnTheRightPane)
{
  EXPECT_EQ(U_VIEW_eCurrentSplit(), SPLIT_RIGHT_WINDOW);
}

TEST_F(View, NoShownViewFillsColour34AndStillDrawsLayersOfAllViews)
{
  add(box, SWEEP_NOTE_LAYER, USED_BY_ALL, boxAt(300, CYAN));
  show(NO_VIEW_PRIORITY);
  ViewScreen s = frame();
  EXPECT_EQ(s.at(400, 400), table(34));
  EXPECT_EQ(s.at(305, 105), CYAN);
}

TEST_F(View, CurrentViewThenLaterLayersInLayerOrder)
{
  // registered out of order; the higher layer draws over the lower one
  add(box, INFO_CHART_LAYER, CHART_VIEW_PRIORITY, boxAt(100, GREEN));
  add(box, INFO_SONAR_VIEW_LAYER, USED_BY_ALL, boxAt(100, RED));
  add(box, INFO_BIRDS_EYE_LAYER, BIRDS_EYE_VIEW_PRIORITY, boxAt(200, YELLOW));  // another view's layer
  add(fillWindow, BIRDS_EYE_VIEW_PRIORITY, USED_BY_NONE, BLUE);
  add(fillWindow, CHART_VIEW_PRIORITY, USED_BY_NONE, WHITE);
  show(CHART_VIEW_PRIORITY);
  ViewScreen s = frame();
  EXPECT_EQ(s.at(10, 400), WHITE);
  EXPECT_EQ(s.at(110, 110), GREEN);
  EXPECT_EQ(s.at(210, 110), WHITE) << "a layer of another view is not drawn";
  EXPECT_EQ(calls(BLUE), 0) << "a view is drawn only as the current view";
}

TEST_F(View, ChartDisclaimerStandsAlone)
{
  add(box, ALARM_LAYER, USED_BY_ALL, boxAt(50, RED));
  add(fillAndStamp, STARTUP_CHART_DISCLAIMER, USED_BY_NONE, GREEN);
  show(STARTUP_CHART_DISCLAIMER);
  ViewScreen s = frame();
  EXPECT_EQ(s.at(55, 105), GREEN) << "not even a layer of all views is drawn";
}

TEST_F(View, VerticalSplitPanesDividerAndActiveMark)
{
  setS32(FCC("SSPV"), 50);
  addPane(SONAR_2D_PLUS_DI_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, RED, FCC("SSPV"));
  addPane(SONAR_2D_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, GREEN, FCC("SSPV"));
  show(SONAR_2D_PLUS_DI_VIEW_PRIORITY);
  ViewScreen s = frame();
  EXPECT_EQ(s.at(0, 200), RED);
  EXPECT_EQ(s.at(397, 200), RED);
  EXPECT_EQ(s.at(403, 200), GREEN);
  EXPECT_EQ(s.at(799, 200), GREEN);
  const U32 divider[5] = {128, 131, 131, 131, 128};
  for (int k = 0; k < 5; k++) EXPECT_EQ(s.at(398 + k, 200), table(divider[k])) << 398 + k;
  // the right pane is active: the mark 14 pixels inside its left edge, 66 below its top
  EXPECT_EQ(s.at(403 + 14 + 7, 479 - 66 + 10), (COLOR)0xFD00);
  EXPECT_TRUE(matchesGolden(s, "view_split_vertical"));

  setS32(FCC("SSPV"), 30);  // a change of the split key moves the panes
  s = frame();
  EXPECT_EQ(s.at(237, 200), RED);
  EXPECT_EQ(s.at(240, 200), table(131));
  EXPECT_EQ(s.at(243, 200), GREEN);
}

TEST_F(View, HorizontalSplitPanesAndDivider)
{
  setS32(FCC("SSPH"), 30);
  addPane(SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, RED, FCC("SSPH"), true);
  addPane(SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, BLUE, FCC("SSPH"), true);
  show(SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY);
  ViewScreen s = frame();
  EXPECT_EQ(s.at(100, 339), RED);
  EXPECT_EQ(s.at(100, 479), RED);
  EXPECT_EQ(s.at(100, 333), BLUE);
  EXPECT_EQ(s.at(100, 1), BLUE);
  const U32 divider[5] = {128, 131, 131, 131, 128};
  for (int k = 0; k < 5; k++) EXPECT_EQ(s.at(100, 334 + k), table(divider[k])) << 334 + k;
}

TEST_F(View, ASplitChainRefusesRepeatsFullWindowsAndOtherKeys)
{
  setS32(FCC("SSPC"), 50);
  addPane(DI_PLUS_SI_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, RED, FCC("SSPC"));
  addPane(DI_PLUS_SI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, GREEN, FCC("SSPC"));
  // colours no other test draws with, so the counts are this test's own
  const COLOR again = 0x1111, otherKey = 0x2222, full = 0x3333;
  addPane(DI_PLUS_SI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, again, FCC("SSPC"));
  addPane(DI_PLUS_SI_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW, otherKey, FCC("SSPX"));
  ASSERT_TRUE(U_VIEW_bRegisterLayer(fillWindow, DI_PLUS_SI_VIEW_PRIORITY, USED_BY_NONE, full, 0, TRUE, nullptr, nullptr, nullptr));
  add(box, INFO_DI_PLUS_SI_VIEW_LAYER, DI_PLUS_SI_VIEW_PRIORITY, boxAt(600, WHITE));
  show(DI_PLUS_SI_VIEW_PRIORITY);
  ViewScreen s = frame();
  EXPECT_GT(calls(RED), 0);
  EXPECT_GT(calls(GREEN), 0);
  EXPECT_EQ(calls(again) + calls(otherKey) + calls(full), 0) << "refused registrations are never drawn";
  EXPECT_EQ(s.at(605, 105), WHITE) << "the layer after a split view follows it";

  // the head goes: the right pane takes its place with the same follower
  const int redBefore = calls(RED);
  ASSERT_TRUE(U_VIEW_bUnRegisterLayerSplit(DI_PLUS_SI_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
  ASSERT_TRUE(U_VIEW_bUnRegisterLayerSplit(DI_PLUS_SI_VIEW_PRIORITY, SPLIT_FULL_WINDOW));  // names no registration
  s = frame();
  EXPECT_TRUE(T_VIEW_bIsLayerActive(DI_PLUS_SI_VIEW_PRIORITY));
  EXPECT_EQ(calls(RED), redBefore);
  EXPECT_EQ(s.at(700, 300), GREEN);
  EXPECT_EQ(s.at(605, 105), WHITE);
}

TEST_F(View, NextViewCyclesThroughShownViewsAndSkipsHiddenOnes)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("SV23"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  add(fillWindow, SONAR_VIEW_PRIORITY, USED_BY_NONE, RED);
  add(fillWindow, DOWNSCANVUE_VIEW_PRIORITY, USED_BY_NONE, BLUE, FCC("SV23"));
  add(fillWindow, SONAR_SIDEVIEW, USED_BY_NONE, GREEN);
  show(SONAR_VIEW_PRIORITY);
  T_VIEW_vSetNextBackgroundLayer();
  EXPECT_EQ(currentView(), SONAR_SIDEVIEW) << "the hidden view is skipped";
  T_VIEW_vSetNextBackgroundLayer();
  EXPECT_EQ(currentView(), SONAR_VIEW_PRIORITY) << "wraps to the first shown view";

  H_DATABASE_bUpdateValueBoolean(FCC("SV23"), TRUE, P_NORMAL);  // the display key is followed
  ViewScreen s = frame();
  T_VIEW_vSetNextBackgroundLayer();
  EXPECT_EQ(currentView(), DOWNSCANVUE_VIEW_PRIORITY);
  s = frame();
  EXPECT_EQ(s.at(400, 240), BLUE);
}

TEST_F(View, RemovingTheCurrentViewMovesToTheNextOne)
{
  add(fillWindow, ZORB_DIGIT_VIEW_PRIORITY, USED_BY_NONE, RED);
  add(fillWindow, SONAR_PPI_DISPLAY_VIEW_PRIORITY, USED_BY_NONE, GREEN);
  show(ZORB_DIGIT_VIEW_PRIORITY);
  ASSERT_TRUE(U_VIEW_bUnRegisterLayer(ZORB_DIGIT_VIEW_PRIORITY));
  ASSERT_TRUE(Eventually([] { return !T_VIEW_bIsLayerActive(ZORB_DIGIT_VIEW_PRIORITY); }));
  EXPECT_EQ(currentView(), SONAR_PPI_DISPLAY_VIEW_PRIORITY);
  EXPECT_EQ(frame().at(400, 240), GREEN);
}

// The view the system starts in may be registered a moment later: the screen moves on, then
// comes back to it when it arrives, unless another view was chosen in between. While it is
// missing, a view registered later is shown as the first shown view would be.
TEST_F(View, TheStartViewRegisteredLateBecomesCurrent)
{
  add(fillWindow, CAPTURE_REVIEW_VIEW_PRIORITY, USED_BY_NONE, GREEN);
  enum Choice { NONE, CHOSEN, VIEW_KEY };
  struct Case {
    Choice choice;
    LAYER_ID expectedWithSonar, expectedWithChart;
  } cases[] = {{NONE, SONAR_VIEW_PRIORITY, CHART_PLUS_2D_VIEW_PRIORITY},
               {CHOSEN, CAPTURE_REVIEW_VIEW_PRIORITY, CAPTURE_REVIEW_VIEW_PRIORITY},
               // the VIEW key on the stand-in, the only view: a choice of it
               {VIEW_KEY, CAPTURE_REVIEW_VIEW_PRIORITY, CAPTURE_REVIEW_VIEW_PRIORITY}};
  for (const Case& c : cases) {
    T_VIEW_vAwaitView(CHART_PLUS_2D_VIEW_PRIORITY);
    T_VIEW_vSetBackgroundLayer(CHART_PLUS_2D_VIEW_PRIORITY);
    EXPECT_EQ(frame().at(400, 240), GREEN) << "not there yet: the next shown view";
    if (c.choice == CHOSEN) T_VIEW_vSetBackgroundLayer(CAPTURE_REVIEW_VIEW_PRIORITY);
    if (c.choice == VIEW_KEY) T_VIEW_vChooseNextView();
    // the view task chooses the view just after it marks the layer active: a frame composed
    // after the registration comes after the choice
    add(fillWindow, SONAR_VIEW_PRIORITY, USED_BY_NONE, BLUE);
    frame();
    EXPECT_EQ(currentView(), c.expectedWithSonar) << c.choice;
    add(fillWindow, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, RED);
    frame();
    EXPECT_EQ(currentView(), c.expectedWithChart) << c.choice;
    for (LAYER_ID v : {SONAR_VIEW_PRIORITY, CHART_PLUS_2D_VIEW_PRIORITY}) {
      ASSERT_TRUE(U_VIEW_bUnRegisterLayer(v));
      ASSERT_TRUE(Eventually([v] { return !T_VIEW_bIsLayerActive(v); }));
    }
  }
}

// While the start view is missing, the view standing in for it is the first shown view, also
// when views are shown or hidden meanwhile: not the view after the one that went.
TEST_F(View, TheStartViewsStandInFollowsTheViewsShownAndHidden)
{
  const FOURCHARID sonarKey = FCC("TV21"), digitsKey = FCC("TV22");
  H_DATABASE_bUpdateEverythingBoolean(sonarKey, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(digitsKey, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  add(fillWindow, CAPTURE_REVIEW_VIEW_PRIORITY, USED_BY_NONE, GREEN);
  add(fillWindow, SONAR_VIEW_PRIORITY, USED_BY_NONE, BLUE, sonarKey);
  add(fillWindow, ZORB_DIGIT_VIEW_PRIORITY, USED_BY_NONE, RED, digitsKey);
  T_VIEW_vAwaitView(CHART_PLUS_2D_VIEW_PRIORITY);
  T_VIEW_vSetBackgroundLayer(CHART_PLUS_2D_VIEW_PRIORITY);
  EXPECT_EQ(frame().at(400, 240), RED) << "the first shown view";
  H_DATABASE_bUpdateValueBoolean(sonarKey, TRUE, P_NORMAL);
  EXPECT_TRUE(Eventually([] { return currentView() == SONAR_VIEW_PRIORITY; })) << "the 2-D view, once shown";
  H_DATABASE_bUpdateValueBoolean(sonarKey, FALSE, P_NORMAL);
  EXPECT_TRUE(Eventually([] { return currentView() == ZORB_DIGIT_VIEW_PRIORITY; }));
  H_DATABASE_bUpdateValueBoolean(sonarKey, TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(digitsKey, FALSE, P_NORMAL);
  EXPECT_TRUE(Eventually([] { return currentView() == SONAR_VIEW_PRIORITY; }))
      << "not the snapshot review after the view that went";
  EXPECT_EQ(frame().at(400, 240), BLUE);
  T_VIEW_vSetBackgroundLayer(SONAR_VIEW_PRIORITY);  // chosen: nothing is awaited any more
}

// A view that goes from under the screen for a moment takes the screen back when it returns,
// unless another view was chosen while it was away.
TEST_F(View, AViewThatLeftForAMomentTakesTheScreenBack)
{
  add(fillWindow, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, BLUE);
  add(fillWindow, CAPTURE_REVIEW_VIEW_PRIORITY, USED_BY_NONE, GREEN);
  add(fillWindow, SONAR_VIEW_PRIORITY, USED_BY_NONE, RED);
  show(CHART_PLUS_2D_VIEW_PRIORITY);
  ASSERT_TRUE(U_VIEW_bUnRegisterLayer(CHART_PLUS_2D_VIEW_PRIORITY));
  ASSERT_TRUE(Eventually([] { return currentView() != CHART_PLUS_2D_VIEW_PRIORITY; }));
  add(fillWindow, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, BLUE);
  EXPECT_TRUE(Eventually([] { return currentView() == CHART_PLUS_2D_VIEW_PRIORITY; })) << "not the snapshot review";
  EXPECT_EQ(frame().at(400, 240), BLUE);
  // Chosen away meanwhile: the choice stands.
  ASSERT_TRUE(U_VIEW_bUnRegisterLayer(CHART_PLUS_2D_VIEW_PRIORITY));
  ASSERT_TRUE(Eventually([] { return currentView() != CHART_PLUS_2D_VIEW_PRIORITY; }));
  show(SONAR_VIEW_PRIORITY);
  add(fillWindow, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, BLUE);
  EXPECT_EQ(frame().at(400, 240), RED);
  EXPECT_EQ(currentView(), SONAR_VIEW_PRIORITY);
}

// The views the screen moves on to going as well (a transducer's views all registered again at
// once) do not lose the chosen view: it takes the screen back from the last stand-in.
TEST_F(View, AViewThatLeftWithTheViewsAfterItTakesTheScreenBack)
{
  add(fillWindow, SONAR_PPI_DISPLAY_VIEW_PRIORITY, USED_BY_NONE, BLUE);
  add(fillWindow, SONAR_PPI_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, RED);
  add(fillWindow, SONAR_ZOOM_VIEW_PRIORITY, USED_BY_NONE, RED);
  add(fillWindow, CHART_VIEW_PRIORITY, USED_BY_NONE, GREEN);
  show(SONAR_PPI_DISPLAY_VIEW_PRIORITY);
  for (LAYER_ID v : {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY}) {
    ASSERT_TRUE(U_VIEW_bUnRegisterLayer(v));
    ASSERT_TRUE(Eventually([v] { return !T_VIEW_bIsLayerActive(v); }));
  }
  ASSERT_EQ(currentView(), CHART_VIEW_PRIORITY);
  add(fillWindow, SONAR_PPI_DISPLAY_VIEW_PRIORITY, USED_BY_NONE, BLUE);
  add(fillWindow, SONAR_PPI_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, RED);
  add(fillWindow, SONAR_ZOOM_VIEW_PRIORITY, USED_BY_NONE, RED);
  EXPECT_TRUE(Eventually([] { return currentView() == SONAR_PPI_DISPLAY_VIEW_PRIORITY; })) << currentView();
  EXPECT_EQ(frame().at(400, 240), BLUE);
}

// Once armed, the view task stops at its next write of the view by itself (after the write,
// before the page follows it) until a choice made meanwhile is shown, half a second at most.
std::atomic<bool> g_stallArmed{false}, g_choiceShown{false};
std::atomic<S32> g_stalledOn{NO_VIEW_PRIORITY};

void stallTheViewTask(const MESSAGE_NEW_DATA* m)
{
  if (m->FourCharId != FCC("CVEW") || L_TASK_GetID(0) != VIEWTASK || !g_stallArmed.exchange(false)) return;
  g_stalledOn = m->dbValue.s32Val;
  Eventually([] { return g_choiceShown.load(); }, 500);
}

// A view chosen while the view task moves the screen by itself keeps the screen: when the view
// shown goes, when a chosen view that left for a moment takes the screen back (a VIEW press
// during a transducer change was once lost so, the page left on the view taken back) and when
// the awaited start view comes.
TEST_F(View, AViewChosenAsTheScreenMovesByItselfKeepsIt)
{
  add(fillWindow, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, BLUE);
  add(fillWindow, CAPTURE_REVIEW_VIEW_PRIORITY, USED_BY_NONE, GREEN);
  add(fillWindow, SONAR_VIEW_PRIORITY, USED_BY_NONE, RED);
  static T_GAUGE_CALLS calls = {};
  calls.pfnNewData = stallTheViewTask;
  const auto chooseWhile = [&](const char* move, const std::function<bool()>& start) {
    g_stalledOn = NO_VIEW_PRIORITY;
    g_choiceShown = false;
    g_stallArmed = true;
    T_GAUGE_SEAM_vSetCalls(&calls);
    const bool stalled = start() && Eventually([] { return g_stalledOn.load() != NO_VIEW_PRIORITY; });
    const LAYER_ID choice = g_stalledOn.load() == SONAR_VIEW_PRIORITY ? CAPTURE_REVIEW_VIEW_PRIORITY : SONAR_VIEW_PRIORITY;
    T_VIEW_vSetBackgroundLayer(choice);
    g_choiceShown = true;
    T_GAUGE_SEAM_vSetCalls(nullptr);
    g_stallArmed = false;
    EXPECT_TRUE(stalled) << move << ": the view task did not move the screen";
    EXPECT_EQ(currentView(), choice) << move;
    EXPECT_EQ(frame().at(400, 240), choice == SONAR_VIEW_PRIORITY ? RED : GREEN) << move;
  };
  const auto registerChartPlus2d = [] {
    return U_VIEW_bRegisterLayer(fillWindow, CHART_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE, BLUE, 0, TRUE, nullptr, nullptr,
                                 nullptr) != FALSE;
  };
  show(CHART_PLUS_2D_VIEW_PRIORITY);
  chooseWhile("the view shown goes", [] { return U_VIEW_bUnRegisterLayer(CHART_PLUS_2D_VIEW_PRIORITY) != FALSE; });
  ASSERT_TRUE(Eventually([] { return !T_VIEW_bIsLayerActive(CHART_PLUS_2D_VIEW_PRIORITY); }));
  ASSERT_TRUE(registerChartPlus2d());
  ASSERT_TRUE(Eventually([] { return T_VIEW_bIsLayerActive(CHART_PLUS_2D_VIEW_PRIORITY); }));
  show(CHART_PLUS_2D_VIEW_PRIORITY);
  ASSERT_TRUE(U_VIEW_bUnRegisterLayer(CHART_PLUS_2D_VIEW_PRIORITY));
  ASSERT_TRUE(Eventually([] { return !T_VIEW_bIsLayerActive(CHART_PLUS_2D_VIEW_PRIORITY); }));
  chooseWhile("the chosen view takes the screen back", registerChartPlus2d);
  ASSERT_TRUE(U_VIEW_bUnRegisterLayer(CHART_PLUS_2D_VIEW_PRIORITY));
  ASSERT_TRUE(Eventually([] { return !T_VIEW_bIsLayerActive(CHART_PLUS_2D_VIEW_PRIORITY); }));
  T_VIEW_vAwaitView(CHART_PLUS_2D_VIEW_PRIORITY);
  chooseWhile("the start view comes", registerChartPlus2d);
}

// The task's own write of an unchanged view sends no notification; the next change by another
// task must still switch the view.
TEST_F(View, AnotherTasksViewChangeFollowsAnUnchangedOwnWrite)
{
  add(fillWindow, CHART_PLUS_CHART_VIEW_PRIORITY, USED_BY_NONE, RED);
  add(fillWindow, NO_INFO_CHART_VIEW_PRIORITY, USED_BY_NONE, GREEN);
  show(CHART_PLUS_CHART_VIEW_PRIORITY);
  T_VIEW_vSetBackgroundLayer(CHART_PLUS_CHART_VIEW_PRIORITY);  // same value again
  EXPECT_EQ(frame().at(400, 240), RED);
  H_DATABASE_bUpdateValueS32(FCC("CVEW"), NO_INFO_CHART_VIEW_PRIORITY, P_NORMAL);
  EXPECT_EQ(frame().at(400, 240), GREEN);
}

// While a Swiftel menu covers the view, the inactive pane is dimmed and the active one framed.
TEST_F(View, SwiftelMenuDimsTheInactivePaneAndFramesTheActiveOne)
{
  setS32(FCC("SSPM"), 50);
  addPane(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW, RED, FCC("SSPM"));
  addPane(SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW, GREEN, FCC("SSPM"));
  setS32(FCC("CMNU"), 2);  // 'CMNU' of an open Swiftel menu
  setS32(FCC("CVAS"), SPLIT_LEFT_WINDOW);
  show(SONAR_SIDESCAN_PLUS_2D_PRIORITY);
  ViewScreen s = frame();
  EXPECT_EQ(s.at(600, 200), G_BMP_colorBlendWeight(table(131), GREEN, 0x33));
  EXPECT_EQ(s.at(0, 479), table(240)) << "outer outline of the active pane";
  EXPECT_EQ(s.at(3, 200), table(241));
  EXPECT_EQ(s.at(7, 200), table(32)) << "inner outline";
  EXPECT_EQ(s.at(100, 200), RED);
  EXPECT_TRUE(matchesGolden(s, "view_split_swiftel_menu"));
}

// During an early redraw further requests queue exactly one more and cancel nothing; during a
// paced redraw the first request cancels it, and the early one follows.
TEST_F(View, RequestsDuringARedrawQueueOneMoreOrCancelIt)
{
  add(requestingView, SONAR_DUAL_BEAM_VIEW_PRIORITY, USED_BY_NONE, 0x4444);
  show(SONAR_DUAL_BEAM_VIEW_PRIORITY);
  frame();
  // a loaded machine can leave a retried request of frame() still to be drawn
  int base = g_requestingDraws.load();
  for (int quiet = 0; quiet < 100; quiet += 10) {
    L_CLOCK_Sleep(10);
    if (g_requestingDraws.load() != base) base = g_requestingDraws.load(), quiet = 0;
  }
  g_requestsToMake = 1;
  T_VIEW_vRequestExpeditedViewUpdate();
  ASSERT_TRUE(Eventually([&] { return g_requestingDraws.load() >= base + 2; }));
  L_CLOCK_Sleep(150);
  EXPECT_EQ(g_requestingDraws.load(), base + 2);
  EXPECT_FALSE(g_cancelSeen.load());

  g_requestsToMake = 1;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);  // a paced redraw: the last one was over 100 ms ago
  ASSERT_TRUE(Eventually([&] { return g_requestingDraws.load() >= base + 4; }));
  EXPECT_TRUE(g_cancelSeen.load());
  L_CLOCK_Sleep(50);
  EXPECT_EQ(g_requestingDraws.load(), base + 4);
}

namespace {

std::atomic<bool> g_holdRedraw{false}, g_redrawHeld{false};

// Holds the redraw it is drawn in while g_holdRedraw is set.
void holdingView(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  fillWindow(b, w);
  if (!g_holdRedraw.load()) return;
  g_redrawHeld = true;
  Eventually([] { return !g_holdRedraw.load(); });
}

}  // namespace

// The redraw timer and an early request both fire during one redraw: the timer is served first
// and takes the request's signal with it; the request must not stay open and swallow the rest.
TEST_F(View, AnEarlyRedrawAskedAsThePacingTimerFiresLeavesLaterOnesWorking)
{
  add(holdingView, SONAR_DUAL_BEAM_VIEW_PRIORITY, USED_BY_NONE, GREEN);
  show(SONAR_DUAL_BEAM_VIEW_PRIORITY);
  frame();
  g_holdRedraw = true;
  T_VIEW_vRequestExpeditedViewUpdate();
  ASSERT_TRUE(Eventually([] { return g_redrawHeld.load(); }));
  L_SEMA_Signal(SEMA_TIMER_VIEW_UPDATE);
  T_VIEW_vRequestExpeditedViewUpdate();
  g_holdRedraw = false;
  const int before = calls(GREEN);
  ASSERT_TRUE(Eventually([&] { return calls(GREEN) > before; })) << "the timer's redraw";
  for (int request = 0; request < 3; request++) {
    const int drawn = calls(GREEN);
    T_VIEW_vRequestExpeditedViewUpdate();
    ASSERT_TRUE(Eventually([&] { return calls(GREEN) > drawn; })) << "request " << request;
  }
}

namespace {

// How the covering layer below draws: a fill that hides the whole page, or one that looks
// whole but leaves a column to what is under it, or a small box.
enum CoverFill { WHOLE_PAGE, FROM_SECOND_COLUMN, CLIPPED_FROM_SECOND_COLUMN, OWN_PICTURE, BOX_ONLY };
std::atomic<int> g_coverFill{WHOLE_PAGE};

void cover(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  s_count(w->u32User);
  const COLOR c = (COLOR)w->u32User;
  const POINT origin{0, 0}, second{1, 0}, boxAnchor{500, 100};
  switch (g_coverFill.load()) {
    case WHOLE_PAGE:
      G_BOX_vDrawFilled(b, c, &origin, 800, 480);
      T_VIEW_vFilledOpaque(b, 0, 0, 800, 480);
      break;
    case FROM_SECOND_COLUMN:
      G_BOX_vDrawFilled(b, c, &second, 799, 480);
      T_VIEW_vFilledOpaque(b, 1, 0, 799, 480);
      break;
    case CLIPPED_FROM_SECOND_COLUMN: {
      const PIXEL left = b->s32ClipLeft;
      b->s32ClipLeft = 1;
      G_BOX_vDrawFilled(b, c, &origin, 800, 480);
      T_VIEW_vFilledOpaque(b, 0, 0, 800, 480);
      b->s32ClipLeft = left;
      break;
    }
    case OWN_PICTURE: {
      BITMAP* own = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
      G_BOX_vDrawFilled(own, c, &origin, 800, 480);
      T_VIEW_vFilledOpaque(own, 0, 0, 800, 480);
      G_BUFFERS_vFreeBitmap(own);
      G_BOX_vDrawFilled(b, c, &boxAnchor, 20, 20);
      break;
    }
    case BOX_ONLY: G_BOX_vDrawFilled(b, c, &boxAnchor, 20, 20); break;
  }
}

}  // namespace

// A layer that fills the whole page hides the view and the layers under it: once it has said
// so, they are no longer drawn, while the layers over it still are.
TEST_F(View, APageFilledByALayerIsNotDrawnUnderIt)
{
  g_coverFill = WHOLE_PAGE;
  add(fillWindow, CHART_VIEW_PRIORITY, USED_BY_NONE, WHITE);
  add(box, INFO_CHART_LAYER, USED_BY_ALL, boxAt(100, GREEN));
  add(cover, NAV_GROUP_MAIN_LAYER, USED_BY_ALL, BLUE);
  add(box, ALARM_LAYER, USED_BY_ALL, boxAt(300, RED));
  show(CHART_VIEW_PRIORITY);
  frame();
  const int view = calls(WHITE), under = calls(boxAt(100, GREEN)), over = calls(boxAt(300, RED));
  ViewScreen s = frame();
  EXPECT_EQ(calls(WHITE), view);
  EXPECT_EQ(calls(boxAt(100, GREEN)), under);
  EXPECT_GE(calls(boxAt(300, RED)), over + 2);
  EXPECT_EQ(s.at(10, 400), BLUE);
  EXPECT_EQ(s.at(105, 105), BLUE);
  EXPECT_EQ(s.at(305, 105), RED);

  // the page's last fill that does not hide everything brings the view back on that page
  g_coverFill = BOX_ONLY;
  s = frame();  // a page begun before the change may still hide everything
  EXPECT_EQ(s.at(10, 400), WHITE);
  EXPECT_EQ(s.at(105, 105), GREEN);
  EXPECT_EQ(s.at(505, 105), BLUE);
  g_coverFill = WHOLE_PAGE;
  frame();
  U_VIEW_bUnRegisterLayer(NAV_GROUP_MAIN_LAYER);
  ASSERT_TRUE(Eventually([] { return !T_VIEW_bIsLayerActive(NAV_GROUP_MAIN_LAYER); }));
  s = frame();
  EXPECT_EQ(s.at(10, 400), WHITE) << "the view under a layer that went";
  EXPECT_EQ(s.at(105, 105), GREEN);
}

// Only a fill of every pixel of the page being composed counts.
TEST_F(View, AFillThatLeavesAPixelOrIsAnotherPictureHidesNothing)
{
  add(fillWindow, CHART_VIEW_PRIORITY, USED_BY_NONE, WHITE);
  add(cover, NAV_GROUP_MAIN_LAYER, USED_BY_ALL, BLUE);
  show(CHART_VIEW_PRIORITY);
  for (CoverFill fill : {FROM_SECOND_COLUMN, CLIPPED_FROM_SECOND_COLUMN, OWN_PICTURE}) {
    g_coverFill = fill;
    frame();
    const int view = calls(WHITE);
    ViewScreen s = frame();
    EXPECT_GE(calls(WHITE), view + 2) << fill;
    EXPECT_EQ(s.at(0, 400), WHITE) << fill;
  }
  g_coverFill = WHOLE_PAGE;
}

// The view's own redraws (a sonar column) make no page while a layer hides the view, and make
// them again once the layer goes or no longer hides it, with no other request in between.
TEST_F(View, TheViewsOwnRedrawsWaitWhileALayerHidesIt)
{
  g_coverFill = WHOLE_PAGE;
  add(fillWindow, CHART_VIEW_PRIORITY, USED_BY_NONE, WHITE);
  add(cover, NAV_GROUP_MAIN_LAYER, USED_BY_ALL, BLUE);
  show(CHART_VIEW_PRIORITY);
  frame();
  L_CLOCK_Sleep(300);  // a page frame() asked for twice on a slow machine comes meanwhile
  const U16 hidden = g_frame.load();
  for (int i = 0; i < 6; i++) {
    T_VIEW_vRequestViewRedraw();
    L_CLOCK_Sleep(75);  // requests that went through would be drawn at least every 150 ms
  }
  L_CLOCK_Sleep(200);
  EXPECT_LE((U16)(g_frame.load() - hidden), 1) << "pages for a view nobody sees";
  auto redrawnShowing = [](COLOR c) {
    return Eventually([c] {
      T_VIEW_vRequestViewRedraw();
      return dump().at(10, 400) == c;
    });
  };

  // a cover that stops hiding the page is drawn by a request of its own; the view's follow
  g_coverFill = BOX_ONLY;
  EXPECT_EQ(shownAfterRequest().at(10, 400), WHITE);
  g_coverFill = WHOLE_PAGE;
  EXPECT_TRUE(redrawnShowing(BLUE)) << "the cover hides the page again";

  // a cover that goes leaves its picture on the screen until the view's next redraw
  EXPECT_EQ(frame().at(10, 400), BLUE);
  U_VIEW_bUnRegisterLayer(NAV_GROUP_MAIN_LAYER);
  ASSERT_TRUE(Eventually([] { return !T_VIEW_bIsLayerActive(NAV_GROUP_MAIN_LAYER); }));
  EXPECT_TRUE(redrawnShowing(WHITE)) << "the view under a layer that went";
}

TEST(SplitGeometry, PanesOfTheScreen)
{
  struct Case {
    SPLIT_WINDOW_TYPE window;
    bool horizontal;
    bool remote;
    S32 percent;
    WINDOW_LOCATION expected;
  } cases[] = {
      {SPLIT_LEFT_WINDOW, false, false, 50, {0, 479, 397, 0}},
      {SPLIT_RIGHT_WINDOW, false, false, 50, {403, 479, 799, 0}},
      {SPLIT_RIGHT_WINDOW, false, true, 50, {270, 479, 529, 0}},
      {SPLIT_REMOTE_WINDOW, false, true, 50, {534, 479, 799, 0}},
      {SPLIT_FULL_WINDOW, false, true, 0, {0, 479, 529, 0}},
      {SPLIT_LEFT_WINDOW, true, false, 30, {0, 479, 799, 339}},
      {SPLIT_RIGHT_WINDOW, true, false, 30, {0, 333, 799, 0}},
      {SPLIT_QUICK_WINDOW, false, false, 0, {0, 479, 799, 0}},
  };
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmapHeader();
  for (const Case& c : cases) {
    T_VIEW_vCorvioVirtualRemoteView(c.remote);
    LAYER_ITEM item = {};
    item.eSplit = c.window;
    item.bHorizontalSplit = c.horizontal;
    item.s32SplitPercentage = c.percent;
    WINDOW_SPECIFICATION w = {};
    T_VIEW_vSetupWindow(b, &item, &w);
    EXPECT_EQ(w.drawWindowType, c.window);
    EXPECT_EQ(w.drawWindow.s32ClipLeft, c.expected.s32ClipLeft) << c.window << " remote " << c.remote;
    EXPECT_EQ(w.drawWindow.s32ClipTop, c.expected.s32ClipTop) << c.window;
    EXPECT_EQ(w.drawWindow.s32ClipRight, c.expected.s32ClipRight) << c.window << " remote " << c.remote;
    EXPECT_EQ(w.drawWindow.s32ClipBottom, c.expected.s32ClipBottom) << c.window;
  }
  T_VIEW_vCorvioVirtualRemoteView(FALSE);
  G_BUFFERS_vFreeFullScreenBitmapHeader(b);

  EXPECT_EQ(T_VIEW_s32SplitViewLeftWidth(800, 50), 398);
  EXPECT_EQ(T_VIEW_s32SplitViewRightWidth(800, 50), 397);
  EXPECT_EQ(T_VIEW_s32SplitViewClipRight(800, 50, SPLIT_LEFT_WINDOW), 397);
  EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(800, 50, SPLIT_RIGHT_WINDOW), 403);
  EXPECT_EQ(T_VIEW_s32SplitViewClipRight(800, 50, SPLIT_RIGHT_WINDOW), 799);
  T_VIEW_vCorvioVirtualRemoteView(TRUE);
  EXPECT_EQ(T_VIEW_s32SplitViewLeftWidth(800, 50), 265);
  EXPECT_TRUE(T_VIEW_bIsCorvioVirtualRemoteView());
  T_VIEW_vCorvioVirtualRemoteView(FALSE);
}

TEST_F(View, ViewByNameSwitchesItsDisplayKeyOn)
{
  static const char* names[27];
  for (const char*& n : names) n = "Chart Big Digits";
  H_DATABASE_bUpdateEverythingBoolean(FCC("SVBD"), FALSE, P_NORMAL, D_UNKNOWN, names, DB_NEVER_STALE);
  add(fillWindow, CHART_BIG_DIGITS_VIEW_PRIORITY, USED_BY_NONE, RED, FCC("SVBD"));
  EXPECT_EQ(T_VIEW_GetSelectableView("NO SUCH VIEW"), UNKNOWN_VIEW);
  EXPECT_EQ(T_VIEW_GetSelectableView("CHART BIG DIGITS"), CHART_BIG_DIGITS_VIEW_PRIORITY);
  BOOLEAN shown = FALSE;
  EXPECT_TRUE(H_DATABASE_bFetchBoolean(FCC("SVBD"), &shown, nullptr, nullptr));
  EXPECT_TRUE(shown);
}

// A view registered while its key has no name yet (a value restored from the settings files, or
// a key its owner has not made yet) is named, and offered, once the key has its name.
TEST_F(View, AViewWhoseKeyIsNamedLateIsOfferedThen)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("SVP3"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  add(fillWindow, SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, USED_BY_NONE, RED, FCC("SVP3"));
  add(fillWindow, CHART_BIG_DIGITS_VIEW_PRIORITY, USED_BY_NONE, GREEN, FCC("SVBE"));  // no key yet
  EXPECT_EQ(T_VIEW_GetSelectableView("360/CHART VIEW"), UNKNOWN_VIEW) << "no name yet";
  static const char* names[27], *bigDigits[27];
  for (const char*& n : names) n = "360/Chart View";
  for (const char*& n : bigDigits) n = "Chart Big Digits";
  DB_DATA_TYPE kept = {};
  const DB_ATTRIBUTES named = {D_UNKNOWN, names, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(FCC("SVP3"), &kept, P_NORMAL, &named);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SVBE"), FALSE, P_NORMAL, D_UNKNOWN, bigDigits, DB_NEVER_STALE);
  EXPECT_TRUE(Eventually([] {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return T_VIEW_GetSelectableView("360/CHART VIEW") == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY;
  }));
  EXPECT_TRUE(Eventually([] {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return T_VIEW_GetSelectableView("CHART BIG DIGITS") == CHART_BIG_DIGITS_VIEW_PRIORITY;
  }));
  H_DATABASE_vDeleteEntry(FCC("SVP3"));
  H_DATABASE_vDeleteEntry(FCC("SVBE"));
}

namespace {

// A view that, while it is held, watches the language mode through its page: it waits until a
// language change has been asked for and then a moment more, or until the mode turns under it.
std::atomic<bool> g_holdDraw{false}, g_drawHeld{false}, g_changeAsked{false}, g_modeTurnedInDraw{false},
    g_heldDrawDone{false};

void languageWatchingView(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  fillWindow(b, w);
  if (!g_holdDraw.exchange(false)) return;
  const BOOLEAN before = U_WSTRING_bIsUnicodeLanguage();
  g_drawHeld = true;
  Eventually([] { return g_changeAsked.load(); });
  for (int ms = 0; ms < 300 && U_WSTRING_bIsUnicodeLanguage() == before; ms += 5) L_CLOCK_Sleep(5);
  g_modeTurnedInDraw = U_WSTRING_bIsUnicodeLanguage() != before;
  g_heldDrawDone = true;
}

void setLanguage(U32 language)
{
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), language, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

}  // namespace

TEST_F(View, TheLanguageModeTurnsOnlyBetweenTwoPages)
{
  add(languageWatchingView, SONAR_DUAL_BEAM_VIEW_PRIORITY, USED_BY_NONE, GREEN);
  show(SONAR_DUAL_BEAM_VIEW_PRIORITY);
  setLanguage(LANGUAGE_JAPANESE);
  g_holdDraw = true;
  T_VIEW_vRequestExpeditedViewUpdate();
  ASSERT_TRUE(Eventually([] { return g_drawHeld.load(); }));
  std::atomic<bool> turned{false};
  std::thread menu([&] {
    T_VIEW_vBetweenCompositions([](void*) { U_WSTRING_vUpdateCurrentLanguage(); }, nullptr);
    turned = true;
  });
  g_changeAsked = true;
  EXPECT_TRUE(Eventually([&] { return turned.load() && g_heldDrawDone.load(); }));
  menu.join();
  EXPECT_FALSE(g_modeTurnedInDraw.load()) << "the wide mode came in the middle of a page";
  EXPECT_TRUE(U_WSTRING_bIsUnicodeLanguage());
  setLanguage(LANGUAGE_ENGLISH);
  T_VIEW_vBetweenCompositions([](void*) { U_WSTRING_vUpdateCurrentLanguage(); }, nullptr);
  EXPECT_FALSE(U_WSTRING_bIsUnicodeLanguage());
}
