// NMEA 0183 sentence parser: one sentence of a port becomes position, fix, speed, course,
// heading, time and satellite items written with the port's priority and a 4-second time-out,
// so that the best living source wins in the settings database.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_ethbcast.h"
#include "t_nmea_ais.h"
#include "t_nmea_int.h"
#include "t_nmea_compass.h"
#include "t_nmea_gps.h"
#include "t_nmea_nav_seam.h"
#include "t_nmea_nbr.h"
#include "t_view_nav_seam.h"
#include "t_nmea_out.h"
#include "u_nmea_adaptor.h"
#include "t_startup.h"
#include "u_convert.h"
#include "u_datum.h"
#include "u_magvar.h"
#include "u_uart.h"

// Takes one received sentence, cuts it in place at its commas and writes its values to the
// settings database. T_NMEA_vParseSentence is the entry: it consumes the remote's traffic,
// forwards the still uncut text to network clients, splits off AIS and lets s_dispatch pick a
// parser by address. Averages, satellite holds and the last clock setting outlive a sentence in
// s_p, which T_NMEA_vResetParser prepares. NMEA 2000 values take the same road: they are collected
// in s_n2k, printed as sentences and fed back through the entry.
enum {
  LIVE_TIMEOUT_S = 4,
  SOG_SAMPLES = 10,
  HEADING_SAMPLES = 5,
  SAT_CHANNELS = 20,
  GSV_HOLD_MS = 3000,
  NMEA2K_ALIVE_MS = 3000,
  STDB_VALUE = 1213461000,
};
static const S64 CLOCK_SET_LIMIT_S = 3599;

// Ring of the last ten speeds of one source. Slots not yet filled count as 0, so after a reset the
// mean climbs to the true speed over ten sentences.
typedef struct {
  float afSamples[SOG_SAMPLES];
  U32 u32Index;
} SOG_RING;

// Remembers which priority last delivered satellite data and when, so that a weaker source cannot
// mix its satellites into the same channels. A smaller number is the stronger priority.
typedef struct {
  U32 u32Priority;  // the priority that last delivered
  U32 u32TimeMs;
} GSV_HOLD;

typedef struct {
  double dLatitude;
  double dLongitude;
} NMEA_POSITION;

// The parts of a sentence that survive it.
static struct {
  BOOLEAN bAisMenuSetup;
  BOOLEAN bNMEA2kGPSAlive;
  U32 u32NMEA2kStampMs;
  SOG_RING aSog[3];  // internal, external, network GPS
  float afHeading[HEADING_SAMPLES];
  // Samples taken since the reset. It also gives the slot to fill next and decides which sentences
  // write 'IHDC'.
  U32 u32HeadingCount;
  float fPrevHeading;
  GSV_HOLD aGsvHold[2];  // GPS, GLONASS
  BOOLEAN abInGNGSA[PORT_INDEX_MAX];  // the last sentence of the port was a GNGSA
  float fMagDeviation;
  char cMagDevDirection;
  float fMagVar;
  // Only changed at a reset or when the clock is set, not with each fix.
  U32 u32LastSysTime;  // the time last given to the system clock
  U32 au32AisCounters[2];
} s_p;

static GPS_TEST_DATA s_satelliteTestData[SAT_CHANNELS];
static U8 s_u8LastTestSatellite;  // the satellite of the last sample taken
// Static because 'IPOS' hands out its address: the storage must outlive the call, and the next
// position overwrites it.
static NMEA_POSITION s_position;

void T_NMEA_vResetParser(void)
{
  memset(&s_p, 0, sizeof s_p);
  memset(s_satelliteTestData, 0, sizeof s_satelliteTestData);
  s_u8LastTestSatellite = 0;
  // The memset left 0, the strongest priority, which could shut out other sources until the hold
  // ran out. Starting at 15 lets a first source of priority 15 or stronger through at once.
  for (GSV_HOLD& h : s_p.aGsvHold) h.u32Priority = 15;
  // The clock as it stands is the base for s_rmcTime, so a first fix that agrees with it does not
  // set it.
  s_p.u32LastSysTime = (U32)time(NULL);
}

// ---- fields --------------------------------------------------------------------------------

// The field at *pp, cut at its comma; *pp moves to the next one. None once the text ended.
static char* s_field(char** pp)
{
  // Writes a NUL over the comma, so the sentence is used up as it is read. "A,,B" yields "A", "",
  // "B" and then NULL: an empty field is a string, a missing one is NULL. The last field keeps its
  // star and checksum.
  char* start = *pp;
  if (start == NULL) return NULL;
  char* comma = strchr(start, ',');
  if (comma) {
    *comma = 0;
    *pp = comma + 1;
  } else {
    *pp = NULL;
  }
  return start;
}

// A star at the start is an empty last field with the checksum right behind it. The pointer must
// not be NULL.
static BOOLEAN s_isEmpty(const char* f) { return f[0] == 0 || f[0] == '*'; }

// Skips n fields; FALSE when the text ended first.
static BOOLEAN s_skip(char** pp, int n)
{
  for (int i = 0; i < n; i++)
    if (s_field(pp) == NULL) return FALSE;
  return TRUE;
}

static U32 s_now(void) { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

// Brought into 0 to 360 in one step, whatever its size (a loop of subtractions would never
// end for a value that 360 no longer changes).
static float s_wrap360(float f)
{
  // 725 becomes 5; -10 stays -10 after fmodf, which keeps the sign, and becomes 350 in the next
  // step.
  f = fmodf(f, 360.0f);
  if (f < 0.0f) f += 360.0f;
  return f < 360.0f ? f : 0.0f;  // a tiny negative angle plus 360 rounds to 360
}

// An angle field in degrees, as atof reads it (a field without a number is 0); FALSE, the
// field's bad input, for a value that is not finite or more than a turn either way.
static BOOLEAN s_bAngleField(const char* f, float* pf)
{
  // atof stops at the first character that is no number, so "12.5*3C" reads as 12.5. It also
  // accepts "nan" and "inf", which the next test catches. On FALSE the caller's value is left as
  // it was.
  const double d = atof(f);
  if (!isfinite(d) || fabs(d) > 360.0) return FALSE;
  *pf = (float)d;
  return TRUE;
}

// ---- writers -------------------------------------------------------------------------------

static void s_float(FOURCHARID key, float f, U32 priority, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingFloat(key, f, priority, type, NULL, LIVE_TIMEOUT_S);
}

static void s_u32(FOURCHARID key, U32 u, U32 priority, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingU32(key, u, priority, type, NULL, LIVE_TIMEOUT_S);
}

static void s_writeEPE(NMEA_PORT_INFO* pPort, float fMetres)
{
  // Kept on the port as well as in the database, so the port's own last error stays available when
  // another source wins 'IEPE'.
  pPort->fPositionError = fMetres;
  s_float(FCC("IEPE"), fMetres, pPort->GPSWritePriority, D_DISTANCE);
}

// ---- position ------------------------------------------------------------------------------

// A position field "ddmm.mmmm" ("dddmm.mmmm" for nDegDigits 3): the last two digits before the
// point are the minutes. FALSE for a field that is no such number (a sign, other characters,
// more degree digits than the field has, minutes over 60; exactly 60 is a writer's rounding of
// 59.99999): a receiver never sends one, and reading it as 0 would put the boat near 0 N 0 E.
static BOOLEAN s_degreesMinutes(const char* f, int nDegDigits, double* pd)
{
  // Counts the digits before the point. "4730.5000" has four: the last two start the minutes,
  // 30.5, and those before are 47 degrees, together 47.50833.
  int whole = 0;
  while (f[whole] >= '0' && f[whole] <= '9') whole++;
  // At least the two minute digits are required, so an empty field fails here; that is how a
  // receiver without a fix is told apart from one at 0. The upper limit also keeps the degree sum
  // small.
  if (whole < 2 || whole > nDegDigits + 2) return FALSE;
  const char* end = f + whole;
  if (*end == '.')
    while (*++end >= '0' && *end <= '9') {}
  // The number must fill the whole field; a star or a letter behind it makes the field bad.
  if (*end != 0) return FALSE;
  int deg = 0;
  for (int i = 0; i < whole - 2; i++) deg = deg * 10 + (f[i] - '0');
  const double minutes = atof(f + whole - 2);
  if (minutes > 60.0) return FALSE;
  *pd = deg + minutes / 60.0;
  return TRUE;
}

static BOOLEAN s_hemisphere(const char* f, char positive, char negative, double* pd)
{
  // NULL means that the sentence ended before the letter. The value may be negated only after its
  // magnitude is parsed, and a letter other than the two makes the whole position bad.
  if (f == NULL) return FALSE;
  if (f[0] == negative) *pd = -*pd;
  return f[0] == positive || f[0] == negative;
}

BOOLEAN T_NMEA_bUpdateLatLon(double dLat, double dLon, U32 TimeOfPos, ITEM_PRIORITY DBWritePriority)
{
  POINT pt{};
  const POSITION pos{dLat, dLon};
  // A position that cannot be converted writes nothing, so the earlier items stay until they time
  // out.
  if (!gp_Accepted(nv_DegrToMeter(&pos, &pt))) return FALSE;
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), pt.y, DBWritePriority, D_POSITION_LAT_MM, NULL, LIVE_TIMEOUT_S);
  H_DATABASE_bUpdateEverythingS32(FCC("ILON"), pt.x, DBWritePriority, D_POSITION_LON_MM, NULL, LIVE_TIMEOUT_S);
  // The same point again, without a time-out: this is the last known position that s_ggaInvalid
  // falls back to when the fix is lost.
  H_DATABASE_bUpdateEverythingS32(FCC("SLAT"), pt.y, DBWritePriority, D_POSITION_LAT_MM, NULL, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("SLON"), pt.x, DBWritePriority, D_POSITION_LON_MM, NULL, DB_NEVER_STALE);
  // The variation depends on place and date, so it is worked out anew with each position.
  s_p.fMagVar = (float)dMagneticVariation(0, dLat, dLon, TimeOfPos);
  s_float(FCC("IMGV"), s_p.fMagVar, DBWritePriority, D_FLOAT);
  S32 datum = 0;
  // The position in the user's datum is written only if a datum setting can be read; the items
  // above do not depend on it.
  if (H_DATABASE_bFetchS32(FCC("SDTM"), &datum, NULL, NULL)) {
    WGS84_2_Datum(dLat, dLon, &s_position.dLatitude, &s_position.dLongitude, (DATUM_PLANE)datum);
    s_float(FCC("ILTD"), (float)s_position.dLatitude, DBWritePriority, D_POSITION_LAT);
    s_float(FCC("ILND"), (float)s_position.dLongitude, DBWritePriority, D_POSITION_LON);
    H_DATABASE_bUpdateEverythingVoidPointer(FCC("IPOS"), &s_position, DBWritePriority, D_POINTER, NULL,
                                            LIVE_TIMEOUT_S);
  }
  return TRUE;
}

static U32 s_currentTime(void)
{
  // Stays 0 until a date is in the database, so the variation of the first positions may be worked
  // out for time 0.
  U32 t = 0;
  H_DATABASE_bFetchU32(FCC("IDTM"), &t, NULL, NULL);
  return t;
}

BOOLEAN T_NMEA_bParseLatLon(char** ppSentence, ITEM_PRIORITY GPSSourceWritePriority, double* pdLat, double* pdLon)
{
  char* fLat = s_field(ppSentence);
  char* fNS = s_field(ppSentence);
  char* fLon = s_field(ppSentence);
  char* fEW = s_field(ppSentence);
  // The two letters need no test here because s_hemisphere takes NULL as a failure.
  if (fLat == NULL || fLon == NULL) return FALSE;
  double lat = 0, lon = 0;
  if (!s_degreesMinutes(fLat, 2, &lat) || !s_degreesMinutes(fLon, 3, &lon)) return FALSE;
  if (!s_hemisphere(fNS, 'N', 'S', &lat) || !s_hemisphere(fEW, 'E', 'W', &lon)) return FALSE;
  // Handed out before the update, so the caller has the parsed values even if the conversion then
  // refuses them.
  if (pdLat) *pdLat = lat;
  if (pdLon) *pdLon = lon;
  return T_NMEA_bUpdateLatLon(lat, lon, s_currentTime(), GPSSourceWritePriority);
}

// ---- GGA -----------------------------------------------------------------------------------

// No fix: the live position falls back to the last known one.
static void s_ggaInvalid(NMEA_PORT_INFO* pPort)
{
  pPort->u32PFI = 0;
  s_u32(FCC("IPFI"), 0, pPort->GPSWritePriority, D_UNSIGNED32);
  S32 slat = 0, slon = 0, ilat = 0, ilon = 0;
  // Without a last known position there is nothing to fall back to, and the live one is left
  // alone.
  if (!H_DATABASE_bFetchS32(FCC("SLAT"), &slat, NULL, NULL)) return;
  H_DATABASE_bFetchS32(FCC("SLON"), &slon, NULL, NULL);
  H_DATABASE_bFetchS32(FCC("ILAT"), &ilat, NULL, NULL);
  H_DATABASE_bFetchS32(FCC("ILON"), &ilon, NULL, NULL);
  if (ilat == slat && ilon == slon) return;
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), slat, pPort->GPSWritePriority, D_POSITION_LAT_MM, NULL, LIVE_TIMEOUT_S);
  H_DATABASE_bUpdateEverythingS32(FCC("ILON"), slon, pPort->GPSWritePriority, D_POSITION_LON_MM, NULL, LIVE_TIMEOUT_S);
}

static void s_parseGGA(char* p, NMEA_PORT_INFO* pPort)
{
  const U32 prio = pPort->GPSWritePriority;
  if (!s_skip(&p, 1)) return;  // time
  // A GGA without a fix has empty position fields, which fail to parse; this is the usual way into
  // s_ggaInvalid.
  if (!T_NMEA_bParseLatLon(&p, pPort->GPSWritePriority, NULL, NULL)) {
    s_ggaInvalid(pPort);
    return;
  }
  char* f = s_field(&p);
  if (f == NULL) return;
  U32 q = (U32)atoi(f);
  // 'UGPS' is raised only when the fix quality changes. s_ggaInvalid sets u32PFI to 0, so a fix
  // that comes back counts as a change too.
  if (q != pPort->u32PFI) {
    pPort->u32PFI = q;
    H_DATABASE_bUpdateEverythingU32(FCC("UGPS"), 1, P_NORMAL, D_UNSIGNED32, NULL, 0);
  }
  s_u32(FCC("IPFI"), q, prio, D_UNSIGNED32);
  if ((f = s_field(&p)) == NULL) return;
  U32 n = (U32)atoi(f);
  // A fix with 0 satellites cannot be, so 12 is written instead. The sentence built by
  // s_n2kSentences relies on this, as its satellite field is always "00".
  if (q != 0 && n == 0) n = 12;
  s_u32(FCC("ISAN"), n, prio, D_UNSIGNED32);
  if ((f = s_field(&p)) == NULL) return;
  float h = (float)atof(f);
  s_float(FCC("IHDP"), h, prio, D_FLOAT);
  // Estimates the error from the dilution: an HDOP of 1.2 gives 6.36 m. It is done for these two
  // kinds of source only; others can deliver an error of their own through PUBX or PSRF sentences.
  if (pPort->eGPSType == GPS_TYPE_LEGACY || pPort->eSourceID == ID_NMEA2K_GPS) s_writeEPE(pPort, h * 5.3f);
  if ((f = s_field(&p)) == NULL) return;
  s_float(FCC("IALT"), (float)dConvertToInternal(atof(f), D_DEPTH, U_METRES), prio, D_DEPTH);
  if (!s_skip(&p, 3)) return;  // unit, geoid separation, unit
  if ((f = s_field(&p)) == NULL) return;
  s_float(FCC("IDGA"), (float)atof(f), prio, D_FLOAT);
  if ((f = s_field(&p)) == NULL) return;
  // Taken only when this field holds the star, that is, when it is the last one: "0120*5A" gives
  // 120. Otherwise 0 is written.
  s_u32(FCC("IDGS"), strchr(f, '*') ? (U32)atoi(f) : 0, prio, D_UNSIGNED32);
}

// ---- RMC -----------------------------------------------------------------------------------

static int s_twoDigits(const char* f) { return (f[0] - '0') * 10 + (f[1] - '0'); }

static BOOLEAN s_sixDigits(const char* f)
{
  for (int i = 0; i < 6; i++)
    if (f[i] < '0' || f[i] > '9') return FALSE;
  return TRUE;
}

// Days since 1970-01-01 of a civil date, without any time zone.
static S64 s_daysFromCivil(int y, int m, int d)
{
  // January and February count as months of the previous year, so a leap day falls at the end of
  // the counted year. For 2024-03-01: era 5, year 24 of the era, day 0, so 730485 + 8766 - 719468
  // = 19783 days.
  y -= m <= 2;
  const S64 era = (y >= 0 ? y : y - 399) / 400;
  const S64 yoe = y - era * 400;
  const S64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const S64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Source ring of the SOG smoothing: internal, external, network GPS; -1 for the others.
static int s_sogRing(GPS_SOURCE_ID id)
{
  if (id == ID_INTERNAL_GPS) return 0;
  if (id == ID_EXTERNAL_GPS) return 1;
  if (id == ID_NETWORK_GPS) return 2;
  return -1;
}

static float s_smoothedSpeed(NMEA_PORT_INFO* pPort, int ring, float fSpeed)
{
  // An unmoved position with a very small speed is taken as lying still, which removes the
  // receiver's noise at rest. RMC_Lat and RMC_Lon must hold this sentence's position by now;
  // s_parseRMC sees to that.
  if (pPort->RMC_Lat == pPort->RMC_pre_Lat && pPort->RMC_Lon == pPort->RMC_pre_Lon && fSpeed <= 0.09f) fSpeed = 0;
  SOG_RING* r = &s_p.aSog[ring];
  r->afSamples[r->u32Index % SOG_SAMPLES] = fSpeed;
  r->u32Index = (r->u32Index + 1) % SOG_SAMPLES;
  float sum = 0;
  for (float s : r->afSamples) sum += s;
  pPort->RMC_pre_Lat = pPort->RMC_Lat;
  pPort->RMC_pre_Lon = pPort->RMC_Lon;
  // The factor is one over SOG_SAMPLES; the two have to change together.
  return sum * 0.1f;
}

static float s_currentHeading(float fOtherwise)
{
  // Falls back to the given course when no heading is stored yet, so there is always something to
  // write.
  float f = fOtherwise;
  return H_DATABASE_bFetchFloat(FCC("IHDG"), &f, NULL, NULL) ? f : fOtherwise;
}

float T_NMEA_fUpdateHeading(BOOLEAN bCOGValid, float fCourseOvrGnd, float fSpeedOvrGnd,
                            ITEM_PRIORITY GPSSourceWritePriority)
{
  // At very low speed the course over ground is mostly noise, so the heading already stored is
  // written again. That also renews its time-out.
  float f = bCOGValid && fSpeedOvrGnd >= 0.25f ? fCourseOvrGnd : s_currentHeading(fCourseOvrGnd);
  s_float(FCC("IHDG"), f, GPSSourceWritePriority, D_HEADING);
  return f;
}

static void s_rmcHeading(NMEA_PORT_INFO* pPort, BOOLEAN bCourse, float fCourse, float fSpeed)
{
  // The same holding of the heading as in T_NMEA_fUpdateHeading, but with lower limits; the
  // external receiver's course is accepted at a slightly lower speed than the others'.
  const float threshold = pPort->eSourceID == ID_EXTERNAL_GPS ? 0.09f : 0.12f;
  float f = bCourse && fSpeed >= threshold ? fCourse : s_currentHeading(fCourse);
  s_float(FCC("IHDG"), f, pPort->GPSWritePriority, D_HEADING);
}

// TRUE when the current GPS is one whose speed is written on every second sentence only.
static BOOLEAN s_halfRateSog(const NMEA_PORT_INFO* pPort)
{
  U32 cgps = 0;
  // Looks at the receiver now selected in 'CGPS', while the type tested below is that of the
  // sentence's own port. An unreadable item means full rate.
  if (!H_DATABASE_bFetchU32(FCC("CGPS"), &cgps, NULL, NULL)) return FALSE;
  return (cgps == ID_INTERNAL_GPS || cgps == ID_EXTERNAL_GPS || cgps == ID_NETWORK_GPS) &&
         pPort->eGPSType != GPS_TYPE_UBLOX;
}

static void s_rmcSpeedAndCourse(NMEA_PORT_INFO* pPort, BOOLEAN bCourse, float fCourse, float fSpeed)
{
  const U32 prio = pPort->GPSWritePriority;
  const int ring = s_sogRing(pPort->eSourceID);
  // Three ways: without a course the raw speed is written at once; with one, the three ring
  // sources are smoothed and go on below; the rest, u-blox types among them, are written as
  // received and return.
  if (!bCourse) {
    s_float(FCC("ISOG"), fSpeed, prio, D_SPEED);
    if (pPort->eSourceID == ID_INTERNAL_GPS && fSpeed > 0.25f) {
      // The internal receiver moves but gives no course, so the course is to be computed from now
      // on. 'SCCG' keeps the choice without a time-out.
      pPort->bCalculateCOG = TRUE;
      H_DATABASE_bUpdateEverythingBoolean(FCC("SCCG"), TRUE, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
    }
  } else if (ring >= 0 && pPort->eGPSType != GPS_TYPE_UBLOX) {
    fSpeed = s_smoothedSpeed(pPort, ring, fSpeed);
  } else {
    s_float(FCC("ISOG"), fSpeed, prio, D_SPEED);
    s_rmcHeading(pPort, bCourse, fCourse, fSpeed);
    return;
  }
  // The internal GPS computing its course from velocity frames has its heading and speed there.
  if (pPort->eSourceID == ID_INTERNAL_GPS && pPort->bCalculateCOG) return;
  // The ring index moved on with this sample, so it is even for every second smoothed sentence and
  // only then is the speed written. Sources without a ring have no such index and are written each
  // time.
  if (!s_halfRateSog(pPort) || ring < 0 || s_p.aSog[ring].u32Index % 2 == 0) s_float(FCC("ISOG"), fSpeed, prio, D_SPEED);
  s_rmcHeading(pPort, bCourse, fCourse, fSpeed);
}

// The 3,599-second rule keeps small drifts from resetting the clock on every fix.
// A time or date out of range (hour 25, month 99) is bad input: dropped, as the clock would be
// set from it to some day decades away.
static void s_rmcTime(NMEA_PORT_INFO* pPort, const char* fTime, const char* fDate)
{
  static const int daysIn[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int hour = s_twoDigits(fTime), minute = s_twoDigits(fTime + 2), second = s_twoDigits(fTime + 4);
  const int day = s_twoDigits(fDate), month = s_twoDigits(fDate + 2), year = 2000 + s_twoDigits(fDate + 4);
  // Second 60 is let through for a leap second. Month is tested before it is used as an index into
  // daysIn.
  if (hour > 23 || minute > 59 || second > 60 || month < 1 || month > 12 || day < 1 || day > daysIn[month - 1]) return;
  S64 days = s_daysFromCivil(year, month, day);
  U32 t = (U32)(days * 86400 + hour * 3600 + minute * 60 + second);
  s_u32(FCC("ITME"), t, pPort->GPSWritePriority, D_DATETIME);
  s_u32(FCC("IDTM"), t, pPort->GPSWritePriority, D_DATETIME);
  s_u32(FCC("STDB"), STDB_VALUE, pPort->GPSWritePriority, D_DATETIME);
  // Both times are widened to signed 64 bits, so the difference may be negative. It is measured
  // from the time last set, not from the running clock, so under steady fixes the limit is passed
  // again, and the clock set again, about once an hour.
  S64 diff = (S64)t - (S64)s_p.u32LastSysTime;
  if (diff > CLOCK_SET_LIMIT_S || diff < -CLOCK_SET_LIMIT_S) {
    s_p.u32LastSysTime = t;
    L_UTILS_vSetSysDate(t);
  }
  // The time and position shown have changed, so the view task is woken, but only while one of
  // these two views is up.
  if (T_VIEW_SEAM_bIsMyChartView(UNKNOWN_VIEW) || T_VIEW_SEAM_bIsMyBirdsEyeView(UNKNOWN_VIEW)) L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_parseRMC(char* p, NMEA_PORT_INFO* pPort)
{
  char* fTime = s_field(&p);
  if (fTime == NULL || strlen(fTime) < 6 || !s_sixDigits(fTime)) return;
  char* f = s_field(&p);
  // Any status but 'A' drops the sentence whole, its time included.
  if (f == NULL || f[0] != 'A') return;
  // Fills the port's RMC position before the speed is handled, which s_smoothedSpeed needs in
  // order to see whether the boat moved.
  if (!T_NMEA_bParseLatLon(&p, pPort->GPSWritePriority, &pPort->RMC_Lat, &pPort->RMC_Lon)) return;
  if ((f = s_field(&p)) == NULL) return;
  float fSpeed = (float)dConvertToInternal(atof(f), D_SPEED, U_KNOTS);
  if ((f = s_field(&p)) == NULL) return;
  // a course that is no angle is bad input: speed and course are dropped, the fix and time kept
  float fCourse = 0.0f;
  if (s_isEmpty(f) || s_bAngleField(f, &fCourse)) s_rmcSpeedAndCourse(pPort, !s_isEmpty(f), fCourse, fSpeed);
  // The date comes last, so a sentence without one has still delivered its position, speed and
  // course.
  if ((f = s_field(&p)) == NULL || strlen(f) < 6 || !s_sixDigits(f)) return;
  s_rmcTime(pPort, fTime, f);
}

// ---- headings ------------------------------------------------------------------------------

static void s_shiftSamples(float fBy)
{
  for (float& s : s_p.afHeading) s += fBy;
}

// Mean of the last 5 true headings, kept continuous across north.
static float s_movingAvgHeading(float t)
{
  const float incoming = t;
  // n is the count before this sample. The first five headings fill the ring and are returned as
  // they are, since a mean over empty slots would be wrong.
  const U32 n = s_p.u32HeadingCount++;
  if (n < HEADING_SAMPLES) {
    s_p.afHeading[n] = t;
    s_p.fPrevHeading = incoming;
    return t;
  }
  // The sample stored just before this one; the incoming heading is compared with it to detect a
  // step across north.
  const float newest = s_p.afHeading[(n - 1) % HEADING_SAMPLES];
  if (newest - t > 180.0f) {
    // After 356, 357, 358 and 359 a heading of 1 is stored as 361, and with these the mean is
    // 358.2. Averaged as a plain 1 it would pull the result to 286.2.
    t += 360.0f;
    if (s_p.fPrevHeading > 270.0f && incoming < 90.0f && newest > 360.0f) {
      s_shiftSamples(-360.0f);
      t -= 360.0f;
    }
  } else if (newest - t < -180.0f) {
    // The same the other way round: after 1 a heading of 359 is stored as -1.
    t -= 360.0f;
    if (s_p.fPrevHeading < 90.0f && incoming > 270.0f && newest < -270.0f) {
      s_shiftSamples(360.0f);
      t += 360.0f;
    }
  }
  s_p.afHeading[n % HEADING_SAMPLES] = t;
  s_p.fPrevHeading = incoming;
  float sum = 0;
  for (float s : s_p.afHeading) sum += s;
  // Stored samples may lie below 0 or above 360, so the mean is brought back into one turn before
  // it is returned.
  float mean = fmodf(sum / (float)HEADING_SAMPLES, 360.0f);
  return mean < 0 ? mean + 360.0f : mean;
}

static void s_parseHDG(char* p, NMEA_PORT_INFO* pPort)
{
  const U32 prio = pPort->GPSWritePriority;
  char* f = s_field(&p);
  float h = 0.0f;
  if (f == NULL || !s_bAngleField(f, &h)) return;
  S32 offset = 0;
  // The offset setting can push the sum past 360 or below 0, hence the wrap that follows.
  if (H_DATABASE_bFetchS32(FCC("SCHO"), &offset, NULL, NULL)) h += (float)offset;
  h = s_wrap360(h);
  // Written before the remaining fields are read: a sensor that sends no variation still delivers
  // its magnetic heading.
  s_float(FCC("IHDM"), h, prio, D_HEADING);
  float deviation = 0.0f;
  if ((f = s_field(&p)) == NULL || !s_bAngleField(f, &deviation)) return;
  s_p.fMagDeviation = deviation;
  // An empty deviation reads as 0 and passes, but an empty direction letter ends the sentence
  // here, without a true heading.
  if ((f = s_field(&p)) == NULL || (f[0] != 'W' && f[0] != 'E')) return;
  s_p.cMagDevDirection = f[0];
  float v = 0.0f;
  if ((f = s_field(&p)) == NULL || !s_bAngleField(f, &v)) return;
  if ((f = s_field(&p)) == NULL || (f[0] != 'W' && f[0] != 'E')) return;
  // West counts as negative: 100 magnetic with 10 west gives 90 true.
  if (f[0] == 'W') v = -v;
  float t = s_movingAvgHeading(s_wrap360(h + v));
  // The count was raised by the call above, so the first, third and fifth headings are written and
  // those between only feed the mean.
  if (s_p.u32HeadingCount % 2 == 1) s_float(FCC("IHDC"), t, prio, D_HEADING);
}

static void s_parseHeading(char* p, NMEA_PORT_INFO* pPort, FOURCHARID key)
{
  char* f = s_field(&p);
  float h = 0.0f;
  if (f && s_bAngleField(f, &h)) s_float(key, h, pPort->GPSWritePriority, D_HEADING);
}

static void s_parseROT(char* p, NMEA_PORT_INFO* pPort)
{
  char* fRate = s_field(&p);
  char* fStatus = s_field(&p);
  // A status other than 'A' marks the rate as invalid, and the item is left to time out.
  if (fRate && fStatus && fStatus[0] == 'A') s_float(FCC("IROT"), (float)atof(fRate), pPort->GPSWritePriority, D_FLOAT);
}

// ---- satellites ----------------------------------------------------------------------------

static int* s_satsInUse(NMEA_PORT_INFO* pPort)
{
  // Allocated at the port's first GSA or GSV sentence and then kept with the port. The zeros of
  // calloc mean no satellite in use.
  if (!pPort->pnSatsInUse) pPort->pnSatsInUse = (int*)H_MEMORY_pvCalloc(NMEA_SATS_IN_USE, sizeof(int));
  return pPort->pnSatsInUse;
}

// Mode skipped, fix mode, then up to 12 satellite numbers (empty ones 0).
static BOOLEAN s_gsaHead(char** pp, U32* pu32Mode)
{
  char* f;
  if (!s_skip(pp, 1) || (f = s_field(pp)) == NULL) return FALSE;
  *pu32Mode = (U32)atoi(f);
  return TRUE;
}

static void s_parseGPGSA(char* p, NMEA_PORT_INFO* pPort)
{
  U32 mode;
  if (!s_gsaHead(&p, &mode)) return;
  s_u32(FCC("IGSM"), mode, pPort->GPSWritePriority, D_UNSIGNED32);
  int* used = s_satsInUse(pPort);
  // One sentence of this kind is the complete list, so the old one goes first; otherwise a shorter
  // list would leave satellites of the last one behind.
  memset(used, 0, NMEA_SATS_IN_USE * sizeof(int));
  char* f;
  for (int i = 0; i < 12 && (f = s_field(&p)) != NULL; i++) used[i] = atoi(f);
}

// A cycle of GNGSA sentences (one per constellation) fills one list; the first GNGSA after any
// other sentence of the port starts a new cycle.
static void s_parseGNGSA(char* p, NMEA_PORT_INFO* pPort, BOOLEAN bNewCycle)
{
  U32 mode;
  if (!s_gsaHead(&p, &mode)) return;
  int* used = s_satsInUse(pPort);
  // Place for the next satellite when a cycle goes on: after a first sentence with five satellites
  // it becomes 5. Once the twelfth place is taken, further sentences of the cycle add nothing.
  int at = 0;
  if (bNewCycle) {
    s_u32(FCC("IGSM"), mode, pPort->GPSWritePriority, D_UNSIGNED32);
    memset(used, 0, NMEA_SATS_IN_USE * sizeof(int));
  } else {
    for (int i = 0; i < 12; i++)
      if (used[i] != 0) at = i + 1;
    if (at == 12) return;
  }
  char* f;
  for (int i = 0; i < 12 && (f = s_field(&p)) != NULL; i++) {
    int s = atoi(f);
    // The first sentence is stored place by place, empty fields as 0; later ones are packed behind
    // it without their empty fields.
    if (bNewCycle) used[i] = s;
    else if (s != 0 && at < NMEA_SATS_IN_USE) used[at++] = s;
  }
}

static BOOLEAN s_isUsed(const NMEA_PORT_INFO* pPort, int s)
{
  // 0 stands for an empty place and is never a satellite in use.
  if (!pPort->pnSatsInUse || s == 0) return FALSE;
  // The search ends at the first 0, so it relies on the receiver filling its satellite fields from
  // the front.
  for (int i = 0; i < NMEA_SATS_IN_USE && pPort->pnSatsInUse[i] != 0; i++)
    if (pPort->pnSatsInUse[i] == s) return TRUE;
  return FALSE;
}

static FOURCHARID s_channelKey(char cConstellation, int channel)
{
  // Channels above 9 continue with letters to keep the key at four characters: channel 3 of
  // constellation 'A' is "ISA3", channel 12 is "ISAC".
  return FOURCC('I', 'S', cConstellation, channel <= 9 ? '0' + channel : 'A' + channel - 10);
}

static void s_inlineTestSample(const NMEA_PORT_INFO* pPort, int channel, int s, int r)
{
  // Samples are collected only from the internal receiver and only during the inline test.
  if (pPort->eSourceID != ID_INTERNAL_GPS || T_NMEA_u32SystemState() != STATE_INLINE_TEST) return;
  GPS_TEST_DATA* t = &s_satelliteTestData[channel - 1];
  t->satNum = (U8)s;
  // An empty channel does not replace the last satellite seen.
  if (s != 0) s_u8LastTestSatellite = (U8)s;
  t->satData[t->nextSatIndex++] = (U8)r;
  // After ten signal values of one channel the index starts over and the test task is woken; the
  // next sample then overwrites the oldest.
  if (t->nextSatIndex < 10) return;
  t->nextSatIndex = 0;
  L_SEMA_Signal(SEMA_USER_TEST);
}

// Returns the live table of all channels, not a copy: further sentences go on changing it while
// the caller reads.
const GPS_TEST_DATA* T_NMEA_pSatelliteTestData(U8* pu8LastSatellite)
{
  *pu8LastSatellite = s_u8LastTestSatellite;
  return s_satelliteTestData;
}

static int s_intField(char** pp)
{
  char* f = s_field(pp);
  return f ? atoi(f) : 0;
}

static void s_parseSatelliteDetails(char** pp, NMEA_PORT_INFO* pPort, char cConstellation, int channel)
{
  // The four initialisers run from left to right, so the fields come off in sentence order:
  // number, elevation, azimuth, signal. A missing field reads as 0.
  int s = s_intField(pp), e = s_intField(pp), a = s_intField(pp), r = s_intField(pp);
  // Stays 0, an empty channel, when a field is out of range. Otherwise bit 31 says in use, then
  // follow signal, azimuth, elevation and number. Satellite 12 at elevation 45, azimuth 180,
  // signal 40 and in use packs to 0xA85A2D0C.
  U32 value = 0;
  if (s >= 0 && s <= 99 && e >= 0 && e <= 90 && a >= 0 && a < 360 && r >= 0 && r < 100)
    value = (s_isUsed(pPort, s) ? 0x80000000u : 0) | (U32)r << 24 | (U32)a << 15 | (U32)e << 8 | (U32)s;
  // The source number serves as priority here, not the port's write priority; that one was already
  // weighed in s_gsvHoldAllows.
  H_DATABASE_bUpdateEverythingU32(s_channelKey(cConstellation, channel), value, (U32)pPort->eSourceID, D_SAT_DATA,
                                  NULL, LIVE_TIMEOUT_S);
  s_inlineTestSample(pPort, channel, s, r);
}

static BOOLEAN s_gsvHoldAllows(GSV_HOLD* hold, const NMEA_PORT_INFO* pPort)
{
  const U32 now = s_now();
  // With priority 5 held, a source of priority 8 is turned away until 5 has been silent for more
  // than three seconds. An equal or stronger one passes at once and takes over the hold.
  if (pPort->GPSWritePriority > hold->u32Priority && H_TICK_u32ElapsedTime(hold->u32TimeMs, now) <= GSV_HOLD_MS)
    return FALSE;
  hold->u32Priority = pPort->GPSWritePriority;
  hold->u32TimeMs = now;
  return TRUE;
}

static void s_parseGSV(char* p, NMEA_PORT_INFO* pPort, char cConstellation)
{
  // GPS and GLONASS are held separately, so each may come from a different source.
  if (!s_gsvHoldAllows(&s_p.aGsvHold[cConstellation == 'A' ? 0 : 1], pPort)) return;
  char* f;
  if ((f = s_field(&p)) == NULL) return;
  int m = atoi(f);
  if ((f = s_field(&p)) == NULL) return;
  int k = atoi(f);
  // Five sentences of four satellites fill the 20 channels; a higher number would run past the
  // table and its keys. When the last sentence of a group has come (k equals m), the channels
  // after it are emptied: a group of three clears 13 to 20.
  if (k > 0 && k < 6) {
    if (!s_skip(&p, 1)) return;
    s_satsInUse(pPort);
    // Sentence 3 covers channels 9 to 12. In a short sentence the missing satellites read as 0 and
    // clear their channels.
    for (int i = 1; i <= 4; i++) s_parseSatelliteDetails(&p, pPort, cConstellation, (k - 1) * 4 + i);
  }
  // A count outside the channels' range (negative, or one whose first channel overflows) clears nothing.
  if (k == m && m >= 0 && m <= (int)SAT_CHANNELS / 4)
    for (int ch = m * 4 + 1; ch <= (int)SAT_CHANNELS; ch++)
      H_DATABASE_bUpdateEverythingU32(s_channelKey(cConstellation, ch), 0, (U32)pPort->eSourceID, D_SAT_DATA, NULL,
                                      LIVE_TIMEOUT_S);
}

// ---- proprietary sentences -----------------------------------------------------------------

static BOOLEAN s_isSerial(const NMEA_PORT_INFO* pPort) { return pPort->ePortType == NMEA_PORT_TYPE_SERIAL && pPort->pSerialInfo; }

static void s_parsePUBX(char* pAddress, char* p, NMEA_PORT_INFO* pPort)
{
  // The type matters beyond this sentence: it turns off speed smoothing and the error estimate
  // from HDOP in the RMC and GGA parsers.
  pPort->eGPSType = GPS_TYPE_UBLOX;
  if (s_isSerial(pPort) && pPort->eSourceID == ID_INTERNAL_GPS) pPort->pSerialInfo->nNewBaudRate = 38400;
  // The number is taken only when the checksum's star is still there, so a text that was cut off
  // gives no error value.
  if (strcmp(pAddress, "PUBXEPE") == 0 && p && strchr(p, '*')) s_writeEPE(pPort, (float)atof(p));
}

static void s_parsePSRF(char* pAddress, char* p, NMEA_PORT_INFO* pPort)
{
  // A port already online as a compass keeps that type although it sends these sentences too.
  if (!(pPort->eGPSType == GPS_TYPE_COMPASS && pPort->eState == NMEA_STATE_ONLINE)) pPort->eGPSType = GPS_TYPE_NAVORB;
  if (s_isSerial(pPort) && (pPort->eSourceID == ID_INTERNAL_GPS || pPort->eSourceID == ID_EXTERNAL_GPS))
    pPort->pSerialInfo->nNewBaudRate = 38400;
  // p may be NULL when the address was the whole sentence; s_skip then fails and nothing is read.
  if (strcmp(pAddress, "PSRFEPE") != 0 || !s_skip(&p, 1)) return;
  char* fStatus = s_field(&p);
  if (fStatus == NULL || strcmp(fStatus, "A") != 0 || !s_skip(&p, 1)) return;
  char* fError = s_field(&p);
  if (fError) s_writeEPE(pPort, (float)atof(fError));
}

// TRUE when the compass reply marks the port as a compass (and so counts as handled).
static BOOLEAN s_parsePKDV(char* pAddress, char* p, NMEA_PORT_INFO* pPort)
{
  U32 number = (U32)atoi(pAddress + 4);
  // Other numbers are reported as not handled, so they do not make the receiver count as detected.
  if (number != 151 && number != 160) return FALSE;
  pPort->eGPSType = GPS_TYPE_COMPASS;
  // Once a compass has answered on a serial port, the scan is to stay on it.
  if (s_isSerial(pPort)) T_NMEA_vLockPortScan(pPort->pSerialInfo->u8Port);
  T_NMEA_vParseCompassSentence(number, p, pPort);
  return TRUE;
}

// ---- Bluetooth remote ----------------------------------------------------------------------

void T_NMEA_vTxBluetoothAck(const char* str)
{
  char text[32];
  // Both characters must be there; s_bIsBluetoothRemoteMessage checks that. An acknowledgement of
  // "4F" starts as "$PKDV125,4F*", and the checksum goes into the five bytes held back.
  snprintf(text, sizeof text - 5, "$PKDV125,%c%c*", str[0], str[1]);
  T_NMEA_vAppendChecksum(text);
  NMEA_PORT_INFO* pExternal = T_NMEA_pGetPortInfo(ID_EXTERNAL_GPS);
  // Without an external receiver on a serial port the answer goes to port 2.
  U8 port = pExternal && pExternal->pSerialInfo ? pExternal->pSerialInfo->u8Port : 2;
  U_UART_bTransmitData(port, text, (S32)strlen(text));
}

// "PKDV" with 100, 101, 102, 103 or 125: the remote's own traffic, consumed here. 101 and 102
// are answered with the two characters after the star; without them there is nothing to
// acknowledge.
static BOOLEAN s_bIsBluetoothRemoteMessage(const char* pSentence)
{
  if (strncmp(pSentence, "PKDV", 4) != 0) return FALSE;
  const char* n = pSentence + 4;
  // Testing one character at a time stops at the NUL of a short sentence, so nothing behind its
  // end is read.
  for (int i = 0; i < 3; i++)
    if (n[i] < '0' || n[i] > '9') return FALSE;
  const int number = (n[0] - '0') * 100 + (n[1] - '0') * 10 + (n[2] - '0');
  if (number != 100 && number != 101 && number != 102 && number != 103 && number != 125) return FALSE;
  if (number == 101 || number == 102) {
    const char* star = strchr(pSentence, '*');
    if (star && star[1] && star[2]) T_NMEA_vTxBluetoothAck(star + 1);
  }
  return TRUE;
}

// ---- AIS -----------------------------------------------------------------------------------

static BOOLEAN s_hasFormatter(const char* pSentence, const char* fmt)
{
  // Skips the two talker characters: "AIVDM" has its formatter at 2. With a length of at least 5,
  // index 5 is at worst the NUL. Requiring a separator there keeps longer addresses from matching.
  return strlen(pSentence) >= 5 && strncmp(pSentence + 2, fmt, 3) == 0 && (pSentence[5] == ',' || pSentence[5] == 0 ||
                                                                           pSentence[5] == '*');
}

static BOOLEAN s_isAis(const char* pSentence)
{
  return s_hasFormatter(pSentence, "VDM") || s_hasFormatter(pSentence, "VDO") || s_hasFormatter(pSentence, "BBM") ||
         s_hasFormatter(pSentence, "ABM") || strncmp(pSentence, "PSMT", 4) == 0;
}

static void s_decodeVDM(char* pSentence)
{
  T_NMEA_vAisDecodeSentence(pSentence, &s_p.au32AisCounters[0], &s_p.au32AisCounters[1]);
}

// TRUE when the sentence ends here.
static BOOLEAN s_handleAis(char* pSentence, NMEA_PORT_INFO* pPort)
{
  const BOOLEAN bVDM = s_hasFormatter(pSentence, "VDM");
  // The first AIS sentence after a reset sets up the menu once and marks its port as an AIS
  // channel. A VDM among them is not lost; it goes on to be decoded.
  if (!s_p.bAisMenuSetup) {
    s_p.bAisMenuSetup = TRUE;
    T_NMEA_pNavCalls()->pfnSetupAISMenuItems();
    pPort->bChannelIsAIS = TRUE;
    if (!bVDM) return TRUE;
  }
  if (bVDM) {
    s_decodeVDM(pSentence);
    return TRUE;
  }
  // The other AIS sentences end here on an AIS channel; on any other port they go on to the common
  // dispatch.
  return pPort->bChannelIsAIS;
}

// An AIS channel's other sentences of the AIS talker (alarms, texts) end at the channel; a
// combined receiver's fixes on the same port are parsed as any port's.
static BOOLEAN s_bAisChannelOnly(const char* pSentence, const NMEA_PORT_INFO* pPort)
{
  return pPort->bChannelIsAIS && strncmp(pSentence, "AI", 2) == 0;
}

// ---- NMEA 2000 GPS presence ----------------------------------------------------------------

static void s_trackNMEA2kGPS(const NMEA_PORT_INFO* pPort)
{
  const U32 now = s_now();
  // Presence is noted only while the NMEA 2000 port has the override priority. No timer clears it:
  // that takes a sentence from another port at least three seconds after the last one, with the
  // NMEA 2000 GPS selected.
  if (pPort->eSourceID == ID_NMEA2K_GPS && pPort->GPSWritePriority == P_SELECTED_GPS_OVERRIDE) {
    s_p.bNMEA2kGPSAlive = TRUE;
    s_p.u32NMEA2kStampMs = now;
  } else if (U_NMEA_Adaptor_bNMEA2kGPSSelected() && pPort->eSourceID != ID_NMEA2K_GPS &&
             H_TICK_u32ElapsedTime(s_p.u32NMEA2kStampMs, now) >= NMEA2K_ALIVE_MS) {
    s_p.bNMEA2kGPSAlive = FALSE;
  }
}

BOOLEAN T_NMEA_bNMEA2kGPSAlive(void) { return s_p.bNMEA2kGPSAlive; }

// ---- dispatch ------------------------------------------------------------------------------

// TRUE when the sentence was one the parser handles (the receiver then counts as detected).
static BOOLEAN s_dispatch(char* pAddress, char* p, NMEA_PORT_INFO* pPort, BOOLEAN bNewGNGSACycle)
{
  // A standard address is two talker and three formatter characters. Any other length gives "",
  // which matches none of the formatters, so proprietary addresses fall through to the prefix
  // tests. The GNGSA test must stay ahead of the general GSA one, which would match it as well.
  const char* fmt = strlen(pAddress) == 5 ? pAddress + 2 : "";
  if (strcmp(fmt, "GGA") == 0) s_parseGGA(p, pPort);
  else if (strcmp(fmt, "RMC") == 0) s_parseRMC(p, pPort);
  else if (strcmp(fmt, "HDG") == 0) s_parseHDG(p, pPort);
  else if (strcmp(fmt, "HDT") == 0) s_parseHeading(p, pPort, FCC("IHDT"));
  else if (strcmp(fmt, "HDM") == 0) s_parseHeading(p, pPort, FCC("IHDM"));
  else if (strcmp(fmt, "ROT") == 0) s_parseROT(p, pPort);
  else if (strcmp(pAddress, "GNGSA") == 0) s_parseGNGSA(p, pPort, bNewGNGSACycle);
  else if (strcmp(fmt, "GSA") == 0) s_parseGPGSA(p, pPort);
  else if (strcmp(pAddress, "GLGSV") == 0) s_parseGSV(p, pPort, 'B');
  else if (strcmp(pAddress, "GPGSV") == 0 || strcmp(pAddress, "GNGSV") == 0) s_parseGSV(p, pPort, 'A');
  else if (strcmp(fmt, "GSV") == 0) return TRUE;  // constellations without channels of their own
  else if (strcmp(fmt, "TXT") == 0 || strncmp(pAddress, "PEMT", 4) == 0) {
    // These texts make a serial receiver be initialised again with a hot reset.
    if (s_isSerial(pPort)) T_NMEA_vInitializeGPS(NMEA_RESET_HOT, pPort);
  } else if (strncmp(pAddress, "PUBX", 4) == 0) s_parsePUBX(pAddress, p, pPort);
  else if (strncmp(pAddress, "PSRF", 4) == 0) s_parsePSRF(pAddress, p, pPort);
  else if (strncmp(pAddress, "PKDV", 4) == 0) return s_parsePKDV(pAddress, p, pPort);
  else return FALSE;
  return TRUE;
}

void T_NMEA_vParseSentence(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo)
{
  if (pSentence == NULL || pNMEAPortInfo == NULL) return;
  // Comes first, so the remote's own traffic is neither forwarded nor counted as a received
  // sentence.
  if (s_bIsBluetoothRemoteMessage(pSentence)) return;
  // Must come before the first s_field, which would cut the text the clients are to receive. It
  // also precedes the state tests, so forwarding goes on during playback and simulation. Only
  // serial and gateway ports are passed on.
  if (pNMEAPortInfo->ePortType == NMEA_PORT_TYPE_SERIAL || pNMEAPortInfo->ePortType == NMEA_PORT_TYPE_GATEWAY)
    T_NMEA_bSendToNetworkDestinations(pSentence, pNMEAPortInfo->eSourceID);
  const U32 state = T_NMEA_u32SystemState();
  // Playback stops before the sentence is marked as received; simulation stops further down, after
  // AIS has had its turn.
  if (state == STATE_PLAYBACK) return;
  pNMEAPortInfo->bSentenceReceived = TRUE;
  const BOOLEAN bAis = s_isAis(pSentence);
  if (bAis && s_handleAis(pSentence, pNMEAPortInfo)) return;
  if (state == STATE_SIMULATION || (!bAis && s_bAisChannelOnly(pSentence, pNMEAPortInfo))) return;
  s_trackNMEA2kGPS(pNMEAPortInfo);
  char* p = pSentence;
  char* pAddress = s_field(&p);
  PORT_INDEX idx = T_NMEA_eGetPortIndex(pNMEAPortInfo->eSourceID);
  BOOLEAN bGNGSA = strcmp(pAddress, "GNGSA") == 0;
  // New when the port's last dispatched sentence was something else. A source without a port index
  // has no memory of that, so each of its GNGSA sentences starts a list.
  BOOLEAN bNewCycle = bGNGSA && (idx < 0 || !s_p.abInGNGSA[idx]);
  if (idx >= 0) s_p.abInGNGSA[idx] = bGNGSA;
  if (s_dispatch(pAddress, p, pNMEAPortInfo, bNewCycle)) T_NMEA_vGPSDetected(pNMEAPortInfo);
}

// ---- NMEA 2000 GPS bridge ------------------------------------------------------------------

enum { N2K_TIME = 0x1, N2K_POSITION = 0x10, N2K_HEADING = 0x100, N2K_SPEED = 0x1000, N2K_ALL = 0x1111 };

// Collects the values of single NMEA 2000 messages until there are enough for whole sentences. The
// texts keep their trailing commas, ready to be put into a format. u32Ready has one bit for each
// of time, position, heading and speed.
static struct {
  char cTime[16];
  char cDate[16];
  char cPosition[48];
  float fHeading;
  float fSpeed;
  float fHDOP;
  float fAltitude;
  int nFix;
  U32 u32Ready;
} s_n2k;

static void s_n2kPosition(void)
{
  float fLat = 0, fLon = 0;
  if (!T_ETHBCAST_bFetctNMEA2kPosition(&fLat, &fLon)) return;
  // The sign moves into the hemisphere letter. Minutes that print as 60.0000 by rounding are no
  // problem, since s_degreesMinutes accepts exactly 60.
  double lat = fabs(fLat), lon = fabs(fLon);
  snprintf(s_n2k.cPosition, sizeof s_n2k.cPosition, "%02d%07.4f,%c,%03d%07.4f,%c,", (int)lat, (lat - (int)lat) * 60.0,
           fLat < 0 ? 'S' : 'N', (int)lon, (lon - (int)lon) * 60.0, fLon < 0 ? 'W' : 'E');
  s_n2k.u32Ready |= N2K_POSITION;
}

static void s_n2kTime(U32 t)
{
  time_t tt = (time_t)t;
  struct tm tm;
  gmtime_r(&tt, &tm);
  // The unsigned remainders hold each part to two digits, so the text is always six digits and a
  // comma, as s_sixDigits expects.
  snprintf(s_n2k.cTime, sizeof s_n2k.cTime, "%02u%02u%02u,", (unsigned)tm.tm_hour % 24u, (unsigned)tm.tm_min % 60u,
           (unsigned)tm.tm_sec % 61u);
  snprintf(s_n2k.cDate, sizeof s_n2k.cDate, "%02u%02u%02u,", (unsigned)tm.tm_mday % 32u, (unsigned)tm.tm_mon % 12u + 1,
           (unsigned)tm.tm_year % 100u);
  s_n2k.u32Ready |= N2K_TIME;
}

static void s_n2kParse(char* pText)
{
  // The sentences go through the normal entry with the NMEA 2000 port, so its priority and the
  // presence tracking apply to them.
  NMEA_PORT_INFO* pPort = T_NMEA_pGetPortInfo(ID_NMEA2K_GPS);
  if (pPort) T_NMEA_vParseSentence(pText, pPort);
}

static void s_n2kSentences(void)
{
  char text[200];
  // The separate "," makes the text run "M,,,0,0000*55", so that unit, separation and unit are
  // three fields for the parser to skip. The star matters, as s_parseGGA takes the station only
  // from a field that has one.
  snprintf(text, sizeof text, "NMGGA,%s%s%d,%s,%3.1f,%3.1f,M,%s,0,%s*55", s_n2k.cTime, s_n2k.cPosition, s_n2k.nFix,
           "00", s_n2k.fHDOP, s_n2k.fAltitude, ",", "0000");
  s_n2kParse(text);
  // Printed anew into the same buffer, because parsing the GGA has cut the previous text at its
  // commas.
  snprintf(text, sizeof text, "NMRMC,%sA,%s%3.1f,%3.1f,%s,*55", s_n2k.cTime, s_n2k.cPosition,
           dConvertFromInternal(s_n2k.fSpeed, D_SPEED, U_KNOTS), s_n2k.fHeading, s_n2k.cDate);
  s_n2kParse(text);
  static char s_satellites[6][100];
  U_NMEA_Adaptor_bFetchSatellites(s_satellites[0], s_satellites[1], s_satellites[2], s_satellites[3], s_satellites[4],
                                  s_satellites[5]);
  for (char* s : s_satellites)
    if (s[0] == 'N') s_n2kParse(s);
}

void T_NMEA_vHandleNMEA2kMessage(const NMEA2K_MESSAGE* pMail)
{
  switch (pMail->fcid) {
    // The message only tells that there is a new position; latitude and longitude are fetched
    // together as a pair.
    case FCC("ILTD"): s_n2kPosition(); break;
    case FCC("IDTM"): s_n2kTime(pMail->dbdata.u32Val); break;
    case FCC("IHDG"):
      s_n2k.fHeading = pMail->dbdata.fVal;
      s_n2k.u32Ready |= N2K_HEADING;
      break;
    case FCC("ISOG"):
      s_n2k.fSpeed = pMail->dbdata.fVal;
      s_n2k.u32Ready |= N2K_SPEED;
      break;
    case FCC("IHDP"):
      s_n2k.fHDOP = pMail->dbdata.fVal;
      // The first HDOP stands for a fix. Until then the GGA carries quality 0, since HDOP is not
      // among the values waited for.
      s_n2k.nFix = 2;
      break;
    // Altitude is optional too: it sets no ready bit and is 0 until one arrives.
    case FCC("IALT"): s_n2k.fAltitude = pMail->dbdata.fVal; break;
    default: break;
  }
  // The bits stay set, so once all four kinds have come, each further message sends the sentences
  // again with the latest values.
  if (s_n2k.u32Ready == N2K_ALL) s_n2kSentences();
}
