// Least forms of the neighbours of the navigation data actions (see t_nav_data_menus.h). Weak:
// the store's and the autopilot's real definitions replace them (src/standins.txt).
#include "h_database.h"
#include "t_nav_calls.h"
#include "t_nav_data_menus.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_NAV_vDeleteAllTracksWaypointsRoutes(BOOLEAN) { T_NAV_CALLS_vNote("T_NAV_vDeleteAllTracksWaypointsRoutes"); }

// The autopilot navigates ('IPNO') in one of its two Trailix modes ('IPMD' 1 or 2).
LEAST_FORM BOOLEAN U_NAV_CORVIO_bIsTrailixNavActive(void)
{
  BOOLEAN bNavigating = FALSE;
  U32 mode = 0;
  H_DATABASE_bFetchBoolean(FCC("IPNO"), &bNavigating, nullptr, nullptr);
  H_DATABASE_bFetchU32(FCC("IPMD"), &mode, nullptr, nullptr);
  return bNavigating && (mode == 1 || mode == 2);
}
