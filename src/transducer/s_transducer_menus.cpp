// The sonar menu registrars and the window lists of the per-view sonar items.
#include "s_transducer_menus.h"

#include <bit>
#include <initializer_list>

#include "h_database.h"
#include "s_transducer.h"
#include "s_transducer_nbr.h"
#include "t_n_history.h"
#include "u_menu.h"
#include "u_wstring.h"
#include "s_transducer_util.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = TEXT27(s)

const ARRAY_OF_STRING_PTRS& S_TRANSDUCER_TEXT_Sonar = Sonar;

const VIEW_AND_SPLIT All2DViews[NUM_2D_VIEWS] = {
    {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_SIDEVIEW_AND_DOWN, SPLIT_FULL_WINDOW},
    {ZORB_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {ZORB_DIGIT_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_3D_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
};

const VIEW_AND_SPLIT AllSideViews[NUM_SIDE_VIEWS] = {
    {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW},
    {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW},
    {DOWNSCANVUE_PLUS_SIDESCAN_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_SIDESCAN_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
};

const VIEW_AND_SPLIT AllDownScanvueViews[NUM_DOWN_VIEWS] = {
    {DOWNSCANVUE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {DOWNSCANVUE_PLUS_SIDESCAN_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_PPI_PLUS_DI_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
};

// ---- texts and choices

T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txtAuto, "Auto");
T27(s_txtNarrow, "Narrow");
T27(s_txtMedium, "Medium");
T27(s_txtWide, "Wide");
T27(s_txt1, "1");
T27(s_txt2, "2");
T27(s_txt3, "3");
T27(s_txt4, "4");
T27(s_txt5, "5");
T27(s_txt6, "6");
T27(s_txtMinus1, "-1");
T27(s_txtMinus2, "-2");
T27(s_txtMinus3, "-3");
T27(s_txtUltra, "Ultra");

T27(s_txtDownBeamWidth, "Down Scanvue Beam Width");
T27(s_txtDisplaySpectrum, "Display Spectrum");
T27(s_txtFull, "Full");
T27(s_txtColorBar, "Color Bar");
T27(s_txtZoomWidth, "Zoom Width");
T27(s_txtFintrace, "Fintrace +");
T27(s_txtMaxDI, "Max DI");
T27(s_txtMaxDI3, "/Max DI 3");
T27(s_txtMaxDI4, "/Max DI 4");
T27(s_txtMaxDI5, "/Max DI 5");
T27(s_txtNoiseFilter, "Noise Filter");
T27(s_txtFrequencyLabel, "Frequency Label");
T27(s_txtDebugDepthLine, "/Debug Depth Line");
T27(s_txtTemperatureGraph, "Temperature Graph");
T27(s_txtWaterType, "Water Type");
T27(s_txtFresh, "Fresh");
T27(s_txtSaltShallow, "Salt (shallow)");
T27(s_txtSaltDeep, "Salt (deep)");
T27(s_txtDepthLines, "Depth Lines");
T27(s_txtSIBackground, "SI Background Pinging");
T27(s_txtFishSensitivity, "Ziro RI Sensitivity");
T27(s_txtLFAdj, "/LF Adj");
T27(s_txt200Adj, "/200kHz Adj");
T27(s_txtDepthOffset, "Depth Offset");
T27(s_txtDepthAlarm, "Depth Alarm");
T27(s_txtFishAlarm, "Ziro RI Alarm");
T27(s_txtBottomView, "Bottom View");
T27(s_txtLayerscope, "Layerscope");
T27(s_txtDerudAdiz, "DerudAdiz");
T27(s_txtDeclutter, "Declutter");
T27(s_txtChirpIR, "CHIRP IR");
T27(s_txtConeAngle, "Cone Angle");
T27(s_txtCone1521, "15\xBA-21\xBA");
T27(s_txtCone21, "21\xBA");
T27(s_txtCone15, "15\xBA");
T27(s_txtFloorhold, "Floorhold");
T27(s_txtSonarColors, "Sonar Colors");
T27(s_txtRTSWindow, "RTS Window");
T27(s_txtRTSMode, "RTS Mode");
T27(s_txtZoomRTSWindow, "Zoom RTS Window");
T27(s_txtZoomRTSMode, "Zoom RTS Mode");
T27(s_txtMono, "Mono");
T27(s_txtColorFull, "Color (Full)");
T27(s_txtColorAScope, "Color (A-scope)");
T27(s_txtSurfaceClutter, "Surface Clutter");
T27(s_txtDualvex, "2D Dualvex");
T27(s_txtMaxMode, "Max Mode");
T27(s_txtClearMode, "Clear Mode");
T27(s_txtWaterColumn, "Water Column Sensitivity");
T27(s_txtChartSpeed, "Chart Speed");
T27(s_txtGain, "Gain");
T27(s_txt2DSensitivity, "2D Sensitivity");
T27(s_txt2DContrast, "2D Contrast");
T27(s_txtResetBottomZoom, "Reset Bottom Zoom");
T27(s_txtShowCursor, "Show Cursor");
T27(s_txtTransmitPower, "Transmit Power");
T27(s_txtLow, "Low");
T27(s_txtHigh, "High");
T27(s_txtTransmitCycles, "Transmit Cycles");
T27(s_txtDerudAdizLevel, "DerudAdiz Level");
T27(s_txt50Cutoff, "50kHz Cutoff");
T27(s_txt83Cutoff, "83kHz Cutoff");
T27(s_txt200Cutoff, "200kHz Cutoff");
T27(s_txt455Cutoff, "455kHz Cutoff");
T27(s_txtBandwidth5083, "/Bandwidth 50/83");
T27(s_txtBandwidth200, "/Bandwidth 200");
T27(s_txtBandwidthSI, "/Bandwidth SI");

static const DB_TEXT_TABLE s_apOffOn[] = {s_txtOff, s_txtOn};
static const U32 s_au01[] = {0, 1};
static const DB_TEXT_TABLE s_apNarrowMediumWide[] = {s_txtNarrow, s_txtMedium, s_txtWide};
static const U32 s_au012[] = {0, 1, 2};
static const DB_TEXT_TABLE s_apSpectrum[] = {s_txtFull, s_txtWide, s_txtNarrow};
static const U32 s_auZoomWidth[] = {320, 240, 160};
static const DB_TEXT_TABLE s_apMaxDISuper[] = {s_txtOff, s_txtOn, s_txtMaxDI3, s_txtMaxDI4, s_txtMaxDI5};
static const U32 s_auMaxDI[] = {1, 0, 2, 3, 4};  // "Off" writes 1, "On" 0
static const DB_TEXT_TABLE s_apNoiseFilter[] = {s_txtOff, s_txt1, s_txt2, s_txt3, s_txt4};
static const U32 s_auNoiseFilter[] = {0, 25, 50, 75, 100};
static const DB_TEXT_TABLE s_apWaterType[] = {s_txtFresh, s_txtSaltShallow, s_txtSaltDeep};
static const U32 s_auWaterType[] = {0, 2, 1};
static const U32 s_auDepthLines[] = {0, 3};
static const DB_TEXT_TABLE s_apBottomView[] = {s_txtLayerscope, s_txtDerudAdiz};
static const DB_TEXT_TABLE s_apChirpIR[] = {s_txtOff, s_txt1, s_txt2, s_txt3, s_txt4, s_txt5, s_txt6};
static const U32 s_auChirpIR[] = {0, 1, 2, 3, 4, 5, 6};
static const DB_TEXT_TABLE s_apConeAngle[] = {s_txtCone1521, s_txtCone21, s_txtCone15};
static const DB_TEXT_TABLE s_apRTS[] = {s_txtMono, s_txtColorFull, s_txtColorAScope, s_txtOff};
static const U32 s_auRTS[] = {100, 66, 67, 0};
static const U32 s_auRTSMode[] = {std::bit_cast<U32>(1.0f), std::bit_cast<U32>(1.5f), std::bit_cast<U32>(2.0f)};
static const DB_TEXT_TABLE s_apTvg[] = {s_txtMaxMode, s_txtClearMode};
static const DB_TEXT_TABLE s_apWaterColumn[] = {s_txtMinus3, s_txtMinus2, s_txtMinus1, s_txtOff, s_txt1, s_txt2, s_txt3};
static const U32 s_auWaterColumn[] = {(U32)-3, (U32)-2, (U32)-1, 0, 1, 2, 3};
static const DB_TEXT_TABLE s_apTransmitPower[] = {s_txtAuto, s_txtLow, s_txtMedium, s_txtHigh};
static const U32 s_au0123[] = {0, 1, 2, 3};
static const DB_TEXT_TABLE s_apBandwidth[] = {s_txtAuto, s_txtNarrow, s_txtMedium, s_txtWide};
static const U32 s_auBandwidth[] = {0, 1, 3, 2};

static const ICON* const s_apFishAlarmIcons[] = {&Off_icon, &LRMSfish_icon, &LRMfish_icon, &LRfish_icon};
static const ICON* const s_apPaletteIcons[] = {
    &Flasher_Palette_Thumbnail_1, &Flasher_Palette_Thumbnail_2, &Flasher_Palette_Thumbnail_3,
    &TwoD_Palette_Thumbnail_1,    &TwoD_Palette_Thumbnail_2,    &TwoD_Palette_Thumbnail_3,
    &TwoD_Palette_Thumbnail_4,    &TwoD_Palette_Thumbnail_5,    &TwoD_Palette_Thumbnail_6,
    &TwoD_Palette_Thumbnail_7,    &TwoD_Palette_Thumbnail_8,    &TwoD_Palette_Thumbnail_9,
    &TwoD_Palette_Thumbnail_10,   &TwoD_Palette_Thumbnail_11,   &TwoD_Palette_Thumbnail_12,
    &TwoD_Palette_Thumbnail_13,   &TwoD_Palette_Thumbnail_14,   &TwoD_Palette_Thumbnail_15,
    &TwoD_Palette_Thumbnail_16,   &TwoD_Palette_Thumbnail_17,   &TwoD_Palette_Thumbnail_18,
    &TwoD_Palette_Thumbnail_19};
// Ice mode offers the three flasher palettes first; open water starts at entry 3.
static const U32 s_auPalettes[] = {20, 21, 22, 1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 7, 14, 6, 13, 15, 16, 17, 18, 19};
enum { ICE_PALETTES = 22, OPEN_WATER_PALETTES = 19 };

static const MENU_LIMITS s_limits1to10[] = {{U_NONE, 1, 10, 1}};
static const MENU_LIMITS s_limits1to20[] = {{U_NONE, 1, 20, 1}};
static const MENU_LIMITS s_limits1to40[] = {{U_NONE, 1, 40, 1}};
static const MENU_LIMITS s_limits10to200[] = {{U_NONE, 10, 200, 1}};
static const MENU_LIMITS s_limits50to400[] = {{U_NONE, 50, 400, 1}};
static const MENU_LIMITS s_limits0to80[] = {{U_NONE, 0, 80, 1}};
static const MENU_LIMITS s_limits1to256[] = {{U_NONE, 1, 256, 1}};
static const MENU_LIMITS s_limits1to255[] = {{U_NONE, 1, 255, 1}};
static const MENU_LIMITS s_limitsDepthOffset[] = {
    {U_FEET, -10, 10, 0.1f}, {U_METRES, -3, 3, 0.1f}, {U_FATHOMS, -4, 4, 0.1f}, {U_NONE, 1, 10, 1}};
static const MENU_LIMITS s_limitsDepthAlarm[] = {
    {U_FEET, 0, 100, 1}, {U_METRES, 0, 30, 0.5f}, {U_FATHOMS, 0, 50, 0.1f}, {U_NONE, 1, 10, 1}};

static const LAYER_ID s_aIce2DViews[] = {
    SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SONAR_ICE_VIEW_PRIORITY,
    SONAR_ZOOM_ICE_VIEW_PRIORITY,       ZORB_DIGIT_ICE_VIEW_PRIORITY,            SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY,
    CHART_PLUS_2D_ICE_VIEW_PRIORITY};

static BOOLEAN s_bSuperUserMenusEnabled = FALSE;

// ---- helpers

template <size_t N>
static void s_vSonarSelector(DB_TEXT_TABLE pTitle, MENU_PRIORITY prio, const char (&key)[5], const DB_TEXT_TABLE (&choices)[N],
                             const U32* pValues, MENU_USER_LEVEL level)
{
  U_MENU_bRegisterMainSelectorMenu(pTitle, S_TRANSDUCER_TEXT_Sonar, prio, FCC(key), N, choices, pValues, level);
}

static void s_vRemoveSonar(DB_TEXT_TABLE pTitle) { U_MENU_bUnregisterMainMenuItem(pTitle, S_TRANSDUCER_TEXT_Sonar); }

// The common shape "removes first, registers when enabled".
template <size_t N>
static void s_vReplaceSonarSelector(BOOLEAN bEnable, DB_TEXT_TABLE pTitle, MENU_PRIORITY prio, const char (&key)[5],
                                    const DB_TEXT_TABLE (&choices)[N], const U32* pValues, MENU_USER_LEVEL level)
{
  s_vRemoveSonar(pTitle);
  if (bEnable) s_vSonarSelector(pTitle, prio, key, choices, pValues, level);
}

template <size_t N>
static void s_vRemoveHotEverywhere(DB_TEXT_TABLE pTitle, const VIEW_AND_SPLIT (&views)[N])
{
  for (const VIEW_AND_SPLIT& v : views) U_MENU_bUnregisterHotMenuItem(pTitle, v.eView, v.eSplit);
}

static bool s_bIceWindow(LAYER_ID eView)
{
  for (LAYER_ID v : s_aIce2DViews)
    if (v == eView) return true;
  return false;
}

// ---- the main-menu registrars

void vMenuDownScanvueBeamWidth(BOOLEAN bEnable)
{
  s_vReplaceSonarSelector(bEnable, s_txtDownBeamWidth, MENU_DOWNSCANVUE_BEAMWIDTH, "SDBW", s_apNarrowMediumWide,
                          s_au012, M_ADVANCED);
}

void vMenuDisplaySpectrumSelect(BOOLEAN bEnable)
{
  static const U8 wideBand[] = {28, 29, 30, 31, 33, 34, 35, 36, 37};
  if (!bEnable) {
    s_vRemoveSonar(s_txtDisplaySpectrum);
  } else if (S_TRANSDUCER_bIdIn(wideBand, S_TRANSDUCER_u32Fetch(FCC("YST1")))) {
    s_vSonarSelector(s_txtDisplaySpectrum, MENU_BEAM_SELECT, "YICA", s_apSpectrum, s_au012, M_BASIC);
  }
}

void vMenuColorIntensityBar(BOOLEAN bEnable)
{
  s_vReplaceSonarSelector(bEnable, s_txtColorBar, MENU_COLOR_INTENSITY_BAR, "SSCI", s_apOffOn, s_au01, M_ADVANCED);
}

void vMenuZoomWidthWindow(BOOLEAN bEnable)
{
  s_vReplaceSonarSelector(bEnable, s_txtZoomWidth, MENU_ZOOM_WIDTH_WINDOW, "SSZW", s_apNarrowMediumWide, s_auZoomWidth,
                          M_ADVANCED);
}

void vMenuFishId(BOOLEAN bEnable)
{
  s_vReplaceSonarSelector(bEnable, s_txtFintrace, MENU_FISH_ID, "YSFI", s_apOffOn, s_au01, M_BASIC);
}

void vMenuMaxDI(BOOLEAN bEnable)
{
  s_vRemoveSonar(s_txtMaxDI);
  const U32 down = S_TRANSDUCER_u32Fetch(FCC("YST2"));
  if (!bEnable || (down != 26 && down != 37)) return;
  const U32 n = S_TRANSDUCER_bSuperUser() ? 5 : 2;
  U_MENU_bRegisterMainSelectorMenu(s_txtMaxDI, S_TRANSDUCER_TEXT_Sonar, MENU_SONAR_DI_MAX_MODE, FCC("YMDI"), n,
                                   s_apMaxDISuper, s_auMaxDI, M_BASIC);
}

void vMenuNoiseFilter(BOOLEAN bEnable)
{
  s_vReplaceSonarSelector(bEnable, s_txtNoiseFilter, MENU_NOISE_FILTER, "YSNF", s_apNoiseFilter, s_auNoiseFilter,
                          M_ADVANCED);
}

void vMenuFrequencyLabel(BOOLEAN bEnable)
{
  s_vReplaceSonarSelector(bEnable, s_txtFrequencyLabel, MENU_SONAR_FREQ_LABEL, "SCFB", s_apOffOn, s_au01, M_ADVANCED);
}

void vMenuDebugDepthLine(BOOLEAN bEnable)
{
  if (!S_TRANSDUCER_bSuperUser()) return;
  if (bEnable)
    s_vSonarSelector(s_txtDebugDepthLine, MENU_DEBUG_DEPTH_LINE, "SDLN", s_apOffOn, s_au01, M_BASIC);
  else
    s_vRemoveSonar(s_txtDebugDepthLine);
}

static bool s_b2DOrDownTransducer(void) { return S_TRANSDUCER_u32Fetch(FCC("YST1")) != 0 || S_TRANSDUCER_u32Fetch(FCC("YST2")) != 0; }

void vMenuTemperatureOverlay(BOOLEAN bEnable)
{
  if (bEnable && !S_TRANSDUCER_bIceMode() && s_b2DOrDownTransducer())
    s_vSonarSelector(s_txtTemperatureGraph, MENU_TEMPERATURE_OVERLAY, "SSTO", s_apOffOn, s_au01, M_ADVANCED);
  else
    s_vRemoveSonar(s_txtTemperatureGraph);
}

void vMenuWaterType(BOOLEAN bEnable)
{
  s_vReplaceSonarSelector(bEnable, s_txtWaterType, MENU_WATER_TYPE, "YSWA", s_apWaterType, s_auWaterType, M_ADVANCED);
}

void vMenuDepthLines(BOOLEAN bEnable)
{
  if (bEnable && s_b2DOrDownTransducer())
    s_vSonarSelector(s_txtDepthLines, MENU_DEPTH_LINES, "SSDL", s_apOffOn, s_auDepthLines, M_ADVANCED);
  else
    s_vRemoveSonar(s_txtDepthLines);
}

void vMenuImagingAutoPingOff(BOOLEAN bEnable)
{
  const U32 side = S_TRANSDUCER_u32Fetch(FCC("YST3"));
  const U32 local = S_TRANSDUCER_u32Fetch(FCC("ELPM")), client = S_TRANSDUCER_u32Fetch(FCC("ECPM"));
  // Offered only while this unit pings both imaging sources for itself and none for a client.
  const bool offer = (side == 31 || side == 36) && (local & 0x6) == 0x6 && (client & 0x4) == 0;
  if (bEnable && offer)
    s_vSonarSelector(s_txtSIBackground, MENU_SI_BACKGROUND_PINGING, "YSIA", s_apOffOn, s_au01, M_BASIC);
  else
    s_vRemoveSonar(s_txtSIBackground);
}

void vMenuFishSensitivity(BOOLEAN bEnable)
{
  s_vRemoveSonar(s_txtFishSensitivity);
  if (bEnable)
    U_MENU_bRegisterMainProgBarMenu(s_txtFishSensitivity, S_TRANSDUCER_TEXT_Sonar, MENU_FISH_ID_SENSITIVITY,
                                    FCC("YSFS"), s_limits1to10, nullptr, nullptr, nullptr, M_ADVANCED);
}

static void s_vSuperUserSlider(BOOLEAN bEnable, DB_TEXT_TABLE pTitle, MENU_PRIORITY prio, FOURCHARID key,
                               const MENU_LIMITS* pLimits)
{
  if (!S_TRANSDUCER_bSuperUser()) return;
  if (bEnable)
    U_MENU_bRegisterMainSliderMenu(pTitle, S_TRANSDUCER_TEXT_Sonar, prio, key, pLimits, nullptr, nullptr, nullptr,
                                   M_BASIC);
  else
    s_vRemoveSonar(pTitle);
}

void vMenuLFFrequency(BOOLEAN bEnable)
{
  s_vSuperUserSlider(bEnable, s_txtLFAdj, MENU_LF_FREQUENCY, FCC("CSFL"), s_limits10to200);
}

void vMenu200kHzFrequency(BOOLEAN bEnable)
{
  s_vSuperUserSlider(bEnable, s_txt200Adj, MENU_200KHZ_FREQUENCY, FCC("CSF2"), s_limits50to400);
}

void vMenuDepthOffset(BOOLEAN bEnable)
{
  U_MENU_bUnregisterMainMenuItem(s_txtDepthOffset, Setup);
  if (bEnable)
    U_MENU_bRegisterMainSliderMenu(s_txtDepthOffset, Setup, MENU_DEPTH_OFFSET, FCC("YDPO"), s_limitsDepthOffset,
                                   nullptr, nullptr, nullptr, M_ADVANCED);
}

void vMenuDepthAlarm(BOOLEAN bEnable)
{
  U_MENU_bUnregisterMainMenuItem(s_txtDepthAlarm, Alarms);
  if (bEnable)
    U_MENU_bRegisterMainSliderMenu(s_txtDepthAlarm, Alarms, MENU_DEPTH_ALARM, FCC("YSDA"),
                                   s_limitsDepthAlarm, s_txtOff, nullptr, nullptr, M_BASIC);
}

void vMenuFishAlarm(BOOLEAN bEnable)
{
  U_MENU_bUnregisterMainMenuItem(s_txtFishAlarm, Alarms);
  if (bEnable)
    U_MENU_bRegisterMainIconSelectorMenu(s_txtFishAlarm, Alarms, MENU_FISH_ID_ALARM, FCC("YSFA"), 4,
                                         s_apFishAlarmIcons, s_au0123, M_BASIC);
}

typedef enum { SU_SELECTOR, SU_SLIDER, SU_PROGRESS } SU_KIND;

typedef struct {
  SU_KIND eKind;
  MENU_PRIORITY ePriority;
  FOURCHARID fcid;
  const ARRAY_OF_STRING_PTRS* pTitle;
  const DB_TEXT_TABLE* pChoices;
  const U32* pValues;
  U32 u32Choices;
  const MENU_LIMITS* pLimits;
  DB_TEXT_TABLE pLeftText;
} SUPER_USER_ITEM;

static const SUPER_USER_ITEM s_aSuperUserItems[] = {
    {SU_SELECTOR, MENU_TRANSMIT_POWER, FCC("SSTP"), &s_txtTransmitPower, s_apTransmitPower, s_au0123, 4, nullptr, nullptr},
    {SU_SLIDER, MENU_TRANSMIT_CYCLES, FCC("SSTC"), &s_txtTransmitCycles, nullptr, nullptr, 0, s_limits0to80, s_txtAuto},
    {SU_PROGRESS, MENU_DERUDADIZ_LEVEL, FCC("SSWF"), &s_txtDerudAdizLevel, nullptr, nullptr, 0, s_limits1to256, nullptr},
    {SU_PROGRESS, MENU_50KHZ_CUTOFF, FCC("SSN5"), &s_txt50Cutoff, nullptr, nullptr, 0, s_limits1to255, nullptr},
    {SU_PROGRESS, MENU_83KHZ_CUTOFF, FCC("SSN8"), &s_txt83Cutoff, nullptr, nullptr, 0, s_limits1to255, nullptr},
    {SU_PROGRESS, MENU_200KHZ_CUTOFF, FCC("SSN2"), &s_txt200Cutoff, nullptr, nullptr, 0, s_limits1to255, nullptr},
    {SU_PROGRESS, MENU_455KHZ_CUTOFF, FCC("SSN4"), &s_txt455Cutoff, nullptr, nullptr, 0, s_limits1to255, nullptr},
    {SU_SELECTOR, MENU_BANDWIDTH_50_83, FCC("SSW1"), &s_txtBandwidth5083, s_apBandwidth, s_auBandwidth, 4, nullptr, nullptr},
    {SU_SELECTOR, MENU_BANDWIDTH_200, FCC("SSW2"), &s_txtBandwidth200, s_apBandwidth, s_auBandwidth, 4, nullptr, nullptr},
    {SU_SELECTOR, MENU_BANDWIDTH_SI, FCC("SSW3"), &s_txtBandwidthSI, s_apBandwidth, s_auBandwidth, 4, nullptr, nullptr},
};

static void s_vRegisterSuperUserItem(const SUPER_USER_ITEM& it)
{
  DB_TEXT_TABLE tab = S_TRANSDUCER_TEXT_Sonar;
  switch (it.eKind) {
    case SU_SELECTOR:
      U_MENU_bRegisterMainSelectorMenu(*it.pTitle, tab, it.ePriority, it.fcid, it.u32Choices, it.pChoices, it.pValues,
                                       M_ADVANCED);
      break;
    case SU_SLIDER:
      U_MENU_bRegisterMainSliderMenu(*it.pTitle, tab, it.ePriority, it.fcid, it.pLimits, it.pLeftText, nullptr,
                                     nullptr, M_ADVANCED);
      break;
    case SU_PROGRESS:
      U_MENU_bRegisterMainProgBarMenu(*it.pTitle, tab, it.ePriority, it.fcid, it.pLimits, nullptr, nullptr, nullptr,
                                      M_ADVANCED);
      break;
  }
}

void vMenuSuperUserExtras(BOOLEAN bEnable)
{
  if (bEnable) {
    if (!S_TRANSDUCER_bSuperUser()) return;
    for (const SUPER_USER_ITEM& it : s_aSuperUserItems) s_vRegisterSuperUserItem(it);
    s_bSuperUserMenusEnabled = TRUE;
  } else if (s_bSuperUserMenusEnabled) {
    for (const SUPER_USER_ITEM& it : s_aSuperUserItems) s_vRemoveSonar(*it.pTitle);
    s_bSuperUserMenusEnabled = FALSE;
  }
}

void vMenuBottomView(BOOLEAN bEnable)
{
  if (!bEnable) {
    s_vRemoveSonar(s_txtBottomView);
  } else if (S_TRANSDUCER_bIceMode()) {
    H_DATABASE_bUpdateValueU32(FCC("SSBV"), 0, P_NORMAL);
  } else {
    s_vSonarSelector(s_txtBottomView, MENU_BOTTOM_VIEW, "SSBV", s_apBottomView, s_au01, M_ADVANCED);
  }
}

// ---- the per-view registrars

void vMenuSonarSimplified(BOOLEAN bEnable)
{
  if (!S_TRANSDUCER_bIceMode()) return;
  for (const VIEW_AND_SPLIT& v : All2DViews) {
    if (!s_bIceWindow(v.eView)) continue;
    if (bEnable)
      U_MENU_bRegisterHotSelectorMenu(s_txtDeclutter, nullptr, MENU_SONAR_SIMPLIFIED, FCC("SICS"), 2, s_apOffOn, s_au01,
                                      M_BASIC, v.eView, v.eSplit);
    else
      U_MENU_bUnregisterHotMenuItem(s_txtDeclutter, v.eView, v.eSplit);
  }
}

void vMenuInterferenceRejection(BOOLEAN bEnable)
{
  if (!bEnable) {
    s_vRemoveHotEverywhere(s_txtChirpIR, All2DViews);
    return;
  }
  for (const VIEW_AND_SPLIT& v : All2DViews)
    U_MENU_bRegisterHotSelectorMenu(s_txtChirpIR, nullptr, MENU_INTERFERENCE_REJECTION, FCC("YICR"), 7, s_apChirpIR,
                                    s_auChirpIR, M_BASIC, v.eView, v.eSplit);
}

void vMenuConeAngleSelect(BOOLEAN bEnable)
{
  if (!bEnable) {
    s_vRemoveHotEverywhere(s_txtConeAngle, All2DViews);
    return;
  }
  if (S_TRANSDUCER_u32Fetch(FCC("YST1")) != TRANSDUCER_ICE) return;
  for (const VIEW_AND_SPLIT& v : All2DViews)
    U_MENU_bRegisterHotSelectorMenu(s_txtConeAngle, nullptr, MENU_CONE_ANGLE, FCC("YICA"), 3, s_apConeAngle, s_au012,
                                    M_BASIC, v.eView, v.eSplit);
}

static void s_vFloorhold(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, MENU_USER_LEVEL level)
{
  U_MENU_bRegisterHotSelectorMenu(s_txtFloorhold, &Floorhold_icon, MENU_SONAR_FLOORHOLD_ZOOM, FCC("SSBL"), 2, s_apOffOn,
                                  s_au01, level, eView, eSplit);
}

void vMenuFloorholdZoom(BOOLEAN bEnable)
{
  if (!bEnable) {
    U_MENU_bUnregisterHotMenuItem(s_txtFloorhold, SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    U_MENU_bUnregisterHotMenuItem(s_txtFloorhold, SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    U_MENU_bUnregisterHotMenuItem(s_txtFloorhold, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW);
  } else if (S_TRANSDUCER_bIceMode()) {
    s_vFloorhold(SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, M_ADVANCED);
    s_vFloorhold(SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW, M_ADVANCED);
  } else {
    s_vFloorhold(SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, M_BASIC);
  }
}

void vMenu2DSonarColors(BOOLEAN bEnable)
{
  for (const VIEW_AND_SPLIT& v : All2DViews) {
    if (!bEnable) {
      U_MENU_bUnregisterHotMenuItem(s_txtSonarColors, v.eView, v.eSplit);
      continue;
    }
    const bool ice = S_TRANSDUCER_bIceMode();
    const U32 first = ice ? 0 : ICE_PALETTES - OPEN_WATER_PALETTES;
    U_MENU_bRegisterHotIconSelectorMenu(s_txtSonarColors, &sonarcolorpalette_icon, MENU_SONAR_COLORS, FCC("SSPL"),
                                        ice ? ICE_PALETTES : OPEN_WATER_PALETTES, &s_apPaletteIcons[first],
                                        &s_auPalettes[first], M_BASIC, v.eView, v.eSplit);
  }
}

static void s_vRTSPair(const VIEW_AND_SPLIT& v, DB_TEXT_TABLE pWindow, const char (&windowKey)[5], DB_TEXT_TABLE pMode,
                       const char (&modeKey)[5])
{
  U_MENU_bRegisterHotSelectorMenu(pWindow, nullptr, MENU_RTS_WINDOW_SWIFTEL, FCC(windowKey), 4, s_apRTS, s_auRTS,
                                  M_BASIC, v.eView, v.eSplit);
  U_MENU_bRegisterHotSelectorMenu(pMode, nullptr, MENU_RTS_MODE_SWIFTEL, FCC(modeKey), 3, s_apNarrowMediumWide,
                                  s_auRTSMode, M_BASIC, v.eView, v.eSplit);
}

// The ice-mode RTS items of one 2-D window.
static void s_vIceRTSWindow(const VIEW_AND_SPLIT& v)
{
  switch (v.eView) {
    case SONAR_ZOOM_ICE_VIEW_PRIORITY:
    case SONAR_ZOOM_VIEW_PRIORITY: s_vRTSPair(v, s_txtZoomRTSWindow, "SZRW", s_txtZoomRTSMode, "SZRT"); return;
    case SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY:
      if (v.eSplit == SPLIT_RIGHT_WINDOW) s_vRTSPair(v, s_txtZoomRTSWindow, "SFRW", s_txtZoomRTSMode, "SFRT");
      return;
    case SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY:
    case SONAR_FLASHER_ICE_PRIORITY: return;
    case CHART_PLUS_2D_ICE_VIEW_PRIORITY: s_vRTSPair(v, s_txtRTSWindow, "SSRW", s_txtRTSMode, "SSRT"); return;
    default:
      if (v.eSplit != SPLIT_LEFT_WINDOW) s_vRTSPair(v, s_txtRTSWindow, "SSRW", s_txtRTSMode, "SSRT");
      return;
  }
}

void vMenuRTSWindow(BOOLEAN bEnable)
{
  if (!bEnable) {
    s_vRemoveSonar(s_txtRTSWindow);
    for (DB_TEXT_TABLE t : {s_txtRTSWindow, s_txtRTSMode, s_txtZoomRTSWindow, s_txtZoomRTSMode})
      s_vRemoveHotEverywhere(t, All2DViews);
  } else if (S_TRANSDUCER_bIceMode()) {
    for (const VIEW_AND_SPLIT& v : All2DViews) s_vIceRTSWindow(v);
  } else {
    s_vSonarSelector(s_txtRTSWindow, MENU_RTS_WINDOW, "SSRW", s_apRTS, s_auRTS, M_ADVANCED);
  }
}

void vMenuSurfaceClutter(BOOLEAN bEnable)
{
  if (!bEnable) {
    s_vRemoveSonar(s_txtSurfaceClutter);
    s_vRemoveSonar(s_txtDualvex);
    s_vRemoveSonar(s_txtWaterColumn);
    s_vRemoveHotEverywhere(s_txtSurfaceClutter, All2DViews);
    return;
  }
  const bool ice = S_TRANSDUCER_bIceMode();
  if (ice) {
    for (const VIEW_AND_SPLIT& v : All2DViews)
      U_MENU_bRegisterHotProgBarMenu(s_txtSurfaceClutter, nullptr, MENU_SURFACE_CLUTTER_SWIFTEL, FCC("SSCL"),
                                     s_limits1to10, nullptr, nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
  } else {
    U_MENU_bRegisterMainProgBarMenu(s_txtSurfaceClutter, S_TRANSDUCER_TEXT_Sonar, MENU_SURFACE_CLUTTER, FCC("SSCL"),
                                    s_limits1to10, nullptr, nullptr, nullptr, M_ADVANCED);
  }
  s_vSonarSelector(s_txtDualvex, MENU_SONAR_TVG_SELECT, "YTVG", s_apTvg, s_au01, M_BASIC);
  if (!ice && (S_TRANSDUCER_u32Fetch(FCC("YST2")) != 0 || S_TRANSDUCER_u32Fetch(FCC("YST3")) != 0))
    s_vSonarSelector(s_txtWaterColumn, MENU_SONAR_IMAGING_TVG_SELECT, "YISF", s_apWaterColumn, s_auWaterColumn,
                     M_BASIC);
}

static void s_vChartSpeedItem(const VIEW_AND_SPLIT& v)
{
  U_MENU_bRegisterHotProgBarMenu(s_txtChartSpeed, &CSpd_icon, MENU_SONAR_SPEED, FCC("SSSP"), s_limits1to10, nullptr,
                                 s_txtUltra, nullptr, M_BASIC, v.eView, v.eSplit);
}

// The flasher panes of the 2-D list carry no chart speed.
static bool s_bFlasherPane(const VIEW_AND_SPLIT& v)
{
  if (v.eView == SONAR_FLASHER_ICE_PRIORITY) return true;
  return v.eSplit == SPLIT_LEFT_WINDOW &&
         (v.eView == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY || v.eView == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY ||
          v.eView == CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY);
}

void vMenuChartSpeed(BOOLEAN bEnable)
{
  if (!bEnable) {
    s_vRemoveHotEverywhere(s_txtChartSpeed, All2DViews);
    s_vRemoveHotEverywhere(s_txtChartSpeed, AllSideViews);
    s_vRemoveHotEverywhere(s_txtChartSpeed, AllDownScanvueViews);
    return;
  }
  for (const VIEW_AND_SPLIT& v : All2DViews)
    if (!s_bFlasherPane(v)) s_vChartSpeedItem(v);
  for (const VIEW_AND_SPLIT& v : AllSideViews) s_vChartSpeedItem(v);
  for (const VIEW_AND_SPLIT& v : AllDownScanvueViews) s_vChartSpeedItem(v);
}

static void s_vSensitivityWindow(const VIEW_AND_SPLIT& v, bool ice)
{
  U_MENU_bRegisterHotProgBarMenu(ice ? s_txtGain : s_txt2DSensitivity, &Sens_icon, MENU_SENSITIVITY, FCC("SSS2"),
                                 s_limits1to20, nullptr, nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
  if (ice)
    U_MENU_bRegisterMainProgBarMenu(s_txt2DContrast, S_TRANSDUCER_TEXT_Sonar, MENU_SONAR_2D_CONTRAST_MAIN, FCC("S2SG"),
                                    s_limits1to40, nullptr, nullptr, nullptr, M_BASIC);
  else
    U_MENU_bRegisterHotProgBarMenu(s_txt2DContrast, &Sens_icon, MENU_SONAR_2D_CONTRAST, FCC("S2SG"), s_limits1to40,
                                   nullptr, nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
}

void vMenuSensitivity(BOOLEAN bEnable)
{
  const bool ice = S_TRANSDUCER_bIceMode();
  for (const VIEW_AND_SPLIT& v : All2DViews) {
    if (bEnable) {
      s_vSensitivityWindow(v, ice);
      continue;
    }
    for (DB_TEXT_TABLE t : {s_txtGain, s_txt2DSensitivity, s_txt2DContrast})
      U_MENU_bUnregisterHotMenuItem(t, v.eView, v.eSplit);
    s_vRemoveSonar(s_txt2DContrast);
  }
}

void vHandlResetBottomAndShowCursorMenu(BOOLEAN bEnable)
{
  BOOLEAN floorhold = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SSBL"), &floorhold, nullptr, nullptr);
  if (bEnable && S_TRANSDUCER_bIceMode() && !floorhold) {
    U_MENU_bRegisterHotActionMenu(s_txtResetBottomZoom, &sonarcolorpalette_icon, MENU_SONAR_ACTION_RESET_BOTTOM_ZOOM,
                                  T_N_HISTORY_vResetBottomZoom, FALSE, M_BASIC, SONAR_ZOOM_ICE_VIEW_PRIORITY,
                                  SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotActionMenu(s_txtShowCursor, &sonarcolorpalette_icon, MENU_SONAR_ACTION_SHOW_CURSOR,
                                  T_N_HISTORY_vShowCursor, FALSE, M_BASIC, SONAR_ZOOM_ICE_VIEW_PRIORITY,
                                  SPLIT_FULL_WINDOW);
    return;
  }
  for (LAYER_ID view : {SONAR_ZOOM_VIEW_PRIORITY, SONAR_ZOOM_ICE_VIEW_PRIORITY}) {
    U_MENU_bUnregisterHotMenuItem(s_txtResetBottomZoom, view, SPLIT_FULL_WINDOW);
    U_MENU_bUnregisterHotMenuItem(s_txtShowCursor, view, SPLIT_FULL_WINDOW);
  }
}

void vMenuSonarFlasherZoom(BOOLEAN) {}
