// The almanac calculation: day numbers and dates, clock-time conversion, and sunrise, sunset and
// moon phases against python3-ephem as outside oracle.
#include "CAstroInfo.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Answers "S lat lon y m d" with the sun's rise and set around local noon as Unix seconds
// ("up" or "down" when there is none), and "M y m d y m d" with every principal moon phase in
// the span as "<kind> <Unix seconds>". Pressure 0 and horizon -0:34, as almanacs count.
const char* const kEphem = R"PY(
import sys, ephem
epoch = ephem.Date('1970/1/1')
def unix(d): return '%.0f' % ((d - epoch) * 86400)
out = []
for line in open(sys.argv[1]):
    f = line.split()
    if f[0] == 'S':
        lat, lon = float(f[1]), float(f[2])
        o = ephem.Observer()
        o.lat, o.lon, o.pressure, o.horizon = str(lat), str(lon), 0, '-0:34'
        o.date = ephem.Date((int(f[3]), int(f[4]), int(f[5]), 12)) - lon / 360.0
        try:
            out.append(unix(o.previous_rising(ephem.Sun())) + ' ' + unix(o.next_setting(ephem.Sun())))
        except ephem.AlwaysUpError:
            out.append('up')
        except ephem.NeverUpError:
            out.append('down')
    else:
        start = ephem.Date((int(f[1]), int(f[2]), int(f[3])))
        end = ephem.Date((int(f[4]), int(f[5]), int(f[6])))
        for kind, step in (('n', ephem.next_new_moon), ('f', ephem.next_first_quarter_moon),
                           ('q', ephem.next_full_moon), ('l', ephem.next_last_quarter_moon)):
            t = start
            while True:
                t = step(t)
                if t > end: break
                out.append(kind + ' ' + unix(t))
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
)PY";

// The Debian interpreter: python3-ephem installs into its dist-packages, which the first
// python3 on PATH may not see.
bool ephemInstalled() { return system("/usr/bin/python3 -c 'import ephem' >/dev/null 2>&1") == 0; }

// Empty when the oracle failed.
std::vector<std::string> askEphem(const std::string& queries)
{
  const test_support::TempDir made("astro_ephem");  // one for each question: ctest runs the cases side by side
  const std::string& dir = made.path();
  if (dir.empty()) return {};
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before Python opens it.
  std::ofstream(dir + "/oracle.py") << kEphem;
  std::ofstream(dir + "/queries.txt") << queries;
  const std::string command = "/usr/bin/python3 " + dir + "/oracle.py " + dir + "/queries.txt " + dir + "/answers.txt";
  std::vector<std::string> lines;
  // Answers are read only after exit status 0. A Python error leaves the list empty, which the
  // callers catch with their checks on its size.
  if (system(command.c_str()) == 0) {
    std::ifstream answers(dir + "/answers.txt");
    for (std::string line; std::getline(answers, line);) lines.push_back(line);
  }
  return lines;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on.
#define SKIP_WITHOUT_EPHEM()   \
  if (!ephemInstalled()) GTEST_SKIP() << "python3-ephem is not installed (scripts/deps.sh installs it)"

// A clock time as a fraction of hours: 12:12:00 becomes 12.2.
double clockHours(U32 h, U32 m, U32 s) { return h + m / 60.0 + s / 3600.0; }

// Minutes from a UTC clock time to the time of day of a Unix instant, the shorter way round.
double minutesApart(double dHours, time_t instant)
{
  // Drops the date and keeps the time of day in UTC, so the first argument must be in UTC too.
  const double hours = fmod((double)instant, 86400.0) / 3600.0;
  // remainder gives the nearest distance on a 24-hour clock: 23.9 against 0.1 differ by 23.8,
  // which becomes -0.2, so 12 minutes and not almost a day.
  return fabs(remainder(dHours - hours, 24.0)) * 60.0;
}

// South and west are negative. The name serves only the failure messages.
struct Place {
  const char* name;
  double lat, lon;
};

// 25 to 60 degrees either side, and the equator.
const Place kPlaces[] = {
    {"Seattle", 47.6, -122.3}, {"London", 51.5, -0.1},   {"Tokyo", 35.7, 139.7},   {"Miami", 25.8, -80.2},
    {"Helsinki", 60.0, 24.9},  {"Sydney", -33.9, 151.2}, {"Cape Horn", -56.0, -67.3}, {"Durban", -29.9, 31.0},
    {"Quito line", 0.0, -78.5}, {"Gulf of Guinea", 0.0, 5.0}, {"Borneo", 0.0, 110.0},
};
// Days near both solstices and both equinoxes, and others between them, spread over three years.
const int kDates[][3] = {{2024, 1, 5}, {2024, 3, 20}, {2024, 6, 15}, {2024, 9, 22}, {2024, 12, 21}, {2025, 8, 1}, {2026, 11, 9}};

}  // namespace

TEST(AstroInfo, DayNumbersFromTheNoonOfTheNewMillennium)
{
  EXPECT_DOUBLE_EQ(CAstroInfo::dConvertDaysToJ2000(2000, 1, 1, 12), 0.0);
  // 2000 to 2023 is 24 years with 6 leap days, 8766 days, and 15 June is 166 days into 2024. That
  // makes 8932, less half a day because the count starts at noon.
  EXPECT_DOUBLE_EQ(CAstroInfo::dConvertDaysToJ2000(2024, 6, 15, 0), 8931.5);
  // Six in the evening of the day before is 18 hours ahead of the zero point, or -0.75 day.
  EXPECT_DOUBLE_EQ(CAstroInfo::dConvertDaysToJ2000(1999, 12, 31, 18), -0.75);
  // Angles are brought into one turn from zero up: -0.5 gains 2 pi, and 7 pi loses three turns.
  // The second carries a tolerance for the rounding of the subtraction.
  EXPECT_DOUBLE_EQ(CAstroInfo::dAngleInRange(-0.5), 2 * M_PI - 0.5);
  EXPECT_NEAR(CAstroInfo::dAngleInRange(7 * M_PI), M_PI, 1e-12);
}

TEST(AstroInfo, TomorrowCrossesMonthsYearsAndLeapDays)
{
  // 2000 and 2100 are the pair to watch: both divide by 100, but only 2000 divides by 400 and has
  // a 29 February.
  struct Case {
    U32 y, m, d, ty, tm, td;
  } cases[] = {
      {2024, 12, 31, 2025, 1, 1}, {2000, 2, 28, 2000, 2, 29}, {2100, 2, 28, 2100, 3, 1}, {2024, 2, 29, 2024, 3, 1},
      {2023, 2, 28, 2023, 3, 1},  {2024, 4, 30, 2024, 5, 1},  {2024, 1, 31, 2024, 2, 1}, {2024, 6, 15, 2024, 6, 16},
  };
  for (const Case& c : cases) {
    CAstroInfo a(47.6, -122.3);
    a.bCalculateAlmanac(c.y, c.m, c.d, 0);
    EXPECT_EQ(a.m_u32YearTomorrow, c.ty) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(a.m_u32MonthTomorrow, c.tm) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(a.m_u32DayTomorrow, c.td) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(AstroInfo, HoursOutsideTheDayCarryIntoItsNeighbours)
{
  // In the last case 0.2014 of an hour is 12.084 minutes, and 0.084 of a minute is 5.04 seconds,
  // so 12:12:05. The others leave the day at either end and must wrap to a valid clock time.
  struct Case {
    double hours;
    U32 h, m, s;
  } cases[] = {{24.5, 0, 30, 0}, {-0.5, 23, 30, 0}, {25.0, 1, 0, 0}, {-1.5, 22, 30, 0}, {12.2014, 12, 12, 5}};
  for (const Case& c : cases) {
    U32 h = 99, m = 99, s = 99;
    EXPECT_TRUE(CAstroInfo::bConvertHoursAndMinutesFromDouble(c.hours, 2024, 3, 1, &h, &m, &s)) << c.hours;
    // Folding the three parts into one number compares them at once; both sides go through the
    // same arithmetic, so exact equality holds.
    EXPECT_EQ(clockHours(h, m, s), clockHours(c.h, c.m, c.s)) << c.hours;
  }
  // Values that cannot be turned into a time must be refused, with the outputs set to zero rather
  // than left at 99.
  for (double bad : {(double)NAN, 1e300, -1e300}) {
    U32 h = 99, m = 99, s = 99;
    EXPECT_FALSE(CAstroInfo::bConvertHoursAndMinutesFromDouble(bad, 2024, 3, 1, &h, &m, &s));
    EXPECT_EQ(h + m + s, 0u);
  }
}

TEST(AstroInfo, SeattleInJuneRisesAtTwelveTwelveAndSetsAtFourSevenUtc)
{
  CAstroInfo a(47.6, -122.3);
  EXPECT_TRUE(a.bCalculateAlmanac(2024, 6, 15, 0));
  EXPECT_EQ(a.m_u32SunriseHours * 100 + a.m_u32SunriseMinutes, 1212u);
  EXPECT_EQ(a.m_u32SunsetHours * 100 + a.m_u32SunsetMinutes, 407u);
  const U32 all = ASTRO_VALID_CONSTRUCTED | ASTRO_VALID_DATE | ASTRO_VALID_TOMORROW_DATE | ASTRO_VALID_SUNRISE |
                  ASTRO_VALID_SUNSET | ASTRO_VALID_SUNRISE_TOMORROW | ASTRO_VALID_SUNSET_TOMORROW |
                  ASTRO_VALID_MORNING_TWILIGHT | ASTRO_VALID_EVENING_TWILIGHT | ASTRO_VALID_NEW_MOON |
                  ASTRO_VALID_FIRST_QUARTER | ASTRO_VALID_FULL_MOON | ASTRO_VALID_LAST_QUARTER |
                  ASTRO_VALID_MOON_PHASE;
  // Compared for equality, not masked: a missing bit fails, and so does one that is not in the
  // list.
  EXPECT_EQ(a.m_u32ValidityFlags, all);
  // the zone moves the clock times: Pacific daylight time
  a.bCalculateAlmanac(2024, 6, 15, -7);
  // 12:12 UTC less seven hours; the sunset below goes from 04:07 back across midnight to 21:07.
  EXPECT_EQ(a.m_u32SunriseHours * 100 + a.m_u32SunriseMinutes, 512u);
  EXPECT_EQ(a.m_u32SunsetHours * 100 + a.m_u32SunsetMinutes, 2107u);
  // civil twilight brackets the day, and tomorrow's sunrise is a little later in late spring
  EXPECT_LT(clockHours(a.m_u32MorningTwilightHours, a.m_u32MorningTwilightMinutes, 0), 5.2);
  // 21.1 hours is 21:06, a minute before the sunset above, just as the 5.2 for the morning is the
  // sunrise at 05:12.
  EXPECT_GT(clockHours(a.m_u32EveningTwilightHours, a.m_u32EveningTwilightMinutes, 0), 21.1);
  // The seconds are included so that the bound of two minutes is not blurred by rounding to whole
  // minutes.
  EXPECT_NEAR(clockHours(a.m_u32SunriseTomorrowHours, a.m_u32SunriseTomorrowMinutes, a.m_u32SunriseTomorrowSeconds),
              clockHours(a.m_u32SunriseHours, a.m_u32SunriseMinutes, a.m_u32SunriseSeconds), 2 / 60.0);
}

TEST(AstroInfo, SunriseAndSunsetAgreeWithEphem)
{
  // One line for each place and date, 11 by 7, places on the outside. The answers carry no names,
  // so the loops below must run in the same order for i to find the right one.
  std::ostringstream queries;
  for (const Place& p : kPlaces)
    for (const auto& d : kDates) queries << "S " << p.lat << " " << p.lon << " " << d[0] << " " << d[1] << " " << d[2] << "\n";
  SKIP_WITHOUT_EPHEM();
  const std::vector<std::string> answers = askEphem(queries.str());
  size_t i = 0;
  for (const Place& p : kPlaces) {
    // Minutes allowed between the two calculations; the equator gets one more than the other
    // places.
    const double limit = p.lat == 0 ? 4.0 : 3.0;
    for (const auto& d : kDates) {
      // A failed oracle gives no answers, so this stops the test before the list is read past its
      // end.
      ASSERT_LT(i, answers.size());
      std::istringstream answer(answers[i++]);
      long long rise = 0, set = 0;
      // An answer of up or down is not a number and ends the test here; the dates and places are
      // chosen to have both a sunrise and a sunset.
      ASSERT_TRUE(answer >> rise >> set) << p.name << ": " << answers[i - 1];
      CAstroInfo a(p.lat, p.lon);
      // Zone 0, because minutesApart compares with UTC. The date is left out on purpose: far from
      // Greenwich a sunrise or sunset may fall on the neighbouring UTC day.
      a.bCalculateAlmanac((U32)d[0], (U32)d[1], (U32)d[2], 0);
      const std::string when = std::string(p.name) + " " + std::to_string(d[0]) + "-" + std::to_string(d[1]) + "-" +
                               std::to_string(d[2]);
      EXPECT_LE(minutesApart(clockHours(a.m_u32SunriseHours, a.m_u32SunriseMinutes, a.m_u32SunriseSeconds), rise),
                limit)
          << when << " sunrise";
      EXPECT_LE(minutesApart(clockHours(a.m_u32SunsetHours, a.m_u32SunsetMinutes, a.m_u32SunsetSeconds), set), limit)
          << when << " sunset";
    }
  }
}

TEST(AstroInfo, MidnightSunAndPolarNight)
{
  SKIP_WITHOUT_EPHEM();
  // The oracle confirms first that the three cases are what they are meant to be: no sunset, then
  // twice no sunrise.
  const std::vector<std::string> answers = askEphem("S 70 19 2024 6 21\nS 70 19 2024 12 21\nS 80 19 2024 12 21\n");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], "up");
  EXPECT_EQ(answers[1], "down");
  EXPECT_EQ(answers[2], "down");

  // June at 70 N: the hour angle is half a turn, rise and set a whole day apart (no sunset)
  CAstroInfo summer(70, 19);
  summer.bCalculateAlmanac(2024, 6, 21, 0);
  double days, rise, set, morning, evening;
  EXPECT_TRUE(summer.bCalculateAlmanc(false, &days, &rise, &set, &morning, &evening));
  // Together these two checks say that the raw hours differ by whole days but not by zero, so the
  // clock times agree although the values do not.
  EXPECT_NEAR(fabs(remainder(set - rise, 24.0)), 0.0, 1e-9);
  EXPECT_NE(set, rise);
  EXPECT_EQ(summer.m_u32SunriseHours * 60 + summer.m_u32SunriseMinutes,
            summer.m_u32SunsetHours * 60 + summer.m_u32SunsetMinutes);

  // December: no sunrise nor sunset, their times 0 and their bits cleared even after a summer
  // day on the same object; at 70 N the sun still comes within 6 degrees, at 80 N it does not
  struct Case {
    double lat;
    bool twilight;
  } cases[] = {{70, true}, {80, false}};
  for (const Case& c : cases) {
    CAstroInfo a(c.lat, 19);
    a.bCalculateAlmanac(2024, 6, 21, 0);
    a.bCalculateAlmanac(2024, 12, 21, 0);
    // The same pair of calls as for the summer object, with the opposite result: false means that
    // the sun does not rise.
    EXPECT_FALSE(a.bCalculateAlmanc(false, &days, &rise, &set, &morning, &evening));
    const U32 sunBits = ASTRO_VALID_SUNRISE | ASTRO_VALID_SUNSET | ASTRO_VALID_SUNRISE_TOMORROW |
                        ASTRO_VALID_SUNSET_TOMORROW;
    // The mask leaves the four sunrise and sunset bits, today's and tomorrow's; the twilight bits
    // are judged on their own below.
    EXPECT_EQ(a.m_u32ValidityFlags & sunBits, 0u) << c.lat;
    EXPECT_EQ(a.m_u32SunriseHours + a.m_u32SunriseMinutes + a.m_u32SunriseSeconds + a.m_u32SunsetHours +
                  a.m_u32SunsetMinutes + a.m_u32SunsetSeconds,
              0u);
    const U32 twilightBits = ASTRO_VALID_MORNING_TWILIGHT | ASTRO_VALID_EVENING_TWILIGHT;
    // Both twilight bits or neither: one alone fails in either case.
    EXPECT_EQ(a.m_u32ValidityFlags & twilightBits, c.twilight ? twilightBits : 0u) << c.lat;
    if (c.twilight) {
      // around local noon, 10:44 UTC at 19 E
      EXPECT_LT(clockHours(a.m_u32MorningTwilightHours, a.m_u32MorningTwilightMinutes, 0), 10.7);
      // 19 degrees east is 19 / 15 = 1.27 hours ahead of UTC, so local noon is at 10.73. The two
      // limits, 10.7 and 10.8, lie on either side of it.
      EXPECT_GT(clockHours(a.m_u32EveningTwilightHours, a.m_u32EveningTwilightMinutes, 0), 10.8);
    }
    // The moon phases are worked out even when there is no sunrise.
    EXPECT_TRUE(a.m_u32ValidityFlags & ASTRO_VALID_FULL_MOON);
  }
}

TEST(AstroInfo, MoonPhaseDatesAgreeWithEphemWithinTwentyHours)
{
  SKIP_WITHOUT_EPHEM();
  // The span starts a month before the first day tested and ends two months after the last, so a
  // phase near either end still has its counterpart in the list.
  const std::vector<std::string> answers = askEphem("M 1999 11 1 2027 3 1\n");
  std::map<char, std::vector<time_t>> events;
  for (const std::string& line : answers) {
    std::istringstream in(line);
    char kind = 0;
    long long at = 0;
    // Phases are grouped by their letter, so that a new moon is never measured against a full one.
    if (in >> kind >> at) events[kind].push_back((time_t)at);
  }
  // All four kinds must be present; a failed oracle leaves the map empty and stops here.
  ASSERT_EQ(events.size(), 4u);
  // the dates before the reference new moon of 2000-01-06 too
  std::vector<time_t> days;
  // Midnights in UTC, one for each day of December 1999 and January 2000, 62 in all.
  for (time_t t = 944006400 /* 1999-12-01 */; t < 949363200 /* 2000-02-01 */; t += 86400) days.push_back(t);
  for (time_t t = 1704067200 /* 2024-01-01 */; t < 1798761600 /* 2027-01-01 */; t += 86400) days.push_back(t);
  const double hour = 3600.0;
  double worst = 0;
  for (time_t day : days) {
    struct tm date;
    gmtime_r(&day, &date);
    // The place does not matter to the phases. The zone of -7 does: dates are worked out for it
    // but compared with UTC days below, so the limit of 20 hours has to cover that shift as well.
    CAstroInfo a(47.6, -122.3);
    a.bCalculateAlmanac((U32)date.tm_year + 1900, (U32)date.tm_mon + 1, (U32)date.tm_mday, -7);
    ASSERT_GE(a.m_dMoonPhase, -1.0);
    // The phase runs from -1 up to but not including 1.
    ASSERT_LT(a.m_dMoonPhase, 1.0);
    const struct {
      char kind;
      U32 y, m, d;
    } phases[] = {
        {'n', a.m_u32NextNewMoon_u32Year, a.m_u32NextNewMoon_u32Month, a.m_u32NextNewMoon_u32Day},
        {'f', a.m_u32NextFirstQuarterMoon_u32Year, a.m_u32NextFirstQuarterMoon_u32Month,
         a.m_u32NextFirstQuarterMoon_u32Day},
        {'q', a.m_u32NextFullMoon_u32Year, a.m_u32NextFullMoon_u32Month, a.m_u32NextFullMoon_u32Day},
        {'l', a.m_u32NextLastQuarterMoon_u32Year, a.m_u32NextLastQuarterMoon_u32Month,
         a.m_u32NextLastQuarterMoon_u32Day},
    };
    for (const auto& p : phases) {
      struct tm t = {};
      t.tm_year = (int)p.y - 1900, t.tm_mon = (int)p.m - 1, t.tm_mday = (int)p.d;
      // timegm reads the date as UTC whatever zone the PC is set to. The interval covers the whole
      // day, because the almanac gives a date without a time.
      const time_t start = timegm(&t), end = start + 86400;
      // the next one: after today's noon, within a synodic month and a day
      ASSERT_GT(end, day + 12 * 3600) << date.tm_year + 1900 << "-" << date.tm_mon + 1 << "-" << date.tm_mday;
      ASSERT_LE(start, day + 31 * 86400);
      double nearest = 1e12;
      for (time_t e : events[p.kind]) {
        // Zero when the event falls within the day, otherwise the distance to the nearer edge: an
        // event at 03:00 on the day after counts as three hours.
        const double apart = e < start ? (double)(start - e) : e >= end ? (double)(e - end) : 0.0;
        nearest = std::min(nearest, apart);
      }
      worst = std::max(worst, nearest);
      EXPECT_LE(nearest, 20 * hour) << p.kind << " " << p.y << "-" << p.m << "-" << p.d << " from "
                                    << date.tm_year + 1900 << "-" << date.tm_mon + 1 << "-" << date.tm_mday;
    }
  }
  // Written to the test report, so that the margin left under the limit can be read without a
  // failure.
  RecordProperty("worst_hours_outside_date", std::to_string(worst / hour));
}

TEST(AstroInfo, QuadrumFollowsIlluminationUnlessAPhaseFallsOnTheDay)
{
  std::map<int, int> seen;
  for (U32 day = 1; day <= 366; ++day) {
    CAstroInfo a(0, 0);
    struct tm t = {};
    // Day 1 to 366 of January 2024, since tm_year counts from 1900. timegm is called for its side
    // effect of putting this in order: day 32 becomes 1 February.
    t.tm_year = 124, t.tm_mon = 0, t.tm_mday = (int)day;
    timegm(&t);
    a.bCalculateAlmanac((U32)t.tm_year + 1900, (U32)t.tm_mon + 1, (U32)t.tm_mday, 0);
    // Counted before the early continue, so that new moon days are included in the final check.
    ++seen[a.m_eQuadrum];
    const U32 m = a.m_u32Month, d = a.m_u32Day;
    // Month and day are enough: the next new moon is at most about a month away, so the same day
    // of another year cannot be meant.
    const bool newToday = a.m_u32NextNewMoon_u32Month == m && a.m_u32NextNewMoon_u32Day == d;
    if (newToday) {
      EXPECT_EQ(a.m_eQuadrum, AstroQuadrumNewMoon) << m << "/" << d;
      // A phase that falls on the day overrides what the illumination would give, so the rules
      // below are not applied to new moon days.
      continue;
    }
    // The angle is 0 at full moon: cos 0 gives 100 percent, 90 degrees gives 50 and 180 degrees
    // gives 0. Negative angles lie before the full moon, hence waxing.
    EXPECT_NEAR(a.m_dMoonPercentIlluminated, 50 + 50 * cos(a.m_dMoonPhaseAngle * M_PI / 180), 1e-9);
    EXPECT_EQ(a.m_bMoonWaxing, a.m_dMoonPhaseAngle < 0);
    // The even values are the crescents and gibbous moons between the principal phases, and only
    // these follow from illumination and direction.
    if (a.m_eQuadrum % 2 == 0) {
      const bool gibbous = a.m_dMoonPercentIlluminated > 50;
      const AstroQuadrum expected = a.m_bMoonWaxing ? (gibbous ? AstroQuadrumWaxingGibbous : AstroQuadrumWaxingCrescent)
                                                    : (gibbous ? AstroQuadrumWaningGibbous : AstroQuadrumWaningCrescent);
      EXPECT_EQ(a.m_eQuadrum, expected) << m << "/" << d;
    }
  }
  // The odd values are not compared inside the loop except for the new moon, so this at least
  // shows that each of the eight occurs during the year.
  for (int q = 1; q <= 8; ++q) EXPECT_GT(seen[q], 0) << "quadrum " << q << " never seen in 2024";
}

TEST(AstroInfo, ReportListsEveryResult)
{
  CAstroInfo a(47.6, -122.3);
  a.bCalculateAlmanac(2024, 6, 15, 0);
  testing::internal::CaptureStdout();
  a.vPrint();
  const std::string report = testing::internal::GetCapturedStdout();
  // The sunrise and sunset texts stop after the minutes, so the seconds may change without
  // breaking the test.
  for (const char* expected :
       {"Lat: 47.600000, Lon: -122.300000, TZ: 0.000000\n", "Today: 6/15/2024 -- Tomorrow: 6/16/2024\n",
        "Sunrise Today:    12:12:", "Sunset Today:     04:07:", "Moonrise:    00:00:00\n", "Full Moon:    6/21/2024\n",
        "quad: "})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << " in\n" << report;
  // Position 0 means that the report opens with the line of fifty dashes, not merely that it
  // contains one.
  EXPECT_EQ(report.find(std::string(50, '-') + "\n"), 0u);
}
