// The chart panes: which views and split windows show a chart, the chart cursor, the main chart
// or a bird's-eye chart; the pane tables over which per-pane hot menus are registered; and the
// registration of the chart-plus-sonar and bird's-eye views as sonar sources, the ice-fishing
// mode and the chart source change.
#pragma once

#include "g_icon.h"
#include "h_database.h"
#include "u_menu.h"
#include "u_view.h"

enum { NAV_VIEWS_COUNT = 23, NAV_CHART_VIEWS_COUNT = 20 };
// Every chart pane that carries navigation hot menus, and the plan-view chart panes among them.
extern const VIEW_AND_SPLIT T_NAV_aNavViews[NAV_VIEWS_COUNT];
extern const VIEW_AND_SPLIT T_NAV_aChartViews[NAV_CHART_VIEWS_COUNT];

// Predicates, callable from any task. UNKNOWN_VIEW / UNKNOWN_SPLIT stand for the current view /
// split; the view task is asked only for what was given so. The calls without a split use the
// current split.
BOOLEAN T_NAV_bIsMyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_NAV_bIsMyChartView(LAYER_ID eView);
BOOLEAN T_NAV_bIsMyChartCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_NAV_bIsMyChartMainView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_NAV_bIsMyBirdsEyeView(LAYER_ID eView);
BOOLEAN T_NAV_bIsMyBirdsEyeCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_NAV_bIsMyChartPlusChartView(LAYER_ID eView);
BOOLEAN T_NAV_bIsMyChartPlusChartLeftView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID eView);

// Split-view registration (mail to the view task, never waits). A view is registered at most
// once while its flag is set, so a repeated call with the same arguments changes nothing. The
// side-looking and 360 calls may also come from the ping and network-sonar tasks.
void T_NAV_vEnableSonar2DDisplays(BOOLEAN bEnable, U32 u32Transducer);
void T_NAV_vEnableSonarDIDisplays(BOOLEAN bEnable, U32 u32Transducer);
void T_NAV_vEnableSonarSIDisplays(BOOLEAN bEnable, U32 u32Transducer);
void T_NAV_vEnableSonar360Displays(BOOLEAN bEnable);
void T_NAV_vRefreshBirdEyesViews(void);
// The chart selection in force: 'SCSL', or the kind of chart card present when it is 0.
U32 T_NAV_u32GetMapSource(void);

// The registration flags of the split views, in this order: chart + 2-D, chart + flasher,
// 62, 61, 58, 64, 56, 59 (tests and the settings reactions read them).
enum { NAV_SPLIT_FLAGS = 8 };
BOOLEAN T_NAV_bSplitViewRegistered(LAYER_ID eView);
// Tests: every flag false, as at start.
void T_NAV_VIEWS_vResetForTest(void);

// A hot action registered on, or taken off, every pane of T_NAV_aNavViews.
void T_NAV_VIEWS_vRegisterHotAction(DB_TEXT_TABLE pText, const ICON* pIcon, MENU_PRIORITY priority,
                                    MENU_FUNCTION pfnAction, BOOLEAN bConfirm);
void T_NAV_VIEWS_vUnregisterHot(DB_TEXT_TABLE pText);
