// The current track: recording on and off, its save into the store, clearing, the appearance
// dialogs, the "Current Track" settings item and hot items, and the ring-full warning layer.
#pragma once

#include "g_bmp.h"
#include "t_nav_nbr.h"
#include "u_view.h"

// The "Start Tracking" choice: recording on, then the accepted click.
void T_NAV_vStartTrack(void);
// Recording on without a click (the defaults switch it on at start, no key was pressed).
void T_NAV_TRACK_vStartRecording(void);
void T_NAV_vStopTrack(void);
void T_NAV_vSaveCurrentTrack(void);
void T_NAV_vClearCurrentTrack(void);
void T_NAV_vCurrentTrackAppearance(void);
void T_NAV_vTrackDefaults(void);
TRACK_V3* T_NAV_pGetCurrentTrackPtr(void);
void T_NAV_vTrackMemoryWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// "Clear Current Track" and "Save Current Track" in every navigation view.
void T_NAV_TRACK_vRegisterHotItems(void);
