// The radar view task in its own table task: the range keys of both families, the views it
// registers at run-system time and takes down for a chirp radar that never connected, the radar
// cursor (creation, steps, the window's margins, its position through the scale and the heading
// checked against an independent EPSG:3857 inverse, the 180th meridian, north-up, no scale yet),
// the readout boxes' texts and layout, and the frame drawn in the ready state.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>

#include "canvas.h"
#include "golden.h"
#include "radar_view_task.h"
#include "radar_scene.h"
#include "t_radar_data_picture.h"
#include "empty_database.h"
#include "g_fonts.h"
#include "gp_navig.h"
#include "h_database.h"
#include "lsvc_fixture.h"
#include "l_mutex.h"
#include "t_nav_twr.h"
#include "t_nmea_ais.h"
#include "t_nav_twr_list.h"
#include "nav_mail.h"
#include "t_radar_cursor.h"
#include "t_radar_adjust.h"
#include "t_radar_markers.h"
#include "t_radar_message.h"
#include "t_radar_readout.h"
#include "t_radar_view.h"
#include "t_radar_view_draw.h"
#include "t_radar_view_int.h"
#include "t_startup.h"
#include "t_view_split.h"
#include "u_convert.h"
#include "test_wait.h"
#include "g_truetype.h"
#include "h_memory.h"

namespace radar_view_test {

const double kLat = 45.0, kLon = -122.0;

POINT Mercator(double lat, double lon)
{
  POSITION p = {lat, lon};
  POINT mm = {};
  nv_DegrToMeter(&p, &mm);
  return mm;
}

// The boat at (lat, lon) heading h, the full radar view current, range r.
void Boat(double lat, double lon, float heading, float range = 3.0f)
{
  const POINT mm = Mercator(lat, lon);
  Set([&] {
    FloatItem("ILTD", (float)lat), FloatItem("ILND", (float)lon);
    S32Item("ILAT", mm.y), S32Item("ILON", mm.x);
    FloatItem("IHDG", heading);
    FloatItem("CRRG", range);
  });
}

void Fonts()
{
  static const bool ready = G_TRUETYPE_bInit() != FALSE;
  ASSERT_TRUE(ready);
}

// Lat/lon of the unit's chart metres by pyproj; false when pyproj cannot be run. The unit's
// Mercator is not EPSG:3857: it takes the latitude reduced by 0.99328116 (a geocentric latitude
// on an ellipsoid of that shape) onto a sphere of 6,378,388 m, which proj writes as a pipeline.
bool Pyproj(S32 x, S32 y, double* lat, double* lon)
{
  char cmd[512];
  snprintf(cmd, sizeof cmd,
           "/usr/bin/python3 -c 'from pyproj import Transformer; t = Transformer.from_pipeline("
           "\"+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=geoc +a=6378388 "
           "+b=6356924.187764 +step +proj=merc +R=6378388\"); "
           "print(\"%%.9f %%.9f\" %% t.transform(%d, %d, direction=\"INVERSE\"))' 2>/dev/null",
           (int)x, (int)y);
  FILE* p = popen(cmd, "r");
  if (!p) return false;
  const int n = fscanf(p, "%lf %lf", lon, lat);
  return pclose(p) == 0 && n == 2;
}

TEST(RadarViewTask, RangeKeysStepThroughTheFamilysTable)
{
  struct Case {
    U32 model;
    U32 key;
    float from;
    float to;
    const char* click;
  };
  const Case cases[] = {
      {6, 0x20, 0.125f, 0.125f, "bad"},   // the shortest pulse range
      {6, 0x20, 0.25f, 0.125f, "good"},
      {6, 0x40, 24.0f, 24.0f, "bad"},     // model 6 ends at 24 nm
      {10, 0x40, 24.0f, 32.0f, "good"},   // model 10 goes on to 48
      {10, 0x40, 48.0f, 48.0f, "bad"},
      {14, 0x40, 36.0f, 36.0f, "bad"},    // model 14 ends at 36
      {6, 0x40, 5.0f, 5.0f, "good"},      // not in the table: left alone
      {6, 0x20, 5.0f, 5.0f, "good"},
      {83, 0x20, 0.0625f, 0.0625f, "bad"},  // the shortest chirp range
      {83, 0x20, 0.125f, 0.0625f, "good"},
      {83, 0x40, 0.25f, 0.375f, "good"},
      {83, 0x40, 24.0f, 24.0f, "bad"},
      {83, 0x20, 0.125f * 3, 0.25f, "good"},
  };
  InViewTask([&] {
    for (const Case& c : cases) {
      Set([&] {
        U32Item("SRMC", c.model);
        FloatItem("CRRG", c.from);
      });
      Click();
      Key(c.key);
      EXPECT_EQ(FloatOf("CRRG"), c.to) << c.model << " " << c.from;
      EXPECT_EQ(Click(), c.click) << c.model << " " << c.from;
    }
  });
}

TEST(RadarViewTask, RangeKeysOutsideTheRadarPaneOrWithoutARangeAreNotTaken)
{
  InViewTask([] {
    H_DATABASE_vDeleteEntry(FCC("CRRG"));
    Key(0x20);
    EXPECT_EQ(Click(), "bad") << "no range to step from";
    Set([] {
      FloatItem("CRRG", 3.0f);
      U32Item("CVEW", RADAR_PLUS_CHART_VIEW_PRIORITY);
      U32Item("CVAS", SPLIT_LEFT_WINDOW);
    });
    Key(0x40);
    EXPECT_EQ(FloatOf("CRRG"), 3.0f) << "the chart pane's key";
    EXPECT_EQ(Click(), "none");
    Set([] { U32Item("CVAS", SPLIT_RIGHT_WINDOW); });
    Key(0x40);
    EXPECT_EQ(FloatOf("CRRG"), 4.0f);
    EXPECT_EQ(Click(), "good");
  });
}

TEST(RadarViewTask, SimulationRegistersBothViewsAtRunSystem)
{
  InViewTask(
      [] {
        EXPECT_EQ(U32Of("SVRD") & 0xFF, 0u);
        Set([] { U32Item("CCST", STATE_SIMULATION); });
        Mail(CMD_ID_RUN_SYSTEM);
        EXPECT_EQ(U32Of("SVRD") & 0xFF, 1u);
        EXPECT_EQ(U32Of("SVRC") & 0xFF, 1u);
        EXPECT_EQ(S32Of("SZRC"), 40);
      },
      0);
}

TEST(RadarViewTask, AChirpRadarThatNeverConnectedTakesItsViewsDown)
{
  InViewTask(
      [] {
        Set([] { U32Item("SRCX", TRUE); });
        EXPECT_EQ(U32Of("SVRD") & 0xFF, 1u) << "connected: the views exist";
        Set([] { U32Item("SRCX", FALSE); });
        EXPECT_EQ(U32Of("SVRD") & 0xFF, 0u);
        EXPECT_EQ(U32Of("SVRC") & 0xFF, 0u);
      },
      83);
}

TEST(RadarViewTask, PredicatesOfTheRadarPanes)
{
  InViewTask([] {
    EXPECT_TRUE(T_RADAR_bIsMyRadarView(RADAR_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
    EXPECT_TRUE(T_RADAR_bIsMyRadarView(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
    EXPECT_FALSE(T_RADAR_bIsMyRadarView(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
    EXPECT_FALSE(T_RADAR_bIsMyRadarView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW));
    EXPECT_TRUE(T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
    Set([] {
      U32Item("CVEW", RADAR_PLUS_CHART_VIEW_PRIORITY);
      U32Item("CVAS", SPLIT_RIGHT_WINDOW);
    });
    EXPECT_TRUE(T_RADAR_bIsMyRadarSplitView(UNKNOWN_VIEW));
    EXPECT_TRUE(T_RADAR_bIsMyRadarInfoView(RADAR_PLUS_CHART_VIEW_PRIORITY));
    EXPECT_FALSE(T_RADAR_bIsMyRadarSplitView(RADAR_VIEW_PRIORITY));
  });
}

TEST(RadarCursor, TheFirstKeyMakesItAtTheCentreAndMovesItOneStep)
{
  InViewTask([] {
    Boat(kLat, kLon, 0.0f);
    Key(0x10, CURSOR_NORTH, 1);
    EXPECT_EQ(U32Of("ICAC") & 0xFF, 1u);
    EXPECT_EQ(S32Of("ICPX"), 400);
    EXPECT_EQ(S32Of("ICPY"), 241);
    EXPECT_EQ(Click(), "good");
    Key(0x10, CURSOR_EAST, 150);
    EXPECT_EQ(S32Of("ICPX"), 600) << "a held key moves 200 pixels a step";
    EXPECT_EQ(Click(), "none") << "only a one-pixel step clicks";
    Key(0x10, CURSOR_EAST, 150);
    EXPECT_EQ(S32Of("ICPX"), 799 - 10) << "half the cursor's picture inside the window";
    for (int i = 0; i < 3; ++i) Key(0x10, CURSOR_SOUTH_WEST, 150);
    EXPECT_EQ(S32Of("ICPY"), 10);
    Key(0x8);
    EXPECT_EQ(U32Of("ICAC") & 0xFF, 0u) << "EXIT ends the cursor";
    EXPECT_EQ(Click(), "good");
  });
}

// Leaving the radar view leaves its cursor; a change between other views leaves the cursor alone,
// as the chart's "Cursor To" opens the chart view with the chart's cursor already active.
TEST(RadarCursor, AChangeOfViewLeavesTheCursorOnlyFromARadarView)
{
  InViewTask([] {
    Boat(kLat, kLon, 0.0f);
    Key(0x10, CURSOR_NORTH, 1);
    ASSERT_EQ(U32Of("ICAC") & 0xFF, 1u);
    Set([] { U32Item("CVEW", CHART_VIEW_PRIORITY); });
    EXPECT_EQ(U32Of("ICAC") & 0xFF, 0u) << "the radar view's cursor";
    Set([] { U32Item("CVEW", 20); });
    Set([] {
      U32Item("ICAC", TRUE);
      U32Item("CVEW", CHART_VIEW_PRIORITY);
    });
    EXPECT_EQ(U32Of("ICAC") & 0xFF, 1u) << "another view's cursor";
  });
}

TEST(RadarCursor, ItsPositionAgreesWithTheScaleTheHeadingAndAnIndependentInverse)
{
  InViewTask([] {
    const float heading = 30.0f;
    Boat(kLat, kLon, heading);
    Key(0x10, CURSOR_NORTH_EAST, 40);  // 80 pixels right and up
    Key(0x10, CURSOR_NORTH, 20);       // 40 more up
    const S32 dx = S32Of("ICPX") - 400, dy = S32Of("ICPY") - 240;
    ASSERT_EQ(dx, 80);
    ASSERT_EQ(dy, 120);
    // The range (3 nm) spans 240 pixels: distance and bearing from the boat.
    const double nmPerPixel = 3.0 / 240.0;
    const double metres = hypot(dx, dy) * nmPerPixel * 1852.0;
    EXPECT_NEAR(FloatOf("ICBD"), metres, nmPerPixel * 1852.0) << "within one pixel's worth";
    const double bearing = fmod(heading + atan2(dx, dy) * 180.0 / M_PI + 360.0, 360.0);
    EXPECT_NEAR(FloatOf("ICBH"), bearing, atan(1.0 / hypot(dx, dy)) * 180.0 / M_PI);
    double lat = 0, lon = 0;
    if (!Pyproj(S32Of("ICLN"), S32Of("ICLT"), &lat, &lon)) FAIL() << "python3-pyproj (scripts/deps.sh) could not be run";
    EXPECT_NEAR((FloatOf("ICTD") - lat) * 111320.0, 0.0, 1.0);
    EXPECT_NEAR((FloatOf("ICND") - lon) * 111320.0 * cos(lat * M_PI / 180.0), 0.0, 1.0);
    EXPECT_EQ(U32Of("ICLV") & 0xFF, 1u);
  });
}

TEST(RadarCursor, NorthUpMapsPixelsWithoutTheHeading)
{
  InViewTask([] {
    Set([] { U32Item("SRRO", 2); });
    Boat(kLat, kLon, 90.0f);
    const POINT boat = Mercator(kLat, kLon);
    Key(0x10, CURSOR_NORTH, 50);  // 100 pixels up
    EXPECT_NEAR(S32Of("ICLN"), boat.x, 1);
    EXPECT_GT(S32Of("ICLT"), boat.y);
    EXPECT_NEAR(FloatOf("ICBH"), 0.0f, 0.5f);
  });
}

TEST(RadarCursor, CrossingThe180thMeridianWraps)
{
  InViewTask(
      [] {
        Boat(0.0, 179.99, 90.0f, 24.0f);  // east up: the cursor's north is east
        const POINT boat = Mercator(0.0, 179.99);
        Key(0x10, CURSOR_NORTH, 100);  // 200 pixels: 20 nm east
        const double east = 200.0 * 24.0 / 240.0 * 1852.0;
        const S32 x = S32Of("ICLN");
        EXPECT_LT(x, 0) << "wrapped to the west";
        EXPECT_NEAR((double)x, boat.x + east - 40076600.0, 0.01 * east);
        EXPECT_GT(FloatOf("ICND"), -180.0f);
        EXPECT_LT(FloatOf("ICND"), -179.0f);
      },
      10);
}

TEST(RadarCursor, WithoutPositionOrScaleItStaysAwayAndClicksBad)
{
  InViewTask([] {
    Key(0x10, CURSOR_NORTH, 1);
    EXPECT_EQ(Click(), "bad") << "no position";
    EXPECT_EQ(U32Of("ICAC", 0) & 0xFF, 0u);
    // The position in metres without one in degrees: no scale to place the cursor by.
    const POINT mm = Mercator(kLat, kLon);
    Set([&] {
      S32Item("ILAT", mm.y), S32Item("ILON", mm.x);
      FloatItem("IHDG", 0.0f);
      FloatItem("CRRG", 3.0f);
    });
    Key(0x10, CURSOR_NORTH, 1);
    EXPECT_EQ(Click(), "bad") << "no scale";
    EXPECT_EQ(U32Of("ICAC", 0) & 0xFF, 0u);
  });
}

TEST(RadarCursor, SnappedOnAWaypointItStaysWithinTenPixels)
{
  InViewTask([] {
    Boat(kLat, kLon, 0.0f);
    const POINT boat = Mercator(kLat, kLon);
    const float ppm = T_RADAR_fCalcPixelsPerMM();
    ASSERT_GT(ppm, 0.0f);
    // A waypoint 60 pixels north of the boat.
    T_NAV_vInitTracksWaypointsRoutes();
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT, w.u8Icon = 3;
    w.pt = POINT{boat.x, boat.y + (S32)lroundf(60.0f / ppm)};
    strncpy(w.sName, "SNAP", sizeof w.sName);
    *T_NAV_pGetWaypoint(5) = w;
    T_NAV_TWR_vHashWaypoints();
    T_NAV_TWR_vInitialScan();
    Key(0x10, CURSOR_NORTH, 27);  // 54 pixels: 6 from the waypoint
    EXPECT_EQ(T_RADAR_u32CursorWaypoint(), 5u);
    EXPECT_EQ(S32Of("ICPY"), 240 + 60) << "moved onto the waypoint";
    EXPECT_EQ(S32Of("ICLT"), w.pt.y);
    for (int i = 1; i <= 9; ++i) {
      Key(0x10, CURSOR_EAST, 1);
      EXPECT_EQ(T_RADAR_u32CursorWaypoint(), 5u) << i << " pixels away";
      EXPECT_EQ(S32Of("ICPX"), 400 + i) << "the cursor moves freely while snapped";
    }
    Key(0x10, CURSOR_EAST, 10);  // 20 more pixels
    EXPECT_EQ(T_RADAR_u32CursorWaypoint(), 0xFFFFu) << "released beyond 10 pixels";
  });
}

TEST(RadarReadouts, NumberTexts)
{
  struct Case {
    void (*format)(char*, U32, float);
    float value;
    const char* text;
  };
  const Case cases[] = {
      {T_RADAR_vFormatVrm, 10.0f, "10.000"},       {T_RADAR_vFormatVrm, 10.5f, "10"},
      {T_RADAR_vFormatVrm, 0.25f, "0.250"},        {T_RADAR_vFormatRingInterval, 0.0625f, "0.062"},
      {T_RADAR_vFormatRingInterval, 0.375f, "0.375"}, {T_RADAR_vFormatRingInterval, 6.0f, "6"},
      {T_RADAR_vFormatRingInterval, 0.25f, "0.25"}, {T_RADAR_vFormatRingInterval, 1.5f, "1.5"},
      {T_RADAR_vFormatRange, 0.125f, "0.125"},     {T_RADAR_vFormatRange, 0.75f, "0.75"},
      {T_RADAR_vFormatRange, 0.5f, "0.5"},         {T_RADAR_vFormatRange, 24.0f, "24"},
      {T_RADAR_vFormatEbl, 359.6f, "0\xBA"},       {T_RADAR_vFormatEbl, -10.0f, "350\xBA"},
      {T_RADAR_vFormatEbl, 45.2f, "45\xBA"},
  };
  for (const Case& c : cases) {
    char t[32];
    c.format(t, sizeof t, c.value);
    EXPECT_STREQ(t, c.text) << c.value;
  }
}

TEST(RadarReadoutLayout, BoxesAlongTheBottomOfEitherPane)
{
  Fonts();
  InViewTask([] {
    Canvas none(800, 480, 0x1234);
    H_DATABASE_vDeleteEntry(FCC("CRGN"));
    Set([] {
      FloatItem("CRRG", 0.0f);
      U32Item("SRRI", 0);  // 2 rings of a range of 0
    });
    // No gain, no markers, no ring interval: nothing drawn and no height.
    EXPECT_EQ(T_RADAR_vDrawReadoutInfoBox(none.bmp, 0, -1), 0);
    EXPECT_EQ(none.count(0x1234), 800 * 480);
    EXPECT_GE(T_RADAR_vComputeLeftReadoutBoxWidth(), 145);

    Set([] {
      U32Item("CRGN", 55);
      FloatItem("CRRG", 3.0f);
      U32Item("SRRI", 7);
      FloatItem("CRV1", 10.5f);
      U32Item("CVEW", RADAR_PLUS_CHART_VIEW_PRIORITY);
      S32Item("SZRC", 40);
      U32Item("SDBO", DATA_BOXES_OFF);
    });
    Canvas c(800, 480, 0x1234);
    EXPECT_EQ(T_RADAR_vDrawReadoutInfoBox(c.bmp, 0, -1), 88) << "gain and EBL/VRM 1 stacked";
    EXPECT_NE(c.at(323, 10), 0x1234) << "the left boxes start at 323";
    EXPECT_EQ(c.at(322, 10), 0x1234);
    EXPECT_NE(c.at(796, 10), 0x1234) << "the range box ends at 797";
    EXPECT_EQ(c.at(320, 100), 0x1234) << "nothing above the two boxes";
    EXPECT_TRUE(T_RADAR_bGainBoxActive());
    EXPECT_TRUE(T_RADAR_bEblVrm1BoxActive());
    EXPECT_GE(T_RADAR_vComputeRadarRangeWidth(), 145u);
    EXPECT_GE(T_RADAR_vComputeVRMWidth(0), 145u);
    Set([] { U32Item("SDBO", DATA_BOXES_OFF); });
    EXPECT_EQ(T_RADAR_s32CalculateSplitPosition(800, 40), 320);
  });
}

// The chirp radar's range box shows its range and ring interval as fractions ("1 1/2", "1/4"):
// the box is wide enough for the label and those texts side by side, not for the shorter decimals.
TEST(RadarReadoutLayout, TheChirpRangeBoxFitsItsFractions)
{
  Fonts();
  InViewTask(
      [] {
        Set([] {
          FloatItem("CRRG", 1.5f);
          U32Item("SRRI", 7);  // 6 rings of 1/4 nm
        });
        const FONT_DEF* font = myriad_pro_bold_size14_font_def_ptr;
        const U32 units = G_STRING_u32GetWidth(font, H_DATABASE_pcUnitsString(U_NAUT_MILES_M, 0));
        EXPECT_GE(T_RADAR_vComputeRadarRangeWidth(), G_STRING_u32GetWidth(font, "Radar:") + G_STRING_u32GetWidth(font, "1 1/2") + units + 10);
        EXPECT_GE(T_RADAR_vComputeRingIntervalWidth(), G_STRING_u32GetWidth(font, "Ring:") + G_STRING_u32GetWidth(font, "1/4") + units + 10);
      },
      83);
}

TEST(RadarFrame, ReadyShowsTheBackgroundWithoutEchoes)
{
  Fonts();
  InViewTask([] {
    Set([] {
      U32Item("SRBS", FALSE);
      U32Item("SRRI", 4);  // 4 rings
      FloatItem("CRRG", 1.0f);
      U32Item("CRSE", RADAR_STATE_READY);
    });
    RADAR_IMAGE_DATA_STRUCT* pic = T_RADAR_pShownPictureForTest();
    memset(pic->Data.u8ImageLayout, 5, sizeof pic->Data.u8ImageLayout);
    Canvas c(800, 480, 0x1234);
    WINDOW_SPECIFICATION w = {};
    w.currentLayer = RADAR_VIEW_PRIORITY;
    w.drawWindowType = SPLIT_FULL_WINDOW;
    w.drawWindow = {0, 479, 799, 0};
    T_RADAR_vDrawView(c.bmp, &w);
    for (PIXEL y = 241; y <= 479; ++y) {
      EXPECT_EQ(c.at(399, y), 0x0700) << y;
      EXPECT_EQ(c.at(400, y), 0x0700) << y;
    }
    for (int d : {120, 240, 360, 480}) {
      EXPECT_EQ(c.at(400 + d / 2, 240), 0xFFFF) << d;
      EXPECT_EQ(c.at(400 + (d - 1) / 2, 240), 0xFFFF) << d - 1;
    }
    EXPECT_EQ(c.count(0xFFE2), 0) << "no echoes while only ready";
    EXPECT_EQ(c.at(450, 300), 0) << "the background's black";

    Set([] { U32Item("CRSE", RADAR_STATE_ACTIVE); });
    T_RADAR_vDrawView(c.bmp, &w);
    EXPECT_EQ(c.at(450, 300), 0xFFE2) << "transmitting: sample 5 in palette 1";
    EXPECT_EQ(c.at(400, 300), 0xFFE2) << "the echoes over the heading line";
  });
}

// The stand-in's scene at 3 nm at scene time t, through the pulse picture builder, as the frames'
// picture.
void ScenePicture(double t)
{
  std::unique_ptr<RADAR_RAW_DATA_STRUCT> store(new RADAR_RAW_DATA_STRUCT());
  U8 packed[RADAR_PULSE_SAMPLES / 2];
  for (U32 sweep = 0; sweep < RADAR_PULSE_SWEEPS; ++sweep) {
    // One sample a pixel: the 512 samples of a sweep reach 512 / 240 of the range.
    radar_scene::Sweep(sweep, RADAR_PULSE_SWEEPS, RADAR_PULSE_SAMPLES, 3 * 1852.0 * 512 / 240, t, packed);
    for (U32 b = 0; b < sizeof packed; ++b) {
      store->u8Data[sweep][2 * b] = (U8)(packed[b] >> 4);
      store->u8Data[sweep][2 * b + 1] = (U8)(packed[b] & 15);
    }
  }
  T_RADAR_DATA_vBuildPulsePicture(store.get(), T_RADAR_pShownPictureForTest());
}

// One frame of the full radar view, or of the radar pane of the chart and radar view at 40 %.
void Frame(Canvas& c, bool combination = false)
{
  WINDOW_SPECIFICATION w = {};
  w.currentLayer = combination ? RADAR_PLUS_CHART_VIEW_PRIORITY : RADAR_VIEW_PRIORITY;
  w.activeWindow = w.drawWindowType = combination ? SPLIT_RIGHT_WINDOW : SPLIT_FULL_WINDOW;
  w.drawWindow = {combination ? 320 : 0, 479, 799, 0};
  T_RADAR_vDrawView(c.bmp, &w);
}

// Pixels of the frame in an echo colour of pulse palette 1 (samples 1 to 6, and 7 to 15) lying
// outside (or inside) the range dial, 240 pixels about the boat at (cx, cy).
int Echoes(const Canvas& c, PIXEL cx, PIXEL cy, bool outside)
{
  int n = 0;
  for (PIXEL y = 0; y < 480; ++y)
    for (PIXEL x = 0; x < 800; ++x) {
      const COLOR v = c.at(x, y);
      const S32 dx = x - cx, dy = y - cy;
      n += (v == 0xFFE2 || v == 0x4F2B) && (dx * dx + dy * dy > 240 * 240) == outside;
    }
  return n;
}

// The stand-in's scene at 3 nm, frozen, through the pulse picture builder into the shown picture,
// drawn in the full view with the bearing scale, both markers and every readout box: the golden
// tests/golden/radar/radar_view_160.png, reviewed by looking at it. The scene's shore reaches past
// the range (the sweeps cover 512 / 240 of it): what lies beyond the dial is not shown.
TEST(RadarFrame, GoldenOfTheSceneWithMarkersAndReadouts)
{
  Fonts();
  InViewTask([] {
    Set([] {
      U32Item("SRRI", 7);  // 3 nm, 6 rings
      FloatItem("CRRG", 3.0f);
      U32Item("CRGN", 60);
      FloatItem("CRE1", 45.0f), FloatItem("CRV1", 1.5f);
      FloatItem("CRE2", 300.0f), FloatItem("CRV2", 2.25f);
      U32Item("CRSE", RADAR_STATE_ACTIVE);
    });
    ScenePicture(0);
    Canvas c(800, 480, 0x1234);
    Frame(c);
    EXPECT_EQ(Echoes(c, 400, 240, true), 0);
    EXPECT_GT(Echoes(c, 400, 240, false), 10000);
    EXPECT_TRUE(GOLDEN_Matches(c.bmp, "radar_view_160"));
  });
}

// The targets moving on their tracks: in pictures of successive times the echo of each lies within
// 2 pixels of where its track puts it (range x 240 / 'CRRG' pixels from the centre, the heading 0).
TEST(RadarFrame, MovingTargetsLieOnTheirTracks)
{
  InViewTask([] {
    Set([] {
      U32Item("SRRI", 7);
      FloatItem("CRRG", 3.0f);
      U32Item("SRRR", FALSE);
      U32Item("SRBS", FALSE);
      U32Item("CRSE", RADAR_STATE_ACTIVE);
    });
    const double range = 3 * 1852.0;
    for (double t : {0.0, 100.0, 200.0}) {
      ScenePicture(t);
      Canvas c(800, 480, 0x1234);
      Frame(c);
      for (const radar_scene::Target& g : radar_scene::kTargets) {
        const double ex = 400 + (g.x0 + g.vx * t) * 240 / range, ey = 240 + (g.y0 + g.vy * t) * 240 / range;
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = (int)ey - 12; y <= (int)ey + 12; ++y)
          for (int x = (int)ex - 12; x <= (int)ex + 12; ++x)
            if (c.at(x, y) == 0x4F2B) sx += x, sy += y, ++n;  // samples 9 to 15 in palette 1
        ASSERT_GT(n, 0) << "no echo near " << ex << "," << ey << " at " << t;
        EXPECT_NEAR(sx / n, ex, 2.0) << t;
        EXPECT_NEAR(sy / n, ey, 2.0) << t;
      }
    }
  });
}

// The radar pane of the chart and radar view: the picture about the pane's middle (column 560),
// nothing left of the pane, the readout boxes from 323 on (tests/golden/radar/radar_view_60.png).
TEST(RadarFrame, GoldenOfTheRadarPaneOfTheCombinationView)
{
  Fonts();
  InViewTask([] {
    Set([] {
      U32Item("CVEW", RADAR_PLUS_CHART_VIEW_PRIORITY);
      U32Item("CVAS", SPLIT_RIGHT_WINDOW);
      U32Item("SRRI", 7);
      FloatItem("CRRG", 3.0f);
      U32Item("CRGN", 60);
      U32Item("CRSE", RADAR_STATE_ACTIVE);
    });
    ScenePicture(0);
    Canvas c(800, 480, 0x1234);
    Frame(c, true);
    for (PIXEL y = 0; y < 480; ++y) EXPECT_EQ(c.at(319, y), 0x1234) << "the chart pane is left alone, row " << y;
    EXPECT_EQ(c.at(559, 300), 0x0700);
    EXPECT_EQ(c.at(560, 300), 0x0700);
    EXPECT_EQ(Echoes(c, 560, 240, true), 0);
    EXPECT_GT(Echoes(c, 560, 240, false), 10000);
    EXPECT_TRUE(GOLDEN_Matches(c.bmp, "radar_view_60"));
  });
}

U32 g_seconds = 1000;
U32 Seconds() { return g_seconds; }

// The chirp radar's full view: its gain, sea and rain gauges (gain 0 "Auto", sea 25, rain 100)
// and the pause of a timed transmission in the pane (tests/golden/radar/radar_view_chirp.png);
// then the connection being made: "Connecting" for 40 s after the request, "No Connection" after.
TEST(RadarFrame, ChirpGaugesAndPaneDialogs)
{
  Fonts();
  InViewTask(
      [] {
        Set([] {
          H_DATABASE_bUpdateValueBoolean(FCC("SRCX"), TRUE, P_NORMAL);
          U32Item("CRSE", 0);  // ready
          U32Item("SRRI", 9);
          FloatItem("CRRG", 3.0f);
          U32Item("CRGN", 0), U32Item("CRSC", 25), U32Item("SRFC", 100);
          U32Item("CRTP", 125);
        });
        Canvas c(800, 480, 0x0000);
        Frame(c);
        EXPECT_TRUE(GOLDEN_Matches(c.bmp, "radar_view_chirp"));

        T_RADAR_vSetSecondsClockForTest(Seconds);
        Set([] {
          U32Item("CRTP", 0);
          U32Item("SRGG", 0);
          U32Item("CRSE", 5);  // standby
        });
        T_RADAR_vConnectToRadar();
        auto frame = [](U32 after) {
          g_seconds = 1000 + after;
          Canvas f(800, 480, 0x0000);
          Frame(f);
          std::vector<COLOR> px;
          for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) px.push_back(f.at(x, y));
          return px;
        };
        const std::vector<COLOR> connecting = frame(0), still = frame(40), lost = frame(41);
        EXPECT_EQ(connecting, still);
        EXPECT_NE(connecting, lost);
        Set([] { U32Item("CRSE", 3); });  // gone: no connection either way
        EXPECT_EQ(lost, frame(0));
        T_RADAR_vSetSecondsClockForTest(nullptr);
      },
      83);
}

// AIS targets with the AIS overlay on: a ship reported at the position of the scene's still target
// (700 m west, 600 m north of the boat) is drawn on its echo, the view turned by the heading
// (tests/golden/radar/radar_view_ais.png).
TEST(RadarFrame, AnAisTargetIsDrawnOnItsEcho)
{
  Fonts();
  InViewTask([] {
    const U32 now = 500000;
    Set([&] {
      U32Item("SRRI", 7);
      U32Item("CRSE", RADAR_STATE_ACTIVE);
      U32Item("SAIS", TRUE);
      U32Item("IDTM", now);
    });
    Boat(kLat, kLon, 0.0f);
    ScenePicture(0);
    const radar_scene::Target& still = radar_scene::kTargets[2];
    ais_DeviceInfo d{};
    d.aisInfo.validTarget = TRUE;
    d.aisInfo.MMSI = 366000003;
    d.aisInfo.Latitude = kLat + still.y0 / 1852.0 / 60.0;
    d.aisInfo.Longitude = kLon + still.x0 / 1852.0 / 60.0 / cos(kLat * M_PI / 180.0);
    d.aisInfo.ShipType = 80;
    d.ReceiveLastTime = (UT_TIMEOFS)now;
    L_MUTEX_LockWait(RES_AIS_DATA);
    *g_NMEA_pAisTable = AISPOOL{};
    g_NMEA_pAisTable->TargetStruct[0] = d;
    g_NMEA_pAisTable->NumOfTargets = 1;
    L_MUTEX_Unlock(RES_AIS_DATA);
    Canvas c(800, 480, 0x1234);
    Frame(c);
    // The ship's hull colour (that of its class) about the echo's pixel.
    const COLOR hull = (COLOR)((0x1e >> 3) << 11 | (0xa0 >> 2) << 5 | (0x3a >> 3));
    const double ex = 400 + still.x0 * 240 / (3 * 1852.0), ey = 240 + still.y0 * 240 / (3 * 1852.0);
    int l = 800, r = -1, b = 480, t = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x)
        if (c.at(x, y) == hull) l = std::min(l, x), r = std::max(r, x), b = std::min(b, y), t = std::max(t, y);
    ASSERT_GE(r, 0) << "no ship drawn";
    EXPECT_NEAR((l + r) / 2.0, ex, 3.0);
    EXPECT_NEAR((b + t) / 2.0, ey, 3.0);
    EXPECT_TRUE(GOLDEN_Matches(c.bmp, "radar_view_ais"));
    L_MUTEX_LockWait(RES_AIS_DATA);
    *g_NMEA_pAisTable = AISPOOL{};
    L_MUTEX_Unlock(RES_AIS_DATA);
  });
}

// ---- Range markers ----

// The marker items registered in the hot menu of pane "view/split": "title" for an action,
// "title[1,2]" for an action list, each with its priority.
std::vector<std::string> MarkerItems(const std::vector<nav_mail::Mail>& mail, const std::string& pane)
{
  std::vector<std::string> out;
  for (const nav_mail::MenuMail& m : nav_mail::MenuItems(mail)) {
    if (m.place != "hot:" + pane) continue;
    std::string s = m.title + " " + std::to_string((int)m.d.menuPriority);
    if (m.d.control == M_ACTION_LIST) {
      const M_ACTION_LIST_PARAMETERS& a = m.d.parameters.actionList;
      s += " [";
      for (U32 k = 0; k < a.numberChoices; ++k) s += std::string(k ? "," : "") + a.pActionListChoices[k][0];
      s += "]";
    }
    out.push_back(s);
  }
  return out;
}

std::vector<std::string> MarkerKeyRegistrations(const std::vector<nav_mail::Mail>& mail)
{
  std::vector<std::string> out;
  for (const MSG_REGISTER_FOR_KEYS& r : nav_mail::KeyRegistrations(mail)) {
    char b[48];
    snprintf(b, sizeof b, "%#x/%d", (unsigned)r.keys, (int)r.usage);
    out.push_back(b);
  }
  return out;
}

// Runs body in the radar view task with the range at 6 nm and the registrations recorded.
void WithMarkers(std::function<void(nav_mail::Recorder&)> body, U32 model = 6)
{
  InViewTask(
      [&] {
        nav_mail::Recorder rec;
        rec.Start();
        Set([] { FloatItem("CRRG", 6.0f); });
        rec.Drain();
        body(rec);
        rec.Stop();
      },
      model);
}

TEST(RadarMarkers, MenuItemsFollowTheMarkersAndTheFamily)
{
  struct Row {
    U32 model;
    bool one, two;
    std::vector<std::string> items;
  };
  const Row rows[] = {
      {6, false, false, {"Create EBL/VRM1 107"}},
      {6, true, false, {"Create EBL/VRM2 108", "Edit EBL/VRM 109", "Delete EBL/VRM 110"}},
      {83, true, false, {"Edit EBL/VRM 109", "Delete EBL/VRM 110"}},
      {83, false, true, {"Create EBL/VRM1 107", "Edit EBL/VRM 109", "Delete EBL/VRM 110"}},
      {10, true, true, {"Edit EBL/VRM 109 [1,2]", "Delete EBL/VRM 110 [1,2]"}},
  };
  WithMarkers([&](nav_mail::Recorder& rec) {
    const std::string full = std::to_string(RADAR_VIEW_PRIORITY) + "/" + std::to_string(SPLIT_FULL_WINDOW);
    const std::string pane = std::to_string(RADAR_PLUS_CHART_VIEW_PRIORITY) + "/" + std::to_string(SPLIT_RIGHT_WINDOW);
    for (const Row& r : rows) {
      Set([&] {
        U32Item("SRMC", r.model);
        FloatItem("CRE1", r.one ? 45.0f : 999.0f), FloatItem("CRV1", r.one ? 1.0f : 999.0f);
        FloatItem("CRE2", r.two ? 90.0f : 999.0f), FloatItem("CRV2", r.two ? 2.0f : 999.0f);
      });
      rec.Drain();
      T_RADAR_vSetupEblVrmMenus();
      const std::vector<nav_mail::Mail> mail = rec.Drain();
      EXPECT_EQ(r.items, MarkerItems(mail, full)) << "model " << r.model << " markers " << r.one << r.two;
      EXPECT_EQ(r.items, MarkerItems(mail, pane)) << "model " << r.model << " markers " << r.one << r.two;
    }
  });
}

TEST(RadarMarkers, CreateStepAcceptAndRestore)
{
  WithMarkers([](nav_mail::Recorder& rec) {
    T_RADAR_vHandleEblVrm1();
    EXPECT_EQ(Click(), "good");
    const std::vector<nav_mail::Mail> start = rec.Drain();
    EXPECT_EQ((std::vector<std::string>{"0x208/7", "0x10/7"}), MarkerKeyRegistrations(start))
        << "EXIT and INFO, then CURSOR, with dialog-box precedence";
    EXPECT_EQ((std::vector<std::string>{"275"}), nav_mail::Layers(start, CMD_ID_REGISTER_LAYER));
    EXPECT_EQ(T_RADAR_pViewState()->u8EblVrm.load(), 1u);

    Key(0x200);  // INFO
    EXPECT_FLOAT_EQ(FloatOf("CRE1"), 10.0f);
    EXPECT_FLOAT_EQ(FloatOf("CRV1"), 1.98f);
    EXPECT_EQ(T_RADAR_pViewState()->u8EblVrm.load(), 0u);
    const std::vector<nav_mail::Mail> done = rec.Drain();
    EXPECT_EQ((std::vector<U32>{0x218}), nav_mail::KeyReleases(done));
    EXPECT_EQ((std::vector<std::string>{"275", "275R"}), nav_mail::Layers(done, CMD_ID_UNREGISTER_LAYER));
    const std::string full = std::to_string(RADAR_VIEW_PRIORITY) + "/" + std::to_string(SPLIT_FULL_WINDOW);
    EXPECT_EQ((std::vector<std::string>{"Create EBL/VRM2 108", "Edit EBL/VRM 109", "Delete EBL/VRM 110"}),
              MarkerItems(done, full));

    // Four steps east, then INFO.
    T_RADAR_vHandleEditEblVrm();
    Click();
    for (int k = 0; k < 4; ++k) {
      Key(0x10, CURSOR_EAST, 1);
      EXPECT_EQ(Click(), "good");
    }
    Key(0x200);
    EXPECT_FLOAT_EQ(FloatOf("CRE1"), 11.40625f);

    // Past the range: the VRM stops at the range with a bad click; EXIT restores and writes.
    T_RADAR_vHandleEditEblVrm1();
    Click();
    Key(0x10, CURSOR_NORTH, 1000);
    EXPECT_EQ(Click(), "bad");
    EXPECT_FLOAT_EQ(T_RADAR_pViewState()->fVrm[0].load(), 6.0f);
    Key(0x10, CURSOR_SOUTH, 2000);
    EXPECT_EQ(Click(), "bad");
    EXPECT_FLOAT_EQ(T_RADAR_pViewState()->fVrm[0].load(), 0.0f);
    Key(0x10, CURSOR_WEST, 32);  // 11.25 degrees back across north
    EXPECT_NEAR(T_RADAR_pViewState()->fEbl[0].load(), 0.15625f, 1e-4);
    Key(0x10, CURSOR_WEST, 1);
    EXPECT_NEAR(T_RADAR_pViewState()->fEbl[0].load(), 359.8047f, 1e-3);
    Key(0x20);  // another key: logged, bad then good, the range left alone
    EXPECT_EQ(Click(), "both");
    EXPECT_FLOAT_EQ(FloatOf("CRRG"), 6.0f);
    Key(0x8);  // EXIT
    EXPECT_FLOAT_EQ(FloatOf("CRE1"), 11.40625f);
    EXPECT_FLOAT_EQ(FloatOf("CRV1"), 1.98f);

    // Delete: 999 in both, good.
    rec.Drain();
    T_RADAR_vHandleDeleteEblVrm();
    EXPECT_EQ(Click(), "good");
    EXPECT_FLOAT_EQ(FloatOf("CRE1"), 999.0f);
    EXPECT_FLOAT_EQ(FloatOf("CRV1"), 999.0f);
    EXPECT_EQ((std::vector<std::string>{"Create EBL/VRM1 107"}), MarkerItems(rec.Drain(), full));
  });
}

TEST(RadarMarkers, NotStartedOutsideARadarPaneOrWithoutARange)
{
  WithMarkers([](nav_mail::Recorder& rec) {
    Set([] { U32Item("CVEW", CHART_VIEW_PRIORITY); });
    rec.Drain();
    T_RADAR_vHandleEblVrm1();
    EXPECT_EQ(Click(), "bad");
    EXPECT_EQ(T_RADAR_pViewState()->u8EblVrm.load(), 0u);
    const std::vector<nav_mail::Mail> mail = rec.Drain();
    EXPECT_TRUE(MarkerKeyRegistrations(mail).empty());
    for (const nav_mail::Mail& m : mail) EXPECT_NE(m.cmd, CMD_ID_HIDE_MENU) << "the menus stay";

    Set([] {
      U32Item("CVEW", RADAR_VIEW_PRIORITY);
      H_DATABASE_vDeleteEntry(FCC("CRRG"));
    });
    T_RADAR_vHandleEblVrm1();
    EXPECT_EQ(Click(), "bad") << "no range: the marker stays absent";
    EXPECT_FLOAT_EQ(FloatOf("CRE1"), 999.0f);
    Key(0x200);
    EXPECT_FLOAT_EQ(FloatOf("CRE1"), 999.0f);
  });
}

TEST(RadarMarkers, InfoOnTheCursorDropsTheFirstFreeMarker)
{
  WithMarkers([](nav_mail::Recorder&) {
    Key(0x200);
    EXPECT_EQ(Click(), "bad") << "no cursor";
    Set([] {
      U32Item("ICAC", TRUE);
      FloatItem("IHDG", 30.0f);
      FloatItem("ICBH", 100.0f);
      FloatItem("ICBD", (float)dConvertToInternal(1.5, D_DISTANCE, U_NAUT_MILES));
    });
    Key(0x200);
    EXPECT_EQ(Click(), "good");
    EXPECT_NEAR(FloatOf("CRE1"), 70.0f, 1e-4);
    EXPECT_NEAR(FloatOf("CRV1"), 1.5f, 1e-4);
    Set([] { FloatItem("ICBH", 10.0f); });
    Key(0x200);
    EXPECT_EQ(Click(), "good");
    EXPECT_NEAR(FloatOf("CRE2"), 340.0f, 1e-4) << "10 - 30 + 360";
    Key(0x200);
    EXPECT_EQ(Click(), "bad") << "both in use";
    EXPECT_NEAR(FloatOf("CRE1"), 70.0f, 1e-4);
  });
}

// ---- Sector blanking and heading line ----

TEST(RadarSectorAndHeading, ASectorDraggedAnticlockwiseIsStoredClockwise)
{
  WithMarkers([](nav_mail::Recorder&) {
    const RADAR_VIEW_STATE* st = T_RADAR_pViewState();
    T_RADAR_vHandleSectorBlanking();
    EXPECT_EQ(Click(), "good");
    EXPECT_TRUE(st->bSectorBlankingInProgress.load());
    Key(0x10, CURSOR_NORTH_EAST, 100);  // the start to 100
    Key(0x200);                         // now the end, from the start
    Key(0x10, CURSOR_WEST, 50);         // back past the start
    EXPECT_EQ(Click(), "good");
    Key(0x200);
    EXPECT_EQ(U32Of("SRSB"), 50u);
    EXPECT_EQ(U32Of("SRSE"), 100u);
    EXPECT_FALSE(st->bSectorBlankingInProgress.load());

    // An end brought back onto its start stores start = end.
    T_RADAR_vHandleSectorBlanking();
    Key(0x200);
    Key(0x10, CURSOR_EAST, 10);
    Key(0x10, CURSOR_SOUTH_WEST, 10);
    Key(0x200);
    EXPECT_EQ(U32Of("SRSB"), 50u);
    EXPECT_EQ(U32Of("SRSE"), 50u);

    // The start wraps below 0; another key clicks bad then good; EXIT restores.
    T_RADAR_vHandleSectorBlanking();
    Click();
    Key(0x10, CURSOR_WEST, 60);
    Key(0x20);
    EXPECT_EQ(Click(), "both");
    Key(0x200);
    Key(0x10, CURSOR_NORTH, 5);  // no step
    Key(0x10, CURSOR_EAST, 20);
    Key(0x200);
    EXPECT_EQ(U32Of("SRSB"), 1014u) << "50 - 60 + 1024";
    EXPECT_EQ(U32Of("SRSE"), 1034u - 1024u);
    T_RADAR_vHandleSectorBlanking();
    Key(0x10, CURSOR_EAST, 3);
    Key(0x8);
    EXPECT_EQ(U32Of("SRSB"), 1014u);
    EXPECT_EQ(U32Of("SRSE"), 10u);

    Click();
    T_RADAR_vHandleClearSectorBlanking();
    EXPECT_EQ(Click(), "good");
    EXPECT_EQ(U32Of("SRSB"), 0u);
    EXPECT_EQ(U32Of("SRSE"), 0u);
  });
}

TEST(RadarSectorAndHeading, HeadingLineStepsWrapPerFamilyAndAreSentOnEveryKey)
{
  struct Step {
    U32 key;
    CURSOR_POSITION cursor;
    U32 count;
    S32 live;  // 'CRHA' after the key
    const char* click;
  };
  struct Row {
    U32 model;
    S32 start;
    std::vector<Step> steps;
    S32 stored;  // 'SRHA' after the last key
  };
  const Row rows[] = {
      {6, 0, {{0x10, CURSOR_WEST, 1, 1023, "good"}, {0x10, CURSOR_SOUTH_EAST, 2, 1, "good"}, {0x200, CURSOR_UP, 0, 1, "good"}}, 1},
      {6, 1020, {{0x10, CURSOR_NORTH, 3, 1020, "good"}, {0x10, CURSOR_EAST, 5, 1, "good"}, {0x8, CURSOR_UP, 0, 1020, "good"}}, 1020},
      {83, 1795, {{0x10, CURSOR_EAST, 1, 1800, "good"}, {0x10, CURSOR_NORTH_EAST, 1, -1795, "good"},
                  {0x10, CURSOR_WEST, 1, 1800, "good"}, {0x20, CURSOR_UP, 0, 1800, "both"},
                  {0x200, CURSOR_UP, 0, 1800, "good"}}, 1800},
  };
  WithMarkers([&](nav_mail::Recorder&) {
    for (const Row& r : rows) {
      Set([&] {
        U32Item("SRMC", r.model);
        S32Item("SRHA", r.start);
      });
      Click();
      T_RADAR_vHandleAdjustHeadingLine();
      EXPECT_EQ(Click(), "good");
      for (const Step& k : r.steps) {
        Key(k.key, k.cursor, k.count);
        EXPECT_EQ(S32Of("CRHA"), k.live) << "model " << r.model << " key " << k.key << " " << k.cursor;
        EXPECT_EQ(Click(), k.click);
      }
      EXPECT_EQ(S32Of("SRHA"), r.stored) << "model " << r.model;
    }
  });
}

TEST(RadarSectorAndHeading, NoEditStartsOutsideARadarPane)
{
  WithMarkers([](nav_mail::Recorder& rec) {
    Set([] {
      U32Item("CVEW", RADAR_PLUS_CHART_VIEW_PRIORITY);
      U32Item("CVAS", SPLIT_LEFT_WINDOW);
      S32Item("SRHA", 7);
    });
    rec.Drain();
    for (auto action : {T_RADAR_vHandleSectorBlanking, T_RADAR_vHandleAdjustHeadingLine, T_RADAR_vHandleEblVrm1}) {
      action();
      EXPECT_EQ(Click(), "bad");
    }
    const std::vector<nav_mail::Mail> mail = rec.Drain();
    for (const nav_mail::Mail& m : mail) EXPECT_NE(m.cmd, CMD_ID_HIDE_MENU) << "the menus stay";
    EXPECT_TRUE(MarkerKeyRegistrations(mail).empty());
    EXPECT_FALSE(T_RADAR_pViewState()->bSectorBlankingInProgress.load());
    Key(0x10, CURSOR_EAST, 1);  // the chart pane's keys: none taken
    EXPECT_EQ(S32Of("CRHA"), -999999) << "nothing sent";
    EXPECT_EQ(S32Of("SRHA"), 7);
  });
}

// The editing overlays over the frozen scene at 3 nm: marker 2 being edited (its dashed bearing
// line at 120 degrees and its circle, marker 1 drawn as usual), then a sector being edited from
// 64 to 192 (its two white edges): the goldens radar_overlay_marker.png and
// radar_overlay_sector.png, reviewed by looking at them.
TEST(RadarFrame, GoldensOfTheEditingOverlays)
{
  Fonts();
  InViewTask([] {
    Set([] {
      U32Item("SRRI", 7);
      FloatItem("CRRG", 3.0f);
      U32Item("CRSE", RADAR_STATE_ACTIVE);
      FloatItem("CRE1", 45.0f), FloatItem("CRV1", 1.5f);
      FloatItem("CRE2", 110.0f), FloatItem("CRV2", 2.0f);
    });
    ScenePicture(0);
    WINDOW_SPECIFICATION w = {};
    w.currentLayer = RADAR_VIEW_PRIORITY;
    w.activeWindow = w.drawWindowType = SPLIT_FULL_WINDOW;
    w.drawWindow = {0, 479, 799, 0};

    T_RADAR_vHandleEditEblVrm2();
    Key(0x10, CURSOR_EAST, 28);  // 110 + 9.84375 degrees
    Canvas marker(800, 480, 0x1234);
    Frame(marker);
    T_RADAR_vDrawRadarOverlayLayer(marker.bmp, &w);
    EXPECT_TRUE(GOLDEN_Matches(marker.bmp, "radar_overlay_marker"));
    Key(0x200);

    T_RADAR_vHandleSectorBlanking();
    Key(0x10, CURSOR_EAST, 64);
    Key(0x200);
    Key(0x10, CURSOR_EAST, 128);
    Canvas sector(800, 480, 0x1234);
    Frame(sector);
    T_RADAR_vDrawRadarOverlayLayer(sector.bmp, &w);
    EXPECT_TRUE(GOLDEN_Matches(sector.bmp, "radar_overlay_sector"));
    Key(0x8);
  });
}

// The bearing index of every pixel of the shaded disc agrees with the bearing itself, except
// where the single-precision table puts a pixel lying within a millionth of a turn of a step's
// bound on the other side.
TEST(RadarSectorAndHeading, BearingIndexOfEveryPixelOfTheDisc)
{
  EXPECT_EQ(T_RADAR_u32BearingIndex(0, 5), 0u);
  EXPECT_EQ(T_RADAR_u32BearingIndex(5, 0), 256u);
  EXPECT_EQ(T_RADAR_u32BearingIndex(0, -5), 512u);
  EXPECT_EQ(T_RADAR_u32BearingIndex(-5, 0), 768u);
  EXPECT_EQ(T_RADAR_u32BearingIndex(7, 7), 128u);
  EXPECT_EQ(T_RADAR_u32BearingIndex(-7, 7), 896u);
  int off = 0;
  for (S32 dy = -239; dy <= 239; ++dy)
    for (S32 dx = -239; dx <= 239; ++dx) {
      if (dx * dx + dy * dy < 4 || dx * dx + dy * dy > 57600) continue;
      double turns = atan2((double)dx, (double)dy) / (2 * M_PI);
      if (turns < 0) turns += 1;
      const double exact = turns * 1024;
      const U32 k = T_RADAR_u32BearingIndex(dx, dy);
      if (k == (U32)floor(exact)) continue;
      ++off;
      EXPECT_LT(fabs(exact - lround(exact)), 1e-3) << dx << "," << dy << " index " << k << " of " << exact;
    }
  EXPECT_LT(off, 50);
}

}  // namespace radar_view_test
