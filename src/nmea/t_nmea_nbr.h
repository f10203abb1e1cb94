// Least forms of the calls the NMEA task makes into modules not built yet: the gateway
// broadcast. Each is deleted by
// the module that builds the real call (named beside it in t_nmea_nbr.cpp).
#pragma once

#include "t_ethernet.h"  // T_ETHERNET_bIsAddressReady, once a least form here
#include "t_nmea.h"
#include "t_nmea_net.h"  // the network GPS service, once least forms here
#include "u_view.h"


