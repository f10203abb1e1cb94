// Calls of the chart task, the chart views and the chart front end into the navigation task and
// the sonar views above them. The application installs the table at start-up; until then the
// chart detail menu is not re-registered, no view counts as a chart view of any kind, no
// navigation overlay and no live depth map is drawn and the GPS notes are not shown.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "t_chart_nvi.h"
#include "u_view.h"

// One row of the scale-bar table of a distance unit (the navigation task's table).
typedef struct {
  const char* sNumber;         // the label's number, ASCII
  const char* const* sUnits;   // the unit's name in each of the 27 languages
  U32 nMeters;                 // the bar's length on the ground
} T_CHART_SCALE_BAR;

typedef struct {
  void (*pfnRegisterChartDetailMenuItem)(void);
  // TRUE when the current view is the left pane of a chart-plus-chart split.
  BOOLEAN (*pfnIsChartPlusChartLeftView)(void);
  BOOLEAN (*pfnIsMyChartView)(LAYER_ID eView);
  BOOLEAN (*pfnIsMyChartMainView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
  BOOLEAN (*pfnIsMyChartCursorView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
  BOOLEAN (*pfnIsMyChartPlusChartView)(LAYER_ID eView);
  BOOLEAN (*pfnIsMyChartPlusChartLeftView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
  // The sonar views in which the sonar cursor works.
  BOOLEAN (*pfnIsSonarCursorView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
  void (*pfnDrawChartOverlay)(NAV_VIEW_INFO* pNVI, BOOLEAN bFocus, BOOLEAN bLeftPane);
  void (*pfnSetNavUIError)(const char* const* pText);
  void (*pfnClearNavUIError)(void);
  // FALSE when the unit's table has no row for the scale index.
  BOOLEAN (*pfnScaleBarLengths)(S32 nChartScale, T_CHART_SCALE_BAR* pRow);
  // The live depth map drawn into a copy of a pane's chart picture: nCentreX, nCentreY are the
  // chart metres of the picture's centre, the clip rectangle the pane's part of the picture;
  // bMainPane FALSE for the right pane of a chart pair and the chart panes of the combinations.
  void (*pfnRenderLiveMap)(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, S32 nCentreX, S32 nCentreY, S32 nClipLeft, S32 nClipBottom,
                           S32 nClipWidth, S32 nClipHeight, BOOLEAN bMainPane);
  // 15 once the pane's live map lay on a picture it was drawn into.
  S32 (*pfnLiveMapMark)(BOOLEAN bMainPane);
  // TRUE when the live map's colour bar is shown at a pane's right edge.
  BOOLEAN (*pfnWillRenderLiveMapColorBar)(void);
  // Tells the live mapping that the map on the panes changed.
  BOOLEAN (*pfnLiveMapChanged)(void);
} T_CHART_NAV_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_CHART_SEAM_vSetNav(const T_CHART_NAV_CALLS* pCalls);
void T_CHART_SEAM_vRegisterChartDetailMenuItem(void);
BOOLEAN T_CHART_SEAM_bIsChartPlusChartLeftView(void);
BOOLEAN T_CHART_SEAM_bIsMyChartView(LAYER_ID eView);
BOOLEAN T_CHART_SEAM_bIsMyChartMainView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_CHART_SEAM_bIsMyChartCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_CHART_SEAM_bIsMyChartPlusChartView(LAYER_ID eView);
BOOLEAN T_CHART_SEAM_bIsMyChartPlusChartLeftView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_CHART_SEAM_bIsSonarCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
void T_CHART_SEAM_vDrawChartOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bFocus, BOOLEAN bLeftPane);
void T_CHART_SEAM_vSetNavUIError(const char* const* pText);
void T_CHART_SEAM_vClearNavUIError(void);
BOOLEAN T_CHART_SEAM_bScaleBarLengths(S32 nChartScale, T_CHART_SCALE_BAR* pRow);
void T_CHART_SEAM_vRenderLiveMap(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, S32 nCentreX, S32 nCentreY, S32 nClipLeft, S32 nClipBottom,
                                 S32 nClipWidth, S32 nClipHeight, BOOLEAN bMainPane);
S32 T_CHART_SEAM_s32LiveMapMark(BOOLEAN bMainPane);
BOOLEAN T_CHART_SEAM_bWillRenderLiveMapColorBar(void);
void T_CHART_SEAM_vLiveMapChanged(void);
