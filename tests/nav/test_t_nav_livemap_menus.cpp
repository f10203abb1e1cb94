// Live-mapping menus as the menu task receives them: the bottom options swapping by type, the
// raw / map toggle, the save location by card, the depth sources and their defaults, the
// contour intervals by unit; and the ice-mode mark actions.
#include <algorithm>
#include <map>
#include <string>

#include "nav_fixture.h"
#include "nav_mail.h"
#include "t_nav_livemap.h"
#include "t_nav_livemap_actions.h"
#include "t_nav_livemap_menus.h"
#include "t_nav_settings.h"
#include "t_nav_task.h"

using namespace nav_test;

namespace {

class LiveMapMenus : public NavTask {
 protected:
  nav_mail::Recorder mail;
  void SetUp() override
  {
    NavTask::SetUp();
    T_NAV_SETTINGS_vResetForTest();
    T_NAV_LIVEMAP_MENUS_vResetForTest();
    T_NAV_vResetLiveMapAnswers();
    mail.Start();
    mail.Drain();
  }
  void TearDown() override
  {
    mail.Stop();
    T_NAV_SETTINGS_vResetForTest();
    NavTask::TearDown();
  }
  // Titles registered and removed since the last call, with their counts.
  struct Sent {
    std::map<std::string, int> added, removed;
    std::vector<nav_mail::MenuMail> items;
  };
  Sent Take()
  {
    Sent s;
    const auto all = mail.Drain();
    s.items = nav_mail::MenuItems(all);
    for (const auto& m : s.items) s.added[m.title]++;
    for (const auto& m : all) {
      if (m.box != M_MENU) continue;
      if (m.cmd == CMD_ID_UNREGISTER_MENU_ITEM || m.cmd == CMD_ID_UNREGISTER_FLOATING_MENU_ITEM)
        s.removed[m.As<MSG_REMOVE_MENU>().pMenuName[0]]++;
      if (m.cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM) {
        const auto& a = m.As<MSG_ADD_MENU_ITEM>();
        s.items.push_back({a.descriptor.pMenuName[0], std::string("float:") + a.pTabName[0], a.descriptor});
        s.added[a.descriptor.pMenuName[0]]++;
      }
    }
    return s;
  }
  static const nav_mail::MenuMail* Find(const Sent& s, const std::string& title)
  {
    for (const auto& m : s.items)
      if (m.title == title) return &m;
    return nullptr;
  }
};

TEST_F(LiveMapMenus, SwitchingTheBottomTypeSwapsItsItemsEachOnce)
{
  SetBool("SABL", true);
  SetU32("SABT", 1);
  T_NAV_vDPLBottomOptionsMenu();
  Sent first = Take();
  for (const char* t : {"Bottom Type", "Hardness Transparency", "Hardness Options", "Min Hardness", "Max Hardness", "Hardness Color", "Gain Offset"})
    EXPECT_EQ(first.added[t], 1) << t;
  EXPECT_EQ(first.added["Vegetation Transparency"], 0);
  SetU32("SABT", 2);
  T_NAV_vDPLBottomOptionsMenu();
  Sent second = Take();
  for (const char* t : {"Hardness Transparency", "Hardness Options", "Min Hardness", "Max Hardness", "Hardness Color", "Gain Offset"})
    EXPECT_EQ(second.removed[t], 1) << t;
  for (const char* t : {"Vegetation Transparency", "Vegetation Options", "Min Vegetation", "Max Vegetation", "Vegetation Color", "Gain Offset"})
    EXPECT_EQ(second.added[t], 1) << t;
  const auto* color = Find(second, "Vegetation Color");
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->d.parameters.selector.numberSelections, 7u);
  EXPECT_EQ(color->d.parameters.selector.FourCharId, FCC("SAVC"));
  EXPECT_EQ(Find(second, "Min Vegetation")->d.menuPriority, MENU_DEPTHORA_MIN_HARDNESS_VEGETATION);
  // Hidden: exactly the vegetation items and the type go.
  SetBool("SABL", false);
  T_NAV_vDPLBottomOptionsMenu();
  Sent third = Take();
  EXPECT_EQ(third.removed["Vegetation Options"], 1);
  EXPECT_EQ(third.removed["Bottom Type"], 1);
  EXPECT_EQ(third.removed["Hardness Options"], 0);
  EXPECT_TRUE(third.added.empty());
  // A type out of range counts as hardness.
  SetBool("SABL", true);
  SetU32("SABT", 9);
  T_NAV_vDPLBottomOptionsMenu();
  EXPECT_EQ(Take().added["Hardness Options"], 1);
}

// The right pane's floating items follow their settings as the mail brings them.
TEST_F(LiveMapMenus, RightPaneFloatingItemsFollowTheirSettings)
{
  const auto notify = [](const char* k, U32 v) {
    SetU32(k, v);
    MESSAGE_NEW_DATA m = {};
    m.FourCharId = Id(k);
    m.dbValue.u32Val = v;
    m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  };
  // Floating registrations and removals of the "Depthora" menu only.
  const auto floating = [this] {
    std::map<std::string, int> added, removed;
    for (const auto& m : mail.Drain()) {
      if (m.box != M_MENU) continue;
      if (m.cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM) added[m.As<MSG_ADD_MENU_ITEM>().descriptor.pMenuName[0]]++;
      if (m.cmd == CMD_ID_UNREGISTER_FLOATING_MENU_ITEM) removed[m.As<MSG_REMOVE_MENU>().pMenuName[0]]++;
    }
    return std::make_pair(added, removed);
  };
  using Counts = std::map<std::string, int>;
  SetBool("SABL", false);
  SetS32("CVEW", CHART_PLUS_CHART_VIEW_PRIORITY);
  notify("SARO", 1);
  EXPECT_EQ(floating().first, (Counts{{"Depthora Transparency", 1}}));
  notify("SARO", 0);
  EXPECT_EQ(floating().second, (Counts{{"Depthora Transparency", 1}}));

  SetU32("SABT", 1);
  notify("SABR", 1);
  EXPECT_EQ(floating().first, (Counts{{"Bottom Type", 1}, {"Hardness Transparency", 1}, {"Hardness Options", 1}}));
  notify("SABT", 2);
  auto swapped = floating();
  EXPECT_EQ(swapped.second, (Counts{{"Hardness Transparency", 1}, {"Hardness Options", 1}}));
  EXPECT_EQ(swapped.first, (Counts{{"Vegetation Transparency", 1}, {"Vegetation Options", 1}}));
  SetS32("CVEW", CHART_VIEW_PRIORITY);
  notify("SABT", 1);
  swapped = floating();
  EXPECT_TRUE(swapped.first.empty() && swapped.second.empty()) << "only in the chart-plus-chart views";
  notify("SABR", 0);
  EXPECT_EQ(floating().second, (Counts{{"Bottom Type", 1}, {"Vegetation Transparency", 1}, {"Vegetation Options", 1}}));
  EXPECT_TRUE(T_NAV_pSettings()->bDPLSettingUpdated);
}

TEST_F(LiveMapMenus, RawOrMapToggleOffersTheOtherMode)
{
  SetU32("SACM", 0);
  T_NAV_vRawOrMapData();
  Sent s = Take();
  EXPECT_EQ(T_NAV_u32DPLMapMode(), 1u);
  EXPECT_EQ(U32Item("SACM"), 1u);
  EXPECT_EQ(s.added["Show Raw Data"], 2) << "sub-menu and floating menu";
  EXPECT_EQ(s.removed["Show Map Data"], 2);
  EXPECT_TRUE(T_NAV_pSettings()->bDPLSettingUpdated);
  T_NAV_vRawOrMapData();
  s = Take();
  EXPECT_EQ(T_NAV_u32DPLMapMode(), 0u);
  EXPECT_EQ(s.added["Show Map Data"], 2);
  EXPECT_EQ(s.removed["Show Raw Data"], 2);
  // The stored mode decides, and a value out of range goes to raw data.
  SetU32("SACM", 1);
  T_NAV_vRawOrMapData();
  EXPECT_EQ(U32Item("SACM"), 0u);
  SetU32("SACM", 7);
  T_NAV_vRawOrMapData();
  EXPECT_EQ(U32Item("SACM"), 0u);
}

TEST_F(LiveMapMenus, SaveLocationFollowsTheCards)
{
  struct Case {
    U32 in1, in2;
    bool w1, w2;
    U32 before;
    int choices;  // 0: the item is not registered again
    U32 after;
    U32 message;
  } cases[] = {
      {1, 1, true, true, 1, 2, 1, 0},           {1, 1, true, false, 1, 1, 0, 0},
      {1, 1, false, true, 0, 1, 1, 0},          {1, 1, false, false, 1, 0, 1, DPL_CARD_LOCKED},
      {1, 0, true, false, 2, 1, 0, 0},          {1, 0, false, true, 0, 1, 2, DPL_CARD_LOCKED},
      {1, 0, false, true, 2, 0, 2, DPL_CARD_LOCKED}, {0, 1, true, true, 0, 1, 1, 0},
      {0, 1, true, false, 2, 0, 2, DPL_CARD_LOCKED}, {0, 0, true, true, 1, 1, 2, 0},
  };
  // the live-mapping task shows its warnings only with a GPS
  static const DEPTHORA_LIVE_NAV_CALLS gps = {.pfnGPSDetected = [] { return (BOOLEAN)TRUE; }};
  T_DEPTHORA_LIVE_vSetNavCalls(&gps);
  for (const Case& c : cases) {
    NAV_LIVEMAP_ANSWERS& a = *T_NAV_pLiveMapAnswers();
    a.abCardWriteable[0] = c.w1, a.abCardWriteable[1] = c.w2;
    T_DEPTHORA_LIVE_vRemoveMessage();
    SetU32("SACS", c.before);
    T_NAV_vAddDPLSaveLocationsMenu(c.in1, c.in2);
    const Sent s = Take();
    const auto* item = Find(s, "Save Location");
    const std::string what = std::to_string(c.in1) + std::to_string(c.in2) + std::to_string(c.w1) + std::to_string(c.w2) + std::to_string(c.before);
    if (c.choices == 0) {
      EXPECT_EQ(item, nullptr) << what;
    } else {
      EXPECT_NE(item, nullptr) << what;
      if (item) {
        EXPECT_EQ((int)item->d.parameters.selector.numberSelections, c.choices) << what;
      }
    }
    EXPECT_EQ(U32Item("SACS"), c.after) << what;
    EXPECT_EQ((U32)T_DEPTHORA_LIVE_eShownMessage(), c.message) << what;
  }
  // A unit that never chose a save location starts without cards on the internal one, warned
  // of no removed card.
  T_DEPTHORA_LIVE_vRemoveMessage();
  H_DATABASE_vDeleteEntry(FCC("SACS"));
  T_NAV_vAddDPLSaveLocationsMenu(0, 0);
  EXPECT_NE(Find(Take(), "Save Location"), nullptr);
  EXPECT_EQ(U32Item("SACS"), 2u);
  EXPECT_EQ((U32)T_DEPTHORA_LIVE_eShownMessage(), 0u);
  T_DEPTHORA_LIVE_vRemoveMessage();

  // A slot read empty that the card module has not looked at yet (the start) or has taken over
  // (a transfer onto its card) lost no card: the location stays, its only choice, no warning;
  // once the slot is seen empty, the card is gone (warned of with a GPS).
  g_NAV_bGPSDetected = true;
  NAV_LIVEMAP_ANSWERS& a = *T_NAV_pLiveMapAnswers();
  for (U32 slot : {0u, 1u}) {
    a.abSlotPending[slot] = TRUE;
    SetU32("SACS", slot);
    T_NAV_vAddDPLSaveLocationsMenu(slot == 1, slot == 0);
    const Sent sent = Take();
    const auto* item = Find(sent, "Save Location");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ((int)item->d.parameters.selector.numberSelections, 1);
    EXPECT_EQ(U32Item("SACS"), slot);
    EXPECT_EQ((U32)T_DEPTHORA_LIVE_eShownMessage(), 0u) << "no card was removed";
    a.abSlotPending[slot] = FALSE;
  }
  a.abSlotPending[0] = TRUE;
  T_NAV_vAddDPLSaveLocationsMenu(0, 0);
  EXPECT_EQ(U32Item("SACS"), 1u);
  a.abSlotPending[0] = FALSE;
  T_NAV_vAddDPLSaveLocationsMenu(0, 0);
  EXPECT_EQ(U32Item("SACS"), 2u);
  EXPECT_EQ((U32)T_DEPTHORA_LIVE_eShownMessage(), (U32)DPL_CARD_REMOVED);
  T_DEPTHORA_LIVE_vRemoveMessage();
  g_NAV_bGPSDetected = false;
  T_DEPTHORA_LIVE_vSetNavCalls(nullptr);
}

TEST_F(LiveMapMenus, DepthSourcesAndTheirPresetDefaults)
{
  SetU32("SCCS", 1);
  T_NAV_vSetDepthDataSourceDefaults(FALSE, FALSE);
  EXPECT_EQ(U32Item("SDt1"), 0u);
  EXPECT_EQ(U32Item("SDt2"), 1u);
  EXPECT_EQ(U32Item("SFB2"), 1u);
  EXPECT_EQ(U32Item("SFB0"), 0u);
  // Defaults only fill; forced ones replace, here for the current preset only.
  SetBool("SDt0", false), SetBool("SDz1", false);
  T_NAV_vSetDepthDataSourceDefaults(FALSE, FALSE);
  EXPECT_EQ(U32Item("SDt0"), 0u);
  T_NAV_vSetDepthDataSourceDefaults(TRUE, TRUE);
  EXPECT_EQ(U32Item("SDz1"), 1u);
  EXPECT_EQ(U32Item("SDt0"), 0u);
  // "HD Boundaries" only while the preset's "Fishing Bathymetry" is on.
  T_NAV_vSetupDepthDataSourceMenus(TRUE);
  Sent s = Take();
  EXPECT_EQ(s.added["Depthora"], 1);
  EXPECT_EQ(s.added["HD Boundaries"], 0);
  SetBool("SDt1", true);
  T_NAV_vSetupDepthDataSourceMenus(TRUE);
  s = Take();
  ASSERT_NE(Find(s, "HD Boundaries"), nullptr);
  EXPECT_EQ(Find(s, "HD Boundaries")->d.parameters.checkMark.FourCharId, FCC("SFB1"));
  T_NAV_vSetupDepthDataSourceMenus(FALSE);
  s = Take();
  for (const char* t : {"Fishing Bathymetry", "Nautical Bathymetry", "HD Boundaries", "Depthora", "Depth/Contour Source"})
    EXPECT_EQ(s.removed[t], 1) << t;
}

TEST_F(LiveMapMenus, ContourIntervalsInTheDepthUnit)
{
  struct Case {
    U32 unit;
    const char* label3;
    double metres3;
  } cases[] = {{U_FEET, "5ft", 5 * 0.3048}, {U_FATHOMS, ".8fthm", 0.8 * 1.8288}, {U_METRES, "1.5m", 1.5}, {U_NONE, "1.5m", 1.5}};
  for (const Case& c : cases) {
    MESSAGE_NEW_DATA m = {};
    m.FourCharId = FCC("YUDP"), m.dbValue.u32Val = c.unit, m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);  // the unit's reaction registers the item again
    const Sent s = Take();
    const auto* item = Find(s, "Contour Intervals");
    ASSERT_NE(item, nullptr) << c.unit;
    EXPECT_STREQ(item->d.parameters.selector.pSelectionList[3][0], c.label3);
    EXPECT_NEAR(T_NAV_fDPLContourIntervalValue(3), c.metres3, 1e-4) << c.unit;
  }
}

TEST_F(LiveMapMenus, IceMarkRecordsAndTheRemoteRefusesWithTheCursorOn)
{
  // the marks are handed to the live-mapping task
  U_LIVEMAPPER_vDropRequests();
  const auto marks = [] {
    DPL_REQUEST r[DPL_REQUESTS_MAX];
    const S32 n = U_LIVEMAPPER_s32PendingRequests(r, DPL_REQUESTS_MAX);
    U32 count = 0;
    for (S32 i = 0; i < n; i++) count += r[i].eKind == DPL_REQUEST_ICE_MARK ? 1 : 0;
    return count;
  };
  while (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 1) == 0) {
  }
  T_NAV_vSetMarkMenuOpen(TRUE);
  SetBool("ICAC", true);
  T_NAV_vBTRemoteHandleMarkDPLiveIce();
  EXPECT_EQ(marks(), 0u);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 100), 0);
  EXPECT_EQ(Take().removed.count("Mark"), 0u) << "the Mark menu stays";
  SetBool("ICAC", false);
  T_NAV_vBTRemoteHandleMarkDPLiveIce();
  EXPECT_EQ(marks(), 1u);
  testing::internal::CaptureStdout();
  T_NAV_vHandleMarkDPLiveIce();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(marks(), 2u);
  EXPECT_NE(log.find("Depthora Live Recorded"), std::string::npos) << "the user's note";
  U_LIVEMAPPER_vDropRequests();
}

}  // namespace
