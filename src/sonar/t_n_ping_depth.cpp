// Depth to ping and depth to listen.
#include "t_n_ping_depth.h"

#include <math.h>

#include "h_database.h"
#include "s_transducer.h"
#include "t_n_history.h"
#include "t_n_ping_cycles_nbr.h"
#include "t_n_ping_int.h"
#include "t_n_ping_list.h"
#include "u_ping.h"

// Turns the last bottom depth into two distances for the next ping: how far to transmit and how
// far to listen. fLocalFindDepthToPing raises the bottom to a working floor and to the stored
// lower setting, widens it step by step while the bottom reads near zero, then stretches the
// listening distance by a factor taken in rotation. T_N_PING_vModifyPingDepth can then cap both
// results. The static counters carry over between calls, so an extra call moves the search and the
// rotation on.
static const float MIN_LISTEN_METRES = 2.1336f;  // 7 ft
static const float MIN_PING_ICE_METRES = 1.0f;
static const float MIN_WORKING_METRES = 10.0f;
static const float NEAR_BOTTOM_BELOW_METRES = 80.0f;
static const float SEARCH_START_METRES = 60.0f, SEARCH_STEP_METRES = 5.0f;
static const float PING_MARGIN = 1.25f;
static const float BOTTOM_LOST_METRES = 0.05f;
static const U32 INVALID_BEFORE_FORGET = 3, KNOWN_TO_LEAVE_DEEP_MODE = 4;
static const int FACTORS = 16;
static const float fNewPingDepth[FACTORS] = {1.294f, 1.345f, 1.385f, 1.228f, 1.263f, 1.338f, 1.322f, 1.279f,
                                             1.326f, 1.307f, 1.221f, 1.245f, 1.398f, 1.251f, 1.273f, 1.306f};

static U32 u32InvalidDepthCnt;
static U16 s_u16DepthSearchThrottle;
static int iNewPingIndex;

static float s_shortestPing(void) { return s_bFlasherICEOn ? MIN_PING_ICE_METRES : MIN_LISTEN_METRES; }

BOOLEAN T_N_PING_bAutoDepthRange(float fLowerDepthSetting, UNIT_TYPE DepthUnits)
{
  double v = dConvertFromInternal(fLowerDepthSetting, D_DEPTH, DepthUnits);
  if (DepthUnits == U_METRES || DepthUnits == U_FATHOMS) return v < 1;
  if (DepthUnits == U_FEET) return v < 2;
  return FALSE;
}

// The bottom of the processing task, and the depth-known bookkeeping.
static float s_bottomDepth(void)
{
  F32 d = 0;
  BOOLEAN valid = FALSE;
  if (H_DATABASE_bFetchFloat(FCC("IDEP"), &d, &valid, nullptr) && valid) {
    u32InvalidDepthCnt = 0;
    U_PING_vIncrementDepthKnownCnt(1);
    return d;
  }
  // Three misses in a row are tolerated; the fourth clears the depth-known count.
  if (++u32InvalidDepthCnt > INVALID_BEFORE_FORGET) U_PING_vSetDepthKnownCnt(0);
  return 0;
}

static float s_maximumDepth(void)
{
  // A user maximum under 1 m, 1 fathom or 2 ft counts as automatic and gives way to the
  // transducer's own range.
  if (T_N_PING_bAutoDepthRange(s_db_MaximumDepthToPing, s_unitsDepth)) return S_TRANSDUCER_fMaximumDepthRangeMetres();
  return s_db_MaximumDepthToPing;
}

static BOOLEAN s_wideListenView(void)
{
  const LAYER_ID view = U_PING_layeridGetCurrentView();
  const BEAM selected = U_PING_beamGetBeamSelected();
  const ChirpInfo& c = s_ChirpSettings;
  return view == SONAR_DUAL_BEAM_VIEW_PRIORITY || view == SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY ||
         (!c.bLocalChirpOn && (selected == 0 || selected == 5)) ||
         (c.bLocalChirpOn && c.bSourceChirpOn && T_N_PING_bDualBandChirpType(c.u32ChirpType));
}

static float s_listenDepth(float n)
{
  const float k = fNewPingDepth[iNewPingIndex];
  if (s_bFlasherICEOn && s_db_TransducerSelect == 27) return n * (k + 0.3f);
  // With k = 1.294, a depth of 60 m listens to 137.6 m, or 170.6 m in a wide view, while 80 m
  // listens to 103.5 m because from there on k is the whole stretch.
  if (n >= NEAR_BOTTOM_BELOW_METRES) return n * k;
  return s_wideListenView() ? n * (k + 1.55f) : n + k * n;
}

float fLocalFindDepthToPing(float* pfDepthToListen)
{
  const float d = s_bottomDepth();
  U_PING_vSetCurrentDepth(d);
  if (U_PING_u32GetDepthKnownCnt() > KNOWN_TO_LEAVE_DEEP_MODE) U_PING_vSetDeepWaterMode(FALSE);
  if (U_PING_bGetDeepWaterMode()) {
    const float range = S_TRANSDUCER_fMaximumDepthRangeMetres();
    *pfDepthToListen = range;
    return range > s_shortestPing() ? range : s_shortestPing();
  }
  const float floorWorking = s_bFlasherICEOn ? MIN_PING_ICE_METRES : MIN_WORKING_METRES;
  float n = fmaxf(d, floorWorking);
  F32 s = 0;
  if (H_DATABASE_bFetchFloat(FCC("CSLD"), &s, nullptr, nullptr))
    n = fmaxf(n, s);
  else
    s = floorWorking;
  // The post-increment makes the first lost ping search at 60 m, then 65, 70 and so on; a larger
  // lower setting moves the start, so 80 gives 80, 85, 90. A found bottom restarts the series.
  if (fabsf(d) < BOTTOM_LOST_METRES) {
    const float t = s_u16DepthSearchThrottle++;
    n = fmaxf(n, fmaxf(s, SEARCH_START_METRES) + SEARCH_STEP_METRES * t);
  } else {
    s_u16DepthSearchThrottle = 0;
  }
  float listen = s_listenDepth(n);
  iNewPingIndex = (iNewPingIndex + 1) % FACTORS;
  const float mx = s_maximumDepth();
  // The minimum is applied last, so a very small user maximum cannot push listening below it.
  listen = fmaxf(fminf(listen, mx), MIN_LISTEN_METRES);
  *pfDepthToListen = listen;
  return fmaxf(fminf(n * PING_MARGIN, mx), s_shortestPing());
}

void T_N_PING_vModifyPingDepth(float* fDepthToPing, float* fDepthToListen)
{
  const float r = T_N_HISTORY_fGetLowerRangeForDisplay();
  F32 bottom = 0;
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetchFloat(FCC("IDEP"), &bottom, &valid, nullptr);
  // Written as negations so that a NaN range or bottom also leaves both depths as they were.
  if (!(r > 0) || !(bottom > 0) || !valid) return;
  float cap = -1;
  if (s_bFlasherICEOn) {
    // With a manual maximum of 20, a range of 10 gives a cap of 12, while 18 or more leaves the
    // depths alone.
    if (T_N_PING_bAutoDepthRange(s_db_MaximumDepthToPing, s_unitsDepth) || r < s_db_MaximumDepthToPing - 2)
      cap = r + 2;
  } else if (r < MIN_WORKING_METRES && s_bJiggingModeOn) {
    cap = 12.0f;
  }
  if (cap < 0) return;
  *fDepthToPing = fminf(*fDepthToPing, cap);
  *fDepthToListen = fminf(*fDepthToListen, cap);
}

void T_N_PING_vResetDepthSearchForTest(void)
{
  u32InvalidDepthCnt = 0;
  s_u16DepthSearchThrottle = 0;
  iNewPingIndex = 0;
}
