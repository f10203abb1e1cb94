// What the NMEA task's modules call in their neighbours, gathered in one header: the unit
// network's address state, the network GPS service and the view task's layers.
#pragma once

#include "t_ethernet.h"  // T_ETHERNET_bIsAddressReady
#include "t_nmea.h"
#include "t_nmea_net.h"  // the network GPS service
#include "u_view.h"


