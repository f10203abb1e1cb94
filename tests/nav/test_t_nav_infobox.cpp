// The navigation data boxes: the AM/PM marker, sun and moon at a polar summer, the name of what
// the navigation heads for, the "NEXT" and "END" boxes with nothing navigating, the two-row
// boxes' blank state and placeholders, the anchor advance, and the sunrise and sunset texts
// against python3-ephem in any host time zone.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CAstro.h"
#include "canvas.h"
#include "golden.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "t_nav_info.h"
#include "t_nav_info_int.h"
#include "u_chart_generic.h"
#include "g_color.h"
#include "g_truetype.h"
#include "nav_fixture.h"
#include "t_info.h"
#include "t_nav_infobox.h"
#include "t_nav_task.h"
#include "temp_dir.h"

using namespace nav_test;

namespace {

// Blank takes this value for an untouched pixel, so something drawn in exactly this colour would
// go unseen.
const COLOR kBackground = 0x1234;
const U32 kJune21Noon = 1718971200;  // 2024-06-21 12:00 UTC

// Each test sets the unit's data items, draws a box on a fresh canvas, and compares the pixels
// with the background or with a second drawing. No pixel position is written down unless a test is
// about position.
class InfoBoxes : public NavTask {
 protected:
  static void SetUpTestSuite()
  {
    NavTask::SetUpTestSuite();
    static const bool s_fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(s_fonts);
  }
  void SetUp() override
  {
    NavTask::SetUp();
    COLOR_vResetTable();
    T_INFO_vSetInfoPalette(0);
    // Drops the almanac's kept results, so that sun and moon are worked out for the place and time
    // the test sets and not for those of an earlier one.
    ASTRO_vDiscardForTest();
  }
  // The picture of a box drawn at (20, 20).
  std::vector<COLOR> Draw(void (*box)(BITMAP*, POINT*, VIB_DIRECTION, U32), VIB_DIRECTION dir = VIBD_UP,
                          POINT* pEnd = nullptr)
  {
    Canvas c{400, 200, kBackground};
    POINT at = {20, 20};
    box(c.bmp, &at, dir, 0);
    // The box may move its anchor to where the next box goes. A caller that cares gets the moved
    // point back here.
    if (pEnd) *pEnd = at;
    return Pixels(c);
  }
  static bool Blank(const std::vector<COLOR>& v)
  {
    for (COLOR c : v)
      if (c != kBackground) return false;
    return true;
  }
  // Rows one after another from y 0, so two canvases of the same size can be compared as plain
  // vectors.
  static std::vector<COLOR> Pixels(const Canvas& c)
  {
    std::vector<COLOR> v;
    for (PIXEL y = 0; y < c.bmp->pixels_high; y++)
      for (PIXEL x = 0; x < c.bmp->pixels_wide; x++) v.push_back(c.at(x, y));
    return v;
  }
  // Sets the ship's position in degrees and its clock in Unix seconds, which the sun and moon
  // texts are worked out from.
  void At(double lat, double lon, U32 when)
  {
    SetFloat("ILTD", (float)lat);
    SetFloat("ILND", (float)lon);
    SetU32("IDTM", when);
  }
};

TEST_F(InfoBoxes, TheMarkerFollowsTheTimeFormatAndTheHour)
{
  struct Case {
    int format;  // -1: no time format item
    int hour;
    const char* marker;
  };
  // The hours sit on the edges: 12 is already PM, 11 still AM, and 0 is AM. Without a format item
  // there is no marker, the same as with the 24-hour format.
  for (const Case& c : {Case{-1, 13, ""}, Case{F_24HOUR, 13, ""}, Case{F_12HOUR, 13, "PM"}, Case{F_12HOUR, 12, "PM"},
                        Case{F_12HOUR, 11, "AM"}, Case{F_12HOUR, 0, "AM"}}) {
    // Deleted on each round, so the case with -1 truly runs without the item and later ones do not
    // see the previous format.
    H_DATABASE_vDeleteEntry(FCC("SITF"));
    if (c.format >= 0) SetU32("SITF", (U32)c.format);
    struct tm t = {};
    t.tm_hour = c.hour;
    char marker[20];
    // Filled with x so that an empty marker can only come from the function writing its own
    // terminator.
    memset(marker, 'x', sizeof marker);
    IBRF_vAddAmPm(marker, &t);
    EXPECT_STREQ(marker, c.marker) << c.format << " " << c.hour;
  }
}

TEST_F(InfoBoxes, AtAPolarSummerSunAndMoonBoxesStayEmpty)
{
  At(78.0, 15.0, kJune21Noon);  // the almanac answers one time for both: no sunrise that day
  char rise[64], rm[20], set[64], sm[20];
  EXPECT_FALSE(T_NAV_INFOBOX_bSunTexts(rise, rm, set, sm, sizeof rise)) << rise << rm << " " << set << sm;
  EXPECT_TRUE(Blank(Draw(IBRF_vRenderSunriseSunsetInfoBox)));
  EXPECT_TRUE(Blank(Draw(IBRF_vRenderMoonPhaseInfoBox)));
  // 182 days before 21 June 2024 is 22 December 2023, when the sun does not rise at 78 north.
  At(78.0, 15.0, kJune21Noon - 182 * 86400);  // the polar night
  EXPECT_FALSE(T_NAV_INFOBOX_bSunTexts(rise, rm, set, sm, sizeof rise));
  EXPECT_TRUE(Blank(Draw(IBRF_vRenderSunriseSunsetInfoBox)));
  EXPECT_TRUE(Blank(Draw(IBRF_vRenderMoonPhaseInfoBox)));
  // The counter-check: at a middle latitude the same boxes do draw, so the blank pictures above
  // come from the latitude and not from a missing setting.
  At(45.0, 15.0, kJune21Noon);
  EXPECT_FALSE(Blank(Draw(IBRF_vRenderSunriseSunsetInfoBox)));
  EXPECT_FALSE(Blank(Draw(IBRF_vRenderMoonPhaseInfoBox)));
  H_DATABASE_vDeleteEntry(FCC("IDTM"));
  EXPECT_TRUE(Blank(Draw(IBRF_vRenderSunriseSunsetInfoBox))) << "no time, no box";
}

TEST_F(InfoBoxes, With24HourTimeTheSunTimesCarryNoMarker)
{
  At(45.0, 15.0, kJune21Noon);
  SetS32("SLTZ", 60);  // the times in the unit's zone: sunrise 4:14, sunset 19:49
  SetBool("SDST", false);
  char rise[64], rm[20], set[64], sm[20];
  // The format is the only thing changed between the two calls, so the markers that vanish in the
  // second call depend on it alone.
  SetU32("SITF", F_12HOUR);
  ASSERT_TRUE(T_NAV_INFOBOX_bSunTexts(rise, rm, set, sm, sizeof rise));
  EXPECT_STREQ(rm, "AM") << rise << " " << set;
  EXPECT_STREQ(sm, "PM");
  SetU32("SITF", F_24HOUR);
  ASSERT_TRUE(T_NAV_INFOBOX_bSunTexts(rise, rm, set, sm, sizeof rise));
  EXPECT_STREQ(rm, "");
  EXPECT_STREQ(sm, "");
}

TEST_F(InfoBoxes, WithNothingNavigatingTheNextAndEndBoxesShowDashes)
{
  struct Case {
    void (*box)(BITMAP*, POINT*, VIB_DIRECTION, U32);
    const char* label;
    const char* top;
    const char* bottom;
  };
  // The NEXT boxes read the items for the next waypoint and the END boxes those for the end of the
  // route. Time or arrival is the upper row, distance the lower.
  const Case cases[] = {{IBRF_vRenderDistanceToGoOverTimeToGoInfoBox, "NEXT", "ITTG", "IDTG"},
                        {IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox, "NEXT", "IETA", "IDTG"},
                        {IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox, "END", "ITTF", "IDTF"},
                        {IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox, "END", "IETF", "IDTF"}};
  for (const Case& c : cases) {
    const std::vector<COLOR> drawn = Draw(c.box);
    Canvas expected{400, 200, kBackground};
    POINT at = {20, 20};
    // The expected picture comes from the shared three-row drawing with dashes for the name, on an
    // equal canvas and at the same anchor. The two must agree pixel for pixel.
    IBRF_vRender3RowWaypointInfoBox955(expected.bmp, &at, 0, c.label, "---", FALSE, Id(c.top), Id(c.bottom), 0);
    EXPECT_EQ(drawn, Pixels(expected)) << c.label << " " << c.top;
  }
}

TEST_F(InfoBoxes, TheTwoRowBoxesWaitForANavigationAndPlaceholdersStandInForWhatDoesNotApply)
{
  EXPECT_TRUE(Blank(Draw(IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox)));
  EXPECT_TRUE(Blank(Draw(IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox)));
  // This one item makes the difference between the blank box above and the drawn one below.
  SetU32("INIP", 1);
  EXPECT_FALSE(Blank(Draw(IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox)));
  // anchorix with the autopilot on: course and speed made good do not apply
  H_DATABASE_vDeleteEntry(FCC("INIP"));
  SetBool("IPNO", true);
  SetU32("IPMD", 3);
  // Course and speed have valid values, so the placeholders cannot be explained by missing data.
  SetFloat("ICMG", 123.0f);
  SetFloat("ISMG", 4.0f);
  const std::vector<COLOR> cmg = Draw(IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox);
  Canvas expected{400, 200, kBackground};
  POINT at = {20, 20};
  // Both rows are drawn from an item that stands for no value, and the course and speed box must
  // look exactly like that.
  T_NAV_INFOBOX_vRenderDualInfoBox2(expected.bmp, &at, 0, FCC("INVL"), FCC("INVL"));
  EXPECT_EQ(cmg, Pixels(expected));
}

TEST_F(InfoBoxes, OnlyTheWaypointBoxAdvancesTheAnchorToTheRight)
{
  SetU32("INIP", 1);
  POINT end = {};
  Draw(IBRF_vRenderWayPointOverTimeToGoInfoBox, VIBD_RIGHT, &end);
  // The step is the width of one box, 158 pixels, so the anchor goes from 20 to 178. Downwards x
  // stays the same.
  EXPECT_EQ(end.x, 20 + 158);
  Draw(IBRF_vRenderWayPointOverTimeToGoInfoBox, VIBD_DOWN, &end);
  EXPECT_EQ(end.x, 20);
  for (auto box : {IBRF_vRenderPositionInfoBox, IBRF_vRenderTimeDateInfoBox, IBRF_vRenderTimeOnlyInfoBox,
                   IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox, IBRF_vRenderDistanceToGoOverTimeToGoInfoBox}) {
    // These boxes are asked to go right as well and still leave x at 20, so whoever lines them up
    // must move the anchor himself.
    Draw(box, VIBD_RIGHT, &end);
    EXPECT_EQ(end.x, 20);
  }
}

// The data-box column starts at x 0: a twelve-hour time from 10:00 on is wider than the box at
// its own size and must still show, inside the box, in the rows above the box's bottom.
TEST_F(InfoBoxes, AWideTwelveHourTimeShowsInTheColumnsBox)
{
  SetS32("SLTZ", 0);
  SetU32("SITF", F_12HOUR);
  // Seconds after midnight: 8:00 as a narrow time, then 11:30 and 22:58, which reads 10:58 in the
  // 12-hour format, as wide ones.
  for (U32 seconds : {8u * 3600, 11u * 3600 + 30 * 60, 22u * 3600 + 58 * 60}) {
    SetU32("IDTM", kJune21Noon - 12 * 3600 + seconds);
    Canvas c{200, 120, kBackground};
    POINT at = {0, 10};
    IBRF_vRenderTimeOnlyInfoBox(c.bmp, &at, VIBD_DOWN, 0);
    // Looks for the text's own colour, so that the box's frame and background do not count as
    // text.
    const COLOR text = gCOLOR_pcolColorTable[35];
    int lit = 0, outside = 0;
    for (PIXEL y = 0; y < c.bmp->pixels_high; y++)
      for (PIXEL x = 0; x < c.bmp->pixels_wide; x++) {
        if (c.at(x, y) != text) continue;
        // The box starts at x 0 and is 158 wide, so column 157 is its last and a text pixel from
        // 158 on has left it.
        if (x >= 158) outside++;
        else if (y >= 10 + 4 && y <= 10 + 34) lit++;  // logical rows count up from the bottom
      }
    EXPECT_GT(lit, 100) << seconds;
    EXPECT_EQ(outside, 0) << seconds;
  }
}

TEST_F(InfoBoxes, TheTargetIsTheNextWaypointOrTheRoutesLast)
{
  const U16 a = AddWaypoint(POINT{-9000000, 5600000}), b = AddWaypoint(POINT{-9001000, 5601000});
  // 0xFFFF is what adding a waypoint gives when it fails. Going on with it would put an invalid
  // number into the route.
  ASSERT_NE(a, 0xFFFF);
  ASSERT_NE(b, 0xFFFF);
  char na[16] = "", nb[16] = "";
  // The names are read back from the waypoint list instead of assumed, so the test does not depend
  // on how new waypoints are named.
  T_NAV_vCopyWaypointName(a, na, 12);
  T_NAV_vCopyWaypointName(b, nb, 12);
  SetU32("INIP", 1);
  SetU32("IDWP", a);
  g_NAV_CurrentRoute.nCount = 2;
  g_NAV_CurrentRoute.anWaypoint[0] = a, g_NAV_CurrentRoute.anWaypoint[1] = b;
  char name[16];
  // A marker value that shows whether the icon was written. The later calls pass null instead,
  // which the function accepts.
  U8 icon = 0xEE;
  T_NAV_INFOBOX_vGetCorvioActiveStr(name, &icon, FALSE);
  EXPECT_STREQ(name, na);
  EXPECT_NE(icon, 0xEE);
  // TRUE asks for the route's last waypoint, which is b here, while the active one is still a.
  T_NAV_INFOBOX_vGetCorvioActiveStr(name, nullptr, TRUE);
  EXPECT_STREQ(name, nb);
  H_DATABASE_vDeleteEntry(FCC("INIP"));
  SetU32("IPMD", 0);
  T_NAV_INFOBOX_vGetCorvioActiveStr(name, nullptr, FALSE);
  EXPECT_STREQ(name, "") << "nothing heads anywhere";
  // The route is a global outside the data items, so it is emptied by hand for the tests that
  // follow.
  g_NAV_CurrentRoute.nCount = 0;
}

// ---- against the outside almanac ----

bool EphemInstalled() { return system("/usr/bin/python3 -c 'import ephem' >/dev/null 2>&1") == 0; }

// UTC rise and set of the sun for each "lat lon year month day" line, as Unix seconds.
std::vector<std::pair<long, long>> EphemRiseSet(const std::vector<std::string>& queries)
{
  const test_support::TempDir dir("infobox_ephem");
  const std::string d = dir.path();
  // The temporary stream closes at the end of the statement, so the script is complete before it
  // is run. Pressure 0 turns off ephem's own refraction, and the horizon at 34 minutes below zero
  // puts in the usual fixed amount.
  std::ofstream(d + "/oracle.py") << R"(import sys, ephem, calendar
out = []
for line in open(sys.argv[1]):
    lat, lon, y, m, day = line.split()
    o = ephem.Observer()
    o.lat, o.lon = lat, lon
    o.pressure = 0
    o.horizon = '-0:34'
    o.date = ephem.Date((int(y), int(m), int(day), 0, 0, 0))
    r = o.next_rising(ephem.Sun()).datetime()
    s = o.next_setting(ephem.Sun()).datetime()
    out.append('%d %d' % (calendar.timegm(r.timetuple()), calendar.timegm(s.timetuple())))
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)";
  std::ofstream q(d + "/queries.txt");
  for (const std::string& s : queries) q << s << "\n";
  // Closed before the script starts, since the queries could otherwise still sit in the stream's
  // buffer.
  q.close();
  const std::string cmd = "/usr/bin/python3 " + d + "/oracle.py " + d + "/queries.txt " + d + "/answers.txt";
  std::vector<std::pair<long, long>> out;
  // A failed run gives an empty result, which the callers notice by comparing the number of
  // answers with the number of queries.
  if (system(cmd.c_str()) != 0) return out;
  std::ifstream a(d + "/answers.txt");
  long r = 0, s = 0;
  while (a >> r >> s) out.push_back({r, s});
  return out;
}

// "h:mm" or "hh:mm" (with the marker for 12-hour texts) as minutes after local midnight.
int Minutes(const char* text, const char* marker)
{
  int h = 0, m = 0;
  // A text that is no time gives -1. Otherwise the marker moves the hour: 7:49 PM is 1189 minutes,
  // 12:05 AM is 5, and 12:05 PM stays 725. An empty marker leaves a 24-hour time alone.
  if (sscanf(text, "%d:%d", &h, &m) != 2) return -1;
  if (strcmp(marker, "PM") == 0 && h != 12) h += 12;
  if (strcmp(marker, "AM") == 0 && h == 12) h = 0;
  return h * 60 + m;
}

TEST_F(InfoBoxes, SunriseAndSunsetAgreeWithEphemInAnyHostZone)
{
  if (!EphemInstalled()) GTEST_SKIP() << "python3-ephem is not installed (scripts/deps.sh installs it)";
  struct Place {
    double lat, lon;
    int y, m, d;
  };
  // the day starts at the given date 12:00 UTC, which is the same date locally at these longitudes
  const Place places[] = {{34.3, -84.0, 2024, 6, 21}, {34.3, -84.0, 2024, 12, 21}, {51.5, -0.1, 2024, 3, 20},
                          {-33.9, 18.4, 2024, 9, 1}, {60.0, 25.0, 2023, 1, 15}, {25.8, -80.2, 2024, 2, 29}};
  std::vector<std::string> queries;
  for (const Place& p : places) {
    char q[96];
    snprintf(q, sizeof q, "%.4f %.4f %d %d %d", p.lat, p.lon, p.y, p.m, p.d);
    queries.push_back(q);
  }
  // ephem's next rising/setting from the date's UTC midnight: fine for these longitudes' days
  const std::vector<std::pair<long, long>> truth = EphemRiseSet(queries);
  ASSERT_EQ(truth.size(), queries.size());
  SetU32("SITF", F_24HOUR);
  SetS32("SLTZ", 0);
  SetBool("SDST", false);
  std::vector<std::string> texts;
  // The whole table runs once under each host zone, and the texts are kept in order so that the
  // two halves can be compared at the end.
  for (const char* zone : {"UTC", "America/New_York"}) {
    setenv("TZ", zone, 1);
    // The C library takes up a changed TZ variable with this call.
    tzset();
    for (size_t i = 0; i < std::size(places); i++) {
      const Place& p = places[i];
      struct tm noon = {};
      noon.tm_year = p.y - 1900, noon.tm_mon = p.m - 1, noon.tm_mday = p.d, noon.tm_hour = 12;
      // timegm reads the fields as UTC, where mktime would use the host zone that this loop is
      // changing.
      At(p.lat, p.lon, (U32)timegm(&noon));
      ASTRO_vDiscardForTest();
      char rise[64], rm[20], set[64], sm[20];
      ASSERT_TRUE(T_NAV_INFOBOX_bSunTexts(rise, rm, set, sm, sizeof rise)) << i;
      texts.push_back(std::string(rise) + " " + set);
      const int r = Minutes(rise, rm), s = Minutes(set, sm);
      // Only the time of day is compared. At 84 west the June sunset falls just after midnight
      // UTC, so ephem's first setting belongs to the evening before, and dropping the date makes
      // that harmless.
      const int er = (int)((truth[i].first % 86400) / 60), es = (int)((truth[i].second % 86400) / 60);
      // the almanac's own accuracy against ephem is 3 minutes
      auto near = [](int a, int b) { const int d = abs(a - b) % 1440; return d <= 3 || d >= 1437; };
      // The difference is taken round the clock: minutes 1439 and 2 differ by 1437 but are three
      // minutes apart across midnight, so 1437 and above also count as near.
      EXPECT_TRUE(near(r, er)) << zone << " place " << i << ": " << rise << " vs " << er / 60 << ":" << er % 60;
      EXPECT_TRUE(near(s, es)) << zone << " place " << i << ": " << set << " vs " << es / 60 << ":" << es % 60;
    }
  }
  unsetenv("TZ");
  tzset();
  const size_t n = std::size(places);
  // With six places there are twelve texts, and text 0 is held against text 6, the same place in
  // the other zone.
  for (size_t i = 0; i < n; i++) EXPECT_EQ(texts[i], texts[i + n]) << "the host's zone changes nothing";
}

// Month and day (UTC) of the next new moon, first quarter, full moon and third quarter after each
// "year month day" line's midnight.
std::vector<std::vector<int>> EphemMoon(const std::vector<std::string>& queries)
{
  const test_support::TempDir dir("infobox_moon");
  const std::string d = dir.path();
  // Prints twelve numbers for each query: year, month and day of the four phases, in the order the
  // box lists them.
  std::ofstream(d + "/oracle.py") << R"(import sys, ephem
out = []
for line in open(sys.argv[1]):
    y, m, day = line.split()
    t = ephem.Date((int(y), int(m), int(day)))
    r = []
    for f in (ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon, ephem.next_last_quarter_moon):
        dt = f(t).datetime()
        r += [dt.year, dt.month, dt.day]
    out.append(' '.join(str(v) for v in r))
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)";
  std::ofstream q(d + "/queries.txt");
  for (const std::string& s : queries) q << s << "\n";
  q.close();
  const std::string cmd = "/usr/bin/python3 " + d + "/oracle.py " + d + "/queries.txt " + d + "/answers.txt";
  std::vector<std::vector<int>> out;
  if (system(cmd.c_str()) != 0) return out;
  std::ifstream a(d + "/answers.txt");
  std::string line;
  while (std::getline(a, line)) {
    // Each answer line becomes a vector of its own, so a line that is cut short shows up as a
    // wrong length at its query.
    std::istringstream in(line);
    std::vector<int> v;
    int x = 0;
    while (in >> x) v.push_back(x);
    out.push_back(v);
  }
  return out;
}

TEST_F(InfoBoxes, MoonPhaseDatesAgreeWithEphemWithinADay)
{
  if (!EphemInstalled()) GTEST_SKIP() << "python3-ephem is not installed (scripts/deps.sh installs it)";
  const int dates[][3] = {{2024, 1, 5}, {2024, 6, 21}, {2024, 9, 22}, {2025, 3, 1}, {2026, 11, 9}};
  std::vector<std::string> queries;
  for (const auto& d : dates) queries.push_back(std::to_string(d[0]) + " " + std::to_string(d[1]) + " " + std::to_string(d[2]));
  const std::vector<std::vector<int>> truth = EphemMoon(queries);
  ASSERT_EQ(truth.size(), std::size(dates));
  SetS32("SLTZ", 0);
  SetBool("SDST", false);
  for (size_t i = 0; i < std::size(dates); i++) {
    struct tm noon = {};
    noon.tm_year = dates[i][0] - 1900, noon.tm_mon = dates[i][1] - 1, noon.tm_mday = dates[i][2], noon.tm_hour = 12;
    At(34.3, -84.0, (U32)timegm(&noon));
    ASTRO_vDiscardForTest();
    // Four pairs of month and day, so phase q has its month at 2 * q and its day at 2 * q + 1. No
    // year is given.
    U32 md[8] = {};
    ASSERT_TRUE(T_NAV_INFOBOX_bMoonDates(md));
    ASSERT_EQ(truth[i].size(), 12u);
    static const char* const names[4] = {"new", "first quarter", "full", "third quarter"};
    for (int q = 0; q < 4; q++) {
      // the ephem date's day number against the box's, within a day (either way round a month end)
      struct tm e = {};
      e.tm_year = truth[i][3 * q] - 1900, e.tm_mon = truth[i][3 * q + 1] - 1, e.tm_mday = truth[i][3 * q + 2];
      const time_t et = timegm(&e);
      long best = 1L << 40;
      // As the box gives no year, the ones before and after are tried too. If ephem says 1 January
      // 2027 and the box 12/31, the year before gives 31 December 2026, one day away, where the
      // same year would give 364.
      for (int dy = -1; dy <= 1; dy++) {
        struct tm b = {};
        b.tm_year = truth[i][3 * q] - 1900 + dy, b.tm_mon = (int)md[2 * q] - 1, b.tm_mday = (int)md[2 * q + 1];
        best = std::min(best, labs((long)(timegm(&b) - et)));
      }
      EXPECT_LE(best, 86400L) << queries[i] << " " << names[q] << ": " << md[2 * q] << "/" << md[2 * q + 1] << " vs "
                              << truth[i][3 * q + 1] << "/" << truth[i][3 * q + 2];
    }
  }
}

}  // namespace

namespace {

// Reviewed pictures: the fifteen boxes from fixed settings on one screen, and "Chart Info" with a
// tide graph.
class InfoPictures : public InfoBoxes {
 protected:
  void SetUp() override
  {
    InfoBoxes::SetUp();
    At(34.325, -83.958, kJune21Noon);
    // Minutes from UTC. With the daylight hour added the local time is four hours behind UTC, so
    // the clock shows 8:00 in the morning.
    SetS32("SLTZ", -300);
    SetBool("SDST", true);
    SetU32("SITF", F_12HOUR);
    SetU32("SIPF", F_DD_MM_MMM);
    // Values are stored as never going stale, so the pictures cannot change with the time a test
    // run takes.
    auto f = [](const char* k, float v, DATA_TYPE t) {
      H_DATABASE_bUpdateEverythingFloat(Id(k), v, P_NORMAL, t, nullptr, DB_NEVER_STALE);
    };
    auto i = [](const char* k, S32 v, DATA_TYPE t) {
      H_DATABASE_bUpdateEverythingS32(Id(k), v, P_NORMAL, t, nullptr, DB_NEVER_STALE);
    };
    f("IXTE", 0.12f, D_DISTANCE), f("IDTG", 2.4f, D_DISTANCE), f("IDST", 5.5f, D_DISTANCE), f("IDTF", 7.9f, D_DISTANCE);
    f("ISPD", 6.5f, D_SPEED), f("ISMG", 6.1f, D_SPEED), f("ICMG", 87.0f, D_HEADING), f("TRLX", 91.0f, D_HEADING);
    // Seconds: 22 minutes to the next waypoint, 73 to the last, 45 under way. The arrival times
    // below add the same 1320 and 4380 to the clock, so the boxes agree with each other.
    i("ITTG", 1320, D_TIME), i("ITTF", 4380, D_TIME), i("IETM", 2700, D_TIME);
    H_DATABASE_bUpdateEverythingU32(FCC("IETA"), kJune21Noon + 1320, P_NORMAL, D_DATETIME, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("IETF"), kJune21Noon + 4380, P_NORMAL, D_DATETIME, nullptr, DB_NEVER_STALE);
  }
};

TEST_F(InfoPictures, TheFifteenBoxes)
{
  const U16 a = AddWaypoint(POINT{-9346000, 4072000}), b = AddWaypoint(POINT{-9345000, 4073000});
  SetU32("INIP", 1);
  SetU32("IDWP", a);
  g_NAV_CurrentRoute.nCount = 2;
  g_NAV_CurrentRoute.anWaypoint[0] = a, g_NAV_CurrentRoute.anWaypoint[1] = b;
  Canvas screen{SCREEN_WIDTH, SCREEN_HEIGHT, 0x4A69};
  void (*const boxes[15])(BITMAP*, POINT*, VIB_DIRECTION, U32) = {
      IBRF_vRenderPositionInfoBox, IBRF_vRenderTimeDateInfoBox, IBRF_vRenderTimeOnlyInfoBox,
      IBRF_vRenderSunriseSunsetInfoBox, IBRF_vRenderMoonPhaseInfoBox, IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox,
      IBRF_vRenderTimeToGoOverSpeedInfoBox, IBRF_vRenderWayPointOverTimeToGoInfoBox,
      IBRF_vRenderDistanceTraveledOverElapsedTimeInfoBox, IBRF_vRenderDistanceToGoOverTimeToGoInfoBox,
      IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox, IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox,
      IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox,
      IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox, IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox};
  for (int k = 0; k < 15; k++) {
    // Five columns 160 apart and three rows 110 apart, with y falling from 370 to 150. Box 7 is in
    // column 2 of row 1, at {328, 260}. At 158 wide the boxes do not touch sideways.
    POINT at = {8 + 160 * (k % 5), 480 - 110 * (k / 5 + 1)};
    boxes[k](screen.bmp, &at, VIBD_UP, 0);
  }
  g_NAV_CurrentRoute.nCount = 0;
  EXPECT_TRUE(GOLDEN_Matches(screen.bmp, "info_boxes"));
}

TEST_F(InfoPictures, ChartInfoWithATideGraph)
{
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_NORMAL);
  T_NAV_INFO_vSetup(0, TRUE);
  const POINT mm = {-9346000, 4072000};
  const POSITION pos = {34.325, -83.958};
  SetU32("SCSL", 1);
  T_NAV_INFO_vFill(&mm, &pos);
  const char* label = "TIDE STATION: ";
  const char* name = "Lake Lanier Dam";
  // As with the other texts handed to the list, there is room for a second zero byte: 17 bytes for
  // 15 characters.
  char* line = (char*)H_MEMORY_pvMalloc(strlen(name) + 2);
  memcpy(line, name, strlen(name) + 1);
  line[strlen(name) + 1] = 0;
  T_NAV_INFO_bAddChartInfoLine(label, line, TRUE, 0);
  std::vector<float> h(240);
  // A made-up tide between -0.2 and 1.4 with a wave of 124 samples, so the 240 samples show almost
  // two full waves.
  for (size_t k = 0; k < h.size(); k++) h[k] = 0.6f + 0.8f * sinf((float)k * 6.2832f / 124.0f);
  // The graph's fields are written under the view's mutex, which is released again before the view
  // is drawn.
  L_MUTEX_LockWait(RES_NAV_INFO);
  g_NAV_Info.nGraphDate = (S32)kJune21Noon;
  // The bitmap lies over the view's shared buffer and has no memory of its own, so another picture
  // drawn into that buffer would replace the graph.
  g_NAV_Info.pGraphBitmap =
      G_BUFFERS_pCreateBitmap(NAV_INFO_GRAPH_W, NAV_INFO_GRAPH_H, nullptr, g_NAV_INFO_aSharedBitmapBuffer);
  g_NAV_Info.bGraphPresent =
      T_NAV_INFO_bDrawBrenmarSamples(g_NAV_Info.pGraphBitmap, TRUE, h.data(), nullptr, 240, (S32)kJune21Noon, -4 * 3600,
                                     nullptr);
  L_MUTEX_Unlock(RES_NAV_INFO);
  Canvas screen{SCREEN_WIDTH, SCREEN_HEIGHT, 0x4A69};
  T_NAV_INFO_vRender(screen.bmp, nullptr);
  // The view can be reset before the comparison because the picture is already on the test's own
  // canvas.
  T_NAV_INFO_vReset(0);
  EXPECT_TRUE(GOLDEN_Matches(screen.bmp, "info_chart_info_tide"));
}

}  // namespace
