// Compiled alone: its helpers have the names of another test file's of this folder.
// Reviewed screenshots of the menus and the power-key panel: the menu task and the view task run, menus are registered
// by mail and opened with the keys the keyboard task would send, and the shown page is read
// back from the frame buffer and compared with the golden images.
#include <gtest/gtest.h>

#include "g_art.h"
#include "golden.h"
#include "menu_screen_fixture.h"
#include "t_display.h"
#include "t_menu_bt_seam.h"
#include "t_menu_draw.h"

using namespace display_test;
using namespace menu_screen;

namespace {

// Checks drawn menu pages against golden images over one menu tree that the cases share.
// StartScreens builds the tree on the first call; a case then clears the menus, navigates by keys,
// asserts which row or menu it reached, and only then reads a frame for GOLDEN_Matches. A failed
// assertion therefore points at navigation, a failed match at drawing. Titles are compared by the
// address of their text table, so the constants below serve both as text and as identity. The
// tree, the settings and the running tasks last until TearDownTestSuite, so a case that adds to
// them has to undo it.
#define T27 MENU_SCREEN_T27
typedef const char* const TEXT[27];
TEXT kSonarTab = T27("Sonar"), kNavTab = T27("Navigation"), kSensitivity = T27("Sensitivity"),
     kColors = T27("Colors"), kChart = T27("Chart Speed"), kCalibrate = T27("Calibrate Speed"),
     kFilters = T27("Filters"), kNoise = T27("Noise Filter"), kSurface = T27("Surface Clutter"),
     kLow = T27("Low"), kMedium = T27("Medium"), kHigh = T27("High"), kOff = T27("Off"), kAuto = T27("Auto"),
     kZoom = T27("Zoom"), kDepthRange = T27("Depth Range"), kUltra = T27("Ultra");

TEXT kRigs = T27("Downrigger Setup"), kRigDepth = T27("Depth"), kRigSpeed = T27("Speed"), kUnits = T27("Units"),
     kZero = T27("Zero Counter"), kFeet = T27("Feet"), kMetres = T27("Metres");
const DB_TEXT_TABLE kRigTabs[] = {kRigDepth, kRigSpeed};
const DB_TEXT_TABLE kUnitChoices[] = {kFeet, kMetres};
// Runs parallel to kRigTabs, one flag per tab; the count of 2 given at registration covers both
// arrays.
BOOLEAN g_rigTabsShown[] = {TRUE, TRUE};

// The downriggers' label sub-menus and depth presets, as the Bluetooth task registers them.
TEXT kRenumber = T27("Renumber Pellors"), kMaster = T27("Stern Master"), kPort = T27("Port"),
     kStarboard = T27("Starboard"), kIdentify = T27("Identify Pellors"), kPresets = T27("Goto Depth Presets"),
     kRecall = T27("55 ft"), kPreset1 = T27("10 ft"), kPreset2 = T27("20 ft"), kPreset3 = T27("30 ft"),
     kPreset4 = T27("40 ft"), kPreset5 = T27("50 ft");
const DB_TEXT_TABLE kRenumberNames[] = {kRenumber}, kPresetsNames[] = {kPresets};
const DB_TEXT_TABLE kMasterNames[] = {kMaster}, kPortNames[] = {kPort}, kStarboardNames[] = {kStarboard};
// One icon per downrigger, shared by the label sub-menus; the renumbering below swaps the labels
// of the first and third, so a row drawn from its registration icon or without the renumbering
// shows the wrong digit.
const ICON* g_labelIcons[] = {&Pellor_Active_Icon_1, &Pellor_Active_Icon_2, &Pellor_Active_Icon_3,
                              &Pellor_Active_Icon_4};
// Assigns fixed icons instead of exchanging the two entries, so a second call changes nothing; a
// true swap would flip the digits back whenever it ran an even number of times.
void SwapFirstAndThirdLabels()
{
  g_labelIcons[0] = &Pellor_Active_Icon_3;
  g_labelIcons[2] = &Pellor_Active_Icon_1;
}
// Fills only the third call. It is installed just for the label case and taken out again there.
const MENU_BT_DOWNRIGGER_CALLS kRenumbering = {nullptr, nullptr, SwapFirstAndThirdLabels};

// The hot menu is registered on this layer, the cases open the main menu over it and the teardown
// unregisters it, so all of them have to use the same one.
const LAYER_ID kScreensView = SONAR_VIEW_PRIORITY;
const MENU_LIMITS kTen[] = {{U_NONE, 1.0f, 20.0f, 1.0f}};
// Shared by Chart Speed and Depth Range, which also share the key SCSP: a changed value or limit
// shows up in both the main menu and the hot menu images.
const MENU_LIMITS kFast[] = {{U_NONE, 0.0f, 9.0f, 1.0f}};
const DB_TEXT_TABLE kColorChoices[] = {kLow, kMedium, kHigh};
const DB_TEXT_TABLE kNoiseChoices[] = {kOff, kLow, kMedium, kHigh};
const DB_TEXT_TABLE kZoomChoices[] = {kOff, kAuto};
// The stored value of each choice, by position. Lists of two, three and four choices share it, and
// the count given at registration says how many entries belong to the list; a list of five would
// need a longer table.
const U32 kValues[] = {0, 1, 2, 3};
const DB_TEXT_TABLE kFilterNames[] = {kFilters};

// Set once the tree stands and cleared by the teardown, so a repeated run of the suite in the same
// process builds it again.
bool s_screensStarted = false;

// Every case calls this first, so any of them can run alone or in another order; only the draining
// of key mails at the end is repeated on each call.
void StartScreens()
{
  if (!s_screensStarted) s_screensStarted = [] {
    StartMenusOver({kScreensView, DEVELOPMENT_VIEW_PRIORITY});
    // The stored numbers select the texts seen in the images: SCOL 1 is kColorChoices[1], Medium;
    // SNFL 2 is kNoiseChoices[2], Medium; SSCL 0 is Off and SZOM 1 is Auto. SSNS 12 and SCSP 5 lie
    // between the ends of their sliders.
    SetU(FCC("SSNS"), 12);
    SetU(FCC("SCOL"), 1);
    SetU(FCC("SCSP"), 5);
    SetU(FCC("SNFL"), 2);
    SetU(FCC("SSCL"), 0);
    SetU(FCC("SZOM"), 1);
    // Rows name their tab by passing the same title table again, here and in the calls below.
    U_MENU_bRegisterTab(kSonarTab, SONAR_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterTab(kNavTab, NAV_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterTab(Setup, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSliderMenu(kSensitivity, kSonarTab, (MENU_PRIORITY)1, FCC("SSNS"), kTen, nullptr, nullptr,
                                   nullptr, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(kColors, kSonarTab, (MENU_PRIORITY)2, FCC("SCOL"), 3, kColorChoices, kValues,
                                     M_BASIC);
    U_MENU_bRegisterMainSliderMenu(kChart, kSonarTab, (MENU_PRIORITY)3, FCC("SCSP"), kFast, nullptr, kUltra, nullptr,
                                   M_BASIC);
    // A sub-menu takes two registrations under one title: this row in the tab, which leads to it,
    // and the sub-menu itself further down, to which the filter rows then attach.
    U_MENU_bRegisterMainSubMenu(kFilters, kSonarTab, (MENU_PRIORITY)4, kFilterNames, kFilterNames, nullptr, 1, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kCalibrate, kSonarTab, (MENU_PRIORITY)5, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterSubMenu(kFilters, (MENU_PRIORITY)1, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(kNoise, kFilters, nullptr, (MENU_PRIORITY)1, FCC("SNFL"), 4, kNoiseChoices,
                                        kValues, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(kSurface, kFilters, nullptr, (MENU_PRIORITY)2, FCC("SSCL"), 4, kNoiseChoices,
                                        kValues, M_BASIC);
    // Both tabs are shown, but rows are registered only under Depth; the Speed tab has none.
    U_MENU_bRegisterMainTabMenu(kRigs, kNavTab, (MENU_PRIORITY)1, kRigTabs, 2, nullptr, nullptr, nullptr, g_rigTabsShown,
                                M_BASIC);
    U_MENU_bRegisterTabMenuSelectorMenu(kUnits, kRigs, kRigDepth, nullptr, (MENU_PRIORITY)1, FCC("SRGU"), 2,
                                        kUnitChoices, kValues, M_BASIC);
    U_MENU_bRegisterTabMenuActionMenu(kZero, kRigs, kRigDepth, nullptr, (MENU_PRIORITY)2, nullptr, FALSE, M_BASIC);
    // Value 1 is the second entry of kUnitChoices, so the row reads Metres.
    SetU(FCC("SRGU"), 1);
    U_MENU_bRegisterMainSubMenu(kRenumber, kNavTab, (MENU_PRIORITY)2, kRenumberNames, kRenumberNames, nullptr, 1,
                                M_BASIC);
    U_MENU_bRegisterSubMenu(kRenumber, (MENU_PRIORITY)2, nullptr, M_BASIC);
    // The array is local, but its entries point to tables at file scope, which remain valid after
    // the lambda returns.
    const DB_TEXT_TABLE* labelNames[] = {kMasterNames, kPortNames, kStarboardNames};
    // Gives Stern Master, Port and Starboard the icons 1, 2 and 3, because this runs before any
    // renumbering. The priorities are counted up from MENU_QUANDEL_LABEL_MASTER, so the three
    // label enumerators must stay consecutive and in this order.
    for (int d = 0; d < 3; d++)
      U_MENU_bRegisterSubMenuSubMenu(labelNames[d][0], kRenumber, g_labelIcons[d],
                                     (MENU_PRIORITY)(MENU_QUANDEL_LABEL_MASTER + d), labelNames[d], labelNames[d],
                                     g_labelIcons, 1, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(kIdentify, kRenumber, nullptr, MENU_QUANDEL_IDENTIFY, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainSubMenu(kPresets, kNavTab, (MENU_PRIORITY)3, kPresetsNames, kPresetsNames, nullptr, 1,
                                M_BASIC);
    U_MENU_bRegisterSubMenu(kPresets, (MENU_PRIORITY)3, nullptr, M_BASIC);
    // Comes out above the presets: the presets case steps down once and expects 10 ft as the
    // second row.
    U_MENU_bRegisterSubMenuActionMenu(kRecall, kPresets, &Pellor_Depth_Preset_Previous_Icon, MENU_QUANDEL_DEPTH_RECALL,
                                      nullptr, FALSE, M_BASIC);
    const DB_TEXT_TABLE presets[] = {kPreset1, kPreset2, kPreset3, kPreset4, kPreset5};
    const ICON* const presetIcons[] = {&Pellor_Depth_Preset_Icon_1, &Pellor_Depth_Preset_Icon_2,
                                       &Pellor_Depth_Preset_Icon_3, &Pellor_Depth_Preset_Icon_4,
                                       &Pellor_Depth_Preset_Icon_5};
    // Counts priorities up from MENU_QUANDEL_PRESET_1, so the five preset enumerators must be
    // consecutive; i = 4 pairs 50 ft with the fifth icon.
    for (int i = 0; i < 5; i++)
      U_MENU_bRegisterSubMenuActionMenu(presets[i], kPresets, presetIcons[i],
                                        (MENU_PRIORITY)(MENU_QUANDEL_PRESET_1 + i), nullptr, FALSE, M_BASIC);
    // The hot menu belongs to a layer and a window split together; its three rows repeat the same
    // pair to land in it.
    U_MENU_bRegisterSwiftelMenu(kScreensView, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotSliderMenu(kSensitivity, nullptr, (MENU_PRIORITY)1, FCC("SSNS"), kTen, nullptr, nullptr,
                                  nullptr, M_BASIC, kScreensView, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotSelectorMenu(kZoom, nullptr, (MENU_PRIORITY)2, FCC("SZOM"), 2, kZoomChoices, kValues, M_BASIC,
                                    kScreensView, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotSliderMenu(kDepthRange, nullptr, (MENU_PRIORITY)3, FCC("SCSP"), kFast, kAuto, nullptr,
                                  nullptr, M_BASIC, kScreensView, SPLIT_FULL_WINDOW);
    // Registrations travel by mail, so this stands between the last of them and the first key of a
    // case.
    Sync();
    return true;
  }();
  ASSERT_TRUE(s_screensStarted);
  // Outside the one-time block on purpose: key mails left by the previous case must not be taken
  // for this one's.
  DrainKeyMails();
}

// Most cases end with their menu still open, so this runs at the start of the next one as well as
// in the teardown.
void CloseAllScreens()
{
  U_MENU_vClearMenus();
  Sync();
  Key(KEY_BIT_VIEW, KEY_DOWN);
}

// Counts exact colour matches across the full 800 pixels of row y.
int RowCount(const Screen& s, int y, COLOR c)
{
  int n = 0;
  for (int x = 0; x < 800; x++) n += s.at(x, y) == c;
  return n;
}

// The menus closed, the display task a case started and the suite's views gone and its tasks
// ended with it: later suites of the same process start their own.
class MenuScreens : public ::testing::Test {
 protected:
  static void TearDownTestSuite()
  {
    // Nothing was started if no case called StartScreens, so there is nothing to stop.
    if (!s_screensStarted) return;
    s_screensStarted = false;
    CloseAllScreens();
    // Only the power-key case starts the display task, under this key. The fetch with null outputs
    // merely asks whether the key exists, so a run without that case skips the stop.
    if (H_DATABASE_bFetchU32(FCC("TDSP"), nullptr, nullptr, nullptr))
      StopTasks({{DISPTASK, M_DISPLAY, SEMA_MBOX_DISPLAY, FCC("TDSP")}});
    // The same two layers StartScreens passed to StartMenusOver. Each is waited for until inactive
    // before StopMenus ends the tasks.
    for (LAYER_ID view : {kScreensView, DEVELOPMENT_VIEW_PRIORITY}) {
      U_VIEW_bUnRegisterLayer(view);
      EXPECT_TRUE(WaitFor([view] { return T_VIEW_bIsLayerActive(view) == FALSE; })) << view;
    }
    StopMenus();
    DrainKeyMails();
  }
};

}  // namespace

TEST_F(MenuScreens, MainMenuWithTabsAndAHighlightedSlider)
{
  StartScreens();
  CloseAllScreens();
  OpenMainMenu(kScreensView);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_MENU);
  GoToTab(kSonarTab, CURSOR_WEST);
  // One step down from the tab row reaches the row of priority 1.
  Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kSensitivity);
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "main_menu"));
}

TEST_F(MenuScreens, SubMenuOverTheMainMenu)
{
  StartScreens();
  CloseAllScreens();
  OpenMainMenu(kScreensView);
  GoToTab(kSonarTab, CURSOR_WEST);
  Tap(CURSOR_SOUTH);
  // Sensitivity is already highlighted, so Filters, the fourth row, takes three more steps. The
  // limit of six ends the loop if the row never comes up, and the assertion below reports it.
  for (int i = 0; i < 6 && T_MENU_pGetHighlightedTitle() != kFilters; i++) Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kFilters);
  Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_SUB_MENU);
  Tap(CURSOR_SOUTH);
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "sub_menu"));
}

TEST_F(MenuScreens, SwiftelMenuOfThreeRowsEndsAtItsLastRow)
{
  StartScreens();
  CloseAllScreens();
  Key(KEY_BIT_MENU, KEY_DOWN);
  ASSERT_EQ(T_MENU_eActiveMenu(), SWIFTEL_MENU);
  Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kZoom);
  const Screen s = Frame();
  // Rows count from 0, so three rows end at index 2.
  EXPECT_EQ(g_menu.bottomMenuItem, 2) << "the window ends at the last row, not one past it";
  const COLOR outline = gCOLOR_pcolColorTable[32];
  // 3 x 54 is 162 and 478 - 162 is 316, which puts the outline in row 315 and none of it in row
  // 313. A box one row taller would have its edge 54 pixels away. Asking for over 300 pixels keeps
  // a few stray ones of that colour from passing as an edge.
  EXPECT_GT(RowCount(s, 315, outline), 300) << "box of three rows: lower edge at 478 - 3 x 54";
  EXPECT_EQ(RowCount(s, 313, outline), 0);
  Page page(s);
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "swiftel_menu"));
}

TEST_F(MenuScreens, PowerKeyPanelWithTheLightRowSelected)
{
  StartScreens();
  CloseAllScreens();
  SetU(FCC("SQCD"), TRUE);
  SetU(FCC("SBAK"), 7);
  SetU(FCC("SSEN"), 1);
  // Has to come before the task starts: set afterwards, it could wipe out a completion already
  // signalled and the wait below would time out.
  L_SEMA_SetPending(SEMA_DISPINIT_COMPLETE);
  StartTask(DISPTASK, M_DISPLAY, SEMA_MBOX_DISPLAY, T_DISPLAY_vMain, FCC("TDSP"));
  DisplayTaskStartedBefore();
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DISPINIT_COMPLETE, 3000), 0);
  SendBare(M_DISPLAY, CMD_ID_RUN_SYSTEM);
  SendKey(M_DISPLAY, KEY_BIT_POWER, KEY_DOWN);
  // The cursor key is meant for the panel, so it is sent only once the panel's layer is active.
  ASSERT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(CONTRAST_LAYER) != FALSE; }));
  SendKey(M_DISPLAY, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_SOUTH);
  SendKey(M_DISPLAY, KEY_BIT_CURSOR, KEY_UP, CURSOR_UP);
  // The click shows that the key was handled, so the frame is not read before the selection moved.
  ASSERT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "control_panel"));
  SendKey(M_DISPLAY, KEY_BIT_EXIT, KEY_DOWN);
  SendKey(M_DISPLAY, KEY_BIT_EXIT, KEY_DOWN);
  // CloseAllScreens does not deal with this panel, so it must be gone before the next case reads a
  // frame.
  EXPECT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(CONTRAST_LAYER) == FALSE; }));
}

TEST_F(MenuScreens, TabbedMenuAtTheLeftEdge)
{
  StartScreens();
  CloseAllScreens();
  OpenMainMenu(kScreensView);
  GoToTab(kNavTab, CURSOR_EAST);
  Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kRigs);
  Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_TAB_MENU);
  Tap(CURSOR_SOUTH);
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "tabbed_menu"));
}

// Opens the main sub-menu sub of the navigation tab and highlights its second row.
void OpenNavSubMenu(DB_TEXT_TABLE sub)
{
  OpenMainMenu(kScreensView);
  GoToTab(kNavTab, CURSOR_EAST);
  Tap(CURSOR_SOUTH);
  // Downrigger Setup is highlighted first; Renumber Pellors is one step further and Goto Depth
  // Presets two, within the limit of four.
  for (int i = 0; i < 4 && T_MENU_pGetHighlightedTitle() != sub; i++) Tap(CURSOR_SOUTH);
  // A failed assertion leaves only this helper, not the case; the callers check the highlighted
  // title again themselves.
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), sub);
  Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_SUB_MENU);
  Tap(CURSOR_SOUTH);
}

// The label sub-menus, the highlighted one too, lead with the icon of their label as renumbered
// when drawn; identify, without an icon, keeps its title where it was.
TEST_F(MenuScreens, DownriggerLabelSubMenusLeadWithTheirRenumberedLabels)
{
  StartScreens();
  CloseAllScreens();
  // Installed before the menu opens, so that every drawing of it can renumber: Stern Master then
  // leads with icon 3, Port keeps 2 and Starboard gets 1.
  T_MENU_SEAM_vSetBluetoothDownriggers(&kRenumbering);
  OpenNavSubMenu(kRenumber);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kPort);
  Page page(Frame());
  // The frame is already read back, so the calls can go before the comparison.
  T_MENU_SEAM_vSetBluetoothDownriggers(nullptr);
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "sub_menu_downrigger_labels"));
}

// The depth presets and the recall lead with their icons, 10 pixels further left and the titles
// closer to them than the label rows'.
TEST_F(MenuScreens, DownriggerDepthPresetsLeadWithTheirIcons)
{
  StartScreens();
  CloseAllScreens();
  OpenNavSubMenu(kPresets);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), kPreset1);
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "sub_menu_downrigger_presets"));
}

#undef T27

// A long tab title: the active tab is measured in the bold face its title is drawn in, so the
// title ends inside the tab's frame.
TEST_F(MenuScreens, ALongTabTitleStaysInsideItsTab)
{
  StartScreens();
  CloseAllScreens();
  static TEXT kStow = MENU_SCREEN_T27("Stow Vespril");
  // Added for this case alone, while no menu is open.
  U_MENU_bRegisterTab(Accessories, ACCESSORY_TAB_PRIORITY, &acc_icon, M_BASIC);
  U_MENU_bRegisterMainActionMenu(kStow, Accessories, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
  Sync();
  OpenMainMenu(kScreensView);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_MENU);
  GoToTab(Accessories, CURSOR_EAST);
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "main_menu_long_tab_title"));
  CloseAllScreens();
  // A fourth tab left behind would show in the main menu images of cases run after this one.
  U_MENU_bUnregisterTab(Accessories);
  Sync();
}
