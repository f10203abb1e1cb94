// Calls the dialog toolkit makes into the navigation task, in the least form it needs until
// that task's module is built.
#pragma once

#include "u_view.h"

// TRUE for a bird's-eye chart view that carries the chart cursor (UNKNOWN_VIEW / UNKNOWN_SPLIT:
// the current ones). No such view is registered yet.
BOOLEAN T_NAV_bIsMyBirdsEyeCursorView(LAYER_ID view, SPLIT_WINDOW_TYPE split);
