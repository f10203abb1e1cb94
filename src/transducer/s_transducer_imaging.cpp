// The imaging settings menus of the side-looking and down-looking windows.
#include "s_transducer_imaging.h"

#include <initializer_list>

#include "h_database.h"
#include "l_utils.h"
#include "model.h"
#include "s_transducer.h"
#include "s_transducer_imaging_nbr.h"
#include "s_transducer_menus.h"
#include "s_transducer_range.h"
#include "s_transducer_texts.h"
#include "t_nav_texts.h"
#include "t_startup.h"
#include "s_transducer_util.h"

// Adds and removes the menu items of the imaging windows, with bEnable choosing the direction. Hot
// items are handled window by window by walking AllSideViews and AllDownScanvueViews, and are
// removed by title, view and split; main items are removed by title and tab, so both directions
// must use the same text. Nothing is remembered between calls: the transducer, range, unit state
// and user level are read when a function runs, so a later change shows only after another call.
// The per-transducer entry points all lead into one settings function that first works out the
// supported frequencies and then builds or clears the group.
#define TEXT27(s) U_WSTRING_TEXT27(s)
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = TEXT27(s)

// A const object at namespace scope is private to its source file unless an extern declaration
// comes first, so this definition relies on the one in s_transducer_imaging.h.
const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_SideView = TEXT27("Side View");

T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txtAuto, "Auto");
T27(s_txtLeft, "Left");
T27(s_txtBoth, "Both");
T27(s_txtRight, "Right");
T27(s_txtNormal, "Normal");
T27(s_txtReverse, "Reverse");
T27(s_txtSISide, "SI Side");
T27(s_txtSIRangeLines, "SI Range Lines");
// A reference rather than a second array, so the title used here is the very object that
// T_NAV_TEXT_SINavigation names.
static const ARRAY_OF_STRING_PTRS& s_txtSINavigation = T_NAV_TEXT_SINavigation;
T27(s_txtSISensitivity, "SI Sensitivity");
T27(s_txtSIEnhance, "SI Enhance");
T27(s_txtSIContrast, "SI Contrast");
T27(s_txtDIEnhance, "DI Enhance");
T27(s_txtDIContrast, "DI Contrast");
T27(s_txtDISensitivity, "DI Sensitivity");
T27(s_txtDownBeamWidth, "Down Scanvue Beam Width");
T27(s_txtSIRange, "SI Range");
T27(s_txtSIRangeOffset, "SI Range Offset");
T27(s_txtSIOrientation, "SI Orientation");
T27(s_txtTvgAdjust, "TVG Adjust");
T27(s_txt462Adj, "/462kHz Adj");
T27(s_txt262Adj, "/262kHz Adj");
T27(s_txt800Adj, "/800kHz Adj");
T27(s_txtSIColors, "SI Colors");
T27(s_txtSIDynamicContrast, "SI Dynamic Contrast");
T27(s_txtAmplitude, "/2D Amplitude Adjust");
T27(s_txtDIColors, "DI Colors");
T27(s_txtDIDynamicContrast, "DI Dynamic Contrast");
static const ARRAY_OF_STRING_PTRS& s_txtDigitalDepth = S_TRANSDUCER_TEXT_DigitalDepthSource;
T27(s_txt2DElement, "2D Element");

static const DB_TEXT_TABLE s_apOffOn[] = {s_txtOff, s_txtOn};
// Values for the two-way selectors, paired with the texts by position: Off, Normal and Auto go
// with 0; On, Reverse and 2D Element go with 1.
static const U32 s_au01[] = {0, 1};
static const DB_TEXT_TABLE s_apSide[] = {s_txtLeft, s_txtBoth, s_txtRight};
// The order must match s_apSide. Sorting the values to 1, 2, 3 would put the text "Both" on the
// value for right. Both is the two single sides combined: 1 | 2 = 3.
static const U32 s_auSide[] = {1, 3, 2};  // the side-beam values left, both, right
static const DB_TEXT_TABLE s_apOrientation[] = {s_txtNormal, s_txtReverse};
static const DB_TEXT_TABLE s_apDigitalDepth[] = {s_txtAuto, s_txt2DElement};

// Rows hold a unit, the lowest and highest value and the step. The bounds are rounded for each
// unit and not converted at run time: 60 fathoms is exactly 360 feet, but 120 metres is about 394
// feet. A new limit therefore has to be entered in every row.
static const MENU_LIMITS s_aSideBeamRangeLimits[] = {
    {U_FEET, 6, 360, 1}, {U_METRES, 2, 120, 1}, {U_FATHOMS, 1, 60, 1}, {U_NONE, 0, 10, 1}};
static const MENU_LIMITS s_aZorbSideBeamRangeLimits[] = {
    {U_FEET, 6, 600, 1}, {U_METRES, 2, 180, 1}, {U_FATHOMS, 1, 100, 1}, {U_NONE, 0, 10, 1}};
static const MENU_LIMITS s_aZorb360SideBeamRangeLimits[] = {{U_FEET, 6, 150, 1}, {U_METRES, 2, 45, 1}, {U_NONE, 1, 10, 1}};
// With a unit, an offset is zero or negative, so it moves in one direction only. The lowest metre
// value, -16, has the same size as OFFSET_MINIMUM_RANGE_METRES; keep the two in step.
static const MENU_LIMITS s_aSideBeamOffsetLimits[] = {
    {U_FEET, -50, 0, 10}, {U_METRES, -16, 0, 3}, {U_FATHOMS, -8, 0, 2}, {U_NONE, 0, 10, 1}};
static const MENU_LIMITS s_aSensitivityLimits[] = {{U_NONE, -10, 20, 1}};
static const MENU_LIMITS s_aContrastLimits[] = {{U_NONE, 1, 20, 1}};
static const MENU_LIMITS s_aTvgAdjustLimits[] = {{U_NONE, 0, 255, 1}};
static const MENU_LIMITS s_aFrequencyLimits[] = {{U_NONE, 10, 800, 1}};
static const MENU_LIMITS s_aAmplitudeLimits[] = {{U_NONE, 0, 100, 1}};

static const ICON* const s_apSIPalettes[] = {
    &SI_Palette_Thumbnail_1, &SI_Palette_Thumbnail_2, &SI_Palette_Thumbnail_3,  &SI_Palette_Thumbnail_4,
    &SI_Palette_Thumbnail_5, &SI_Palette_Thumbnail_6, &SI_Palette_Thumbnail_7,  &SI_Palette_Thumbnail_8,
    &SI_Palette_Thumbnail_9, &SI_Palette_Thumbnail_10, &SI_Palette_Thumbnail_11, &SI_Palette_Thumbnail_12};
static const ICON* const s_apDIPalettes[] = {
    &DI_Palette_Thumbnail_1, &DI_Palette_Thumbnail_2, &DI_Palette_Thumbnail_3,  &DI_Palette_Thumbnail_4,
    &DI_Palette_Thumbnail_5, &DI_Palette_Thumbnail_6, &DI_Palette_Thumbnail_7,  &DI_Palette_Thumbnail_8,
    &DI_Palette_Thumbnail_9, &DI_Palette_Thumbnail_10, &DI_Palette_Thumbnail_11, &DI_Palette_Thumbnail_12};
// The imaging palette numbers in menu order.
static const U32 s_auImagingPalettes[] = {5, 6, 7, 4, 3, 1, 2, 8, 9, 10, 11, 12};
// Passed as the item count for both thumbnail lists and s_auImagingPalettes. It is not derived
// from them, so adding a palette means extending all three arrays and this number together.
enum { NUM_IMAGING_PALETTES = 12 };

// Catalogue bits of the SI frequencies.
enum : U32 { BEAM_SI_800KHZ = 1u << 11, BEAM_SI_262KHZ = 1u << 12 };

// The offset items need a range strictly above this, which keeps the range larger than the biggest
// offset that can be set: 17 metres qualifies, 16 metres does not.
static constexpr F32 OFFSET_MINIMUM_RANGE_METRES = 16.0f;

// ---- helpers

template <size_t N>
static void s_vRemoveHot(DB_TEXT_TABLE pTitle, const VIEW_AND_SPLIT (&views)[N])
{
  // The array is taken by reference so that its length is deduced; a longer view list is covered
  // without a change here, whereas a bare pointer would not compile.
  for (const VIEW_AND_SPLIT& v : views) U_MENU_bUnregisterHotMenuItem(pTitle, v.eView, v.eSplit);
}

static bool s_bSideBySide(const VIEW_AND_SPLIT& v) { return v.eView == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY; }

// ---- which side, range lines, navigation

static FOURCHARID s_fcidSideKey(const VIEW_AND_SPLIT& v)
{
  // Windows outside the side-by-side view share one key, so changing the side in one changes it
  // for all of them. The two side-by-side panes have a key each and can show different sides; a
  // pane that is not the left one gets "SSWL".
  if (!s_bSideBySide(v)) return FCC("SSWV");
  return v.eSplit == SPLIT_LEFT_WINDOW ? FCC("SSWU") : FCC("SSWL");
}

void vMenuSideView(BOOLEAN bEnable)
{
  // The side item exists once per window and needs the loop, while the other two sit in a tab and
  // are removed once.
  if (!bEnable) {
    s_vRemoveHot(s_txtSISide, AllSideViews);
    U_MENU_bUnregisterMainMenuItem(s_txtSIRangeLines, S_TRANSDUCER_TEXT_Sonar);
    if (T_NAV_bGPSDetected()) U_MENU_bUnregisterMainMenuItem(s_txtSINavigation, Nav);
    return;
  }
  for (const VIEW_AND_SPLIT& v : AllSideViews) {
    const MENU_PRIORITY prio =
        v.eView == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY ? MENU_SIDE_CHART_SONAR_SI_VIEW : MENU_SIDEBEAM_VIEW;
    U_MENU_bRegisterHotSelectorMenu(s_txtSISide, &side_view, prio, s_fcidSideKey(v), 3, s_apSide, s_auSide, M_BASIC,
                                    v.eView, v.eSplit);
  }
  U_MENU_bRegisterMainSelectorMenu(s_txtSIRangeLines, S_TRANSDUCER_TEXT_Sonar, MENU_SIDE_VIEW_LINES, FCC("SSVL"), 2,
                                   s_apOffOn, s_au01, M_ADVANCED);
  // GPS presence is sampled at this call and not watched, so a receiver detected later brings the
  // item only when this function runs again.
  if (T_NAV_bGPSDetected())
    U_MENU_bRegisterMainSelectorMenu(s_txtSINavigation, Nav, MENU_SI_NAVIGATION, FCC("SSIN"), 2, s_apOffOn,
                                     s_au01, M_ADVANCED);
}

// ---- sensitivity, contrast, enhance

static void s_vSIGreyItems(const VIEW_AND_SPLIT& v, MENU_PRIORITY prio)
{
  // In the chart view with SI and DI on the right, contrast follows the caller's priority and so
  // gets the same number as SI Enhance, prio + 1. The two differ in menu mode: contrast is
  // M_EXCLUSIVE_BASIC and enhance is M_ADVANCED.
  const MENU_PRIORITY contrast = v.eView == CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY
                                     ? (MENU_PRIORITY)(prio + 1)
                                     : MENU_SIDESCAN_CONTRAST;
  U_MENU_bRegisterHotProgBarMenu(s_txtSISensitivity, &Sens_icon, prio, FCC("SSSS"), s_aSensitivityLimits, nullptr,
                                 nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
  U_MENU_bRegisterHotActionMenu(s_txtSIEnhance, &SI_enhance_icon, (MENU_PRIORITY)(prio + 1),
                                T_N_HISTORY_vCreateSiEnhanceDialog, FALSE, M_ADVANCED, v.eView, v.eSplit);
  U_MENU_bRegisterHotProgBarMenu(s_txtSIContrast, nullptr, contrast, FCC("SSSN"), s_aContrastLimits, nullptr, nullptr,
                                 nullptr, M_EXCLUSIVE_BASIC, v.eView, v.eSplit);
}

static void s_vDIGreyItems(const VIEW_AND_SPLIT& v)
{
  // The chart window has its own positions for enhance and sensitivity; contrast keeps one
  // position in every window.
  const bool chart = v.eView == CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY;
  U_MENU_bRegisterHotActionMenu(s_txtDIEnhance, &SI_enhance_icon,
                                chart ? MENU_DOWNSCANVUE_ENHANCE_CHART_SONAR_DI_VIEW : MENU_DOWNSCANVUE_ENHANCE,
                                T_N_HISTORY_vCreateDiEnhanceDialog, FALSE, M_ADVANCED, v.eView, v.eSplit);
  U_MENU_bRegisterHotProgBarMenu(s_txtDIContrast, nullptr, MENU_DOWNSCANVUE_CONTRAST, FCC("SDSN"), s_aContrastLimits,
                                 nullptr, nullptr, nullptr, M_EXCLUSIVE_BASIC, v.eView, v.eSplit);
  U_MENU_bRegisterHotProgBarMenu(s_txtDISensitivity, &Sens_icon,
                                 chart ? MENU_DOWNSCANVUE_SENSITIVITY_CHART_SONAR_DI_VIEW : MENU_DOWNSCANVUE_SENSITIVITY,
                                 FCC("SDSS"), s_aSensitivityLimits, nullptr, nullptr, nullptr, M_BASIC, v.eView,
                                 v.eSplit);
}

void vMenuSideScanGrayscaleAdjustAllSideViews(BOOLEAN bEnable)
{
  if (!bEnable) {
    for (DB_TEXT_TABLE t : {s_txtSISensitivity, s_txtSIEnhance, s_txtSIContrast}) s_vRemoveHot(t, AllSideViews);
    for (DB_TEXT_TABLE t : {s_txtDIEnhance, s_txtDIContrast, s_txtDISensitivity}) s_vRemoveHot(t, AllDownScanvueViews);
    U_MENU_bUnregisterHotMenuItem(s_txtDownBeamWidth, DOWNSCANVUE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    return;
  }
  // From the chart-and-sonar window on, every later side window keeps the chart priorities.
  MENU_PRIORITY prio = MENU_SIDESCAN_SENSITIVITY;
  for (const VIEW_AND_SPLIT& v : AllSideViews) {
    // The priority is not reset in the loop, so the order of the entries in AllSideViews decides
    // which windows get the chart value. Moving the chart entry in that list shifts the items of
    // other windows too.
    if (v.eView == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY) prio = MENU_SIDESCAN_SENSITIVITY_CHART_SONAR_SI_VIEW;
    s_vSIGreyItems(v, prio);
  }
  for (const VIEW_AND_SPLIT& v : AllDownScanvueViews) s_vDIGreyItems(v);
}

// ---- SI range and offsets

static void s_vSIRangeItem(const VIEW_AND_SPLIT& v, U32 u32Side)
{
  // Three forms are possible. TRANSDUCER_MSS_3200 gets the short limits (150 feet) and
  // TRANSDUCER_MSS_1600 the standard ones (360 feet), both with a null left text and so without
  // "Auto". Every other id offers "Auto", with ids 26 and 31 reaching 600 feet, and only these
  // other ids use the special priority in the chart window.
  const MENU_LIMITS* limits = s_aSideBeamRangeLimits;
  DB_TEXT_TABLE left = nullptr;
  MENU_PRIORITY prio = MENU_SIDEBEAM_RANGE;
  if (u32Side == TRANSDUCER_MSS_3200) {
    limits = s_aZorb360SideBeamRangeLimits;
  } else if (u32Side != TRANSDUCER_MSS_1600) {
    if (u32Side == 26 || u32Side == 31) limits = s_aZorbSideBeamRangeLimits;
    left = s_txtAuto;
    if (v.eView == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY) prio = MENU_SIDEBEAM_RANGE_CHART_SONAR_SI_VIEW;
  }
  U_MENU_bRegisterHotVarStepSliderMenu(s_txtSIRange, &UpDepthRange_icon, prio, FCC("YSSR"), limits,
                                       S_TRANSDUCER_aDepthStepLevels, S_TRANSDUCER_aDepthStepMultipliers, left,
                                       nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
}

void vMenuSideScanRange(BOOLEAN bEnable)
{
  if (bEnable) {
    for (const VIEW_AND_SPLIT& v : AllSideViews) s_vSIRangeItem(v, S_TRANSDUCER_u32Fetch(FCC("YST3")));
  } else {
    s_vRemoveHot(s_txtSIRange, AllSideViews);
  }
  // Runs in both directions: removing the range item takes the offsets with it, and enabling adds
  // them only if the current range is large enough.
  vMenuSideScanRangeOffset(bEnable);
}

void vMenuSideScanRangeOffset(BOOLEAN bEnable)
{
  // Starts at zero so that a fetch that leaves it untouched counts as too short a range and ends
  // in the removal branch.
  F32 range = 0.0f;
  H_DATABASE_bFetchFloat(FCC("YSSR"), &range, nullptr, nullptr);
  const LAYER_ID view = SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY;
  // Enabling with a short range removes the items, which is how they disappear when the range is
  // reduced: a call with TRUE at 20 metres registers both, and the next one at 10 metres removes
  // both. Removal can thus run for items that were never registered.
  if (bEnable && range > OFFSET_MINIMUM_RANGE_METRES) {
    U_MENU_bRegisterHotSliderMenu(s_txtSIRangeOffset, &UpDepthRange_icon, MENU_SIDEBEAM_RANGE_LEFT_OFFSET,
                                  FCC("SIOL"), s_aSideBeamOffsetLimits, nullptr, nullptr, nullptr, M_ADVANCED, view,
                                  SPLIT_LEFT_WINDOW);
    U_MENU_bRegisterHotSliderMenu(s_txtSIRangeOffset, &UpDepthRange_icon, MENU_SIDEBEAM_RANGE_RIGHT_OFFSET,
                                  FCC("SIOR"), s_aSideBeamOffsetLimits, nullptr, nullptr, nullptr, M_ADVANCED, view,
                                  SPLIT_RIGHT_WINDOW);
  } else {
    U_MENU_bUnregisterHotMenuItem(s_txtSIRangeOffset, view, SPLIT_LEFT_WINDOW);
    U_MENU_bUnregisterHotMenuItem(s_txtSIRangeOffset, view, SPLIT_RIGHT_WINDOW);
  }
}

// ---- palettes, orientation and the super-user frequency adjustments

// The imaging frequencies the unit supports: of every named catalogue row, and in ice mode
// of the default ice transducer.
static U32 s_u32ImagingFrequencies(U32 u32State)
{
  U32 beams = 0;
  for (U32 id = 0; id < NUM_TRANSDUCERS; id++)
    if (S_TRANSDUCER_pasGetTransducerName(id)) beams |= S_TRANSDUCER_u32GetBeamsForTransducer(id);
  if (S_TRANSDUCER_bIceMode()) {
    // The ice row is added whether or not it has a name. At the point of sale, a unit that is not
    // an ice model uses the standard transducer's row instead.
    const U32 ice = (u32State == STATE_POINT_OF_SALE && !MODEL_bIceModel()) ? TRANSDUCER_STANDARD : TRANSDUCER_ICE;
    beams |= S_TRANSDUCER_u32GetBeamsForTransducer(ice);
  }
  // Keeps bits 8 to 15 only. Both bits tested later lie in this range: 800 kHz is bit 11 (0x0800)
  // and 262 kHz is bit 12 (0x1000). A new frequency bit outside it would be lost here.
  return beams & 0xFF00u;
}

// The key parameter accepts only an array of five characters, that is four letters and the
// terminator, so a literal of the wrong length fails to compile.
static void s_vFrequencySlider(DB_TEXT_TABLE pTitle, MENU_PRIORITY prio, const char (&key)[5])
{
  U_MENU_bRegisterMainSliderMenu(pTitle, S_TRANSDUCER_TEXT_SideView, prio, FCC(key), s_aFrequencyLimits, nullptr,
                                 nullptr, nullptr, M_BASIC);
}

static void s_vFrequencySliders(U32 u32Transducer)
{
  static const U8 only462[] = {9, 34};
  static const U8 with800[] = {10, 15, 17, 18};
  // Expects the id after s_u32SupportedForm has run. Id 10 on a unit without 800 kHz arrives as 9
  // and gets just the 462 kHz slider. An id in none of the groups, such as 26, gets no slider.
  if (u32Transducer == 5) {
    s_vFrequencySlider(s_txt462Adj, MENU_462KHZ_FREQUENCY, "SSF4");
    s_vFrequencySlider(s_txt262Adj, MENU_262KHZ_FREQUENCY, "SSF3");
  } else if (S_TRANSDUCER_bIdIn(only462, u32Transducer)) {
    s_vFrequencySlider(s_txt462Adj, MENU_462KHZ_FREQUENCY, "SSF4");
  } else if (S_TRANSDUCER_bIdIn(with800, u32Transducer)) {
    s_vFrequencySlider(s_txt800Adj, MENU_800KHZ_FREQUENCY, "SSF5");
    s_vFrequencySlider(s_txt462Adj, MENU_462KHZ_FREQUENCY, "SSF4");
  }
}

// Registers items for the side and the down windows alike, whichever transducer led here, so one
// call from either kind of transducer fills both sets.
static void s_vImagingPaletteItems(bool bSuperUser)
{
  for (const VIEW_AND_SPLIT& v : AllSideViews) {
    U_MENU_bRegisterHotIconSelectorMenu(s_txtSIColors, &sonarcolorpalette_icon, MENU_SIDE_VIEW_SONAR_COLORS,
                                        FCC("SSSC"), NUM_IMAGING_PALETTES, s_apSIPalettes, s_auImagingPalettes, M_BASIC,
                                        v.eView, v.eSplit);
    U_MENU_bRegisterHotSelectorMenu(s_txtSIDynamicContrast, nullptr, MENU_SIDESCAN_GAMMA_CORRECTION, FCC("SSGC"), 2,
                                    s_apOffOn, s_au01, M_BASIC, v.eView, v.eSplit);
  }
  for (const VIEW_AND_SPLIT& v : AllDownScanvueViews) {
    // Only a super user gets this item, and it takes the same priority as DI Contrast in these
    // windows.
    if (bSuperUser)
      U_MENU_bRegisterHotProgBarMenu(s_txtAmplitude, nullptr, MENU_DOWNSCANVUE_CONTRAST, FCC("SA2D"),
                                     s_aAmplitudeLimits, nullptr, nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
    // DI Colors normally has the same priority number as SI Colors; the window that combines down,
    // side and 2D gives it a separate one.
    const MENU_PRIORITY colours = v.eView == DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY
                                      ? MENU_DI_COLORS_DOWNSCANVUE_SONAR_SIDESCAN_VIEW
                                      : MENU_SIDE_VIEW_SONAR_COLORS;
    U_MENU_bRegisterHotIconSelectorMenu(s_txtDIColors, &sonarcolorpalette_icon, colours, FCC("SDSC"),
                                        NUM_IMAGING_PALETTES, s_apDIPalettes, s_auImagingPalettes, M_BASIC, v.eView,
                                        v.eSplit);
    U_MENU_bRegisterHotSelectorMenu(s_txtDIDynamicContrast, nullptr, MENU_DOWNSCANVUE_GAMMA_CORRECTION, FCC("SDGC"), 2,
                                    s_apOffOn, s_au01, M_BASIC, v.eView, v.eSplit);
  }
}

// A transducer whose catalogue frequency this unit cannot ping is offered as the compact one.
static U32 s_u32SupportedForm(U32 u32Transducer, U32 u32Frequencies)
{
  // Only ids 10 and 5 are ever replaced. With frequencies 0x1000, id 10 lacks bit 0x0800 and
  // becomes 9, while id 5 finds its bit and stays 5.
  if (u32Transducer == 10 && !(u32Frequencies & BEAM_SI_800KHZ)) {
    log_me("[%d]%s: 800 kHz not supported", __LINE__, __func__);
    return 9;
  }
  if (u32Transducer == 5 && !(u32Frequencies & BEAM_SI_262KHZ)) {
    log_me("[%d]%s: 262 kHz not supported", __LINE__, __func__);
    return 9;
  }
  return u32Transducer;
}

static void s_vEnableSettings(U32 u32Transducer, U32 u32Frequencies, U32 u32State, bool bSuperUser)
{
  static const U8 withOrientation[] = {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38};
  // Removed first because the new id may not support orientation; otherwise enabling such an id
  // directly after one that does would leave the old item standing.
  U_MENU_bUnregisterMainMenuItem(s_txtSIOrientation, S_TRANSDUCER_TEXT_Sonar);
  if (S_TRANSDUCER_bIdIn(withOrientation, u32Transducer))
    U_MENU_bRegisterMainSelectorMenu(s_txtSIOrientation, S_TRANSDUCER_TEXT_Sonar, MENU_SONAR_SI_ORIENTATION,
                                     FCC("YSIO"), 2, s_apOrientation, s_au01, M_ADVANCED);
  // The orientation test above uses the original id. That gives the same answer as the replaced
  // one, since 5, 9 and 10 are all in the list; the replacement affects the frequency sliders
  // alone.
  const U32 id = s_u32SupportedForm(u32Transducer, u32Frequencies);
  if (bSuperUser)
    U_MENU_bRegisterMainProgBarMenu(s_txtTvgAdjust, S_TRANSDUCER_TEXT_SideView, MENU_TVG_ADJUST, FCC("SSST"),
                                    s_aTvgAdjustLimits, nullptr, nullptr, nullptr, M_BASIC);
  // Playback leaves out the frequency sliders and the chirp menu update, but the palette items
  // below are still registered.
  if (u32State != STATE_PLAYBACK) {
    if (bSuperUser) s_vFrequencySliders(id);
    S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu();
  }
  s_vImagingPaletteItems(bSuperUser);
}

// Needs no transducer id: it removes every title that any id could have registered, including all
// three frequency sliders.
static void s_vDisableSettings(bool bSuperUser)
{
  U_MENU_bUnregisterMainMenuItem(s_txtSIOrientation, S_TRANSDUCER_TEXT_Sonar);
  for (DB_TEXT_TABLE t : {s_txtSIColors, s_txtSIDynamicContrast}) s_vRemoveHot(t, AllSideViews);
  for (DB_TEXT_TABLE t : {s_txtAmplitude, s_txtDIColors, s_txtDIDynamicContrast}) s_vRemoveHot(t, AllDownScanvueViews);
  if (!bSuperUser) return;
  for (DB_TEXT_TABLE t : {s_txt800Adj, s_txt462Adj, s_txt262Adj, s_txtTvgAdjust})
    U_MENU_bUnregisterMainMenuItem(t, S_TRANSDUCER_TEXT_SideView);
  // The tab goes last, after the items in it have been removed.
  U_MENU_bUnregisterTab(S_TRANSDUCER_TEXT_SideView);
}

// When disabling, u32Transducer has no effect, so a call with FALSE through any of the wrappers
// below clears the items of all of them. On a change of transducer, disable the outgoing one
// before enabling the incoming one; in the reverse order the new items would be removed again.
void vMenuSideScanSettingsAll(BOOLEAN bEnable, U32 u32Transducer)
{
  const U32 state = S_TRANSDUCER_u32Fetch(FCC("CCST"));
  const U32 frequencies = s_u32ImagingFrequencies(state);
  const bool superUser = S_TRANSDUCER_bSuperUser();
  if (bEnable)
    s_vEnableSettings(u32Transducer, frequencies, state, superUser);
  else
    s_vDisableSettings(superUser);
}

// These wrappers bind a fixed id because a registrar of type PVFUNC takes nothing but the BOOLEAN.
void vMenuSideScanSettingsNormal(BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 5); }
void vMenuSideScanSettingsCompact(BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 9); }
void vMenuSideScanSettingsHiDef(BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 10); }
void vMenuSideScanSettingsZorb(BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 26); }
void vMenuSideScanSettingsZorbXR(BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 31); }
void vMenuSideScanSettingsZorb500kHz(BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 34); }
void vMenuSideScanSettingsIntZorbXR(BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 36); }
void vMenuSideScanSettingsHWZorb(BOOLEAN bEnable) { vMenuSideScanSettingsAll(bEnable, 37); }

void vMenuDISettings(BOOLEAN bEnable)
{
  // Ids in this list keep their own form and all others are treated as 15. For a super user
  // outside playback, 17 and an unlisted 20 (taken as 15) both give the 800 and 462 kHz sliders,
  // while 26 gives the orientation item and no slider.
  static const U8 ownForm[] = {17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
  const U32 down = S_TRANSDUCER_u32Fetch(FCC("YST2"));
  vMenuSideScanSettingsAll(bEnable, S_TRANSDUCER_bIdIn(ownForm, down) ? down : 15);
}

void vDigitalDepthSelectMenu(BOOLEAN bEnable)
{
  // Ice mode overrides bEnable: even a call with TRUE removes the item.
  if (S_TRANSDUCER_bIceMode() || !bEnable) {
    U_MENU_bUnregisterMainMenuItem(s_txtDigitalDepth, S_TRANSDUCER_TEXT_Sonar);
    return;
  }
  // The item is registered only while "SDIP" is 0. Any other value returns without touching the
  // menu, so an item already there stays until a call that takes the removal branch.
  if (S_TRANSDUCER_u32Fetch(FCC("SDIP")) != 0) return;
  U_MENU_bRegisterMainSelectorMenu(s_txtDigitalDepth, S_TRANSDUCER_TEXT_Sonar, MENU_DIGITAL_DEPTH_SOURCE, FCC("SDDS"),
                                   2, s_apDigitalDepth, s_au01, M_ADVANCED);
}
