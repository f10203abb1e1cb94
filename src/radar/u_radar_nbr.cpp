// Least forms of the radar modules not built yet that the pulse server and the radar client
// call: the radar view task's transmit toggles (they write only the items: no menus to swap),
// and its message layers. Weak: the real definitions replace them (src/standins.txt lists them).
#include <string.h>

#include "h_database.h"
#include "t_radar_client.h"
#include "t_radar_server.h"
#include "u_radar.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_RADAR_vToggleStartTransmission(void) { H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL); }

LEAST_FORM void T_RADAR_vToggleStopTransmission(void)
{
  H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), FALSE, P_NORMAL);
}

LEAST_FORM void T_RADAR_vToggleTimedTransmission(void) { H_DATABASE_bUpdateValueBoolean(FCC("CRXT"), TRUE, P_NORMAL); }

LEAST_FORM void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN) {}

LEAST_FORM void T_RADAR_vLoadSimMessageLayer(BOOLEAN) {}
