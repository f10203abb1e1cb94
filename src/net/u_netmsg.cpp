/*
 * None of these bodies reads its arguments, so null is accepted for either pointer, and failure
 * events yield TRUE like successes.
 */
#include "u_netmsg.h"

void U_NETMSG_vConnectSucceeded(const GMSG_ADDRESS*, const char*) {}
BOOLEAN U_NETMSG_bConnectFailed(const GMSG_ADDRESS*, const char*) { return TRUE; }
BOOLEAN U_NETMSG_bSendDataSucceeded(const GMSG_ADDRESS*, const char*) { return TRUE; }
BOOLEAN U_NETMSG_bSendDataFailed(const GMSG_ADDRESS*, const char*) { return TRUE; }
BOOLEAN U_NETMSG_bConnectionLost(const GMSG_ADDRESS*, const char*) { return TRUE; }
