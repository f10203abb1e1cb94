// The once-a-second navigation update, driven tick by tick with its inputs written directly.
#include "nav_fixture.h"

using namespace nav_test;

namespace {

// Writes a route, position, heading, speed and time into the database, runs the update by hand and
// reads back the steering values, arrival flags, track points and mail it leaves. Route sets up a
// complete, valid leg, and a case then spoils or changes single inputs before calling Tick. Many
// results stay in the database between ticks, so a case that tests for absence deletes the item
// first or puts its absent cases ahead of the present ones.
const POINT O = {-9346000, 4072000};  // near 34.3 N, 84 W

class NavUpdate : public NavTask {
 protected:
  U16 o = 0, d = 0;

  // Route O to D, boat at the given point, navigating to D on the leg O-D.
  void Route(POINT dest, POINT boat = O)
  {
    T_NAV_NVRAM_vErase();  // an empty store: nothing in flash from an earlier case
    // Must follow the erase, so that the store in memory is rebuilt from the empty flash before
    // the two waypoints are added.
    T_NAV_vInitTracksWaypointsRoutes();
    o = AddWaypoint(O);
    d = AddWaypoint(dest);
    g_NAV_CurrentRoute = ROUTE{};
    g_NAV_CurrentRoute.nCount = 2;
    g_NAV_CurrentRoute.anWaypoint[0] = o;
    g_NAV_CurrentRoute.anWaypoint[1] = d;
    SetU32("INIP", 1);
    SetU32("IDWP", d);
    SetU32("IOWP", o);
    SetPosition(boat);
    double leg = 0;
    nv_RouteAngle(&O, &dest, &leg);
    // Course and heading both follow the leg, so by default the cross-track error is 0 and the
    // whole speed of 2 closes on the destination.
    SetFloat("TRLX", (float)leg);
    SetFloat("IHDG", (float)leg);
    SetFloat("ISOG", 2.0f);
    SetFloat("SNAO", 0.0f);
    SetFloat("SNAA", 20.0f);
    SetBool("SNCM", false);
    SetBool("CCNC", false);
    // The base of the arrival times: 500 s to go gives 1500.
    SetU32("IDTM", 1000);
    T_NAV_vUpdateCorvioOWT(O, TRUE);
  }
  void Tick() { T_NAV_vPeriodicUpdate(); }
};

TEST_F(NavUpdate, SteeringValuesOfALeg)
{
  const POINT D = Offset(O, 1000, 0);
  Route(D, Offset(O, 0, 0));
  Tick();
  EXPECT_NEAR(Float("IXTE"), 0.0, 0.01);
  EXPECT_NEAR(Float("IDCV"), 2.0, 1e-4);
  // (the store's Mercator scale table and the chart library's sphere differ by up to 0.5 %)
  EXPECT_NEAR(Float("IDTG"), 1000.0, 5.0);
  // About 1000 m at 2 m/s, so close to 500 s.
  EXPECT_EQ(S32Item("ITTG"), lrint(Float("IDTG") / 2.0f));
  EXPECT_EQ(U32Item("IETA"), 1000u + U32Item("ITTG"));
  // The destination is the last point of the route, so the distance to the end equals the distance
  // to the next point.
  EXPECT_NEAR(Float("IDTF"), Float("IDTG"), 0.01);

  SetFloat("TRLX", Float("IBRG") + 10.0f);  // leg course 10 degrees clockwise: boat right of the line
  Tick();
  EXPECT_GT(Float("IXTE"), 0.0f);
  // sin(10 degrees) * 1000 m is about 174 m, positive to the right of the line.
  EXPECT_NEAR(Float("IXTE"), sin(10 * M_PI / 180) * Float("IDTG"), 0.5);
}

TEST_F(NavUpdate, NoClosingSpeedGivesUnknownTimes)
{
  Route(Offset(O, 1000, 0));
  // Standing still closes at 0 and heading away at 2 m/s closes at -2; neither yields a time.
  for (float sog : {0.0f, 2.0f}) {
    SetFloat("ISOG", sog);
    if (sog > 0) SetFloat("IHDG", 180.0f);  // heading away from the destination
    Tick();
    EXPECT_LE(Float("IDCV"), 0.0f) << sog;
    EXPECT_EQ(S32Item("ITTG"), -1) << sog;
    EXPECT_EQ(S32Item("ITTF"), -1) << sog;
    EXPECT_EQ(U32Item("IETA"), 0xFFFFFFFFu) << sog;
    EXPECT_EQ(U32Item("IETF"), 0xFFFFFFFFu) << sog;
  }
}

TEST_F(NavUpdate, ArrivalCircleAndPassedPerpendicular)
{
  Route(Offset(O, 19.9, 0));
  // The two distance scales may differ by 0.5 %, and 19.9 * 1.005 is still just below 20, so the
  // boat is inside the circle either way.
  ASSERT_LT(T_NAV_fDistanceBetweenPoints(O, Offset(O, 19.9, 0)), 20.0f);
  Tick();
  EXPECT_EQ(U32Item("IACE"), (U32)TRUE);
  EXPECT_EQ(U32Item("IPPD"), (U32)FALSE);

  Route(Offset(O, 500, 0));
  // The bearing is 0 and the leg course 90, exactly a right angle. At 500 m the arrival circle
  // plays no part.
  SetFloat("TRLX", 90.0f);  // destination due north, leg east: abeam
  Tick();
  EXPECT_EQ(U32Item("IPPD"), (U32)TRUE);
  EXPECT_EQ(U32Item("IACE"), (U32)FALSE);
}

TEST_F(NavUpdate, ContinuousLastLegWritesNoArrivalAndKeepsCCNC)
{
  Route(Offset(O, 10, 0));
  SetBool("SNCM", true);
  // Deleted so that their presence after the tick could come from that tick alone.
  H_DATABASE_vDeleteEntry(FCC("IACE"));
  H_DATABASE_vDeleteEntry(FCC("IPPD"));
  Tick();
  EXPECT_FALSE(Exists("IACE"));
  EXPECT_FALSE(Exists("IPPD"));
  EXPECT_EQ(U32Item("CCNC"), (U32)TRUE);
  // Now 310 m from the destination, which shows that CCNC stays set once the boat has been inside
  // the circle.
  SetPosition(Offset(O, -300, 0));  // far from the destination again
  Tick();
  EXPECT_EQ(U32Item("CCNC"), (U32)TRUE);
  EXPECT_FALSE(Exists("IACE"));
}

TEST_F(NavUpdate, SpeedMadeGoodNeedsFiveMetresAndFiveSeconds)
{
  Route(Offset(O, 1000, 0));
  struct {
    double north;
    U32 dateTime;
    bool present;
  } cases[] = {{3, 1010, false}, {10, 1003, false}, {10, 1005, false}, {5.5, 1010, true}, {10, 1010, true}};
  for (const auto& c : cases) {
    SetPosition(Offset(O, c.north, 0));
    SetU32("IDTM", c.dateTime);
    Tick();
    EXPECT_EQ(Exists("ISMG"), c.present) << c.north << " m at " << c.dateTime;
  }
  EXPECT_NEAR(Float("ISMG"), 1.0, 0.05);  // 10 m in 10 s
}

TEST_F(NavUpdate, APositionMissingInvalidOrZeroSkipsTheTick)
{
  static time_t s_now = 1000;
  // Static, so that the clock function can read it without a capture.
  H_DATABASE_vSetClockForTest([] { return s_now; });
  Route(Offset(O, 1000, 0));
  const auto check = [&](const char* what, auto setPosition) {
    // The bearing serves as the sign of a completed tick; it goes first, so an old value cannot
    // pass for a new one.
    H_DATABASE_vDeleteEntry(FCC("IBRG"));
    setPosition();
    Tick();
    EXPECT_FALSE(Exists("IBRG")) << what;
  };
  check("missing", [] { H_DATABASE_vDeleteEntry(FCC("ILAT")); });
  check("zero y", [] { SetPosition(POINT{O.x, 0}); });
  check("zero x", [] { SetPosition(POINT{0, O.y}); });
  check("stale", [] {
    // Stored with a lifetime of 2 s, so moving the clock on by 10 s makes both coordinates stale.
    SetS32("ILAT", O.y, 2);
    SetS32("ILON", O.x, 2);
    s_now += 10;
  });
  // The counter-check: with a good position the bearing returns, so the misses above came from the
  // position.
  SetPosition(O);
  Tick();
  EXPECT_TRUE(Exists("IBRG"));
  H_DATABASE_vSetClockForTest(nullptr);
}

TEST_F(NavUpdate, NonFiniteInputsCountAsInvalid)
{
  for (const char* key : {"ISOG", "IHDG", "IHDC", "TRLX"}) {
    // Restores the inputs the previous round left infinite.
    Route(Offset(O, 1000, 0));
    H_DATABASE_vDeleteEntry(FCC("IBRG"));
    SetFloat(key, NAN);
    Tick();
    EXPECT_FALSE(Exists("IBRG")) << key;
    SetFloat(key, INFINITY);
    Tick();
    EXPECT_FALSE(Exists("IBRG")) << key;
    // Route does not write IHDC, so an infinite value left here would make the TRLX round pass for
    // the wrong reason.
    H_DATABASE_vDeleteEntry(FCC("IHDC"));
  }
}

TEST_F(NavUpdate, TrackPointDepthIsCentimetresCappedAndNeverNegative)
{
  SetU32("SNTI", 1);
  SetU32("IPFI", 2);
  SetPosition(O);
  struct {
    float depth;
    U16 cm;
  } cases[] = {{700.0f, 65535}, {12.34f, 1234}, {-3.0f, 0}, {NAN, 0}};
  Tick();  // the first point: the depths go with the steps after it
  double north = 0;
  for (const auto& c : cases) {
    SetFloat("IDEP", c.depth);
    north += 100;
    SetPosition(Offset(O, north, 0));
    Tick();
    const TRACK_HEADER_V3& h = g_NAV_CurrentTrack.tHeader;
    ASSERT_GT(h.u16Count, 1);
    // A track of n points has n - 1 steps, so the newest is at first + n - 2, wrapped round the
    // ring; with two points that is the first step itself.
    EXPECT_EQ(g_NAV_CurrentTrack.aDeltas[(h.u16FirstDelta + h.u16Count - 2) % NAV_TRACK_DELTAS].u16Depth, c.cm)
        << c.depth;
  }
}

TEST_F(NavUpdate, TrackPointsKeepTheirDistanceAndNeedAFix)
{
  SetU32("SNTI", 1);
  SetFloat("SNTD", 50.0f);
  SetPosition(O);
  SetU32("IPFI", 0);
  Tick();
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 0) << "no fix";
  SetU32("IPFI", 2);
  Tick();
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 1);
  SetPosition(Offset(O, 30, 0));
  Tick();
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 1) << "closer than the minimum distance";
  // 60 m from the last recorded point. The skipped position at 30 m does not count, or this one
  // would be too close as well.
  SetPosition(Offset(O, 60, 0));
  Tick();
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 2);
}

TEST_F(NavUpdate, BusyStoreDefersTheTrackPointToTheNextTick)
{
  SetU32("SNTI", 3);
  SetU32("IPFI", 2);
  SetPosition(O);
  // 1 means the other task holds the store, 2 asks it to let go, 3 says it has. The test waits for
  // 1 and 3 so that no tick races the lock.
  std::atomic<int> phase{0};
  ASSERT_EQ(0, lsvc_test::StartTask(CHARTTASK, [&] {
              L_MUTEX_LockWait(RES_NAV_DATA);
              phase = 1;
              while (phase.load() == 1) L_CLOCK_Sleep(1);
              L_MUTEX_Unlock(RES_NAV_DATA);
              phase = 3;
            }));
  ASSERT_TRUE(test_support::Eventually([&] { return phase.load() == 1; }));
  // The third tick is due to record but finds the store locked. It must return without waiting,
  // since the lock is released further down in this same thread.
  for (int i = 0; i < 3; i++) Tick();
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 0);
  phase = 2;
  ASSERT_TRUE(test_support::Eventually([&] { return phase.load() == 3; }));
  Tick();  // the fourth tick, not the sixth, records the point
  EXPECT_EQ(g_NAV_CurrentTrack.tHeader.u16Count, 1);
  // The task uses phase by reference, so it has to end before this function returns.
  ASSERT_TRUE(lsvc_test::WaitFinished(CHARTTASK));
}

TEST_F(NavUpdate, TrackMemoryWarningShowsForElevenRecordingSteps)
{
  // Publishes the two mailboxes so that the warning's layer and key requests arrive where the test
  // can read them.
  SetU32("TVUE", M_VIEW);
  SetU32("TKBD", M_KEYB);
  SetU32("SNTI", 2);
  SetU32("IPFI", 2);
  // Leaves room for 299 more points, which is low enough for the warning to appear at the first
  // recording step.
  g_NAV_CurrentTrack.tHeader.u16Count = NAV_TRACK_DELTAS + 1 - 299;
  g_NAV_CurrentTrack.tHeader.u16FirstDelta = 0;
  g_NAV_CurrentTrack.tHeader.ptLast = Offset(O, -1000, 0);
  Drain(M_VIEW);
  Drain(M_KEYB);
  int steps = 0;
  double north = 0;
  std::vector<CMD_ID> view, keys;
  while (steps < 12) {
    // With SNTI at 2, two ticks make one recording step; moving 100 m per tick keeps the minimum
    // distance out of play.
    for (int t = 0; t < 2; t++) {
      north += 100;
      SetPosition(Offset(O, north, 0));
      Tick();
    }
    steps++;
    for (CMD_ID c : Drain(M_VIEW)) view.push_back(c);
    for (CMD_ID c : Drain(M_KEYB)) keys.push_back(c);
    if (steps == 1) {
      EXPECT_EQ(view, std::vector<CMD_ID>{CMD_ID_REGISTER_LAYER});
      EXPECT_EQ(keys, std::vector<CMD_ID>{CMD_ID_REGISTER_FOR_KEYS});
    }
    if (steps == 10) {
      EXPECT_EQ(view.size(), 1u) << "still shown after ten steps";
    }
  }
  // One request of each kind over twelve steps: the warning is not posted again while it shows,
  // and it is taken down once.
  EXPECT_EQ(view, (std::vector<CMD_ID>{CMD_ID_REGISTER_LAYER, CMD_ID_UNREGISTER_LAYER}));
  EXPECT_EQ(keys, (std::vector<CMD_ID>{CMD_ID_REGISTER_FOR_KEYS, CMD_ID_UNREGISTER_FOR_KEYS}));
}

TEST_F(NavUpdate, ArrivalFunctionRunsOnceFiveUpdatesAfterArrival)
{
  // the arrival alarm is cleared as the arrival function is called
  SetU32("TALR", M_ALARM);
  // 5 m is well inside the arrival radius of 20, so the first tick already counts as arrival.
  Route(Offset(O, 5, 0));
  Tick();
  EXPECT_EQ(AlarmMail(CMD_ID_SET_ALARM), std::vector<S32>{30}) << "Arrival Alarm";
  // Four further updates must leave the alarm alone; the fifth clears it.
  for (int i = 0; i < 4; i++) Tick();
  EXPECT_TRUE(AlarmMail(CMD_ID_CLEAR_ALARM).empty());
  Tick();
  EXPECT_EQ(AlarmMail(CMD_ID_CLEAR_ALARM), std::vector<S32>{30});
  H_DATABASE_vDeleteEntry(Id("TALR"));
}

TEST_F(NavUpdate, CursorRangeAndBearing)
{
  SetPosition(O);
  SetBool("ICAC", true);
  // Due east of the boat, hence the bearing of 90 degrees.
  const POINT c = Offset(O, 0, 500);
  SetS32("ICLT", c.y);
  SetS32("ICLN", c.x);
  Tick();
  EXPECT_NEAR(Float("ICBH"), 90.0, 0.01);
  // The scale table is the chart metres' sphere; the vendor library measures on the sphere of
  // 60 nautical miles a degree, with the chart metres' reduced latitude: 0.6 % apart here.
  EXPECT_NEAR(Float("ICBD"), 500.0, 5.0);
}

TEST_F(NavUpdate, TargetBearingOfARoutePoint)
{
  Route(Offset(O, 0, 1000));
  EXPECT_NEAR(T_NAV_vGetTargetBearing(1), 90.0, 0.01);
  // The route has two points, so index 7 is outside it and yields 0 instead of a bearing from an
  // unused entry.
  EXPECT_EQ(T_NAV_vGetTargetBearing(7), 0.0f) << "past the route's end";
  H_DATABASE_vDeleteEntry(FCC("ILAT"));
  EXPECT_EQ(T_NAV_vGetTargetBearing(1), 0.0f) << "no position";
}

}  // namespace
