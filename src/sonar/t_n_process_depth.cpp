// Best depth among beams and its publication.
#include <math.h>

#include "h_database.h"
#include "h_tick.h"
#include "s_bottom.h"
#include "s_depthalarm.h"
#include "s_transducer.h"
#include "t_n_process.h"
#include "t_n_process_copies.h"
#include "t_startup.h"
#include "u_sonarbottomtype.h"
#include "u_wstring.h"
#include "u_view.h"

enum { PUBLISH_PERIOD_MS = 250, IDEP_TIMEOUT_S = 6, BOTTOM_TYPE_TIMEOUT_S = 3 };

// 'IDEP' carries its name so the data boxes and the cursor bar can title it.
static const char* const Depth[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("Depth");

typedef struct {
  BEAM LastChosenBeam;
  U32 u32HFBeamValidCnt, u32HFBeamInValidCnt;
  U32 u32LFBeamValidCnt, u32LFBeamInValidCnt;
  U32 u32ShortTxBeamValidCnt, u32ShortTxBeamInValidCnt;
  U32 u32UnknownDepth;
} BEAM_DEPTH_HISTORY;

static BEAM_DEPTH_HISTORY s_history = {1, 0, 0, 0, 0, 0, 0, 0};
static U8 s_u8Invalid455Count;
static U32 s_u32LastPublishMs;
static BOOLEAN s_bPublished;

static const PROCESS_COPIES& C(void) { return T_N_PROCESS_tCopies; }

static BOOLEAN s_isDualView(void)
{
  LAYER_ID v = U_VIEW_eCurrentView();
  return v == SONAR_DUAL_BEAM_VIEW_PRIORITY || v == SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY;
}

static BOOLEAN s_isDownImagingXd(void) { return S_TVG_bIsDownImagingTransducer(S_TRANSDUCER_u8CurrentTransducer(1)); }

void T_N_PROCESS_vResetBestDepthHistory(void)
{
  s_history = {1, 0, 0, 0, 0, 0, 0, 0};
  s_u8Invalid455Count = 0;
}

void T_N_PROCESS_vPreferLowFrequency(void)
{
  s_history.u32HFBeamValidCnt = 0;
  s_history.u32LFBeamValidCnt = 6;
}

static void s_count(BOOLEAN bGood, U32* pValid, U32* pInvalid)
{
  if (bGood) ++*pValid, *pInvalid = 0;
  else *pValid = 0, ++*pInvalid;
}

static void s_updateCounters(float f200, float fLF, float fST)
{
  BEAM_DEPTH_HISTORY& h = s_history;
  s_count(fST > 0 && fST <= 6, &h.u32ShortTxBeamValidCnt, &h.u32ShortTxBeamInValidCnt);
  if (f200 > 0) {
    if (f200 <= 150 || (C().u32BeamSelection == 1 && !s_isDualView()))
      s_count(TRUE, &h.u32HFBeamValidCnt, &h.u32HFBeamInValidCnt);
  } else {
    s_count(FALSE, &h.u32HFBeamValidCnt, &h.u32HFBeamInValidCnt);
  }
  s_count(fLF > 150, &h.u32LFBeamValidCnt, &h.u32LFBeamInValidCnt);
}

float T_N_PROCESS_fSelectBestDepthInMeters(float f200, float fLF, float fST)
{
  s_updateCounters(f200, fLF, fST);
  const BEAM_DEPTH_HISTORY& h = s_history;
  BOOLEAN bShort = fST > 0, bLF = fLF > 0, b200 = f200 > 0;
  if (h.u32ShortTxBeamInValidCnt > 7) bShort = FALSE;
  else if (h.u32ShortTxBeamValidCnt > 5) bShort = TRUE, bLF = FALSE, b200 = FALSE;
  else if (h.u32HFBeamInValidCnt <= 7 && h.u32HFBeamValidCnt > 5) b200 = f200 >= 0, bLF = FALSE, bShort = FALSE;
  else if (h.u32HFBeamInValidCnt <= 7) {
    if (h.u32LFBeamInValidCnt <= 7 && h.u32LFBeamValidCnt > 5) bShort = FALSE, b200 = FALSE;
    else if (h.u32LFBeamInValidCnt > 7) bLF = FALSE;
  } else {
    b200 = FALSE;
  }
  if (bShort && fST <= 6) return fST;
  float ysld = C().fLowerRangeMetres;
  if (C().eWaterType == WATER_SALT_DEEP) {
    if (b200 && bLF) {
      if (ysld > 350 || f200 > 150) return fLF;
      if (fabsf(f200 - fLF) <= 0.1f * f200) return f200;
      return fLF < 150 ? f200 : fLF;
    }
    if (b200) return f200;
    return bLF ? fLF : 0;
  }
  if (b200 && bLF) return (ysld > 350 || f200 > 175) ? fLF : f200;
  if (!b200) return (fLF > 150 && bLF) ? fLF : 0;
  return f200;
}

typedef struct {
  float fValue;  // as stored, 0 when missing
  BOOLEAN bUsable;
} RAW_DEPTH;

static RAW_DEPTH s_rawDepth(FOURCHARID id)
{
  RAW_DEPTH d = {0, FALSE};
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchFloat(id, &d.fValue, &valid, nullptr)) return {0, FALSE};
  d.bUsable = valid && d.fValue > 0;
  return d;
}

static float s_chooseDownImaging(float f, BOOLEAN taken, float g, BOOLEAN counts, float stored455)
{
  if (taken && counts) {
    if (C().eWaterType == WATER_SALT_DEEP) return (fabsf(f - g) < 0.1f * f) ? f : (C().fLowerRangeMetres > 350 ? g : f);
    return g < 30 ? g : f;
  }
  if (taken) return f;
  return counts ? stored455 : 0;
}

float fSelectBestDepth(void)
{
  RAW_DEPTH d200 = s_rawDepth(FCC("IDE2")), dLF = s_rawDepth(FCC("IDE8")), dST = s_rawDepth(FCC("IDES"));
  U32 xd = S_TRANSDUCER_u8CurrentTransducer(0), sel = C().u32BeamSelection;
  if (xd == 19 || xd == 20) return dLF.fValue;
  float f200 = 0, fLF = 0;
  if (sel == 5 || sel == 15 || sel == 16 || s_isDualView()) {
    f200 = d200.fValue, fLF = dLF.fValue;
  } else {
    fLF = (sel == 0 || dLF.bUsable) ? dLF.fValue : 0;
    f200 = (sel == 1 || d200.bUsable) ? d200.fValue : 0;
  }
  if (C().u32DigitalDepthSource != 0 || !s_isDownImagingXd())
    return T_N_PROCESS_fSelectBestDepthInMeters(f200, fLF, dST.bUsable ? dST.fValue : 0);
  RAW_DEPTH d455 = s_rawDepth(FCC("IDE4"));
  if (d455.fValue < 5 && (f200 <= 0 || f200 < 5) && s_u8Invalid455Count <= 5) {
    s_u8Invalid455Count = (!d455.bUsable || d455.fValue == 0) ? (U8)(s_u8Invalid455Count + 1) : 0;
    if (C().u32SystemState != STATE_POINT_OF_SALE && C().u32SystemState != STATE_SIMULATION) {
      d455.bUsable = TRUE;
      f200 = 0;
    }
  } else {
    s_u8Invalid455Count = 0;
  }
  float g = d455.bUsable ? d455.fValue : 0;
  return s_chooseDownImaging(f200, f200 > 0, g, d455.bUsable && d455.fValue > 0, d455.fValue);
}

float T_N_PROCESS_fSelectBestDepthInMetersDIModels(float f200, float f455)
{
  return s_chooseDownImaging(f200, f200 > 0, f455 > 0 ? f455 : 0, f455 > 0, f455);
}

U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 s200, U32 sLF)
{
  static const U8 diList[] = {15, 17, 18, 28, 30, 31, 33, 35, 36};
  float perSample = 26.0f * ((float)g_u32SpeedOfSoundInWater * 0.0000005f);
  float d200 = s200 * perSample, dLF = sLF * perSample, r;
  U32 xd = S_TRANSDUCER_u8CurrentTransducer(0), di = S_TRANSDUCER_u8CurrentTransducer(1);
  BOOLEAN inList = FALSE;
  for (U8 x : diList) inList = inList || x == di;
  if (xd == 19 || xd == 20) r = dLF;
  else if (!inList) r = T_N_PROCESS_fSelectBestDepthInMeters(d200, dLF, 0);
  else if (d200 > 0 && dLF > 0 && C().eWaterType == WATER_SALT_DEEP)
    r = (fabsf(d200 - dLF) < 0.1f * d200 || C().fLowerRangeMetres <= 350) ? d200 : dLF;
  else if (d200 > 0 && dLF > 0) r = dLF < 30 ? dLF : d200;
  else r = d200 > 0 ? d200 : dLF > 0 ? dLF : 0;
  if (!(r > 0)) return 0;
  return ((U32)(r * 2000000.0f / g_u32SpeedOfSoundInWater) + 13) / 26;
}

static void s_publishBottomType(void)
{
  double v = -1;
  F32 hardness = bGetBtBHValue(&v) ? (F32)v : -1.0f;
  F32 vegetation = bGetBtVegValue(&v) ? (F32)v : -1.0f;
  H_DATABASE_bUpdateEverythingFloat(FCC("ITWE"), hardness, P_NORMAL, (DATA_TYPE)0, nullptr, BOTTOM_TYPE_TIMEOUT_S);
  H_DATABASE_bUpdateEverythingFloat(FCC("ITVE"), vegetation, P_NORMAL, (DATA_TYPE)0, nullptr, BOTTOM_TYPE_TIMEOUT_S);
}

void T_N_PROCESS_vUpdateDepthInDatabase(float fDepthInMetres)
{
  U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  if (s_bPublished && now - s_u32LastPublishMs <= PUBLISH_PERIOD_MS) return;
  BOOLEAN playback = C().u32SystemState == STATE_PLAYBACK;
  if (!playback) s_u32LastPublishMs = now, s_bPublished = TRUE;
  F32 internal = (F32)dConvertToInternal(fDepthInMetres, D_DEPTH, U_METRES);
  if (!(internal > 0)) return;
  if (playback) {
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), internal, P_NORMAL, D_DEPTH, Depth, DB_NEVER_STALE);
    s_u32LastPublishMs = now, s_bPublished = TRUE;
  } else {
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), internal, P_NORMAL, D_DEPTH, Depth, IDEP_TIMEOUT_S);
    s_publishBottomType();
  }
  T_N_PROCESS_fCurrentDepth = fDepthInMetres;
  S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE_LOCAL_DEPTH, internal, C().fDepthAlarm);
}
