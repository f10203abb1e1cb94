// Least forms of the calls the NMEA task makes into modules not built yet.
#include "t_nmea_nbr.h"

#include <string.h>

#include <initializer_list>

// Weak so that a test can supply its own; whoever builds the real call deletes its least form
// here, so that no least form ever hides a real definition left out of the link.
#define LEAST_FORM __attribute__((weak))


// ---- network GPS service (owner: NMEA task, network GPS service) ---------------------------

LEAST_FORM void T_NMEA_vSetupNetworkService(void) {}
LEAST_FORM void T_NMEA_vHandleNetworkMail(GENERIC_MESSAGE*) {}
LEAST_FORM void T_NMEA_vNetworkViewChanged(S32) {}
LEAST_FORM void T_NMEA_vNetworkShutdown(void) {}

