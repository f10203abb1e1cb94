// One almanac calculation for a position and a date: sunrise and sunset of the day and the next,
// morning and evening twilight, the moon's phase and illumination and the dates of its next
// four principal phases. A small model of its own: the sun from linear mean elements with one
// equation-of-centre term, the moon from the mean synodic month. Times are clock times in the
// zone given (hours added to UTC); moon dates are UTC dates. Nothing here reads the PC's zone.
// Not thread-safe: one object serves one caller at a time.
#pragma once

#include "l_types.h"

typedef enum {
  AstroQuadrumNewMoon = 1,
  AstroQuadrumWaxingCrescent = 2,
  AstroQuadrumFirstQuarter = 3,
  AstroQuadrumWaxingGibbous = 4,
  AstroQuadrumFullMoon = 5,
  AstroQuadrumWaningGibbous = 6,
  AstroQuadrumThirdQuarter = 7,
  AstroQuadrumWaningCrescent = 8,
} AstroQuadrum;

// m_u32ValidityFlags: which results the calculations have produced.
enum : U32 {
  ASTRO_VALID_CONSTRUCTED = 0x1,
  ASTRO_VALID_DATE = 0x2,
  ASTRO_VALID_TOMORROW_DATE = 0x4,
  ASTRO_VALID_SUNRISE = 0x8,
  ASTRO_VALID_SUNSET = 0x10,
  ASTRO_VALID_SUNRISE_TOMORROW = 0x20,
  ASTRO_VALID_SUNSET_TOMORROW = 0x40,
  ASTRO_VALID_MORNING_TWILIGHT = 0x200,
  ASTRO_VALID_EVENING_TWILIGHT = 0x400,
  ASTRO_VALID_NEW_MOON = 0x800,
  ASTRO_VALID_FIRST_QUARTER = 0x1000,
  ASTRO_VALID_FULL_MOON = 0x2000,
  ASTRO_VALID_LAST_QUARTER = 0x4000,
  ASTRO_VALID_MOON_PHASE = 0x8000,
};

class CAstroInfo {
 public:
  CAstroInfo(double dLatitude, double dLongitude);

  // Stores the date and zone, then calculates today, tomorrow and the moon. Always TRUE.
  BOOLEAN bCalculateAlmanac(U32 u32Year, U32 u32Month, U32 u32Day, double dTimeZone);
  void vSetTomorrowDate(void);
  BOOLEAN bCalculateAlmanacToday(void);
  BOOLEAN bCalculateAlmanacTomorrow(void);
  // The sun for today's or tomorrow's date, in decimal hours of the zone. A time that does not
  // exist (the sun stays below the horizon, or below 6 degrees for twilight) is NaN; FALSE when
  // sunrise and sunset do not exist.
  BOOLEAN bCalculateAlmanc(bool bTomorrow, double* pdDays, double* pdRise, double* pdSet,
                           double* pdTwilightMorning, double* pdTwilightEvening);
  // Days from 2000-01-01 12:00 UTC.
  static double dConvertDaysToJ2000(U32 u32Year, U32 u32Month, U32 u32Day, double dHour);
  // Radians; also keeps the mean longitude and mean anomaly.
  double dGetSunEclipticLongitude(double dDays);
  static double dAngleInRange(double dAngle);
  static double dHourAngle(double dLatitude, double dDeclination);
  static double dTwilightHourAngle(double dLatitude, double dDeclination);
  // Decimal hours on a date to a clock time, out-of-range hours carried into the neighbouring
  // days. FALSE, with the fields 0, when the hours make no instant (NaN, or absurdly large).
  static BOOLEAN bConvertHoursAndMinutesFromDouble(double dHours, U32 u32Year, U32 u32Month, U32 u32Day,
                                                   U32* pu32Hours, U32* pu32Minutes, U32* pu32Seconds);
  void vCalculateMoonPhase(double dDays);
  // A report of every field on standard output.
  void vPrint(void) const;

  double m_dLatitude, m_dLongitude, m_dTimezone;
  U32 m_u32Year, m_u32Month, m_u32Day;
  U32 m_u32YearTomorrow, m_u32MonthTomorrow, m_u32DayTomorrow;

  U32 m_u32SunriseHours, m_u32SunriseMinutes, m_u32SunriseSeconds;
  U32 m_u32SunsetHours, m_u32SunsetMinutes, m_u32SunsetSeconds;
  U32 m_u32SunriseTomorrowHours, m_u32SunriseTomorrowMinutes, m_u32SunriseTomorrowSeconds;
  U32 m_u32SunsetTomorrowHours, m_u32SunsetTomorrowMinutes, m_u32SunsetTomorrowSeconds;
  U32 m_u32MorningTwilightHours, m_u32MorningTwilightMinutes, m_u32MorningTwilightSeconds;
  U32 m_u32EveningTwilightHours, m_u32EveningTwilightMinutes, m_u32EveningTwilightSeconds;

  U32 m_u32MoonriseHours, m_u32MoonriseMinutes, m_u32MoonriseSeconds;
  U32 m_u32MoonsetHours, m_u32MoonsetMinutes, m_u32MoonsetSeconds;
  U32 m_u32NextNewMoon_u32Year, m_u32NextNewMoon_u32Month, m_u32NextNewMoon_u32Day;
  U32 m_u32NextFirstQuarterMoon_u32Year, m_u32NextFirstQuarterMoon_u32Month, m_u32NextFirstQuarterMoon_u32Day;
  U32 m_u32NextFullMoon_u32Year, m_u32NextFullMoon_u32Month, m_u32NextFullMoon_u32Day;
  U32 m_u32NextLastQuarterMoon_u32Year, m_u32NextLastQuarterMoon_u32Month, m_u32NextLastQuarterMoon_u32Day;
  double m_dMoonPhase;                // -1 at new moon, 0 at full moon, towards 1 before the next new
  double m_dMoonPhaseAngle;           // degrees, -180 to 180
  double m_dMoonPercentIlluminated;   // 0 to 100
  bool m_bMoonWaxing;
  AstroQuadrum m_eQuadrum;

  // Bits are added as results are made; a result that could not be made clears its bit.
  U32 m_u32ValidityFlags;

  double m_dMeanLongitude, m_dMeanAnomaly;  // radians, of the last sun calculation
};
