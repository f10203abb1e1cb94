// The depth-range menus of the 2-D and down-looking windows.
#include "s_transducer_range.h"

#include "s_transducer.h"
#include "s_transducer_menus.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = TEXT27(s)

T27(s_txtUpperRange, "Upper Range");
T27(s_txtLowerRange, "Lower Range");
T27(s_txtMaxDepth, "Max Depth");
T27(s_txtAuto, "Auto");

// Below 50 ft (15 m, 10 fathoms) one step, then five, from 150 ft (45 m, 25 fathoms) ten.
const MENU_STEP_LEVELS S_TRANSDUCER_aDepthStepLevels[4] = {
    {U_FEET, 50, 150, 150}, {U_METRES, 15, 45, 45}, {U_FATHOMS, 10, 25, 25}, {U_NONE, 15, 45, 45}};
const MENU_STEP_MULTIPLIER S_TRANSDUCER_aDepthStepMultipliers[4] = {
    {U_FEET, 1, 5, 10, 10}, {U_METRES, 1, 5, 10, 10}, {U_FATHOMS, 1, 5, 10, 10}, {U_NONE, 1, 5, 10, 10}};

// The upper range always stops 10 ft, 3 m or 2 fathoms short of the lower range's maximum.
#define RANGE_LIMITS(name, ft, m, fa)                                                                            \
  static const MENU_LIMITS name##Lower[] = {                                                                     \
      {U_FEET, 1, ft, 1}, {U_METRES, 0, m, 1}, {U_FATHOMS, 0, fa, 1}, {U_NONE, 1, 10, 1}};                       \
  static const MENU_LIMITS name##Upper[] = {                                                                     \
      {U_FEET, 0, ft - 10, 1}, {U_METRES, 0, m - 3, 1}, {U_FATHOMS, 0, fa - 2, 1}, {U_NONE, 1, 10, 1}}

RANGE_LIMITS(s_240, 240, 75, 40);
RANGE_LIMITS(s_400, 400, 120, 70);
RANGE_LIMITS(s_1000, 1000, 330, 170);
RANGE_LIMITS(s_1875, 1875, 625, 315);
RANGE_LIMITS(s_3500, 3500, 1000, 580);

typedef struct {
  const MENU_LIMITS* pLower;
  const MENU_LIMITS* pUpper;
  F32 fMaximumMetres;
  BOOLEAN bDownViews;  // the family also serves the down-looking imaging windows
} RANGE_FAMILY;

static const RANGE_FAMILY s_t240 = {s_240Lower, s_240Upper, 75.0f, TRUE};
static const RANGE_FAMILY s_t400 = {s_400Lower, s_400Upper, 120.0f, FALSE};
static const RANGE_FAMILY s_t1000 = {s_1000Lower, s_1000Upper, 330.0f, TRUE};
static const RANGE_FAMILY s_t1875 = {s_1875Lower, s_1875Upper, 625.0f, TRUE};
static const RANGE_FAMILY s_t3500 = {s_3500Lower, s_3500Upper, 1000.0f, TRUE};

static constexpr F32 DISABLED_MAXIMUM_METRES = 100.0f;

// The zoomed half of the ice zoom-and-flasher view follows the other half's range.
static bool s_bZoomFlasherHalf(const VIEW_AND_SPLIT& v)
{
  return v.eView == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY && v.eSplit == SPLIT_RIGHT_WINDOW;
}

static bool s_bUpperSkipped(const VIEW_AND_SPLIT& v)
{
  return v.eView == SONAR_ZOOM_VIEW_PRIORITY || v.eView == SONAR_ZOOM_ICE_VIEW_PRIORITY || s_bZoomFlasherHalf(v);
}

static void s_vRangeItem(BOOLEAN bEnable, const RANGE_FAMILY& f, const VIEW_AND_SPLIT& v, bool bUpper)
{
  if (!bEnable) {
    U_MENU_bUnregisterHotMenuItem(bUpper ? s_txtUpperRange : s_txtLowerRange, v.eView, v.eSplit);
  } else if (bUpper) {
    U_MENU_bRegisterHotVarStepSliderMenu(s_txtUpperRange, &UpDepthRange_icon, MENU_UPPER_DEPTH, FCC("SSUD"), f.pUpper,
                                         S_TRANSDUCER_aDepthStepLevels, S_TRANSDUCER_aDepthStepMultipliers, nullptr,
                                         nullptr, nullptr, M_ADVANCED, v.eView, v.eSplit);
  } else {
    U_MENU_bRegisterHotVarStepSliderMenu(s_txtLowerRange, &LDepRange_icon, MENU_LOWER_DEPTH, FCC("YSLD"), f.pLower,
                                         S_TRANSDUCER_aDepthStepLevels, S_TRANSDUCER_aDepthStepMultipliers, s_txtAuto,
                                         nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
  }
}

// The item in the 2-D windows, then (unless the family has none) in the down-looking ones.
static void s_vRangeWindows(BOOLEAN bEnable, const RANGE_FAMILY& f, bool bUpper)
{
  for (const VIEW_AND_SPLIT& v : All2DViews) {
    if (bUpper ? s_bUpperSkipped(v) : s_bZoomFlasherHalf(v)) continue;
    s_vRangeItem(bEnable, f, v, bUpper);
  }
  if (!f.bDownViews) return;
  for (const VIEW_AND_SPLIT& v : AllDownScanvueViews) s_vRangeItem(bEnable, f, v, bUpper);
}

static void s_vUpper(BOOLEAN bEnable, const RANGE_FAMILY& f) { s_vRangeWindows(bEnable, f, true); }

static void s_vLower(BOOLEAN bEnable, const RANGE_FAMILY& f)
{
  S_TRANSDUCER_vSetMaximumDepthRangeMetres(bEnable ? f.fMaximumMetres : DISABLED_MAXIMUM_METRES);
  if (bEnable)
    U_MENU_bRegisterMainVarStepSliderMenu(s_txtMaxDepth, S_TRANSDUCER_TEXT_Sonar, MENU_MAX_DEPTH_TO_PING, FCC("YSMD"),
                                          f.pLower, S_TRANSDUCER_aDepthStepLevels, S_TRANSDUCER_aDepthStepMultipliers,
                                          s_txtAuto, nullptr, nullptr, M_ADVANCED);
  else
    U_MENU_bUnregisterMainMenuItem(s_txtMaxDepth, S_TRANSDUCER_TEXT_Sonar);
  s_vRangeWindows(bEnable, f, false);
}

void vMenuUpperRange240ft(BOOLEAN bEnable) { s_vUpper(bEnable, s_t240); }
void vMenuUpperRange400ft(BOOLEAN bEnable) { s_vUpper(bEnable, s_t400); }
void vMenuUpperRange1000ft(BOOLEAN bEnable) { s_vUpper(bEnable, s_t1000); }
void vMenuUpperRange1875ft(BOOLEAN bEnable) { s_vUpper(bEnable, s_t1875); }
void vMenuUpperRange3500ft(BOOLEAN bEnable) { s_vUpper(bEnable, s_t3500); }
void vMenuLowerRange240ft(BOOLEAN bEnable) { s_vLower(bEnable, s_t240); }
void vMenuLowerRange400ft(BOOLEAN bEnable) { s_vLower(bEnable, s_t400); }
void vMenuLowerRange1000ft(BOOLEAN bEnable) { s_vLower(bEnable, s_t1000); }
void vMenuLowerRange1875ft(BOOLEAN bEnable) { s_vLower(bEnable, s_t1875); }
void vMenuLowerRange3500ft(BOOLEAN bEnable) { s_vLower(bEnable, s_t3500); }
