// Calls the view task makes into neighbouring subsystems (autopilot remote, menus, keys; the
// NMEA 2000 pages through t_gauge_seam.h), each defined by the module that owns it; the menu and
// key calls are this library's own, the readouts and sonar views are reached through
// t_screen_seam.h.
#pragma once

#include "g_icon.h"
#include "h_database.h"
#include "u_view.h"

#include "t_menu.h"
#include "u_keyboard.h"
#include "u_menu.h"

#include "t_screen_seam.h"

// Autopilot remote: rebuilds its pane choices.

// Menu icons of the pane controls: select_active_side, adjust_screen_size.
#include "g_art.h"
