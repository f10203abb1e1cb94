// Reactions to settings changes, as the task receives them by mail: key and value in, the copies,
// items written and registrations out; the view changes with the chart keys, the cursor and the
// water-level warning; the system-state changes; bad values and unknown keys.
#include <string.h>

#include <algorithm>
#include <map>

#include "nav_fixture.h"
#include "nav_mail.h"
#include "route_fixture.h"
#include "t_chart_view.h"
#include "t_html.h"
#include "t_nav_progress.h"
#include "t_nav_settings.h"
#include "t_nav_views.h"

using namespace nav_test;

namespace {

// The recorders are plain functions and cannot reach a fixture object, so what they collect lives
// at file level. SetUp empties both lists, which lets a test compare the whole list with its own
// calls.
std::vector<std::string> g_messages;
std::vector<U32> g_cursorModes;
// The text is copied into a string, so the record does not depend on how long the caller keeps its
// buffer. The second argument is not recorded.
void RecordMessage(const char* p, U32) { g_messages.push_back(p); }
void RecordCursorMode(U32 m) { g_cursorModes.push_back(m); }

// Each test sends a change straight into the task's handler and then looks at four places: the
// settings copy, the database items, the recorded mail and the two output hooks.
class SettingsReactions : public NavTask {
 protected:
  nav_mail::Recorder mail;
  void SetUp() override
  {
    NavTask::SetUp();
    T_NAV_SETTINGS_vResetForTest();
    T_NAV_VIEWS_vResetForTest();
    T_NAV_SETTINGS_vSetOutputsForTest(RecordMessage, RecordCursorMode);
    g_messages.clear();
    g_cursorModes.clear();
    mail.Start();
    // Mail from the start-up is thrown away here, so the first Drain of a test returns only what
    // the test caused.
    mail.Drain();
  }
  void TearDown() override
  {
    // The recorder and the hooks go before the base fixture is torn down, so nothing sent during
    // that teardown is recorded.
    mail.Stop();
    T_NAV_SETTINGS_vSetOutputsForTest(nullptr, nullptr);
    NavTask::TearDown();
  }
  // Calls the handler in the test's own thread. New itself stores nothing in the database, so a
  // test whose reaction depends on a stored item must write that item first.
  static void New(const char* k, U32 v)
  {
    MESSAGE_NEW_DATA m = {};
    m.FourCharId = Id(k);
    m.dbValue.u32Val = v;
    m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  }
  // Float items need their own helper: New takes a U32, so 1.5 would become the integer 1 before
  // it reached the message.
  static void NewFloat(const char* k, F32 f)
  {
    MESSAGE_NEW_DATA m = {};
    m.FourCharId = Id(k);
    m.dbValue.fVal = f;
    m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  }
  // The message carries only the view. The split has no place in it, so 'CVAS' must already be
  // stored when the message is handled.
  void EnterView(LAYER_ID view, SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW)
  {
    SetS32("CVEW", view);
    SetS32("CVAS", split);
    New("CVEW", (U32)view);
  }
};

TEST_F(SettingsReactions, LiveMapCopiesAsATable)
{
  // The member pointer lets one loop check different fields. Transparencies are kept as opacity,
  // 100 minus the value: 30 gives 70 and 100 gives 0. The last row sends 250, which must stop at 0
  // and not wrap round as an unsigned subtraction would. Palettes, colours and ranges are copied
  // as they are.
  struct Case {
    const char* key;
    U32 value;
    U32 NAV_SETTINGS::*field;
    U32 expected;
  } cases[] = {
      {"SACT", 30, &NAV_SETTINGS::u32DPLTransparency, 70},   {"SART", 100, &NAV_SETTINGS::u32DPLRightPaneTransparency, 0},
      {"SAHL", 10, &NAV_SETTINGS::u32BTBHTransparency, 90},  {"SAC1", 9, &NAV_SETTINGS::u32DPLColorPalette, 9},
      {"SAVA", 40, &NAV_SETTINGS::u32BTVegMaxRange, 40},     {"SCDC", 1, &NAV_SETTINGS::u32TKDepthColors, 1},
      {"SAC4", 3, &NAV_SETTINGS::u32DPLContourColor, 3},     {"SACB", 2, &NAV_SETTINGS::u32DPLColorBar, 2},
      {"SACR", 2, &NAV_SETTINGS::u32DPLUseShoreLine, 2},     {"SACT", 250, &NAV_SETTINGS::u32DPLTransparency, 0},
  };
  // Both items start FALSE, so finding TRUE after the loop shows that the handler wrote them.
  SetBool("CACD", false);
  SetBool("CALL", false);
  for (const Case& c : cases) {
    New(c.key, c.value);
    EXPECT_EQ(T_NAV_pSettings()->*c.field, c.expected) << c.key << " " << c.value;
  }
  EXPECT_TRUE(T_NAV_pSettings()->bDPLSettingUpdated);
  // the live map is told to redraw
  EXPECT_EQ(U32Item("CACD"), (U32)TRUE);
  EXPECT_EQ(U32Item("CALL"), (U32)TRUE);
  // A manual shoreline reference offers the shoreline sources.
  const auto items = nav_mail::MenuItems(mail.Drain());
  // This drain holds the mail of all ten messages, so the item is searched for by its title and
  // not by its position.
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const nav_mail::MenuMail& m) { return m.title == "Shoreline Source"; }));
}

// At start the live map takes the stored items: no mail comes for an item until it changes, so
// without them the map was never drawn (opacity 0) and its palette and range were zero.
TEST_F(SettingsReactions, LiveMapTakesTheStoredItemsAtStart)
{
  SetU32("SACT", 0), SetU32("SAHL", 30), SetU32("SAC1", 3), SetU32("SAC4", 2), SetU32("SABC", 4), SetU32("SACL", 1);
  SetBool("SACD", true), SetBool("SABL", true);
  SetFloat("SACN", 1.5f), SetFloat("SACX", 15.24f);
  // The items above were only stored, with no message sent, so the fields checked below are filled
  // by this call.
  T_NAV_SETTINGS_vLoadLiveMap();
  const NAV_SETTINGS& s = *T_NAV_pSettings();
  EXPECT_EQ(s.u32DPLTransparency, 100u) << "opacity of a transparency of 0";
  EXPECT_EQ(s.u32BTBHTransparency, 70u);
  EXPECT_EQ(s.u32DPLColorPalette, 3u);
  EXPECT_EQ(s.u32DPLContourColor, 2u);
  EXPECT_EQ(s.u32BTBHColorPalette, 4u);
  EXPECT_TRUE(s.bDPLContourLinesOn);
  EXPECT_TRUE(s.bDPLDepthShading);
  EXPECT_TRUE(s.bBottomLayer);
  EXPECT_FLOAT_EQ(s.fDPLMinRange, 1.5f);
  EXPECT_FLOAT_EQ(s.fDPLMaxRange, 15.24f);
  EXPECT_TRUE(s.bDPLSettingUpdated);
  // the menu's contour-lines item turns them off again
  New("SACL", 0);
  EXPECT_FALSE(T_NAV_pSettings()->bDPLContourLinesOn);
}

// A changed live-map range limit pushes its partner one slider step (1 ft, 1 m) past it, within
// the partner slider's own limits, and leaves a partner already clear of it alone.
TEST_F(SettingsReactions, LiveMapRangeLimitsStayAStepApart)
{
  // In feet, a minimum of 20 moves a maximum of 10 to 21 but leaves one of 30 alone. At the ends
  // the slider's limit wins: 1499.5 plus 1 stops at 1500, and 0.5 minus 1 stops at 0. The metre
  // rows use the same step of 1 in their own unit, 100 giving 101.
  struct Case {
    UNIT_TYPE unit;
    const char* changed;
    double value, partner, expected;  // in the unit
  } cases[] = {
      {U_FEET, "SACN", 20, 10, 21},     {U_FEET, "SACN", 20, 30, 30},     {U_FEET, "SACN", 1499.5, 10, 1500},
      {U_FEET, "SACX", 10, 20, 9},      {U_FEET, "SACX", 40, 20, 20},     {U_FEET, "SACX", 0.5, 3, 0},
      {U_METRES, "SACN", 100, 50, 101}, {U_METRES, "SACX", 50, 100, 49},
  };
  for (const Case& c : cases) {
    // The step and the limits depend on the unit, so the handler is told the unit before each
    // case.
    New("YUDP", c.unit);
    const bool min = strcmp(c.changed, "SACN") == 0;
    const char* partner = min ? "SACX" : "SACN";
    // The table is in the display unit while the items hold internal units. The result is
    // converted back before it is compared, hence the small tolerance.
    const auto internal = [&](double v) { return (F32)dConvertToInternal(v, D_DEPTH, c.unit); };
    SetFloat(c.changed, internal(c.value));
    // The partner is stored without a message. A message for it would start the same adjustment
    // from the other side before the case begins.
    SetFloat(partner, internal(c.partner));
    NewFloat(c.changed, internal(c.value));
    EXPECT_NEAR(dConvertFromInternal(Float(partner), D_DEPTH, c.unit), c.expected, 1e-3)
        << c.changed << " " << c.value << " against " << c.partner;
    // The changed limit itself is copied exactly as sent; only the partner gives way.
    EXPECT_FLOAT_EQ(min ? T_NAV_pSettings()->fDPLMinRange : T_NAV_pSettings()->fDPLMaxRange, internal(c.value));
  }
}

// The presets' depth-range pairs step by the chart sliders' variable steps: the partner moves past
// the changed limit by 1, 5 or 100 ft as the larger (smaller) value passes 100, 1000 ft.
TEST_F(SettingsReactions, PresetDepthRangePairsStayApart)
{
  // SDx and SM are the lower limits, SDw and SX the upper ones. A lower limit of 20 moves its
  // partner up by 1 to 21, 500 moves it by 5 to 505, and 2000 by 100 to 2100. Downwards, 50 gives
  // 49 and 5000 gives 4900. In the last row 10 is already well below 400 and stays.
  struct Case {
    const char *changed, *partner;
    double value, other, expected;  // feet
  } cases[] = {
      {"SDx0", "SDw0", 20, 10, 21},     {"SDX1", "SDW1", 500, 100, 505},   {"SM20", "SX20", 2000, 10, 2100},
      {"SDw0", "SDx0", 50, 80, 49},     {"SX32", "SM32", 5000, 6000, 4900}, {"SDW2", "SDX2", 400, 10, 10},
  };
  New("YUDP", U_FEET);
  const auto internal = [](double ft) { return (F32)dConvertToInternal(ft, D_DEPTH, U_FEET); };
  for (const Case& c : cases) {
    SetFloat(c.changed, internal(c.value));
    SetFloat(c.partner, internal(c.other));
    NewFloat(c.changed, internal(c.value));
    EXPECT_NEAR(dConvertFromInternal(Float(c.partner), D_DEPTH, U_FEET), c.expected, 1e-3) << c.changed;
  }
}

// The vendor card's premium features: the tab with its three selectors and the overlay's hot
// slider in every chart pane come and go with 'IPEN'; 'SPCO' offers the slider only with 'IPEN'.
TEST_F(SettingsReactions, PremiumChartTabAndOverlaySliderFollowTheCard)
{
  // Counts the overlay slider's registrations or removals, depending on the command passed in.
  // Other menu mail is skipped by box, command and title.
  const auto hot = [](const std::vector<nav_mail::Mail>& m, CMD_ID cmd) {
    int n = 0;
    for (const nav_mail::Mail& x : m) {
      if (x.box != M_MENU || x.cmd != cmd) continue;
      const bool add = cmd == CMD_ID_REGISTER_MENU_ITEM;
      // The title sits in a different message type for adding and for removing, so the command has
      // to be checked before the contents are read.
      const char* title = add ? x.As<MSG_ADD_MENU_ITEM>().descriptor.pMenuName[0] : x.As<MSG_REMOVE_MENU>().pMenuName[0];
      if (std::string(title) != "Overlay Transparency") continue;
      // Only a registration carries the slider's key; for a removal this check passes without
      // reading it.
      EXPECT_TRUE(!add || x.As<MSG_ADD_MENU_ITEM>().descriptor.parameters.slider.FourCharId == FCC("SPOT"));
      n++;
    }
    return n;
  };
  // The item is stored as well as sent, because the later 'SPCO' message does not carry 'IPEN' and
  // has to find it in the database.
  SetBool("IPEN", true);
  New("IPEN", 1);
  std::vector<nav_mail::Mail> m = mail.Drain();
  EXPECT_EQ(nav_mail::Tabs(m), (std::vector<std::string>{"Summit"}));
  std::map<std::string, FOURCHARID> selectors;
  for (const nav_mail::MenuMail& i : nav_mail::MenuItems(m))
    if (i.place == "tab:Summit") selectors[i.title] = i.d.parameters.selector.FourCharId;
  // Comparing the whole map also fails on a fourth selector in the tab, not only on a missing one.
  EXPECT_EQ(selectors, (std::map<std::string, FOURCHARID>{
                           {"Chart Aerial Overlay", FCC("SPCO")}, {"Summit 3D", FCC("SP3E")}, {"3D Aerial Overlay", FCC("SP3O")}}));
  EXPECT_EQ(hot(m, CMD_ID_REGISTER_MENU_ITEM), NAV_CHART_VIEWS_COUNT);
  New("SPCO", 1);
  EXPECT_EQ(hot(mail.Drain(), CMD_ID_REGISTER_MENU_ITEM), NAV_CHART_VIEWS_COUNT);

  // Only the item is cleared here. The 'SPCO' message that follows must see the card gone by
  // itself, offer no slider and send the removals.
  SetBool("IPEN", false);
  New("SPCO", 1);
  m = mail.Drain();
  EXPECT_EQ(hot(m, CMD_ID_REGISTER_MENU_ITEM), 0);
  EXPECT_EQ(hot(m, CMD_ID_UNREGISTER_MENU_ITEM), NAV_CHART_VIEWS_COUNT);
  New("IPEN", 0);
  m = mail.Drain();
  EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const nav_mail::Mail& x) { return x.cmd == CMD_ID_UNREGISTER_MENU_TAB; }), 1);
  // The sliders were already removed by the 'SPCO' message above, yet the removals are sent once
  // more for every pane.
  EXPECT_EQ(hot(m, CMD_ID_UNREGISTER_MENU_ITEM), NAV_CHART_VIEWS_COUNT);
}

// The pilot-book view: chart left, page right and its info layer while a pilot book is found;
// when it goes, a current pilot-book view gives way to the chart view before the view is removed.
TEST_F(SettingsReactions, PilotBookViewFollowsThePilotBook)
{
  New("IPPB", 1);
  std::vector<nav_mail::ViewMail> views = nav_mail::Views(mail.Drain());
  // An assertion that ends the test, because the lines below index three entries.
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0].layer, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY);
  EXPECT_EQ(views[0].window, SPLIT_LEFT_WINDOW);
  EXPECT_EQ(views[0].draw, &T_CHART_vDrawChartView);
  EXPECT_EQ(views[1].window, SPLIT_RIGHT_WINDOW);
  EXPECT_EQ(views[1].draw, &T_HTML_vDrawHtmlView);
  // Both halves must carry the same view key and split key.
  for (int i : {0, 1}) {
    EXPECT_EQ(views[i].key, FCC("SVCH"));
    EXPECT_EQ(views[i].splitKey, FCC("SZCH"));
  }
  EXPECT_EQ(views[2].layer, INFO_CHART_PILOT_BOOK_LAYER);
  EXPECT_EQ(views[2].whereUsed, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY);

  SetS32("CVEW", CHART_PLUS_2D_VIEW_PRIORITY);
  New("IPPB", 0);
  EXPECT_EQ(S32Item("CVEW"), CHART_PLUS_2D_VIEW_PRIORITY) << "another view stays";
  views = nav_mail::Views(mail.Drain());
  EXPECT_EQ(views.size(), 3u);
  // Together with the count of three, this shows that the mail holds no new registration.
  for (const nav_mail::ViewMail& v : views) EXPECT_NE(v.cmd, CMD_ID_REGISTER_LAYER);
  // The views have already been removed by the message above. The current view must still be
  // replaced when the message comes again.
  SetS32("CVEW", CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY);
  New("IPPB", 0);
  EXPECT_EQ(S32Item("CVEW"), CHART_VIEW_PRIORITY);
}

// A POINT holds x and then y, so the position {1000, 2000} must arrive as 2000 in 'IDLT' and 1000
// in 'IDLN'. The first message comes before any position is set and must not even create the item.
TEST_F(SettingsReactions, DriftAlarmMovesTheCentreOnlyWithAFix)
{
  New("CNDA", 100);
  EXPECT_FALSE(Exists("IDLT")) << "no position: the drift centre stays";
  SetPosition(POINT{1000, 2000});
  New("CNDA", 100);
  EXPECT_EQ(S32Item("IDLT"), 2000);
  EXPECT_EQ(S32Item("IDLN"), 1000);
}

TEST_F(SettingsReactions, IceModeForcesDefaultsAndTheIceWaypointIcon)
{
  // Takes a request left pending by earlier code, so that the successful wait further down can
  // only come from the 'SICE' message.
  L_SEMA_WaitTicks(SEMA_NVRAM_UPDATE, 1);  // an earlier request
  New("SICE", 1);
  EXPECT_TRUE(g_NAV_bInIceMode.load());
  EXPECT_EQ(U32Item("SWDI"), 82u);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_NVRAM_UPDATE, 1), 0) << "the settings save was asked for";
  New("SICE", 0);
  EXPECT_FALSE(g_NAV_bInIceMode.load());
  // Leaving ice mode writes the icon item again; it does not stay at 82.
  EXPECT_EQ(U32Item("SWDI"), 0u);
}

TEST_F(SettingsReactions, DepthUnitAndMenuCursorMode)
{
  // Calls recorded during the set-up are dropped, so the count of one belongs to the unit message.
  T_NAV_CALLS_vClear();
  New("YUDP", U_FATHOMS);
  EXPECT_EQ(T_NAV_pSettings()->u32CurrentDepthUnit, (U32)U_FATHOMS);
  EXPECT_EQ(T_NAV_CALLS_u32Count("ClSetUnitType"), 1u);
  New("CMNU", 3);
  New("CMNU", 0);
  // The modes are not the item's values passed through: 3 and then 0 go in, 1 and then 3 come out.
  EXPECT_EQ(g_cursorModes, (std::vector<U32>{1, 3}));
}

// Entering a chart view registers three key groups, moving between chart views registers nothing,
// and leaving for a view without a chart releases them and resets the cursor and map offset items.
TEST_F(SettingsReactions, ChartKeysFollowTheView)
{
  EnterView(CHART_VIEW_PRIORITY);
  std::vector<nav_mail::Mail> m = mail.Drain();
  const std::vector<MSG_REGISTER_FOR_KEYS> keys = nav_mail::KeyRegistrations(m);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].keys, 96u);
  EXPECT_EQ(keys[0].state, KEY_CHANGE);
  EXPECT_EQ(keys[1].keys, 512u);
  EXPECT_EQ(keys[1].state, KEY_DOWN);
  EXPECT_EQ(keys[2].keys, 16u);
  EXPECT_EQ(keys[2].state, KEY_CHANGE);
  EXPECT_TRUE(keys[2].repeat && keys[2].accelerate);
  EXPECT_EQ(keys[2].cursor_mode, CURSOR_8);
  for (const MSG_REGISTER_FOR_KEYS& k : keys) EXPECT_EQ(k.usage, REGISTER_VIEW);

  EnterView(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  EXPECT_TRUE(nav_mail::KeyRegistrations(mail.Drain()).empty()) << "registered once";

  // These two get values other than their reset values, so the checks after leaving the chart can
  // tell a reset from an untouched item.
  SetFloat("KSMC", 5.0f);
  SetBool("ICAC", true);
  EnterView(SONAR_VIEW_PRIORITY);
  m = mail.Drain();
  // The first release joins the three masks registered above, 96 + 512 + 16 = 624. The mask 8 is
  // released as well, although no registration for it was recorded here.
  EXPECT_EQ(nav_mail::KeyReleases(m), (std::vector<U32>{624, 8}));
  EXPECT_EQ(U32Item("ICAC"), (U32)FALSE);
  EXPECT_FLOAT_EQ(Float("KSMC"), 0.0f);
  EXPECT_FLOAT_EQ(Float("OMLC"), -380.0f);
}

// The second chart entry follows directly on the first and must stay silent. Going to sonar and
// back to a view with a chart counts as a new entry and brings the total to two.
TEST_F(SettingsReactions, WaterLevelWarningOncePerEntry)
{
  // The unit is both stored and sent. With metres, the stored offset of 2.0 appears in the text as
  // 2.
  SetU32("YUDP", U_METRES);
  New("YUDP", U_METRES);
  SetFloat("SCLO", 2.0f);
  EnterView(CHART_VIEW_PRIORITY);
  EnterView(CHART_VIEW_PRIORITY);
  EXPECT_EQ(g_messages, (std::vector<std::string>{"Water Level Offset is set to 2m"}));
  EnterView(SONAR_VIEW_PRIORITY);
  EnterView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  EXPECT_EQ(g_messages.size(), 2u);
  SetFloat("SCLO", 0.0f);
  EnterView(SONAR_VIEW_PRIORITY);
  EnterView(CHART_VIEW_PRIORITY);
  EXPECT_EQ(g_messages.size(), 2u) << "no offset, no warning";
}

TEST_F(SettingsReactions, PlaybackStopsNavigatingAndEmptiesTheTrackOnce)
{
  // The current track is shared data, so the point is added with its mutex held.
  auto addPoint = [] {
    L_MUTEX_LockWait(RES_NAV_DATA);
    U_NAV_vAddTrackPoint(&g_NAV_CurrentTrack, POINT{100, 100}, 0, FALSE);
    L_MUTEX_Unlock(RES_NAV_DATA);
  };
  addPoint();
  New("CCST", STATE_PLAYBACK);
  EXPECT_EQ(U32Item("IPFI"), 2u);
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 0u);
  // Puts a point back while playback is already on. If a repeated playback message emptied the
  // track again, the count would return to 0.
  addPoint();
  New("CCST", STATE_PLAYBACK);
  EXPECT_NE(g_NAV_CurrentTrack.tHeader.u16Count, 0u) << "emptied on entry only";
  // Its point has y 700 while addPoint uses 100, so the last point tells a track rebuilt from
  // flash from one left in memory.
  static TRACK_V3 inFlash;  // a current track of one point in its files
  U_NAV_vClearTrack(&inFlash.tHeader);
  U_NAV_vAddTrackPoint(&inFlash, POINT{500, 700}, 0, FALSE);
  T_NAV_NVRAM_vInit();
  T_NAV_NVRAM_vResetForTest();
  T_NAV_NVRAM_vAddCurrentTrackPoint(&inFlash, 0, 0xFFFF, FALSE);
  New("CCST", STATE_NORMAL_RUN);
  ASSERT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 1u) << "rebuilt from flash";
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.ptLast.y, 700);
  // With this the track has two points and the one in flash still has one, so a second rebuild
  // would show as a count of 1.
  addPoint();
  New("CCST", STATE_NORMAL_RUN);
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 2u) << "rebuilt only when playback ends";
}

// Playback ends navigation as the end of a route does when asked: a GoTo at once, a longer route
// after the save prompt (navigation goes on while it waits).
class PlaybackNavigation : public RouteTest {
 protected:
  // Stores the state as well as sending it, so code that reads 'CCST' while the message is handled
  // finds playback there too.
  static void EnterPlayback()
  {
    SetU32("CCST", STATE_PLAYBACK);
    MESSAGE_NEW_DATA m = {};
    m.FourCharId = FCC("CCST");
    m.dbValue.u32Val = STATE_PLAYBACK;
    m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  }
};

TEST_F(PlaybackNavigation, AGoToEndsAtOnceAndARouteAsksFirst)
{
  // One waypoint alone makes a GoTo, which ends without a question. The second half of the test
  // uses two waypoints, enough for the save prompt.
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(AddNamed(North(300), "C")));
  ASSERT_NE(U32Item("INIP"), 0u);
  EnterPlayback();
  EXPECT_EQ(U32Item("INIP"), 0u);
  EXPECT_EQ(g_NAV_CurrentRoute.nCount, 0u);

  // Only the item goes back to normal; no message is sent for it.
  SetU32("CCST", STATE_NORMAL_RUN);
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(AddNamed(North(100), "A")));
  ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(AddNamed(North(200), "B")));
  EnterPlayback();
  EXPECT_NE(U32Item("INIP"), 0u) << "the save prompt waits";
  T_NAV_vEndNavigationOnly();  // its "No"
  EXPECT_EQ(U32Item("INIP"), 0u);
}

TEST_F(SettingsReactions, SimulationStatesRestartTheSimulator)
{
  for (U32 state : {STATE_SIMULATION, STATE_POINT_OF_SALE}) {
    // Cleared for each state, so the start time found afterwards was written by this state's
    // message and not by the one before.
    SetU32("IDTM", 0);
    New("CCST", state);
    EXPECT_EQ(U32Item("IDTM"), 1565800200u) << state;
    EXPECT_EQ(g_NAV_eCurrentState.load(), state);
  }
}

// The 'YST1' message brings the 2D combination and 'YST3' the side-scan one. A single 'ISEN' of 0
// takes both away.
TEST_F(SettingsReactions, SonarSourceKeysSwitchTheCombinationViews)
{
  SetU32("YST3", 5);
  New("YST1", 5);
  EXPECT_TRUE(T_NAV_bSplitViewRegistered(CHART_PLUS_2D_VIEW_PRIORITY));
  New("YST3", 5);
  EXPECT_TRUE(T_NAV_bSplitViewRegistered(CHART_PLUS_SIDESCAN_VIEW_PRIORITY));
  New("ISEN", 0);
  EXPECT_FALSE(T_NAV_bSplitViewRegistered(CHART_PLUS_2D_VIEW_PRIORITY));
  EXPECT_FALSE(T_NAV_bSplitViewRegistered(CHART_PLUS_SIDESCAN_VIEW_PRIORITY));
}

TEST_F(SettingsReactions, PresetCopiesAndBadValuesChangeNothing)
{
  SetBool("SDz1", true);
  SetBool("SACH", false);
  // Preset 1 is chosen, so its stored 'SDz1' is copied to the live item 'SACH', which was FALSE
  // before.
  New("SCCR", 1);
  EXPECT_EQ(U32Item("SACH"), (U32)TRUE);
  SetBool("SACH", false);
  // Valid presets end at 2. The list takes the first value past the end, a larger one and the
  // largest U32, which would be -1 if it were read as signed.
  for (U32 preset : {3u, 9u, 0xFFFFFFFFu}) New("SCCR", preset);
  EXPECT_EQ(U32Item("SACH"), (U32)FALSE) << "no preset past 2";
  New("SDz7", 1);  // not a preset key
  EXPECT_EQ(U32Item("SACH"), (U32)FALSE);

  mail.Drain();
  // A full copy compared as one block, so a stray write shows whichever field it hits.
  const NAV_SETTINGS before = *T_NAV_pSettings();
  SetBool("CACD", false);
  // Three of these differ only in the last character from keys used above, such as 'CVEX' from
  // 'CVEW', so a match on part of a key would be noticed.
  for (const char* k : {"ZZZZ", "SAC9", "YST9", "CVEX"}) New(k, 7);
  EXPECT_EQ(memcmp(&before, T_NAV_pSettings(), sizeof before), 0);
  EXPECT_EQ(U32Item("CACD"), (U32)FALSE);
  EXPECT_TRUE(mail.Drain().empty());
}

}  // namespace
