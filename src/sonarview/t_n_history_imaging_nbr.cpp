// Least forms of the imaging panes' neighbours (see t_n_history_imaging.h): weak, so that the
// real ones replace them. The zoom windows stay closed; no target gives bearing 0.
#include "t_n_history_imaging.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM BOOLEAN T_N_HISTORY_bUpdateSiZoomWindow(WINDOW_SPECIFICATION_POINTER) { return FALSE; }
LEAST_FORM BOOLEAN T_N_HISTORY_bUpdateDiZoomWindow(WINDOW_SPECIFICATION_POINTER) { return FALSE; }
LEAST_FORM float T_NAV_vGetTargetBearing(U32) { return 0.0f; }
