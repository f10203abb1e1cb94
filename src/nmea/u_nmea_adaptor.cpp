// The NMEA 2000 GPS adaptor.
#include "u_nmea_adaptor.h"

#include <stdio.h>
#include <string.h>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_timer.h"
#include "t_nmea.h"
#include "nmea2k_gui.h"
#include "t_nmea_nbr.h"

enum { SATELLITES = 64, GNSS_SATELLITES = 32, LISTED_MAX = 20, USED_MAX = 12, STALE_MS = 5000, FETCH_GAP_MS = 1500 };

namespace {
struct SATELLITE_INFO {
  U8 u8Azumith, u8SNR, u8Elevation, u8SatNo;
  BOOLEAN bUsed, bSearched;
  U64 u32LastUpdate;  // ms
};
}  // namespace

static BOOLEAN s_bNMEA2kGPSActive;
static SATELLITE_INFO s_satellite[SATELLITES];
static U8 s_u8SatSearched[LISTED_MAX], s_u8SatUsed[USED_MAX];
static U8 s_u8SatNum, s_u8SatUsedNum;
static U8 s_u8FixType = 3;
static float s_fHDOP;
static L_CLOCK_GATE s_fetchGate;

void U_NMEA_Adaptor_vUnregisterToNMEA2kView(U32)
{
  s_bNMEA2kGPSActive = TRUE;
  memset(s_satellite, 0, GNSS_SATELLITES * sizeof s_satellite[0]);
}
void U_NMEA_Adaptor_vRegisterToNMEA2kView(U32, U32) { s_bNMEA2kGPSActive = FALSE; }
BOOLEAN U_NMEA_Adaptor_bNMEA2kGPSSelected(void) { return s_bNMEA2kGPSActive; }

void U_NMEA_Adaptor_vResetForTest(void)
{
  s_bNMEA2kGPSActive = FALSE;
  memset(s_satellite, 0, sizeof s_satellite);
  s_u8FixType = 3;
  s_fHDOP = 0;
  s_fetchGate = {};
}

static void s_mail(const char* key, DB_DATA_TYPE value, DATA_TYPE type)
{
  NMEA2K_MESSAGE* m = (NMEA2K_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NMEA2K_MESSAGE));
  m->Header.Cmd = CMD_ID_NMEA2K_MESSAGE;
  m->fcid = FOURCC(key[0], key[1], key[2], key[3]);
  m->dbdata = value;
  m->dtype = type;
  L_MBOX_Send(M_NMEA, &m->Header.msghdr, 3, 0);
}

static DB_DATA_TYPE s_float(float f)
{
  DB_DATA_TYPE v;
  v.fVal = f;
  return v;
}
static DB_DATA_TYPE s_u32(U32 u)
{
  DB_DATA_TYPE v;
  v.u32Val = u;
  return v;
}

// A signal-to-noise ratio as the two digits of a GSV field: 0 to 99 dB, 0 for no number.
static U8 s_snr(float f)
{
  if (!(f > 0)) return 0;
  return f < 99 ? (U8)f : 99;
}

static void s_status(U32 id, U32 raw)
{
  SATELLITE_INFO& s = s_satellite[id - DI_GNSS_PRN_1_STATUS];
  s.bSearched = TRUE;
  s.bUsed = (raw >> 31) & 1;
  s.u8Azumith = (U8)(raw >> 16);
  s.u8Elevation = (U8)(raw >> 8);
  s.u32LastUpdate = L_CLOCK_qwGetTimeInMillis();
}

void U_NMEA_Adaptor_vDataAdapt(BOOLEAN bToNMEA2k, U32 TargetDI, FOURCHARID TargetFcid, U32* pu32RawData, DATA_TYPE,
                               const char*)
{
  if (!pu32RawData) return;
  if (bToNMEA2k) {
    DB_DATA_TYPE v = {};
    v.RawData = *pu32RawData;
    GUI_UpdateData(TargetFcid, &v);
    return;
  }
  DB_DATA_TYPE in;
  in.RawData = *pu32RawData;
  switch (TargetDI) {
    case DI_SPEED_OVER_GROUND_GPS_SPEED: s_mail("ISOG", s_float(in.fVal * 0.2777777777777778f), D_FLOAT); break;
    case DI_COURSE_OVER_GROUND_TRUE: s_mail("IHDG", in, D_FLOAT); break;
    case DI_POSITION_1: s_mail("ILTD", in, (DATA_TYPE)2); break;
    case DI_POSITION_2: s_mail("ILND", in, (DATA_TYPE)2); break;
    case DI_ALTITUDE: s_mail("IALT", in, D_FLOAT); break;
    case DI_GPS_FIX_TYPE: {
      const U32 v = in.u32Val;
      s_u8FixType = (v >= 1 && v <= 8) || (v >= 18 && v <= 20) ? 3 : 1;
      s_mail("IGSM", s_u32(s_u8FixType), D_UNSIGNED32);
      break;
    }
    case DI_HORIZONTAL_DILUTION_OF_PRECISION:
      s_fHDOP = in.fVal;
      s_mail("IHDP", in, D_FLOAT);
      break;
    case DI_CURRENT_LOCAL_TIME: s_mail("ITME", in, D_UNSIGNED32); break;
    case DI_CURRENT_LOCAL_DATE: s_mail("IDTM", in, D_UNSIGNED32); break;
    default:
      if (TargetDI >= DI_GNSS_PRN_1_STATUS && TargetDI <= DI_WASS_PRN_32_STATUS) s_status(TargetDI, in.u32Val);
      else if (TargetDI >= DI_GNSS_SNR_1 && TargetDI <= DI_WASS_SNR_32)
        s_satellite[TargetDI - DI_GNSS_SNR_1].u8SNR = s_snr(in.fVal);
      break;
  }
}

static void s_list(void)
{
  s_u8SatNum = s_u8SatUsedNum = 0;
  const U64 now = L_CLOCK_qwGetTimeInMillis();
  for (int i = 0; i < SATELLITES && s_u8SatNum < LISTED_MAX; i++) {
    SATELLITE_INFO& s = s_satellite[i];
    if (!s.bSearched) continue;
    if (now - s.u32LastUpdate > STALE_MS) {
      s.bSearched = FALSE;
      continue;
    }
    s.u8SatNo = (U8)i;
    s_u8SatSearched[s_u8SatNum++] = (U8)i;
    if (s.bUsed && s_u8SatUsedNum < USED_MAX) s_u8SatUsed[s_u8SatUsedNum++] = (U8)i;
  }
}

static void s_gsv(char* const bodies[5])
{
  const int sentences = (s_u8SatNum + 3) / 4;
  for (int k = 0; k < 5; k++) {
    char* b = bodies[k];
    if (!b) continue;
    b[0] = 0;
    if (k >= sentences) continue;
    int n = snprintf(b, NMEA_ADAPTOR_BODY, "NMGSV,%d,%d,%d,", sentences, k + 1, s_u8SatNum);
    for (int j = 4 * k; j < s_u8SatNum && j < 4 * k + 4 && n < NMEA_ADAPTOR_BODY; j++) {
      const SATELLITE_INFO& s = s_satellite[s_u8SatSearched[j]];
      n += snprintf(b + n, NMEA_ADAPTOR_BODY - n, "%02d,%02d,%03d,%02d,", s.u8SatNo, s.u8Elevation, s.u8Azumith, s.u8SNR);
    }
    if (n > 0 && n < NMEA_ADAPTOR_BODY - 3) strcpy(b + n - 1, "*55");
  }
}

static void s_gsa(char* pGSA)
{
  if (!pGSA) return;
  char list[64] = "";
  int n = 0;
  for (int i = 0; i < USED_MAX; i++) {
    if (i < s_u8SatUsedNum)
      n += snprintf(list + n, sizeof list - n, s_u8SatUsed[i] <= 9 ? "%02d," : "%d,", s_u8SatUsed[i]);
    else
      n += snprintf(list + n, sizeof list - n, ",");
  }
  snprintf(pGSA, NMEA_ADAPTOR_BODY, "NMGSA,A,%d,%s%.1f,%.1f,%.1f*55", s_u8FixType, list, 0.0, (double)s_fHDOP, 0.0);
}

BOOLEAN U_NMEA_Adaptor_bFetchSatellites(char* pGSA, char* pGSV1, char* pGSV2, char* pGSV3, char* pGSV4, char* pGSV5)
{
  if (!L_CLOCK_bGatePasses(&s_fetchGate, FETCH_GAP_MS)) return FALSE;
  s_list();
  char* const bodies[5] = {pGSV1, pGSV2, pGSV3, pGSV4, pGSV5};
  if (s_u8SatNum == 0) {
    for (char* b : bodies)
      if (b) b[0] = 0;
    if (pGSA) pGSA[0] = 0;
    return FALSE;
  }
  s_gsv(bodies);
  s_gsa(pGSA);
  return TRUE;
}
