// Chart menus as the menu task receives them: the "QZ Chart" and "Chart" items by map source
// and cards, the settings menus of the vector chart and the items that follow their controlling
// item, the lake-chart menus, lake lists, "Chart Info" and the info key.
#include <set>

#include "card_tree.h"
#include "lake_fixture.h"
#include "menu_fixture.h"
#include "t_chart_load.h"
#include "u_chart_cache.h"
#include "t_nav_chart_info.h"
#include "t_nav_chart_menus.h"
#include "t_nav_chart_source.h"
#include "t_nav_info.h"
#include "t_nav_items.h"
#include "t_nav_task.h"
#include "t_nav_views.h"
#include "u_chart_generic.h"
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic_lakelist.h"

using namespace nav_test;

namespace {

using Names = std::set<std::string>;

// A case calls a setup function or passes on a change with Notify, then compares the items that
// Take returns by title and place. Take hands over the mail since the last call, so each step is
// judged on its own registrations and removals.
class ChartMenus : public MenuTest {
 protected:
  void SetUp() override
  {
    MenuTest::SetUp();
    T_NAV_CHART_MENUS_vResetForTest();
    T_NAV_CHART_SOURCE_vResetForTest();
    T_NAV_CHART_INFO_vResetForTest();
    U_CHART_GENERIC_vResetForTest();
    T_CHART_LOAD_vSetCardsForTest(0, 0, 0, 0);  // no chart card unless a case puts one in
    U_CHART_CACHE_vLetTestThreadReadForTest(TRUE);  // a reset reloads charts in the test thread
    g_NAV_bAISMenusRegistered.store(false);
    // Preset 0 is current unless a case says otherwise, which is why most keys below end in 0.
    SetU32("SCCS", 0);
    SetU32("SCSL", 0);
  }
  void TearDown() override
  {
    // SetUp's zeros force the answer "no card"; -1 ends the forcing, so that later suites of this
    // process do not inherit it.
    T_CHART_LOAD_vSetCardsForTest(-1, -1, -1, -1);
    U_CHART_CACHE_vLetTestThreadReadForTest(FALSE);
    U_CHART_GENERIC_vResetForTest();
    g_NAV_bAISMenusRegistered.store(false);
    MenuTest::TearDown();
  }
  // This points at the live answers, so a case that writes through it changes what the menu code
  // reads next.
  static NAV_HOTMENU_NBR_ANSWERS* A() { return T_NAV_HOTMENU_NBR_pAnswers(); }
  // The titles registered at one place.
  static Names At(const std::vector<Item>& v, const std::string& place)
  {
    // A set holds a title once. Two items with the same title at one place look like one here, and
    // a case that cares about the number has to count the items itself.
    Names out;
    for (const Item& i : v)
      if (!i.removed && i.place == place) out.insert(i.title);
    return out;
  }
  static int Count(const std::vector<Item>& v, const std::string& title)
  {
    return (int)Added(v, title).size();
  }
};

TEST_F(ChartMenus, QZChartItemsFollowTheMapSourceAndCards)
{
  // The three flags are passed on as the first three card answers, in this order, and qz is the
  // complete set of titles expected on the tab.
  struct Case {
    U32 scsl;
    bool vector, lake, vendor;
    Names qz;
  };
  const Names plain = {"Shallow Water Highlight", "Highlight 1"};
  // With source 0 the cards decide: the vector card wins even when the lake and vendor cards are
  // in as well. Sources 4 and 5 give the vector and the lake-chart items without any card.
  const std::vector<Case> cases = {
      {0, false, false, true, plain},
      {6, false, false, false, plain},
      {1, false, false, false, plain},
      {0, false, false, false, {"Spot Soundings", "Shallow Water Highlight", "Highlight 1"}},
      {7, true, false, false, {"Spot Soundings", "Shallow Water Highlight", "Highlight 1"}},
      {0, true, true, true,
       {"Chart Preset", "Chart Objects", "Depth Highlights", "Depth/Contours", "Safe Depth", "Restore Fishing Preset"}},
      {4, false, false, false,
       {"Chart Preset", "Chart Objects", "Depth Highlights", "Depth/Contours", "Safe Depth", "Restore Fishing Preset"}},
      {5, false, false, false, {"Depth Colors", "Shallow Water Highlight", "Highlight 1", "Contour Lines"}},
  };
  // Both highlights are off, as their sliders would otherwise join the tab and the exact
  // comparison of the sets would fail.
  SetBool("SHP0", false);
  SetBool("SH10", false);
  for (const Case& c : cases) {
    SetU32("SCSL", c.scsl);
    T_CHART_LOAD_vSetCardsForTest(c.vector, c.lake, c.vendor, -1);
    T_NAV_vSetupQZChartMenus();
    const auto items = Take();
    EXPECT_EQ(At(items, "tab:QZ Chart"), c.qz) << c.scsl << c.vector << c.lake << c.vendor;
    const Item* spot = AddedAt(items, "Spot Soundings", "tab:QZ Chart");
    // Only the rows whose set has "Spot Soundings" yield an item here; for the others the pointer
    // is null and there is no priority to check.
    if (spot) {
      EXPECT_EQ(spot->d.menuPriority, MENU_DEPTHORA_SPOT_SOUNDINGS);
    }
  }
}

TEST_F(ChartMenus, PlainHighlightItemsShowTheirSlidersWhileOn)
{
  T_CHART_LOAD_vSetCardsForTest(-1, -1, 1, -1);
  SetBool("SHP0", true);
  SetBool("SH10", false);
  T_NAV_vSetupQZChartMenus();
  auto qz = At(Take(), "tab:QZ Chart");
  // The shallow-water highlight is on, yet only two titles show: its slider has the same title as
  // its check mark, and the set merges them.
  EXPECT_EQ(qz, (Names{"Shallow Water Highlight", "Highlight 1"}));
  // The check mark and the slider of the shallow-water highlight are two items.
  T_NAV_vSetupQZChartNonVectorMenus(TRUE);
  auto items = Take();
  int shallow = 0;
  for (const Item& i : items) shallow += !i.removed && i.title == "Shallow Water Highlight";
  EXPECT_EQ(shallow, 2);
  SetBool("SH10", true);
  Notify("SH10", 1);
  // Only the two sliders are asked for, as this Take covers just what the change of 'SH10' sent.
  qz = At(Take(), "tab:QZ Chart");
  EXPECT_TRUE(qz.count("Highlight 1 Min") && qz.count("Highlight 1 Max"));
}

TEST_F(ChartMenus, LakeChartCardOffersHighlightsWithTheSwitchOff)
{
  SetU32("SCSL", 5);
  SetBool("SDH0", false);
  SetBool("SH10", false);
  T_NAV_vSetupQZChartMenus();
  // With source 5 the highlights count as on although 'SDH0' is FALSE. With source 4 the same
  // FALSE turns them off.
  EXPECT_TRUE(T_NAV_bDepthHighlightOn());
  SetU32("SCSL", 4);
  T_NAV_vSetupQZChartMenus();
  EXPECT_FALSE(T_NAV_bDepthHighlightOn());
  const auto items = Take();
  EXPECT_EQ(At(items, "sub:Depth Highlights"), (Names{"Depth Highlights"})) << "the selector alone";
  // Switching it on brings the highlight items.
  SetBool("SDH0", true);
  // Highlight 2 is switched on beforehand, so its colour and its two limits must come along with
  // the selector. Highlight 1 stays off and must come without a colour item.
  SetBool("SH20", true);
  Notify("SDH0", 1);
  const Names sub = At(Take(), "sub:Depth Highlights");
  for (const char* t : {"Depth Highlights", "Shallow Water Highlight", "Highlight 1", "Highlight 4", "Highlight 2 Color",
                        "Highlight 2 Min", "Highlight 2 Max"})
    EXPECT_TRUE(sub.count(t)) << t;
  EXPECT_FALSE(sub.count("Highlight 1 Color"));
}

TEST_F(ChartMenus, VectorCardPresetItemsAndQuickSelectors)
{
  SetU32("SCSL", 4);
  // The restore item is named after the current preset: 0 is Fishing, 1 Navigation and 2 User, as
  // this case and the one for a new preset show.
  SetU32("SCCS", 1);
  T_NAV_vSetupQZChartMenus();
  const auto items = Take();
  EXPECT_TRUE(AddedAt(items, "Restore Navigation Preset", "tab:QZ Chart"));
  EXPECT_TRUE(AddedAt(items, "Dynamic Tides/Currents", "tab:Chart"));
  EXPECT_TRUE(AddedAt(items, "Symbol", "tab:Chart"));
  EXPECT_TRUE(AddedAt(items, "Right Pane Chart Preset", HotPane(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW)));
  // The right chart pane has a title of its own, which leaves NAV_VIEWS_COUNT - 1 panes; the tab
  // item brings the number back to NAV_VIEWS_COUNT.
  EXPECT_EQ(Count(items, "Chart Preset"), NAV_VIEWS_COUNT) << "the tab item and every other pane";
  const Item* objects = AddedAt(items, "Navaids", "tabbed:Chart Objects/Navigation");
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ(objects->d.parameters.checkMark.FourCharId, FCC("SYA1")) << "the key of the current preset";
}

TEST_F(ChartMenus, ChartObjectItemsFollowTheirControllingItem)
{
  // The order matters: the loop ends with the navaids on and their three dependent items
  // registered, which the change to 0 further down then has to remove.
  for (bool navaids : {false, true}) {
    SetBool("SYA0", navaids);
    SetBool("SYG0", false);
    T_NAV_vSetupChartObjectsMenu(TRUE);
    const Names nav = At(Take(), "tabbed:Chart Objects/Navigation");
    for (const char* t : {"Navaid Labels", "Light Sectors", "Light Descriptions"}) EXPECT_EQ(nav.count(t), navaids ? 1u : 0u) << t;
    EXPECT_TRUE(nav.count("Spot Soundings"));
    EXPECT_FALSE(nav.count("Soundings Filter"));
  }
  EXPECT_EQ(At(Take(), "tabbed:Chart Objects/Land").size(), 0u);
  Notify("SYA0", 0);
  auto items = Take();
  for (const char* t : {"Navaid Labels", "Light Sectors", "Light Descriptions"}) EXPECT_EQ(Removed(items, t), 1) << t;
  // 'SYG0' was FALSE in both passes, so the filter slider is registered here for the first time.
  Notify("SYG0", 1);
  items = Take();
  const Item* filter = AddedAt(items, "Soundings Filter", "tabbed:Chart Objects/Navigation");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->d.parameters.slider.pLimits[1].fMaximum, 500.0f) << "feet row";
  // Another preset's key changes nothing here.
  Notify("SYA2", 1);
  // The current preset is 0, so a change of a key ending in 2 must cause no menu mail at all.
  EXPECT_TRUE(Take().empty());
}

TEST_F(ChartMenus, PaletteAndContourItems)
{
  // Contour lines and depth shading are both on, because switching either off removes the items
  // below it, as the end of this case checks.
  SetBool("SCL0", true);
  SetBool("SDS0", true);
  for (U32 palette = 1; palette <= 5; palette++) {
    SetU32("SDY0", palette);
    // The fishing bathymetry switch is on in the last pass alone, so "Contour Intervals" must
    // appear once while the blue colours appear for palettes 4 and 5.
    SetBool("SDt0", palette == 5);
    T_NAV_vSetupDepthContourLinesMenus(TRUE);
    const auto items = Take();
    const Names sub = At(items, "sub:Depth/Contours");
    EXPECT_EQ(sub.count("Blue Palette Colors"), palette > 3 ? 1u : 0u) << palette;
    EXPECT_EQ(sub.count("Contour Intervals"), palette == 5 ? 1u : 0u) << "only with fishing bathymetry";
    EXPECT_TRUE(sub.count("Contour Max Range"));
    const auto quick = Added(items, "Depth Color Palette");
    // The quick selector goes to every pane but the right chart pane, and unlike "Chart Preset" it
    // has no tab item that would make up the number.
    EXPECT_EQ(quick.size(), (size_t)NAV_VIEWS_COUNT - 1);
    for (const Item* q : quick) EXPECT_NE(q->place, HotPane(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
  }
  // The loop left palette 5 selected with the blue colours registered; palette 2 has none, so the
  // item must go.
  Notify("SDY0", 2);
  EXPECT_EQ(Removed(Take(), "Blue Palette Colors"), 1);
  Notify("SDS0", 0);
  auto items = Take();
  EXPECT_EQ(Removed(items, "Color Palette"), 1);
  EXPECT_EQ(Removed(items, "Depth Color Palette"), NAV_VIEWS_COUNT - 1);
  Notify("SCL0", 0);
  items = Take();
  EXPECT_EQ(Removed(items, "Contour Max Range"), 1);
  EXPECT_EQ(Removed(items, "Contour Color"), 1);
  // A new depth unit rebuilds the vector chart's contour menus while contour lines are on.
  SetU32("SCSL", 4);
  SetBool("SCL0", false);
  Notify("YUDP", U_FATHOMS);
  EXPECT_FALSE(AddedAt(Take(), "Contour Lines", "sub:Depth/Contours")) << "contour lines are off";
  SetBool("SCL0", true);
  // The unit changes once more, this time with 'SCL0' on, so that the same event now has to bring
  // the contour items back.
  Notify("YUDP", U_FEET);
  EXPECT_TRUE(At(Take(), "sub:Depth/Contours").count("Contour Max Range"));
}

TEST_F(ChartMenus, ANewPresetRebuildsItsMenus)
{
  SetU32("SCSL", 4);
  // The two switches start out different, so 'SARO' can only read TRUE at the end if the value was
  // taken over from the new preset's 'SDU2'.
  SetBool("SDU2", true);
  SetBool("SARO", false);
  SetU32("SCCS", 2);
  Notify("SCCS", 2);
  const auto items = Take();
  EXPECT_TRUE(AddedAt(items, "Restore User Preset", "tab:QZ Chart"));
  EXPECT_EQ(Removed(items, "Restore Fishing Preset"), 1);
  const Item* rocks = AddedAt(items, "Rocks", "tabbed:Chart Objects/Water");
  ASSERT_NE(rocks, nullptr);
  EXPECT_EQ(rocks->d.parameters.checkMark.FourCharId, FCC("SYM2"));
  EXPECT_TRUE(T_NAV_ITEM_bTrue("SARO")) << "the right pane's live-map switch of the new preset";
}

TEST_F(ChartMenus, ChartTabFollowsTheSourceMode)
{
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  // The fourth card answer is the one forced here; the first three are left unforced.
  T_CHART_LOAD_vSetCardsForTest(-1, -1, -1, 1);
  T_NAV_vUpdateChartMenu();
  auto items = Take();
  Names chart = At(items, "tab:Chart");
  for (const char* t : {"Spot Soundings", "3D View Outline", "Map Datum", "Easy View Text", "Map Borders", "Sonar Charts",
                        "Shaded Depth", "Navaids on Bird's Eye View", "Lat/Lon Grid", "Chart Detail Level"})
    EXPECT_TRUE(chart.count(t)) << t;
  EXPECT_EQ(AddedAt(items, "Map Datum", "tab:Chart")->d.parameters.selector.numberSelections, 30u);
  EXPECT_EQ(Count(items, "Chart Declutter"), NAV_VIEWS_COUNT - 2) << "not on the bird's-eye panes";
  // The next two sources are set without a reset in between, so the removals checked are those of
  // items registered for the source before.
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_TARNVALE);
  T_NAV_vUpdateChartMenu();
  items = Take();
  EXPECT_EQ(Removed(items, "Map Datum"), 1);
  // At least one removal is asked for, not exactly one, so the check does not depend on how many
  // places showed the item.
  EXPECT_GE(Removed(items, "Shaded Depth"), 1);
  chart = At(items, "tab:Chart");
  EXPECT_FALSE(chart.count("Shaded Depth"));
  EXPECT_TRUE(chart.count("Lat/Lon Grid"));
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_BRENMARBASEMAP);
  T_NAV_vUpdateChartMenu();
  chart = At(Take(), "tab:Chart");
  EXPECT_TRUE(chart.count("Text Size") && chart.count("Symbol Size"));
}

TEST_F(ChartMenus, ChartDetailLevelOffersCustomOnlyWhenAsked)
{
  for (bool custom : {false, true}) {
    // With the automatic source a card of a known kind in slot 0 needs no custom level.
    H_DATABASE_bUpdateEverythingS32(FCC("CSL0"), custom ? 0 : 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    T_NAV_vRegisterChartDetailMenuItem();
    const auto items = Take();
    const Item* level = AddedAt(items, "Chart Detail Level", "tab:Chart");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->d.parameters.selector.numberSelections, custom ? 5u : 4u);
  }
  // With 'IPCS' at 1 the item is not offered at all, whatever the slot holds.
  SetU32("IPCS", 1);
  T_NAV_vRegisterChartDetailMenuItem();
  EXPECT_FALSE(AddedAt(Take(), "Chart Detail Level", "tab:Chart"));
}

TEST_F(ChartMenus, BaseOverlayResetWritesItsNineItemsAndGoes)
{
  // Six of the nine items are numbers and three are pointers. The numbers start at 3 so that the
  // -1 written by the reset is a real change.
  for (const char* k : {"SCB1", "SCB2", "SCO1", "SCO2", "SO1R", "SO2R"}) SetS32(k, 3);
  // The fixture's address serves only as a pointer that is not null; what matters is that the
  // reset replaces it with null.
  for (const char* k : {"SCB3", "SCO3", "SO3R"})
    H_DATABASE_bUpdateEverythingVoidPointer(Id(k), (void*)this, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_NAV_vResetBaseOverlaySelections();
  for (const char* k : {"SCB1", "SCB2", "SCO1", "SCO2", "SO1R", "SO2R"}) EXPECT_EQ(S32Item(k), -1) << k;
  for (const char* k : {"SCB3", "SCO3", "SO3R"}) {
    DB_DATA_TYPE v = {};
    H_DATABASE_bFetch(Id(k), &v, nullptr, nullptr);
    EXPECT_EQ(v.vpPointer, nullptr) << k;
  }
  EXPECT_EQ(Removed(Take(), "Base/Overlay Reset"), 1);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  // Choosing a base layer again gives the reset something to undo, so its menu item comes back.
  Notify("SCB1", 0);
  EXPECT_TRUE(AddedAt(Take(), "Base/Overlay Reset", "tab:QZ Chart"));
}

TEST_F(ChartMenus, LakeChartMenusByRecordsAndSlots)
{
  // A lake-map card of one layer whose lake list holds one lake, on the lake-map source.
  card_tree::Clear("/mnt/mmc0");
  card_tree::Clear("/mnt/mmc1");
  card_tree::Layer("/mnt/mmc0/Delvora", card_tree::Meta{});
  card_tree::Write("/mnt/mmc0/Delvora/tvalemap/lakelist.txt",
                   "header\nLake Delvora\tOrnax\t46.5 -94.25 4000 2400 1234\tDV1\n");
  BOOLEAN cs0, cs1, ss0, ss1;
  // The card's files must be written before this call and before the lake list is loaded, since
  // both work from what lies on the card.
  U_CHART_GENERIC_vSetupPlotvault(TRUE, TRUE, &cs0, &cs1, &ss0, &ss1);
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_TARNVALE);
  U_CHART_GENERIC_bLoadTKLakeList();
  // The index checks below rest on there being exactly one record, so that 0 is the only valid
  // index; the case stops here if the card was read otherwise.
  ASSERT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(0), 1u);
  ASSERT_EQ(U_CHART_GENERIC_u32LayerRecords(), 1u);
  SetU32("SCSL", 5);
  SetS32("CSL0", 0);
  SetS32("CSL1", -1);
  T_NAV_vSetupTarnvaleMenus(TRUE);
  auto items = Take();
  EXPECT_EQ(At(items, "tab:QZ Chart"), (Names{"Lake List", "Contour Lines"})) << "one layer and no card: no overlays";
  EXPECT_TRUE(At(items, "sub:Overlay Options").empty());
  // A card in a slot: base and overlay items; an overlay index outside the records becomes -1.
  SetS32("CSL0", 4);
  SetS32("SCB1", 0);
  // The values try both sides of the range: -5 lies below it, 1 is the first index past the single
  // record and 7 is well beyond.
  for (S32 bad : {-5, 1, 7}) {
    SetS32("CLMO", bad);
    T_NAV_vSetupTarnvaleMenus(TRUE);
    EXPECT_EQ(S32Item("CLMO"), -1) << bad;
  }
  SetS32("CLMO", 0);
  T_NAV_vSetupTarnvaleMenus(TRUE);
  EXPECT_EQ(S32Item("CLMO"), 0) << "the one record's index stays";
  items = Take();
  const Names qz = At(items, "tab:QZ Chart");
  for (const char* t : {"Base Layer", "Overlay Options", "Base/Overlay Reset", "Lake List", "Contour Lines"})
    EXPECT_TRUE(qz.count(t)) << t;
  EXPECT_TRUE(At(items, "sub:Overlay Options").count("Overlay Transparency"));
  EXPECT_TRUE(AddedAt(items, "Overlay Options", HotPane(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW)));
  // FALSE takes the menus away again. Each item must be removed once for every place it was
  // registered at, so "Overlay Options" counts more than the others.
  T_NAV_vSetupTarnvaleMenus(FALSE);
  items = Take();
  for (const char* t : {"Base Layer", "Contour Lines", "Base/Overlay Reset", "Lake List"}) EXPECT_EQ(Removed(items, t), 1) << t;
  EXPECT_EQ(Removed(items, "Overlay Options"), 3) << "the sub-menu and both right panes";
  card_tree::Clear("/mnt/mmc0");
}

TEST_F(ChartMenus, RightPaneOverlayOptions)
{
  // As with 'CLMO' above, an index that names no record must be replaced by -1 when the menus are
  // registered.
  SetS32("CLRO", 9);
  SetBool("SCHD", false);
  SetBool("SCRZ", true);
  T_NAV_vRegisterTKFloatingMenus();
  EXPECT_EQ(S32Item("CLRO"), -1);
  auto items = Take();
  const Names f = At(items, "float:Overlay Options");
  for (const char* t : {"Contour Lines", "Map Overlay", "Overlay Transparency", "Depth Colors", "Shallow Water Highlight",
                        "Highlight 1"})
    EXPECT_TRUE(f.count(t)) << t;
  // 'SCHD' is off, so the limits of Highlight 1 are absent until the change below brings them in.
  EXPECT_FALSE(f.count("Highlight 1 Min"));
  Notify("SCHD", 1);
  const Names more = At(Take(), "float:Overlay Options");
  EXPECT_TRUE(more.count("Highlight 1 Min") && more.count("Highlight 1 Max"));
}

TEST_F(ChartMenus, LakeListMovesTheCursor)
{
  // No lake list has been loaded yet, so the request must be refused with a log entry and the bad
  // key click.
  std::string log = Logged([] { T_NAV_vSelectLakeListToCursorTo(); });
  EXPECT_TRUE(Has(log, "Lake List Empty"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Lake small = LakeAt("Home Lake", North(2000));
  small.width = small.height = 1;  // the closest chart scale, 8
  LoadLakes({small});
  SetFloat("IHDG", 10.0f);
  // The scale starts at 12 and the cursor is off, so both must be seen to change: the scale to the
  // lake's own 8 and 'ICAC' to TRUE.
  SetS32("SNCS", 12);
  SetBool("ICAC", false);
  SetView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  T_NAV_vCursorToLakeList(0);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(T_NAV_ITEM_bTrue("ICAC"));
  EXPECT_NEAR(S32Item("ICLT"), North(2000).y, 1);
  EXPECT_EQ(S32Item("SNCS"), 8);
  // Registrations that include the exit key are counted, since moving the cursor must not register
  // the same keys twice.
  int exitKeys = 0;
  for (const auto& k : nav_mail::KeyRegistrations(mail.Drain())) exitKeys += (k.keys & KEY_BIT_EXIT) != 0;
  EXPECT_EQ(exitKeys, 1) << "the cursor keys once";
  // In a split with the left pane active the scale goes to 'SNCL' instead of 'SNCS'.
  SetView(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  SetS32("SNCL", 3);
  T_NAV_vCursorToLakeList(0);
  EXPECT_EQ(S32Item("SNCL"), 8);
  SetS32("SNCL", 3);
  T_NAV_vCursorToLakeList(1);  // no such record: no scale of its own
  EXPECT_EQ(S32Item("SNCL"), 3);
  // Without this item the move is refused even though the lake record is valid.
  H_DATABASE_vDeleteEntry(FCC("IHDG"));
  // Clicked also takes the click away. The good one left by the calls above is removed, so that
  // the next check sees only the last call.
  Clicked(SEMA_KEYCLICK_GOOD);
  T_NAV_vCursorToLakeList(0);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  UnloadLakes();
}

TEST_F(ChartMenus, ChartInfoListsBySourceHotSpotCardsAndAIS)
{
  struct Case {
    U32 ipcs;
    bool hotSpot, ais;
    std::vector<std::string> entries;  // empty: refused
  };
  const std::vector<std::string> ports = {"Nearest Port", "Nearest Tide Station", "Nearest Current Station"};
  // With 'IPCS' at 4 and no vessels there is nothing to list and the key is refused. At 1 the
  // ports drop out and only the card and the vessels count; at 2 the card is present but the ports
  // alone are listed.
  const std::vector<Case> cases = {
      {0, false, false, ports},
      {4, false, false, {}},
      {1, false, true, {"Nearest Target Vessel"}},
      {1, true, true, {"Quarrow", "Nearest Target Vessel"}},
      {2, true, false, ports},
  };
  for (const Case& c : cases) {
    // The card's availability stays set once it has been found, so without this reset a pass with
    // the card would spoil the next one.
    T_NAV_CHART_INFO_vResetForTest();
    SetU32("IPCS", c.ipcs);
    SetU32("CSD0", c.hotSpot ? 1 : 0);
    A()->abQuarrowCard[0] = c.hotSpot;
    g_NAV_bAISMenusRegistered.store(c.ais);
    // A click and any mail left from the pass before are thrown away, as they would be taken for
    // this pass's answer.
    Clicked(SEMA_KEYCLICK_BAD);
    mail.Drain();
    T_NAV_vSetupChartInfo();
    std::vector<std::string> shown;
    bool opened = false;
    for (const auto& m : mail.Drain()) {
      if (m.box != M_MENU || m.cmd != CMD_ID_ACTIVATE_INFO_MENU) continue;
      const auto& i = m.As<MSG_ACTIVATE_INFO_MENU>();
      EXPECT_STREQ(i.pInfoMenuName[0], "Chart Info");
      for (U32 n = 0; n < i.u8numActiveMenus; n++) shown.push_back(i.pActiveMenus[n][0]);
      opened = true;
    }
    EXPECT_EQ(opened, !c.entries.empty()) << c.ipcs;
    EXPECT_EQ(shown, c.entries) << c.ipcs << c.hotSpot << c.ais;
    EXPECT_EQ(Clicked(SEMA_KEYCLICK_BAD), c.entries.empty());
    // Availability follows the card and not the list: in the last row the card is found although
    // the list does not show it.
    EXPECT_EQ(T_NAV_bQuarrowAvailable(), c.hotSpot);
  }
  // Without a fix.
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  SetU32("IPCS", 0);
  const std::string log = Logged([] { T_NAV_vSetupChartInfo(); });
  EXPECT_TRUE(Has(log, "GPS Fix required for this operation"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(ChartMenus, HotSpotCardWaitsForANarrowLanguage)
{
  SetU32("CSD0", 1);
  A()->abQuarrowCard[0] = TRUE;
  SetU32("SLNG", LANGUAGE_CHINESE_SIMPLIFIED);
  // Storing 'SLNG' is not enough here; the current language is refreshed after each change and
  // before the menu code asks for it.
  U_WSTRING_vUpdateCurrentLanguage();
  T_NAV_CALLS_vClear();
  T_NAV_vSetupChartInfo();
  EXPECT_FALSE(T_NAV_bQuarrowAvailable());
  SetU32("SLNG", LANGUAGE_ENGLISH);
  U_WSTRING_vUpdateCurrentLanguage();
  T_NAV_vSetupChartInfo();
  EXPECT_TRUE(T_NAV_bQuarrowAvailable());
  // The count runs from the clear above over both calls, so 1 also proves that nothing was loaded
  // while the wide language was set.
  EXPECT_EQ(T_NAV_CALLS_u32Count("U_VUSK_bLoadLakeList MMC0"), 1u);
  SetU32("CSD0", 0);
  T_NAV_vSetupChartInfo();
  EXPECT_TRUE(T_NAV_bQuarrowAvailable()) << "once set it stays";
}

// The chart information requests waiting in its mailbox (taken).
static int ChartInfoRequests()
{
  int n = 0;
  while (RTXCMSG* r = L_MBOX_Receive(M_CHART_INFO)) {
    // The comparison adds 1 for a request and 0 for other mail. Everything is taken and freed, so
    // the next call starts from an empty box.
    n += ((GENERIC_MESSAGE*)r)->Cmd == CMD_ID_CHART_INFO_REQUEST;
    H_MEMORY_vDumpMail(r);
  }
  return n;
}

TEST_F(ChartMenus, InfoKeyAtTheCursorAndAtTheVessel)
{
  U_CHART_CACHE_vLetTestThreadReadForTest(TRUE);  // the port at the cursor is sought in this thread
  // Requests left by earlier work are thrown away, so the counts below belong to this case.
  ChartInfoRequests();
  SetBool("ICAC", true);
  // All four items have to exist for the key to work at the cursor; deleting 'ICTD' further down
  // is enough to have it refused.
  for (const char* k : {"ICLT", "ICLN", "ICTD", "ICND"}) SetS32(k, 1);
  T_NAV_CALLS_vClear();
  T_NAV_vHandleInfo();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(ChartInfoRequests(), 1) << "no port at the cursor: its information is requested";
  SetU32("ICIT", 3);  // a Trailix near the cursor
  T_NAV_vHandleInfo();
  EXPECT_EQ(T_NAV_CALLS_u32Count("T_NAV_GROUP_vSelectedTrailixInfo"), 1u);
  H_DATABASE_vDeleteEntry(FCC("ICTD"));
  Clicked(SEMA_KEYCLICK_GOOD);
  T_NAV_vHandleInfo();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  // Cursor off on the in-house chart: the chart objects at the vessel.
  SetBool("ICAC", false);
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_BRENMARBASEMAP);
  T_NAV_vHandleInfo();
  EXPECT_TRUE(T_NAV_INFO_bIsOpen()) << "the in-house engine's list is opened";
  // The list is closed before the source changes, so the next key press starts without it.
  T_NAV_INFO_vReset(0);
  // The count covers the three key presses since the last look. The one on the Trailix and the
  // refused one must have sent nothing, which leaves the request for the vessel's position.
  EXPECT_EQ(ChartInfoRequests(), 1);
  // Another chart: the "Chart Info" list.
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  // Mail from the presses above is dropped first, so an opened "Chart Info" list can only come
  // from the press that follows.
  mail.Drain();
  T_NAV_vHandleInfo();
  bool opened = false;
  for (const auto& m : mail.Drain()) opened = opened || (m.box == M_MENU && m.cmd == CMD_ID_ACTIVATE_INFO_MENU);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  U_CHART_CACHE_vLetTestThreadReadForTest(FALSE);
}

}  // namespace
