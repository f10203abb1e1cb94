// The almanac entries of the display code over their shared calculation, and the same results
// whatever zone the PC is set to.
#include "CAstro.h"
#include "CAstroInfo.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>
#include <vector>

namespace {

// The entries share one stored calculation for the whole process. It is discarded before and after
// each test, so none sees the results of another.
class Almanac : public testing::Test {
 protected:
  void SetUp() override { ASTRO_vDiscardForTest(); }
  void TearDown() override { ASTRO_vDiscardForTest(); }
};

// Hours and minutes of today's sunrise, today's sunset and the next day's sunrise, with the
// entry's return value.
struct Sun {
  BOOLEAN ok;
  U32 rh, rm, sh, sm, nh, nm;
};

Sun sunAt(double lat, double lon, U32 y, U32 m, U32 d, double zone)
{
  // 99 is no hour or minute, so a field the entry failed to write shows up in the comparison.
  Sun s = {FALSE, 99, 99, 99, 99, 99, 99};
  s.ok = ASTRO_bGetSunriseSunsetTimes(lat, lon, y, m, d, zone, &s.rh, &s.rm, &s.sh, &s.sm, &s.nh, &s.nm);
  return s;
}

// Every result of a spread of calls, as text, for comparing runs under different zones.
std::string everything()
{
  std::string out;
  const double places[][2] = {{47.6, -122.3}, {-33.9, 151.2}, {0, 5}, {70, 19}};
  for (const auto& p : places)
    for (U32 month = 1; month <= 12; month += 1) {
      // The moon entries read whatever calculation is stored, so each round starts without one.
      ASTRO_vDiscardForTest();
      // The 28th exists in every month. At 70 north the twelve months take in both a polar night
      // and a midnight sun, so the failing path is compared as well.
      const Sun s = sunAt(p[0], p[1], 2025, month, 28, -7);
      // Entries 0 to 7 hold month and day of the four phases, 8 to 10 the next phase with its
      // month and day.
      U32 v[11] = {};
      ASTRO_bGetMoonPhaseDates(p[0], p[1], 2025, month, 28, -7, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
      ASTRO_bGetNextMoonPhase(p[0], p[1], 2025, month, 28, -7, &v[8], &v[9], &v[10]);
      out += std::to_string(s.ok) + " " + std::to_string(s.rh) + ":" + std::to_string(s.rm) + " " +
             std::to_string(s.sh) + ":" + std::to_string(s.sm) + " " + std::to_string(s.nh) + ":" + std::to_string(s.nm);
      for (U32 x : v) out += " " + std::to_string(x);
      out += "\n";
    }
  return out;
}

}  // namespace

TEST_F(Almanac, TomorrowIsUnknownBeforeAnyCalculation)
{
  U32 d = 7, m = 7, y = 7;
  EXPECT_FALSE(ASTRO_bGetDateTomorrow(&d, &m, &y));
  // The three sevens still add up to 21: a refused call leaves its outputs alone.
  EXPECT_EQ(d + m + y, 21u);
  sunAt(47.6, -122.3, 2024, 12, 31, 0);
  EXPECT_TRUE(ASTRO_bGetDateTomorrow(&d, &m, &y));
  // Year, month and day are packed into one decimal number, so one comparison covers all three;
  // here both month and year roll over.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20250101u);
}

TEST_F(Almanac, SunriseSunsetAndTomorrowsSunriseInTheZoneAsked)
{
  Sun s = sunAt(47.6, -122.3, 2024, 6, 15, 0);
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.rh * 100 + s.rm, 1212u);
  // In UTC the Seattle sunset, 04:07, reads earlier than the sunrise, 12:12, because the evening
  // there falls after UTC midnight.
  EXPECT_EQ(s.sh * 100 + s.sm, 407u);
  s = sunAt(47.6, -122.3, 2024, 6, 15, -7);
  EXPECT_EQ(s.rh * 100 + s.rm, 512u);
  // 04:07 less seven hours wraps below midnight to 21:07.
  EXPECT_EQ(s.sh * 100 + s.sm, 2107u);
  EXPECT_EQ(s.nh * 100 + s.nm, 512u);
  // half-hour zones and daylight saving arrive as fractions of hours
  s = sunAt(47.6, -122.3, 2024, 6, 15, -6.5);
  // 12:12 less six and a half hours is 05:42; a zone cut to whole hours would give 06:12.
  EXPECT_EQ(s.rh * 100 + s.rm, 542u);
}

TEST_F(Almanac, PolarNightHasNoSunriseAndTheMidnightSunHasOne)
{
  Sun s = sunAt(80, 19, 2024, 12, 21, 1);
  EXPECT_FALSE(s.ok);
  // The 99s must have been replaced by zeros: without a sunrise the times are still written.
  EXPECT_EQ(s.rh + s.rm + s.sh + s.sm, 0u);
  s = sunAt(70, 19, 2024, 6, 21, 1);
  EXPECT_TRUE(s.ok);
  // Under the midnight sun the call succeeds, and the mark of it is that sunrise and sunset share
  // one clock time.
  EXPECT_EQ(s.rh * 60 + s.rm, s.sh * 60 + s.sm);
  // the moon goes on regardless
  U32 phase = 0, month = 0, day = 0;
  // Puts the polar-night result back into the shared calculation, so the moon entry below has to
  // work from one without a sunrise.
  sunAt(80, 19, 2024, 12, 21, 1);
  EXPECT_TRUE(ASTRO_bGetNextMoonPhase(80, 19, 2024, 12, 21, 1, &phase, &month, &day));
  // The four principal phases have the odd values 1, 3, 5 and 7.
  EXPECT_EQ(phase % 2, 1u);
}

TEST_F(Almanac, MoonEntriesReadTheLastSunriseCalculation)
{
  sunAt(47.6, -122.3, 2024, 6, 15, 0);
  U32 nm = 0, nd = 0, fm = 0, fd = 0, qm = 0, qd = 0, lm = 0, ld = 0;
  // another date and place: the stored dates are given as they are
  ASTRO_bGetMoonPhaseDates(-33.9, 151.2, 2025, 1, 1, 10, &nm, &nd, &fm, &fd, &qm, &qd, &lm, &ld);
  // A separate object calculated for the place and date of the first call, to compare the stored
  // dates with.
  CAstroInfo same(47.6, -122.3);
  same.bCalculateAlmanac(2024, 6, 15, 0);
  EXPECT_EQ(nm * 100 + nd, same.m_u32NextNewMoon_u32Month * 100 + same.m_u32NextNewMoon_u32Day);
  EXPECT_EQ(fm * 100 + fd, same.m_u32NextFullMoon_u32Month * 100 + same.m_u32NextFullMoon_u32Day);
  EXPECT_EQ(qm * 100 + qd, same.m_u32NextFirstQuarterMoon_u32Month * 100 + same.m_u32NextFirstQuarterMoon_u32Day);
  EXPECT_EQ(lm * 100 + ld, same.m_u32NextLastQuarterMoon_u32Month * 100 + same.m_u32NextLastQuarterMoon_u32Day);
  // without a shared calculation the entry makes one for its own date
  ASTRO_vDiscardForTest();
  // Same place and date as the first calculation, so the same dates are expected, this time worked
  // out by the moon entry itself.
  ASTRO_bGetMoonPhaseDates(47.6, -122.3, 2024, 6, 15, 0, &nm, &nd, &fm, &fd, &qm, &qd, &lm, &ld);
  EXPECT_EQ(lm * 100 + ld, same.m_u32NextLastQuarterMoon_u32Month * 100 + same.m_u32NextLastQuarterMoon_u32Day);
  U32 d = 0, m = 0, y = 0;
  // That calculation is now the shared one, so tomorrow is known without any sunrise call.
  EXPECT_TRUE(ASTRO_bGetDateTomorrow(&d, &m, &y));
  EXPECT_EQ(y * 10000 + m * 100 + d, 20240616u);
}

TEST_F(Almanac, NextPhaseFollowsTheQuadrum)
{
  bool waningGibbousSeen = false;
  // 31 days are longer than one round of the moon, about 29.5 days, so the month passes through
  // all its phases.
  for (U32 day = 1; day <= 31; ++day) {
    ASTRO_vDiscardForTest();
    U32 phase = 0, month = 0, mday = 0;
    EXPECT_TRUE(ASTRO_bGetNextMoonPhase(51.5, -0.1, 2024, 7, day, 1, &phase, &month, &mday));
    CAstroInfo a(51.5, -0.1);
    a.bCalculateAlmanac(2024, 7, day, 1);
    const U32 q = (U32)a.m_eQuadrum;
    // 1, 2 -> first quarter; 3, 4 -> full; 5, 6 -> last quarter; 7, 8 -> new
    const U32 expectedPhase[9] = {0, 3, 3, 5, 5, 7, 7, 1, 1};
    EXPECT_EQ(phase, expectedPhase[q]) << "July " << day << " quadrum " << q;
    // The phase has just been checked against the table, so it can choose which date of the
    // reference object must match.
    const U32 expectedDate = phase == 3   ? a.m_u32NextFirstQuarterMoon_u32Month * 100 + a.m_u32NextFirstQuarterMoon_u32Day
                             : phase == 5 ? a.m_u32NextFullMoon_u32Month * 100 + a.m_u32NextFullMoon_u32Day
                             : phase == 7 ? a.m_u32NextLastQuarterMoon_u32Month * 100 + a.m_u32NextLastQuarterMoon_u32Day
                                          : a.m_u32NextNewMoon_u32Month * 100 + a.m_u32NextNewMoon_u32Day;
    EXPECT_EQ(month * 100 + mday, expectedDate) << "July " << day;
    if (q == AstroQuadrumWaningGibbous) {
      waningGibbousSeen = true;
      EXPECT_EQ(phase, (U32)AstroQuadrumThirdQuarter);
    }
  }
  // Without this the check inside the loop could pass by never being reached.
  EXPECT_TRUE(waningGibbousSeen);
}

TEST_F(Almanac, ResultsDoNotDependOnThePcsZone)
{
  const char* before = getenv("TZ");
  // setenv may invalidate the pointer from getenv, so the text is copied. Later, before only tells
  // whether the variable was set at all.
  const std::string saved = before ? before : "";
  std::vector<std::string> runs;
  // In this notation the sign is reversed: XYZ-14 is 14 hours ahead of UTC, ABC+11 is 11 behind.
  // They lie 25 hours apart, so their local dates always differ and a hidden use of local time
  // would show.
  for (const char* zone : {"UTC", "XYZ-14", "ABC+11"}) {
    setenv("TZ", zone, 1);
    // Makes the C library read the changed variable.
    tzset();
    runs.push_back(everything());
  }
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // The zone belongs to the whole process, so it is restored before the checks.
  tzset();
  EXPECT_EQ(runs[1], runs[0]);
  EXPECT_EQ(runs[2], runs[0]);
}
