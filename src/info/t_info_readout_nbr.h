// Calls the cursor readout, waypoint bar and overlays make into the sonar history, navigation,
// radar and autopilot modules, each defined by its owner's module.
#pragma once

#include "g_icon.h"
#include "u_view.h"
#include "u_corvio.h"  // the autopilot's active name and anchorix

// Navigation: follow-the-contour circles (its view predicates: t_view_nav_seam.h).
// Autopilot: what it is doing as text, and the position-hold waypoint.
