#include "t_nmea_nav_seam.h"

static void s_noTargetList(U32, int) {}
static void s_noAisMenu(void) {}

static constexpr NMEA_NAV_CALLS s_least = {s_noTargetList, s_noAisMenu};
static NMEA_NAV_CALLS s_calls = s_least;

// Installed at start-up, before the NMEA task runs (tests: between their cases).
void T_NMEA_vRegisterNavCalls(const NMEA_NAV_CALLS* p)
{
  s_calls = {p && p->pfnDeleteTargetListIndex ? p->pfnDeleteTargetListIndex : s_least.pfnDeleteTargetListIndex,
             p && p->pfnSetupAISMenuItems ? p->pfnSetupAISMenuItems : s_least.pfnSetupAISMenuItems};
}

const NMEA_NAV_CALLS* T_NMEA_pNavCalls(void) { return &s_calls; }
