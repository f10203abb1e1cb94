// Depth ranges of the sonar windows: the shown depths in metres, in whole display units for
// the depth scale and as the sample indices cut out of each ping; the automatic lower range,
// the zoom band (fixed factor, bottom-locked, or tracking the bottom in ice mode), the side
// range, and the layout of a newly drawn view.
#include <math.h>
#include <string.h>

#include <initializer_list>

#include "h_database.h"
#include "h_tick.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "model.h"
#include "s_depth.h"
#include "t_n_history_fetch.h"
#include "t_n_history_flasher.h"
#include "t_n_history_int.h"
#include "t_n_history_keys.h"
#include "t_n_ping_depth.h"
#include "u_menu.h"
#include "u_wstring.h"

// Bottom depth in metres, written by the IDEP reaction. Zero or less counts as no depth for the
// zoom window: vSetupZoomRange then leaves that window as it is.
float s_fCurrentDepth = 0;
// The lower range that vAutoSelectLowerDepthRange picked last, in metres. The display getters
// return it while the YSLD setting stands for automatic.
float s_fCurrentDisplayedLowerRange = 0;
// The two offsets shorten a stacked side pane only when they are negative; zero or a positive
// offset leaves the pane at the full range.
float s_fSIRange = 0, s_fSIRangeLeftOffset = 0, s_fSIRangeRightOffset = 0;
BOOLEAN s_bTrackBottomZoom = FALSE;
BOOLEAN s_bIceMode = FALSE;
BOOLEAN s_bMssDeployed = FALSE;
BOOLEAN s_bMssAsSide = FALSE;

enum { DEEPEST_HOLD_MS = 5000, MSS_1600 = 16 };
// Smaller differences in metres count as no change, so float noise does not cause a redraw and a
// resample.
static const float RANGE_EPSILON = 0.0001f;
// A side range up to this value is taken as the automatic setting, a larger one as a fixed range.
static const float NO_AUTO_SIDE_ABOVE_METRES = 2.0f;
static const float SIDE_DEPTH_HYSTERESIS_FEET = 2.0f;
static const float STACKED_OFFSET_FROM_METRES = 16.0f;

static U32 (*s_pfMilliseconds)(void) = H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
static float s_fDeepestDepth = 0;
static U32 s_u32DeepestStamp = 0;
// Minus one lies outside the usual depths, so the first unforced calculation still sees a change,
// even for an upper range of 0.
static float s_fLastUpperMetres = -1, s_fLastLowerMetres = -1;
// The last zoom band in digits. Both zoom kinds keep their upper value here, so a switch between
// them has to force the setup: an equal number left by the other kind could otherwise end it
// early.
static U32 s_u32PrevZoomUpper = 0, s_u32PrevZoomLower = 0, s_u32PrevZoomLevel = 0;
static float s_fTrackZoomTop = 0;
// Far enough below zero that the first real depth is taken over instead of being held back by the
// 2 ft hysteresis.
static float s_fLastAutoSideDepthFeet = -100;
static float s_fLastSideRange1 = -1, s_fLastSideRange4 = -1;

static const U8 u8ZoomLevelTable[4] = {2, 4, 6, 8};
static const float fIceModeZoomLevelTable[4] = {1.5f, 3.0f, 4.5f, 6.0f};

#define TEXT27(s) U_WSTRING_TEXT27(s)
static const char* const s_txtBottomRange[27] = TEXT27("Bottom Range");
static const MENU_LIMITS s_aBottomRangeLimits[] = {
    {U_FEET, 5.0f, 100.0f, 1.0f}, {U_FATHOMS, 1.0f, 16.0f, 1.0f}, {U_NONE, 2.0f, 30.0f, 1.0f}};

// Passing null puts the real free-running timer back.
void T_N_HISTORY_vSetMillisecondClockForTest(U32 (*pfnNow)(void))
{
  s_pfMilliseconds = pfnNow ? pfnNow : H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
}

static bool s_bIn(S32 v, std::initializer_list<S32> list)
{
  for (S32 x : list)
    if (x == v) return true;
  return false;
}

static bool s_b360View(LAYER_ID v) { return s_bIn(v, {25, 31, 32, 33, 59}); }

// A stored or peer-sent unit outside metres, feet and fathoms would index past the conversion
// table: the model's own default unit takes its place.
UNIT_TYPE eSonarDepthUnits(void)
{
  // Read as the stored number: a value outside the enumeration must not be loaded as one.
  U32 u = 0;
  static_assert(sizeof SonarViewInfo.unitsDepth == sizeof u, "unit size");
  memcpy(&u, &SonarViewInfo.unitsDepth, sizeof u);
  if (u == U_METRES || u == U_FEET || u == U_FATHOMS) return (UNIT_TYPE)u;
  const UNIT_TYPE fallback = MODEL_bDomesticModel() ? U_FEET : U_METRES;
  log_me("[%d]%s: invalid depth unit %u, using %d", __LINE__, __func__, u, (int)fallback);
  // The fallback is stored, so later calls find a valid unit and do not log again.
  SonarViewInfo.unitsDepth = fallback;
  return fallback;
}

U32 u32MetresToDigits(float fMetres)
{
  // Rounds to the nearest unit and clamps before the cast, because converting an out-of-range
  // double to U32 is undefined. With feet, 10 m is 32.81 and gives 33.
  const double d = floor(dGenericConvert(fMetres, U_METRES, eSonarDepthUnits()) + 0.5);
  return d <= 0 ? 0 : d >= 4294967295.0 ? 0xFFFFFFFFu : (U32)d;
}

// Not an exact inverse of u32MetresToDigits: with feet, 10 m becomes 33 digits, and 33 digits come
// back as 10.06 m.
float fDigitsToMetres(U32 u32Digits) { return (float)dGenericConvert(u32Digits, eSonarDepthUnits(), U_METRES); }

U32 u32CalculateSamples(U32 u32Digits)
{
  const double metres = dGenericConvert(u32Digits, eSonarDepthUnits(), U_METRES);
  // A speed of zero would divide by zero below, so 1 stands in for it.
  const U32 speed = g_u32SpeedOfSoundInWater ? g_u32SpeedOfSoundInWater : 1;
  // Two-way travel time in microseconds, which a division by 26 turns into a sample index. At 1500
  // m/s a depth of 30 m gives 40000, and (40000 + 13) / 26 is sample 1538.
  const double raw = floor(2000000.0 * metres / speed);
  if (raw <= 0) return 13 / 26;
  // Adding 13 before the division rounds to the nearest sample; the cap is low enough that the sum
  // cannot wrap.
  return raw >= 4294967000.0 ? 0xFFFFFFFFu / 26 : ((U32)raw + 13) / 26;
}

static void s_vCopyRange(SONAR_WINDOW* to, const SONAR_WINDOW* from)
{
  // Only the range fields move. The redraw flag is copied as it stands, so a FALSE in the source
  // also clears a request pending in the target.
  to->fUpperDisplayedMetres = from->fUpperDisplayedMetres;
  to->fLowerDisplayedMetres = from->fLowerDisplayedMetres;
  to->u32UpperDigits = from->u32UpperDigits;
  to->u32LowerDigits = from->u32LowerDigits;
  to->u32UpperSample = from->u32UpperSample;
  to->u32LowerSample = from->u32LowerSample;
  to->bManualDepthRange = from->bManualDepthRange;
  to->bTriggerTotalScreenUpdate = from->bTriggerTotalScreenUpdate;
}

static bool s_bSameRange(const SONAR_WINDOW* a, const SONAR_WINDOW* b)
{
  // The redraw flag is left out, as it is a request and not part of the range. The floats are
  // compared exactly, which suits values made by copying.
  return a->fUpperDisplayedMetres == b->fUpperDisplayedMetres && a->fLowerDisplayedMetres == b->fLowerDisplayedMetres &&
         a->u32UpperDigits == b->u32UpperDigits && a->u32LowerDigits == b->u32LowerDigits &&
         a->u32UpperSample == b->u32UpperSample && a->u32LowerSample == b->u32LowerSample &&
         a->bManualDepthRange == b->bManualDepthRange;
}

// The deepest recent bottom: held for 5 s after the bottom rises, then eased towards it.
static float fGetMaxDepth(void)
{
  const U32 now = s_pfMilliseconds();
  // An equal depth also renews the stamp, so the hold counts from the last time the bottom was
  // this deep.
  if (s_fCurrentDepth >= s_fDeepestDepth) {
    s_fDeepestDepth = s_fCurrentDepth;
    s_u32DeepestStamp = now;
  } else {
    // The unsigned difference stays right when the millisecond timer wraps.
    const U32 t = now - s_u32DeepestStamp;
    // With 30 m held, a bottom at 10 m and 10 s gone by, the result is 10 + 20 * 5000 / 10000 = 20
    // m. It is stored while the stamp stays, so the next call eases on from 20 m.
    if (t > DEEPEST_HOLD_MS) s_fDeepestDepth = s_fCurrentDepth + (s_fDeepestDepth - s_fCurrentDepth) * (float)DEEPEST_HOLD_MS / (float)t;
  }
  return s_fDeepestDepth;
}

// Sets only the metres of window 0. The caller has to run vCalculateDisplayedDepthRanges
// afterwards to bring the digits and samples into line.
void vAutoSelectLowerDepthRange(void)
{
  SONAR_WINDOW* w0 = &SonarViewInfo.Window[0];
  const UNIT_TYPE units = eSonarDepthUnits();
  float d = fGetMaxDepth();
  // The range must reach at least to the upper edge, even when the bottom is shallower than that.
  if (w0->fUpperDisplayedMetres > d) d = w0->fUpperDisplayedMetres;
  const U32 digits = u32MetresToDigits(d);
  // Capped before narrowing to 16 bits: 65537 digits would otherwise turn into 1 and pick a tiny
  // range.
  const U16 range = S_DEPTH_u16SelectDepthRange(digits > 0xFFFF ? 0xFFFF : (U16)digits, units);
  w0->fLowerDisplayedMetres = (float)dGenericConvert(range, units, U_METRES);
  if (w0->fLowerDisplayedMetres != s_fCurrentDisplayedLowerRange) {
    s_fCurrentDisplayedLowerRange = w0->fLowerDisplayedMetres;
    H_DATABASE_bUpdateValueBoolean(FCC("CLDC"), TRUE, P_NORMAL);
  }
}

void vCalculateDisplayedDepthRanges(BOOLEAN bForce)
{
  SONAR_WINDOW* win = SonarViewInfo.Window;
  SONAR_WINDOW* w0 = &win[0];
  bool changed = bForce;
  // Upper and lower edges are tested apart, so an edge that did not move keeps its digits and
  // samples unless the call is forced. A change of unit or sound speed leaves the metres alone and
  // therefore needs the force.
  if (bForce || fabsf(w0->fUpperDisplayedMetres - s_fLastUpperMetres) >= RANGE_EPSILON) {
    w0->u32UpperDigits = u32MetresToDigits(w0->fUpperDisplayedMetres);
    w0->u32UpperSample = u32CalculateSamples(w0->u32UpperDigits);
    s_fLastUpperMetres = w0->fUpperDisplayedMetres;
    changed = true;
  }
  if (bForce || fabsf(w0->fLowerDisplayedMetres - s_fLastLowerMetres) >= RANGE_EPSILON) {
    H_DATABASE_bUpdateValueFloat(FCC("CSLD"), w0->fLowerDisplayedMetres, P_NORMAL);
    w0->u32LowerDigits = u32MetresToDigits(w0->fLowerDisplayedMetres);
    w0->u32LowerSample = u32CalculateSamples(w0->u32LowerDigits);
    s_fLastLowerMetres = w0->fLowerDisplayedMetres;
    changed = true;
  }
  SONAR_WINDOW* follower = nullptr;
  if (CurrentView == DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY)
    follower = &win[1];
  else if (s_bIn(CurrentView, {33, 39, 41, 42, 61, 64}))
    follower = &win[3];
  // Done before the early return, so the follower matches window 0 even when nothing moved. Its
  // metres are not touched here.
  if (follower) {
    follower->u32UpperDigits = w0->u32UpperDigits;
    follower->u32LowerDigits = w0->u32LowerDigits;
    follower->u32UpperSample = w0->u32UpperSample;
    follower->u32LowerSample = w0->u32LowerSample;
  }
  if (!changed) return;
  w0->bTriggerTotalScreenUpdate = TRUE;
  if (CurrentView == DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY) win[1].bTriggerTotalScreenUpdate = TRUE;
  if (s_bIn(CurrentView, {33, 39, 41, 42, 64})) win[3].bTriggerTotalScreenUpdate = TRUE;
  bForceResample = TRUE;
}

static void s_vFloorholdZoom(BOOLEAN bForce)
{
  SONAR_WINDOW* w1 = &SonarViewInfo.Window[1];
  const U32 digits = u32MetresToDigits(SonarViewInfo.fBottomRange);
  w1->u32UpperDigits = digits;
  w1->bManualDepthRange = FALSE;
  // The band depends on the bottom range alone, so with the same digits there is nothing to redo.
  if (!bForce && digits == s_u32PrevZoomUpper) return;
  // Distances above and below each ping's bottom, not depths.
  w1->u32UpperSample = u32CalculateSamples(digits);
  // The second distance is a fifth of the first. A bottom range of 10 ft at 1500 m/s gives samples
  // 156 and 31.
  w1->u32LowerSample = w1->u32UpperSample / 5;
  w1->u32LowerDigits = 0;
  // Taken back from the rounded digits, so the metres agree with the number shown.
  w1->fUpperDisplayedMetres = fDigitsToMetres(digits);
  w1->fLowerDisplayedMetres = 0.2f * w1->fUpperDisplayedMetres;
  s_u32PrevZoomUpper = digits;
  w1->bTriggerTotalScreenUpdate = TRUE;
  bForceResample = TRUE;
}

// The band's upper edge in digits while it follows the bottom (ice mode after a reset).
static U32 s_u32TrackedZoomTop(U32 u32Band)
{
  const float band = fDigitsToMetres(u32Band);
  if (band > 0) {
    // Where the bottom lies in the band: 0 is the top edge, 1 the lower edge.
    const float r = (s_fCurrentDepth - s_fTrackZoomTop) / band;
    // The band stands still while the bottom is between 60 and 90 percent of it, which stops it
    // moving with each small depth change. For a 10 m band from 20 m, a bottom at 31 m gives 1.1
    // and moves the top to 24.5 m; a bottom at 25 m gives 0.5 and moves it to 16.5 m.
    if (r < 0.6f)
      s_fTrackZoomTop = s_fCurrentDepth - 0.85f * band;
    else if (r > 0.9f)
      s_fTrackZoomTop = s_fCurrentDepth - 0.65f * band;
    if (s_fTrackZoomTop < 0) s_fTrackZoomTop = 0;
  }
  return u32MetresToDigits(s_fTrackZoomTop);
}

// The sum comes in as 64 bits so that a shift above the surface ends at 0 instead of wrapping to a
// huge depth.
static U32 s_u32NotBelowZero(S64 v) { return v < 0 ? 0 : v > 0xFFFFFFFFll ? 0xFFFFFFFFu : (U32)v; }

static void s_vFactorZoom(BOOLEAN bForce, S32 s32Shift)
{
  SONAR_WINDOW* w0 = &SonarViewInfo.Window[0];
  SONAR_WINDOW* w1 = &SonarViewInfo.Window[1];
  // Both factor tables have four entries, so a larger stored level uses the last one.
  const U32 level = SonarViewInfo.u32ZoomLevel > 3 ? 3 : SonarViewInfo.u32ZoomLevel;
  const float f = s_bIceMode ? fIceModeZoomLevelTable[level] : u8ZoomLevelTable[level];
  // Band height is the main range divided by the factor. A range of 0 to 40 m at level 1 outside
  // ice mode gives 10 m, or 33 digits in feet.
  const U32 band = u32MetresToDigits((w0->fLowerDisplayedMetres - w0->fUpperDisplayedMetres) / f);
  U32 upper, lower;
  // While tracking, the bottom alone places the band and the shift is ignored.
  if (s_bTrackBottomZoom) {
    upper = s_u32TrackedZoomTop(band);
    lower = upper + band;
  } else {
    upper = s_u32PrevZoomUpper;
    lower = s_u32PrevZoomUpper + band;
    if (s32Shift != 0) {
      if (s32Shift > 0 || w1->u32UpperDigits > 0) upper = s_u32NotBelowZero((S64)s_u32PrevZoomUpper + s32Shift);
      if (w1->u32LowerDigits > 0) lower = s_u32NotBelowZero((S64)s_u32PrevZoomUpper + s32Shift + band);
    }
    const S32 k = (S32)s_u32PrevZoomLevel - (S32)level;
    if (k > 0) {
      upper /= (U32)k;
      lower *= (U32)k;
    } else if (k < 0) {
      upper *= (U32)-k;
      lower /= (U32)-k;
    }
  }
  if (!bForce && upper == s_u32PrevZoomUpper && lower == s_u32PrevZoomLower) return;
  w1->u32UpperDigits = upper;
  w1->u32LowerDigits = lower;
  w1->u32UpperSample = u32CalculateSamples(upper);
  w1->u32LowerSample = u32CalculateSamples(lower);
  w1->fUpperDisplayedMetres = fDigitsToMetres(upper);
  w1->fLowerDisplayedMetres = fDigitsToMetres(lower);
  s_u32PrevZoomUpper = upper;
  s_u32PrevZoomLower = lower;
  s_u32PrevZoomLevel = level;
  w1->bTriggerTotalScreenUpdate = TRUE;
  bForceResample = TRUE;
}

void vSetupZoomRange(BOOLEAN bForce, S32 s32Shift)
{
  // Written as a negation so that a NaN depth is turned away as well.
  if (!(s_fCurrentDepth > 0)) return;
  if (SonarViewInfo.bFloorholdZoom)
    s_vFloorholdZoom(bForce);
  else
    s_vFactorZoom(bForce, s32Shift);
}

void vSetupZoomLevelOrBottomRangeMenu(void)
{
  const struct { LAYER_ID view; SPLIT_WINDOW_TYPE split; } normal[] = {{SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW}},
    ice[] = {{SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW}, {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW}};
  // The count on the next line must match the length of the array chosen here.
  const auto* places = s_bIceMode ? ice : normal;
  const U32 n = s_bIceMode ? 2 : 1;
  for (U32 i = 0; i < n; i++) {
    if (SonarViewInfo.bFloorholdZoom)
      U_MENU_bRegisterHotSliderMenu(s_txtBottomRange, &BottomRange_icon, MENU_SONAR_ZOOM, FCC("SSBR"), s_aBottomRangeLimits,
                                    nullptr, nullptr, nullptr, M_BASIC, places[i].view, places[i].split);
    else
      U_MENU_bUnregisterHotMenuItem(s_txtBottomRange, places[i].view, places[i].split);
  }
}


// The side range when the side source has no side-looking transducer: window 0's lower
// depth, capped at 50 m, 160 ft or 30 fathoms.
static void s_vSideFollowsMain(void)
{
  SONAR_WINDOW* win = SonarViewInfo.Window;
  const UNIT_TYPE units = eSonarDepthUnits();
  const double capInUnits = units == U_FEET ? 160 : units == U_FATHOMS ? 30 : 50;
  const float cap = (float)dGenericConvert(capInUnits, units, U_METRES);
  // Beyond the cap the side range no longer equals the main one, so the manual flag is dropped
  // too. In feet the cap is 48.77 m: a main range of 60 m gives the side windows 48.77 m.
  const bool within = win[0].fLowerDisplayedMetres <= cap;
  for (U32 w : {1u, 4u, 5u, 6u, 7u, 8u}) {
    win[w].fLowerDisplayedMetres = within ? win[0].fLowerDisplayedMetres : cap;
    win[w].bManualDepthRange = within ? win[0].bManualDepthRange : FALSE;
  }
}

// Side range by depth in feet while the user's side range is automatic.
static float s_fAutoSideRangeMetres(void)
{
  float feet = (float)dGenericConvert(s_fCurrentDepth, U_METRES, U_FEET);
  // A move of less than 2 ft reuses the old depth, so the range does not flicker near a step:
  // after 30 ft, 31.5 ft still counts as 30.
  if (fabsf(feet - s_fLastAutoSideDepthFeet) < SIDE_DEPTH_HYSTERESIS_FEET)
    feet = s_fLastAutoSideDepthFeet;
  else
    s_fLastAutoSideDepthFeet = feet;
  float range;
  // The pieces meet at their borders, so the range never jumps. Depths of 15, 30, 45 and 60 ft
  // give 75, 120, 150 and 180 ft, and from 80 ft on it stays at 240.
  if (feet < 10) range = 50;
  else if (feet < 20) range = 5 * feet;
  else if (feet < 25) range = 100;
  else if (feet <= 40) range = fminf(4 * feet, 150);
  else if (feet < 50) range = 150;
  else range = fminf(3 * feet, 240);
  return (float)dGenericConvert(range, U_FEET, U_METRES);
}

static void s_vSideEdges(SONAR_WINDOW* w)
{
  // Side ranges start at the transducer, so the upper edge is zero. The caller must have set the
  // lower metres first.
  w->fUpperDisplayedMetres = 0;
  w->u32UpperDigits = 0;
  w->u32UpperSample = 0;
  w->u32LowerDigits = u32MetresToDigits(w->fLowerDisplayedMetres);
  w->u32LowerSample = u32CalculateSamples(w->u32LowerDigits);
  w->bTriggerTotalScreenUpdate = TRUE;
  bForceResample = TRUE;
}

static void s_vStackedPairRanges(void)
{
  SONAR_WINDOW* win = SonarViewInfo.Window;
  float lowerPair = win[1].fLowerDisplayedMetres, upperPair = win[1].fLowerDisplayedMetres;
  // The right offset shortens windows 5 and 6, the left one below windows 7 and 8. A range of 30 m
  // with an offset of -10 gives 20 m.
  if (win[2].fLowerDisplayedMetres >= STACKED_OFFSET_FROM_METRES && s_fSIRange >= STACKED_OFFSET_FROM_METRES &&
      s_fSIRangeRightOffset < 0)
    lowerPair = s_fSIRange + s_fSIRangeRightOffset;
  if (win[1].fLowerDisplayedMetres > STACKED_OFFSET_FROM_METRES && s_fSIRange > STACKED_OFFSET_FROM_METRES &&
      s_fSIRangeLeftOffset < 0)
    upperPair = s_fSIRange + s_fSIRangeLeftOffset;
  const struct { U32 w; U32 upperFrom; float range; } panes[] = {{5, 1, lowerPair}, {6, 2, lowerPair}, {7, 1, upperPair}, {8, 2, upperPair}};
  for (const auto& p : panes) {
    SONAR_WINDOW* w = &win[p.w];
    w->fUpperDisplayedMetres = win[p.upperFrom].fUpperDisplayedMetres;
    w->u32UpperDigits = win[p.upperFrom].u32UpperDigits;
    w->u32UpperSample = win[p.upperFrom].u32UpperSample;
    w->fLowerDisplayedMetres = p.range;
    w->u32LowerDigits = u32MetresToDigits(p.range);
    w->u32LowerSample = u32CalculateSamples(w->u32LowerDigits);
    w->bTriggerTotalScreenUpdate = TRUE;
  }
  bForceResample = TRUE;
}

void vSetSideBeamRange(BOOLEAN bForce)
{
  if (!s_bIn(CurrentView, {24, 29, 36, 38, 39, 41, 42, 58, 62, 64}) && !s_b360View(CurrentView)) return;
  SONAR_WINDOW* win = SonarViewInfo.Window;
  const U32 side = T_N_HISTORY_u32Fetch(FCC("YST3"));
  // With one of these sources, or with the MSS deployed, the side windows take their own stored
  // range. Otherwise they follow window 0.
  if (s_bIn((S32)side, {3, 5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38}) || s_bMssDeployed) {
    const float range = s_bMssAsSide ? T_N_HISTORY_fFetch(FCC("YASR")) : T_N_HISTORY_fFetch(FCC("YSSR"));
    for (U32 w : {1u, 5u, 7u}) {
      win[w].fLowerDisplayedMetres = range;
      win[w].bManualDepthRange = TRUE;
    }
    s_fSIRange = range;
    const bool sweep = s_b360View(CurrentView) || s_bMssAsSide;
    win[4].fLowerDisplayedMetres = T_N_HISTORY_fFetch(sweep ? FCC("YASR") : FCC("YSSR"));
    win[4].bManualDepthRange = TRUE;
  } else {
    s_vSideFollowsMain();
  }
  // CSIR carries the automatic range, and 0 says that none is in use.
  if (win[1].fLowerDisplayedMetres > NO_AUTO_SIDE_ABOVE_METRES || side == MSS_1600) {
    H_DATABASE_bUpdateValueFloat(FCC("CSIR"), 0.0f, P_NORMAL);
  } else {
    const float range = s_fAutoSideRangeMetres();
    for (U32 w : {1u, 5u, 7u}) win[w].fLowerDisplayedMetres = range;
    H_DATABASE_bUpdateValueFloat(FCC("CSIR"), range, P_NORMAL);
  }
  if (bForce || fabsf(win[1].fLowerDisplayedMetres - s_fLastSideRange1) >= RANGE_EPSILON) {
    s_fLastSideRange1 = win[1].fLowerDisplayedMetres;
    s_vSideEdges(&win[1]);
    // Window 2 mirrors window 1, so it is copied after the edges of window 1 are worked out.
    if (!s_bSameRange(&win[2], &win[1])) s_vCopyRange(&win[2], &win[1]);
  }
  if (bForce || s_bMssDeployed || win[4].fLowerDisplayedMetres != s_fLastSideRange4) {
    s_fLastSideRange4 = win[4].fLowerDisplayedMetres;
    s_vSideEdges(&win[4]);
  }
  // Has to come last, as the stacked panes take their edges from windows 1 and 2.
  if (CurrentView == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY) s_vStackedPairRanges();
}

void vSetSplitSonarRange(void)
{
  SONAR_WINDOW* win = SonarViewInfo.Window;
  s_vCopyRange(s_bIn(CurrentView, {39, 42, 61, 64}) ? &win[3] : &win[1], &win[0]);
}

static void s_vRecomputeRanges(void)
{
  SONAR_WINDOW* win = SonarViewInfo.Window;
  // These views start at the surface whatever SSUD says, and they need the zoom band as well.
  if (s_bIn(CurrentView, {34, 76, 73})) {
    win[0].fUpperDisplayedMetres = 0;
    vCalculateDisplayedDepthRanges(TRUE);
    vSetupZoomRange(TRUE, 0);
    return;
  }
  win[0].fUpperDisplayedMetres = T_N_HISTORY_fFetch(FCC("SSUD"));
  // Window 0 goes first because the side, split and copied ranges below are derived from it.
  vCalculateDisplayedDepthRanges(TRUE);
  if (s_bIn(CurrentView, {24, 28, 29, 30, 36, 38, 39, 41, 42, 57, 58, 62, 64}) || s_b360View(CurrentView))
    vSetSideBeamRange(TRUE);
  else if (s_bIn(CurrentView, {35, 78, 26}))
    s_vCopyRange(&win[1], &win[0]);
  else if (CurrentView == CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY)
    s_vCopyRange(&win[3], &win[0]);
}

void vVerifyAndUpdateWindowSettings(LAYER_ID eLayer)
{
  const SPLIT_WINDOW_TYPE split = U_VIEW_eCurrentSplit();
  if (eLayer == CurrentView && split == CurrentSplit) return;
  vCheckFlasherCursorKeys(eLayer);
  T_N_HISTORY_vCircularFlasherSetup(s_bIceMode);
  // Stored before the layout and range steps, since the ranges are chosen by CurrentView.
  CurrentView = eLayer;
  CurrentSplit = split;
  vSetupSonarWindows();
  bRtsWindowUpdateable = s_bIn(eLayer, {6, 21, 22, 26, 29, 31, 34, 42, 55, 72, 73, 75, 76, 77, 81});
  s_vRecomputeRanges();
  L_MUTEX_LockWait(RES_S_INFO);
  for (SONAR_WINDOW& w : SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = TRUE;
  bForceResample = TRUE;
  L_MUTEX_Unlock(RES_S_INFO);
  vSelectPingMode();
}

float T_N_HISTORY_fGetLowerRangeForDisplay(void)
{
  const float lower = T_N_HISTORY_fFetch(FCC("YSLD"));
  // In automatic mode the setting holds only a marker, not a depth to show, so the range picked
  // last is returned instead.
  return T_N_PING_bAutoDepthRange(lower, eSonarDepthUnits()) ? s_fCurrentDisplayedLowerRange : lower;
}

U32 T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(void)
{
  const double feet = dGenericConvert(T_N_HISTORY_fGetLowerRangeForDisplay(), U_METRES, U_FEET) + 0.5;
  return feet <= 0 ? 0 : feet >= 4294967295.0 ? 0xFFFFFFFFu : (U32)feet;
}

void T_N_HISTORY_vResetBottomZoom(void)
{
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  // From the next setup on, s_vFactorZoom places the band by the bottom and no longer by the last
  // band and the shift.
  s_bTrackBottomZoom = TRUE;
  U_MENU_vClearMenus();
}
