// The almanac's calculation: sun times from mean elements, moon phase from the mean synodic month.
#include "CAstroInfo.h"

#include <math.h>
#include <stdio.h>

#include "gtime.h"

// Turns a position, a date and a zone into sun times and moon dates, left in the object's fields.
// bCalculateAlmanac stores the date, derives the next one, then runs bCalculateAlmanc for each of
// the two days; its decimal hours become clock fields through gtime, which carries hours outside 0
// to 24. Today's day count also drives the moon phase. Order matters: tomorrow's date comes before
// tomorrow's sun, the sun's longitude before the equation of time, and the moon dates before the
// quadrum. A time that does not exist travels as NaN until conversion turns it into zero fields
// and a cleared validity bit.
static const double PI = 3.141592653589793;
static const double TWO_PI = 6.283185307179586;
static const double HALF_PI = 1.5707963267948966;
static const double INV_TWO_PI = 0.15915494309189535;
static const double DEG_TO_RAD = 0.017453292519943295;
static const double RAD_TO_HOURS = 3.819718634205488;  // 12 / pi
static const double HOURS_PER_DEGREE = 0.06666666666666667;
static const double DAYS_PER_HOUR = 0.041666666666666664;
// Depression of the sun's centre at rise and set (refraction and semidiameter), and at the end
// of civil twilight.
static const double RISE_DEPRESSION = 0.014515321612419507;
static const double TWILIGHT_DEPRESSION = 0.10471975511965978;
// Days from 2000-01-01 12:00 UTC to the reference new moon, and the mean synodic month.
static const double NEW_MOON_EPOCH_DAYS = 5.097659999970347;
static const double SYNODIC_MONTHS_PER_DAY = 0.03386319198397918;
static const double SYNODIC_MONTH_SECONDS = 2551442.8775903997;
// Hours further than this from the date make no instant worth showing (and would overflow).
static const double MAX_HOURS = 1.0e6;
static const U32 MOON_DATES =
    ASTRO_VALID_NEW_MOON | ASTRO_VALID_FIRST_QUARTER | ASTRO_VALID_FULL_MOON | ASTRO_VALID_LAST_QUARTER;

// The day count of the date (1 for 0000-03-01 style counting); wide so no year overflows,
// truncating toward zero as 32-bit integer arithmetic does for every sensible year.
static S64 s_dayCount(U32 u32Year, U32 u32Month, U32 u32Day)
{
  const S64 y = u32Year, m = u32Month, d = u32Day;
  // The integer divisions do the calendar work: (m + 9) / 12 is 0 for January and February and 1
  // from March, so a leap day counts only once it has passed. 2000-01-01 gives 734000 - 3500 + 30
  // + 1 = 730531 and 2000-03-01 gives 730591, 60 days later. Each fourth year counts as a leap
  // year, which matches the calendar from March 1900 through February 2100.
  return 367 * y - (7 * (y + (m + 9) / 12)) / 4 + (275 * m) / 9 + d;
}

static double s_noonDays(U32 u32Year, U32 u32Month, U32 u32Day)
{
  // Subtracting a whole 730531 puts the result at 12:00 UTC of the date, so 2000-01-01 gives 0.
  // The sun and the moon are both worked out for that one instant of the day.
  return (double)s_dayCount(u32Year, u32Month, u32Day) - 730531.0;
}

static bool s_isLeapYear(U32 u32Year)
{
  return (u32Year % 4 == 0 && u32Year % 100 != 0) || u32Year % 400 == 0;
}

static U32 s_daysInMonth(U32 u32Year, U32 u32Month)
{
  static const U32 au32Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (u32Month == 2) return s_isLeapYear(u32Year) ? 29 : 28;
  // A month outside 1 to 12 gets 31 days rather than an index outside the table.
  return u32Month >= 1 && u32Month <= 12 ? au32Days[u32Month - 1] : 31;
}

// The arcsine form of the hour angle at which the sun's centre is the given depression below
// the horizon; NaN when it never comes that high (polar night).
static double s_hourAngle(double dLatitude, double dDeclination, double dDepression)
{
  // The depression has to lengthen the day in both hemispheres. South of the equator tan(latitude)
  // is negative, so the sign of the depression is turned to keep its contribution to f positive.
  const double k = dLatitude < 0 ? -dDepression : dDepression;
  const double f = tan(dDeclination + k) * tan(dLatitude * DEG_TO_RAD);
  // The sun stays up: PI is 12 hours either side of solar noon. The cut just below 1 also keeps
  // asin inside its domain.
  if (f > 0.99999) return PI;
  if (f < -1.0) return NAN;
  // Half the day's length in radians. On the equator f is 0 and the result is pi/2, or 6 hours; at
  // latitude 50 with declination 0 the rise depression gives f of about 0.0173, or about 6.07
  // hours.
  return asin(f) + HALF_PI;
}

static void s_setFlag(U32* pu32Flags, U32 u32Bit, BOOLEAN bSet)
{
  *pu32Flags = bSet ? (*pu32Flags | u32Bit) : (*pu32Flags & ~u32Bit);
}

// Converts hours on a date into three fields and records in the flag whether it worked.
static void s_convertInto(double dHours, U32 u32Year, U32 u32Month, U32 u32Day, U32* pu32Hours, U32* pu32Minutes,
                          U32* pu32Seconds, U32* pu32Flags, U32 u32Bit)
{
  const BOOLEAN bOk = CAstroInfo::bConvertHoursAndMinutesFromDouble(dHours, u32Year, u32Month, u32Day, pu32Hours,
                                                                    pu32Minutes, pu32Seconds);
  // Clearing on failure matters when an object is calculated again: the bit of an earlier date
  // would otherwise survive. The bit is also what tells a real 00:00:00 from a time that does not
  // exist.
  s_setFlag(pu32Flags, u32Bit, bOk);
}

// The UTC date of an instant a fraction of a synodic month after the start.
static BOOLEAN s_eventDate(const GTIME* pStart, double dFraction, U32* pu32Year, U32* pu32Month, U32* pu32Day)
{
  // The callers pass half the distance from the present phase to the wanted one, which is above
  // -1, so adding one month once is enough to move a past event to its next occurrence. With p =
  // 0.2 the full moon is at -0.1, which becomes 0.9 of a month, about 26.6 days ahead.
  if (dFraction < 0) dFraction += 1.0;
  GTIME ahead = {(time_t)(dFraction * SYNODIC_MONTH_SECONDS), 0};
  GTIME event;
  GTIME_bAddTime(pStart, &ahead, &event);
  struct tm date;
  // On failure the three date fields keep their earlier values; the caller clears the validity
  // bit.
  if (!gmtime_r(&event.tv_sec, &date)) return FALSE;
  *pu32Year = (U32)(date.tm_year + 1900);
  *pu32Month = (U32)(date.tm_mon + 1);
  *pu32Day = (U32)date.tm_mday;
  return TRUE;
}

static bool s_isOn(U32 u32Month, U32 u32Day, U32 u32EventMonth, U32 u32EventDay)
{
  return u32Month == u32EventMonth && u32Day == u32EventDay;
}

// By illumination and waxing, unless a principal phase falls on the day (years not compared).
static AstroQuadrum s_quadrum(const CAstroInfo& a)
{
  // Reads the moon dates, the illumination and the waxing flag from the object, so
  // vCalculateMoonPhase must have set them first.
  const U32 m = a.m_u32Month, d = a.m_u32Day;
  if (s_isOn(m, d, a.m_u32NextNewMoon_u32Month, a.m_u32NextNewMoon_u32Day)) return AstroQuadrumNewMoon;
  if (s_isOn(m, d, a.m_u32NextFirstQuarterMoon_u32Month, a.m_u32NextFirstQuarterMoon_u32Day))
    return AstroQuadrumFirstQuarter;
  if (s_isOn(m, d, a.m_u32NextFullMoon_u32Month, a.m_u32NextFullMoon_u32Day)) return AstroQuadrumFullMoon;
  if (s_isOn(m, d, a.m_u32NextLastQuarterMoon_u32Month, a.m_u32NextLastQuarterMoon_u32Day))
    return AstroQuadrumThirdQuarter;
  // Exactly 50 percent counts as a crescent.
  const bool bMoreThanHalf = a.m_dMoonPercentIlluminated > 50;
  if (a.m_bMoonWaxing) return bMoreThanHalf ? AstroQuadrumWaxingGibbous : AstroQuadrumWaxingCrescent;
  return bMoreThanHalf ? AstroQuadrumWaningGibbous : AstroQuadrumWaningCrescent;
}

// Takes degrees, with east longitude positive, as the solar noon formula in bCalculateAlmanc
// needs. Until a calculation runs, the zeros and the new moon quadrum are only initial values, and
// ASTRO_VALID_CONSTRUCTED is the only bit set.
CAstroInfo::CAstroInfo(double dLatitude, double dLongitude)
    : m_dLatitude(dLatitude), m_dLongitude(dLongitude), m_dTimezone(0), m_u32Year(0), m_u32Month(0), m_u32Day(0),
      m_u32YearTomorrow(0), m_u32MonthTomorrow(0), m_u32DayTomorrow(0), m_u32SunriseHours(0), m_u32SunriseMinutes(0),
      m_u32SunriseSeconds(0), m_u32SunsetHours(0), m_u32SunsetMinutes(0), m_u32SunsetSeconds(0),
      m_u32SunriseTomorrowHours(0), m_u32SunriseTomorrowMinutes(0), m_u32SunriseTomorrowSeconds(0),
      m_u32SunsetTomorrowHours(0), m_u32SunsetTomorrowMinutes(0), m_u32SunsetTomorrowSeconds(0),
      m_u32MorningTwilightHours(0), m_u32MorningTwilightMinutes(0), m_u32MorningTwilightSeconds(0),
      m_u32EveningTwilightHours(0), m_u32EveningTwilightMinutes(0), m_u32EveningTwilightSeconds(0),
      m_u32MoonriseHours(0), m_u32MoonriseMinutes(0), m_u32MoonriseSeconds(0), m_u32MoonsetHours(0),
      m_u32MoonsetMinutes(0), m_u32MoonsetSeconds(0), m_u32NextNewMoon_u32Year(0), m_u32NextNewMoon_u32Month(0),
      m_u32NextNewMoon_u32Day(0), m_u32NextFirstQuarterMoon_u32Year(0), m_u32NextFirstQuarterMoon_u32Month(0),
      m_u32NextFirstQuarterMoon_u32Day(0), m_u32NextFullMoon_u32Year(0), m_u32NextFullMoon_u32Month(0),
      m_u32NextFullMoon_u32Day(0), m_u32NextLastQuarterMoon_u32Year(0), m_u32NextLastQuarterMoon_u32Month(0),
      m_u32NextLastQuarterMoon_u32Day(0), m_dMoonPhase(0), m_dMoonPhaseAngle(0), m_dMoonPercentIlluminated(0),
      m_bMoonWaxing(false), m_eQuadrum(AstroQuadrumNewMoon), m_u32ValidityFlags(ASTRO_VALID_CONSTRUCTED),
      m_dMeanLongitude(0), m_dMeanAnomaly(0)
{
}

BOOLEAN CAstroInfo::bCalculateAlmanac(U32 u32Year, U32 u32Month, U32 u32Day, double dTimeZone)
{
  m_dTimezone = dTimeZone;
  m_u32Year = u32Year;
  m_u32Month = u32Month;
  m_u32Day = u32Day;
  // Bits are added to the existing flags, not started afresh; each later step sets or clears its
  // own result bits.
  m_u32ValidityFlags |= ASTRO_VALID_DATE;
  vSetTomorrowDate();
  // Both calls go through bCalculateAlmanc, which overwrites the mean longitude and mean anomaly,
  // so after this method those two fields belong to tomorrow.
  bCalculateAlmanacToday();
  bCalculateAlmanacTomorrow();
  return TRUE;
}

void CAstroInfo::vSetTomorrowDate(void)
{
  m_u32YearTomorrow = m_u32Year;
  m_u32MonthTomorrow = m_u32Month;
  m_u32DayTomorrow = m_u32Day + 1;
  // 2023-12-31 first becomes day 32, then day 1 of month 13, then 2024-01-01. 2024-02-28 stays at
  // day 29, since February has 29 days that year.
  if (m_u32DayTomorrow > s_daysInMonth(m_u32Year, m_u32Month)) {
    m_u32DayTomorrow = 1;
    if (++m_u32MonthTomorrow > 12) {
      m_u32MonthTomorrow = 1;
      ++m_u32YearTomorrow;
    }
  }
  m_u32ValidityFlags |= ASTRO_VALID_TOMORROW_DATE;
}

BOOLEAN CAstroInfo::bCalculateAlmanacToday(void)
{
  double days = 0, rise = 0, set = 0, morning = 0, evening = 0;
  // The result can be ignored: a missing sunrise or sunset arrives as NaN, and s_convertInto
  // records that for each time separately. Twilight may exist when sunrise does not.
  bCalculateAlmanc(false, &days, &rise, &set, &morning, &evening);
  const U32 y = m_u32Year, mo = m_u32Month, d = m_u32Day;
  U32* flags = &m_u32ValidityFlags;
  s_convertInto(rise, y, mo, d, &m_u32SunriseHours, &m_u32SunriseMinutes, &m_u32SunriseSeconds, flags,
                ASTRO_VALID_SUNRISE);
  s_convertInto(set, y, mo, d, &m_u32SunsetHours, &m_u32SunsetMinutes, &m_u32SunsetSeconds, flags, ASTRO_VALID_SUNSET);
  s_convertInto(morning, y, mo, d, &m_u32MorningTwilightHours, &m_u32MorningTwilightMinutes,
                &m_u32MorningTwilightSeconds, flags, ASTRO_VALID_MORNING_TWILIGHT);
  s_convertInto(evening, y, mo, d, &m_u32EveningTwilightHours, &m_u32EveningTwilightMinutes,
                &m_u32EveningTwilightSeconds, flags, ASTRO_VALID_EVENING_TWILIGHT);
  vCalculateMoonPhase(days);
  m_u32MoonriseHours = m_u32MoonriseMinutes = m_u32MoonriseSeconds = 0;
  m_u32MoonsetHours = m_u32MoonsetMinutes = m_u32MoonsetSeconds = 0;
  return TRUE;
}

BOOLEAN CAstroInfo::bCalculateAlmanacTomorrow(void)
{
  double days = 0, rise = 0, set = 0, morning = 0, evening = 0;
  // Tomorrow's sun is calculated from its own date, not copied from today. Only sunrise and sunset
  // are kept; the day count and twilight are dropped, so the moon stays that of today.
  bCalculateAlmanc(true, &days, &rise, &set, &morning, &evening);
  const U32 y = m_u32YearTomorrow, mo = m_u32MonthTomorrow, d = m_u32DayTomorrow;
  s_convertInto(rise, y, mo, d, &m_u32SunriseTomorrowHours, &m_u32SunriseTomorrowMinutes, &m_u32SunriseTomorrowSeconds,
                &m_u32ValidityFlags, ASTRO_VALID_SUNRISE_TOMORROW);
  s_convertInto(set, y, mo, d, &m_u32SunsetTomorrowHours, &m_u32SunsetTomorrowMinutes, &m_u32SunsetTomorrowSeconds,
                &m_u32ValidityFlags, ASTRO_VALID_SUNSET_TOMORROW);
  return TRUE;
}

BOOLEAN CAstroInfo::bCalculateAlmanc(bool bTomorrow, double* pdDays, double* pdRise, double* pdSet,
                                     double* pdTwilightMorning, double* pdTwilightEvening)
{
  const double d = bTomorrow ? s_noonDays(m_u32YearTomorrow, m_u32MonthTomorrow, m_u32DayTomorrow)
                             : s_noonDays(m_u32Year, m_u32Month, m_u32Day);
  // Must run before the equation of time below, because it also stores m_dMeanLongitude for this
  // day.
  const double lambda = dGetSunEclipticLongitude(d);
  const double epsilon = (23.439 - 0.0000004 * d) * DEG_TO_RAD;
  // Right ascension. atan2 returns it between -pi and pi, while the mean longitude runs from 0 to
  // 2 pi; the adjustment of ll below bridges the two ranges.
  const double alpha = atan2(cos(epsilon) * sin(lambda), cos(lambda));
  const double delta = asin(sin(epsilon) * sin(lambda));
  double ll = m_dMeanLongitude - alpha;
  // Brings ll close to a full turn, so that e is close to 0. For a mean longitude of pi or more,
  // alpha has normally wrapped to a negative value and ll is there already. Should the two fall on
  // different sides of pi, base moves by a whole 24 hours, which does not change the clock time
  // after conversion.
  if (m_dMeanLongitude < PI) ll += TWO_PI;
  const double e = 1.0 - ll * INV_TWO_PI;  // of a day; 24·e is the equation of time in hours
  // Solar noon as a clock time: 15 degrees of longitude east make it one hour earlier. On
  // 2000-01-01 at longitude 0 and zone 0, ll is about 359.17 degrees, e about 0.0023 and base
  // about 12.055, or 12:03.
  const double base = m_dTimezone + 12.0 - m_dLongitude * HOURS_PER_DEGREE + 24.0 * e;
  const double h = dHourAngle(m_dLatitude, delta) * RAD_TO_HOURS;
  // Twilight directly from its own angle: the same as sunrise less the twilight's extra length,
  // and still defined in polar night when the sun comes within 6 degrees of the horizon.
  const double t = dTwilightHourAngle(m_dLatitude, delta) * RAD_TO_HOURS;
  double rise = base - h, set = base + h;
  // Only values above 24 are brought back here; negative ones, and twilight times, are left for
  // the conversion to carry. NaN fails both comparisons and passes through. When the sun never
  // sets h is 12, so rise and set fall on the same clock time, solar midnight.
  if (rise > 24) rise -= 24;
  if (set > 24) set -= 24;
  *pdDays = d;
  *pdRise = rise;
  *pdSet = set;
  *pdTwilightMorning = base - t;
  *pdTwilightEvening = base + t;
  return isnan(h) ? FALSE : TRUE;
}

double CAstroInfo::dConvertDaysToJ2000(U32 u32Year, U32 u32Month, U32 u32Day, double dHour)
{
  // The extra half day compared with s_noonDays makes dHour count from midnight: 2000-01-01 gives
  // -0.5 at hour 0 and 0 at hour 12.
  return (double)s_dayCount(u32Year, u32Month, u32Day) - 730531.5 + dHour * DAYS_PER_HOUR;
}

double CAstroInfo::dGetSunEclipticLongitude(double dDays)
{
  // The mean elements grow linearly with the days and are wrapped to one turn; bCalculateAlmanc
  // relies on that range when it compares the mean longitude with pi.
  m_dMeanLongitude = dAngleInRange(4.894967873435816 + 0.017202792393721557 * dDays);
  m_dMeanAnomaly = dAngleInRange(6.240040768070287 + 0.017201970343643867 * dDays);
  const double g = m_dMeanAnomaly;
  // The two sine terms turn the mean longitude into the true one, moving it by at most about 0.034
  // radians, or 1.9 degrees.
  return dAngleInRange(m_dMeanLongitude + 0.03342305517569141 * sin(g) + 0.00034906585039886593 * sin(2 * g));
}

double CAstroInfo::dAngleInRange(double dAngle)
{
  const double b = dAngle * INV_TWO_PI;
  // trunc drops whole turns toward zero, so a negative angle leaves a negative remainder, and one
  // added turn brings it into range: -pi/2 becomes 3 pi/2.
  double a = TWO_PI * (b - trunc(b));
  if (a < 0) a += TWO_PI;
  return a;
}

double CAstroInfo::dHourAngle(double dLatitude, double dDeclination)
{
  return s_hourAngle(dLatitude, dDeclination, RISE_DEPRESSION);
}

double CAstroInfo::dTwilightHourAngle(double dLatitude, double dDeclination)
{
  return s_hourAngle(dLatitude, dDeclination, TWILIGHT_DEPRESSION);
}

BOOLEAN CAstroInfo::bConvertHoursAndMinutesFromDouble(double dHours, U32 u32Year, U32 u32Month, U32 u32Day,
                                                      U32* pu32Hours, U32* pu32Minutes, U32* pu32Seconds)
{
  *pu32Hours = *pu32Minutes = *pu32Seconds = 0;
  // Written as a negated comparison because NaN fails it too. The limit also keeps the cast to int
  // below in range.
  if (!(fabs(dHours) <= MAX_HOURS)) return FALSE;  // NaN too
  // The casts truncate toward zero, so the parts of a negative time are all negative or zero: -0.5
  // gives 0 hours and -30 minutes. Seconds are cut, not rounded: 6.066 gives 06:03:57.
  const int h = (int)dHours;
  const double minutes = (dHours - h) * 60.0;
  const int m = (int)minutes;
  const int s = (int)((minutes - m) * 60.0);
  GTIME date, clock, instant;
  if (!GTIME_bMakeDate(&date, (int)u32Year, (int)u32Month, (int)u32Day, TRUE)) return FALSE;
  GTIME_bMakeTime(&clock, h, m, s, 0);
  // Adding to midnight of the date does the carrying: 24.5 hours becomes 00:30 of the next day and
  // -0.5 becomes 23:30 of the day before. Only the clock fields are returned, so the change of day
  // is not reported.
  GTIME_bAddTime(&date, &clock, &instant);
  struct tm fields;  // the clock times are already in the zone asked for: split as UTC
  if (!gmtime_r(&instant.tv_sec, &fields)) return FALSE;
  *pu32Hours = (U32)fields.tm_hour;
  *pu32Minutes = (U32)fields.tm_min;
  *pu32Seconds = (U32)fields.tm_sec;
  return TRUE;
}

void CAstroInfo::vCalculateMoonPhase(double dDays)
{
  // The position in the synodic month, 0 at new moon. fmod keeps the sign of its input, hence the
  // correction on the next line. For 2000-01-01 it is about -0.173, which becomes 0.827.
  double fraction = fmod((dDays - NEW_MOON_EPOCH_DAYS) * SYNODIC_MONTHS_PER_DAY, 1.0);
  if (fraction < 0) fraction += 1.0;  // dates before the reference new moon
  // Moves the scale so that full moon is 0 and the month spans -1 to 1. A fraction of 0.827 gives
  // p of about 0.655, an angle of about 118 degrees and about 27 percent illuminated, waning.
  const double p = (fraction - 0.5) * 2.0;
  m_dMoonPhase = p;
  m_dMoonPhaseAngle = 180.0 * p;
  m_dMoonPercentIlluminated = 50.0 + 50.0 * cos(m_dMoonPhaseAngle * DEG_TO_RAD);
  m_bMoonWaxing = m_dMoonPhaseAngle < 0;
  m_u32ValidityFlags |= ASTRO_VALID_MOON_PHASE;

  // the phase is that of 12:00 UTC, so the events are counted from then
  GTIME noon;
  if (!GTIME_bMakeDate(&noon, (int)m_u32Year, (int)m_u32Month, (int)m_u32Day, TRUE)) {
    // Only the date bits are cleared; the phase and illumination above do not depend on this
    // conversion and remain valid.
    m_u32ValidityFlags &= ~MOON_DATES;
  } else {
    noon.tv_sec += 12 * 3600;
    U32* flags = &m_u32ValidityFlags;
    // The wanted phases lie at 1 (new), -0.5 (first quarter), 0 (full) and 0.5 (last quarter) on
    // the scale of p. The distance is halved because p covers 2 in a month. On 2000-01-01 the new
    // moon is (1 - 0.655) / 2 = 0.173 of a month after noon, about 5.1 days, which gives 6
    // January.
    s_setFlag(flags, ASTRO_VALID_NEW_MOON,
              s_eventDate(&noon, (1.0 - p) / 2, &m_u32NextNewMoon_u32Year, &m_u32NextNewMoon_u32Month,
                          &m_u32NextNewMoon_u32Day));
    s_setFlag(flags, ASTRO_VALID_FIRST_QUARTER,
              s_eventDate(&noon, (-0.5 - p) / 2, &m_u32NextFirstQuarterMoon_u32Year,
                          &m_u32NextFirstQuarterMoon_u32Month, &m_u32NextFirstQuarterMoon_u32Day));
    s_setFlag(flags, ASTRO_VALID_FULL_MOON,
              s_eventDate(&noon, -p / 2, &m_u32NextFullMoon_u32Year, &m_u32NextFullMoon_u32Month,
                          &m_u32NextFullMoon_u32Day));
    s_setFlag(flags, ASTRO_VALID_LAST_QUARTER,
              s_eventDate(&noon, (0.5 - p) / 2, &m_u32NextLastQuarterMoon_u32Year, &m_u32NextLastQuarterMoon_u32Month,
                          &m_u32NextLastQuarterMoon_u32Day));
  }
  // Last, since it compares today with the dates just stored.
  m_eQuadrum = s_quadrum(*this);
}

static void s_printTime(const char* pLabel, U32 u32Hours, U32 u32Minutes, U32 u32Seconds)
{
  printf("%s%02u:%02u:%02u\n", pLabel, u32Hours, u32Minutes, u32Seconds);
}

static void s_printDate(const char* pLabel, U32 u32Year, U32 u32Month, U32 u32Day)
{
  printf("%s%u/%u/%u\n", pLabel, u32Month, u32Day, u32Year);
}

// Prints the fields without looking at the validity flags, so a sunrise that does not exist
// appears as 00:00:00. Dates are printed as month/day/year.
void CAstroInfo::vPrint(void) const
{
  static const char* const SEPARATOR = "--------------------------------------------------";
  printf("%s\n", SEPARATOR);
  printf("Lat: %f, Lon: %f, TZ: %f\n", m_dLatitude, m_dLongitude, m_dTimezone);
  printf("Today: %u/%u/%u -- Tomorrow: %u/%u/%u\n", m_u32Month, m_u32Day, m_u32Year, m_u32MonthTomorrow,
         m_u32DayTomorrow, m_u32YearTomorrow);
  printf("%s\n", SEPARATOR);
  s_printTime("Sunrise Today:    ", m_u32SunriseHours, m_u32SunriseMinutes, m_u32SunriseSeconds);
  s_printTime("Sunset Today:     ", m_u32SunsetHours, m_u32SunsetMinutes, m_u32SunsetSeconds);
  s_printTime("Sunrise Tomorrow: ", m_u32SunriseTomorrowHours, m_u32SunriseTomorrowMinutes,
              m_u32SunriseTomorrowSeconds);
  s_printTime("Sunset Tomorrow:  ", m_u32SunsetTomorrowHours, m_u32SunsetTomorrowMinutes, m_u32SunsetTomorrowSeconds);
  s_printTime("Morning Twilight: ", m_u32MorningTwilightHours, m_u32MorningTwilightMinutes,
              m_u32MorningTwilightSeconds);
  s_printTime("Evening Twilight: ", m_u32EveningTwilightHours, m_u32EveningTwilightMinutes,
              m_u32EveningTwilightSeconds);
  printf("%s\n", SEPARATOR);
  s_printTime("Moonrise:    ", m_u32MoonriseHours, m_u32MoonriseMinutes, m_u32MoonriseSeconds);
  s_printTime("Moonset:     ", m_u32MoonsetHours, m_u32MoonsetMinutes, m_u32MoonsetSeconds);
  s_printDate("New Moon:    ", m_u32NextNewMoon_u32Year, m_u32NextNewMoon_u32Month, m_u32NextNewMoon_u32Day);
  s_printDate("First Quarter: ", m_u32NextFirstQuarterMoon_u32Year, m_u32NextFirstQuarterMoon_u32Month,
              m_u32NextFirstQuarterMoon_u32Day);
  s_printDate("Full Moon:    ", m_u32NextFullMoon_u32Year, m_u32NextFullMoon_u32Month, m_u32NextFullMoon_u32Day);
  s_printDate("Last Quarter: ", m_u32NextLastQuarterMoon_u32Year, m_u32NextLastQuarterMoon_u32Month,
              m_u32NextLastQuarterMoon_u32Day);
  printf("Phase: %f, angle: %f, Percent: %f, wax: %d, quad: %d\n", m_dMoonPhase, m_dMoonPhaseAngle,
         m_dMoonPercentIlluminated, m_bMoonWaxing ? 1 : 0, (int)m_eQuadrum);
}
