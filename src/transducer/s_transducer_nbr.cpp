// Least forms of the menus the sonar source enabling names (see the header):
// weak, and empty until their owners build them.
#include "s_transducer_nbr.h"

#define LEAST_FORM __attribute__((weak))

// Depth range menus.
LEAST_FORM void vMenuLowerRange240ft(BOOLEAN) {}
LEAST_FORM void vMenuUpperRange240ft(BOOLEAN) {}
LEAST_FORM void vMenuLowerRange400ft(BOOLEAN) {}
LEAST_FORM void vMenuUpperRange400ft(BOOLEAN) {}
LEAST_FORM void vMenuLowerRange1000ft(BOOLEAN) {}
LEAST_FORM void vMenuUpperRange1000ft(BOOLEAN) {}
LEAST_FORM void vMenuLowerRange1875ft(BOOLEAN) {}
LEAST_FORM void vMenuUpperRange1875ft(BOOLEAN) {}
LEAST_FORM void vMenuLowerRange3500ft(BOOLEAN) {}
LEAST_FORM void vMenuUpperRange3500ft(BOOLEAN) {}

// Imaging settings menus.
LEAST_FORM void vMenuDISettings(BOOLEAN) {}
LEAST_FORM void vMenuSideScanGrayscaleAdjustAllSideViews(BOOLEAN) {}
LEAST_FORM void vMenuSideScanRange(BOOLEAN) {}
LEAST_FORM void vMenuSideView(BOOLEAN) {}
LEAST_FORM void vMenuSideScanSettingsNormal(BOOLEAN) {}
LEAST_FORM void vMenuSideScanSettingsCompact(BOOLEAN) {}
LEAST_FORM void vMenuSideScanSettingsHiDef(BOOLEAN) {}
LEAST_FORM void vMenuSideScanSettingsZorb500kHz(BOOLEAN) {}
LEAST_FORM void vMenuSideScanSettingsZorb(BOOLEAN) {}
LEAST_FORM void vMenuSideScanSettingsZorbXR(BOOLEAN) {}
LEAST_FORM void vMenuSideScanSettingsIntZorbXR(BOOLEAN) {}
LEAST_FORM void vMenuSideScanSettingsHWZorb(BOOLEAN) {}
LEAST_FORM void vDigitalDepthSelectMenu(BOOLEAN) {}

// 360 sweep and accessory menus.
LEAST_FORM void vMenuSweepingSonarSettings(BOOLEAN) {}
LEAST_FORM void vMenuPPIDisplay(BOOLEAN) {}
LEAST_FORM void S_MSS_vMotorTestMenus(void) {}

// Sonar notices.
