// Ping list, low-beam use, CHIRP band edges, limit clamping and bandwidth.
#include "t_n_ping_list.h"

#include <initializer_list>

#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_n_history.h"
#include "t_n_ping_cycles_nbr.h"
#include "t_n_ping_int.h"
#include "u_ping.h"

static const U32 SOURCE_2D = 1, SOURCE_DI = 2, SOURCE_SI = 4;
static const float LOW_BEAM_DEPTH_METRES = 200.0f;
static const U32 LOW_BAND_ABOVE_KHZ = 60;
static const float DEEP_LOWER_RANGE_METRES = 350.0f;

static BEAM s_PingList[PING_LIST_MAX] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
static U8 s_u8PingListSize;
static BOOLEAN s_bSingleChannelPing;

static BOOLEAN s_in(U32 v, std::initializer_list<U32> set)
{
  for (U32 x : set)
    if (x == v) return TRUE;
  return FALSE;
}

static BOOLEAN s_local(NET_SOURCE_TYPE s) { return U_PING_eGetNetworkClientState(s) == NETWORK_CLIENT_STATE_LOCAL; }

BOOLEAN T_N_PING_bIsLocalSourceUsed(void)
{
  const U32 src = S_TRANSDUCER_u32GetSonarSources(s_db_TransducerSelect) & (SOURCE_2D | SOURCE_DI | SOURCE_SI);
  if (src == 0 || src == (SOURCE_2D | SOURCE_DI | SOURCE_SI)) return FALSE;
  if ((src & SOURCE_2D) && !s_local(SONAR_SOURCE_2D)) return FALSE;
  if ((src & SOURCE_DI) && !s_local(SONAR_SOURCE_DI)) return FALSE;
  if ((src & SOURCE_SI) && !s_local(SONAR_SOURCE_SI)) return FALSE;
  return TRUE;
}

void T_N_PING_vClearPingList(BOOLEAN bFromNetwork)
{
  L_MUTEX_LockWait(RES_PINGLIST);
  if (bFromNetwork || (T_N_PING_bIsLocalSourceUsed() && s_u32ClientPingMask == 0)) {
    if (s_u8PingListSize > PING_LIST_MAX) s_u8PingListSize = PING_LIST_MAX;
    for (U8 i = 0; i < s_u8PingListSize; ++i) s_PingList[i] = BEAM_NONE;
    s_u8PingListSize = 0;
  }
  L_MUTEX_Unlock(RES_PINGLIST);
}

BOOLEAN T_N_PING_bAddBeamToPingList(BEAM Beam, BOOLEAN bFromNetwork)
{
  L_MUTEX_LockWait(RES_PINGLIST);
  BOOLEAN result = TRUE;
  BOOLEAN listed = FALSE;
  for (U8 i = 0; i < s_u8PingListSize; ++i) listed = listed || s_PingList[i] == Beam;
  if (!listed && (bFromNetwork || T_N_PING_bIsLocalSourceUsed())) {
    if (s_u8PingListSize >= PING_LIST_MAX)
      result = FALSE;
    else
      s_PingList[s_u8PingListSize++] = Beam;
  }
  L_MUTEX_Unlock(RES_PINGLIST);
  return result;
}

U8 T_N_PING_u8CopyPingList(BEAM* pBeams)
{
  L_MUTEX_LockWait(RES_PINGLIST);
  U8 n = s_u8PingListSize;
  for (U8 i = 0; i < n; ++i) pBeams[i] = s_PingList[i];
  L_MUTEX_Unlock(RES_PINGLIST);
  return n;
}

void T_N_PING_vSetPingBitMask(U32 u32Element2D, U32 u32ElementDI, U32 u32ElementSI, U32 u32Element360)
{
  log_me("[%d]%s: old ELPM==[%u]", __LINE__, __func__, s_u32LocalPingMask);
  log_me("[%d]%s: 2D %d DI %d SI %d 360 %d", __LINE__, __func__, (int)u32Element2D, (int)u32ElementDI,
         (int)u32ElementSI, (int)u32Element360);
  U32 mask = s_u32LocalPingMask;
  const U32 on[] = {u32Element2D, u32ElementDI, u32ElementSI, u32Element360};
  for (U32 bit = 0; bit < 4; ++bit) mask = on[bit] ? (mask | 1u << bit) : (mask & ~(1u << bit));
  log_me("[%d]%s: update ELPM to %d", __LINE__, __func__, (int)mask);
  H_DATABASE_bUpdateValueU32(FCC("ELPM"), mask, P_NORMAL);
}

BOOLEAN T_N_PING_bDualBandChirpType(U32 t) { return s_in(t, {11, 12, 14, 15, 16, 17}); }

static BOOLEAN s_isSingleChannel(U32 id) { return s_in(id, {19, 20, 21, 28, 29, 30, 31, 33, 34, 35, 36, 37}); }

BOOLEAN T_N_PING_bSingleChannelPing(void) { return s_bSingleChannelPing; }

BOOLEAN T_N_PING_bIsBeamUsed(U32 u32CurrentView, float fDepthToPing)
{
  const BOOLEAN destination = T_N_PING_pNextNetworkDestination(nullptr) != nullptr;
  if (s_isSingleChannel(s_db_TransducerSelect)) return FALSE;
  const BEAM selected = U_PING_beamGetBeamSelected();
  if (!s_ChirpSettings.bLocalChirpOn) {
    if (selected == 0 || selected == 5 || (selected & 2)) return TRUE;
  } else if (s_ChirpSettings.bSourceChirpOn && T_N_PING_bDualBandChirpType(s_ChirpSettings.u32ChirpType)) {
    return TRUE;
  }
  return fDepthToPing > LOW_BEAM_DEPTH_METRES || u32CurrentView == SONAR_DUAL_BEAM_VIEW_PRIORITY ||
         u32CurrentView == SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY || destination;
}

void T_N_PING_vSetChirpSettings(U32* pu32StartHigh, U32* pu32EndHigh, U32* pu32StartLow, U32* pu32EndLow)
{
  const U32 id = s_db_TransducerSelect;
  const ChirpInfo& c = s_ChirpSettings;
  s_bSingleChannelPing = s_isSingleChannel(id);
  if (c.bLocalChirpOn) {
    U32 hl = c.u32HighFreqLowLimit, hu = c.u32HighFreqUpperLimit, ll = c.u32LowFreqLowLimit,
        lu = c.u32LowFreqUpperLimit;
    if (id == 15) {
      ll = c.u32High455FreqLowLimit, lu = c.u32High455FreqUpperLimit;
    } else if (c.u32ChirpType == 14) {
      hl = c.u32MedFreqLowLimit, hu = c.u32MedFreqUpperLimit;
    } else if (s_in(id, {1, 9, 10, 17, 20, 24, 26})) {
      ll = c.u32MedFreqLowLimit, lu = c.u32MedFreqUpperLimit;
    }
    *pu32StartHigh = hl, *pu32EndHigh = hu, *pu32StartLow = ll, *pu32EndLow = lu;
  }
  if (id == 19 || id == 20) *pu32StartHigh = *pu32StartLow, *pu32EndHigh = *pu32EndLow;
}

static BOOLEAN s_coneAngleFamily(U32 id) { return (id >= 28 && id <= 31) || (id >= 33 && id <= 37); }

static U32 s_byConeAngle(U32 one, U32 two, U32 other)
{
  return s_eConeAngleSelection == 1 ? one : s_eConeAngleSelection == 2 ? two : other;
}

static const U32 IR_LOWER[] = {0, 210, 135, 220, 140, 215, 130};
static const U32 IR_UPPER[] = {0, 240, 175, 250, 180, 245, 170};

U32 T_N_PING_u32GetChirpHighFreqLowerLimit(void)
{
  const U32 id = s_db_TransducerSelect;
  if (s_in(id, {1, 2, 9, 10, 11, 17, 26})) return 175;
  if (s_in(id, {4, 5, 8, 18, 25})) return 180;
  if (id == 15) return 185;
  if (s_in(id, {21, 22, 24})) return 130;
  if (id == 27 && s_eInterferenceRejection >= 1 && s_eInterferenceRejection <= 6)
    return IR_LOWER[s_eInterferenceRejection];
  if (id == 27 || s_coneAngleFamily(id)) return s_byConeAngle(130, 170, 140);
  return 0;
}

U32 T_N_PING_u32GetChirpHighFreqUpperLimit(void)
{
  const U32 id = s_db_TransducerSelect;
  if (s_in(id, {1, 2, 9, 10, 11, 17, 26})) return 225;
  if (s_in(id, {4, 5, 8, 18, 25})) return 220;
  if (id == 15) return 225;
  if (s_in(id, {21, 22, 24})) return 250;
  if (id == 27 && s_eInterferenceRejection >= 1 && s_eInterferenceRejection <= 6)
    return IR_UPPER[s_eInterferenceRejection];
  if (id == 27 || s_coneAngleFamily(id)) {
    U32 v = s_byConeAngle(210, 250, 240);
    log_me("[%d]%s: SCHU max %d", __LINE__, __func__, (int)v);
    return v;
  }
  return 0;
}

namespace {
struct LimitRow {
  U32 ml, mu, ll, lu;  // 'SCML' min, 'SCMU' max, 'SCLL' min, 'SCLU' max; 0 = none
};
}  // namespace

static LimitRow s_limitRow(U32 id)
{
  if (s_in(id, {1, 2, 9, 10, 11, 17, 26})) return {75, 95, 0, 0};
  if (s_in(id, {4, 5, 8, 18, 25})) return {0, 0, 40, 60};
  if (s_in(id, {19, 22})) return {0, 0, 28, 75};
  if (s_in(id, {20, 24})) return {75, 155, 0, 0};
  if (id == 23) return {75, 155, 28, 75};
  return {0, 0, 0, 0};
}

static U32 s_raise(U32 v, U32 min) { return min != 0 && v < min ? min : v; }
static U32 s_lower(U32 v, U32 max) { return max != 0 && v > max ? max : v; }

U32 T_N_PING_u32ModifyLimits(FOURCHARID fcid, U32 v)
{
  const U32 id = s_db_TransducerSelect;
  const LimitRow r = s_limitRow(id);
  const BOOLEAN medRange = id >= 1 && id <= 26, lowRange = id >= 4 && id <= 25;
  switch (fcid) {
    case FCC("SCHL"): return s_raise(v, T_N_PING_u32GetChirpHighFreqLowerLimit());
    case FCC("SCHU"): return s_lower(v, T_N_PING_u32GetChirpHighFreqUpperLimit());
    case FCC("SCML"): return medRange ? s_raise(v, r.ml) : v;
    case FCC("SCMU"): return medRange ? s_lower(v, r.mu) : v;
    case FCC("SCLL"): return lowRange ? s_raise(v, r.ll) : v;
    case FCC("SCLU"): return lowRange ? s_lower(v, r.lu) : v;
    default: return v;
  }
}

static U32 s_fetchU32(FOURCHARID id, BOOLEAN* pRead)
{
  U32 v = 0;
  *pRead = H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

static U8 s_lowBeamBandwidth(void)
{
  BOOLEAN read = FALSE;
  U32 w = s_fetchU32(FCC("SSW1"), &read);
  if (read && (w & 0xFF) != 0) return (U8)w;
  U32 lf = s_fetchU32(FCC("CSFL"), &read);
  if (read && lf > LOW_BAND_ABOVE_KHZ) return (s_bSelectTvgView && s_bFlasherICEOn) ? 2 : 1;
  if (s_bAutoDepthRange) return 3;
  F32 lower = 0;
  return H_DATABASE_bFetchFloat(FCC("CSLD"), &lower, nullptr, nullptr) && lower > DEEP_LOWER_RANGE_METRES ? 2 : 3;
}

U8 u8FetchBandwidth(BEAM Class)
{
  BOOLEAN read = FALSE;
  if (Class == 0) return s_lowBeamBandwidth();
  if (Class == 1) {
    U32 w = s_fetchU32(FCC("SSW2"), &read);
    return w ? (U8)w : (s_bSelectTvgView ? 3 : 1);
  }
  if (Class <= 4) {
    U32 w = s_fetchU32(FCC("SSW3"), &read);
    if (w) return (U8)w;
    return s_in(s_db_TransducerSelect, {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38}) ? 2 : 3;
  }
  return 3;
}
