// The sonar menu calls of the playback control, as the sonar library installed them.
#include "t_view_sonar_seam.h"

#include <atomic>

static std::atomic<const VIEW_SONAR_MENU_CALLS*> s_pCalls{nullptr};

void T_VIEW_SEAM_vSetSonarMenus(const VIEW_SONAR_MENU_CALLS* pCalls) { s_pCalls.store(pCalls); }

void T_VIEW_SEAM_vUpdateChirpFreqMenu(void)
{
  const VIEW_SONAR_MENU_CALLS* c = s_pCalls.load();
  if (c != nullptr && c->pfnUpdateChirpFreqMenu != nullptr) c->pfnUpdateChirpFreqMenu();
}

void T_VIEW_SEAM_vUpdateImagingDIFreqMenu(U32 u32Transducer)
{
  const VIEW_SONAR_MENU_CALLS* c = s_pCalls.load();
  if (c != nullptr && c->pfnUpdateImagingDIFreqMenu != nullptr) c->pfnUpdateImagingDIFreqMenu(u32Transducer);
}

void T_VIEW_SEAM_vUpdateImagingSIFreqMenu(U32 u32Transducer)
{
  const VIEW_SONAR_MENU_CALLS* c = s_pCalls.load();
  if (c != nullptr && c->pfnUpdateImagingSIFreqMenu != nullptr) c->pfnUpdateImagingSIFreqMenu(u32Transducer);
}

void T_VIEW_SEAM_vUpdateImaging360FreqMenu(U32 u32Transducer)
{
  const VIEW_SONAR_MENU_CALLS* c = s_pCalls.load();
  if (c != nullptr && c->pfnUpdateImaging360FreqMenu != nullptr) c->pfnUpdateImaging360FreqMenu(u32Transducer);
}
