#include "t_nmea_nav_seam.h"

#include <math.h>

#include "t_menu_nbr.h"
#include "t_nmea_ais.h"

static S32 s_intSin(S32 s32Degrees) { return (S32)lrint(sin(s32Degrees * M_PI / 180.0) * 65536.0); }
static S32 s_intCos(S32 s32Degrees) { return (S32)lrint(cos(s32Degrees * M_PI / 180.0) * 65536.0); }

// Map units are Mercator metres: 1024 per 1024 m of ground at the equator, 1 / cos(latitude)
// times as many elsewhere.
static U16 s_scaling(S32 s32MapY)
{
  const double c = cos(2.0 * atan(exp(s32MapY / 6378388.0)) - M_PI / 2.0);
  const double v = c > 1e-3 ? 1024.0 / c : 65535.0;
  return (U16)(v > 65535.0 ? 65535.0 : v);
}

static void s_noPoint(U32, POINT* pPoint) { *pPoint = {}; }
static void s_noTargetList(U32, int) {}

static const NMEA_NAV_CALLS s_least = {s_intSin, s_intCos, s_scaling, T_NAV_vCopyWaypointName, s_noPoint,
                                       s_noTargetList};
static NMEA_NAV_CALLS s_calls = s_least;

template <typename F>
static F s_or(F pfn, F pfnLeast)
{
  return pfn ? pfn : pfnLeast;
}

// Installed at start-up, before the NMEA task runs (tests: between their cases).
void T_NMEA_vRegisterNavCalls(const NMEA_NAV_CALLS* p)
{
  const NMEA_NAV_CALLS none = {};
  if (!p) p = &none;
  s_calls = {s_or(p->pfnIntSin, s_least.pfnIntSin),
             s_or(p->pfnIntCos, s_least.pfnIntCos),
             s_or(p->pfnScalingMMPerKm, s_least.pfnScalingMMPerKm),
             s_or(p->pfnCopyWaypointName, s_least.pfnCopyWaypointName),
             s_or(p->pfnCopyWaypointPoint, s_least.pfnCopyWaypointPoint),
             s_or(p->pfnDeleteTargetListIndex, s_least.pfnDeleteTargetListIndex)};
  T_NMEA_vAisForgetCollisionInputs();  // computed with the maths of before
}

const NMEA_NAV_CALLS* T_NMEA_pNavCalls(void) { return &s_calls; }
