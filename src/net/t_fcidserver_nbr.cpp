// Least forms of the calls the settings-item server makes into parts not built yet (see the
// header).
#include "t_fcidserver_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_SLP_CLIENT_vSetRemoteDeviceInfo(FOURCHARID, U32, U32) {}
