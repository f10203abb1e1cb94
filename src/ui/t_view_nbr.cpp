// Least forms of the neighbouring subsystems' calls made by the view task, for the modules not
// built yet.
#include "t_view_nbr.h"

// Weak so that a test can supply its own; whoever builds the real call deletes its least form
// here, so that no least form ever hides a real definition left out of the link.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN NMEA2kSource_bInit(void) { return TRUE; }
LEAST_FORM BOOLEAN GUI_bStart(void) { return TRUE; }
LEAST_FORM void GUI_OnTick(void) {}
LEAST_FORM void GUI_vHandleNewData(const MESSAGE_NEW_DATA*) {}
LEAST_FORM void GUI_vSetRedrawStaticPart(void) {}
LEAST_FORM void GUI_vSetViewRegisteration(LAYER_ID, BOOLEAN) {}

LEAST_FORM void T_CORVIO_REMOTE_vResetSplitControls(void) {}

