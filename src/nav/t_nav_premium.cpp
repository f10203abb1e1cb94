// The vendor card's premium tab, the aerial-overlay hot slider and the pilot-book view (see the
// header).
#include "t_nav_premium.h"

#include "g_art.h"
#include "h_database.h"
#include "t_chart_view.h"
#include "t_html.h"
#include "t_info.h"
#include "t_nav_items.h"
#include "t_nav_views.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_view.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Adds menu entries and view layers when a chart card offers them and takes them away again. Each
// entry point turns one setting into a set of register or unregister calls and keeps no state of
// its own. The premium and overlay reactions share one slider helper, so both treat the same
// panes, while the pilot-book reaction builds or dismantles a split view.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtSummit, "Summit");
T27(s_txtChartAerialOverlay, "Chart Aerial Overlay");
T27(s_txtSummit3D, "Summit 3D");
T27(s_txt3DAerialOverlay, "3D Aerial Overlay");
static const ARRAY_OF_STRING_PTRS& s_txtOverlayTransparency = T_NAV_TEXT_OverlayTransparency;
T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txtPlayback, "Playback");
T27(s_txtSimulation, "Simulation");

// Labels and values pair by index: entry 0 shows Off and stores 0, entry 1 shows On and stores 1.
static const DB_TEXT_TABLE s_apOffOn[2] = {s_txtOff, s_txtOn};
static const U32 s_au32OffOn[2] = {0, 1};
static const MENU_LIMITS s_aPercentLimits[] = {{U_NONE, 0.0f, 100.0f, 10.0f}};

// The slider is registered once for each chart view and split, and removal names it by the same
// text, view and split. Both branches must therefore keep using the same title and the same table.
static void s_transparencySlider(bool bOn)
{
  for (const VIEW_AND_SPLIT& v : T_NAV_aChartViews) {
    if (bOn)
      U_MENU_bRegisterHotSliderMenu(s_txtOverlayTransparency, nullptr, MENU_SUMMIT_OVERLAY_TRANSPARENCY, FCC("SPOT"),
                                    s_aPercentLimits, nullptr, nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
    else
      U_MENU_bUnregisterHotMenuItem(s_txtOverlayTransparency, v.eView, v.eSplit);
  }
}

void T_NAV_vFollowPremiumChart(BOOLEAN bEnabled)
{
  if (bEnabled) {
    // The tab comes first because the three selectors below name it as their parent by its text.
    U_MENU_bRegisterTab(s_txtSummit, SUMMIT_TAB_PRIORITY, &SummitTab_icon, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(s_txtChartAerialOverlay, s_txtSummit, MENU_SUMMIT_2D_AERIAL_OVERLAY, FCC("SPCO"), 2,
                                     s_apOffOn, s_au32OffOn, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(s_txtSummit3D, s_txtSummit, MENU_SUMMIT_3D_ENABLED, FCC("SP3E"), 2, s_apOffOn,
                                     s_au32OffOn, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(s_txt3DAerialOverlay, s_txtSummit, MENU_SUMMIT_3D_AERIAL_OVERLAY, FCC("SP3O"), 2,
                                     s_apOffOn, s_au32OffOn, M_BASIC);
  } else {
    U_MENU_bUnregisterTab(s_txtSummit);
  }
  s_transparencySlider(bEnabled != FALSE);
}

void T_NAV_vFollowAerialOverlay(void) { s_transparencySlider(T_NAV_ITEM_bTrue("IPEN") != FALSE); }

void T_NAV_vFollowPilotBook(BOOLEAN bOn)
{
  const LAYER_ID view = CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY;
  if (bOn) {
    U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, view, USED_BY_NONE, 0, FCC("SVCH"), FALSE, s_txtPlayback,
                               s_txtSimulation, s_txtSimulation, SPLIT_LEFT_WINDOW, FCC("SZCH"));
    U_VIEW_bRegisterLayerSplit(T_HTML_vDrawHtmlView, view, USED_BY_NONE, 0, FCC("SVCH"), FALSE, s_txtPlayback,
                               s_txtSimulation, s_txtSimulation, SPLIT_RIGHT_WINDOW, FCC("SZCH"));
    U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_CHART_PILOT_BOOK_LAYER, view, 0, 0,
                          TRUE, nullptr, nullptr, nullptr);
    return;
  }
  // CVEW is moved to the chart view before the layers go; in the other order the current view
  // would for a time be one without its panes. Any other current view is left alone.
  if (T_NAV_ITEM_s32("CVEW", UNKNOWN_VIEW) == (S32)view)
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), (U32)CHART_VIEW_PRIORITY, P_NORMAL);
  U_VIEW_bUnRegisterLayerSplit(view, SPLIT_LEFT_WINDOW);
  U_VIEW_bUnRegisterLayerSplit(view, SPLIT_RIGHT_WINDOW);
  U_VIEW_bUnRegisterLayer(INFO_CHART_PILOT_BOOK_LAYER);
}
