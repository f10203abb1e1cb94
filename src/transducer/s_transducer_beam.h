// Beam, frequency and sensitivity menus of the "Sonar" tab: the 2-D display frequency (or
// CHIRP band), the relative sensitivity sliders per frequency, the down-looking, side-looking
// and 360 display frequencies, the low-frequency beam and the ice-mode hot menus. The
// registrars themselves are declared in s_transducer_nbr.h.
#pragma once

#include "l_types.h"
#include "s_transducer_nbr.h"

// Item 0 cone angle, 1 interference rejection (value 0..6; the CHIRP configuration exists
// only while it is 0), other items rebuild the 2-D spectrum when bOn.
void S_TRANSDUCER_vUpdateICEMenus(U32 u32Item, BOOLEAN bOn, U32 u32Value);
void S_TRANSDUCER_vSet2DSonarColorModeMenu(BOOLEAN bEnable);
