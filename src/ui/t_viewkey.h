// The view-key task (task 6, mailbox M_VIEWKEY under 'TVKY'): a short press of the view key
// steps to the next view, holding it for a second opens the view-selection menu, the exit key
// steps back to the previous view; it chooses the first view when the system starts running
// and keeps the current view in 'SVEW' across an orderly shutdown.
#pragma once

#include "u_view.h"

void T_VIEWKEY_vMain(void);
// The shown view before `current` in the layer list, wrapping to the last one; the last shown
// view when `current` is not registered; NO_VIEW_PRIORITY when no view is shown.
LAYER_ID T_VIEWKEY_ePreviousView(LAYER_ID current);
