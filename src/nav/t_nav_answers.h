// The answers the stand-ins of the overlay's neighbours give (t_nav_chart_nbr.cpp,
// t_nav_overlay_nbr.cpp), which a test sets: the point-of-sale mode, the 3-D frame, the
// declutter table and the route as navigated. Gone with the stand-ins.
#pragma once

#include "t_nav_chart_nbr.h"
#include "t_nav_overlay_nbr.h"

enum { NAV_WAYPOINT_INDEXES = 0x4000 };

typedef struct {
  BOOLEAN bRouteDrawingSet;
  NAV_ROUTE_DRAWING routeDrawing;
} NAV_ANSWERS;

// The one record; a test writes it, the stand-ins read it.
NAV_ANSWERS* T_NAV_pAnswers(void);
// Back to the answers of a unit without those neighbours.
void T_NAV_vResetAnswers(void);
