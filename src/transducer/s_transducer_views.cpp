// Sonar view registrars. Each view is one row: its picture layer (one full window, or two
// split windows sharing the layer, its control key and its split key) and its readout layer.
// A registrar with an ice variant chooses it from 'SICE' when enabled and removes both when
// disabled. The view calls only post mail: their results are ignored.
#include "s_transducer_views.h"

#include "h_database.h"
#include "s_transducer.h"
#include "s_transducer_views_nbr.h"
#include "t_info.h"
#include "t_n_history_imaging.h"
#include "t_n_history_task_nbr.h"
#include "t_n_history_view.h"
#include "u_view.h"
#include "s_transducer_util.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

static const ARRAY_OF_STRING_PTRS s_txtPlayback = TEXT27("Playback");
static const ARRAY_OF_STRING_PTRS s_txtSimulation = TEXT27("Simulation");
static const ARRAY_OF_STRING_PTRS s_txtAccessoryRequired = TEXT27("Optional Accessory Required to Support This View");

enum : U32 { SONAR_ALPHA_USER = 3355443 };
enum { SPLIT_NONE = 0, SPLIT_SIDE_BY_SIDE = 1, SPLIT_STACKED = 2 };

typedef struct {
  SPLIT_WINDOW_TYPE eWindow;
  DRAW_FUNCTION* pfDraw;
} VIEW_PANE;

typedef struct {
  LAYER_ID eLayer;
  FOURCHARID fcidKey;
  FOURCHARID fcidSplitKey;
  U32 u32Split;
  BOOLEAN bDefault;
  bool bAccessoryText;  // point-of-sale text of the 360 panes
  VIEW_PANE aPanes[2];  // a full view uses the first only
  LAYER_ID eInfo;
  U32 u32InfoUser;
} SONAR_VIEW;

static const SONAR_VIEW s_t2D = {SONAR_VIEW_PRIORITY, FCC("SVSO"), 0, SPLIT_NONE, TRUE, false,
                                 {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawFullScreenSonar}}, INFO_SONAR_VIEW_LAYER,
                                 SONAR_ALPHA_USER};
static const SONAR_VIEW s_t2DIce = {SONAR_ICE_VIEW_PRIORITY, FCC("SV14"), 0, SPLIT_NONE, TRUE, false,
                                    {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawFullScreenSonar}}, INFO_SONAR_VIEW_LAYER,
                                    SONAR_ALPHA_USER};
static const SONAR_VIEW s_tZoom = {SONAR_ZOOM_VIEW_PRIORITY, FCC("SVSZ"), 0, SPLIT_NONE, TRUE, false,
                                   {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawZoomSonar}}, INFO_SONAR_ZOOM_VIEW_LAYER,
                                   SONAR_ALPHA_USER};
static const SONAR_VIEW s_tZoomIce = {SONAR_ZOOM_ICE_VIEW_PRIORITY, FCC("SV10"), 0, SPLIT_NONE, TRUE, false,
                                      {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawZoomSonar}}, INFO_SONAR_ZOOM_VIEW_LAYER,
                                      SONAR_ALPHA_USER};
static const SONAR_VIEW s_tZorb = {ZORB_DIGIT_VIEW_PRIORITY, FCC("SVBD"), 0, SPLIT_NONE, TRUE, false,
                                   {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawZorbDigitsScreenSonar}}, INFO_ZORB_DIGIT_LAYER,
                                   SONAR_ALPHA_USER};
static const SONAR_VIEW s_tZorbIce = {ZORB_DIGIT_ICE_VIEW_PRIORITY, FCC("SV15"), 0, SPLIT_NONE, TRUE, false,
                                      {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawZorbDigitsScreenSonar}},
                                      INFO_ZORB_DIGIT_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tDual = {SONAR_DUAL_BEAM_VIEW_PRIORITY, FCC("SVSS"), 0, SPLIT_NONE, TRUE, false,
                                   {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawDualBeamView}}, INFO_DUAL_BEAM_VIEW_LAYER, 0};
static const SONAR_VIEW s_tDualIce = {SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, FCC("SV16"), 0, SPLIT_NONE, TRUE, false,
                                      {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawDualBeamView}}, INFO_DUAL_BEAM_VIEW_LAYER,
                                      0};
static const SONAR_VIEW s_tFlasher = {SONAR_FLASHER_ICE_PRIORITY, FCC("SV13"), 0, SPLIT_NONE, TRUE, false,
                                      {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawCircularFlasher}}, NO_VIEW_PRIORITY, 0};
static const SONAR_VIEW s_tFlasher2D = {
    SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, FCC("SV12"), FCC("SZFZ"), SPLIT_SIDE_BY_SIDE, TRUE, false,
    {{SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawCircularFlasher}, {SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawSonarFlasherSplit}},
    INFO_FLASHER_SONAR_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tFlasherZoom = {
    SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, FCC("SV11"), FCC("SZHZ"), SPLIT_SIDE_BY_SIDE, TRUE, false,
    {{SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawCircularFlasher}, {SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawZoomSonarFlasherSplit}},
    INFO_FLASHER_SONAR_ZOOM_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tSide = {SONAR_SIDEVIEW, FCC("SVSV"), 0, SPLIT_NONE, TRUE, false,
                                   {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawVerticalScrollView}}, INFO_SONAR_SIDE_VIEW_LAYER, 0};
static const SONAR_VIEW s_tSidePlusSide = {
    SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, FCC("SVSH"), FCC("SZSH"), SPLIT_STACKED, FALSE, false,
    {{SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawVerticalScrollView}, {SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawVerticalScrollView}},
    INFO_SONAR_SIDE_PLUS_SIDE_VIEW_LAYER, 0};
static const SONAR_VIEW s_tDown = {DOWNSCANVUE_VIEW_PRIORITY, FCC("SVDO"), 0, SPLIT_NONE, TRUE, false,
                                   {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawDownScanvue}}, INFO_DOWNSCANVUE_VIEW_LAYER,
                                   SONAR_ALPHA_USER};
static const SONAR_VIEW s_tSide2D = {
    SONAR_SIDESCAN_PLUS_2D_PRIORITY, FCC("SVS2"), FCC("SZS2"), SPLIT_SIDE_BY_SIDE, TRUE, false,
    {{SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawVerticalScrollView}, {SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawSonarSplit}},
    INFO_SONAR_SIDE_VIEW_2D_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tDown2D = {
    DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY, FCC("SV2D"), FCC("SZD2"), SPLIT_SIDE_BY_SIDE, TRUE, false,
    {{SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawSonarSplit}, {SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawDownScanvueSplit}},
    INFO_DOWNSCANVUE_VIEW_2D_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tSIOverDI = {
    SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, FCC("SVDH"), FCC("SZDH"), SPLIT_STACKED, TRUE, false,
    {{SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawVerticalScrollView}, {SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawDownScanvueHalfHorizontal}},
    INFO_SI_ON_TOP_AND_DI_ON_BOTTOM_LAYER, 0};
static const SONAR_VIEW s_tDownPlusSI = {
    DOWNSCANVUE_PLUS_SIDESCAN_VIEW_PRIORITY, FCC("SVDS"), FCC("SZDS"), SPLIT_SIDE_BY_SIDE, FALSE, false,
    {{SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawVerticalScrollView}, {SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawDownScanvueSplit}},
    INFO_DOWNSCANVUE_PLUS_SI_VIEW_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tSIOver2DDI = {
    SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY, FCC("SSDH"), FCC("SZD3"), SPLIT_STACKED, TRUE, false,
    {{SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawVerticalScrollView}, {SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawSplit2DAndDownScanvue}},
    INFO_SI_ON_TOP_AND_2D_DI_ON_BOTTOM_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tDownPlusSIPlus2D = {
    DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, FCC("SVDZ"), FCC("SZDZ"), SPLIT_SIDE_BY_SIDE, TRUE, false,
    {{SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawVerticalScrollView}, {SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawDownScanvueSonarSplit}},
    INFO_DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tPPI2D = {
    SONAR_PPI_PLUS_2D_VIEW_PRIORITY, FCC("SVP2"), FCC("SZP2"), SPLIT_SIDE_BY_SIDE, TRUE, true,
    {{SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawPPIDisplay}, {SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawSonarSplit}},
    INFO_SONAR_PPI_VIEW_2D_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tPPIDI = {
    SONAR_PPI_PLUS_DI_VIEW_PRIORITY, FCC("SVP4"), FCC("SZP4"), SPLIT_SIDE_BY_SIDE, TRUE, true,
    {{SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawPPIDisplay}, {SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawDownScanvueSplit}},
    INFO_SONAR_PPI_VIEW_DI_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tPPI2DDI = {
    SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, FCC("SVP5"), FCC("SZP5"), SPLIT_SIDE_BY_SIDE, TRUE, false,
    {{SPLIT_RIGHT_WINDOW, T_N_HISTORY_vDrawPPIDisplay}, {SPLIT_LEFT_WINDOW, T_N_HISTORY_vDrawDownScanvueSonarSplit}},
    INFO_SONAR_PPI_VIEW_2D_DI_LAYER, SONAR_ALPHA_USER};
static const SONAR_VIEW s_tPPI = {SONAR_PPI_DISPLAY_VIEW_PRIORITY, FCC("SVPD"), 0, SPLIT_NONE, TRUE, true,
                                  {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawPPIDisplay}}, INFO_SONAR_PPI_VIEW_LAYER,
                                  SONAR_ALPHA_USER};
static const SONAR_VIEW s_tPPIHalf = {SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY, FCC("SVPH"), 0, SPLIT_NONE, TRUE, true,
                                      {{SPLIT_FULL_WINDOW, T_N_HISTORY_vDrawPPIDisplay}}, INFO_SONAR_PPI_HALF_VIEW_LAYER,
                                      SONAR_ALPHA_USER};

static void s_vRegisterPane(const SONAR_VIEW& v, const VIEW_PANE& p)
{
  DB_TEXT_TABLE pos = v.bAccessoryText ? s_txtAccessoryRequired : s_txtSimulation;
  if (v.u32Split == SPLIT_NONE)
    U_VIEW_bRegisterLayer(p.pfDraw, v.eLayer, USED_BY_NONE, 0, v.fcidKey, v.bDefault, s_txtPlayback, s_txtSimulation,
                          pos);
  else if (v.u32Split == SPLIT_SIDE_BY_SIDE)
    U_VIEW_bRegisterLayerSplit(p.pfDraw, v.eLayer, USED_BY_NONE, 0, v.fcidKey, v.bDefault, s_txtPlayback,
                               s_txtSimulation, pos, p.eWindow, v.fcidSplitKey);
  else
    U_VIEW_bRegisterLayerSplitHorizontal(p.pfDraw, v.eLayer, USED_BY_NONE, 0, v.fcidKey, v.bDefault, s_txtPlayback,
                                         s_txtSimulation, pos, p.eWindow, v.fcidSplitKey);
}

static void s_vRegisterPicture(const SONAR_VIEW& v)
{
  s_vRegisterPane(v, v.aPanes[0]);
  if (v.u32Split != SPLIT_NONE) s_vRegisterPane(v, v.aPanes[1]);
}

static void s_vRegisterInfo(const SONAR_VIEW& v)
{
  if (v.eInfo == NO_VIEW_PRIORITY) return;
  U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, v.eInfo, v.eLayer, v.u32InfoUser, 0, TRUE,
                        nullptr, nullptr, nullptr);
}

static void s_vRegister(const SONAR_VIEW& v)
{
  s_vRegisterPicture(v);
  s_vRegisterInfo(v);
}

static void s_vRemovePicture(const SONAR_VIEW& v)
{
  if (v.u32Split == SPLIT_NONE) {
    U_VIEW_bUnRegisterLayer(v.eLayer);
    return;
  }
  U_VIEW_bUnRegisterLayerSplit(v.eLayer, v.aPanes[0].eWindow);
  U_VIEW_bUnRegisterLayerSplit(v.eLayer, v.aPanes[1].eWindow);
}

static void s_vRemove(const SONAR_VIEW& v)
{
  if (v.eInfo != NO_VIEW_PRIORITY) U_VIEW_bUnRegisterLayer(v.eInfo);
  s_vRemovePicture(v);
}

// A view with an ice variant: the variant of the current mode, or both removed.
static void s_vSwitchWithIce(BOOLEAN bEnable, const SONAR_VIEW& open, const SONAR_VIEW& ice)
{
  if (bEnable) {
    s_vRegister(S_TRANSDUCER_bIceMode() ? ice : open);
    return;
  }
  U_VIEW_bUnRegisterLayer(open.eInfo);
  s_vRemovePicture(open);
  s_vRemovePicture(ice);
}

// A view that exists only outside ice-fishing mode.
static void s_vSwitchOpenWater(BOOLEAN bEnable, const SONAR_VIEW& v)
{
  if (!bEnable)
    s_vRemove(v);
  else if (!S_TRANSDUCER_bIceMode())
    s_vRegister(v);
}

void vView2D(BOOLEAN bEnable) { s_vSwitchWithIce(bEnable, s_t2D, s_t2DIce); }

void vView2DZoom(BOOLEAN bEnable)
{
  s_vSwitchWithIce(bEnable, s_tZoom, s_tZoomIce);
  if (!bEnable)
    vHandlResetBottomAndShowCursorMenu(FALSE);
  else if (S_TRANSDUCER_bIceMode())
    vHandlResetBottomAndShowCursorMenu(TRUE);
}

void vViewZorbDigits(BOOLEAN bEnable) { s_vSwitchWithIce(bEnable, s_tZorb, s_tZorbIce); }

// The unit's beams (the default transducer and every named one) and those of the 2-D
// transducer must share a 83, 50 or 455 kHz beam.
static bool s_bDualFrequencyTransducer(void)
{
  U32 unit = S_TRANSDUCER_u32GetBeamsForTransducer(S_TRANSDUCER_u32GetDefaultTransducer());
  for (U32 id = 1; id < NUM_TRANSDUCERS; id++)
    if (S_TRANSDUCER_pasGetTransducerName(id) != nullptr) unit |= S_TRANSDUCER_u32GetBeamsForTransducer(id);
  return (unit & S_TRANSDUCER_u32GetBeamsForTransducer(S_TRANSDUCER_u32Fetch(FCC("YST1"))) & 0xEu) != 0;
}

void vViewDualBeamScreen(BOOLEAN bEnable)
{
  if (bEnable && !s_bDualFrequencyTransducer()) return;
  s_vSwitchWithIce(bEnable, s_tDual, s_tDualIce);
}

void vViewCircularFlasher(BOOLEAN bEnable)
{
  if (!bEnable) {
    s_vRemovePicture(s_tFlasher);
    s_vRemove(s_tFlasher2D);
    s_vRemove(s_tFlasherZoom);
    return;
  }
  vMenuIceFishing();
  if (!S_TRANSDUCER_bIceMode()) return;
  s_vRegister(s_tFlasher);
  s_vRegister(s_tFlasher2D);
  s_vRegister(s_tFlasherZoom);
}

void vViewVerticalScroll(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tSide); }
void vViewVerticalScroll_HorizontalSplit(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tSidePlusSide); }
void vViewDownScanvue(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tDown); }
void vViewSideScan2DCombo(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tSide2D); }
void vViewDownScanvuePlus2D(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tDown2D); }

// Two views; ice mode coming on between them skips the second.
static void s_vSwitchPair(BOOLEAN bEnable, const SONAR_VIEW& first, const SONAR_VIEW& second)
{
  s_vSwitchOpenWater(bEnable, first);
  s_vSwitchOpenWater(bEnable, second);
}

void vViewDownScanvuePlusSI(BOOLEAN bEnable) { s_vSwitchPair(bEnable, s_tSIOverDI, s_tDownPlusSI); }
void vViewDownScanvuePlusSIPlusSonar(BOOLEAN bEnable) { s_vSwitchPair(bEnable, s_tSIOver2DDI, s_tDownPlusSIPlus2D); }
void vViewPPIDisplay2DCombo(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tPPI2D); }
void vViewPPIDisplayDICombo(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tPPIDI); }
void vViewPPIDisplay2DPlusDICombo(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tPPI2DDI); }
void vViewPPIDisplay(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tPPI); }
void vViewPPIHalfDisplay(BOOLEAN bEnable) { s_vSwitchOpenWater(bEnable, s_tPPIHalf); }

void vViewOverlayCombo(BOOLEAN) {}
void vChartPlusDIView(BOOLEAN) {}
