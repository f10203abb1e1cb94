// Calls of the imaging and 360 menus into modules not built yet. Their least forms, in
// s_transducer_imaging_nbr.cpp, are weak; each goes when its owner builds the real one.
#pragma once

#include "l_types.h"
#include "t_nav.h"

// Navigation task: the name of its "Nav" tab (the menu task knows a tab by this address).
extern const char* const T_NAV_TEXT_Nav[27];
// Sonar history: the imaging enhance dialogs.
#include "t_n_history_enhance.h"
// CHIRP menus: the SI CHIRP frequency menu brought up to date.
void S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(void);
