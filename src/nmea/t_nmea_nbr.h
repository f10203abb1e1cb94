// Least forms of the calls the NMEA task makes into modules not built yet: the network GPS
// service and the gateway broadcast. Each is deleted by
// the module that builds the real call (named beside it in t_nmea_nbr.cpp).
#pragma once

#include "t_ethernet.h"  // T_ETHERNET_bIsAddressReady, once a least form here
#include "t_nmea.h"
#include "u_view.h"


// Network GPS service.
void T_NMEA_vSetupNetworkService(void);
void T_NMEA_vHandleNetworkMail(GENERIC_MESSAGE* pMail);
void T_NMEA_vNetworkViewChanged(S32 eView);
void T_NMEA_vNetworkShutdown(void);
