// Calls the sonar sharing makes into neighbouring subsystems (navigation views, transducer menus,
// sonar history, unit network). Those that have no form anywhere yet have a weak least form
// here; the others are declared as their owners give them.
#pragma once

#include "gmsg_address.h"
#include "l_types.h"

// Navigation (subsystem 8): the chart and side-looking combination views, the 360 views.
#include "t_nav_views.h"
// Transducers and sonar settings (subsystem 6): menus that follow the source's transducer.
void vMenuPPIDisplay(BOOLEAN bOn);
void vMenuSweepingSonarSettings(BOOLEAN bOn);
void vMenuDIFrequency(U32 u32Transducer);
void vMenuSIFrequency(U32 u32Transducer);
void S_TRANSDUCER_vUpdateBeamSelect(U32 u32Transducer);
void S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(void);
void S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(void);
void S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(U32 u32Transducer);
// Sonar history (subsystem 7): recomputes the composite down-looking mode.
void T_N_HISTORY_vSetCompositeDIMode(void);
// Unit network (subsystem 22): a networked 360 unit offered as a side-looking source too.
#include "t_ethernet_sources.h"
#include "t_fcidserver.h"
