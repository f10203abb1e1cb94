// Calls the view-key task makes into the NMEA 2000 pages, in the least form it needs until those modules are built; each then moves
// to its owner's module.
#pragma once

#include "l_types.h"
#include "t_view_review.h"  // T_VIEW_bIsPlayingBack, T_VIEW_vStopPlayback

// The NMEA 2000 view-select items and view visibility (no such pages yet).
void GUI_vRegisterSelectViewMenu(void);
void GUI_vUnRegisterSelectViewMenu(void);
void GUI_vSaveN2KViewsVisibility(void);
