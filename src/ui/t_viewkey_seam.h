// Calls of the view-key task into the navigation task above it. The navigation library installs
// its call at start-up (a static registration); until then the call does nothing.
#pragma once

#include "l_types.h"

typedef void (*VIEWKEY_ACTION_FN)(void);

// Closes the navigation task's full-screen snapshot preview when it is shown; the view-key task
// calls it when the VIEW key is released, before it moves to the next view.
void T_VIEWKEY_SEAM_vSetCloseSnapshotPreview(VIEWKEY_ACTION_FN pfnClose);
void T_VIEWKEY_SEAM_vCloseSnapshotPreview(void);
