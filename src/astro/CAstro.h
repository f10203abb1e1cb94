// The almanac entries of the display code: one shared calculation for the boat's position,
// made again only by ASTRO_bGetSunriseSunsetTimes (so callers ask for sunrise and sunset first);
// the other entries read what it left. Times are clock times in the zone given (hours added to
// UTC); moon dates are UTC dates. Serialised by a lock; none blocks beyond another entry.
#pragma once

#include "l_types.h"

// Calculates the date at the position (a new position replaces the shared calculation) and gives
// today's sunrise and sunset and tomorrow's sunrise. FALSE, with today's times 0, when the sun
// stays below the horizon all day.
BOOLEAN ASTRO_bGetSunriseSunsetTimes(double dLatitude, double dLongitude, U32 u32Year, U32 u32Month, U32 u32Day,
                                     double dTimeZone, U32* pu32RiseHours, U32* pu32RiseMinutes, U32* pu32SetHours,
                                     U32* pu32SetMinutes, U32* pu32NextRiseHours, U32* pu32NextRiseMinutes);
// The months and days of the next four principal phases of the shared calculation, made for the
// date first only when there is none yet. Always TRUE.
BOOLEAN ASTRO_bGetMoonPhaseDates(double dLatitude, double dLongitude, U32 u32Year, U32 u32Month, U32 u32Day,
                                 double dTimeZone, U32* pu32NewMonth, U32* pu32NewDay, U32* pu32FullMonth,
                                 U32* pu32FullDay, U32* pu32FirstMonth, U32* pu32FirstDay, U32* pu32ThirdMonth,
                                 U32* pu32ThirdDay);
// The next principal phase after the moon's quadrum (an AstroQuadrum value: 1 new, 3 first
// quarter, 5 full, 7 last quarter) and its month and day; the shared calculation is made for the
// date first only when there is none yet. Always TRUE.
BOOLEAN ASTRO_bGetNextMoonPhase(double dLatitude, double dLongitude, U32 u32Year, U32 u32Month, U32 u32Day,
                                double dTimeZone, U32* pu32Phase, U32* pu32NextMonth, U32* pu32NextDay);
// The day after the date of the last calculation; FALSE when none was made.
BOOLEAN ASTRO_bGetDateTomorrow(U32* pu32Day, U32* pu32Month, U32* pu32Year);

// Tests only: forgets the shared calculation.
void ASTRO_vDiscardForTest(void);
