// Least forms of the Ethernet task's parts that the address part reaches, until that task exists.
#include "t_ethernet.h"

// Weak so that a test can supply its own; whoever builds the real one deletes it here.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_ETHERNET_vSetupNetworkMenus(void) {}
