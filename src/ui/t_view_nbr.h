// Calls the view task makes into neighbouring subsystems (NMEA 2000 pages, autopilot
// remote, menus, keys). Those not built yet have least forms in t_view_nbr.cpp; the menu and key
// calls are the real ones of this library, the readouts and sonar views are reached through
// t_screen_seam.h.
#pragma once

#include "g_icon.h"
#include "h_database.h"
#include "u_view.h"

#include "t_menu.h"
#include "u_keyboard.h"
#include "u_menu.h"

#include "t_screen_seam.h"

// NMEA 2000 gauge pages: their views, ticks and settings reactions.
BOOLEAN NMEA2kSource_bInit(void);
BOOLEAN GUI_bStart(void);
void GUI_OnTick(void);
void GUI_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void GUI_vSetRedrawStaticPart(void);
void GUI_vSetViewRegisteration(LAYER_ID layer, BOOLEAN bRegistered);

// Autopilot remote: rebuilds its pane choices.
void T_CORVIO_REMOTE_vResetSplitControls(void);

// Menu icons of the pane controls: select_active_side, adjust_screen_size.
#include "g_art.h"
