// Hooks for connection events of the unit network. They do nothing (the boolean ones answer
// TRUE) and nothing calls them yet.
#pragma once

#include "gmsg_address.h"

void U_NETMSG_vConnectSucceeded(const GMSG_ADDRESS* pAddress, const char* pcText);
BOOLEAN U_NETMSG_bConnectFailed(const GMSG_ADDRESS* pAddress, const char* pcText);
BOOLEAN U_NETMSG_bSendDataSucceeded(const GMSG_ADDRESS* pAddress, const char* pcText);
BOOLEAN U_NETMSG_bSendDataFailed(const GMSG_ADDRESS* pAddress, const char* pcText);
BOOLEAN U_NETMSG_bConnectionLost(const GMSG_ADDRESS* pAddress, const char* pcText);
