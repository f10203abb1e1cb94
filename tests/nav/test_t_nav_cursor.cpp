// The chart cursor and keys: key dispatch, the growing steps, wrap and pole limits, heading up,
// the bird's-eye cursor, the published readouts, the snap and the cursor waypoint's hot list,
// the zoom keys and the map offset.
#include "cursor_fixture.h"

#include "h_tick.h"
#include "u_chart_generic.h"
#include "u_datum.h"

using namespace nav_test;

namespace {

using NavKeys = CursorTest;

// A cursor key would normally create the cursor item ICLN, so its absence shows that the warning
// swallowed the key. Dismissal has to clear the flag and also withdraw the layer and the key
// registration, so that neither outlives the warning.
TEST_F(NavKeys, TheTrackMemoryWarningTakesAnyKeyFirst)
{
  g_NAV_bTrackingMemoryWarningDisplayed = TRUE;
  Cursor(CURSOR_EAST);
  EXPECT_FALSE(g_NAV_bTrackingMemoryWarningDisplayed);
  EXPECT_FALSE(Exists("ICLN")) << "the key does nothing else";
  const auto ui = Ui();
  EXPECT_NE(Find(ui, CMD_ID_UNREGISTER_LAYER, "layer:270"), nullptr);
  EXPECT_NE(Find(ui, CMD_ID_UNREGISTER_FOR_KEYS, "keys:8"), nullptr);
}

TEST_F(NavKeys, KeysOfNoUseAndBadMailGiveTheBadClick)
{
  for (U32 key : {(U32)KEY_BIT_POWER, (U32)KEY_BIT_VIEW, (U32)KEY_BIT_MENU, 0x400u, 0x30u}) {
    Key(key, KEY_DOWN);
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << key;
  }
  // An illegal cursor direction is dropped without a sound: neither click is given, unlike the
  // unused keys above.
  Key(KEY_BIT_CURSOR, KEY_DOWN, 1, CURSOR_ILLEGAL);
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_BAD));
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "EXIT without a cursor";
}

// Each input is spoiled in turn and put back before the next, so every bad click has a single
// cause. ICLN must stay absent to the end, which also means that no step here may move the cursor
// successfully.
TEST_F(NavKeys, UnreadableBoatOrScaleGivesTheBadClickAndWritesNothing)
{
  H_DATABASE_vDeleteEntry(FCC("IHDG"));
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(Exists("ICLN"));
  SetFloat("IHDG", 0.0f);
  // Zero and a negative scale are refused like a missing one, since neither gives a usable number
  // of metres per pixel.
  for (S32 scale : {0, -5}) {
    SetS32("ICPM", scale);
    Cursor(CURSOR_EAST);
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << scale;
    EXPECT_FALSE(Exists("ICLN")) << scale;
  }
  H_DATABASE_vDeleteEntry(FCC("ICPM"));
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  SetS32("ICPM", kOnePixelPerMetre);
  SetView(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  Cursor(CURSOR_EAST);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "not a chart view";
  EXPECT_FALSE(Exists("ICLN"));
}

using NavCursor = CursorTest;

TEST_F(NavCursor, AHeldKeyMovesInGrowingSteps)
{
  // Steps in pixels, equal to metres at this scale. Up to count 10 the step is 1 + 6 * (n - 1), so
  // count 4 gives 19 and count 10 gives 55; after that each count adds 2, giving 57 and 59.
  const S32 expected[12] = {1, 7, 13, 19, 25, 31, 37, 43, 49, 55, 57, 59};
  // With no cursor yet, the first move starts from the boat. Later passes measure from the
  // previous position, because the table holds single steps and not totals.
  S32 x = kBoat.x;
  for (U32 n = 1; n <= 12; n++) {
    Cursor(CURSOR_EAST, n);
    EXPECT_EQ(S32Item("ICLN") - x, expected[n - 1]) << "count " << n;
    x = S32Item("ICLN");
  }
  EXPECT_EQ(S32Item("ICLT"), kBoat.y);
  EXPECT_EQ(U32Item("ICAC"), (U32)TRUE);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD)) << "the first move clicks";
  const auto ui = Ui();
  EXPECT_NE(Find(ui, CMD_ID_REGISTER_FOR_KEYS, "keys:8"), nullptr) << "EXIT for the cursor";
}

TEST_F(NavCursor, FullyZoomedInAStepIsAtLeastAMetre)
{
  // At four pixels to the metre the first step of one pixel is 0.25 m, which would vanish in
  // whole-metre coordinates and leave the cursor stuck. Counts 2 and 3 are 7 and 13 pixels, 1.75 m
  // and 3.25 m, and clear the minimum by themselves.
  SetS32("ICPM", kOnePixelPerMetre * 4);
  for (U32 n = 1; n <= 3; n++) {
    // Before the first move there is no cursor latitude to read, so the boat's is used as the
    // starting point.
    const S32 y = S32Item("ICLT") == (S32)0xDEADBEEF ? kBoat.y : S32Item("ICLT");
    Cursor(CURSOR_NORTH, n);
    EXPECT_GE(S32Item("ICLT") - y, 1) << n;
  }
}

TEST_F(NavCursor, EastWrapsAcrossTheDateLineAndThePolesStopTheCursor)
{
  const S32 coarse = kOnePixelPerMetre / 1000;  // about a kilometre a pixel
  SetS32("ICPM", coarse);
  PlaceCursor({20038000, 0});
  Cursor(CURSOR_EAST);
  // Metres covered by one pixel, about 1000 at this scale. From 20038000 that passes 20038300,
  // half of the 40076600 m circumference, so one whole turn is taken off and the cursor lands near
  // -20037600.
  const S64 step = (S64)1024 * 1024 / coarse;
  EXPECT_EQ(S32Item("ICLN"), (S32)(20038000 + step - 40076600));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  // The limit is 198 m away and the step about 1000 m. The cursor is put on the limit itself, not
  // left where it was, and the bad click tells that the move was cut short.
  PlaceCursor({0, 15433000});
  Cursor(CURSOR_NORTH);
  EXPECT_EQ(S32Item("ICLT"), 15433198);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  PlaceCursor({0, -15433000});
  Cursor(CURSOR_SOUTH_WEST);
  EXPECT_EQ(S32Item("ICLT"), -15433198);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(NavCursor, HeadingUpMovesAlongTheCursorHeading)
{
  SetU32("SCOR", 1);
  PlaceCursor(kBoat, 90.0f);
  // North on the screen is the cursor's heading, 90 degrees, so the whole 55 pixels go east and
  // the latitude does not change.
  Cursor(CURSOR_NORTH, 10);  // 55 pixels
  EXPECT_EQ(S32Item("ICLN") - kBoat.x, 55);
  EXPECT_EQ(S32Item("ICLT"), kBoat.y);
  SetU32("SCOR", 0);
  PlaceCursor(kBoat, 90.0f);
  Cursor(CURSOR_NORTH, 10);
  EXPECT_EQ(S32Item("ICLT") - kBoat.y, 55) << "north up ignores the heading";
}

TEST_F(NavCursor, BirdsEyeEastTurnsAndNorthEastMovesAndTurns)
{
  SetView(BIRDS_EYE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  SetS32("IBPM", kOnePixelPerMetre);
  SetFloat("IHDG", 90.0f);
  Cursor(CURSOR_EAST);
  EXPECT_FLOAT_EQ(Float("ICHD"), 93.0f);
  EXPECT_EQ(S32Item("ICLN"), kBoat.x);
  EXPECT_EQ(S32Item("ICLT"), kBoat.y);
  // The move uses the heading from before the turn: 8 * sin 93 is 7.99 and 8 * cos 93 is -0.42,
  // giving 8 east and 0 north. Turning first to 96 would make the northward part -0.84, nearer to
  // -1.
  Cursor(CURSOR_NORTH_EAST);
  EXPECT_EQ(S32Item("ICLN") - kBoat.x, 8) << "8 pixels forward, heading 93";
  EXPECT_EQ(S32Item("ICLT") - kBoat.y, 0);
  EXPECT_FLOAT_EQ(Float("ICHD"), 96.0f);
  Cursor(CURSOR_WEST);
  EXPECT_FLOAT_EQ(Float("ICHD"), 93.0f);
  // EXIT puts the cursor heading back to zero as well as ending the cursor, so the turns do not
  // carry over.
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_FLOAT_EQ(Float("ICHD"), 0.0f);
  EXPECT_EQ(U32Item("ICAC"), (U32)FALSE);
}

TEST_F(NavCursor, PublishesDegreesInTheDatumAndBearingAndDistanceFromTheBoat)
{
  const POINT to = North(100);
  T_NAV_vMoveCursorToWaypoint(&to);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  double lat = 0, lon = 0;
  MMToDegrees(to, &lat, &lon);
  // The readout is a float compared with a double; 1e-5 degrees of latitude is about a metre.
  EXPECT_NEAR(Float("ICTD"), lat, 1e-5);
  EXPECT_NEAR(Float("ICND"), lon, 1e-5);
  EXPECT_NEAR(Float("ICBD"), 100.0f, 1.0f);
  const float b = Float("ICBH");
  // Due north can come out just above 0 or just below 360, so both sides are accepted.
  EXPECT_TRUE(b < 0.5f || b > 359.5f) << b;
  SetU32("SDTM", 2);
  T_NAV_vMoveCursorToWaypoint(&to);
  double dLat = 0, dLon = 0;
  // The expected values come from the same kind of conversion call, so this checks that the chosen
  // datum is applied to the readouts, not the accuracy of the conversion.
  WGS84_2_Datum(lat, lon, &dLat, &dLon, (DATUM_PLANE)2);
  EXPECT_NEAR(Float("ICTD"), dLat, 1e-5);
  EXPECT_NEAR(Float("ICND"), dLon, 1e-5);
}

using NavSnap = CursorTest;

TEST_F(NavSnap, AReleaseNearAWaypointSnapsSilentlyAndOffersItsHotList)
{
  const POINT wpAt = {kBoat.x + 6, kBoat.y};
  const U16 w = AddNamed(wpAt, "W");
  Cursor(CURSOR_EAST);  // 1 pixel: 5 from the waypoint
  ReleaseAndSnap(CURSOR_EAST);
  EXPECT_EQ(U32Item("ICWP"), (U32)w);
  EXPECT_EQ(S32Item("ICLN"), wpAt.x);
  // Takes the good click left by the first cursor move, so that the next check sees just what the
  // snap did.
  Clicked(SEMA_KEYCLICK_GOOD);
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD)) << "the snap is silent";
  const auto ui = Ui();
  const UiMail* hot = Find(ui, CMD_ID_REGISTER_MENU_ITEM, "Waypoint");
  ASSERT_NE(hot, nullptr);
  EXPECT_EQ(hot->entries, (std::vector<std::string>{"Edit", "Delete", "Go To", "Target", "Grid"}));
  // The next four repeats of a held key rest on it, the fifth moves on.
  for (U32 n = 2; n <= 5; n++) {
    Cursor(CURSOR_EAST, n);
    EXPECT_EQ(S32Item("ICLN"), wpAt.x) << n;
  }
  // The growth starts again after the rest: count 6 moves one pixel here, where an unbroken hold
  // would move 31. Moving off also drops the waypoint from ICWP, where 0xFFFF means none.
  Cursor(CURSOR_EAST, 6);
  EXPECT_EQ(S32Item("ICLN"), wpAt.x + 1);
  EXPECT_EQ(U32Item("ICWP"), 0xFFFFu);
}

// A peer's waypoint gets neither Edit nor Delete. IPNE adds Anchorix, and IP30 on top of it adds
// Circle; both go between Go To and Target.
TEST_F(NavSnap, APeersWaypointOffersGoToFirstAndTheAutopilotEntries)
{
  struct Case {
    bool ipne, gen3;
    std::vector<std::string> entries;
  } cases[] = {{false, false, {"Go To", "Target", "Grid"}},
               {true, false, {"Go To", "Anchorix", "Target", "Grid"}},
               {true, true, {"Go To", "Anchorix", "Circle", "Target", "Grid"}}};
  WAYPOINT peer = {};
  peer.u8Status = NAV_STATUS_WAYPOINT;
  peer.pt = North(5000);
  const U16 p = T_NAV_TWR_nAddNetworkWaypoint(0, &peer, 1);
  ASSERT_NE(p, NAV_NO_WAYPOINT);
  for (const Case& c : cases) {
    SetBool("IPNE", c.ipne);
    SetBool("IP30", c.gen3);
    // Empties the mail of the previous case, whose menu would otherwise be found first.
    Ui();
    T_NAV_vUpdateCursorWaypoint(p);
    const auto ui = Ui();
    const UiMail* hot = Find(ui, CMD_ID_REGISTER_MENU_ITEM, "Waypoint");
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(hot->entries, c.entries) << c.ipne << c.gen3;
  }
}

TEST_F(NavSnap, ATrailixEndWinsOverANearerWaypoint)
{
  // After the one-pixel move the waypoint is 2 m away and the trailix end about 4.5 m, so choosing
  // by distance alone would pick the waypoint.
  AddNamed({kBoat.x + 3, kBoat.y}, "W");
  TRAILIX* t = T_NAV_pGetTrailix(2);
  *t = TRAILIX{};
  t->tHeader.nCount = 2;
  t->tHeader.u32DateTime = 1, t->tHeader.u32Visible = 1, t->tHeader.u32DisplayedOnChart = 1;  // shown
  // The first point is far out of reach, which leaves the last point as the end to snap to.
  t->aTrackPoints[0] = {kBoat.x + 500, kBoat.y};
  t->aTrackPoints[1] = {kBoat.x + 5, kBoat.y + 2};
  Cursor(CURSOR_EAST);
  ReleaseAndSnap(CURSOR_EAST);
  EXPECT_EQ(U32Item("ICIT"), 2u);
  EXPECT_EQ(U32Item("ICWP"), 0xFFFFu);
  EXPECT_EQ(S32Item("ICLN"), kBoat.x + 5);
  EXPECT_EQ(S32Item("ICLT"), kBoat.y + 2);
  *t = TRAILIX{};
}

TEST_F(NavSnap, NothingNearLeavesTheCursorWhereItWas)
{
  // The waypoint is 39 pixels from the moved cursor and out of reach, while 5 pixels snapped in
  // the test above.
  AddNamed({kBoat.x + 40, kBoat.y}, "W");
  Cursor(CURSOR_EAST);
  ReleaseAndSnap(CURSOR_EAST);
  EXPECT_EQ(S32Item("ICLN"), kBoat.x + 1);
  EXPECT_EQ(U32Item("ICWP"), 0xFFFFu);
}

using NavZoom = CursorTest;

TEST_F(NavZoom, AShortPressStepsTheIndexWithinItsLimits)
{
  // A smaller index is closer in. The range is 8 to 25, but the lake source stops at 9: from 9 a
  // zoom-in is refused there. A refused key keeps the index and gives the bad click.
  struct Case {
    U32 key;
    S32 from, to;
    bool lake, good;
  } cases[] = {{KEY_BIT_ZOOM_IN, 10, 9, false, true},   {KEY_BIT_ZOOM_IN, 8, 8, false, false},
               {KEY_BIT_ZOOM_IN, 9, 9, true, false},    {KEY_BIT_ZOOM_IN, 10, 9, true, true},
               {KEY_BIT_ZOOM_OUT, 24, 25, false, true}, {KEY_BIT_ZOOM_OUT, 25, 25, false, false}};
  for (const Case& c : cases) {
    U_CHART_GENERIC_vSetChartSourceForTest(c.lake ? (U_CHART_GENERIC_CHART_SOURCE_MODE)1
                                                  : (U_CHART_GENERIC_CHART_SOURCE_MODE)4);
    SetS32("SNCS", c.from);
    H_DATABASE_vDeleteEntry(FCC("KZMC"));
    Key(c.key, KEY_DOWN);
    Key(c.key, KEY_UP);
    EXPECT_EQ(S32Item("SNCS"), c.to) << c.from << " lake " << c.lake;
    EXPECT_EQ(Clicked(SEMA_KEYCLICK_GOOD), c.good) << c.from;
    EXPECT_EQ(Clicked(SEMA_KEYCLICK_BAD), !c.good) << c.from;
    // The zoom-in marks are written when a zoom-in really changed the index; zooming out or
    // hitting a limit leaves them absent.
    EXPECT_EQ(Exists("KZMC"), c.good && c.key == KEY_BIT_ZOOM_IN) << c.from;
    if (!c.good || c.key != KEY_BIT_ZOOM_IN) continue;
    EXPECT_EQ(S32Item("KZMC"), 1);
    EXPECT_EQ(Float("KSMC"), 0.0f);
    EXPECT_EQ(S32Item("KTMC"), 0);
  }
  U_CHART_GENERIC_vSetChartSourceForTest((U_CHART_GENERIC_CHART_SOURCE_MODE)0);
  // The same zoom-out is made twice, first without navigation and then with INIP set; just the
  // second raises IARO.
  SetBool("IARO", false);
  SetS32("SNCS", 15);
  Key(KEY_BIT_ZOOM_OUT, KEY_DOWN);
  Key(KEY_BIT_ZOOM_OUT, KEY_UP);
  EXPECT_EQ(U32Item("IARO"), (U32)FALSE);
  SetU32("INIP", 1);
  Key(KEY_BIT_ZOOM_OUT, KEY_DOWN);
  Key(KEY_BIT_ZOOM_OUT, KEY_UP);
  EXPECT_EQ(U32Item("IARO"), (U32)TRUE) << "zoomed while navigating";
}

TEST_F(NavZoom, TheLeftPaneAndTheBirdsEyePaneHaveTheirOwnIndex)
{
  // All three indexes start alike, so a changed value shows which pane the key reached.
  SetS32("SNCS", 15);
  SetS32("SNCL", 15);
  SetS32("SNBS", 15);
  SetView(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  Key(KEY_BIT_ZOOM_IN, KEY_UP);
  EXPECT_EQ(S32Item("SNCL"), 14);
  EXPECT_EQ(S32Item("KZLC"), 1);
  EXPECT_EQ(Float("KSLC"), 0.0f);
  EXPECT_EQ(S32Item("KTLC"), 0);
  // Here the left window is the bird's-eye pane, so SNBS changes although the same window used
  // SNCL before.
  SetView(CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  H_DATABASE_vDeleteEntry(FCC("KZMC"));
  H_DATABASE_vDeleteEntry(FCC("KZLC"));
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  Key(KEY_BIT_ZOOM_IN, KEY_UP);
  EXPECT_EQ(S32Item("SNBS"), 14);
  EXPECT_FALSE(Exists("KZMC") || Exists("KZLC")) << "only a plan chart's zoom-in marks them";
  SetView(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  H_DATABASE_vDeleteEntry(FCC("KZMC"));
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  Key(KEY_BIT_ZOOM_IN, KEY_UP);
  EXPECT_EQ(S32Item("SNCS"), 14);
  EXPECT_EQ(S32Item("KZMC"), 1);
}

TEST_F(NavZoom, AHoldOfMoreThan1799MsZoomsContinuouslyAndStepsNothing)
{
  SetS32("SNCS", 15);
  Key(KEY_BIT_ZOOM_IN, KEY_DOWN);
  // Backdates the key press by 1800 ms instead of waiting. The hold is noticed by the periodic
  // update, not by the key, so that call has to come before the release.
  g_NAV_u32ZoomKeyDownTime.store(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - 1800);
  T_NAV_vPeriodicUpdate();
  EXPECT_EQ(U32Item("KZHD"), (U32)TRUE);
  Key(KEY_BIT_ZOOM_IN, KEY_UP);
  EXPECT_EQ(U32Item("KZHD"), (U32)FALSE);
  // The release ends the continuous zoom and must not also count as a short press.
  EXPECT_EQ(S32Item("SNCS"), 15);
}

using NavMapOffset = CursorTest;

TEST_F(NavMapOffset, SetFromTheCursorThenClear)
{
  PlaceCursor({kBoat.x, kBoat.y + 100});
  T_NAV_vSetMapOffset();
  // The offset is the cursor minus the boat, 100 m north and 0 east. Taking it also ends the
  // cursor.
  EXPECT_EQ(S32Item("SCOT"), 100);
  EXPECT_EQ(S32Item("SCON"), 0);
  EXPECT_EQ(U32Item("ICAC"), (U32)FALSE);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  auto ui = Ui();
  EXPECT_NE(Find(ui, CMD_ID_UNREGISTER_MENU_ITEM, "Set Map Offset"), nullptr);
  EXPECT_NE(Find(ui, CMD_ID_REGISTER_MENU_ITEM, "Clear Map Offset"), nullptr);
  T_NAV_vClearMapOffset();
  EXPECT_EQ(S32Item("SCOT"), 0);
  ui = Ui();
  EXPECT_NE(Find(ui, CMD_ID_UNREGISTER_MENU_ITEM, "Clear Map Offset"), nullptr);
  EXPECT_NE(Find(ui, CMD_ID_REGISTER_MENU_ITEM, "Set Map Offset"), nullptr);
}

// The menu task knows an item by its text table: the swap removes the very item that the first
// detection registered, under the "Chart" tab's table.
TEST_F(NavMapOffset, DetectionAndTheSwapShareTheItems)
{
  Ui();
  struct MenuMail {
    CMD_ID cmd;
    DB_TEXT_TABLE item, tab;
  };
  // Reads the raw mail because the test compares text table pointers, not just the words. The
  // command is checked before each cast, and the fields are copied out before the mail is
  // released.
  const auto menuMails = [] {
    std::vector<MenuMail> out;
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)g;
        out.push_back({g->Cmd, a->descriptor.pMenuName, a->pTabName});
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        const MSG_REMOVE_MENU* r = (const MSG_REMOVE_MENU*)g;
        out.push_back({g->Cmd, r->pMenuName, r->pTabName});
      }
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    return out;
  };
  // The chart source is shared state, so the mode found here is put back at the end for the tests
  // that follow.
  const U_CHART_GENERIC_CHART_SOURCE_MODE before = U_CHART_GENERIC_eGetChartSourceMode();
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  T_NAV_vRegisterMapOffsetMenu();
  const std::vector<MenuMail> start = menuMails();
  ASSERT_FALSE(start.empty());
  const MenuMail added = start.back();
  ASSERT_EQ(added.cmd, CMD_ID_REGISTER_MENU_ITEM);
  EXPECT_STREQ(added.item[0], "Set Map Offset");
  EXPECT_EQ(added.tab, Chart);
  PlaceCursor({kBoat.x, kBoat.y + 100});
  T_NAV_vSetMapOffset();
  bool removed = false;
  for (const MenuMail& m : menuMails()) removed = removed || (m.cmd == CMD_ID_UNREGISTER_MENU_ITEM && m.item == added.item && m.tab == Chart);
  EXPECT_TRUE(removed);
  // On another chart source neither item is offered.
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_TARNVALE);
  T_NAV_vRegisterMapOffsetMenu();
  for (const MenuMail& m : menuMails()) EXPECT_EQ(m.cmd, CMD_ID_UNREGISTER_MENU_ITEM);
  U_CHART_GENERIC_vSetChartSourceForTest(before);
}

TEST_F(NavMapOffset, EastOffsetWrapsAndNeedsCursorAndFix)
{
  PlaceCursor({-20038000, kBoat.y});
  SetPosition({20038000, kBoat.y});
  T_NAV_vSetMapOffset();
  // The plain difference is -40076000; adding one circumference gives 600 m east, the short way
  // across the date line.
  EXPECT_EQ(S32Item("SCON"), -20038000 - 20038000 + 40076600);
  // The first call ended the cursor, so this second one finds none and is refused.
  std::string log = Logged([] { T_NAV_vSetMapOffset(); });
  EXPECT_TRUE(Has(log, "Note: Exit menu mode and move the cursor"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  PlaceCursor(kBoat);
  H_DATABASE_vDeleteEntry(FCC("ILAT"));  // no fix
  log = Logged([] { T_NAV_vSetMapOffset(); });
  EXPECT_TRUE(Has(log, "Error: GPS Fix required for this operation"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  // A refusal for want of a fix leaves the cursor active, unlike a successful offset.
  EXPECT_EQ(U32Item("ICAC"), (U32)TRUE);
}

}  // namespace
