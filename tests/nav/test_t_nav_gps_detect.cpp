// First GPS detection: nothing of the chart side before it; after it the tabs, the items of their
// tables, the readouts, the chart views with their info layers and the GoTo and Mark keys, once;
// the model's time items, ice mode, tracking and the sonar switch as they change the set.
#include <algorithm>
#include <set>

#include "model.h"
#include "nav_fixture.h"
#include "nav_mail.h"
#include "t_nav_chart_info.h"
#include "t_nav_gps_detect.h"
#include "t_nav_hotmenu_nbr.h"
#include "t_nav_livemap_nbr.h"
#include "t_nav_settings.h"
#include "t_nav_views.h"
#include "t_nav_views_nbr.h"

using namespace nav_test;
using nav_mail::Layers;

namespace {

// Each test starts undetected, with tracking off and the default model, and then raises the
// detection itself. Database items and flags that shape the registered set must be changed before
// Detect(), because the set is chosen while the semaphore is handled.
class GPSDetected : public NavTask {
 protected:
  nav_mail::Recorder mail;
  void SetUp() override
  {
    // The base start-up goes first, so that the resets below clear whatever it left in the
    // detection and view state.
    NavTask::SetUp();
    T_NAV_GPS_vResetForTest();
    T_NAV_VIEWS_vResetForTest();
    // The flag is global and outlives the fixture: off here so that track actions appear only
    // where a test asks for them, and set back to true in TearDown for the tests that follow.
    g_NAV_bTrackEnable.store(false);
    SetU32("SMDL", MODEL_DEFAULT);
    mail.Start();
  }
  void TearDown() override
  {
    mail.Stop();
    T_NAV_GPS_vResetForTest();
    g_NAV_bTrackEnable.store(true);
    NavTask::TearDown();
  }
  std::vector<nav_mail::Mail> Detect()
  {
    // Throws away mail that was already waiting, so the returned vector holds just what this one
    // detection sent. The handler is called directly, so its mail is complete when the call
    // returns.
    mail.Drain();
    T_NAV_vHandleSemaphore(SEMA_GPS_DETECTED);
    return mail.Drain();
  }
  // Returns the first entry with this place and title, or nullptr. The pointer goes into v, so the
  // vector must be a named one that outlives it; reassigning the vector makes earlier results
  // dangle.
  static const nav_mail::MenuMail* Item(const std::vector<nav_mail::MenuMail>& v, const std::string& place,
                                        const std::string& title)
  {
    for (const nav_mail::MenuMail& m : v)
      if (m.place == place && m.title == title) return &m;
    return nullptr;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s)
  {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(GPSDetected, NothingOfTheChartSideBeforeTheFirstDetection)
{
  const std::vector<nav_mail::Mail> before = mail.Drain();  // the task's start-up ran in SetUp
  EXPECT_TRUE(nav_mail::Tabs(before).empty());
  EXPECT_TRUE(Layers(before, CMD_ID_REGISTER_LAYER).empty());
  EXPECT_FALSE(Exists("BHDG"));
  EXPECT_FALSE(T_NAV_bGPSDetected());
}

TEST_F(GPSDetected, RegistersTabsViewsReadoutsAndKeysOnce)
{
  std::vector<nav_mail::Mail> m = Detect();
  EXPECT_TRUE(T_NAV_bGPSDetected());
  // The vectors are compared whole, so the order of the tabs and a tab registered twice would fail
  // as well.
  EXPECT_EQ(nav_mail::Tabs(m), (std::vector<std::string>{"Nav", "Chart", "QZ Chart"}));
  const std::vector<nav_mail::ViewMail> views = nav_mail::Views(m);
  const auto chart = std::find_if(views.begin(), views.end(), [](const nav_mail::ViewMail& v) {
    return v.cmd == CMD_ID_REGISTER_LAYER && v.layer == CHART_VIEW_PRIORITY;
  });
  // An ASSERT, because the iterator is dereferenced in the next lines and end() must not be.
  ASSERT_NE(chart, views.end());
  EXPECT_EQ(chart->key, FCC("SVNA"));
  EXPECT_EQ(chart->draw, &T_CHART_vDrawChartView);
  EXPECT_TRUE(chart->bDefault);
  // Layers() gives text, a number with a trailing L or R for some views, which is why the info
  // layer ids go through std::to_string before they are looked up.
  const std::vector<std::string> registered = Layers(m, CMD_ID_REGISTER_LAYER);
  for (const char* v : {"49L", "49R", "44"}) EXPECT_TRUE(Has(registered, v)) << v;
  for (LAYER_ID info : {INFO_CHART_LAYER, INFO_CHART_2D_LAYER, INFO_CHART_CHART_LAYER, INFO_CHART_SIDESCAN_LAYER,
                        INFO_CHART_INSTRUMENT_LAYER, INFO_CHART_2D_DOWNSCANVUE_LAYER})
    EXPECT_TRUE(Has(registered, std::to_string(info))) << info;

  const std::vector<MSG_REGISTER_FOR_KEYS> keys = nav_mail::KeyRegistrations(m);
  // Must stop the test on a wrong count, since both elements are indexed below.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].keys, 0x100u);
  EXPECT_EQ(keys[0].state, KEY_DOWN);
  EXPECT_EQ(keys[1].keys, 0x80u);
  EXPECT_EQ(keys[1].state, KEY_CHANGE);
  for (const MSG_REGISTER_FOR_KEYS& k : keys) {
    EXPECT_EQ(k.usage, REGISTER_EXCLUSIVE);
    EXPECT_EQ(k.cursor_mode, NOT_CURSOR_KEY);
    EXPECT_FALSE(k.repeat);
    EXPECT_EQ(k.mailbox, M_NAV);
  }

  // A second detection in the same run: tabs, keys and live-map menus stay away, while the views
  // are registered again.
  m = Detect();
  EXPECT_TRUE(nav_mail::Tabs(m).empty()) << "tabs once";
  EXPECT_TRUE(nav_mail::KeyRegistrations(m).empty()) << "keys once";
  EXPECT_TRUE(Has(Layers(m, CMD_ID_REGISTER_LAYER), "43")) << "views again";
  // The command is tested before As<MSG_ADD_MENU_ITEM>() is used, because the mail holds that
  // message type only for this command.
  EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const nav_mail::Mail& x) {
              return x.cmd == CMD_ID_REGISTER_MENU_ITEM &&
                     std::string(x.As<MSG_ADD_MENU_ITEM>().descriptor.pMenuName[0]) == "Water Level Offset";
            }),
            0) << "the live-map menus once";
}

TEST_F(GPSDetected, ReadoutItemsWithTheirValuesKindsAndNames)
{
  Detect();
  // An empty linked text is never compared, as only D_FCID rows use it, and a null name skips the
  // name check for that row.
  struct Case {
    const char* key;
    DATA_TYPE type;
    const char* linked;  // D_FCID: the live key shown
    const char* name;
  } cases[] = {{"BHDG", D_FCID, "IHDG", "Course"},  {"BALT", D_FCID, "IALT", "Altitude"},
               {"BPOS", D_POINTER, "", "Position"}, {"BTAW", D_FCID, "ITAW", "Timer"},
               {"QTTG", D_FCID, "ITTG", "TTG"},     {"QXTE", D_FCID, "IXTE", "XTE"},
               {"BSOG", D_FCID, "ISOG", "SOG"},     {"QDTG", D_POINTER, "", "WPTnext/TTG/DTG"},
               {"QTOC", D_POINTER, "", "TRK/CMG"},  {"ITTG", D_TIME, "", nullptr},
               {"IXTE", D_DISTANCE, "", nullptr},   {"IBRG", D_HEADING, "", nullptr}};
  for (const Case& c : cases) {
    DB_DATA_TYPE v = {};
    DB_ATTRIBUTES a = {};
    ASSERT_TRUE(H_DATABASE_bFetch(Id(c.key), &v, nullptr, &a)) << c.key;
    EXPECT_EQ(a.DataType, c.type) << c.key;
    // Such an item stores the id of another key instead of a reading: BHDG holds Id("IHDG"), so
    // the readout shows whatever IHDG holds at the time.
    if (c.type == D_FCID) { EXPECT_EQ(v.u32Val, Id(c.linked)) << c.key; }
    if (c.type == D_POINTER) { EXPECT_NE(v.vpPointer, nullptr) << c.key; }
    if (c.name) {
      ASSERT_NE(a.ppcText, nullptr) << c.key;
      EXPECT_STREQ(a.ppcText[0], c.name) << c.key;
    }
  }
  // The starting values differ on purpose: time to go begins at -1, which no real duration can
  // equal, and IVMG begins at plain zero.
  EXPECT_EQ(S32Item("ITTG"), -1);
  EXPECT_FLOAT_EQ(Float("IVMG"), 0.0f);
}

// Copies string 0 of each selection entry. The loop is bounded by numberSelections, so the list
// needs no end mark.
std::vector<std::string> Choices(const MENU_DESCRIPTOR& d)
{
  std::vector<std::string> out;
  for (U32 i = 0; i < d.parameters.selector.numberSelections; i++) out.push_back(d.parameters.selector.pSelectionList[i][0]);
  return out;
}

TEST_F(GPSDetected, TimeItemsFollowTheModel)
{
  SetU32("SMDL", MODEL_DOMESTIC);
  // Kept in a variable because zone points into it.
  std::vector<nav_mail::MenuMail> items = nav_mail::MenuItems(Detect());
  const nav_mail::MenuMail* zone = Item(items, "tab:Setup", "Local Time Zone");
  ASSERT_NE(zone, nullptr);
  const std::vector<std::string> domestic = Choices(zone->d);
  ASSERT_EQ(domestic.size(), 7u);
  EXPECT_EQ(domestic.front(), "HST (UTC-10)");
  EXPECT_EQ(domestic.back(), "AST (UTC-4)");
  // The value is the offset from UTC in minutes: -10 h x 60 = -600, held in a U32 and therefore
  // compared in its wrapped form. The seven domestic zones are the whole hours from -10 to -4.
  EXPECT_EQ(zone->d.parameters.selector.pSelectionValueArray[0], (U32)-600);
  EXPECT_EQ(Item(items, "tab:Setup", "Date Format"), nullptr);
  EXPECT_EQ(Item(items, "tab:Setup", "Time Format"), nullptr);

  SetU32("SMDL", MODEL_DEFAULT);
  // Guards the premise of the second half: with a domestic model the 35 zones and the two format
  // items would be tested against the wrong set.
  ASSERT_FALSE(MODEL_bDomesticModel()) << "the default model is the international variant";
  items = nav_mail::MenuItems(Detect());
  // Looked up again, since assigning to items has invalidated the earlier pointer.
  zone = Item(items, "tab:Setup", "Local Time Zone");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(Choices(zone->d).size(), 35u);
  // The last of the 35 entries, index 34: 840 minutes is UTC+14.
  EXPECT_EQ(zone->d.parameters.selector.pSelectionValueArray[34], 840u);
  EXPECT_NE(Item(items, "tab:Setup", "Date Format"), nullptr);
  EXPECT_NE(Item(items, "tab:Setup", "Time Format"), nullptr);
}

TEST_F(GPSDetected, IceModeChartViewsAndItems)
{
  g_NAV_bInIceMode.store(true);
  const std::vector<nav_mail::Mail> m = Detect();
  const std::vector<nav_mail::ViewMail> views = nav_mail::Views(m);
  // The conditions in this loop also hold when a layer is absent. The Has() checks after it are
  // what prove that layers 79 and 82L were registered.
  for (const nav_mail::ViewMail& v : views) {
    if (v.cmd != CMD_ID_REGISTER_LAYER) continue;
    EXPECT_NE(v.layer, CHART_VIEW_PRIORITY);
    EXPECT_NE(v.layer, CHART_INSTRUMENT_VIEW_PRIORITY);
    EXPECT_NE(v.layer, CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY);
    if (v.layer == CHART_ICE_VIEW_PRIORITY) { EXPECT_EQ(v.key, FCC("SV17")); }
    if (v.layer == CHART_PLUS_CHART_ICE_VIEW_PRIORITY) { EXPECT_FALSE(v.bDefault); }
  }
  const std::vector<std::string> registered = Layers(m, CMD_ID_REGISTER_LAYER);
  EXPECT_TRUE(Has(registered, "79"));
  EXPECT_TRUE(Has(registered, "82L"));
  const std::vector<nav_mail::MenuMail> items = nav_mail::MenuItems(m);
  const nav_mail::MenuMail* track = Item(items, "tab:Nav", "Current Track");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->d.parameters.actionList.numberChoices, 2u);
  EXPECT_EQ(Item(items, "sub:Depthora", "Record"), nullptr);
}

TEST_F(GPSDetected, TrackActionsInEveryPaneOnlyWhileTracking)
{
  std::vector<nav_mail::MenuMail> items = nav_mail::MenuItems(Detect());
  EXPECT_FALSE(std::any_of(items.begin(), items.end(), [](const nav_mail::MenuMail& x) {
    return x.title == "Clear Current Track";
  }));
  g_NAV_bTrackEnable.store(true);
  items = nav_mail::MenuItems(Detect());
  // A set, so a pane that lists the action twice counts once and the size is the number of
  // distinct panes.
  std::set<std::string> panes;
  for (const nav_mail::MenuMail& x : items)
    if (x.title == "Save Current Track") panes.insert(x.place);
  EXPECT_EQ(panes.size(), (size_t)NAV_VIEWS_COUNT);
}

TEST_F(GPSDetected, SonarCompanionsOnlyWhileTheSonarIsOn)
{
  // Transducer type 5 is set for both detections, so only ISEN differs between them.
  SetU32("YST1", 5);
  SetBool("ISEN", false);
  EXPECT_FALSE(Has(Layers(Detect(), CMD_ID_REGISTER_LAYER), "55L"));
  SetBool("ISEN", true);
  const std::vector<std::string> registered = Layers(Detect(), CMD_ID_REGISTER_LAYER);
  EXPECT_TRUE(Has(registered, "55L"));
  EXPECT_TRUE(Has(registered, "62L")) << "transducer 5 is side-looking";
}

// The card-slot items, as their mail reaches the task: the shoreline menus follow a zero-line card
// in either slot, the live-map save location follows the cards present, and a present hot-spot
// card loads its lake list until it goes, which clears fish search.
class CardSlots : public GPSDetected {
 protected:
  void SetUp() override
  {
    GPSDetected::SetUp();
    T_NAV_CHART_INFO_vResetForTest();
    T_NAV_HOTMENU_NBR_vResetAnswers();
  }
  void TearDown() override
  {
    T_NAV_HOTMENU_NBR_vResetAnswers();
    T_NAV_vResetLiveMapAnswers();
    GPSDetected::TearDown();
  }
  // Writes the value to the database and also hands it to the handler as new data, so both sources
  // agree whichever is read. The mail waiting before the call is dropped, and the return value is
  // the handler's reaction alone.
  std::vector<nav_mail::Mail> Slot(const char* k, S32 v)
  {
    SetS32(k, v);
    MESSAGE_NEW_DATA m = {};
    m.FourCharId = Id(k);
    m.dbValue.s32Val = v;
    m.bValid = TRUE;
    mail.Drain();
    T_NAV_vHandleNewData(&m);
    return mail.Drain();
  }
  // Counts menu mail with this command and title. Adding and removing carry different message
  // types, so the title is read through the type that fits; cmd must therefore be one of those two
  // commands.
  static int Titled(const std::vector<nav_mail::Mail>& v, CMD_ID cmd, const std::string& title)
  {
    int n = 0;
    for (const nav_mail::Mail& m : v) {
      if (m.box != M_MENU || m.cmd != cmd) continue;
      const char* t = cmd == CMD_ID_REGISTER_MENU_ITEM ? m.As<MSG_ADD_MENU_ITEM>().descriptor.pMenuName[0]
                                                       : m.As<MSG_REMOVE_MENU>().pMenuName[0];
      n += title == t;
    }
    return n;
  }
};

TEST_F(CardSlots, ZeroLineCardsBringTheShorelineMenus)
{
  EXPECT_EQ(Titled(Slot("CSL0", 2), CMD_ID_REGISTER_MENU_ITEM, "Shoreline Reference"), 0) << "no live-map menus yet";
  // Slot() left 2 in CSL0. Without clearing it, a zero-line card would still be present in slot 0
  // when slot 1 is emptied below, and the menus would have a reason to stay.
  SetS32("CSL0", -1);
  SetS32("CSL1", -1);
  Detect();
  SetU32("SACR", 2);  // a manual reference: the sources too
  std::vector<nav_mail::Mail> m = Slot("CSL1", 2);
  EXPECT_EQ(Titled(m, CMD_ID_REGISTER_MENU_ITEM, "Shoreline Reference"), 1);
  EXPECT_EQ(Titled(m, CMD_ID_REGISTER_MENU_ITEM, "Shoreline Source"), 1);
  m = Slot("CSL1", 0);
  EXPECT_EQ(Titled(m, CMD_ID_REGISTER_MENU_ITEM, "Shoreline Reference"), 0);
  // Both menus must be taken away, the source menu too, although SACR still holds 2.
  EXPECT_EQ(Titled(m, CMD_ID_UNREGISTER_MENU_ITEM, "Shoreline Reference"), 1);
  EXPECT_EQ(Titled(m, CMD_ID_UNREGISTER_MENU_ITEM, "Shoreline Source"), 1);
}

TEST_F(CardSlots, SaveLocationAndHotSpotListFollowTheCardsPresent)
{
  SetU32("CSD0", 0);
  SetU32("CSD1", 0);
  Detect();
  // Slot 1 in the item's numbering is index 0 here, which is also the value expected in SACS.
  T_NAV_pLiveMapAnswers()->abCardWriteable[0] = TRUE;
  std::vector<nav_mail::Mail> m = Slot("CSD0", 1);
  EXPECT_EQ(U32Item("SACS"), 0u) << "the writeable card in slot 1";
  EXPECT_EQ(Titled(m, CMD_ID_REGISTER_MENU_ITEM, "Save Location"), 1);
  EXPECT_FALSE(T_NAV_bQuarrowAvailable()) << "not a hot-spot card";

  T_NAV_HOTMENU_NBR_pAnswers()->abQuarrowCard[1] = TRUE;
  // Clears the call log so that the count of 1 below can come only from the card put in next.
  T_NAV_CALLS_vClear();
  Slot("CSD1", 1);
  EXPECT_TRUE(T_NAV_bQuarrowAvailable());
  EXPECT_EQ(T_NAV_CALLS_u32Count("U_VUSK_bLoadLakeList MMC1"), 1u);

  // The answer changes before the mail is sent, because the handler works out the card state while
  // it handles the mail.
  T_NAV_HOTMENU_NBR_pAnswers()->abQuarrowCard[1] = FALSE;
  m = Slot("CSD1", 0);
  EXPECT_FALSE(T_NAV_bQuarrowAvailable());
  EXPECT_EQ(T_NAV_CALLS_u32Count("T_QUARROW_vResetQuarrowMenuStatus"), 1u);
  EXPECT_TRUE(Has(Layers(m, CMD_ID_UNREGISTER_LAYER), std::to_string(NAV_QUARROW_LAYER)));
  // Both slots are now empty. abCardWriteable[0] is still TRUE, so it is the missing card, not the
  // write state, that moves the save location to internal.
  Slot("CSD0", 0);
  EXPECT_EQ(U32Item("SACS"), 2u) << "no card: internal";
}

}  // namespace
