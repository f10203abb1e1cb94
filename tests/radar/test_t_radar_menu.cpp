// The radar's menus and messages, read from the registrations the radar view task mails to the
// menu, view and keyboard tasks: the items of both families by model and state, the transmit
// items, the chirp radar's service requests as sent, the messages with their timers and keys, the
// start-transmission question, and the blinking standby and simulation boxes.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "g_truetype.h"
#include "golden.h"
#include "l_timer.h"
#include "nav_mail.h"
#include "radar_capture.h"
#include "radar_view_task.h"
#include "t_messagebox.h"
#include "t_radar_menu.h"
#include "t_radar_message.h"
#include "t_radar_view_int.h"
#include "t_startup.h"
#include "u_radar_server_chirp.h"

namespace radar_menu_test {

using namespace radar_view_test;

// The menu items registered and not removed since the recording began, by "place|title" (places
// as nav_mail reads them; floating menus "float:<title>").
class Items {
 public:
  // Replays the mail in the order it was sent, so an item removed and registered again stays, and
  // one registered and then removed goes. Mail for boxes other than M_MENU is skipped. Call it
  // with each drained batch, since a batch left out would leave the map showing a stale menu.
  void Apply(const std::vector<nav_mail::Mail>& mail)
  {
    for (const nav_mail::Mail& m : mail) {
      if (m.box != M_MENU) continue;
      if (m.cmd == CMD_ID_REGISTER_MENU_ITEM || m.cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM) {
        const auto& a = m.As<MSG_ADD_MENU_ITEM>();
        // A second registration under the same key overwrites the first, so this map can't show
        // that an item was sent twice. Tests that care about repeats look at the raw mail instead.
        // The descriptor is copied, but the lists and texts it points to are not.
        items_[Place(m.cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM, a.pTabName, a.pSubMenuName, a.view, a.splitType) +
               "|" + a.descriptor.pMenuName[0]] = a.descriptor;
      } else if (m.cmd == CMD_ID_UNREGISTER_MENU_ITEM || m.cmd == CMD_ID_UNREGISTER_FLOATING_MENU_ITEM) {
        const auto& r = m.As<MSG_REMOVE_MENU>();
        // The key must be built exactly as at registration, from place and first-language title.
        // Removing an item that was never registered erases nothing and raises no error.
        items_.erase(Place(m.cmd == CMD_ID_UNREGISTER_FLOATING_MENU_ITEM, r.pTabName, r.pSubMenuName, r.view,
                           r.splitType) +
                     "|" + r.pMenuName[0]);
      }
    }
  }
  bool Has(const std::string& place, const std::string& title) const { return items_.count(place + "|" + title) != 0; }
  // Gives nullptr when the item is absent. The pointer leads into the map, so it holds only until
  // a later Apply erases that item; a new registration changes the descriptor behind it.
  const MENU_DESCRIPTOR* Get(const std::string& place, const std::string& title) const
  {
    auto it = items_.find(place + "|" + title);
    return it == items_.end() ? nullptr : &it->second;
  }
  // The titles at one place, in priority order.
  std::vector<std::string> At(const std::string& place) const
  {
    // Sorting pairs puts the priority first and falls back on the title, so items of equal
    // priority come out alphabetically and the result doesn't depend on the order of registration.
    std::vector<std::pair<int, std::string>> v;
    // The separator is part of the compared prefix, so one place can't match another whose name
    // merely begins the same. For "sub:Tune" the first 9 characters must be "sub:Tune|", and the
    // title of "sub:Tune|Auto Tune" starts at index 9.
    for (const auto& [k, d] : items_)
      if (k.compare(0, place.size() + 1, place + "|") == 0) v.push_back({(int)d.menuPriority, k.substr(place.size() + 1)});
    std::sort(v.begin(), v.end());
    std::vector<std::string> out;
    for (const auto& p : v) out.push_back(p.second);
    return out;
  }

 private:
  // The order of the tests decides the key: a floating menu is named by its tab text, which must
  // not be null, then a tab wins over a submenu, and only an item with neither is keyed by view
  // and split.
  static std::string Place(bool floating, DB_TEXT_TABLE tab, DB_TEXT_TABLE sub, LAYER_ID view, SPLIT_WINDOW_TYPE split)
  {
    if (floating) return std::string("float:") + tab[0];
    if (tab) return std::string("tab:") + tab[0];
    if (sub) return std::string("sub:") + sub[0];
    return "hot:" + std::to_string(view) + "/" + std::to_string(split);
  }
  std::map<std::string, MENU_DESCRIPTOR> items_;
};

// These two keys must match what Place builds for a hot-menu item: the view's number, a slash and
// the split type's number.
const std::string kFull = "hot:160/" + std::to_string(SPLIT_FULL_WINDOW);
const std::string kPane = "hot:60/" + std::to_string(SPLIT_RIGHT_WINDOW);

// Runs body in the radar view task of a radar of the model, everything it registers recorded
// from the task's start on.
void WithMenus(U32 model, std::function<void(nav_mail::Recorder&, Items&)> body,
               std::function<void()> before = [] {})
{
  // Services, database, conversions and the radar's own state are all reset before the task
  // starts, so nothing a previous test stored can shape the menus registered here.
  lsvc_test::InitServiceLayer();
  db_test::EmptyDatabase();
  U_CONVERT_vInitialiseConversionUtility();
  T_RADAR_vResetForTest();
  // The count is read before the start, so the wait at the end is for this run and can't be
  // satisfied by a task that finished in an earlier test.
  const int finished = lsvc_test::g_finished[RADARTASK].load();
  ASSERT_EQ(lsvc_test::StartTask(RADARTASK, [&] {
              nav_mail::Recorder rec;
              // Recording has to begin before T_RADAR_vStart, or the items registered during the
              // start would be lost and later removals would have nothing to match.
              rec.Start();
              Items items;
              T_RADAR_vStart();
              // The writes of before come ahead of the model's, so a setting such as the
              // super-user flag is already stored when the model is written.
              Set([&] {
                before();
                U32Item("CVEW", RADAR_VIEW_PRIORITY);
                U32Item("CVAS", SPLIT_FULL_WINDOW);
                U32Item("SRMC", model);
              });
              // The result is dropped on purpose: it clears any click left over from the start, so
              // the body's first Click() reports only what the body did.
              Click();
              items.Apply(rec.Drain());
              // The body runs inside the radar view task. A fatal assertion in it returns from the
              // body alone, so the recorder is still stopped afterwards.
              body(rec, items);
              rec.Stop();
            }),
            0);
  // The task's lambda uses body and before by reference, which is one more reason to wait for its
  // end before returning.
  ASSERT_TRUE(lsvc_test::WaitFinished(RADARTASK, finished + 1));
}

TEST(RadarMenus, PulseModelsOfferTheirRangesAndInstallationItems)
{
  struct Row {
    U32 model;
    U32 ranges;
    const char* last;
    bool manualTune, mainBang, park;
  };
  // Each row gives the number of ranges, the last range's title and whether manual tune, main bang
  // suppression and antenna parking are offered. Model 6 has none of the three, 10 has all, and 14
  // lacks only parking.
  const Row rows[] = {{6, 14, "24nm", false, false, false},
                      {10, 17, "48nm", true, true, true},
                      {14, 16, "36nm", true, true, false}};
  for (const Row& r : rows) {
    WithMenus(r.model, [&](nav_mail::Recorder&, Items& items) {
      for (const std::string& pane : {kFull, kPane}) {
        const MENU_DESCRIPTOR* range = items.Get(pane, "Range");
        ASSERT_NE(range, nullptr) << r.model << " " << pane;
        const M_SELECTION_BOX_PARAMETERS& s = range->parameters.selector;
        EXPECT_EQ(s.FourCharId, FCC("CRRG"));
        // This has to be fatal, because the count is used just below to index the list: with 14
        // ranges the last title is read at index 13.
        ASSERT_EQ(s.numberSelections, r.ranges) << r.model;
        EXPECT_STREQ(s.pSelectionList[0][0], "0.125nm");
        // The value array holds integers that carry the float's bit pattern, so entry 9 is stored
        // as 0x40C00000 for 6.0, not as the number 6.
        EXPECT_STREQ(s.pSelectionList[r.ranges - 1][0], r.last);
        // A choice writes the float item's bits.
        EXPECT_EQ(std::bit_cast<float>(s.pSelectionValueArray[9]), 6.0f);
        EXPECT_EQ((std::vector<std::string>{"Start Transmission", "Start Timed Transmission", "STC", "Gain", "FTC",
                                            "Range", "Create EBL/VRM1"}),
                  items.At(pane))
            << r.model;
      }
      EXPECT_TRUE(items.Has("tab:Accessories", "Radar"));
      // The whole list is compared, so an unexpected extra item fails as well as a missing one.
      // "Ais Overlay" is absent because neither AIS nor a position has been set.
      EXPECT_EQ((std::vector<std::string>{"Transmission Time", "Standby Time", "Installation", "Interference Rejection",
                                          "Radar Colors", "Range Rings", "Bearing Scale"}),
                items.At("sub:Radar"));
      EXPECT_EQ(r.manualTune, items.Has("sub:Tune", "Manual Tune")) << r.model;
      EXPECT_TRUE(items.Has("sub:Tune", "Auto Tune"));
      EXPECT_EQ(r.mainBang, items.Has("sub:Installation", "Main Bang Suppression")) << r.model;
      EXPECT_EQ(r.park, items.Has("sub:Installation", "Park Antenna")) << r.model;
      EXPECT_TRUE(items.Has("sub:Installation", "Sector Blanking"));
    });
  }
}

TEST(RadarMenus, AModelChangeRebuildsTheModelsItems)
{
  WithMenus(10, [](nav_mail::Recorder& rec, Items& items) {
    ASSERT_TRUE(items.Has("sub:Installation", "Park Antenna"));
    // Going from model 10 to 6 must shrink the range list from 17 to 14 and send removals for the
    // items model 6 lacks. Without those removals the three checks on absent items would still
    // find the old entries.
    Set([] { U32Item("SRMC", 6); });
    items.Apply(rec.Drain());
    EXPECT_EQ(14u, items.Get(kFull, "Range")->parameters.selector.numberSelections);
    EXPECT_FALSE(items.Has("sub:Installation", "Park Antenna"));
    EXPECT_FALSE(items.Has("sub:Tune", "Manual Tune"));
    EXPECT_FALSE(items.Has("sub:Installation", "Main Bang Suppression"));
  });
}

TEST(RadarMenus, AisOverlayOnlyOnceAisAndAPositionExist)
{
  WithMenus(6, [](nav_mail::Recorder& rec, Items& items) {
    EXPECT_FALSE(items.Has("sub:Radar", "Ais Overlay"));
    Set([] { S32Item("ILAT", 5000000), S32Item("ILON", -13000000); });  // a position, no AIS
    items.Apply(rec.Drain());
    EXPECT_FALSE(items.Has("sub:Radar", "Ais Overlay"));
    T_RADAR_vSetAisConnected(TRUE);
    // The position is moved by one step after the flag is set, so the test expects the item after
    // a position change and makes no claim that the flag alone brings it.
    Set([] { S32Item("ILAT", 5000001); });
    std::vector<nav_mail::Mail> mail = rec.Drain();
    items.Apply(mail);
    ASSERT_TRUE(items.Has("sub:Radar", "Ais Overlay"));
    EXPECT_EQ(items.Get("sub:Radar", "Ais Overlay")->parameters.selector.FourCharId, FCC("SRAO"));
    Set([] { S32Item("ILON", -13000001); });  // registered once
    // The raw mail is checked here, because a repeated registration would only overwrite the same
    // entry in Items and go unnoticed.
    EXPECT_TRUE(nav_mail::MenuItems(rec.Drain()).empty());
  });
}

TEST(RadarMenus, SectorItemFollowsTheStoredSector)
{
  WithMenus(6, [](nav_mail::Recorder& rec, Items& items) {
    // A stored sector of 100 to 200 replaces the blanking item with the clearing one; setting both
    // ends to 0 swaps them back. Both checks are needed each time, since the two items must not be
    // offered together.
    Set([] { U32Item("SRSB", 100), U32Item("SRSE", 200); });
    items.Apply(rec.Drain());
    EXPECT_TRUE(items.Has("sub:Installation", "Clear Blank Sector"));
    EXPECT_FALSE(items.Has("sub:Installation", "Sector Blanking"));
    Set([] { U32Item("SRSB", 0), U32Item("SRSE", 0); });
    items.Apply(rec.Drain());
    EXPECT_TRUE(items.Has("sub:Installation", "Sector Blanking"));
    EXPECT_FALSE(items.Has("sub:Installation", "Clear Blank Sector"));
  });
}

// Only the low byte is compared, so the upper three don't count: 0x101 reads as true, 0x100 as
// false. A low byte of 2 is false too.
bool Bool(const char* k) { return (U32Of(k, 0) & 0xFF) == 1; }

TEST(RadarMenus, TransmitItemsSwapWithTheTransmitState)
{
  WithMenus(6, [](nav_mail::Recorder& rec, Items& items) {
    // The action is called directly, as the menu item would do. It must set the transmit item in
    // the database and also swap the entries of both hot menus, not just of the view now current.
    T_RADAR_vToggleStartTransmission();
    items.Apply(rec.Drain());
    EXPECT_TRUE(Bool("CRXM"));
    for (const std::string& pane : {kFull, kPane}) {
      EXPECT_TRUE(items.Has(pane, "Stop Radar Transmission")) << pane;
      EXPECT_FALSE(items.Has(pane, "Start Transmission")) << pane;
      EXPECT_FALSE(items.Has(pane, "Start Timed Transmission")) << pane;
    }
    EXPECT_EQ(items.Get("tab:Accessories", "Stop Radar Transmission")->menuPriority, MENU_RADAR_STOP_TRANS);

    // The timed flag is switched on first so that the stop has two flags to clear. If it left CRXT
    // on, the check on that item would fail.
    Set([] { H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), TRUE, P_NORMAL); });
    T_RADAR_vToggleStopTransmission();
    items.Apply(rec.Drain());
    EXPECT_FALSE(Bool("CRXM"));
    EXPECT_FALSE(Bool("CRXT"));
    EXPECT_FALSE(items.Has("tab:Accessories", "Stop Radar Transmission"));
    for (const std::string& pane : {kFull, kPane}) {
      EXPECT_FALSE(items.Has(pane, "Stop Radar Transmission")) << pane;
      EXPECT_TRUE(items.Has(pane, "Start Transmission")) << pane;
    }

    // A timed transmission on without transmission: the hot menus count it as transmitting.
    Set([] { H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), TRUE, P_NORMAL); });
    T_RADAR_vSetupMenus();
    items.Apply(rec.Drain());
    // CRXM is on again although no start action was called since the stop: the timed flag alone
    // was enough.
    EXPECT_TRUE(Bool("CRXM"));
    EXPECT_TRUE(items.Has(kFull, "Stop Radar Transmission"));
  });
}

// The chirp radar connected (the server's 'SRCX') in the state Q.
void Chirp(U32 q)
{
  // One call sets both items, so a test names only the state. The values used here are 0 for
  // ready, 1 for transmitting, and 5 and 7 for standby.
  Set([&] {
    H_DATABASE_bUpdateValueBoolean(FCC("SRCX"), TRUE, P_NORMAL);
    U32Item("CRSE", q);
  });
}

TEST(RadarMenus, ChirpHotMenuOnlyAboveStandby)
{
  WithMenus(83, [](nav_mail::Recorder& rec, Items& items) {
    Chirp(5);  // standby
    items.Apply(rec.Drain());
    EXPECT_TRUE(items.At(kFull).empty());
    EXPECT_FALSE(items.Has("tab:Accessories", "Radar"));
    Chirp(0);  // ready
    items.Apply(rec.Drain());
    const std::vector<std::string> hot = {"Radar", "Settings", "Mode", "Range", "Create EBL/VRM1", "Presentation"};
    EXPECT_EQ(hot, items.At(kFull));
    EXPECT_EQ(hot, items.At(kPane));
    // This reference leads into the map, so it must not be used once the return to standby below
    // has erased the item.
    const M_SELECTION_BOX_PARAMETERS& range = items.Get(kPane, "Range")->parameters.selector;
    ASSERT_EQ(range.numberSelections, 16u);
    EXPECT_NE(range.pSelectionIcons, nullptr);
    // The chirp list starts at 0.0625, half the first range of the pulse models, again stored as
    // float bits.
    EXPECT_EQ(std::bit_cast<float>(range.pSelectionValueArray[0]), 0.0625f);
    // The "Radar" selector edits the transmit item itself, so it can stay in place when
    // transmission starts, unlike the start and stop items of the pulse models.
    EXPECT_EQ(items.Get(kFull, "Radar")->parameters.selector.FourCharId, FCC("CRXM"));
    Chirp(1);  // transmitting: the selector is not registered again
    std::vector<nav_mail::Mail> mail = rec.Drain();
    // Counted in the raw mail, because Items would hide a repeat. One place is enough to show
    // whether the selector was sent again on the change from 0 to 1.
    int selectors = 0;
    for (const nav_mail::MenuMail& m : nav_mail::MenuItems(mail)) selectors += m.title == "Radar" && m.place == kFull;
    EXPECT_EQ(selectors, 0);
    items.Apply(mail);
    Chirp(7);  // standby again: every radar hot item goes
    items.Apply(rec.Drain());
    EXPECT_TRUE(items.At(kFull).empty());
    EXPECT_TRUE(items.At(kPane).empty());
  });
}

TEST(RadarMenus, ChirpAccessoryServiceItemsOnlyForTheSuperUser)
{
  for (bool super : {false, true}) {
    WithMenus(
        83,
        [&](nav_mail::Recorder& rec, Items& items) {
          Chirp(0);
          items.Apply(rec.Drain());
          // Five items are for everybody, and the seven service items follow them in priority
          // order for the super user. The exact comparison also fails if a service item shows up
          // for an ordinary user.
          std::vector<std::string> want = {"Timed Transmit", "Transmit Cycles", "Standby Time", "Interference Rejection",
                                           "Adjust Heading Line"};
          if (super)
            want.insert(want.end(), {"Radar Recording", "Setup Telnet To Radar", "Write Product Code QZ",
                                     "Write Product Code VIZ", "Read NVM", "Set Ip Static", "Set Ip DHCP"});
          EXPECT_EQ(want, items.At("sub:Radar")) << super;
        },
        [&] { H_DATABASE_bUpdateValueBoolean(FCC("SMSU"), super ? TRUE : FALSE, P_NORMAL); });
  }
}

TEST(RadarMenus, ChirpFloatingMenus)
{
  WithMenus(83, [](nav_mail::Recorder& rec, Items& items) {
    Chirp(0);
    // The settings menu takes its name from the mode: with SRMO at 2 it is registered as
    // "Offshore", so the key used below depends on this write.
    Set([] { U32Item("SRMO", 2); });
    items.Apply(rec.Drain());
    T_RADAR_vSettingsSwiftelMenu();
    items.Apply(rec.Drain());
    EXPECT_EQ((std::vector<std::string>{"Gain", "Color Gain", "Sea", "Rain"}), items.At("float:Offshore"));
    EXPECT_STREQ(items.Get("float:Offshore", "Sea")->parameters.slider.pCtrlTextLeft[0], "Auto");
    EXPECT_STREQ(items.Get("float:Offshore", "Rain")->parameters.slider.pCtrlTextLeft[0], "Off");
    // "Gain Gauge" only while the full radar view is current.
    for (LAYER_ID view : {RADAR_VIEW_PRIORITY, RADAR_PLUS_CHART_VIEW_PRIORITY}) {
      Set([&] { U32Item("CVEW", view); });
      // The same Items serves both passes. "Gain Gauge" is still in it from the first pass, so the
      // second comparison holds only if the radar code sent a removal for it.
      T_RADAR_vPresentationSwiftelMenu();
      items.Apply(rec.Drain());
      std::vector<std::string> want = {"Color Palette", "Range Rings", "Bearing Scale", "Heading Vector"};
      if (view == RADAR_VIEW_PRIORITY) want.push_back("Gain Gauge");
      EXPECT_EQ(want, items.At("float:Presentation")) << view;
    }
  });
}

// ---- The chirp radar's service requests ----
std::vector<std::string> g_chirpSent;
void CatchChirp(BOOLEAN bWiredAdaptor, U32, U16, const U8* p, U32 n)
{
  // The address and port arguments are ignored; the prefix alone tells the wired adaptor ("WA")
  // from the radar ("R"). The hook is a plain function without a context argument, so its catch
  // goes into a global.
  g_chirpSent.push_back(std::string(bWiredAdaptor ? "WA " : "R ") + radar_test::Hex(p, n));
}

TEST(RadarChirpService, RequestsGoOutAfterAGoodClick)
{
  WithMenus(83, [](nav_mail::Recorder&, Items&) {
    // The reset comes first, since both endpoints must be known afterwards for the requests to be
    // sent at all.
    U_RADAR_SERVER_CHIRP_vResetForTest();
    U_RADAR_SERVER_CHIRP_vUpdateQarvelWiredAdaptorInfo(0x0A01A8C0, 7000);
    U_RADAR_SERVER_CHIRP_vUpdateQarvelControlInfo(0x0B01A8C0, 7001);
    U_RADAR_SERVER_CHIRP_vSetSendForTest(CatchChirp);
    struct Row {
      void (*action)(void);
      const char* click;
      std::vector<std::string> sent;
    };
    // The rows must run in this order. The Telnet action alternates, so its three calls send a
    // first byte of 0A, 0B and 0A, the second with a different click. The two address requests
    // share their first 16 bytes and differ only in the last eight.
    const Row rows[] = {
        {T_RADAR_vTelnetToWiredAdaptor, "good", {"WA 0A 10 29 00"}},
        {T_RADAR_vTelnetToWiredAdaptor, "both", {"WA 0B 10 29 00"}},
        {T_RADAR_vTelnetToWiredAdaptor, "good", {"WA 0A 10 29 00"}},
        {T_RADAR_vSetIpDHCP, "good", {"WA 09 10 29 00 11 00 00 28 00 00 00 00 08 00 00 00 FF FF FF FF FF FF FF FF"}},
        {T_RADAR_vSetIpStatic, "good", {"WA 09 10 29 00 11 00 00 28 00 00 00 00 08 00 00 00 C0 A8 1F 01 FF FF FF 00"}},
    };
    for (const Row& r : rows) {
      // Emptied before each action, so the comparison covers only the requests of this row and
      // would also catch an extra one.
      g_chirpSent.clear();
      r.action();
      EXPECT_EQ(r.click, Click());
      EXPECT_EQ(r.sent, g_chirpSent);
    }
    // The memory requests go to the radar's control endpoint, two devices each; the two product
    // codes differ.
    std::vector<std::vector<std::string>> nvm;
    // The order fixes the indexes used afterwards: 0 is the read, 1 the QZ write and 2 the VIZ
    // write. The bytes themselves aren't pinned, only their number, their target and that the two
    // writes differ.
    for (void (*a)(void) : {T_RADAR_vReadNVM, T_RADAR_vWriteNVM_QZ, T_RADAR_vWriteNVM_VIZ}) {
      g_chirpSent.clear();
      a();
      EXPECT_EQ("good", Click());
      ASSERT_EQ(g_chirpSent.size(), 2u);
      for (const std::string& s : g_chirpSent) EXPECT_EQ(s.substr(0, 2), "R ");
      nvm.push_back(g_chirpSent);
    }
    EXPECT_NE(nvm[1], nvm[2]);
    // The hook and the endpoints outlive the test body, so both are put back before another test
    // can send through them.
    U_RADAR_SERVER_CHIRP_vSetSendForTest(nullptr);
    U_RADAR_SERVER_CHIRP_vResetForTest();
  });
}

// ---- Messages and timers ----
std::vector<std::string> KeyMasks(const std::vector<nav_mail::Mail>& mail, bool registered)
{
  // Masks come out as decimal text, so the key mask 0x8 is compared as "8". An empty list means no
  // key was registered or released in that mail.
  std::vector<std::string> out;
  if (registered)
    for (const MSG_REGISTER_FOR_KEYS& r : nav_mail::KeyRegistrations(mail)) out.push_back(std::to_string(r.keys));
  else
    for (U32 k : nav_mail::KeyReleases(mail)) out.push_back(std::to_string(k));
  return out;
}

// No message is reported as a null pointer, which a std::string can't be built from, so it becomes
// an empty string that the tests can compare directly.
std::string Showing()
{
  const char* s = T_RADAR_pcMessageShowing();
  return s ? s : "";
}

TEST(RadarMessages, TuneOutsideNormalRunIsRefusedForThreeSeconds)
{
  WithMenus(10, [](nav_mail::Recorder& rec, Items&) {
    Set([] { U32Item("CCST", STATE_SIMULATION); });
    // Drops the mail caused by the state change, so the layer list checked below contains only
    // what the refused tune registered.
    rec.Drain();
    EXPECT_FALSE(T_RADAR_bHandleTune());
    EXPECT_EQ("bad", Click());
    EXPECT_EQ("Action is only allowed in Normal mode", Showing());
    EXPECT_EQ((std::vector<std::string>{"340"}), nav_mail::Layers(rec.Drain(), CMD_ID_REGISTER_LAYER));
    // The update timer clears it: waited for as the task would.
    EXPECT_TRUE(test_support::Eventually([] { return test_support::TakeSignal(SEMA_TIMER_RADAR_UPDATE); }, 15000));
    // The body occupies the task, so the task's own loop can't deliver the signal; it is taken
    // above and passed on by hand. Other tests skip the wait and call the handler outright, as if
    // the time were up.
    T_RADAR_vHandleSignal(SEMA_TIMER_RADAR_UPDATE);
    EXPECT_EQ("", Showing());
    EXPECT_EQ((std::vector<std::string>{"340"}), nav_mail::Layers(rec.Drain(), CMD_ID_UNREGISTER_LAYER));
    Set([] { U32Item("CCST", STATE_NORMAL_RUN); });
    EXPECT_TRUE(T_RADAR_bHandleTune());
    // The earlier "bad" was already read, so "none" shows that an accepted tune makes no click of
    // its own.
    EXPECT_EQ("none", Click());
  });
}

TEST(RadarMessages, TriggerDelayMessageSetsTheRangeAndTakesExit)
{
  WithMenus(10, [](nav_mail::Recorder& rec, Items&) {
    // The range starts at 3.0, away from the 0.25 that the signal must set, so the change can be
    // seen.
    Set([] { FloatItem("CRRG", 3.0f), U32Item("SRFC", 0), U32Item("CRSC", 0); });
    T_RADAR_vHandleSignal(SEMA_RADAR_TRIGGER_DELAY);
    EXPECT_EQ(FloatOf("CRRG"), 0.25f);
    EXPECT_EQ("", Showing());  // STC and FTC already 0: no advice
    // One of the two settings being non-zero is enough for the advice: CRSC is still 0 here.
    Set([] { U32Item("SRFC", 3); });
    rec.Drain();
    T_RADAR_vHandleSignal(SEMA_RADAR_TRIGGER_DELAY);
    EXPECT_EQ("For the best results, STC and FTC should be set to 0 before adjusting the Trigger Delay", Showing());
    EXPECT_EQ((std::vector<std::string>{"8"}), KeyMasks(rec.Drain(), true));
    Key(0x20);  // another key: bad, then good; the message stays
    EXPECT_EQ("both", Click());
    EXPECT_NE("", Showing());
    EXPECT_EQ(FloatOf("CRRG"), 0.25f);  // the zoom key was the message's
    Key(0x8);
    EXPECT_EQ("good", Click());
    EXPECT_EQ("", Showing());
    // Closing the message must give back the same key mask it registered, or the key would stay
    // claimed with no message to use it.
    EXPECT_EQ((std::vector<std::string>{"8"}), KeyMasks(rec.Drain(), false));
  });
}

TEST(RadarMessages, RestartTransmissionAndTuneFailure)
{
  WithMenus(6, [](nav_mail::Recorder& rec, Items& items) {
    // Transmission is switched on first so that the restart signal has something to undo: it must
    // clear CRXM, bring the start item back and remove the stop item from the accessories tab.
    T_RADAR_vToggleStartTransmission();
    Set([] { U32Item("CRSE", RADAR_STATE_ACTIVE); });
    T_RADAR_vHandleSignal(SEMA_RADAR_RESTART_TRANSMIT);
    EXPECT_EQ("Radar communication stopped.  Restart Transmission.", Showing());
    EXPECT_FALSE(Bool("CRXM"));
    items.Apply(rec.Drain());
    EXPECT_TRUE(items.Has(kFull, "Start Transmission"));
    EXPECT_FALSE(items.Has("tab:Accessories", "Stop Radar Transmission"));
    T_RADAR_vHandleSignal(SEMA_TIMER_RADAR_UPDATE);  // its 10 s are up
    EXPECT_EQ("", Showing());

    // The state change by itself must raise this message; no signal or action is involved.
    Set([] { U32Item("CRSE", RADAR_STATE_TUNE_FAIL); });
    EXPECT_EQ("Radar tuning failed. Power cycle the RADAR before continuing to transmit", Showing());
    Click();
    Key(0x10);  // a cursor key: refused
    EXPECT_EQ("both", Click());
    Key(0x8);
    EXPECT_EQ("good", Click());
    EXPECT_EQ("", Showing());
  });
}

// The start-transmission questions queued with the message-box task.
int Questions()
{
  // The visitor gets the counter through its context pointer. A box without text is skipped before
  // strcmp, and only the exact question counts, so other boxes in the queue don't disturb the
  // number.
  int n = 0;
  T_MESSAGEBOX_vVisit(
      [](void* c, int, const char* s, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION, MESSAGEBOX_FUNCTION) {
        *(int*)c += s && strcmp(s, "Auto tune complete.  Start radar transmission?") == 0;
      },
      &n);
  return n;
}

TEST(RadarMessages, AutoTuneAsksToStartTransmissionAndTheQuestionTimesOut)
{
  WithMenus(10, [](nav_mail::Recorder&, Items&) {
    Set([] { U32Item("CRSE", RADAR_STATE_ACTIVE); });
    // Takes RADAR_READY_MSG down first, so the message checks that follow start without it.
    T_RADAR_vClearMessage(RADAR_READY_MSG);
    T_RADAR_vHandleAutoTune();
    EXPECT_EQ("good", Click());
    EXPECT_EQ(U32Of("CRAT"), 1u);
    EXPECT_EQ("Transmission has been stopped while the radar is tuning", Showing());
    Set([] { U32Item("CRSE", RADAR_STATE_AUTO_TUNE); });
    EXPECT_EQ("Radar Tuning", Showing());
    // Finishing the tune does three things at once: the tuning message goes, CRAT falls back to 0
    // and one question is queued.
    Set([] { U32Item("CRSE", RADAR_STATE_TUNING_DONE); });
    EXPECT_EQ("", Showing());
    EXPECT_EQ(U32Of("CRAT"), 0u);
    EXPECT_EQ(Questions(), 1);
    T_RADAR_vHandleSignal(SEMA_TIMER_RADAR_UPDATE);  // its 20 s are up
    EXPECT_EQ(Questions(), 0);
    // An unanswered question must not count as a yes, so transmission stays off after it has timed
    // out.
    EXPECT_FALSE(Bool("CRXM"));

    // An auto tune another unit started asks nothing here.
    Set([] { U32Item("CRSE", RADAR_STATE_ACTIVE); });
    // CRAT is written straight to the database, not through T_RADAR_vHandleAutoTune. The finished
    // state then brings no question, which shows that CRAT being 1 is not enough; the tune must
    // have been started here.
    Set([] { U32Item("CRAT", 1); });
    Set([] { U32Item("CRSE", RADAR_STATE_TUNING_DONE); });
    EXPECT_EQ(Questions(), 0);
  });
}

U32 g_now = 500;
U32 Now() { return g_now; }

// A connection asked from the chirp radar's standby box is noted on the seconds clock (0 means
// none, so a request at second 0 counts as 1) and forgotten once the radar reports ready.
TEST(RadarMessages, AConnectionRequestIsTimedUntilTheRadarIsReady)
{
  WithMenus(83, [](nav_mail::Recorder&, Items&) {
    T_RADAR_vSetSecondsClockForTest(Now);
    Chirp(5);
    U_RADAR_SERVER_CHIRP_vResetForTest();  // no radar endpoint: the request goes nowhere
    T_RADAR_vConnectToRadar();
    EXPECT_EQ(T_RADAR_u32WaitingToConnect(), 500u);
    // A clock reading of 0 would look the same as no request, so the second call must store 1.
    g_now = 0;
    T_RADAR_vConnectToRadar();
    EXPECT_EQ(T_RADAR_u32WaitingToConnect(), 1u);
    Chirp(0);
    EXPECT_EQ(T_RADAR_u32WaitingToConnect(), 0u);
    T_RADAR_vSetSecondsClockForTest(nullptr);
  });
}

// ---- The blinking boxes ----
TEST(RadarMessages, StandbyAndSimulationBoxesBlinkThreeSecondsOnEightOff)
{
  static const bool fonts = G_TRUETYPE_bInit() != FALSE;
  ASSERT_TRUE(fonts);
  WithMenus(6, [](nav_mail::Recorder& rec, Items&) {
    T_RADAR_vLoadStandbyMessageLayer(TRUE);
    T_RADAR_vLoadSimMessageLayer(TRUE);
    // The two boxes use four layers in all, and each must be registered by the load calls, before
    // any drawing.
    EXPECT_EQ((std::vector<std::string>{"341", "342R", "343", "344R"}),
              nav_mail::Layers(rec.Drain(), CMD_ID_REGISTER_LAYER));
    WINDOW_SPECIFICATION w = {};
    w.currentLayer = RADAR_VIEW_PRIORITY;
    w.drawWindow = {0, 479, 799, 0};
    Canvas full(800, 480, 0x0000);
    T_RADAR_vDrawStandbyMessage(full.bmp, &w);
    T_RADAR_vDrawSimMessage(full.bmp, &w);
    // Both boxes are drawn on one canvas before the comparison, so the picture also covers how
    // they sit together.
    EXPECT_TRUE(GOLDEN_Matches(full.bmp, "radar_standby_sim_160"));
    // In the radar pane of the chart and radar view (40 %).
    w.currentLayer = RADAR_PLUS_CHART_VIEW_PRIORITY;
    // The pane starts at column 320, which is 40 % of 800, and leaves 480 columns for the radar.
    w.drawWindow = {320, 479, 799, 0};
    Canvas pane(800, 480, 0x0000);
    T_RADAR_vDrawStandbyMessage(pane.bmp, &w);
    T_RADAR_vDrawSimMessage(pane.bmp, &w);
    EXPECT_TRUE(GOLDEN_Matches(pane.bmp, "radar_standby_sim_60"));

    std::string seen;
    for (int s = 1; s <= 12; ++s) {
      T_RADAR_vHandleSignal(SEMA_TIMER_RADAR_STANDBY_MSG);
      seen += T_RADAR_bStandbyBoxShown() ? '+' : '-';
    }
    // Loading the box already counts as its first second. Ticks 1 and 2 complete the three shown,
    // ticks 3 to 10 are the eight hidden, and ticks 11 and 12 begin the next showing.
    EXPECT_EQ(seen, "++--------++");  // shown 3 s, hidden 8 s
    // Tick 13 is the third second of that showing and tick 14 hides the box again, which the
    // drawing check below needs.
    T_RADAR_vHandleSignal(SEMA_TIMER_RADAR_STANDBY_MSG);
    T_RADAR_vHandleSignal(SEMA_TIMER_RADAR_STANDBY_MSG);
    ASSERT_FALSE(T_RADAR_bStandbyBoxShown());
    // The background is neither black nor a plain colour, so even a box painted in black would be
    // counted as drawn.
    Canvas hidden(800, 480, 0x1234);
    w.currentLayer = RADAR_VIEW_PRIORITY;
    w.drawWindow = {0, 479, 799, 0};
    T_RADAR_vDrawStandbyMessage(hidden.bmp, &w);
    int drawn = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x) drawn += hidden.at(x, y) != 0x1234;
    EXPECT_EQ(drawn, 0);

    // The standby box is in its hidden phase now, yet unloading must still remove its layers;
    // otherwise they would stay registered with nothing to show.
    T_RADAR_vLoadStandbyMessageLayer(FALSE);
    T_RADAR_vLoadSimMessageLayer(FALSE);
    EXPECT_EQ((std::vector<std::string>{"341", "342R", "343", "344R"}),
              nav_mail::Layers(rec.Drain(), CMD_ID_UNREGISTER_LAYER));
    EXPECT_FALSE(T_RADAR_bSimBoxShown());
  });
}

}  // namespace radar_menu_test
