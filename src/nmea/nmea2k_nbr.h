// Calls of the NMEA 2000 sources and task 57 into the Ethernet task below them that are not
// built yet, in their least form (nmea2k_nbr.cpp); each goes when the Ethernet task has it.
#pragma once

#include "l_types.h"

// Adds or refreshes one offer of the network-source tabs: here always an NMEA 2000 GPS
// (modelName 255, the block as name, eType 5 = GPS).
void T_ETHERNET_vAddNetSource(const char* name, U32 modelName, U32 col3Val, U32 col4Val, U32 u32UniqueID,
                              U32 eType, BOOLEAN bSaved, BOOLEAN bExtra, const char* modelText);
// A gateway GPS (slot u8col4, 255: all of them) became available or not.
void T_ETHERNET_vHandleNMEA2kNetSourceStatus(BOOLEAN bConnected, U8 u8col4);
