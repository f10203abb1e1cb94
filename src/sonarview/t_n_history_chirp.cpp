// CHIRP frequency ranges of the sonar history (see the header).
#include "t_n_history_chirp.h"

#include "h_database.h"
#include "l_utils.h"
#include "s_transducer_beam.h"
#include "s_transducer_chirp.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"
#include "t_n_history_nbr.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_startup.h"
#include "u_convert.h"

BOOLEAN s_bFrequencyLabelOn = TRUE;  // 'SCFB'
BOOLEAN s_bImagingDIChirpable = FALSE, s_bImagingSIChirpable = FALSE;  // 'SCIC', 'SCJC'

static U32 s_eConeAngleSelection = 0;     // 'YICA': 0 15/21, 1 21, 2 15 degree cone
static U32 s_eInterferenceRejection = 0;  // 'YICR': 0 off, 1..6
static BOOLEAN s_bLocal2DChirpOn = FALSE, s_bLocalDIChirpOn = FALSE, s_bLocalSIChirpOn = FALSE;

// ---- helpers

static F32 s_asFloat(U32 u32Value)
{
  // Reads the stored bits as a float instead of converting the number: raw 0x3F800000 gives 1.0,
  // not about a billion.
  DB_DATA_TYPE d = {};
  d.u32Val = u32Value;
  return d.fVal;
}


static void s_vU32(FOURCHARID key, U32 v) { H_DATABASE_bUpdateValueU32(key, v, P_NORMAL); }
static void s_vMHz(FOURCHARID key, F32 v) { H_DATABASE_bUpdateValueFloat(key, v, P_NORMAL); }
static void s_vFreq(FOURCHARID key, U32 v)
{
  H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, D_FREQUENCY, nullptr, DB_NEVER_STALE);
}

static U32 s_slot(FOURCHARID key) { return T_N_HISTORY_u32FetchValid(key, 1); }

static bool s_bIceTransducer(U32 id)
{
  // Id 27 belongs to the group only while interference rejection is off, so its answer can change
  // after 'YICR'. Number 32 is not in the group.
  switch (id) {
    case 28: case 29: case 30: case 31: case 33: case 34: case 35: case 36: case 37: return true;
    case 27: return s_eInterferenceRejection == 0;
    default: return false;
  }
}

// ---- band pairs

typedef struct {
  // One row ties the two database items of a band to their mirror fields through pointers to
  // members. When pImaging is null, pBandLo and pBandHi must both be set, since s_field then goes
  // through them.
  FOURCHARID lower, upper;
  U32 HISTORY_CHIRP_INFO::*pBandLo;  // a 2-D band, or
  U32 HISTORY_CHIRP_INFO::*pBandHi;
  HISTORY_IMAGING_INFO HISTORY_CHIRP_INFO::*pImaging;  // an imaging band
  U32 HISTORY_IMAGING_INFO::*pImLo;
  U32 HISTORY_IMAGING_INFO::*pImHi;
  bool bMHz;                      // float item in MHz, mirror in kHz
  FOURCHARID sideLower, sideUpper;  // 360 bands: the side-looking items they also feed
} CHIRP_BAND;

using C = HISTORY_CHIRP_INFO;
using I = HISTORY_IMAGING_INFO;
// An item occurs once in the lower and upper columns, so the first match in s_bBandItem is the
// only one. The side columns repeat four of the items but take no part in that search. A side pair
// must have the unit of its own row, because the raw word is copied without conversion.
static const CHIRP_BAND s_aBands[] = {
    {FCC("YCLL"), FCC("YCLU"), &C::u32LowFreqLowLimit, &C::u32LowFreqUpperLimit, nullptr, nullptr, nullptr, false, 0, 0},
    {FCC("YCML"), FCC("YCMU"), &C::u32MedFreqLowLimit, &C::u32MedFreqUpperLimit, nullptr, nullptr, nullptr, false, 0, 0},
    {FCC("YCHL"), FCC("YCHU"), &C::u32HighFreqLowLimit, &C::u32HighFreqUpperLimit, nullptr, nullptr, nullptr, false, 0,
     0},
    {FCC("YCTL"), FCC("YCTU"), &C::u32High455FreqLowLimit, &C::u32High455FreqUpperLimit, nullptr, nullptr, nullptr,
     false, 0, 0},
    {FCC("YC2L"), FCC("YC2U"), nullptr, nullptr, &C::ImagingDI, &I::u32Low262, &I::u32Upper262, false, 0, 0},
    {FCC("YC4L"), FCC("YC4U"), nullptr, nullptr, &C::ImagingDI, &I::u32Low455, &I::u32Upper455, false, 0, 0},
    {FCC("YC8L"), FCC("YC8U"), nullptr, nullptr, &C::ImagingDI, &I::u32Low800, &I::u32Upper800, false, 0, 0},
    {FCC("YC1L"), FCC("YC1U"), nullptr, nullptr, &C::ImagingDI, &I::u32Low1200, &I::u32Upper1200, true, 0, 0},
    {FCC("YCBL"), FCC("YCBU"), nullptr, nullptr, &C::ImagingSI, &I::u32Low262, &I::u32Upper262, false, 0, 0},
    {FCC("YCEL"), FCC("YCEU"), nullptr, nullptr, &C::ImagingSI, &I::u32Low455, &I::u32Upper455, false, 0, 0},
    {FCC("YCFL"), FCC("YCFU"), nullptr, nullptr, &C::ImagingSI, &I::u32Low800, &I::u32Upper800, false, 0, 0},
    {FCC("YCAL"), FCC("YCAU"), nullptr, nullptr, &C::ImagingSI, &I::u32Low1200, &I::u32Upper1200, true, 0, 0},
    {FCC("YM4L"), FCC("YM4U"), nullptr, nullptr, &C::Imaging360, &I::u32Low455, &I::u32Upper455, false, FCC("YCEL"),
     FCC("YCEU")},
    {FCC("YM1L"), FCC("YM1U"), nullptr, nullptr, &C::Imaging360, &I::u32Low1200, &I::u32Upper1200, true, FCC("YCAL"),
     FCC("YCAU")},
};

static U32& s_field(const CHIRP_BAND& b, bool bLower)
{
  // Returns a reference into s_ChirpInfo, so s_vBandChanged uses one lookup both to store a limit
  // and to compare it.
  if (b.pImaging) return s_ChirpInfo.*(b.pImaging).*(bLower ? b.pImLo : b.pImHi);
  return s_ChirpInfo.*(bLower ? b.pBandLo : b.pBandHi);
}

// The item's value in kHz (a MHz float x 1000, truncated).
static U32 s_kHz(const CHIRP_BAND& b, U32 u32Raw) { return b.bMHz ? (U32)(s_asFloat(u32Raw) * 1000.0f) : u32Raw; }

static bool s_bFetchRaw(FOURCHARID key, U32* pRaw)
{
  DB_DATA_TYPE d = {};
  if (!H_DATABASE_bFetch(key, &d, nullptr, nullptr)) return false;
  *pRaw = d.u32Val;
  return true;
}

// Works on the raw word, not the kHz mirror value, so a MHz limit is passed on without the
// truncation of s_kHz.
static void s_vWriteRaw(const CHIRP_BAND& b, FOURCHARID key, U32 u32Raw)
{
  if (b.bMHz) s_vMHz(key, s_asFloat(u32Raw));
  else s_vU32(key, u32Raw);
}

// The limit just moved pushes its partner so that lower stays at or below upper.
static void s_vBandChanged(const CHIRP_BAND& b, bool bLower, U32 u32Raw)
{
  const bool sweep = b.sideLower != 0;
  const U32 side = T_N_HISTORY_u32FetchValid(FCC("YST3"), 0);
  // The side-looking items follow the 360 limits only while YST3 holds 16 or 38.
  const bool feedSide = sweep && (side == 16 || side == 38);
  s_field(b, bLower) = s_kHz(b, u32Raw);
  U32 partnerRaw = 0;
  // The partner is read again before the comparison, since s_vWriteRaw changes an item without
  // touching its mirror. If the fetch fails, the limit already in the mirror is used.
  if (s_bFetchRaw(bLower ? b.upper : b.lower, &partnerRaw)) s_field(b, !bLower) = s_kHz(b, partnerRaw);
  if (feedSide) s_vWriteRaw(b, bLower ? b.sideLower : b.sideUpper, u32Raw);
  // While the transducer is being changed, an ordinary band only updates its mirror. Limits arrive
  // one per call, so a pair may be crossed for a moment, and a push would then overwrite the other
  // limit.
  if (!sweep && T_N_HISTORY_tTask.bTransducerChanged) return;
  // Equal limits are accepted, so a push settles at once: with YCHL raised to 230 over a YCHU of
  // 225, YCHU is written as 230, and handling that item finds 230 on both sides and stops.
  if (s_field(b, true) <= s_field(b, false)) return;
  s_vWriteRaw(b, bLower ? b.upper : b.lower, u32Raw);
  if (feedSide) s_vWriteRaw(b, bLower ? b.sideUpper : b.sideLower, u32Raw);
}

static bool s_bBandItem(FOURCHARID key, U32 u32Value)
{
  for (const CHIRP_BAND& b : s_aBands) {
    if (key != b.lower && key != b.upper) continue;
    s_vBandChanged(b, key == b.lower, u32Value);
    return true;
  }
  return false;
}

// ---- ice cone-angle pairs

typedef struct {
  // Both bounds are exclusive: a lower limit must stay under u32GreatestLower and an upper one
  // above u32LeastUpper. The two ranges overlap, so a pair can still cross and needs the partner
  // check as well.
  FOURCHARID lower, upper;
  U32 u32Selection;
  U32 u32GreatestLower, u32LeastUpper;
  const char* pName;
} CONE_PAIR;

// The row order differs from the selection numbers, so rows are picked through s_cone and not by
// index.
static const CONE_PAIR s_aCones[] = {
    {FCC("YCF1"), FCC("YCF2"), 2, 250, 170, "15 degree"},
    {FCC("YCF3"), FCC("YCF4"), 1, 210, 130, "21 degree"},
    {FCC("YCF5"), FCC("YCF6"), 0, 240, 140, "15/21 degree"},
};

static const CONE_PAIR& s_cone(U32 u32Selection)
{
  return u32Selection == 2 ? s_aCones[0] : u32Selection == 1 ? s_aCones[1] : s_aCones[2];
}

// Examples for the 15 degree pair: a lower limit of 230 with the upper at 220 pushes the upper to
// 230; a lower limit of 260 is past the bound, and both become 250; a lower limit of 200 with the
// upper at 220 leaves the partner alone.
static void s_vConeChanged(const CONE_PAIR& c, bool bLower, U32 v)
{
  const FOURCHARID partner = bLower ? c.upper : c.lower;
  bool partnerWritten = false;
  U32 partnerValue = 0;
  if (bLower) log_me("[%d]%s: %s low setting to %d", __LINE__, __func__, c.pName, (int)v);
  else log_me("[%d]%s: %s high setting to %d", __LINE__, __func__, c.pName, (int)v);
  const bool inside = bLower ? v < c.u32GreatestLower : v > c.u32LeastUpper;
  if (inside) {
    // With v as the fallback, a partner without a valid value counts as equal and is not pushed.
    const U32 other = T_N_HISTORY_u32FetchValid(partner, v);
    if (bLower ? other < v : v < other) s_vFreq(partner, v), partnerWritten = true, partnerValue = v;
  } else {
    // v itself is replaced by the bound, so the forwarding below sends the corrected limit and not
    // the one received.
    v = bLower ? c.u32GreatestLower : c.u32LeastUpper;
    s_vFreq(c.lower, v);
    s_vFreq(c.upper, v);
    partnerWritten = true, partnerValue = v;
  }
  // The cone limits reach the YCHL and YCHU band only if YST1 holds an ice transducer and this
  // pair is the selected one. Otherwise the change stays in the cone items.
  if (!s_bIceTransducer(s_slot(FCC("YST1"))) || s_eConeAngleSelection != c.u32Selection) return;
  s_vFreq(bLower ? FCC("YCHL") : FCC("YCHU"), v);
  if (partnerWritten) s_vFreq(bLower ? FCC("YCHU") : FCC("YCHL"), partnerValue);
}

static bool s_bConeItem(FOURCHARID key, U32 u32Value)
{
  for (const CONE_PAIR& c : s_aCones) {
    if (key != c.lower && key != c.upper) continue;
    s_vConeChanged(c, key == c.lower, u32Value);
    return true;
  }
  return false;
}

static void s_vFlasherBand(U32 lo, U32 hi)
{
  s_vFreq(FCC("SCHL"), lo);
  s_vFreq(FCC("SCHU"), hi);
}

static void s_vConeAngle(U32 v)
{
  s_eConeAngleSelection = v;
  log_me("[%d]%s: s_eConeAngleSelection = %d", __LINE__, __func__, (int)v);
  const CONE_PAIR& c = s_cone(v);
  const U32 lo = T_N_HISTORY_u32FetchValid(c.lower, 0), hi = T_N_HISTORY_u32FetchValid(c.upper, 0);
  // With interference rejection active its fixed band stays in the flasher items, and only the
  // selection is remembered.
  if (s_eInterferenceRejection == 0) s_vFlasherBand(lo, hi);
}

static void s_vInterferenceRejection(U32 v)
{
  s_eInterferenceRejection = v;
  S_TRANSDUCER_vUpdateICEMenus(1, v == 0, v);
  log_me("[%d]%s: s_eInterferenceRejection = %d", __LINE__, __func__, (int)v);
  static const U32 bands[7][2] = {{0, 0}, {210, 240}, {135, 175}, {220, 250}, {140, 180}, {215, 245}, {130, 170}};
  if (v >= 1 && v <= 6) {
    // A rejection level turns CHIRP on and replaces the cone's band by a fixed one: level 3 writes
    // 220 to SCHL and 250 to SCHU. Row 0 is there only so that the level can serve as the index.
    H_DATABASE_bUpdateValueU32(FCC("YCFE"), 1, P_NORMAL);
    s_vFlasherBand(bands[v][0], bands[v][1]);
    return;
  }
  const U32 sel = s_eConeAngleSelection;
  const FOURCHARID lo = sel == 2 ? FCC("SCF1") : sel == 1 ? FCC("SCF3") : FCC("SCF5");
  const FOURCHARID hi = sel == 2 ? FCC("SCF2") : sel == 1 ? FCC("SCF4") : FCC("SCF6");
  s_vFlasherBand(T_N_HISTORY_u32FetchValid(lo, 0), T_N_HISTORY_u32FetchValid(hi, 0));
}

// ---- CHIRP on/off and the 2-D band

static bool s_bLowBand(U32 id) { return id == 4 || id == 5 || id == 18 || id == 19 || id == 22 || id == 25; }

// The beam selection ('YSSV') a 2-D CHIRP mode shows.
static U32 s_u32BeamOfMode(U32 u32Mode)
{
  switch (u32Mode) {
    case 11: case 12: case 17: return 0;
    case 14: case 15: case 16: return 5;
    case 13: return 1;
    default: return T_N_HISTORY_u32FetchValid(FCC("YSSV"), s_beamSelect);
  }
}

static void s_v2DChirpOn(void)
{
  H_DATABASE_bUpdateValueBoolean(FCC("CCLO"), FALSE, P_NORMAL);
  const U32 id = s_slot(FCC("YST1"));
  S_TRANSDUCER_vUpdateBeamSelect(id);
  // With CHIRP off the beam is derived from the last mode; with CHIRP on the mode is derived from
  // the beam. One call therefore never writes both YSSV and YCFT.
  if (!s_ChirpInfo.bSourceChirpOn) {
    s_vU32(FCC("YSSV"), s_u32BeamOfMode(s_ChirpInfo.u32ChirpType));
    return;
  }
  // Beam 0 gives mode 17 for id 15, 11 for a low-band id such as 4, and 12 for the rest. Beams
  // other than 0, 1 and 5 leave YCFT as it is.
  if (s_beamSelect == 1) s_vU32(FCC("YCFT"), 13);
  else if (s_beamSelect == 0) s_vU32(FCC("YCFT"), id == 15 ? 17 : s_bLowBand(id) ? 11 : 12);
  else if (s_beamSelect == 5) s_vU32(FCC("YCFT"), s_bLowBand(id) ? 15 : 16);
}

static void s_vChirpType(U32 v)
{
  // Kept even with CHIRP off, since s_v2DChirpOn then uses it to pick the beam.
  s_ChirpInfo.u32ChirpType = v;
  if (!s_ChirpInfo.bSourceChirpOn) return;
  s_vU32(FCC("SCMS"), v);
  s_vU32(FCC("YSSV"), s_u32BeamOfMode(v));
  vSetupSonarWindows();
  vSelectPingMode();
  vTriggerAllTotalScreenUpdate();
}

static bool s_bPlayback(void) { return T_N_HISTORY_u32FetchValid(FCC("CCST"), 0) == STATE_PLAYBACK; }

static void s_vImagingDIChirp(void)
{
  const U32 slot = s_slot(FCC("YST2"));
  S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(slot);
  if (!s_bPlayback()) vMenuDIFrequency(slot);
}

static void s_vImagingSIChirp(void)
{
  const U32 slot = s_slot(FCC("YST3"));
  S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(slot);
  if (!s_bPlayback()) vMenuSIFrequency(slot);
}

static void s_vDIChirpFlag(BOOLEAN* pbDI, BOOLEAN* pbSI, BOOLEAN v)
{
  *pbDI = v;
  // In composite mode the side-looking flag follows the down-looking one, but the call below
  // refreshes only the down-looking menus.
  if (s_bCompositeDIMode) *pbSI = v;
  s_vImagingDIChirp();
}

static bool s_bModeItem(FOURCHARID key, U32 v)
{
  const BOOLEAN on = v != 0;
  switch (key) {
    case FCC("SCFE"): s_bLocal2DChirpOn = on, log_me("[%d]%s: got SCFE", __LINE__, __func__), s_v2DChirpOn(); break;
    case FCC("YCFE"):
      // Must be stored before the calls below: s_v2DChirpOn branches on it and would otherwise act
      // on the previous state.
      s_ChirpInfo.bSourceChirpOn = on;
      log_me("[%d]%s: got YCFE", __LINE__, __func__);
      S_TRANSDUCER_vUpdateChirpFreqMenu();
      s_v2DChirpOn();
      break;
    case FCC("SCIE"):
      log_me("[%d]%s: got SCIE", __LINE__, __func__);
      s_vDIChirpFlag(&s_bLocalDIChirpOn, &s_bLocalSIChirpOn, on);
      break;
    case FCC("YCIE"):
      log_me("[%d]%s: got YCIE", __LINE__, __func__);
      s_vDIChirpFlag(&s_ChirpInfo.ImagingDI.bSourceChirpOn, &s_ChirpInfo.ImagingSI.bSourceChirpOn, on);
      break;
    case FCC("SCJE"): s_bLocalSIChirpOn = on, log_me("[%d]%s: got SCJE", __LINE__, __func__), s_vImagingSIChirp(); break;
    case FCC("YCJE"):
      s_ChirpInfo.ImagingSI.bSourceChirpOn = on;
      log_me("[%d]%s: got YCJE", __LINE__, __func__);
      s_vImagingSIChirp();
      break;
    case FCC("SCIC"): s_bImagingDIChirpable = on; break;
    case FCC("SCJC"): s_bImagingSIChirpable = on; break;
    case FCC("SCFB"):
      s_bFrequencyLabelOn = on;
      if (!on) H_DATABASE_bUpdateValueBoolean(FCC("CCLO"), FALSE, P_NORMAL);
      break;
    case FCC("YCFT"): s_vChirpType(v); break;
    case FCC("YICA"): s_vConeAngle(v); break;
    case FCC("YICR"): s_vInterferenceRejection(v); break;
    // The received value is not used; the defaults are those of the local transducer.
    case FCC("SSCS"): T_N_HISTORY_vResetChirpFrequencies(s_u32LocalTransducer); break;
    default: return false;
  }
  return true;
}

void T_N_HISTORY_vChirpItemChanged(FOURCHARID key, U32 u32Value)
{
  // The short-circuit tries bands, cone pairs and modes in turn and stops at the first that knows
  // the key. An unknown key is dropped silently.
  if (!s_bBandItem(key, u32Value) && !s_bConeItem(key, u32Value)) s_bModeItem(key, u32Value);
}

// ---- defaults of a transducer

static void s_vPair(const char (&lo)[5], U32 l, const char (&hi)[5], U32 h) { s_vU32(FCC(lo), l), s_vU32(FCC(hi), h); }
static void s_vPairMHz(const char (&lo)[5], F32 l, const char (&hi)[5], F32 h)
{
  s_vMHz(FCC(lo), l), s_vMHz(FCC(hi), h);
}

static void s_vSidePart(U32 t)
{
  // Id 34 leaves the YCFL and YCFU pair unwritten. For other ids, 38 in YST3 suppresses all three
  // pairs, so the YCAL and YCEL pairs keep what s_vBandChanged copies from the 360 bands.
  if (t == 34) {
    s_vPairMHz("YCAL", 1.075f, "YCAU", 1.15f);
    s_vPair("YCEL", 440, "YCEU", 500);
  } else if (T_N_HISTORY_u32FetchValid(FCC("YST3"), 0) != 38) {
    s_vPairMHz("YCAL", 1.15f, "YCAU", 1.275f);
    s_vPair("YCEL", 405, "YCEU", 535);
    s_vPair("YCFL", 780, "YCFU", 860);
  }
}

static void s_vCommonTail(U32 t)
{
  s_vPairMHz("YC1L", 1.15f, "YC1U", 1.275f);
  s_vPair("YC4L", 405, "YC4U", 535);
  s_vPair("YC8L", 780, "YC8U", 860);
  s_vPair("YCBL", 210, "YCBU", 300);
  s_vSidePart(t);
}

static void s_vIceTail(U32 t)
{
  const bool narrow = t == 36 || T_N_HISTORY_u32FetchValid(FCC("SSCS"), 0) == 5;
  if (narrow) s_vPairMHz("YC1L", 1.075f, "YC1U", 1.175f);
  else s_vPairMHz("YC1L", 1.1f, "YC1U", 1.2f);
  s_vPair("YC4L", 420, "YC4U", 520);
  s_vPair("YC8L", 800, "YC8U", 860);
  s_vPair("YCBL", 210, "YCBU", 300);
  if (t == 31) {
    s_vPairMHz("YCAL", 1.05f, "YCAU", 1.175f);
  } else if (t == 36) {
    s_vPairMHz("YCAL", 1.1f, "YCAU", 1.2f);
  } else {
    // Ids 30 and 35 take the general side ranges and leave here; 31 and 36 go on to the two pairs
    // below.
    s_vSidePart(t);
    return;
  }
  s_vPair("YCEL", 405, "YCEU", 505);
  s_vPair("YCFL", 780, "YCFU", 840);
}

static void s_vTail37(void)
{
  s_vPairMHz("YC1L", 1.075f, "YC1U", 1.175f);
  s_vPair("YC4L", 420, "YC4U", 520);
  s_vPair("YC8L", 790, "YC8U", 850);
  s_vPair("YCBL", 210, "YCBU", 300);
  s_vPairMHz("YCAL", 1.025f, "YCAU", 1.125f);
  s_vPair("YCEL", 400, "YCEU", 500);
  s_vPair("YCFL", 790, "YCFU", 850);
}

static void s_vTail33(void)
{
  s_vPairMHz("YC1L", 1.075f, "YC1U", 1.15f);
  s_vPair("YC4L", 440, "YC4U", 500);
  s_vPair("YCBL", 210, "YCBU", 300);
  s_vSidePart(33);
}

void T_N_HISTORY_vResetChirpFrequencies(U32 u32Transducer)
{
  const U32 t = u32Transducer;
  // Cleared here as well as in the item, so the rest of this function already works with rejection
  // off.
  s_eInterferenceRejection = 0;
  s_vU32(FCC("YICR"), 0);
  log_me("[%d]%s: u32Transducer %d", __LINE__, __func__, (int)t);
  if (t == 27 || s_bIceTransducer(t)) {
    s_vU32(FCC("YSSV"), 1);
    s_vU32(FCC("YCFT"), 13);
    const CONE_PAIR& c = s_cone(s_eConeAngleSelection);
    // The high band comes from the stored limits of the selected cone, not from fixed defaults; a
    // limit without a valid value becomes 0.
    s_vPair("YCHL", T_N_HISTORY_u32FetchValid(c.lower, 0), "YCHU", T_N_HISTORY_u32FetchValid(c.upper, 0));
    s_vPair("YC2L", 210, "YC2U", 300);
    if (t == 30 || t == 31 || t == 35 || t == 36) s_vIceTail(t);
    else if (t == 37) s_vTail37();
    else if (t == 33) s_vTail33();
    else s_vCommonTail(t);
    return;
  }
  // Ice transducers have returned by now, so their reset leaves the YCLL, YCML and YCTL pairs
  // untouched.
  s_vPair("YCLL", 40, "YCLU", 60);
  s_vPair("YCML", 75, "YCMU", 95);
  // For example, id 15 gets 185 to 225 and 440 to 490, while id 20 gets 175 to 225 and 410 to 500.
  if (t <= 18) {
    if (t == 4 || t == 5 || t == 8 || t == 18) s_vPair("YCHL", 180, "YCHU", 220);
    else if (t == 15) s_vPair("YCHL", 185, "YCHU", 225);
    else s_vPair("YCHL", 175, "YCHU", 225);
    s_vPair("YCTL", 440, "YCTU", 490);
  } else {
    s_vPair("YCHL", 175, "YCHU", 225);
    s_vPair("YCTL", 410, "YCTU", 500);
  }
  s_vPair("YC2L", 210, "YC2U", 300);
  s_vCommonTail(t);
}
