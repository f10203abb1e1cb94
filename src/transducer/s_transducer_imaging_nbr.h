// Calls of the imaging and 360 menus into modules declared elsewhere (the sonar history's
// enhance dialogs, the CHIRP menus).
#pragma once

#include "l_types.h"
#include "t_nav.h"

// Sonar history: the imaging enhance dialogs.
#include "t_n_history_enhance.h"
// CHIRP menus: the SI CHIRP frequency menu brought up to date.
void S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(void);
