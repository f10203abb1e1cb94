// Calls of the view-key task into the navigation task (see the header).
#include "t_viewkey_seam.h"

#include <atomic>

static std::atomic<VIEWKEY_ACTION_FN> s_pfnCloseSnapshotPreview{nullptr};

void T_VIEWKEY_SEAM_vSetCloseSnapshotPreview(VIEWKEY_ACTION_FN pfnClose) { s_pfnCloseSnapshotPreview.store(pfnClose); }

void T_VIEWKEY_SEAM_vCloseSnapshotPreview(void)
{
  if (VIEWKEY_ACTION_FN f = s_pfnCloseSnapshotPreview.load()) f();
}
