// Least forms of the navigation and NMEA 2000 calls of the view-key task.
#include "t_viewkey_nbr.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void GUI_vRegisterSelectViewMenu(void) {}

LEAST_FORM void GUI_vUnRegisterSelectViewMenu(void) {}

LEAST_FORM void GUI_vSaveN2KViewsVisibility(void) {}
