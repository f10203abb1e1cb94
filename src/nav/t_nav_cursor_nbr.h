// Neighbours of the cursor, GoTo and mark modules, each defined by its owner: the navigation
// screens' key handlers and point picker, the cursor Trailix and the hot-list actions of other
// parts of the task and the autopilot's GoTo calls. The answers of the autopilot's reach
// are set by tests through T_NAV_CURSOR_NBR_vSetAnswers (t_nav_cursor_answers.cpp), which also
// answers the chart engine's contour search in its place (t_nav_ftc_engine.h).
#pragma once

#include "t_nav_trailix.h"  // the Trailix near the cursor and its hot list

#include "h_keyboard.h"
#include "l_types.h"
#include "t_info_nbr.h"  // T_CORVIO_bIsAnchorixActive
#include "t_nav_twr.h"
#include "u_corvio_menus.h"  // the autopilot's GoTo, route and Mark entries
#include "u_keyboard.h"
#include "u_view.h"

typedef struct {
  BOOLEAN bContour;        // bInitFtc: a contour at the point
} NAV_CURSOR_NBR_ANSWERS;
// Null: the answers of a unit without those subsystems (all FALSE / none).
void T_NAV_CURSOR_NBR_vSetAnswers(const NAV_CURSOR_NBR_ANSWERS* pAnswers);
NAV_CURSOR_NBR_ANSWERS* T_NAV_CURSOR_NBR_pAnswers(void);

// ---- Navigation screens (21) ----
#include "t_nav_edit.h"  // T_NAV_EDIT_bHandleKeys
BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);

// ---- Navigation task parts built later: info key, cursor Trailix, hot-list actions,
#include "t_nav_hotmenus.h"


// ---- Autopilot (27) ----
#include "u_nav_corvio_reach.h"  // the waypoint and Trailix within its reach
// ---- Store (9): the Trailix point closest to the boat, kept in its header ----
#include "t_nav_twr_trailix.h"  // T_NAV_vSetTrailixClosest
// ---- Navigation task parts built later: the circle pattern at a point ----

// ---- Marks: the store's sharing of a group, the autopilot's Mark items ----
