// The navigation task's calls into the radar (see the header).
#include "t_nav_radar_seam.h"

#include <atomic>

// Hands the navigation task a complete set of radar calls, taking each from the registered table
// where it is set and otherwise from these do-nothing defaults.
static void s_noAis(BOOLEAN) {}
static BOOLEAN s_noRadarView(LAYER_ID, SPLIT_WINDOW_TYPE) { return FALSE; }
static void s_noCursor(void) {}

static std::atomic<const NAV_RADAR_CALLS*> s_pCalls{nullptr};

void T_NAV_vRegisterRadarCalls(const NAV_RADAR_CALLS* pCalls) { s_pCalls.store(pCalls); }

NAV_RADAR_CALLS T_NAV_tRadarCalls(void)
{
  // Loaded once, so the three entries come from one table even if another is registered meanwhile.
  const NAV_RADAR_CALLS* p = s_pCalls.load();
  return {p && p->pfnSetAisConnected ? p->pfnSetAisConnected : s_noAis,
          p && p->pfnIsMyRadarView ? p->pfnIsMyRadarView : s_noRadarView,
          p && p->pfnUpdateCursorPosition ? p->pfnUpdateCursorPosition : s_noCursor};
}
