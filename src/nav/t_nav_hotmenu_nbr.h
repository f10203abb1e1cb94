// Neighbours of the hot menus and chart menus that are not built yet: the navigation screens'
// editors and pickers, the group tree, the chart front end's lake-list answers, the chart
// information views and fish search. Their least forms are weak; each goes
// when its owner is linked. Their answers are set by tests through T_NAV_HOTMENU_NBR_pAnswers
// (t_nav_hotmenu_answers.cpp).
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "t_chart_info.h"    // the chart information task
#include "t_chart_layer.h"   // the custom detail level
#include "t_chart_load.h"    // the card predicates
#include "t_nav_targets.h"   // the last waypoint's actions
#include "t_nav_twr.h"
#include "t_plotvault.h"     // the chart-select menus

typedef struct {
  // Navigation screens: whether the editors open
  BOOLEAN bEditorOpens;
  // Fish search: hot-spot cards by slot, a loaded lake and where it sits in the list (the cards
  // and the place are answered by the tests' lake-list calls)
  BOOLEAN abQuarrowCard[2];
  BOOLEAN bLakeLoaded;
  S32 s32LoadedLakeIndex;
} NAV_HOTMENU_NBR_ANSWERS;
// The one record: a test writes it, the stand-ins read it.
NAV_HOTMENU_NBR_ANSWERS* T_NAV_HOTMENU_NBR_pAnswers(void);
// Back to a unit without those neighbours: no card, no lake list, editors that open.
void T_NAV_HOTMENU_NBR_vResetAnswers(void);

// ---- Navigation screens (21) ----
#include "t_nav_edit.h"  // the waypoint and lake-list pickers
void T_NAV_INFO_vSetup(U32 u32Mode, BOOLEAN bVessel);
// The store: same points and name.
#include "t_nav_twr_route.h"  // T_NAV_bCompareRoutes1

// ---- Autopilot (27) ----
#include "u_corvio_records.h"  // the autopilot's delete


// ---- Fish search (28) ----
// The lake list, the loaded lake and the menu are the fish search's, reached through the calls
// it installs.
#include "t_chart_fish_seam.h"
