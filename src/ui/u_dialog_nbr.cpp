// Least forms of the navigation calls of the dialog toolkit.
#include "u_dialog_nbr.h"

// Weak so that a test can supply its own; whoever builds the real call deletes its least form
// here, so that no least form ever hides a real definition left out of the link.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_NAV_bIsMyBirdsEyeCursorView(LAYER_ID, SPLIT_WINDOW_TYPE) { return FALSE; }
