// Least forms of the navigation calls of the dialog toolkit.
#include "u_dialog_nbr.h"

// Weak: the owner's definition wins wherever the owner's module is linked.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_NAV_bIsMyBirdsEyeCursorView(LAYER_ID, SPLIT_WINDOW_TYPE) { return FALSE; }
