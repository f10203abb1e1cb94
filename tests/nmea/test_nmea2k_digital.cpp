// The readout windows and dials of the NMEA 2000 gauge pages, read from a journal of the draw
// calls they make: where each text lands and at what size, the value texts by type and data id,
// dates and times, the dashes for missing values, and the ticks, labels, needles and fills of
// the dials.
#include <math.h>

#include <string>
#include <vector>

#include "g_fixnum.h"
#include "g_truetype.h"
#include "nmea2k_digital.h"
#include "nmea2k_gauge_fixture.h"
#include "u_nav.h"

namespace n2k_digital_test {

using nmea2k_test::Nmea2kGauge;
using nmea2k_test::SetBool;
// For unsigned items. A negative setting, such as the time zone, goes through the store's signed
// update instead.
void Set(const char* key, U32 v) { nmea2k_test::SetU32(key, v); }

// One recorded draw call. Kind 'i' is a picture placed without rotation. Coordinates are kept as
// the drawing code passed them, so tests can check them directly.
struct Call {
  char kind;  // 't' text, 'n' fixed-width number, 'r' rotated text, 'p' rotated picture, 's' sector, '3'/'1' part
  std::string text;
  POINT at{}, centre{};
  // The font size for texts, the radius for a sector, and zero for pictures.
  U32 size = 0;
  double angle = 0;  // radians for rotations, the end angle for a sector
  // Serves as an identity only: tests compare the address to tell which image was drawn.
  const void* picture = nullptr;
};
// Global because the recording functions capture nothing and so cannot reach a local or member
// journal. The fixture empties it before each test.
std::vector<Call> g_calls;

// Entries are matched by position, so their order must follow the members of N2K_DRAW_CALLS. The
// bitmap and colour are ignored, which is why tests can pass a null bitmap. Points are copied,
// since the caller's may be locals that are gone when the test looks at them.
const N2K_DRAW_CALLS kJournal = {
    [](BITMAP*, const char* t, const POINT* a, COLOR, U32 s) { g_calls.push_back({'t', t, *a, {}, s}); },
    [](BITMAP*, const char* t, const POINT* a, COLOR, U32 s) { g_calls.push_back({'n', t, *a, {}, s}); },
    [](BITMAP*, const char* t, const POINT* a, const POINT* c, double r, COLOR, U32 s) {
      // The angle comes before the size in the draw call but after it in Call, so the two change
      // places here.
      g_calls.push_back({'r', t, *a, *c, s, r});
    },
    [](BITMAP*, const IMAGE32* p, const POINT* a, const POINT* c, double r) { g_calls.push_back({'p', "", *a, *c, 0, r, p}); },
    [](BITMAP*, const IMAGE32* p, const POINT* a, U32 radius, float, float end, const POINT* c, S32) {
      // Keeps the end angle and drops the start. The end is in degrees, unlike the rotations,
      // which are in radians.
      g_calls.push_back({'s', "", *a, *c, radius, end, p});
    },
    [](BITMAP*, const IMAGE32* p, const POINT* a, float, float) { g_calls.push_back({'3', "", *a, {}, 0, 0, p}); },
    [](BITMAP*, const IMAGE* p, const POINT* a, float, float) { g_calls.push_back({'1', "", *a, {}, 0, 0, p}); },
    [](BITMAP*, const IMAGE32* p, const POINT* a) { g_calls.push_back({'i', "", *a, {}, 0, 0, p}); },
};

// Measures with fixed-width digits, as 'n' texts are drawn. Titles, units and other 't' texts need
// the ordinary width function, or the expected positions would not match.
U32 NumberWidth(const std::string& t, U32 size) { return G_TRUETYPE_u32GetWidthNumWidthFixed(t.c_str(), size, TTF_STYLE_REGULAR); }

// Three windows: a value right-justified at x 182 beside a left title at 8 (fitted within 110
// pixels), one centred at 344 under a centred title (never fitted), one at x 400 whose value may
// take the 60 pixels between its title at 300 and its unit at 360.
tGAUGE_TEXT Window(U32 tx, FONT_JUSTFIED tj, U32 ux, U32 dx, FONT_JUSTFIED dj)
{
  // Fields not set below stay zero. Title and unit share the line at 40, while the value has its
  // own at 120.
  tGAUGE_TEXT w = {};
  w.u32tfont = 20, w.u32tx = tx, w.u32ty = 40, w.tJustified = tj;
  // The unit is right-justified in all three windows, so ux is where its text ends, not where it
  // begins.
  w.u32ufont = 16, w.u32ux = ux, w.u32uy = 40, w.uJustified = RIGHT_JUSTFIED;
  w.u32dfont = 60, w.u32dx = dx, w.u32dy = 120, w.dJustified = dj;
  return w;
}

class Nmea2kDigital : public Nmea2kGauge {
 protected:
  static void SetUpTestSuite()
  {
    Nmea2kGauge::SetUpTestSuite();
    // Font measuring must work before a test runs, because both the placement code and the
    // expected values depend on text widths.
    ASSERT_TRUE(G_TRUETYPE_bInit());
  }
  void SetUp() override
  {
    Nmea2kGauge::SetUp();
    windows[0] = Window(8, LEFT_JUSTFIED, 170, 182, RIGHT_JUSTFIED);
    windows[1] = Window(344, CENTER_JUSTFIED, 400, 344, CENTER_JUSTFIED);
    windows[2] = Window(300, LEFT_JUSTFIED, 360, 400, RIGHT_JUSTFIED);
    wnd.Initiaze(windows, 3, nullptr, 0);
    // The journal outlives a single test, so calls recorded by the previous one are dropped here.
    g_calls.clear();
    N2K_DIGITAL_vSetDrawCallsForTest(&kJournal);
  }
  void TearDown() override
  {
    // The draw calls are replaced through a free function, not on the window object, so without
    // this the journal would stay in use after the test.
    N2K_DIGITAL_vSetDrawCallsForTest(nullptr);
    Nmea2kGauge::TearDown();
  }
  // The text a value of the type and data id shows in window 0 ("" when nothing is drawn).
  std::string Shown(DB_DATA_TYPE v, DATA_TYPE type, DATA_ID id = DI_SPEED_THROUGH_WATER)
  {
    // Cleared first, so that an empty result means this call drew nothing and an earlier text is
    // not returned by mistake.
    g_calls.clear();
    wnd.DrawValue(nullptr, &v, type, 0, id);
    return g_calls.empty() ? "" : g_calls.back().text;
  }
  std::string ShownFloat(float f, DATA_TYPE type, DATA_ID id = DI_SPEED_THROUGH_WATER)
  {
    DB_DATA_TYPE v = {};
    v.fVal = f;
    return Shown(v, type, id);
  }
  std::string ShownSeconds(U32 s, DATA_TYPE type, DATA_ID id)
  {
    // Times travel as whole seconds in the integer member; putting them in the float member would
    // give different bits.
    DB_DATA_TYPE v = {};
    v.u32Val = s;
    return Shown(v, type, id);
  }
  // Declared before wnd, which is handed this array, so the array is destroyed after the window.
  tGAUGE_TEXT windows[3];
  CDigitalWnd wnd;
};

TEST_F(Nmea2kDigital, ValuesArePlacedByTheirJustification)
{
  wnd.DrawValue(nullptr, 123.4f, 0);
  ASSERT_EQ(1u, g_calls.size());
  EXPECT_EQ('n', g_calls[0].kind) << "numbers take the fixed-width digits";
  EXPECT_EQ("123.4", g_calls[0].text);
  // Window 0 fits its value to the space available, so the width is measured at the size actually
  // drawn and not at the nominal 60.
  EXPECT_EQ(182, g_calls[0].at.x + (S32)NumberWidth("123.4", g_calls[0].size)) << "ends at 182";
  // Window heights count up from the bottom of a 480 pixel screen, while drawing counts down from
  // the top: 120 becomes 360.
  EXPECT_EQ(480 - 120, g_calls[0].at.y);
  wnd.DrawValue(nullptr, 123.4f, 1);
  // Half of the width is taken in whole pixels, as the placement does; rounding it otherwise could
  // miss by one.
  EXPECT_EQ(344, g_calls[1].at.x + (S32)(NumberWidth("123.4", 60) / 2)) << "centred at 344";
  EXPECT_EQ(60u, g_calls[1].size);
  g_calls.clear();
  // Index 7 is past the three windows, and the window object after it has no table at all. Both
  // must draw nothing instead of reading outside the array.
  wnd.DrawValue(nullptr, 1.0f, 7);  // beyond the table
  CDigitalWnd empty;
  empty.DrawValue(nullptr, 1.0f, 0);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Nmea2kDigital, AValueIsFittedAgainWhenItsLengthChanges)
{
  // Window 2 has 60 pixels for its value.
  wnd.DrawValue(nullptr, 9.9f, 2);
  const U32 three = g_calls.back().size;
  // "10.0" has four characters where "9.9" had three, and this change in length is what makes the
  // size be worked out again.
  wnd.DrawValue(nullptr, 10.0f, 2);
  const U32 four = g_calls.back().size;
  EXPECT_LE(NumberWidth("10.0", four), 60u);
  // One step larger must be too wide, which proves that the search stopped at the first size that
  // fits. Starting from 60 in steps of 2, the size stays even.
  EXPECT_GT(NumberWidth("10.0", four + 2), 60u) << "lowered by 2 until it fits";
  EXPECT_EQ(0u, (60 - four) % 2);
  EXPECT_LT(four, three);
  wnd.DrawValue(nullptr, 9.8f, 2);
  // The search starts again from 60. If it went on from the smaller four-character size, the
  // shorter text would stay small.
  EXPECT_EQ(three, g_calls.back().size) << "the nominal size is tried again at three characters";
  EXPECT_EQ(0u, (60 - three) % 2);
  // A centred title: never fitted, however wide.
  wnd.DrawValue(nullptr, 123456.7f, 1);
  EXPECT_EQ(60u, g_calls.back().size);
  // A text no size fits stops at size 1.
  wnd.DrawValue(nullptr, "88888888888888888888888888888888888888", 0, 2);
  EXPECT_GE(g_calls.back().size, 1u);
  // Stepping down by 2 from 60 can end at 2, or at the floor of 1, so either size is accepted.
  // Zero would make the text vanish.
  EXPECT_LE(g_calls.back().size, 2u);
}

TEST_F(Nmea2kDigital, TitlesAndUnits)
{
  wnd.DrawTitle(nullptr, "Water Temperature", 1);  // centred, longer than 5 characters
  EXPECT_LE(G_TRUETYPE_u32GetWidth("Water Temperature", g_calls.back().size, TTF_STYLE_REGULAR), 77u);
  // Centred titles are lowered in steps of 1, so one size more must already exceed the 77 pixels.
  EXPECT_GT(G_TRUETYPE_u32GetWidth("Water Temperature", g_calls.back().size + 1, TTF_STYLE_REGULAR), 77u);
  wnd.DrawTitle(nullptr, "Water Temperature", 0);
  EXPECT_EQ(20u, g_calls.back().size) << "a left title keeps its size";
  EXPECT_EQ(8, g_calls.back().at.x);
  wnd.DrawUnit(nullptr, "kn", 0);
  EXPECT_EQ(170, g_calls.back().at.x + (S32)G_TRUETYPE_u32GetWidth("kn", 16, TTF_STYLE_REGULAR));
  // Title and unit on one line: the 157 pixels from the title at 8 to the unit at 170, less 5.
  U32 t = 0, u = 0;
  const auto width = [](const char* text, U32 size) { return G_TRUETYPE_u32GetWidth(text, size, TTF_STYLE_REGULAR); };
  wnd.CalcFontSize(0, "Speed Through Water", "knots", &t, &u);
  EXPECT_EQ(16u, u) << "the unit keeps its size";
  EXPECT_LT(t, 20u);
  EXPECT_LE(width("Speed Through Water", t) + width("knots", 16), 157u) << t;
  // Here too the title gets the largest size that fits beside the unit: 170 - 8 - 5 leaves 157
  // pixels for both together.
  EXPECT_GT(width("Speed Through Water", t + 1) + width("knots", 16), 157u) << t;
  U32 t2 = 0, u2 = 0;
  wnd.CalcFontSize(0, "X", "Y", &t2, &u2);
  // "X" and "Y" would fit at the full 20, so getting the earlier small size back shows that the
  // texts were not measured again.
  EXPECT_EQ(t, t2) << "cached until cleared";
  wnd.RecalcTUVFontSizeEnable();
  wnd.CalcFontSize(0, "X", "Y", &t2, &u2);
  EXPECT_EQ(20u, t2);
  // Nothing fits in window 2's 55 pixels: the title stops at size 1.
  wnd.CalcFontSize(2, "Speed Through Water", "knots", &t, &u);
  // 360 - 300 - 5 leaves 55 pixels, too few for both texts. The search must end at 1 and not run
  // on to zero, which would wrap in an unsigned size.
  EXPECT_EQ(1u, t);
}

TEST_F(Nmea2kDigital, ValueTextsByTypeAndDataId)
{
  struct Case {
    const char* what;
    float value;
    DATA_TYPE type;
    DATA_ID id;
    const char* psi;  // 'SUPN' written first, or null
    const char* shown;
  };
  // Temperatures and headings lose their fraction without rounding, so 359.9 reads 359 and not
  // 360. Speeds drop the decimal from 1000 up, but 999.96 is still below that limit when the
  // format is chosen, so it prints as 1000.0.
  const Case cases[] = {
      {"temperature", 21.7f, D_TEMPERATURE, DI_SEA_TEMPERATURE, nullptr, "21"},
      {"negative temperature keeps its sign", -2.3f, D_TEMPERATURE, DI_SEA_TEMPERATURE, nullptr, "-2"},
      {"heading", 359.9f, D_HEADING, DI_HEADING_TRUE, nullptr, "359"},
      {"speed over 1000", 1005.3f, D_SPEED, DI_SPEED_THROUGH_WATER, nullptr, "1005"},
      {"speed rounding up to 1000", 999.96f, D_SPEED, DI_SPEED_THROUGH_WATER, nullptr, "1000.0"},
      {"engine rpm", 2450.7f, D_SPEED, DI_ENGINE0_RPM, nullptr, "2450"},
      {"barometer in PSI", 29.923f, D_PRESSURE, DI_BAROMETRIC_PRESSURE, "psi", "29.92"},
      {"barometer otherwise", 29.923f, D_PRESSURE, DI_BAROMETRIC_PRESSURE, "kpa", "29"},
  };
  for (const Case& c : cases) {
    // Compared as a string, because comparing two character pointers would compare addresses.
    if (c.psi) Set("SUPN", std::string(c.psi) == "psi" ? U_PSI : U_KPA);
    EXPECT_EQ(c.shown, ShownFloat(c.value, c.type, c.id)) << c.what;
  }
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The data id decides whether the seconds
  // appear, as both calls pass the same type.
  EXPECT_EQ("1:02", ShownSeconds(3725, D_LONG_TIME, DI_ENGINE_HOURS));
  EXPECT_EQ("1:02:05", ShownSeconds(3725, D_LONG_TIME, DI_TIME_TO_EMPTY));
  DB_DATA_TYPE n = {};
  n.s32Val = -12;
  EXPECT_EQ("-12", Shown(n, D_SIGNED32));
  // Positions other than the gateway GPS's draw nothing.
  EXPECT_EQ("", ShownFloat(1.0f, D_POSITION_LAT, DI_CURRENT_LOCAL_TIME));
}

TEST_F(Nmea2kDigital, MissingValuesShowDashes)
{
  DB_DATA_TYPE v = {};
  // All bits set, which reads as a NaN through the float member and as the largest number through
  // the unsigned one, so it covers both kinds of type.
  v.RawData = 0xFFFFFFFFu;
  for (DATA_TYPE t : {D_SPEED, D_TEMPERATURE, D_LONG_TIME, D_TIME, D_UNSIGNED32}) EXPECT_EQ("---", Shown(v, t)) << t;
  EXPECT_EQ("---", ShownFloat(NAN, D_SPEED));
  EXPECT_EQ("---", ShownFloat(INFINITY, D_TEMPERATURE));
  EXPECT_EQ("---", ShownFloat(-INFINITY, D_DEPTH, DI_DEPTH));
  EXPECT_EQ('t', g_calls.back().kind);
  EXPECT_EQ(60u, g_calls.back().size) << "at the value size";
  // The gateway GPS's position without a gateway GPS.
  EXPECT_EQ("---", ShownFloat(0, D_POSITION_LAT, DI_POSITION_1));
}

TEST_F(Nmea2kDigital, TimesOfDayAndDates)
{
  // Without a zone entry local time equals UTC, so the checks below can use plain offsets from
  // midnight.
  H_DATABASE_vDeleteEntry(FCC("SLTZ"));
  Set("SITF", F_12HOUR);
  const U32 day = 19723 * 86400u;  // 2024-01-01
  // 11:59:59 is the last second of the morning; the seconds are cut off, not rounded up to 12:00.
  EXPECT_EQ("11:59", ShownSeconds(day + 11 * 3600 + 59 * 60 + 59, D_TIME, DI_CURRENT_LOCAL_TIME));
  EXPECT_EQ(1, CDigitalWnd::u8AmPmState());
  EXPECT_EQ("1:05", ShownSeconds(day + 13 * 3600 + 5 * 60, D_TIME, DI_CURRENT_LOCAL_TIME));
  EXPECT_EQ(2, CDigitalWnd::u8AmPmState()) << "PM entered";
  // Noon keeps its 12, whereas 13:05 above had 12 hours taken off.
  EXPECT_EQ("12:00", ShownSeconds(day + 12 * 3600, D_TIME, DI_CURRENT_LOCAL_TIME));
  EXPECT_EQ("0:30", ShownSeconds(day + 30 * 60, D_TIME, DI_CURRENT_LOCAL_TIME));
  Set("SITF", F_24HOUR);
  EXPECT_EQ("13:05", ShownSeconds(day + 13 * 3600 + 5 * 60, D_TIME, DI_CURRENT_LOCAL_TIME));
  Set("SITF", 9);
  EXPECT_EQ("0:00", ShownSeconds(day + 13 * 3600, D_TIME, DI_CURRENT_LOCAL_TIME));
  // The local offset: zone and daylight saving, never on UTC times.
  Set("SITF", F_24HOUR);
  // The zone is in minutes and negative to the west, hence the signed update. 13:00 less 300
  // minutes is 8:00, and the daylight saving hour makes it 9:00.
  H_DATABASE_bUpdateEverythingS32(FCC("SLTZ"), -300, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  SetBool("SDST", TRUE);
  EXPECT_EQ("9:00", ShownSeconds(day + 13 * 3600, D_TIME, DI_CURRENT_LOCAL_TIME));
  EXPECT_EQ("13:00", ShownSeconds(day + 13 * 3600, D_TIME, DI_UTC_TIME));
  H_DATABASE_vDeleteEntry(FCC("SLTZ"));

  // Day counts from 1970. Beginning at 19723 for 1 January 2024, adding 31 gives 1 February and
  // adding 59 gives 29 February.
  const U32 feb29 = 19782 * 86400u, feb1 = 19754 * 86400u, mar5_2005 = 12847 * 86400u;
  Set("SIDF", F_DDMMYY);
  EXPECT_EQ("29/02/24", ShownSeconds(feb29 + 3600, D_DATETIME, DI_CURRENT_LOCAL_DATE));
  EXPECT_EQ('t', g_calls.back().kind) << "dates take the ordinary text routine";
  EXPECT_EQ("01/02/24", ShownSeconds(feb1, D_DATETIME, DI_CURRENT_LOCAL_DATE));
  // One day after 29 February must be 1 March, which checks the leap year handling.
  EXPECT_EQ("01/03/24", ShownSeconds(feb29 + 86400, D_DATETIME, DI_CURRENT_LOCAL_DATE));
  Set("SIDF", F_MMDDYY);
  EXPECT_EQ("03/05/ 5", ShownSeconds(mar5_2005, D_DATETIME, DI_CURRENT_LOCAL_DATE));
  // This is 23:59:59 on 31 December. 'SDST' is still set, but an hour added here would move the
  // date into the new year.
  EXPECT_EQ("12/31/23", ShownSeconds(day - 1, D_DATETIME, DI_CURRENT_LOCAL_DATE));
  Set("SIDF", F_YYMMDD);
  EXPECT_EQ("24/02/29", ShownSeconds(feb29, D_DATETIME, DI_CURRENT_LOCAL_DATE));
  Set("SIDF", 7);
  EXPECT_EQ("", ShownSeconds(feb29, D_DATETIME, DI_CURRENT_LOCAL_DATE)) << "another format draws nothing";
}

TEST_F(Nmea2kDigital, TheUnitSpacerStandsLeftOfTheUnit)
{
  static const U8 pixels[4] = {};
  const IMAGE32 wide = {pixels, nullptr, 10, 32, 0, 0};
  const IMAGE narrow = {nullptr, nullptr, 6, 32, 0, 0};
  wnd.DrawUnitSpacer(nullptr, &wide, &narrow, "kn", 0, 16, 5);
  ASSERT_EQ(2u, g_calls.size());
  const S32 unitX = 170 - (S32)G_TRUETYPE_u32GetWidth("kn", 16, TTF_STYLE_REGULAR);
  // Each picture stands 3 pixels clear of what is to its right: 10 + 3 = 13 for the wide one, then
  // 6 + 3 = 9 more for the narrow one.
  EXPECT_EQ(unitX - 13, g_calls[0].at.x);
  EXPECT_EQ(480 - 40 + 5, g_calls[0].at.y);
  EXPECT_EQ(unitX - 13 - 9, g_calls[1].at.x);
}

// A full-circle dial of 24 grid steps, a major step every third.
GAUGEPROPERTY Dial(float total, U32 grid, const IMAGE32* major, const IMAGE32* minor, const IMAGE32* needle)
{
  GAUGEPROPERTY g = {};
  g.mark = {0, total, grid, 3, grid, 0, -1};
  g.text = {20, FALSE};
  g.radius.CirclePoint = {400, 240};
  g.radius.u32TextRadius = 100;
  g.pointer.Image32Pointer = needle;
  g.pointer.Image32Major = major;
  g.pointer.Image32Minor = minor;
  // The two maxima come first, then the two minima; each pair holds a scale limit and a true
  // limit.
  g.range = {360, 360, 0, 0};
  g.moreinfo = {90, 95, 0};
  return g;
}

TEST_F(Nmea2kDigital, DialsDrawTheirTicksLabelsNeedleAndFill)
{
  static const U8 px[4] = {};
  const IMAGE32 major = {px, nullptr, 4, 20, 0, 0}, minor = {px, nullptr, 2, 10, 0, 0}, needle = {px, nullptr, 8, 90, 0, 0};
  const IMAGE32 fill = {px, nullptr, 200, 200, 0, 0};
  // The second dial is a half circle and soon gets the range 0 to 100, so a value of 50 stands at
  // 90 degrees.
  GAUGEPROPERTY dials[2] = {Dial(360, 24, &major, &minor, &needle), Dial(180, 10, &major, &minor, &needle)};
  dials[1].mark.u32MinorGrid = 2;
  dials[1].range = {100, 100, 0, 0};
  CDigitalGauge g;
  // The gauge works on this array and not on a copy: ranges changed further down take effect
  // without another Initialize.
  g.Initialize(dials, 2);
  g.DrawMark(nullptr, 0);
  size_t majors = 0, minors = 0;
  for (const Call& c : g_calls) (c.picture == &major ? majors : minors)++;
  // On a full circle step 24 falls on step 0 and must be left out, or that tick and its label
  // would be drawn twice. That leaves 24 / 3 = 8 major and 16 minor ticks.
  EXPECT_EQ(8u, majors) << "steps 0, 3, ... 21, not 24 again";
  EXPECT_EQ(16u, minors);
  EXPECT_EQ(400, g_calls[0].at.x);
  EXPECT_EQ(240, g_calls[0].at.y);
  EXPECT_EQ((S32)(0.75 * 20) - 90, g_calls[0].centre.y);
  g_calls.clear();
  g.DrawText(nullptr, 0);
  ASSERT_EQ(8u, g_calls.size());
  std::vector<std::string> labels;
  for (const Call& c : g_calls) labels.push_back(c.text);
  // 24 steps over 360 degrees are 15 each, so every third one is 45 further on.
  EXPECT_EQ((std::vector<std::string>{"0", "45", "90", "135", "180", "225", "270", "315"}), labels);
  // The label at dial angle 0 stands 100 pixels left of the centre, centred there.
  EXPECT_EQ(300, g_calls[0].at.x + (S32)(G_TRUETYPE_u32GetWidth("0", 20, TTF_STYLE_REGULAR) / 2));
  // Half of the font size 20 is taken off to centre the label vertically.
  EXPECT_EQ(240 - 10, g_calls[0].at.y);

  // Needle: clamped to the true range; its angle 450 + d phi degrees.
  const auto needleAngle = [&](U32 dial, float v) {
    g_calls.clear();
    g.DrawOnlyFloatPointer(nullptr, &needle, dial, v);
    // Divides by pi / 180 to get degrees. Reading with at(0) throws if no needle was drawn, where
    // plain indexing would be undefined.
    return g_calls.at(0).angle / 0.017453292519943295;
  };
  // 1000 is clamped to 100, the end of the 180 degree sweep. Likewise 50 gives 90 degrees, and -5
  // is held at the start.
  EXPECT_NEAR(450 - 180, needleAngle(1, 1000), 1e-6) << "above the maximum: the end";
  EXPECT_NEAR(450 - 90, needleAngle(1, 50), 1e-6);
  EXPECT_NEAR(450, needleAngle(1, -5), 1e-6);
  // With minimum and maximum equal the span is zero, and dividing by it would give no usable
  // angle.
  dials[1].range = {50, 50, 50, 50};
  EXPECT_NEAR(450, needleAngle(1, 70), 1e-6) << "an empty range: the start";
  dials[1].range = {100, 100, 0, 0};
  g_calls.clear();
  g.DrawFloatPointer(nullptr, 1, 30);
  EXPECT_EQ(&needle, g_calls.at(0).picture) << "the needle first, marks and labels over it";
  EXPECT_EQ(0, g_calls[0].centre.y);
  g_calls.clear();
  g.DrawOnlyFloatPointer(nullptr, &needle, 40, 1, 30);
  // The extra argument of 40 moves the centre of rotation, as its negative; the call without it
  // above left the centre at 0.
  EXPECT_EQ(-40, g_calls.at(0).centre.y);

  // Fill: the sector ends at the value, at the end above the maximum.
  g_calls.clear();
  g.DrawDynamicFill(nullptr, &fill, 1, 150);
  ASSERT_EQ(1u, g_calls.size());
  // 150 is clamped to 100, so the fill ends at the full 180 degrees.
  EXPECT_FLOAT_EQ(180, (float)g_calls[0].angle);
  EXPECT_EQ(400 - 100, g_calls[0].at.x);
  EXPECT_EQ(240 + 100 - 200, g_calls[0].at.y);
  EXPECT_EQ(100u, g_calls[0].size) << "radius";
  dials[1].range = {50, 50, 50, 50};
  g_calls.clear();
  g.DrawDynamicFill(nullptr, &fill, 1, 70);
  EXPECT_FLOAT_EQ(0, (float)g_calls[0].angle) << "an empty range: an empty fill";

  // A heading of 90 turns the card so that 90 stands where 0 stood.
  g_calls.clear();
  g.DrawFixedPointer(nullptr, 0, 90);
  std::vector<Call> texts;
  for (const Call& c : g_calls)
    if (c.kind == 't') texts.push_back(c);
  ASSERT_EQ(8u, texts.size());
  EXPECT_EQ("90", texts[2].text);
  // The labels are still drawn in the order 0, 45, 90, so "90" is the third. It now stands at 400
  // - 100 = 300, where "0" was.
  EXPECT_EQ(300, texts[2].at.x + (S32)(G_TRUETYPE_u32GetWidth("90", 20, TTF_STYLE_REGULAR) / 2));
  // The card is turned by changing the start angle in the dial itself. If it were not put back,
  // each heading would add to the previous one.
  EXPECT_EQ(0, dials[0].mark.fStartAngle) << "the start angle is put back";

  // Beyond the table, nothing.
  g_calls.clear();
  g.DrawMark(nullptr, 2);
  g.DrawFloatPointer(nullptr, 5, 1);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Nmea2kDigital, ADialTakesItsRangeFromTheDataTable)
{
  // Resets the units, because an earlier unit change may have altered the ranges in the shared
  // table.
  CNMEA2kData::pGetInstance()->vInitiaze();
  GAUGEPROPERTY dial = Dial(270, 10, nullptr, nullptr, nullptr);
  CDigitalGauge g;
  g.Initialize(&dial, 1);
  g.SetSourceFromCSV(DI_ENGINE0_RPM, 0);
  S32 hi = 0;
  ASSERT_TRUE(CNMEA2kData::pGetInstance()->bGetMax(DI_ENGINE0_RPM, &hi));
  // The limit from the table goes to both the scale and the true maximum, replacing the 360 set by
  // Dial.
  EXPECT_EQ(hi, dial.range.s32MaxScaleValue);
  EXPECT_EQ(hi, dial.range.s32MaxTrueValue);
  g.SetSourceFromCSV((DATA_ID)400, 0);
  // The old limits must not survive an unknown id. Zero for both ends is the empty range, which
  // keeps a needle at its start.
  EXPECT_EQ(0, dial.range.s32MaxTrueValue) << "an id the table lacks";
  EXPECT_EQ(0, dial.range.s32MinScaleValue);
}

}  // namespace n2k_digital_test
