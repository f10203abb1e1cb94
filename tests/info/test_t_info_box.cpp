// Data-box drawing and the data-box layers: bar placement and styles, dashes and font fallback
// of a box, the column's place on the screen, its frame lines, and the compass tape and
// cross-track strip read back from the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "canvas.h"
#include "g_color.h"
#include "h_database.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_info_readout.h"
#include "t_info_seam.h"
#include "text_env.h"
#include "u_convert.h"

// Registered during static initialisation, so before the tests run; GoogleTest takes ownership of
// the object.
static ::testing::Environment* const s_tInfoBoxEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

// The time-of-day panel belongs to the navigation screens: here it records where it was asked for.
struct TimePanel {
  // Held by value, because the caller's anchor is reached through a pointer that need not outlive
  // the call.
  POINT anchor;
  S32 width, height;
};
// Shared by the whole file, so a test that counts panels must clear it before drawing.
static std::vector<TimePanel> s_timePanels;
static void s_recordTimePanel(BITMAP*, POINT* pptAnchor, U32, U32 u32Width, U32 u32Height)
{
  s_timePanels.push_back({*pptAnchor, (S32)u32Width, (S32)u32Height});
}
// Static storage keeps the table alive after its address has been handed to the seam.
static const T_INFO_NAVBOX_CALLS s_navBoxes = {.pfnRenderTimeOnlyZorbInfoBox = s_recordTimePanel,
                                               .pfnAddAmPm = nullptr, .pfnGetCorvioActiveStr = nullptr};
// The comma expression makes the installing call part of a static initialiser, so the table is in
// place before a test draws. The bool has no other use.
[[maybe_unused]] static const bool s_bNavBoxes = (T_INFO_SEAM_vSetNavBoxes(&s_navBoxes), true);

namespace {

// Checks for untouched pixels rely on nothing drawn having this colour.
const COLOR kBackground = 0x1234;

// Looks the colour up at the time of the call, so expected values follow the palette in force.
COLOR Entry(U32 n) { return gCOLOR_pcolColorTable[n]; }

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override
  {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    // The reset comes before the palette, because T_INFO_vSetInfoPalette writes entries of this
    // same table.
    COLOR_vResetTable();
    T_INFO_vSetInfoPalette(0);
    Set(FCC("YUDP"), U_METRES);
  }
  static void Set(FOURCHARID key, U32 v) { H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
  static void Float(FOURCHARID key, F32 v, DATA_TYPE t, U32 timeout = DB_NEVER_STALE)
  {
    H_DATABASE_bUpdateEverythingFloat(key, v, P_NORMAL, t, nullptr, timeout);
  }
  // Selection and Shows build the two links from a slot to its reading: a slot such as SIS3 names
  // the box BDEP, and BDEP names the live item IDEP. A box needs both links, and the item itself,
  // to have a value.
  static void Selection(FOURCHARID key, FOURCHARID box) { H_DATABASE_bUpdateEverythingU32(key, box, P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE); }
  static void Shows(FOURCHARID box, FOURCHARID live) { H_DATABASE_bUpdateEverythingU32(box, live, P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE); }
  // Columns [first, last] where a row holds the colour; {-1, -1} when none.
  static std::pair<int, int> Span(const Canvas& c, int y, COLOR color)
  {
    // Records just the outermost matches, so a gap inside the span goes unnoticed.
    int first = -1, last = -1;
    for (int x = 0; x < c.bmp->pixels_wide; x++)
      if (c.at(x, y) == color) last = x, first = first < 0 ? x : first;
    return {first, last};
  }
};

}  // namespace

TEST_F(Boxes, BarPlacementAndStyles)
{
  Canvas page(800, 100, kBackground);
  T_INFO_vDrawInfoBar(page.bmp, 50, 20, -100, 0, IBS_BLACK_BAR);  // counted from the right edge
  // 800 - 100 = 700 is the left edge, and a width of 50 ends at column 749.
  EXPECT_EQ(Span(page, 5, Entry(131)), std::make_pair(700, 749));
  Canvas raised(100, 100, kBackground);
  T_INFO_vDrawInfoBar(raised.bmp, 10, 20, 0, 10, IBS_RED_BAR);  // one pixel over on both sides
  // The bar asks for rows 10 to 29. One extra pixel at each end makes that 9 to 30, so rows 8 and
  // 31 must stay background.
  EXPECT_EQ(raised.at(0, 9), Entry(132));
  EXPECT_EQ(raised.at(0, 30), Entry(132));
  EXPECT_EQ(raised.at(0, 31), kBackground);
  EXPECT_EQ(raised.at(0, 8), kBackground);
  struct Case {
    INFO_BOX_STYLE style;
    U32 entry;
  };
  // Each style gets a fresh canvas, and the pixel read is near the middle of the bar, away from
  // rounded corners and borders.
  for (const Case& c : {Case{IBS_WHITE_BAR, 128}, Case{IBS_ALWAYS_WHITE_BAR, 35}, Case{IBS_ORNAX_LIGHT_GRAY_BAR, 236},
                        Case{IBS_ORNAX_DARK_GRAY_BAR, 238}, Case{IBS_ORNAX_VELTRANE_YELLOW_BAR, 241},
                        Case{IBS_DK_GRAY_ROUNDED_BAR, 130}}) {
    Canvas one(60, 40, kBackground);
    T_INFO_vDrawInfoBar(one.bmp, 40, 30, 5, 0, c.style);
    EXPECT_EQ(one.at(25, 15), Entry(c.entry)) << c.style;
  }
  for (INFO_BOX_STYLE none : {IBS_NONE, IBS_GRAY_ROUNDED_BORDER_SANS_BACKGROUND}) {
    Canvas one(60, 40, kBackground);
    T_INFO_vDrawInfoBar(one.bmp, 40, 30, 5, 0, none);
    EXPECT_EQ(one.count(kBackground), 60 * 40);
  }
  // half transparent: the background keeps its share
  Canvas glass(60, 40, 0x0000);
  T_INFO_vSetAlpha(128);
  T_INFO_vDrawInfoBar(glass.bmp, 40, 30, 5, 0, IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR);
  // The alpha is held apart from the drawing call and so had to be set first. The expected colour
  // comes from the blend helper with the same weight of 128.
  EXPECT_EQ(glass.at(25, 15), G_BMP_colorBlendWeight(Entry(238), 0x0000, 128));
}

TEST_F(Boxes, GrayBorderInvertsInThe360Pane)
{
  Canvas plain(60, 40, kBackground);
  T_INFO_vDrawInfoBar(plain.bmp, 40, 30, 5, 0, IBS_GRAY_ROUNDED_BORDER);
  EXPECT_EQ(plain.at(25, 0), Entry(130));
  EXPECT_EQ(plain.at(25, 15), Entry(128));
  // The same style now swaps its colours: the border goes from entry 130 to 128 and the inside
  // from 128 to 131.
  Set(FCC("CVEW"), SONAR_PPI_DISPLAY_VIEW_PRIORITY);
  Canvas sweep(60, 40, kBackground);
  T_INFO_vDrawInfoBar(sweep.bmp, 40, 30, 5, 0, IBS_GRAY_ROUNDED_BORDER);
  EXPECT_EQ(sweep.at(25, 0), Entry(128));
  EXPECT_EQ(sweep.at(25, 15), Entry(131));
  EXPECT_TRUE(T_INFO_bIsMssView());
  // In the split view the answer depends on the active window as well, so it turns true once CVAS
  // names the right one.
  Set(FCC("CVEW"), SONAR_PPI_PLUS_2D_VIEW_PRIORITY);
  EXPECT_FALSE(T_INFO_bIsMssView());  // only its right pane
  EXPECT_TRUE(T_INFO_bIsMssSplit());
  Set(FCC("CVAS"), SPLIT_RIGHT_WINDOW);
  EXPECT_TRUE(T_INFO_bIsMssView());
}

TEST_F(Boxes, InvalidOrMissingItemsShowDashes)
{
  const FONT_DEF* f62 = T_INFO_pFont(62);
  const FONT_DEF* f17 = T_INFO_pFont(17);
  // The returned width tells which text was drawn and in which face. With a requested width of 0
  // it is the text's own width, with a floor of 4 here; a requested 158 comes back as 158 even for
  // dashes.
  const S32 dashes = (S32)G_STRING_u32GetWidth(f62, "---");
  Canvas page(400, 120, kBackground);
  EXPECT_EQ(T_INFO_nDrawInfoBox(page.bmp, 0, 94, 0, 0, FCC("NONE"), f62, f17, IBS_NONE, INSTRUMENTATION_JUSTIFY_RIGHT, 0),
            std::max(4, dashes));
  // A time-out of 1 against a clock running 100 seconds ahead makes this valid reading stale.
  Float(FCC("IDEP"), 123.4f, D_DEPTH, 1);
  time_t (*later)(void) = [] { return time(nullptr) + 100; };
  H_DATABASE_vSetClockForTest(later);
  EXPECT_EQ(T_INFO_nDrawInfoBox(page.bmp, 0, 94, 0, 0, FCC("IDEP"), f62, f17, IBS_NONE, INSTRUMENTATION_JUSTIFY_RIGHT, 0),
            std::max(4, dashes));
  // The real clock must return before the remaining checks, or their readings would be judged by
  // the shifted time.
  H_DATABASE_vSetClockForTest(nullptr);
  EXPECT_EQ(T_INFO_nDrawInfoBox(page.bmp, 158, 94, 0, 0, FCC("INVL"), f62, f17, IBS_NONE, INSTRUMENTATION_JUSTIFY_RIGHT, 0),
            158);
  // the autopilot's paused navigation dashes the cross-track error
  Set(FCC("SUDS"), U_KM);
  Float(FCC("IXTE"), 12, D_DISTANCE);
  // The error stored above is valid and never stale, so the dashes must come from these two items.
  Set(FCC("IPUF"), 1);
  Set(FCC("IPMD"), 3);
  // "12.0" is wider than 158 pixels in the 62-pixel face: the dashes come in the 44-pixel one
  EXPECT_EQ(T_INFO_nDrawInfoBox(page.bmp, 0, 94, 0, 0, FCC("IXTE"), f62, f17, IBS_NONE, INSTRUMENTATION_JUSTIFY_RIGHT, 0),
            (S32)G_STRING_u32GetWidth(T_INFO_pFont(44), "---"));
}

TEST_F(Boxes, FiveCharacterValueFallsBackToASmallerFace)
{
  // The base is a whole multiple of 86400 and therefore midnight UTC; the added 10 hours and 35
  // minutes give "10:35".
  const time_t t = 1700006400 + 10 * 3600 + 35 * 60;
  Set(FCC("SITF"), 4);
  H_DATABASE_bUpdateEverythingU32(FCC("ITMO"), (U32)t, P_NORMAL, D_DATETIME, nullptr, DB_NEVER_STALE);
  Canvas page(400, 120, kBackground);
  const S32 w = T_INFO_nDrawInfoBox(page.bmp, 0, 94, 0, 0, FCC("ITMO"), T_INFO_pFont(71), T_INFO_pFont(17), IBS_NONE,
                                    JUSTIFY_LEFT, 0);
  // The caller passed the 71-pixel face, so a width measured in the 44-pixel one proves the
  // fallback.
  EXPECT_EQ(w, (S32)G_STRING_u32GetWidth(T_INFO_pFont(44), "10:35"));
  // the timer item always uses the 44-pixel face
  H_DATABASE_bUpdateEverythingS32(FCC("ITAW"), 65, P_NORMAL, D_TIME, nullptr, DB_NEVER_STALE);
  // 65 seconds read "1:05", four characters, so the smaller face here is not due to the
  // five-character rule.
  EXPECT_EQ(T_INFO_nDrawInfoBox(page.bmp, 0, 94, 0, 0, FCC("ITAW"), T_INFO_pFont(71), T_INFO_pFont(17), IBS_NONE,
                                JUSTIFY_LEFT, 0),
            (S32)G_STRING_u32GetWidth(T_INFO_pFont(44), "1:05"));
}

TEST_F(Boxes, BleBatteryAtZeroTurnsTheBarRed)
{
  H_DATABASE_bUpdateEverythingU32(FCC("IBRB"), 0, P_NORMAL, D_PERCENT, nullptr, DB_NEVER_STALE);
  Canvas red(200, 100, kBackground);
  T_INFO_nDrawInfoBox(red.bmp, 158, 60, 0, 0, FCC("IBRB"), T_INFO_pFont(32), T_INFO_pFont(14), IBS_WHITE_BAR,
                      INSTRUMENTATION_JUSTIFY_RIGHT, 0);
  EXPECT_EQ(red.at(2, 30), Entry(132));
  // 1 is the smallest value above zero. The caller asks for a white bar both times, so the red
  // came from the reading.
  H_DATABASE_bUpdateValueU32(FCC("IBRB"), 1, P_NORMAL);
  Canvas white(200, 100, kBackground);
  T_INFO_nDrawInfoBox(white.bmp, 158, 60, 0, 0, FCC("IBRB"), T_INFO_pFont(32), T_INFO_pFont(14), IBS_WHITE_BAR,
                      INSTRUMENTATION_JUSTIFY_RIGHT, 0);
  EXPECT_EQ(white.at(2, 30), Entry(128));
}

TEST_F(Boxes, ColumnTakesTheLeftEdgeOnlyWhenBoxesAreShown)
{
  Float(FCC("IDEP"), 3, D_DEPTH);
  Shows(FCC("BDEP"), FCC("IDEP"));
  // A selection of 0 means the box is off. Clearing both sets ensures that the one slot filled
  // below is the sole reason for a column.
  for (FOURCHARID k : fcidSelectionSonar) Selection(k, 0);
  for (FOURCHARID k : fcidSelectionNavigation) Selection(k, 0);
  Set(FCC("CVEW"), SONAR_VIEW_PRIORITY);
  Set(FCC("SDBO"), DATA_BOXES_ON);
  EXPECT_EQ(T_INFO_u32XOrigin(), 0u);  // every selection "Off"
  // This one slot completes the chain from SIS3 through BDEP to IDEP, enough to reserve the
  // column's 160 pixels.
  H_DATABASE_bUpdateValueU32(FCC("SIS3"), FCC("BDEP"), P_NORMAL);
  EXPECT_EQ(T_INFO_u32XOrigin(), 160u);
  H_DATABASE_bUpdateValueU32(FCC("SDBO"), DATA_BOXES_OVERLAY, P_NORMAL);
  EXPECT_EQ(T_INFO_u32XOrigin(), 0u);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), ZORB_DIGIT_VIEW_PRIORITY, P_NORMAL);
  EXPECT_EQ(T_INFO_u32XOrigin(), 300u);  // the big-digit views whatever the option
  H_DATABASE_bUpdateValueU32(FCC("SDBO"), DATA_BOXES_ON, P_NORMAL);
  // The casts give the list elements one common type, which the braced list in a range-for needs.
  for (U32 view : {(U32)CAPTURE_REVIEW_VIEW_PRIORITY, (U32)SONAR_FLASHER_ICE_PRIORITY, (U32)NMEA2K_DATA_VIEW, 4u}) {
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), view, P_NORMAL);
    EXPECT_EQ(T_INFO_u32XOrigin(), 0u) << view;
  }
  // only box 3: its band is 189..290
  EXPECT_EQ(T_INFO_nBoxWidth_Common(0, 150, fcidSelectionSonar), 0);
  // The first two arguments are a span of rows, and the width counts when the span overlaps a used
  // band. Rows 0 to 200 reach into 189..290; 0 to 150 stop short of it, and 291 to 480 start just
  // past it.
  EXPECT_EQ(T_INFO_nBoxWidth_Common(0, 200, fcidSelectionSonar), 162);
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(291, 480), 0);
  // The entry holds a null renderer, yet it counts as a box because its type is D_POINTER.
  H_DATABASE_bUpdateEverythingVoidPointer(FCC("BPOS"), nullptr, P_NORMAL, D_POINTER, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateValueU32(FCC("SIS1"), FCC("BPOS"), P_NORMAL);
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(400, 480), 162);  // a renderer counts
}

TEST_F(Boxes, ColumnFrameLinesAroundDrawnBoxes)
{
  // One message is reused for both mails. RUN_SYSTEM has to go first, since the task drops
  // settings news until it is running.
  MESSAGE_NEW_DATA on = {};
  on.Header.Cmd = CMD_ID_RUN_SYSTEM;
  T_INFO_vHandleMail(&on.Header);  // running: settings news are followed
  on.Header.Cmd = CMD_ID_NEW_DATA, on.FourCharId = FCC("SDBO"), on.dbValue.u32Val = DATA_BOXES_ON;
  T_INFO_vHandleMail(&on.Header);
  Float(FCC("IDEP"), 3, D_DEPTH);
  Shows(FCC("BDEP"), FCC("IDEP"));
  H_DATABASE_bUpdateEverythingVoidPointer(FCC("BPOS"), nullptr, P_NORMAL, D_POINTER, nullptr, DB_NEVER_STALE);
  // The 480 rows split into five boxes of 96. Box 1 has rows 384 to 479 and box 5 rows 0 to 95,
  // which puts the checked boundaries at 383, 287 and 191. The mix covers a pair of drawn
  // neighbours and a drawn box on either side of an empty one.
  const FOURCHARID sel[] = {FCC("BPOS"), FCC("BDEP"), 0, FCC("BDEP"), 0};
  for (int k = 0; k < 5; k++) Selection(fcidSelectionSonar[k], sel[k]);
  Set(FCC("CVEW"), SONAR_VIEW_PRIORITY);
  Canvas page(800, 480, kBackground);
  WINDOW_SPECIFICATION w = {};
  w.currentLayer = SONAR_VIEW_PRIORITY;
  w.u32User = 0;
  T_INFO_vDrawInfoLayer_Instrumentation_SonarView(page.bmp, &w);
  // a renderer without a function draws nothing but counts as drawn
  EXPECT_EQ(page.at(158, 430), Entry(239));
  EXPECT_EQ(page.at(100, 430), kBackground);
  EXPECT_EQ(page.at(10, 383), Entry(236));  // between boxes 1 and 2
  EXPECT_NE(page.at(2, 383), Entry(236));  // that pair runs from x 4
  // Next to an empty box the line starts at the very edge and takes entry 239, unlike the line
  // between two drawn boxes.
  EXPECT_EQ(page.at(2, 287), Entry(239));   // box 2 above an empty box
  EXPECT_EQ(page.at(158, 240), kBackground);  // box 3 empty
  EXPECT_EQ(page.at(2, 191), Entry(239));   // box 4 below an empty box
  EXPECT_EQ(page.at(158, 140), Entry(239));
}

TEST_F(Boxes, CompassTapeWithoutAndWithTheColumn)
{
  Set(FCC("SUHD"), U_DEG_TRUE);
  // 358.6 is shown as 359, which is why north lies one degree to the right of the centre.
  Float(FCC("IHDG"), 358.6f, D_HEADING);
  // The overlay option reserves no column, so the tape is centred on the full page at 800 / 2 =
  // 400.
  Set(FCC("SDBO"), DATA_BOXES_OVERLAY);
  Set(FCC("CVEW"), CHART_INSTRUMENT_VIEW_PRIORITY);
  WINDOW_SPECIFICATION w = {};
  w.currentLayer = CHART_INSTRUMENT_VIEW_PRIORITY;
  Canvas page(800, 480, kBackground);
  T_INFO_vDrawCompassAndXte(page.bmp, &w);
  // 4 pixels per degree; heading 359 at the centre: north one degree right of the red mark
  EXPECT_EQ(page.at(400, 420), Entry(132));
  EXPECT_EQ(page.at(404, 410), Entry(35));
  EXPECT_EQ(page.at(404 + 40, 430), Entry(35));  // 10 degrees: 4 by 41
  EXPECT_NE(page.at(404 + 40, 445), Entry(35));
  EXPECT_EQ(page.at(404 + 120, 435), Entry(35));  // 030: 6 by 45
  // with the column: 9 pixels per degree from the tape centre at 159 + 321
  Float(FCC("IDEP"), 3, D_DEPTH);
  Shows(FCC("BDEP"), FCC("IDEP"));
  Selection(FCC("SIS1"), FCC("BDEP"));
  H_DATABASE_bUpdateValueU32(FCC("SDBO"), DATA_BOXES_ON, P_NORMAL);
  // The positions below hold for a column of 160 pixels, so the test stops here if the origin
  // differs.
  ASSERT_EQ(T_INFO_u32XOrigin(), 160u);
  Canvas narrow(800, 480, kBackground);
  T_INFO_vDrawCompassAndXte(narrow.bmp, &w);
  EXPECT_EQ(narrow.at(480, 420), Entry(132));
  EXPECT_EQ(narrow.at(489, 410), Entry(35));
  // Ten degrees at 9 pixels each put this mark 90 to the right of north; at the wide scale the
  // same mark was 40 away.
  EXPECT_EQ(narrow.at(489 + 90, 430), Entry(35));
  EXPECT_EQ(narrow.at(100, 420), kBackground);  // nothing over the column
}

TEST_F(Boxes, CrossTrackBoatAgainstTheLimit)
{
  Set(FCC("CVEW"), CHART_INSTRUMENT_VIEW_PRIORITY);
  Set(FCC("INIP"), 1);
  // The limit that the boat's offset is measured against. An error of 50 is half of it and moves
  // the boat 163 pixels, from 400 to 563. An error of 250 exceeds it, so the boat turns red and
  // stops at 762, or at 37 on the other side.
  Float(FCC("SNAO"), 100, D_DISTANCE);
  WINDOW_SPECIFICATION w = {};
  w.currentLayer = CHART_INSTRUMENT_VIEW_PRIORITY;
  // The hulls of the dark and the red boat pictures (#1e1e1e and #e00000).
  const COLOR boat = (COLOR)((0x1e >> 3) << 11 | (0x1e >> 2) << 5 | (0x1e >> 3)), red = (COLOR)((0xe0 >> 3) << 11);
  struct Case {
    F32 xte;
    bool present;  // SNAO item
    COLOR color;
    int centre;
  };
  for (const Case& c : {Case{50, true, boat, 563}, Case{0, true, boat, 400}, Case{-250, true, red, 37},
                        Case{250, true, red, 762}, Case{5, false, red, 762}}) {
    // The deleted limit stays deleted for later passes, so this case has to come last. Without the
    // item an error of just 5 is already drawn as over the limit.
    if (!c.present) H_DATABASE_vDeleteEntry(FCC("SNAO"));
    Float(FCC("IXTE"), c.xte, D_DISTANCE);
    Canvas page(800, 480, kBackground);
    T_INFO_vDrawCompassAndXte(page.bmp, &w);
    const auto span = Span(page, 40, c.color);
    // Span gives -1 when the colour is absent; stopping here avoids averaging a position that does
    // not exist.
    ASSERT_GE(span.first, 0) << c.xte;
    EXPECT_NEAR((span.first + span.second) / 2.0, c.centre, 1.0) << c.xte;
  }
}

TEST_F(Boxes, BigDigitPanelsShowTheTimeWhereAnItemIsMissing)
{
  Float(FCC("IDEP"), 12.5f, D_DEPTH);
  Float(FCC("ITMP"), 18.0f, D_TEMPERATURE);
  Set(FCC("CVEW"), ZORB_DIGIT_VIEW_PRIORITY);
  Canvas page(800, 480, kBackground);
  WINDOW_SPECIFICATION w = {};
  w.currentLayer = ZORB_DIGIT_VIEW_PRIORITY;
  // Other tests may have recorded panels already, and the count below must cover this drawing
  // alone.
  s_timePanels.clear();
  T_INFO_vDrawInfoLayer_Instrumentation_SonarView(page.bmp, &w);
  ASSERT_EQ(s_timePanels.size(), 1u);  // no speed sensor: the bottom panel
  EXPECT_EQ(s_timePanels[0].anchor.y, 0);
  EXPECT_EQ(s_timePanels[0].width, 300);
  EXPECT_EQ(s_timePanels[0].height, 160);
  EXPECT_EQ(page.at(10, 180), Entry(238));  // the temperature panel's background
  // The recorder stands in for the time panel and paints nothing, so its 160 rows keep the
  // background.
  EXPECT_EQ(page.at(150, 80), kBackground);
  EXPECT_EQ(page.at(500, 250), kBackground);  // nothing right of the panels
}

TEST_F(Boxes, OverlayOptionWritesTheOverlayOfTheView)
{
  MESSAGE_NEW_DATA on = {};
  on.Header.Cmd = CMD_ID_RUN_SYSTEM;
  T_INFO_vHandleMail(&on.Header);
  on.Header.Cmd = CMD_ID_NEW_DATA, on.FourCharId = FCC("SDBO"), on.dbValue.u32Val = DATA_BOXES_OVERLAY;
  T_INFO_vHandleMail(&on.Header);
  Float(FCC("IDEP"), 37.5f, D_DEPTH);
  Shows(FCC("BDEP"), FCC("IDEP"));
  Float(FCC("ISPD"), 2.5f, D_SPEED);
  Shows(FCC("BSPD"), FCC("ISPD"));
  // Pairs each view with the overlay function that the layer is expected to call; null means that
  // the view has none.
  struct Case {
    LAYER_ID view;
    void (*overlay)(BITMAP*, LAYER_ID);
  } cases[] = {{SONAR_VIEW_PRIORITY, T_INFO_vDrawSonarDataBoxOverlay},
               {CHART_VIEW_PRIORITY, T_INFO_vDrawChartDataBoxOverlay},
               {(LAYER_ID)4, nullptr}};
  for (const Case& c : cases) {
    Set(FCC("CVEW"), c.view);
    Canvas layer(800, 480, kBackground), alone(800, 480, kBackground);
    WINDOW_SPECIFICATION w = {};
    w.currentLayer = c.view;
    T_INFO_vDrawInfoLayer_Instrumentation_SonarView(layer.bmp, &w);
    // Drawing the overlay directly gives the reference page. For a view without one the page stays
    // blank, so the layer must leave its own page blank too.
    if (c.overlay) c.overlay(alone.bmp, c.view);
    EXPECT_EQ(layer.changed(kBackground), alone.changed(kBackground)) << c.view;
    // Guards against an empty match: two blank pages would agree above, so a view with an overlay
    // must have changed some pixels.
    EXPECT_EQ(c.overlay == nullptr, layer.changed(kBackground).empty()) << c.view;
    EXPECT_EQ(layer.at(158, 430), kBackground) << "no box column with the overlay";
  }
}
