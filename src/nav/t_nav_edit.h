// The nav edit dialogs (one open at a time, drawn on their own layer), the name alphabets
// and the drawing of waypoint, route and track names: what other modules call.
#pragma once

#include "l_types.h"

// ---- Name alphabets and name drawing ----



// ---- Dialog frame: state, opening and closing, drawing and keys ----



// ---- Pickers, lake lists, the point action fly-out, AIS limits and target list ----



// ---- Track appearance, track, waypoint and route editors, pickers and route information ----
// Every setup runs in the caller's task and takes RES_NAV_EDIT; the callbacks receive the slot or
// index of the item. A slot or index outside the store opens nothing.

// The current track's appearance ('SCTV', 'SNCP', 'SNCC') and the new tracks' ('SNDV', 'SNDS',
// 'SNRC', 'SNDC').
void T_NAV_EDIT_vCurrentTrackAppearanceSetup(void);
void T_NAV_EDIT_vTrackDefaultsSetup(void);
// The editor of stored track nIndex (0 to 49): name, visibility, style and colour.
void T_NAV_EDIT_vEditTrackSetup(U32 nIndex, void (*pSave)(U32), void (*pCancel)(U32), const char* const* pTitle);
// The answers of the track dialogs' "Save Changes?" (message-box task; they take RES_NAV_EDIT).
void T_NAV_vECTSave(void);
void T_NAV_vEDTSave(void);
void T_NAV_vETSave(void);
void T_NAV_vETCancel(void);


