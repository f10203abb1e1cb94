// Calls the view task makes into neighbouring subsystems (sonar history, navigation, readouts,
// NMEA 2000 pages, autopilot remote), with least forms the view task needs until those
// subsystems' own modules are built. The least forms are weak definitions: a module that
// defines the same call replaces them at link time. The menu calls and the active-menu query
// are declared by the menu module (ui/u_menu.h, ui/t_menu.h); weak least forms of those stand
// in where the menu module is not linked (the graphics tests); so do the key registrations.
#pragma once

#include "g_icon.h"
#include "h_database.h"
#include "u_view.h"

#include "../ui/t_menu.h"
#include "../ui/u_keyboard.h"
#include "../ui/u_menu.h"

// Sonar history: TRUE when the current view shows side imaging.
BOOLEAN T_N_HISTORY_bInSideImageView(void);
// Navigation: TRUE for the chart instrument views; UNKNOWN_VIEW asks about the current view.
BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID view);

// Readouts: TRUE when the item exists, is valid and is not zero.
BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid);
// Where the part of the screen the current view leaves free begins (0: no data-box column).
U32 T_INFO_u32XOrigin(void);
// The low byte of a transparency value, as an 8-bit alpha.
U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector);

// NMEA 2000 gauge pages: their views, ticks and settings reactions.
BOOLEAN NMEA2kSource_bInit(void);
BOOLEAN GUI_bStart(void);
void GUI_OnTick(void);
void GUI_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void GUI_vSetRedrawStaticPart(void);
void GUI_vSetViewRegisteration(LAYER_ID layer, BOOLEAN bRegistered);

// Autopilot remote: rebuilds its pane choices.
void T_CORVIO_REMOTE_vResetSplitControls(void);

// Menu icons of the pane controls.
extern const ICON select_active_side;
extern const ICON adjust_screen_size;
