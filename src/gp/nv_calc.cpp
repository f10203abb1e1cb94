// Rhumb-line distances, range and bearing, time to go, fuel, angle functions and unit factors.
#include <stdint.h>
#include <math.h>

#include "nv_int.h"

using namespace nv;

// Turns positions, bearings and speeds into distances, times and fuel, and folds angles and
// eastings back into one turn. nv_CalcDistance and nv_CalcRngBrg share rhumbDistance, which checks
// nothing itself, so both vet or derive its input first. The functions keep no state; the table
// here serves nv_DistCorrection alone.
const DOUBLE KlatTable[88] = {
    1.0015, 1.0013, 1.0008, 0.9999, 0.9988, 0.9974, 0.9957, 0.9936, 0.9913, 0.9886,  // 0-9
    0.9857, 0.9824, 0.9789, 0.9750, 0.9709, 0.9664, 0.9617, 0.9567, 0.9513, 0.9457,  // 10-19
    0.9398, 0.9336, 0.9271, 0.9204, 0.9133, 0.9060, 0.8984, 0.8905, 0.8824, 0.8739,  // 20-29
    0.8653, 0.8563, 0.8471, 0.8376, 0.8279, 0.8179, 0.8077, 0.7973, 0.7866, 0.7756,  // 30-39
    0.7644, 0.7530, 0.7414, 0.7295, 0.7174, 0.7051, 0.6926, 0.6799, 0.6669, 0.6538,  // 40-49
    0.6405, 0.6269, 0.6132, 0.5993, 0.5852, 0.5710, 0.5565, 0.5420, 0.5272, 0.5123,  // 50-59
    0.4972, 0.4820, 0.4666, 0.4511, 0.4355, 0.4197, 0.4038, 0.3878, 0.3716, 0.3554,  // 60-69
    0.3390, 0.3226, 0.3060, 0.2894, 0.2726, 0.2558, 0.2389, 0.2220, 0.2049, 0.1878,  // 70-79
    0.1707,                                                                          // 80
};

DOUBLE nv::rhumbDistance(const POSITION& a, const POSITION& b, DOUBLE dBearing)
{
  // The east-west test is made on the bearing brought into [0, 360): a bearing of -90 is west
  // too, and the latitude formula would divide by its cosine of almost nothing.
  const DOUBLE r = dBearing * DEG_TO_RAD;
  // Within 5 degrees of east or west the cosine nears zero, so the longitude formula below takes
  // over. Bearing 84 gives 6 and uses latitudes; bearing 87 gives 3 and uses longitudes.
  if (fabs(fabs(nv_RoundTo360(dBearing) - 180.0) - 90.0) > 5.0) return fabs((b.lat - a.lat) * NM_PER_DEGREE / cos(r));
  // The difference is folded to the short way round: from 10 to -10 is 350 - 10 = 340, then -20.
  // Its sign drops out in the final fabs.
  DOUBLE d = fmod(nv_RoundTo360(b.lon) - nv_RoundTo360(a.lon), 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return fabs(d * NM_PER_DEGREE / sin(r) * cos((a.lat + b.lat) * HALF_DEG_TO_RAD));
}

// The bearing is taken as given, not compared with the positions, so it must belong to this pair.
ERRORCODE nv_CalcDistance(const POSITION* pA, const POSITION* pB, DOUBLE dBearing, DOUBLE* pDistance)
{
  *pDistance = 0;
  if (!within(pA->lat, MAX_LAT) || !within(pB->lat, MAX_LAT)) return NV_LAT_RANGE;
  if (!within(pA->lon, MAX_LON) || !within(pB->lon, MAX_LON)) return NV_LON_RANGE;
  if (!within(dBearing, MAX_ANGLE)) return NV_ANGLE_RANGE;
  *pDistance = rhumbDistance(*pA, *pB, dBearing);
  return GP_SUCCESS;
}

// A refused variation leaves the record untouched; a refusal after that leaves Range unset.
ERRORCODE nv_CalcRngBrg(const POINT* pFrom, const POINT* pTo, DOUBLE dVariation, POLAR* pPolar)
{
  if (!within(dVariation, MAX_ANGLE)) return NV_ANGLE_RANGE;
  DOUBLE bearing = 0;
  ERRORCODE e = nv_RouteAngle(pFrom, pTo, &bearing);
  pPolar->Bearing = bearing;
  if (!gp_Accepted(e)) return e;
  POSITION a{}, b{};
  if (!gp_Accepted(e = nv_MeterToDegr(pFrom, &a))) return e;
  if (!gp_Accepted(e = nv_MeterToDegr(pTo, &b))) return e;
  // The distance needs the true bearing, so the variation comes off only afterwards: bearing 5
  // with variation 12 gives -7, stored as 353.
  pPolar->Range = rhumbDistance(a, b, bearing);
  DOUBLE magnetic = fmod(bearing - dVariation, 360.0);
  pPolar->Bearing = magnetic < 0 ? magnetic + 360.0 : magnetic;
  return e;
}

ERRORCODE nv_CalcTimeToGo(const DOUBLE* pDistance, DOUBLE dSpeed, TIMETOGO* pTime)
{
  *pTime = TIMETOGO{};
  const DOUBLE distance = *pDistance, speed = fabs(dSpeed);
  // The negated comparison also turns away NaN, which fails every ordered comparison.
  if (!(speed >= 0.1) || !isFinite(speed)) return NV_SPEED_LOW;
  if (!(distance >= 0) || !isFinite(distance)) return NV_DIST_RANGE;
  if (distance <= TOLERANCE) return GP_SUCCESS;
  const DOUBLE t = distance / speed;
  // Checked before the cast, because hours from 2^31 up do not fit a signed 32-bit value.
  if (t >= 2147483648.0) {
    pTime->Hours = INT32_MAX;  // beyond what the record holds; only a distance far past the limit gets here
    return NV_DIST_FAR;
  }
  // Parts are cut, not rounded: 25 miles at 16 knots is 1.5625 hours, giving 1 h 33 min 45 s.
  const DOUBLE hours = trunc(t), minutes = (t - hours) * 60.0, whole = trunc(minutes);
  pTime->Hours = (SLONG)hours;
  pTime->Minutes = (UCHAR)whole;
  pTime->Seconds = (UCHAR)trunc((minutes - whole) * 60.0);
  return distance > LONGEST_NM ? NV_DIST_FAR : GP_SUCCESS;
}

ERRORCODE nv_DieselConsumption(DOUBLE dDistance, DOUBLE dSpeed, DOUBLE dRate, DOUBLE* pConsumption)
{
  *pConsumption = 0;
  const DOUBLE speed = fabs(dSpeed);
  if (!(dDistance >= 0) || !isFinite(dDistance)) return NV_DIST_RANGE;
  if (!(speed >= TOLERANCE) || !isFinite(speed)) return NV_SPEED_LOW;
  if (!(dRate >= TOLERANCE) || !isFinite(dRate)) return NV_RATE_RANGE;
  *pConsumption = floor(dRate * 0.19 * dDistance / speed + 0.5);
  // The consumption, rounded to a whole number, is already stored when this warning is returned.
  return dDistance > LONGEST_NM ? NV_DIST_FAR : GP_SUCCESS;
}

DOUBLE nv_RoundTo360(DOUBLE a)
{
  const DOUBLE r = fmod(a, 360.0);
  return r < 0 ? r + 360.0 : r;
}

// Both ends stay as they are: 180 and -180 are kept, while 190 becomes -170.
DOUBLE nv_Coangle(DOUBLE a)
{
  const DOUBLE r = fmod(a, 360.0);
  return r > 180.0 ? r - 360.0 : r < -180.0 ? r + 360.0 : r;
}

SLONG nv_AllAround(SLONG x)
{
  // Widened first, since negating the lowest 32-bit value would overflow. An x of -10,000,000 ends
  // as 30,076,600.
  S64 m = x < 0 ? -(S64)x : (S64)x;
  if (m > NV_WORLD_WIDTH - 1) m = m <= 2 * (S64)NV_WORLD_WIDTH - 1 ? m - NV_WORLD_WIDTH : m % NV_WORLD_WIDTH;
  // A negative whole multiple of the width gives the width itself, not 0.
  return (SLONG)(x >= 0 ? m : NV_WORLD_WIDTH - m);
}

// Rounding is done on the logarithm: 5 (about 2.32) gives 2, 6 (about 2.58) gives 3.
ERRORCODE nv_ExpOfTwo(SINT n, SINT* pExponent)
{
  *pExponent = n <= 0 ? 0 : (SINT)floor(log((DOUBLE)n) * 1.4426950420544162 + 0.5);
  return GP_SUCCESS;
}

DOUBLE nv_MagHead(DOUBLE dHeading, DOUBLE dVariation) { return nv_RoundTo360(dHeading - dVariation); }
DOUBLE nv_TrueHead(DOUBLE dHeading, DOUBLE dVariation) { return nv_RoundTo360(dHeading + dVariation); }

ERRORCODE nv_DistCorrection(DOUBLE dLatitude, DOUBLE* pFactor)
{
  // This limit also keeps the rounded index within the filled entries: -44.6 reads entry 45,
  // 0.7051.
  if (!within(dLatitude, MAX_LAT)) {
    *pFactor = 0;
    return NV_LAT_RANGE;
  }
  *pFactor = KlatTable[(SINT)floor(fabs(dLatitude) + 0.5)];
  return GP_SUCCESS;
}

DOUBLE nv_FeetMeters(DOUBLE v, BOOL b) { return v * (b ? 0.3048000000012192 : 3.280839895); }
DOUBLE nv_FathomsMeters(DOUBLE v, BOOL b) { return v * (b ? 1.8280867578532185 : 0.54701999); }
// A true flag here and in nv_NMilesTMiles converts towards nautical miles, against the order in
// the name: 10 kilometres give about 5.4.
DOUBLE nv_NMilesKilometers(DOUBLE v, BOOL b) { return v * (b ? 0.5398780945933315 : 1.8522700032); }
DOUBLE nv_NMilesTMiles(DOUBLE v, BOOL b) { return v * (b ? 0.8686663045037588 : 1.1511900425); }
DOUBLE nv_LitersGallons(DOUBLE v, BOOL b) { return v * (b ? 0.26420009458363386 : 3.78501); }
