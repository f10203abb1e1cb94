// The AIS target table and the program's own work on it: closest approach, alarm rule,
// time-outs, lookups and ship-type texts.
#include "t_nmea_ais.h"

#include <math.h>
#include <string.h>

#include "h_database.h"
#include "h_tick.h"
#include "l_mutex.h"
#include "gp_navig.h"
#include "t_nmea_nav_seam.h"
#include "u_nav.h"
#include "u_convert.h"
#include "u_wstring.h"

// Keeps the table of AIS targets in memory, refreshes the closest approach of its rows and decides
// whether a target raises an alarm or has been silent too long. A VDM sentence goes through the
// decoder into the table, and a successful decode leads straight to the collision calculation,
// which writes CPA and TCPA into the rows for the alarm rule to read later. A cache parallel to
// the table holds the inputs of the last calculation and is cleared when a row is removed.
// RES_AIS_DATA is locked again by functions whose caller already holds it, so that lock must nest
// within one task.
enum { AIS_SILENCE_S = 960, AIS_SENTENCE_CHARS = 160 };

// Metres per minute at one knot (1852 / 60), and the same over 1024 (the scale's unit).
static const double METRES_PER_MINUTE_KNOT = 30.866666666666667;
// Multiplied by knots and by the map scale at a latitude, this gives map units per minute: 10
// knots at a scale of 1024 make about 308.7.
static const double SCALED_METRES_PER_MINUTE_KNOT = 0.030143229166666667;
static const double DISTANCE_FACTOR = 0.8689765802121867;
// At or below this speed own vessel counts as standing still: s_collision then gets ownSpeed 0,
// reports TCPA 0 and takes the present distance as CPA.
static const double OWN_SPEED_FLOOR_KNOTS = 0.25;
// Keeps s_collision from dividing by zero. The velocity parts are whole numbers, so the sum of
// their squares is either 0 or at least 1, and this floor catches just the 0 of two vessels moving
// alike.
static const double SPEED_SQUARED_FLOOR = 0.0001;

static AISPOOL s_aAisDB;
AISPOOL* const g_NMEA_pAisTable = &s_aAisDB;

// ---- the table -----------------------------------------------------------------------------

// A row that leaves moves the rows behind it: their computed values are looked at afresh.
static void s_giveWay(ULONG MMSI, int index)
{
  // The cache is indexed by row, so once rows move up its entries no longer describe the rows
  // beside them.
  T_NMEA_vAisForgetCollisionInputs();
  T_NMEA_pNavCalls()->pfnDeleteTargetListIndex(MMSI, index);
}

void T_NMEA_vAisInit(void)
{
  L_MUTEX_LockWait(RES_AIS_DATA);
  ais_InitStruct(&s_aAisDB);
  ais_vRegisterGiveWay(s_giveWay);
  T_NMEA_vAisForgetCollisionInputs();
  L_MUTEX_Unlock(RES_AIS_DATA);
}

void T_NMEA_vAisDecodeSentence(const char* pBody, U32* pu32Taken, U32* pu32Dropped)
{
  BOOLEAN bAis = FALSE;
  // Without a body, or with 'SAIS' unreadable or FALSE, the sentence is ignored and both counters
  // stay as they are.
  if (!pBody || !H_DATABASE_bFetchBoolean(FCC("SAIS"), &bAis, NULL, NULL) || !bAis) return;
  char sentence[AIS_SENTENCE_CHARS];
  sentence[0] = '!';
  // strncpy writes no terminator when the body has 158 characters or more, hence the explicit 0 in
  // the last place. A longer body is cut there.
  strncpy(sentence + 1, pBody, sizeof sentence - 2);
  sentence[sizeof sentence - 1] = 0;
  U32 now = 0;
  H_DATABASE_bFetchU32(FCC("IDTM"), &now, NULL, NULL);
  S32 s32Now = (S32)now;
  L_MUTEX_LockWait(RES_AIS_DATA);
  // Recalculating under the same lock keeps other holders of the lock from seeing a new position
  // beside the CPA and TCPA of the old one.
  if (ais_DecodeVDM(&s_aAisDB, pu32Taken, pu32Dropped, sentence, &s32Now) == AIS_OK)
    T_NMEA_vAisCalculateCollisionValue();
  L_MUTEX_Unlock(RES_AIS_DATA);
}

BOOLEAN T_NMEA_bScanAisPoints(S32 nIndex, ais_DeviceInfo** ppRow)
{
  // On FALSE *ppRow is left untouched. On TRUE it points into the table itself, so it is good only
  // until a row is removed or the caller gives up the lock.
  if (nIndex < 0 || (U32)nIndex >= s_aAisDB.NumOfTargets || nIndex >= AIS_MAX_TARGETS) return FALSE;
  *ppRow = &s_aAisDB.TargetStruct[nIndex];
  return TRUE;
}

U32 T_NMEA_u32GetAisNumOfTargets(void) { return s_aAisDB.NumOfTargets; }

S32 T_NMEA_s32GetAisIndex(ULONG MMSI)
{
  S32 found = -1;
  L_MUTEX_LockWait(RES_AIS_DATA);
  // The test of found ends the loop at the first match. The index can go out of date as soon as
  // the lock is released, so a caller that goes on to use the row should hold the lock around both
  // steps.
  for (U32 i = 0; i < s_aAisDB.NumOfTargets && i < AIS_MAX_TARGETS && found < 0; i++)
    if (s_aAisDB.TargetStruct[i].aisInfo.MMSI == MMSI) found = (S32)i;
  L_MUTEX_Unlock(RES_AIS_DATA);
  return found;
}

BOOLEAN T_NMEA_bAisCheckTimeout(ais_DeviceInfo* pRow, UINT u32Index)
{
  U32 now = 0;
  // Without the current time nothing is known to be silent.
  if (!pRow || !H_DATABASE_bFetchU32(FCC("IDTM"), &now, NULL, NULL)) return FALSE;
  // A row heard 959 s ago stays, one heard 960 s ago goes.
  if (H_TICK_u32ElapsedTime((U32)pRow->ReceiveLastTime, now) < AIS_SILENCE_S) return FALSE;
  // Copied before the removal, because afterwards pRow points at whatever moved into that place.
  // For the same reason a loop over the rows must look at the same index again after TRUE.
  const ULONG MMSI = pRow->aisInfo.MMSI;
  ais_RemoveTarget(&s_aAisDB, (int)u32Index);
  T_NMEA_vAisForgetCollisionInputs();
  T_NMEA_pNavCalls()->pfnDeleteTargetListIndex(MMSI, (int)u32Index);
  return TRUE;
}

// ---- ship-type texts -----------------------------------------------------------------------

static const ARRAY_OF_STRING_PTRS s_textWingInGround = U_WSTRING_TEXT27("Wing in ground");
static const ARRAY_OF_STRING_PTRS s_textFishing = U_WSTRING_TEXT27("Fishing");
static const ARRAY_OF_STRING_PTRS s_textTowing = U_WSTRING_TEXT27("Towing");
static const ARRAY_OF_STRING_PTRS s_textDredger = U_WSTRING_TEXT27("Dredger");
static const ARRAY_OF_STRING_PTRS s_textDiveVessel = U_WSTRING_TEXT27("Dive vessel");
static const ARRAY_OF_STRING_PTRS s_textMilitary = U_WSTRING_TEXT27("Millitary");
static const ARRAY_OF_STRING_PTRS s_textSailing = U_WSTRING_TEXT27("Sailing");
static const ARRAY_OF_STRING_PTRS s_textPassenger = U_WSTRING_TEXT27("Passenger");
static const ARRAY_OF_STRING_PTRS s_textReserved = U_WSTRING_TEXT27("Reserved");
static const ARRAY_OF_STRING_PTRS s_textHighSpeed = U_WSTRING_TEXT27("High speed craft");
static const ARRAY_OF_STRING_PTRS s_textPilot = U_WSTRING_TEXT27("Pilot Vessel");
static const ARRAY_OF_STRING_PTRS s_textTugs = U_WSTRING_TEXT27("Tugs");
static const ARRAY_OF_STRING_PTRS s_textPortTenders = U_WSTRING_TEXT27("Port tenders");
static const ARRAY_OF_STRING_PTRS s_textAntipollution = U_WSTRING_TEXT27("Vessel with antipollution");
static const ARRAY_OF_STRING_PTRS s_textLawEnforcement = U_WSTRING_TEXT27("Law enforcement");
static const ARRAY_OF_STRING_PTRS s_textSpare = U_WSTRING_TEXT27("Spare for assignment");
static const ARRAY_OF_STRING_PTRS s_textMedical = U_WSTRING_TEXT27("Medical transport");
static const ARRAY_OF_STRING_PTRS s_textResolution18 = U_WSTRING_TEXT27("RR resolution N18");
static const ARRAY_OF_STRING_PTRS s_textCargo = U_WSTRING_TEXT27("Cargo");
static const ARRAY_OF_STRING_PTRS s_textTanker = U_WSTRING_TEXT27("Tanker");
static const ARRAY_OF_STRING_PTRS s_textUnknown = U_WSTRING_TEXT27("Unknown");

// Whole decades are matched first, then single codes; 37 joins the sixties as a passenger ship.
// Codes 0 to 19, 51 and 100 upwards give NULL, which the caller shows as a blank, while 90 to 99
// have a text of their own.
static const char* const* s_shipTypeText(ULONG t)
{
  if (t >= 20 && t <= 29) return s_textWingInGround;
  if (t == 37 || (t >= 60 && t <= 69)) return s_textPassenger;
  if (t >= 40 && t <= 49) return s_textHighSpeed;
  if (t >= 70 && t <= 79) return s_textCargo;
  if (t >= 80 && t <= 89) return s_textTanker;
  if (t >= 90 && t <= 99) return s_textUnknown;
  switch (t) {
    case 30: return s_textFishing;
    case 31: case 32: return s_textTowing;
    case 33: return s_textDredger;
    case 34: return s_textDiveVessel;
    case 35: return s_textMilitary;
    case 36: return s_textSailing;
    case 38: case 39: return s_textReserved;
    case 50: return s_textPilot;
    case 52: return s_textTugs;
    case 53: return s_textPortTenders;
    case 54: return s_textAntipollution;
    case 55: return s_textLawEnforcement;
    case 56: case 57: return s_textSpare;
    case 58: return s_textMedical;
    case 59: return s_textResolution18;
    default: return NULL;
  }
}

void T_NMEA_vGetShipTypeStr(ULONG u32ShipType, U32 u32Language, char* pOut)
{
  const char* const* table = s_shipTypeText(u32ShipType);
  // The language is checked before it indexes the table. No buffer size is passed in, so pOut must
  // have room for the longest text in the widest encoding.
  if (!table || u32Language >= NUMBER_OF_LANGUAGES) {
    strcpy(pOut, " ");  // the same blank in every language
    return;
  }
  U_WSTRING_vw_strncpy(pOut, table[u32Language], 0, u32Language >= FIRST_UNICODE_LANGUAGE);
}

// ---- closest approach ----------------------------------------------------------------------

static S32 s_wholeDegrees(double dCourse) { return (S32)lround(dCourse); }

// Works in whole degrees and whole metres, and uses the map scale at the starting latitude for the
// entire leg. With 10 knots for 5 minutes, metres is 1543 (1543.33 cut off); at a scale of 1024 d
// is 1543 too, and on course 90 that is added to x.
void T_NMEA_vCalFuturePos(const POINT* pFrom, POINT* pFuture, double dKnots, double dCourse, double dMinutes)
{
  const S32 h = s_wholeDegrees(dCourse);
  const S64 metres = (S64)(dKnots * METRES_PER_MINUTE_KNOT * dMinutes);
  const S64 d = (S64)U_NAV_u16ScalingMMPerKm(pFrom->y) * metres / 1024;
  // Sine and cosine are integers in which 65536 stands for 1, so the shift brings the product back
  // to map units. The product needs 64 bits: from d = 32768 on, a full sine would overflow 32.
  pFuture->x = (S32)(pFrom->x + ((S64)U_NAV_nIntSin(h) * d >> 16));
  pFuture->y = (S32)(pFrom->y + ((S64)U_NAV_nIntCos(h) * d >> 16));
}

// Rhumb-line distance in nautical miles with the table's factor; 0 when either point is off
// the chart.
static double s_distance(POINT a, POINT b)
{
  POSITION from{}, to{};
  double angle = 0, nm = 0;
  if (!gp_Accepted(nv_MeterToDegr(&a, &from)) || !gp_Accepted(nv_MeterToDegr(&b, &to))) return 0;
  nv_RouteAngle(&a, &b, &angle);
  // A failed calculation gives 0 as well, which a caller cannot tell from two points that
  // coincide; the alarm rule therefore asks for a distance above 0.
  if (!gp_Accepted(nv_CalcDistance(&from, &to, angle, &nm))) return 0;
  return nm * DISTANCE_FACTOR;
}

// Own position in map units (x from 'ILON', y from 'ILAT'), speed already converted to knots,
// direction in degrees.
typedef struct {
  POINT pt;
  double dKnots;
  double dCourse;
} OWN_VESSEL;

// The compass heading wins over the course passed in, which is the fallback when 'IHDC' cannot be
// read.
static double s_readCourse(float fCourse)
{
  float fHeading = 0;
  return H_DATABASE_bFetchFloat(FCC("IHDC"), &fHeading, NULL, NULL) ? fHeading : fCourse;
}

// On FALSE the structure may be partly filled and must not be used. A missing heading is no
// failure, since s_readCourse falls back to the course.
static BOOLEAN s_readOwn(OWN_VESSEL* own)
{
  float sog = 0, cog = 0;
  if (!H_DATABASE_bFetchFloat(FCC("ISOG"), &sog, NULL, NULL) || !H_DATABASE_bFetchFloat(FCC("IHDG"), &cog, NULL, NULL) ||
      !H_DATABASE_bFetchS32(FCC("ILAT"), &own->pt.y, NULL, NULL) ||
      !H_DATABASE_bFetchS32(FCC("ILON"), &own->pt.x, NULL, NULL))
    return FALSE;
  own->dKnots = dConvertFromInternal(sog, D_SPEED, U_KNOTS);
  own->dCourse = s_readCourse(cog);
  return TRUE;
}

// Speed in map units per minute at map row y, so that two vessels at different latitudes can be
// compared on the map.
static double s_perMinute(double dKnots, S32 y)
{
  return dKnots * SCALED_METRES_PER_MINUTE_KNOT * U_NAV_u16ScalingMMPerKm(y);
}

// (speed x sin(course)) >> 16, the product taken as an integer.
static S64 s_component(double dSpeed, S32 s32Trig) { return (S64)(dSpeed * s32Trig) >> 16; }

// Takes the target's velocity relative to own vessel and finds the time at which their distance is
// least. Example: own at (0, 0) going north at 300 units a minute, target at (3000, 3000) going
// west at 300. Then dx = dy = -300, v = 180000, and TCPA = (900000 + 900000) / 180000 = 10
// minutes, when both stand at (0, 3000) and CPA is 0.
static void s_collision(const OWN_VESSEL* own, double ownSpeed, aisTargetINFO* t)
{
  POINT tp = {};
  const POSITION pos{t->Latitude, t->Longitude};
  // A target off the chart keeps the CPA and TCPA it had.
  if (!gp_Accepted(nv_DegrToMeter(&pos, &tp))) return;
  const double targetSpeed = s_perMinute(t->Sog, tp.y);
  const S32 tc = s_wholeDegrees(t->Cog), oc = s_wholeDegrees(own->dCourse);
  const double dx = (double)(s_component(targetSpeed, U_NAV_nIntSin(tc)) - s_component(ownSpeed, U_NAV_nIntSin(oc)));
  const double dy = (double)(s_component(targetSpeed, U_NAV_nIntCos(tc)) - s_component(ownSpeed, U_NAV_nIntCos(oc)));
  const double v = dx * dx + dy * dy;
  const double tcpa = v <= SPEED_SQUARED_FLOOR || ownSpeed == 0
                          ? 0
                          : (dy * ((double)own->pt.y - tp.y) + dx * ((double)own->pt.x - tp.x)) / v;
  // A negative time means the closest point is already behind, so the vessels are as near now as
  // they will get on these courses.
  if (tcpa <= 0) {
    t->TCPA = 0;
    t->CPA = s_distance(own->pt, tp);
    return;
  }
  POINT ownFuture, targetFuture;
  // Both vessels are moved ahead by the same time, and CPA is measured between the two places
  // reached.
  T_NMEA_vCalFuturePos(&own->pt, &ownFuture, own->dKnots, own->dCourse, tcpa);
  T_NMEA_vCalFuturePos(&tp, &targetFuture, t->Sog, t->Cog, tcpa);
  t->TCPA = tcpa;
  t->CPA = s_distance(ownFuture, targetFuture);
}

// The inputs each row's values were last computed from: a row whose target and own vessel
// are unchanged keeps its values (a sentence changes one row; the rest need no work).
typedef struct {
  // FALSE after the cache is cleared, which stops a zeroed entry from matching a row whose values
  // happen to be zero.
  BOOLEAN bComputed;
  ULONG MMSI;
  double dLatitude, dLongitude, dSog, dCog;
  // Compared with the row as well, so a row whose results were overwritten from elsewhere is
  // computed again.
  double dCPA, dTCPA;  // as written then
} COLLISION_INPUTS;

static COLLISION_INPUTS s_aInputs[AIS_MAX_TARGETS];
static OWN_VESSEL s_lastOwn;

// Exact comparison is enough, because these are stored copies and the smallest change is meant to
// count.
static BOOLEAN s_sameOwn(const OWN_VESSEL* a, const OWN_VESSEL* b)
{
  return a->pt.x == b->pt.x && a->pt.y == b->pt.y && a->dKnots == b->dKnots && a->dCourse == b->dCourse;
}

static BOOLEAN s_sameTarget(const COLLISION_INPUTS* in, const aisTargetINFO* t)
{
  return in->bComputed && in->MMSI == t->MMSI && in->dLatitude == t->Latitude && in->dLongitude == t->Longitude &&
         in->dSog == t->Sog && in->dCog == t->Cog && in->dCPA == t->CPA && in->dTCPA == t->TCPA;
}

// When own position, speed or course cannot be read, the rows keep their last values.
void T_NMEA_vAisCalculateCollisionValue(void)
{
  OWN_VESSEL own;
  if (!s_readOwn(&own)) return;
  const double ownSpeed = own.dKnots <= OWN_SPEED_FLOOR_KNOTS ? 0 : s_perMinute(own.dKnots, own.pt.y);
  L_MUTEX_LockWait(RES_AIS_DATA);
  // Must come before s_lastOwn is overwritten. If own vessel changed at all, bOwnSame is FALSE and
  // no row is skipped.
  const BOOLEAN bOwnSame = s_sameOwn(&own, &s_lastOwn);
  s_lastOwn = own;
  // Stops at the first row that is not valid, which relies on the rows being contiguous from index
  // 0.
  for (U32 i = 0; i < AIS_MAX_TARGETS && s_aAisDB.TargetStruct[i].aisInfo.validTarget; i++) {
    aisTargetINFO* t = &s_aAisDB.TargetStruct[i].aisInfo;
    COLLISION_INPUTS* in = &s_aInputs[i];
    if (bOwnSame && s_sameTarget(in, t)) continue;
    s_collision(&own, ownSpeed, t);
    *in = {TRUE, t->MMSI, t->Latitude, t->Longitude, t->Sog, t->Cog, t->CPA, t->TCPA};
  }
  L_MUTEX_Unlock(RES_AIS_DATA);
}

void T_NMEA_vAisForgetCollisionInputs(void)
{
  L_MUTEX_LockWait(RES_AIS_DATA);
  // s_lastOwn can stay: with bComputed cleared, s_sameTarget fails for the rows whatever own
  // vessel did.
  memset(s_aInputs, 0, sizeof s_aInputs);
  L_MUTEX_Unlock(RES_AIS_DATA);
}

// ---- the alarm rule ------------------------------------------------------------------------

BOOLEAN T_NMEA_bAisHasAlarm(ais_DeviceInfo* pRow)
{
  float cog = 0, sog = 0, limitNm = 0;
  U32 limitMinutes = 0;
  BOOLEAN latValid = FALSE, lonValid = FALSE;
  POINT own = {}, tp = {};
  // Here the own position must be flagged valid, not just readable; if anything is missing there
  // is no alarm.
  if (!pRow || !H_DATABASE_bFetchFloat(FCC("IHDG"), &cog, NULL, NULL) ||
      !H_DATABASE_bFetchFloat(FCC("SCPA"), &limitNm, NULL, NULL) ||
      !H_DATABASE_bFetchU32(FCC("STCP"), &limitMinutes, NULL, NULL) ||
      !H_DATABASE_bFetchS32(FCC("ILAT"), &own.y, &latValid, NULL) ||
      !H_DATABASE_bFetchS32(FCC("ILON"), &own.x, &lonValid, NULL) || !latValid || !lonValid)
    return FALSE;
  const aisTargetINFO* t = &pRow->aisInfo;
  const POSITION pos{t->Latitude, t->Longitude};
  if (!gp_Accepted(nv_DegrToMeter(&pos, &tp))) return FALSE;
  const double d = s_distance(own, tp);
  // A target already inside the limit raises the alarm whatever its TCPA says.
  if (d > 0 && d <= limitNm) return TRUE;
  // From here on the stored CPA must be within the limit and its time must lie ahead.
  if (limitNm < t->CPA || t->TCPA <= 0) return FALSE;
  if (t->TCPA <= limitMinutes) return TRUE;
  // The closest point comes later than the time limit, yet the target may cross the distance limit
  // before that. With limits of 1 NM and 10 minutes, CPA 0.2 NM at TCPA 12 and 0.1 NM closing per
  // minute, the distance at minute 10 is about 0.28 NM, which is an alarm.
  H_DATABASE_bFetchFloat(FCC("ISOG"), &sog, NULL, NULL);
  POINT ownFuture, targetFuture;
  T_NMEA_vCalFuturePos(&own, &ownFuture, dConvertFromInternal(sog, D_SPEED, U_KNOTS), s_readCourse(cog),
                       limitMinutes);
  T_NMEA_vCalFuturePos(&tp, &targetFuture, t->Sog, t->Cog, limitMinutes);
  const double future = s_distance(ownFuture, targetFuture);
  return future > 0 && future <= limitNm;
}
