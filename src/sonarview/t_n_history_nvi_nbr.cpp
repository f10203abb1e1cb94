// Least form of the navigation task's overlay of the 360 pane (see the header). Weak so that
// the owner's real one wins.
#include "t_n_history_nvi_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_NAV_vDrawSweepOverlay(NAV_VIEW_INFO*, BOOLEAN, BOOLEAN) {}
