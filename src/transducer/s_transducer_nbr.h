// Registrars and menu calls the sonar source enabling names that belong to the other sonar
// menus (CHIRP, beam and frequency, depth range, imaging, 360 and accessory menus). All of them
// are built but the unit network's; this header only gathers their declarations.
#pragma once

#include "l_types.h"
#include "s_mss.h"
#include "s_transducer_imaging.h"
#include "s_transducer_range.h"

// CHIRP menus.
void vMenuChirpConfig(BOOLEAN bEnable);
void vMenuChirpSelect(BOOLEAN bEnable);
void vMenuImagingChirpSelect(BOOLEAN bEnable);
void S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(U32 u32Transducer);
void S_TRANSDUCER_vUpdateChirpFreqMenu(void);
void S_TRANSDUCER_vUpdateChirpConfigMenu(void);

// Beam, frequency and sensitivity menus.
void vMenuBeam83kHzSelect(BOOLEAN bEnable);
void vMenuBeam50kHzSelect(BOOLEAN bEnable);
void vMenuBeam200kHzSelect(BOOLEAN bEnable);
void vMenu83kHzSensitivity(BOOLEAN bEnable);
void vMenu50kHzSensitivity(BOOLEAN bEnable);
void vMenu455kHzSensitivity(BOOLEAN bEnable);
void vSetLFBeam83kHz(BOOLEAN bEnable);
void vSetLFBeam50kHz(BOOLEAN bEnable);
void vMenuDIFrequency(U32 u32Transducer);
void vMenuSIFrequency(U32 u32Transducer);
void vMenu360Frequency(U32 u32Transducer);
// Least form with the sonar history task's calls.
void S_TRANSDUCER_vUpdateBeamSelect(U32 u32Transducer);

// Accessory menus.
void vMenuJigging(U32 u32Transducer2D, U32 u32TransducerSI);

// Unit network (not built yet): this unit's network address is set up; its least form is the
// start-up screens' (t_startup_screens_nbr.cpp).
BOOLEAN T_ETHERNET_bIsAddressReady(void);

// Sonar notices: the menu action "Show Cursor".
void T_N_HISTORY_vShowCursor(void);
