// Least forms of neighbours' calls used by the point-of-sale demonstration.
#include "t_keyboard_pos_nbr.h"

#include "h_database.h"
#include "t_startup.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// The chart front end owns this.
LEAST_FORM void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode)
{
  U32 state = 0;
  BOOLEAN bValid = FALSE;
  BOOLEAN bShop = H_DATABASE_bFetchU32(FCC("CCST"), &state, &bValid, nullptr) && bValid && state == STATE_POINT_OF_SALE;
  H_DATABASE_bUpdateEverythingBoolean(FCC("IPCG"), bShop ? bPOSMode : FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}
