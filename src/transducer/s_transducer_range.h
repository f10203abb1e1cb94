// The depth-range menus: per class of deepest range (240, 400, 1000, 1875 and 3500 ft) an
// upper-range and a lower-range registrar, switched by the 2-D transducer's enabling rows. The
// lower-range registrar also offers the deepest range to ping and publishes the transducer's
// deepest range in metres. The step tables serve every depth-like variable-step slider.
#pragma once

#include "l_types.h"
#include "u_menu.h"

void vMenuUpperRange240ft(BOOLEAN bEnable);
void vMenuUpperRange400ft(BOOLEAN bEnable);
void vMenuUpperRange1000ft(BOOLEAN bEnable);
void vMenuUpperRange1875ft(BOOLEAN bEnable);
void vMenuUpperRange3500ft(BOOLEAN bEnable);
void vMenuLowerRange240ft(BOOLEAN bEnable);
void vMenuLowerRange400ft(BOOLEAN bEnable);
void vMenuLowerRange1000ft(BOOLEAN bEnable);
void vMenuLowerRange1875ft(BOOLEAN bEnable);
void vMenuLowerRange3500ft(BOOLEAN bEnable);

// Rows feet, metres, fathoms, then U_NONE.
extern const MENU_STEP_LEVELS S_TRANSDUCER_aDepthStepLevels[4];
extern const MENU_STEP_MULTIPLIER S_TRANSDUCER_aDepthStepMultipliers[4];

extern const ICON UpDepthRange_icon, LDepRange_icon;
