// NMEA 0183 output and the forwarding of received GPS sentences to network clients.
#include "t_nmea_out.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_nmea_int.h"
#include "t_nav_twr.h"
#include "t_nmea_settings.h"
#include "u_convert.h"
#include "u_gmsg.h"
#include "u_networkdest.h"
#include "u_uart.h"
#include "u_wstring.h"

// Sends one step of serial NMEA output and passes received sentences on to network clients.
// T_NMEA_vHandleTransmit has T_NMEA_vGatherOutputData fill a single snapshot from the settings
// database, and the formatters then print from it through s_send. Flags in the snapshot choose
// between a full sentence and its empty form, and a step counter picks the group of sentences.
// Forwarding is separate: it walks a destination list handed in through
// T_NMEA_vSetGPSDestinations, and nothing goes to the network until that list is set.
enum {
  OUT_PORT = 2,
  SENTENCE_CHARS = 128,
  FORWARD_TIMEOUT_MS = 250,
  FAILURES_BEFORE_DROP = 10,  // the send after the eleventh failure in a row is the last
};

// Ceilings used by RMB alone: a cross-track error of 12 nautical miles goes out as 9.990, a range
// of 1200 as 999.900. APB and BWR print their distances uncapped.
static const double XTE_LIMIT_NM = 9.99, DTG_LIMIT_NM = 999.9;

// Step of the rotation, 0 to 3; T_NMEA_vHandleTransmit advances it after sending.
static U32 s_u32Rotation;
static void* s_pvDestinations;
// One count for the whole list, not one per client: a successful send to any client sets it back
// to 0.
static U32 s_u32SendFailures;
static void (*s_pfnForwardObserver)(const char*, GPS_SOURCE_ID);

// The characters and the NUL, nothing more: the standard string routines.
const G_DATA_TYPE DT_DATASTR = G_DATATYPE_STANDARD(DT_DATASTR, G_DF_STRING, G_DU_NONE, 0, sizeof(char*),
                                                   alignof(char*), nullptr);

// ---- reading the settings database ---------------------------------------------------------

static BOOLEAN s_validFloat(FOURCHARID key, float* pf)
{
  // Starts FALSE, so the value counts only when the fetch succeeds and also reports it valid.
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchFloat(key, pf, &valid, NULL) && valid;
}

static BOOLEAN s_validU32(FOURCHARID key, U32* pu)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, pu, &valid, NULL) && valid;
}

static BOOLEAN s_validS32(FOURCHARID key, S32* ps)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchS32(key, ps, &valid, NULL) && valid;
}

// No validity flag is asked for here, so the fetch's own result decides alone; the s_valid helpers
// above are stricter.
static BOOLEAN s_readBoolean(FOURCHARID key, BOOLEAN* pb) { return H_DATABASE_bFetchBoolean(key, pb, NULL, NULL); }
static BOOLEAN s_readFloat(FOURCHARID key, float* pf) { return H_DATABASE_bFetchFloat(key, pf, NULL, NULL); }

// ---- the snapshot --------------------------------------------------------------------------

// "ddmm.mmmm,N,dddmm.mmmm,E,". The map grid holds a position to about a metre (a little over
// 1/2000 minute), so the minutes are rounded to the 1/1000 minute the position really has:
// the point nearest 47.5 S prints as 4730.0000 rather than 4729.9999, and a latitude just
// below a whole degree as the next degree rather than as "60.0000".
static void s_formatAngle(char* out, size_t size, double deg, int degDigits, char positive, char negative)
{
  // Rounding happens on the whole angle before it is split, so a carry reaches the degrees. 47.5
  // gives 2850000 units: 47 degrees, remainder 30000, printed as "30.0000".
  const long long units = llround(fabs(deg) * 60000.0);  // 1/1000 minute
  snprintf(out, size, "%0*lld%07.4f,%c,", degDigits, units / 60000, (double)(units % 60000) / 1000.0,
           deg < 0 ? negative : positive);
}

static BOOLEAN s_formatPosition(POINT pt, char* out)
{
  POSITION p{};
  if (!gp_Accepted(nv_MeterToDegr(&pt, &p))) return FALSE;
  const double lat = p.lat, lon = p.lon;
  // Each half is limited to 32 bytes with its NUL, so the second, appended at offset 31 at most,
  // still ends inside the 64.
  char text[64];
  s_formatAngle(text, 32, lat, 2, 'N', 'S');
  s_formatAngle(text + strlen(text), 32, lon, 3, 'E', 'W');
  // The usual text is 12 characters of latitude and 13 of longitude, 25 in all, which with the NUL
  // fills the 26-byte field exactly. Anything longer is refused before the copy.
  if (strlen(text) >= NMEA_OUT_POSITION_CHARS) return FALSE;
  strcpy(out, text);
  return TRUE;
}

// "%02d%02d%02d," of three calendar fields (each 0 to 99).
static void s_twoDigitTriple(char* out, int a, int b, int c)
{
  // 14, 5 and 9 become "140509,": seven characters and a NUL, the full size of sTime and sDate.
  // The text carries its own comma, so formats that use it must not add another.
  const int v[3] = {a, b, c};
  for (int i = 0; i < 3; i++) {
    out[2 * i] = (char)('0' + v[i] / 10 % 10);
    out[2 * i + 1] = (char)('0' + v[i] % 10);
  }
  out[6] = ',';
  out[7] = 0;
}

static BOOLEAN s_gatherGPS(NMEA_OUT_DATA* d)
{
  BOOLEAN dst = FALSE;
  U32 when = 0;
  POINT pt = {};
  // The chain stops at the first item that is missing, invalid or, for the fix indicator, 0.
  // Numbers read before that point stay in the snapshot, so users must check bGPSValid and not the
  // values themselves.
  if (!s_readBoolean(FCC("SDST"), &dst) ||
      !H_DATABASE_bFetchS32(FCC("SLTZ"), &d->nLocalTimeZone, NULL, NULL) || !s_validU32(FCC("IPFI"), &d->nFixIndicator) ||
      d->nFixIndicator == 0 || !s_validS32(FCC("ILAT"), &pt.y) || !s_validS32(FCC("ILON"), &pt.x) ||
      !s_validU32(FCC("IDTM"), &when) || !s_validFloat(FCC("IHDG"), &d->fHeading) || !s_validFloat(FCC("ISPD"), &d->fSpeed) ||
      !s_formatPosition(pt, d->sPosition))
    return FALSE;
  // Minutes: a zone of 720 with daylight saving becomes 780, which ZDA prints as 13,00.
  if (dst != 0) d->nLocalTimeZone += 60;
  // The calendar fields are UTC; only ZDA's zone fields carry the local zone.
  const time_t t = (time_t)when;
  struct tm tm = {};
  gmtime_r(&t, &tm);
  s_twoDigitTriple(d->sTime, tm.tm_hour, tm.tm_min, tm.tm_sec);
  // tm_mon counts from 0 and tm_year from 1900, hence the plus 1 and the remainder: 2024 is held
  // as 124 and printed as 24.
  s_twoDigitTriple(d->sDate, tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
  return TRUE;
}

static void s_copyName(U32 index, char* out)
{
  // One byte longer than the length passed to the copy; the last byte is forced to NUL, so a name
  // that fills all 12 characters still ends. The size equals that of the snapshot's name fields,
  // which the memcpy below relies on.
  char name[NMEA_OUT_NAME_CHARS + 1] = "";
  T_NAV_vCopyWaypointName(index, name, NMEA_OUT_NAME_CHARS);
  name[NMEA_OUT_NAME_CHARS] = 0;
  memcpy(out, name, sizeof name);
}

static BOOLEAN s_gatherNav(NMEA_OUT_DATA* d)
{
  U32 orig = 0, dest = 0;
  // Needs bGPSValid, so the GPS part has to be gathered first. With GPS output switched off that
  // flag is FALSE too, and the navigation sentences then go out in their empty form.
  if (!d->bGPSValid || !H_DATABASE_bFetchU32(FCC("IOWP"), &orig, NULL, NULL) ||
      !H_DATABASE_bFetchU32(FCC("IDWP"), &dest, NULL, NULL) || !s_readFloat(FCC("TRLX"), &d->fTRK) ||
      !s_readFloat(FCC("IXTE"), &d->fXTE) || !s_readFloat(FCC("IBRG"), &d->fBRG) || !s_readFloat(FCC("IDTG"), &d->fDTG) ||
      !s_readFloat(FCC("IDCV"), &d->fDCV) || !s_readBoolean(FCC("IACE"), &d->bACE) || !s_readBoolean(FCC("IPPD"), &d->bPPD))
    return FALSE;
  s_copyName(orig, d->sOrigName);
  s_copyName(dest, d->sDestName);
  POINT pt = {};
  T_NAV_vCopyWaypointPoint(dest, &pt);
  if (!s_formatPosition(pt, d->sDestPosition)) strcpy(d->sDestPosition, ",");
  return TRUE;
}

void T_NMEA_vGatherOutputData(NMEA_OUT_DATA* d)
{
  // All flags start FALSE, so each early exit below leaves a snapshot that the formatters treat as
  // having no data.
  memset(d, 0, sizeof *d);
  strcpy(d->sPosition, ",");
  strcpy(d->sTime, ",");
  strcpy(d->sDate, ",");
  strcpy(d->sDestPosition, ",");
  // An unreadable 'SNOE' counts as off. The return skips all the other switches, so no sentence at
  // all is sent in this step.
  if (!s_readBoolean(FCC("SNOE"), &d->bNMEAOutEnabled) || !d->bNMEAOutEnabled) {
    d->bNMEAOutEnabled = FALSE;
    return;
  }
  s_readBoolean(FCC("SNGE"), &d->bGPSOutEnabled);
  s_readFloat(FCC("IMGV"), &d->fMagneticVariation);
  s_readFloat(FCC("IHDC"), &d->fHeadingTrue);
  s_readFloat(FCC("IHDM"), &d->fMagneticSensorHeading);
  if (d->bGPSOutEnabled && !s_gatherGPS(d)) {
    strcpy(d->sPosition, ",");
    strcpy(d->sTime, ",");
    strcpy(d->sDate, ",");
  } else {
    // Reached both when gathering succeeded and when GPS output is off; copying the switch makes
    // the result TRUE only in the first case.
    d->bGPSValid = d->bGPSOutEnabled;
  }
  BOOLEAN bNavOn = FALSE;
  U32 inip = 0;
  // Being switched on is not enough: 'INIP' must be nonzero as well. Without a navigation in
  // progress APB, BWR and RMB are left out entirely rather than sent empty.
  d->bNavOutEnabled = s_readBoolean(FCC("SNNE"), &bNavOn) && bNavOn && H_DATABASE_bFetchU32(FCC("INIP"), &inip, NULL, NULL) &&
                      inip != 0;
  if (d->bNavOutEnabled) d->bNavValid = s_gatherNav(d);
  if (!d->bNavValid) strcpy(d->sDestPosition, ",");
  // Depth without its offset is of no use to DPT, which prints both, so either one missing makes
  // the depth invalid.
  d->bDepthValid = s_validFloat(FCC("IDEP"), &d->fDepth) && s_readFloat(FCC("YDPO"), &d->fDepthOffset);
  d->bTempValid = s_validFloat(FCC("ITMP"), &d->fTemp);
}

// ---- sending -------------------------------------------------------------------------------

static const char* s_talker(void) { return T_NMEA_u32TalkerId() == NMEA_TALKER_ID_GP ? "GP" : "IN"; }

// Formats the sentence up to its "*", adds the checksum and the line end and sends it.
__attribute__((format(printf, 1, 2))) static void s_send(const char* fmt, ...)
{
  char text[SENTENCE_CHARS];
  va_list ap;
  va_start(ap, fmt);
  // The five bytes held back are for what T_NMEA_vAppendChecksum adds after the star: two hex
  // digits, CR, LF and the NUL. A result of 123 characters or more was cut short and is dropped,
  // not sent with a checksum over a partial text.
  const int n = vsnprintf(text, sizeof text - 5, fmt, ap);
  va_end(ap);
  if (n < 0 || n >= (int)sizeof text - 5) return;  // a sentence this long is not NMEA 0183
  T_NMEA_vAppendChecksum(text);
  U_UART_bTransmitData(OUT_PORT, text, (S32)strlen(text));
}

static double s_nm(float f) { return dConvertFromInternal(f, D_DISTANCE, U_NAUT_MILES); }
static double s_knots(float f) { return dConvertFromInternal(f, D_SPEED, U_KNOTS); }
// Carries the sign that the callers remove with fabs: -3.5 is printed as "3.5,W". Zero counts as
// east.
static char s_eastWest(float fVariation) { return fVariation >= 0 ? 'E' : 'W'; }
// East variation is positive and is subtracted: 10 true with 20 east gives -10, and adding 360
// makes it 350. The addition comes before fmod because fmod keeps the sign of a negative operand.
static double s_magnetic(double dTrue, float fVariation) { return fmod(dTrue - fVariation + 360.0, 360.0); }
// Direction to steer back to the track, not the side the boat is on; an error of exactly 0 gives
// 'L'.
static char s_steer(float fXTE) { return fXTE < 0 ? 'R' : 'L'; }

static void s_sendDPT(const NMEA_OUT_DATA* d)
{
  if (!d->bDepthValid) return s_send("$%sDPT,,*", s_talker());
  const double depth = dConvertFromInternal(d->fDepth, D_DEPTH, U_METRES);
  const double offset = dConvertFromInternal(d->fDepthOffset, D_DEPTH, U_METRES);
  // fDepth already includes the offset, so it is taken out of the first field. A depth of 5.0 m
  // with an offset of 0.5 m prints 4.5 and 0.5, which a reader adds up to 5.0 again.
  s_send("$%sDPT,%3.1f,%3.1f*", s_talker(), depth - offset, offset);
}

static void s_sendHDG(const NMEA_OUT_DATA* d)
{
  if (!d->bGPSValid) return s_send("$%sHDG,,,V,,V*", s_talker());
  // The unit holds no deviation: 0.0, named east.
  s_send("$%sHDG,%3.1f,%3.1f,%c,%3.1f,%c*", s_talker(), d->fMagneticSensorHeading, 0.0, 'E',
         fabs(d->fMagneticVariation), s_eastWest(d->fMagneticVariation));
}

static void s_sendHDT(const NMEA_OUT_DATA* d)
{
  if (!d->bGPSValid) return s_send("$%sHDT,,T*", s_talker());
  s_send("$%sHDT,%3.1f,T*", s_talker(), d->fHeadingTrue);
}

static void s_sendGLL(const NMEA_OUT_DATA* d)
{
  if (!d->bGPSValid) return s_send("$%sGLL,,,,,,V*", s_talker());
  // Position and time end in commas of their own, which is why the format has none between them:
  // "4730.0000,S,17230.0000,E,140509,A".
  s_send("$%sGLL,%s%sA*", s_talker(), d->sPosition, d->sTime);
}

static void s_sendVTG(const NMEA_OUT_DATA* d)
{
  if (!d->bGPSValid) return s_send("$%sVTG,,T,,M,,N,,K*", s_talker());
  // Course and speed each go out twice, true and magnetic, knots and km/h: 10 knots gives 10.0,N
  // and 18.5,K.
  s_send("$%sVTG,%3.1f,T,%3.1f,M,%3.1f,N,%3.1f,K*", s_talker(), d->fHeading,
         s_magnetic(d->fHeading, d->fMagneticVariation), s_knots(d->fSpeed),
         dConvertFromInternal(d->fSpeed, D_SPEED, U_KPH));
}

static void s_sendMTW(const NMEA_OUT_DATA* d)
{
  if (!d->bTempValid) return s_send("$%sMTW,,*", s_talker());
  s_send("$%sMTW,%3.1f,C*", s_talker(), dConvertFromInternal(d->fTemp, D_TEMPERATURE, U_CELSIUS));
}

static void s_sendRMC(const NMEA_OUT_DATA* d)
{
  if (!d->bGPSValid) return s_send("$%sRMC,,V,,,,,,,,,*", s_talker());
  s_send("$%sRMC,%sA,%s%3.1f,%3.1f,%s%3.1f,%c*", s_talker(), d->sTime, d->sPosition, s_knots(d->fSpeed),
         d->fHeading, d->sDate, fabs(d->fMagneticVariation), s_eastWest(d->fMagneticVariation));
}

// The optional GGA fields: each empty when its item is missing or invalid.
static void s_ggaExtras(const NMEA_OUT_DATA* d, char* sats, char* hdop, char* alt, char* age, char* station)
{
  // These items are read from the database here, not from the snapshot. The caller's buffers start
  // as empty strings, so an item that is skipped leaves its field empty.
  U32 u = 0;
  float f = 0;
  if (s_validU32(FCC("ISAN"), &u)) snprintf(sats, 8, "%02d", (int)u);
  if (s_validFloat(FCC("IHDP"), &f)) snprintf(hdop, 16, "%3.1f", f);
  if (s_validFloat(FCC("IALT"), &f)) snprintf(alt, 16, "%3.1f", dConvertFromInternal(f, D_DEPTH, U_METRES));
  // Correction age and station number are filled in only for fix indicator 2, and only as a pair.
  if (d->nFixIndicator == 2 && s_validFloat(FCC("IDGA"), &f) && s_validU32(FCC("IDGS"), &u)) {
    snprintf(age, 16, "%3.1f", f);
    // The remainder keeps the number to four digits: 12345 is sent as 2345.
    snprintf(station, 8, "%04d", (int)(u % 10000));
  }
}

static void s_sendGGA(const NMEA_OUT_DATA* d)
{
  if (!d->bGPSValid) return s_send("$%sGGA,,,,,,0,,,,,,,,*", s_talker());
  char sats[8] = "", hdop[16] = "", alt[16] = "", age[16] = "", station[8] = "";
  s_ggaExtras(d, sats, hdop, alt, age, station);
  // The geoid separation is the one character ",": it and its unit stay empty.
  s_send("$%sGGA,%s%s%d,%s,%s,%s,M,%s,%s,%s*", s_talker(), d->sTime, d->sPosition, (int)d->nFixIndicator, sats, hdop,
         alt, ",", age, station);
}

static void s_sendZDA(const NMEA_OUT_DATA* d)
{
  if (!d->bGPSValid) return s_send("$%sZDA,,,,,,*", s_talker());
  const S32 zone = d->nLocalTimeZone;
  // The sign is split off because / and % would both turn negative. -570 minutes gives 570,
  // printed as "-09,30"; -30 gives "-00,30", where the sign would otherwise vanish with the zero
  // hours.
  const S32 mag = zone < 0 ? -zone : zone;
  // sDate "050324," is taken apart into 05, 03 and 24, and the century is fixed as 20.
  s_send("$%sZDA,%s%c%c,%c%c,20%c%c,%s%02d,%02d*", s_talker(), d->sTime, d->sDate[0], d->sDate[1], d->sDate[2],
         d->sDate[3], d->sDate[4], d->sDate[5], zone < 0 ? "-" : "", (int)(mag / 60), (int)(mag % 60));
}

static const char* s_destName(const NMEA_OUT_DATA* d)
{
  // With a Unicode language a fixed ASCII name replaces the stored one, which keeps that
  // language's characters out of the sentence. s_origName does the same.
  return U_WSTRING_bIsUnicodeLanguage() ? "NEXT_WPT" : d->sDestName;
}

static const char* s_origName(const NMEA_OUT_DATA* d)
{
  return U_WSTRING_bIsUnicodeLanguage() ? "PREV_WPT" : d->sOrigName;
}

void T_NMEA_vTransmitAPB(const NMEA_OUT_DATA* d)
{
  if (!d->bNavOutEnabled) return;
  if (!d->bNavValid) return s_send("$%sAPB,A,V,,,,V,V,,,,,,,*", s_talker());
  // The bearing to the destination is printed twice, as present bearing and as heading to steer;
  // the first angle is the track from origin to destination. Arrival circle and perpendicular have
  // separate flags here, while RMB joins them into one.
  s_send("$%sAPB,A,A,%5.3f,%c,N,%c,%c,%3.1f,T,%s,%3.1f,T,%3.1f,T*", s_talker(), fabs(s_nm(d->fXTE)), s_steer(d->fXTE),
         d->bACE ? 'A' : 'V', d->bPPD ? 'A' : 'V', d->fTRK, s_destName(d), d->fBRG, d->fBRG);
}

void T_NMEA_vTransmitBWR(const NMEA_OUT_DATA* d)
{
  if (!d->bNavOutEnabled) return;
  if (!d->bNavValid) return s_send("$%sBWR,,,,,,,,,,,,*", s_talker());
  s_send("$%sBWR,%s%s%3.1f,T,%3.1f,M,%5.3f,N,%s*", s_talker(), d->sTime, d->sDestPosition, d->fBRG,
         s_magnetic(d->fBRG, d->fMagneticVariation), s_nm(d->fDTG), s_destName(d));
}

void T_NMEA_vTransmitRMB(const NMEA_OUT_DATA* d)
{
  if (!d->bNavOutEnabled) return;
  if (!d->bNavValid) return s_send("$%sRMB,V,,,,,,,,,,,,V*", s_talker());
  s_send("$%sRMB,A,%5.3f,%c,%s,%s,%s%5.3f,%3.1f,%3.1f,%c*", s_talker(), fmin(fabs(s_nm(d->fXTE)), XTE_LIMIT_NM),
         s_steer(d->fXTE), s_origName(d), s_destName(d), d->sDestPosition, fmin(s_nm(d->fDTG), DTG_LIMIT_NM), d->fBRG,
         s_knots(d->fDCV), d->bACE || d->bPPD ? 'A' : 'V');
}

void T_NMEA_vResetTransmit(void) { s_u32Rotation = 0; }

void T_NMEA_vHandleTransmit(void)
{
  NMEA_OUT_DATA d;
  // The sentences of a step share this one snapshot, so position, time and speed agree between
  // them.
  T_NMEA_vGatherOutputData(&d);
  if (d.bNMEAOutEnabled) s_sendDPT(&d);
  if (d.bGPSOutEnabled) {
    s_sendHDG(&d);
    s_sendHDT(&d);
  }
  // Steps 0 and 2 send APB, BWR and MTW, with GLL and VTG in step 0 and GGA and ZDA in step 2;
  // steps 1 and 3 send RMB and RMC. So RMC goes out every second step and GGA every fourth. The
  // navigation senders test their own switch, so none is tested here.
  if (s_u32Rotation % 2 == 0) {
    T_NMEA_vTransmitAPB(&d);
    T_NMEA_vTransmitBWR(&d);
    if (d.bGPSOutEnabled && s_u32Rotation == 0) {
      s_sendGLL(&d);
      s_sendVTG(&d);
    } else if (d.bGPSOutEnabled) {
      s_sendGGA(&d);
      s_sendZDA(&d);
    }
    if (d.bNMEAOutEnabled) s_sendMTW(&d);
  } else {
    T_NMEA_vTransmitRMB(&d);
    if (d.bGPSOutEnabled) s_sendRMC(&d);
  }
  s_u32Rotation = (s_u32Rotation + 1) % 4;
}

// ---- forwarding to network clients ---------------------------------------------------------

void T_NMEA_vSetGPSDestinations(void* pvList)
{
  s_pvDestinations = pvList;
  // Failures counted against the previous list must not lead to a client of the new one being
  // dropped.
  s_u32SendFailures = 0;
}

void* T_NMEA_pvGPSDestinations(void) { return s_pvDestinations; }

void T_NMEA_vSetForwardObserverForTest(void (*pfnObserver)(const char*, GPS_SOURCE_ID))
{
  s_pfnForwardObserver = pfnObserver;
}

static void s_dropClient(const GMSG_ADDRESS* pAddress, NETWORKDEST_USER_DATA user)
{
  const GMSG_ADDRESS address = *pAddress;  // the slot is emptied below
  log_me("T_NMEA_bSendToNetworkDestinations: calling U_GMSG_bDisconnect.\n");
  // Disconnect and removal from the list come before the free, since the removal is still given
  // the user data.
  U_GMSG_bDisconnect(M_NMEA, &address);
  U_NETWORKDEST_bRegisterNetworkDestination(s_pvDestinations, &address, FALSE, user);
  if (user) H_MEMORY_vFree((void*)user);
  s_u32SendFailures = 0;  // the next client starts with a clean count
}

BOOLEAN T_NMEA_bSendToNetworkDestinations(char* pSentence, GPS_SOURCE_ID eSourceID)
{
  // Called before the list is checked, so the observer hears of a sentence even when there is no
  // list or no client.
  if (s_pfnForwardObserver) s_pfnForwardObserver(pSentence, eSourceID);
  if (!s_pvDestinations || !pSentence) return FALSE;
  BOOLEAN bAny = FALSE;
  U32 index = 0;
  NETWORKDEST_USER_DATA user = 0;
  while (const GMSG_ADDRESS* a = U_NETWORKDEST_gapNext(s_pvDestinations, &index, &user)) {
    // Set before the source is compared: the result says that the list has a client, not that this
    // sentence was sent to one.
    bAny = TRUE;
    const NMEA_CLIENT_DATA_TYPE* client = (const NMEA_CLIENT_DATA_TYPE*)user;
    if (!client || client->gpsSourceID != eSourceID) continue;
    if (U_GMSG_bSendMsgNoWait(M_NMEA, a, GMSG_ID_NMEA_RECEIVE_DATA, &DT_DATASTR, pSentence, 0, FORWARD_TIMEOUT_MS)) {
      s_u32SendFailures = 0;
    } else if (s_u32SendFailures++ > FAILURES_BEFORE_DROP) {
      // The test sees the count before it is raised: the first failure compares 0, the eleventh
      // 10, and the twelfth 11, which is above the limit and drops this client. The walk then goes
      // on with the next one.
      s_dropClient(a, user);
    }
  }
  return bAny;
}
