// Least forms of the neighbours' calls (see the header). Owners: the unit network for
// T_ETHERNET_ and U_SERVER_MONITOR_, the sonar history for T_N_HISTORY_.
#include "t_n_ping_xdcr_nbr.h"

#define LEAST_FORM __attribute__((weak))

// 239.g.0.0 with g of the source; the real one takes c.d from this unit's address.
LEAST_FORM void T_ETHERNET_vGetMulticastIpAddress(U32 eSource, U32* pu32Address)
{
  static const U8 group[] = {0, 2, 2, 4, 9, 9, 9, 9, 5, 6, 7};
  const U8 g = eSource < sizeof group ? group[eSource] : 9;
  *pu32Address = 239u | (U32)g << 8;
}
LEAST_FORM void T_ETHERNET_vAddLocalZorb360Source(U32) {}
LEAST_FORM void U_SERVER_MONITOR_vReceivedMessage(U32) {}

