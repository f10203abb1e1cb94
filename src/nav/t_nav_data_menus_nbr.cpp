// Least forms of the neighbours of the navigation data actions (see t_nav_data_menus.h). Weak:
// the autopilot's real definition replaces it (src/standins.txt).
#include "h_database.h"
#include "t_nav_data_menus.h"

#define LEAST_FORM __attribute__((weak))

// The autopilot navigates ('IPNO') in one of its two Trailix modes ('IPMD' 1 or 2).
LEAST_FORM BOOLEAN U_NAV_CORVIO_bIsTrailixNavActive(void)
{
  BOOLEAN bNavigating = FALSE;
  U32 mode = 0;
  H_DATABASE_bFetchBoolean(FCC("IPNO"), &bNavigating, nullptr, nullptr);
  H_DATABASE_bFetchU32(FCC("IPMD"), &mode, nullptr, nullptr);
  return bNavigating && (mode == 1 || mode == 2);
}
