// The remote's keys acting on the view in focus: which view the remote takes, which table and
// assignment the Plus, Minus and Menu keys use there, and what they send to the menu task.
#include "btremote_fixture.h"
#include "t_messagebox.h"
#include "u_chart_generic.h"

using namespace btremote_test;

namespace {

class BtRemoteActions : public RemoteTask
{
protected:
  void View(LAYER_ID view, SPLIT_WINDOW_TYPE split)
  {
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), split, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), view, P_NORMAL);
    Serve();
  }
  static std::vector<std::string> Boxes()
  {
    std::vector<std::string> out;
    T_MESSAGEBOX_vVisit(
        [](void* ctx, int, const char* s, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION, MESSAGEBOX_FUNCTION) {
          ((std::vector<std::string>*)ctx)->push_back(s ? s : "");
        },
        &out);
    return out;
  }
};

struct ViewCase {
  LAYER_ID view;
  SPLIT_WINDOW_TYPE split;
  U_CHART_GENERIC_CHART_SOURCE_MODE chart;
  REMOTE_KEY_VIEW expected;
};

TEST_F(BtRemoteActions, TheViewInFocus)
{
  const ViewCase cases[] = {
      {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, CSM_NORMAL, REMOTE_VIEW_SONAR_360},
      {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, CSM_NORMAL, REMOTE_VIEW_SONAR_2D},
      {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_NORMAL, REMOTE_VIEW_SONAR_2D},
      {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_NORMAL, REMOTE_VIEW_CHART_NAV},
      {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_TARNVALE, REMOTE_VIEW_CHART_VEL},
      {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_BRENMARBASEMAP, REMOTE_VIEW_CHART_VEL},
      {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, CSM_NORMAL, REMOTE_VIEW_CHART_NAV},
      {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, CSM_NORMAL, REMOTE_VIEW_INVALID},
      {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, CSM_TARNVALE, REMOTE_VIEW_CHART_VEL},
      {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, CSM_TARNVALE, REMOTE_VIEW_RADAR},
      {SONAR_SIDEVIEW_AND_DOWN, SPLIT_LEFT_WINDOW, CSM_NORMAL, REMOTE_VIEW_SONAR_SI},
      {SONAR_SIDEVIEW_AND_DOWN, SPLIT_RIGHT_WINDOW, CSM_NORMAL, REMOTE_VIEW_SONAR_DI},
      {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW, CSM_NORMAL, REMOTE_VIEW_FLASHER},
      {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW, CSM_NORMAL, REMOTE_VIEW_FLASHER},
      {NO_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_NORMAL, REMOTE_VIEW_INVALID},
  };
  StartNormal();
  for (const ViewCase& c : cases) {
    U_CHART_GENERIC_vSetChartSourceForTest(c.chart);
    View(c.view, c.split);
    EXPECT_EQ(T_BTREMOTE_eActiveView(), c.expected) << "view " << c.view << " split " << c.split;
  }
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
}

struct PlusCase {
  const char* what;
  LAYER_ID view;
  SPLIT_WINDOW_TYPE split;
  U_CHART_GENERIC_CHART_SOURCE_MODE chart;
  const char* item;  // the assignment seeded, with its value
  U32 value;
  U32 radarModel;  // 'SRMC', 0: none
  REMOTE_KEY key;
  const char* centred;  // the centred control shown
  CURSOR_POSITION cursor;
};

// Plus and Minus: the table and assignment of the view in focus, the centred control named by
// the action, and the cursor key that steps it (Plus to the east but on the radar's range).
TEST_F(BtRemoteActions, PlusAndMinusStepTheAssignedSetting)
{
  const PlusCase cases[] = {
      {"360 pane", SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, CSM_NORMAL, "SK42", 1, 0, REMOTE_KEY_PLUS,
       "360 Speed", CURSOR_EAST},
      {"2-D pane", SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, CSM_NORMAL, "SK12", 2, 0, REMOTE_KEY_MINUS,
       "Surface Clutter", CURSOR_WEST},
      {"vendor chart", CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_NORMAL, "SK62", 2, 0, REMOTE_KEY_PLUS,
       "Shaded Depth", CURSOR_EAST},
      {"own chart", CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_TARNVALE, "SK52", 3, 0, REMOTE_KEY_PLUS,
       "Shallow Water Highlight", CURSOR_EAST},
      {"chirp radar range +", RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_NORMAL, "SK72", 0, 83, REMOTE_KEY_PLUS,
       "Range", CURSOR_WEST},
      {"chirp radar range -", RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_NORMAL, "SK72", 0, 83, REMOTE_KEY_MINUS,
       "Range", CURSOR_EAST},
      {"chirp radar gain", RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, CSM_NORMAL, "SK72", 1, 83, REMOTE_KEY_PLUS, "Gain",
       CURSOR_EAST},
  };
  for (const PlusCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    U_CHART_GENERIC_vSetChartSourceForTest(c.chart);
    Set(c.item, c.value);
    if (c.radarModel) Set("SRMC", c.radarModel);
    StartNormal();
    View(c.view, c.split);
    menus = MenuTree();
    Tap(c.key, 5000);
    ASSERT_FALSE(menus.centred.empty());
    EXPECT_EQ(menus.centred.front(), c.centred);
    EXPECT_EQ(menus.cursor, (std::vector<std::pair<KEY_STATE, CURSOR_POSITION>>{{KEY_DOWN, c.cursor},
                                                                                {KEY_UP, c.cursor}}));
    TearDown();
  }
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
}

TEST_F(BtRemoteActions, ARadarOfNoKnownKindTakesNoKeys)
{
  StartNormal();
  View(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  menus = MenuTree();
  Tap(REMOTE_KEY_PLUS, 5000);
  Tap(REMOTE_KEY_MENU, 6000);
  EXPECT_TRUE(menus.centred.empty());
  EXPECT_TRUE(menus.cursor.empty());
}

// "SI Side" steps the side of the pane in focus in the side-by-side view, else the one view's.
TEST_F(BtRemoteActions, SiSideActsOnThePaneInFocus)
{
  Set("SK33", 1);
  StartNormal();
  const struct {
    LAYER_ID view;
    SPLIT_WINDOW_TYPE split;
    FOURCHARID item;
  } cases[] = {{SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SSWU")},
               {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SSWL")},
               {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, FCC("SSWV")}};
  U32 at = 5000;
  for (const auto& c : cases) {
    View(c.view, c.split);
    menus = MenuTree();
    Tap(REMOTE_KEY_MENU, at += 5000);
    EXPECT_EQ(menus.selectorItem, c.item) << "view " << c.view << " split " << c.split;
    T_BTREMOTE_vDispatch(SEMA_TIMER_BT_CONF);
  }
}

// A zoom action is a function: the zoom key to the sonar history task on the press.
TEST_F(BtRemoteActions, ZoomSendsTheZoomKey)
{
  Set("SK42", 5);
  StartNormal();
  View(SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  KeysTo(M_HISTORY);
  Button(REMOTE_KEY_PLUS, REMOTE_KEY_PRESS, 5000);
  EXPECT_EQ(KeysTo(M_HISTORY), (std::vector<std::string>{"32/down", "32/up"}));
  Button(REMOTE_KEY_PLUS, REMOTE_KEY_RELEASE, 5100);
  Tap(REMOTE_KEY_MINUS, 6000);
  EXPECT_EQ(KeysTo(M_HISTORY), (std::vector<std::string>{"64/down", "64/up"}));
}

// The Menu key steps its setting once; a setting this unit lacks answers "Feature Not
// Supported" and changes nothing.
TEST_F(BtRemoteActions, MenuKeyStepsItsSettingOrSaysItIsNotSupported)
{
  Set("SK13", 5);  // "Sonar Colors"
  StartNormal();
  View(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  menus = MenuTree();
  Layers();
  Tap(REMOTE_KEY_MENU, 5000);
  EXPECT_EQ(menus.centred, (std::vector<std::string>{"Sonar Colors"}));
  EXPECT_EQ(menus.cursor, (std::vector<std::pair<KEY_STATE, CURSOR_POSITION>>{{KEY_DOWN, CURSOR_EAST},
                                                                              {KEY_UP, CURSOR_EAST}}));
  EXPECT_NE(Layers(INFO_BT_CONF_LAYER).find("+"), std::string::npos);  // the box with the value
  T_BTREMOTE_vDispatch(SEMA_TIMER_BT_CONF);
  EXPECT_FALSE(btremote::bConfirmationShown());

  TearDown();
  SetUp();
  Set("SICE", 1);
  Set("YST1", 20);
  Set("SK93", 1);  // "CHIRP IR": only transducer 27 has it
  StartNormal();
  View(SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  menus = MenuTree();
  Tap(REMOTE_KEY_MENU, 5000);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Feature Not Supported"}));
  EXPECT_TRUE(menus.centred.empty());
  EXPECT_TRUE(menus.cursor.empty());
  T_MESSAGEBOX_vRemoveAllMatching("Feature Not Supported");
}

// In ice mode the shared slots hold the ice items: the Mark hold runs 'SK03', not 'SK01'.
TEST_F(BtRemoteActions, IceModeHoldsTheIceAssignments)
{
  Set("SICE", 1);
  Set("SK01", 1);  // MOB outside ice mode
  Set("SK03", 0);  // power off in it
  Publish("TKBD", M_KEYB);
  StartNormal();
  Drain(M_KEYB);
  Tap(REMOTE_KEY_MARK, 5000, 1500);
  EXPECT_FALSE(Signalled(SEMA_KEYBOARD_LONG_GOTO));
  RTXCMSG* m = L_MBOX_Receive(M_KEYB);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(((GENERIC_MESSAGE*)m)->Cmd, CMD_ID_INITIATE_SHUTDOWN);
  H_MEMORY_vFree(m);
}

}  // namespace
