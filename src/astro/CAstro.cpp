// The almanac entries over one shared calculation.
#include "CAstro.h"

#include <memory>
#include <mutex>

#include "CAstroInfo.h"

// The entries are called from drawing functions of more than one screen: the lock keeps one
// caller from replacing the calculation another is reading.
static std::mutex s_lock;
// Null until an entry first needs it, and again after ASTRO_vDiscardForTest. It holds one position
// and one date at a time, and is touched only with s_lock held.
static std::unique_ptr<CAstroInfo> s_pAstroInfo;

// A null output pointer is skipped, so a caller can ask for just the values it wants.
static void s_put(U32* pu32Out, U32 u32Value)
{
  if (pu32Out) *pu32Out = u32Value;
}

// The shared calculation, made for the date when there is none yet.
static CAstroInfo& s_existing(double dLatitude, double dLongitude, U32 u32Year, U32 u32Month, U32 u32Day,
                              double dTimeZone)
{
  // The caller must already hold s_lock and keep it while it uses the returned reference. Locking
  // here as well would not work, because std::mutex cannot be taken twice by one thread.
  if (!s_pAstroInfo) {
    s_pAstroInfo = std::make_unique<CAstroInfo>(dLatitude, dLongitude);
    s_pAstroInfo->bCalculateAlmanac(u32Year, u32Month, u32Day, dTimeZone);
  }
  return *s_pAstroInfo;
}

BOOLEAN ASTRO_bGetSunriseSunsetTimes(double dLatitude, double dLongitude, U32 u32Year, U32 u32Month, U32 u32Day,
                                     double dTimeZone, U32* pu32RiseHours, U32* pu32RiseMinutes, U32* pu32SetHours,
                                     U32* pu32SetMinutes, U32* pu32NextRiseHours, U32* pu32NextRiseMinutes)
{
  std::lock_guard<std::mutex> hold(s_lock);
  // The position is given only to the constructor, so a new position needs a new object. The
  // comparison is exact: any difference in either coordinate replaces the calculation.
  if (!s_pAstroInfo || s_pAstroInfo->m_dLatitude != dLatitude || s_pAstroInfo->m_dLongitude != dLongitude)
    s_pAstroInfo = std::make_unique<CAstroInfo>(dLatitude, dLongitude);
  CAstroInfo& a = *s_pAstroInfo;
  // Recalculated on each call, even for an unchanged date. This also moves the shared date on
  // which ASTRO_bGetDateTomorrow and the moon entries then report.
  a.bCalculateAlmanac(u32Year, u32Month, u32Day, dTimeZone);
  s_put(pu32RiseHours, a.m_u32SunriseHours);
  s_put(pu32RiseMinutes, a.m_u32SunriseMinutes);
  s_put(pu32SetHours, a.m_u32SunsetHours);
  s_put(pu32SetMinutes, a.m_u32SunsetMinutes);
  s_put(pu32NextRiseHours, a.m_u32SunriseTomorrowHours);
  s_put(pu32NextRiseMinutes, a.m_u32SunriseTomorrowMinutes);
  const U32 today = ASTRO_VALID_SUNRISE | ASTRO_VALID_SUNSET;
  // The times are written whatever the flags say, so the caller must check the result before using
  // them. Both bits are needed: a day with a sunrise but no sunset gives FALSE. Tomorrow's sunrise
  // has no part in the result.
  return (a.m_u32ValidityFlags & today) == today ? TRUE : FALSE;
}

BOOLEAN ASTRO_bGetMoonPhaseDates(double dLatitude, double dLongitude, U32 u32Year, U32 u32Month, U32 u32Day,
                                 double dTimeZone, U32* pu32NewMonth, U32* pu32NewDay, U32* pu32FullMonth,
                                 U32* pu32FullDay, U32* pu32FirstMonth, U32* pu32FirstDay, U32* pu32ThirdMonth,
                                 U32* pu32ThirdDay)
{
  std::lock_guard<std::mutex> hold(s_lock);
  // Uses the shared calculation as it stands; the arguments count only when none exists yet.
  const CAstroInfo& a = s_existing(dLatitude, dLongitude, u32Year, u32Month, u32Day, dTimeZone);
  s_put(pu32NewMonth, a.m_u32NextNewMoon_u32Month);
  s_put(pu32NewDay, a.m_u32NextNewMoon_u32Day);
  s_put(pu32FullMonth, a.m_u32NextFullMoon_u32Month);
  s_put(pu32FullDay, a.m_u32NextFullMoon_u32Day);
  s_put(pu32FirstMonth, a.m_u32NextFirstQuarterMoon_u32Month);
  s_put(pu32FirstDay, a.m_u32NextFirstQuarterMoon_u32Day);
  s_put(pu32ThirdMonth, a.m_u32NextLastQuarterMoon_u32Month);
  s_put(pu32ThirdDay, a.m_u32NextLastQuarterMoon_u32Day);
  return TRUE;
}

BOOLEAN ASTRO_bGetNextMoonPhase(double dLatitude, double dLongitude, U32 u32Year, U32 u32Month, U32 u32Day,
                                double dTimeZone, U32* pu32Phase, U32* pu32NextMonth, U32* pu32NextDay)
{
  std::lock_guard<std::mutex> hold(s_lock);
  const CAstroInfo& a = s_existing(dLatitude, dLongitude, u32Year, u32Month, u32Day, dTimeZone);
  U32 phase = 0, month = 0, day = 0;
  // Picks the principal phase that comes after the current quadrum, with its date. A waxing
  // gibbous moon, for example, gives the full moon, and so does the first quarter itself, since a
  // phase already reached is not its own next one.
  switch (a.m_eQuadrum) {
    case AstroQuadrumNewMoon:
    case AstroQuadrumWaxingCrescent:
      phase = AstroQuadrumFirstQuarter, month = a.m_u32NextFirstQuarterMoon_u32Month;
      day = a.m_u32NextFirstQuarterMoon_u32Day;
      break;
    case AstroQuadrumFirstQuarter:
    case AstroQuadrumWaxingGibbous:
      phase = AstroQuadrumFullMoon, month = a.m_u32NextFullMoon_u32Month, day = a.m_u32NextFullMoon_u32Day;
      break;
    case AstroQuadrumFullMoon:
    case AstroQuadrumWaningGibbous:
      phase = AstroQuadrumThirdQuarter, month = a.m_u32NextLastQuarterMoon_u32Month;
      day = a.m_u32NextLastQuarterMoon_u32Day;
      break;
    case AstroQuadrumThirdQuarter:
    case AstroQuadrumWaningCrescent:
      phase = AstroQuadrumNewMoon, month = a.m_u32NextNewMoon_u32Month, day = a.m_u32NextNewMoon_u32Day;
      break;
    default:
      return TRUE;  // no quadrum: the outputs stay as they are
  }
  s_put(pu32Phase, phase);
  s_put(pu32NextMonth, month);
  s_put(pu32NextDay, day);
  return TRUE;
}

BOOLEAN ASTRO_bGetDateTomorrow(U32* pu32Day, U32* pu32Month, U32* pu32Year)
{
  std::lock_guard<std::mutex> hold(s_lock);
  // Makes no calculation of its own: until another entry has made one it returns FALSE and leaves
  // the outputs untouched. Tomorrow means the day after the date last calculated, not after the
  // clock's date.
  if (!s_pAstroInfo) return FALSE;
  s_put(pu32Day, s_pAstroInfo->m_u32DayTomorrow);
  s_put(pu32Month, s_pAstroInfo->m_u32MonthTomorrow);
  s_put(pu32Year, s_pAstroInfo->m_u32YearTomorrow);
  return TRUE;
}

void ASTRO_vDiscardForTest(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  // The next sun or moon call then builds a new calculation from its own arguments.
  s_pAstroInfo.reset();
}
