// Least forms of the later sonar views' draw callbacks and of the ice-fishing items (see the
// header): weak, so that the real ones replace them.
#include "s_transducer_views_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_N_HISTORY_vDrawVerticalScrollView(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
LEAST_FORM void T_N_HISTORY_vDrawDownScanvue(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
LEAST_FORM void T_N_HISTORY_vDrawDownScanvueSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
LEAST_FORM void T_N_HISTORY_vDrawDownScanvueHalfHorizontal(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
LEAST_FORM void T_N_HISTORY_vDrawSplit2DAndDownScanvue(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
LEAST_FORM void T_N_HISTORY_vDrawDownScanvueSonarSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}

