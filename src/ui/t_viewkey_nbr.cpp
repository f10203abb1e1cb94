// Least forms of the navigation and NMEA 2000 calls of the view-key task.
#include "t_viewkey_nbr.h"

void T_NAV_vUnRegisterSnapshotPreviewLayer(void) {}

void GUI_vRegisterSelectViewMenu(void) {}

void GUI_vUnRegisterSelectViewMenu(void) {}

void GUI_vSaveN2KViewsVisibility(void) {}
